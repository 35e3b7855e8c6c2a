# The keyring packages, tuition-archive-keyring: the public keys that sign the
# release (TUITION_SIGNING_KEY; while a new key replaces an old one, both),
# as a Debian package for apt and an RPM package for dnf and zypper. The
# README's set-up of the repositories installs them beside tuition, and the
# repositories' indexes name the Debian one's file as the keys to trust
# (Signed-By), so that each upgrade brings an extended or a new key before
# the one it replaces stops working: a copy of the key kept by hand is never
# refreshed, and apt then silently stops taking releases. Made once a release
# (make.cmake), wherever the release is signed.
tuition_kind(BUILD release TOOLS dpkg-deb:dpkg rpmbuild:rpm)

if(NOT TUITION_SIGNING_KEY)
  message(NOTICE "No keyring packages: no key signs the artefacts.")
  return()
endif()
set(folder ${CMAKE_BINARY_DIR}/keyring)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging-keyring
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DBUILD=${folder}
          -DPACKAGES=${TUITION_PACKAGE_DIRECTORY} -DVERSION=${TUITION_VERSION}
          -DTIME_FILE=${CMAKE_BINARY_DIR}/cpack-time.cmake ${openpgp}
          -DCOPYRIGHT=${CMAKE_BINARY_DIR}/docs/copyright "-DMAINTAINER=${TUITION_MAINTAINER}"
          "-DVENDOR=${TUITION_VENDOR}" -P ${CMAKE_CURRENT_LIST_DIR}/make.cmake
  COMMENT "Packaging the keys"
  VERBATIM)
list(APPEND steps ${CMAKE_BINARY_DIR}/packaging-keyring)
list(APPEND records ${folder}/package-record.tsv)
