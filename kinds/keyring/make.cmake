# Makes the keyring packages (kind.cmake) of release VERSION into PACKAGES,
# with their record in BUILD and their SBOMs beside them: each holds the
# public keys SIGNING_KEY, and the RPM package is signed as the others are.
# Run by the package preset's build, as
#
#   cmake -DSOURCE=... -DBUILD=... -DPACKAGES=... -DVERSION=... -DTIME_FILE=...
#         -DCOPYRIGHT=FILE -DMAINTAINER=... -DVENDOR=... -DSIGNING_KEY=KEYS
#         [-DPASSPHRASE_FILE=FILE] -P make.cmake
#
# Every time in them is the release's (TIME_FILE), so that they are made
# again the same byte for byte.
include(${SOURCE}/release/openpgp.cmake)
include(${TIME_FILE})
set(time $ENV{SOURCE_DATE_EPOCH})
set(name tuition-archive-keyring)
set(deb ${name}_${VERSION}_all.deb)
set(rpm ${name}-${VERSION}-1.noarch.rpm)
file(REMOVE_RECURSE ${BUILD})
file(MAKE_DIRECTORY ${BUILD} ${PACKAGES})
openpgp_export(${SIGNING_KEY} ${BUILD}/keys.asc)
set(summary "OpenPGP keys that sign tuition's repositories")
set(description "\
The public keys that sign the releases of tuition and the repositories it is
installed from. Installed beside tuition, it brings each key that is
extended, or that replaces another, with the upgrades before the old one
stops working.")

# The Debian package: the keys where the repository's Signed-By names them.
set(root ${BUILD}/deb)
set(doc ${root}/usr/share/doc/${name})
file(MAKE_DIRECTORY ${root}/DEBIAN ${root}/usr/share/keyrings ${doc})
file(COPY_FILE ${BUILD}/keys.asc ${root}/usr/share/keyrings/${name}.asc)
file(COPY_FILE ${COPYRIGHT} ${doc}/copyright)
string(TIMESTAMP day "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${doc}/changelog "${name} (${VERSION}) unstable; urgency=medium

  * The keys that sign tuition ${VERSION}.

 -- ${MAINTAINER}  ${day}
")
execute_process(COMMAND gzip -9n ${doc}/changelog COMMAND_ERROR_IS_FATAL ANY)
file(GLOB_RECURSE files RELATIVE ${root} ${root}/usr/*)
list(SORT files)
set(sums "")
set(bytes 0)
foreach(file IN LISTS files)
  file(MD5 ${root}/${file} sum)
  string(APPEND sums "${sum}  ${file}\n")
  file(SIZE ${root}/${file} size)
  math(EXPR bytes "${bytes} + (${size} + 1023) / 1024 * 1024")
endforeach()
math(EXPR kibibytes "${bytes} / 1024")
file(WRITE ${root}/DEBIAN/md5sums "${sums}")
string(REPLACE "\n" "\n " long "${description}")
file(WRITE ${root}/DEBIAN/control "\
Package: ${name}
Version: ${VERSION}
Architecture: all
Multi-Arch: foreign
Maintainer: ${MAINTAINER}
Installed-Size: ${kibibytes}
Section: misc
Priority: optional
Description: ${summary}
 ${long}
")
# Modes and times as a build anywhere makes them, whatever the umask.
execute_process(COMMAND chmod -R u=rwX,go=rX ${root} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND find ${root} -exec touch -h -d @${time} {} +
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build ${root} ${PACKAGES}/${deb}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

# The RPM package: the keys, and the refresh of dnf's own copies of them.
# dnf keeps, for each repository, a keyring of the keys it was given
# (gpgkey=) to check the repository's metadata with, and takes a key into it
# only when it has none of that key: an extended key would never reach it,
# and its metadata would be refused once the old copy expired. So each
# install or upgrade merges these keys into the copies that hold them, and
# into no other keyring (merge-only). rpm itself does not hold packages to a
# key's expiry, and zypper only warns of it.
set(keys /usr/share/${name}/${name}.asc)
string(TIMESTAMP day "%a %b %d %Y" UTC)
file(WRITE ${BUILD}/${name}.spec "\
%define _buildhost reproducible
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define __os_install_post %{nil}
%define debug_package %{nil}
%define _build_id_links none
Name: ${name}
Version: ${VERSION}
Release: 1
Summary: ${summary}
License: MIT
Group: System Environment/Base
Vendor: ${VENDOR}
Packager: ${VENDOR}
BuildArch: noarch

%description
${description}

%install
mkdir -p %{buildroot}/usr/share/${name} %{buildroot}/usr/share/licenses/${name}
install -m 644 ${BUILD}/keys.asc %{buildroot}${keys}
install -m 644 ${SOURCE}/LICENSE %{buildroot}/usr/share/licenses/${name}/LICENSE

%posttrans -p <lua>
-- In rpm's own Lua, so that it needs no shell of a system's.
local keys = \"${keys}\"
local gpg = \"/usr/bin/gpg\"
local found, entries = pcall(posix.dir, \"/var/cache/dnf\")
if found and entries and posix.access(gpg, \"x\") then
  for _, entry in ipairs(entries) do
    local keyring = \"/var/cache/dnf/\" .. entry .. \"/pubring\"
    if entry ~= \".\" and entry ~= \"..\" and posix.stat(keyring, \"type\") == \"directory\" then
      pcall(rpm.execute, gpg, \"--homedir\", keyring, \"--batch\", \"--quiet\",
            \"--import-options\", \"merge-only\", \"--import\", keys)
    end
  end
end

%files
%dir /usr/share/${name}
${keys}
%license /usr/share/licenses/${name}/LICENSE

%changelog
* ${day} ${VENDOR} - ${VERSION}-1
- The keys that sign tuition ${VERSION}.
")
execute_process(COMMAND rpmbuild -bb --quiet --define "_topdir ${BUILD}/rpmbuild"
                        ${BUILD}/${name}.spec
                OUTPUT_QUIET ERROR_VARIABLE said RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "rpmbuild could not make ${rpm}: ${said}")
endif()
file(COPY_FILE ${BUILD}/rpmbuild/RPMS/noarch/${rpm} ${PACKAGES}/${rpm})
openpgp_time(signed ${SIGNING_KEY} ${time})
openpgp_sign_rpm(${SIGNING_KEY} ${signed} ${PACKAGES}/${rpm})

# Their record, as a package build's is (kinds/kinds.cmake), and their SBOMs.
file(COPY_FILE ${TIME_FILE} ${BUILD}/cpack-time.cmake)
string(JOIN "\t" header build folder delivered version debian triple machine rpm static pie kinds
       artefacts)
string(JOIN "\t" record keyring ${BUILD} ${PACKAGES} ${VERSION} all - - noarch no no
       keyring,keyring ${deb},${rpm})
file(WRITE ${BUILD}/package-record.tsv "${header}\n${record}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DBUILD=${BUILD} -P ${SOURCE}/release/sbom.cmake
                COMMAND_ERROR_IS_FATAL ANY)
