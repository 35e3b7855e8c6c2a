# The Debian packages as their users and a security reviewer meet them
# (sourced by .ci/check-artefacts, whose comment says what each function of a
# kind's check is given):
# - lintian at its most pedantic says nothing of any of them;
# - each is the package tuition of its CPU and version, by its own control
#   file, and its program of that CPU; unpacked, the program carries every
#   protection its target supports, runs the north/south dialogue (under
#   qemu for another CPU), and has its manual page and a changelog of its
#   version, of which dpkg-parsechangelog has nothing to say.

deb_names() { echo "tuition_${1}_$2.deb"; }

# All at once: lintian takes some seconds to start.
deb_together() {
  local said status=0
  said=$(lintian -I --pedantic "$@" 2>/dev/null) || status=$?
  [[ $status == 0 && -z $said ]] || fail "lintian ended with status $status, saying: $said"
}

deb_check() {
  local artefact=$1 version=$2 cpu=$3 folder=$4 tree=$5 program=$5/usr/bin/tuition said
  said="$(dpkg-deb -f "$artefact" Package Version Architecture)"
  [[ $said == "Package: tuition"$'\n'"Version: $version"$'\n'"Architecture: $cpu" ]] ||
    fail "$artefact says of itself: $said; not tuition $version for $cpu"
  dpkg-deb -x "$artefact" "$tree"
  same_cpu "$program" "$cpu"
  hardened "$program" "$cpu" "$folder"
  grep -qF "tuition $version" <<<"$(man -l "$tree/usr/share/man/man1/tuition.1.gz" 2>/dev/null)" ||
    fail "$artefact: no manual page of version $version"
  [[ "$(zcat "$tree/usr/share/doc/tuition/changelog.gz")" == "tuition ($version)"* ]] ||
    fail "$artefact: its changelog does not begin with $version"
  said=$(zcat "$tree/usr/share/doc/tuition/changelog.gz" | dpkg-parsechangelog -l - --all 2>&1 >/dev/null)
  [[ -z $said ]] || fail "$artefact: dpkg-parsechangelog says of its changelog: $said"
  # shellcheck disable=SC2046  # the emulator's command is words
  north_south $(emulator "$cpu") "$program"
  echo "$check: $(basename "$artefact"): hardened, runs, has its manual page and changelog"
}

# The controls (.ci/check-artefacts): this CPU's package spoiled one way each.
deb_controls() {
  cat <<'EOF'
deb-version         says of itself: Package: tuition.Version: 0.0.1
deb-other-cpu       usr/bin/tuition is not built for amd64
deb-no-pie          Position Independent Executable: no
deb-no-clash-probes built without -fstack-clash-protection
deb-no-cf           no -fcf-protection
deb-manual-page     no manual page of version
deb-changelog       its changelog does not begin with
deb-changelog-parse dpkg-parsechangelog says of its changelog: .*found trailer where expected start of change data
deb-dialogue        printed: Please enter your first NAME
deb-lintian         lintian ended with status .*no-copyright-file
EOF
}
deb_amd64() { deb_names "$version" amd64; }
deb_spoil() { only "$1" "$(deb_amd64)"; repack "$1" "$(deb_amd64)" "${@:2}"; }
spoil_deb_version() { deb_spoil "$1" in_tree sed -i 's/^Version: .*/Version: 0.0.1/' DEBIAN/control; }
spoil_deb_other_cpu() {
  dpkg-deb --fsys-tarfile "$1/packages/$(deb_names "$version" i386)" | tar -xO ./usr/bin/tuition \
    >"$1/i386"
  deb_spoil "$1" in_tree cp "$1/i386" usr/bin/tuition
}
spoil_deb_no_pie() {
  tiny amd64 "$1/tiny" -O2 -no-pie -fstack-protector-strong -Wl,-z,relro,-z,now
  deb_spoil "$1" in_tree cp "$1/tiny" usr/bin/tuition
}
spoil_deb_no_clash_probes() {
  only "$1" "$(deb_amd64)"
  sed -i 's/-fstack-clash-protection//g' "$(spoiled_build "$1" "deb-$native_cpu")/compile_commands.json"
}
spoil_deb_no_cf() {
  local folder
  only "$1" "$(deb_amd64)"
  folder=$(spoiled_build "$1" "deb-$native_cpu")
  find "$folder/CMakeFiles" -name '*.o' -delete
  echo 'int f(void) { return 0; }' | gcc -x c -fcf-protection=none -c -o "$folder/CMakeFiles/f.o" -
}
spoil_deb_manual_page() {
  deb_spoil "$1" in_tree sh -c 'zcat usr/share/man/man1/tuition.1.gz |
    sed "1s/\"tuition [^\"]*\"/\"tuition 0.0.1\"/" | gzip -9n >page && mv page usr/share/man/man1/tuition.1.gz'
}
spoil_deb_changelog() {
  deb_spoil "$1" in_tree sh -c 'zcat usr/share/doc/tuition/changelog.gz |
    sed "1s/(.*)/(0.0.1)/" | gzip -9n >log && mv log usr/share/doc/tuition/changelog.gz'
}
spoil_deb_changelog_parse() {
  deb_spoil "$1" in_tree sh -c 'zcat usr/share/doc/tuition/changelog.gz |
    sed "3,/^ --/{/^ --/!d}" | gzip -9n >log && mv log usr/share/doc/tuition/changelog.gz'
}
spoil_deb_dialogue() { deb_spoil "$1" in_tree patched usr/bin/tuition; }
spoil_deb_lintian() { deb_spoil "$1" in_tree rm usr/share/doc/tuition/copyright; }
