# The RPM packages as users of RPM systems meet them (sourced by
# .ci/check-artefacts):
# - each is the package tuition of its version, release 1, for the name RPM
#   systems give its CPU (rpm's own list of them, and the table's), with no
#   machine's name as its build host, the project's changelog, packager,
#   vendor and group, no relocation, and the files it should hold: the
#   program, which is its tarball's very program, the manual page, the
#   documents and the licence;
# - it installs into an empty root, keeps its licence there even where
#   documents are not installed, runs the north/south dialogue alone (beside
#   a static qemu for another CPU), and `rpm -e` removes every file and
#   folder of its own;
# - rpmlint, told what kinds/rpm/rpmlint.toml tells it, and which static
#   programs are no PIE, finds nothing in any of them.

rpm_names() { echo "tuition-$1-1.${cpu_rpm[$2]}.rpm"; }

rpm_check() {
  local artefact=$1 version=$2 cpu=$3 tree=$5 root said left
  query() { rpm -qp --queryformat "$1" "$artefact" 2>/dev/null; }
  awk '$1 == "arch_canon:" { sub(":$", "", $2); print $2 }' /usr/lib/rpm/rpmrc |
    grep -qxF -- "$(query '%{ARCH}')" ||
    fail "$artefact is for $(query '%{ARCH}'), a CPU no RPM system knows by that name"
  said=$(query '%{NAME} %{VERSION}-%{RELEASE} %{ARCH}')
  [[ $said == "tuition $version-1 ${cpu_rpm[$cpu]}" ]] ||
    fail "$artefact says of itself: $said; not tuition $version-1 ${cpu_rpm[$cpu]}"
  [[ "$(query '%{BUILDHOST}')" == reproducible ]] ||
    fail "$artefact names the machine it was built on, $(query '%{BUILDHOST}'), as its build host"
  # Its own metadata: its changelog, packager and vendor, group; no relocation.
  [[ "$(query '%{CHANGELOGNAME}')" == "the tuition authors - $version-1" ]] ||
    fail "$artefact: its changelog begins with $(query '%{CHANGELOGNAME}')"
  said=$(query '%{PACKAGER}, %{VENDOR}, %{GROUP}')
  [[ $said == "the tuition authors, the tuition authors, Applications/Productivity" ]] ||
    fail "$artefact: packager, vendor and group are $said"
  [[ "$(query '%{PREFIXES}')" == "(none)" ]] || fail "$artefact is relocatable"
  root=$tree/root
  # Debian's rpm says, on standard error, that apt should be used instead.
  rpm --root "$root" --dbpath /var/lib/rpm --ignorearch -i "$artefact" 2>"$tree/said" ||
    fail "$artefact does not install: $(cat "$tree/said")"
  tar -xzOf "$packages/$(tarball_names "$version" "$cpu")" --wildcards '*/bin/tuition' |
    cmp -s - "$root/usr/bin/tuition" || fail "$artefact: its program is not its tarball's"
  north_south_alone "$cpu" "$root" /usr/bin/tuition  # no control: the program is its tarball's, proved above, whose run is proved
  # A package whose removal could fail has a scriptlet, which needs a shell,
  # and installs in no empty root to begin with.
  rpm --root "$root" --dbpath /var/lib/rpm -e tuition 2>"$tree/said" ||
    fail "$artefact does not uninstall: $(cat "$tree/said")"  # no control: as said above
  # Nothing of its own is left, file or folder; the folders every system has
  # stay, as rpm made them for it in the empty root.
  left=$(cd "$root" && find . -not -type d -not -path './var/lib/rpm/*' -o -path '*tuition*')
  [[ -z "$left" ]] || fail "$artefact left after removal: $left"
  # Where a system installs no documents (dnf's tsflags=nodocs, as Fedora's
  # and UBI's containers set it), the licence is kept all the same.
  rpm --root "$tree/nodocs" --dbpath /var/lib/rpm --ignorearch --excludedocs -i "$artefact" \
    2>/dev/null
  [[ -f $tree/nodocs/usr/share/licenses/tuition/LICENSE ]] ||
    fail "$artefact, installed without its documents, leaves out its licence"
  said=$(query '[%{FILENAMES}\n]')
  [[ $said == "/usr/bin/tuition
/usr/share/doc/tuition
/usr/share/doc/tuition/README.md
/usr/share/doc/tuition/changelog.gz
/usr/share/doc/tuition/copyright
/usr/share/licenses/tuition
/usr/share/licenses/tuition/LICENSE
/usr/share/man/man1/tuition.1.gz" ]] || fail "$artefact holds:"$'\n'"$said"
  echo "$check: $(basename "$artefact"): installs, its tarball's program runs alone, removed whole"
}

# All at once: rpmlint takes some seconds to start. It checks a signature
# against the keys of the rpm database it reads, which is told, through a
# home of its own, to be one that has the key published beside the packages.
rpm_together() {
  local home lint=(rpmlint -c kinds/rpm/rpmlint.toml) no_pie=() artefact cpu said status=0
  home=$(mktemp -d "$work/rpmlint.XXXXXX")  # cleared with the check's work, should it fail
  for artefact in "$@"; do
    cpu=$(rpm -qp --queryformat '%{ARCH}' "$artefact" 2>/dev/null)
    for candidate in "${cpus[@]}"; do
      [[ ${cpu_rpm[$candidate]} != "$cpu" ]] || static_pie "$candidate" || no_pie+=("$cpu")
    done
  done
  if ((${#no_pie[@]})); then
    printf 'addFilter("tuition[.](%s): W: position-independent-executable-suggested")\n' \
      "$(IFS='|'; echo "${no_pie[*]}")" >"$home/rpmlintrc"
    lint+=(-r "$home/rpmlintrc")
  fi
  if [[ -f $packages/tuition-signing-key.asc ]]; then
    mkdir "$home/rpmdb"
    rpm --dbpath "$home/rpmdb" --import "$packages/tuition-signing-key.asc"
    echo "%_dbpath $home/rpmdb" >"$home/.rpmmacros"
    lint=(env HOME="$home" "${lint[@]}")
  fi
  said=$("${lint[@]}" "$@" 2>&1) || status=$?
  [[ $status == 0 && $said == *" 0 errors, 0 warnings"* ]] ||
    fail "rpmlint ended with status $status, saying: $said"
  rm -rf "$home"
}

# The controls (.ci/check-artefacts): this CPU's package made again by CPack
# with a setting spoiled, or its tarball's program changed.
rpm_controls() {
  cat <<'EOF'
rpm-unknown-arch    is for armhf, a CPU no RPM system knows by that name
rpm-wrong-arch      says of itself: tuition .*-1 aarch64; not tuition .* x86_64
rpm-build-host      names the machine it was built on
rpm-changelog       its changelog begins with someone - 0.0.1-1
rpm-group           packager, vendor and group are .*, Other
rpm-relocatable     is relocatable
rpm-not-installable does not install: .*no-such-package
rpm-program         its program is not its tarball's
rpm-left            left after removal: ./usr/share/doc/tuition
rpm-files           holds:./usr/bin/tuition./usr/share/doc
rpm-licence-as-doc  installed without its documents, leaves out its licence
rpm-lint            rpmlint ended with status 0, .*summary-ended-with-dot
EOF
}
# rpm_spoil FACTS SETTING...: this CPU's package made again, with SETTINGs
# (-D NAME=VALUE) given to CPack, in the place of the one made.
rpm_spoil() {
  local folder scratch
  folder=$(awk -F '\t' -v b="static-$native_cpu" '$1 == b { print $2 }' "$1/builds.tsv")
  scratch=$(mktemp -d)
  (cd "$folder" && cpack --config CPackConfig.cmake -G RPM -B "$scratch" \
    -D "CPACK_TUITION_PACKAGE_DIRECTORY=$1/packages" "${@:2}" >/dev/null 2>&1)
  rm -rf "$scratch"
  resum "$1"
  only "$1" "$(rpm_names "$version" "$native_cpu")"
}
spoil_rpm_unknown_arch() { rpm_spoil "$1" -D CPACK_RPM_PACKAGE_ARCHITECTURE=armhf; }
spoil_rpm_wrong_arch() { rpm_spoil "$1" -D CPACK_RPM_PACKAGE_ARCHITECTURE=aarch64; }
spoil_rpm_build_host() {
  rpm_spoil "$1" -D "CPACK_RPM_SPEC_MORE_DEFINE=%define use_source_date_epoch_as_buildtime 1"
}
spoil_rpm_changelog() {
  printf '* Thu Dec 10 2026 someone - 0.0.1-1\n- Nothing.\n' >"$1/changelog"
  rpm_spoil "$1" -D "CPACK_RPM_CHANGELOG_FILE=$1/changelog"
}
spoil_rpm_group() { rpm_spoil "$1" -D CPACK_RPM_PACKAGE_GROUP=Other; }
spoil_rpm_relocatable() {
  rpm_spoil "$1" -D CPACK_RPM_PACKAGE_RELOCATABLE=ON -D CPACK_PACKAGE_RELOCATABLE=ON
}
spoil_rpm_not_installable() { rpm_spoil "$1" -D CPACK_RPM_PACKAGE_REQUIRES=no-such-package; }
spoil_rpm_program() {
  only "$1" "$(rpm_names "$version" "$native_cpu")"
  repack "$1" "$(tarball_names "$version" "$native_cpu")" in_top patched bin/tuition
}
spoil_rpm_left() {
  rpm_spoil "$1" -D \
    "CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION=/usr/share/man;/usr/share/man/man1;/usr/share/licenses;/usr/share/doc/tuition"
}
spoil_rpm_files() { rpm_spoil "$1" -D CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION=/usr/share/man; }
spoil_rpm_licence_as_doc() {
  rpm_spoil "$1" -D "CPACK_RPM_USER_FILELIST=%doc /usr/share/licenses/tuition/LICENSE"
}
spoil_rpm_lint() { rpm_spoil "$1" -D "CPACK_RPM_PACKAGE_SUMMARY=Record the payment of tuition."; }
