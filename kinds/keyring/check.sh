# The keyring packages as apt, dnf and zypper meet them (sourced by
# .ci/check-artefacts), wherever the release is signed:
# - each is tuition-archive-keyring of its version, for every CPU;
# - each holds exactly the keys published beside the packages (which
#   .ci/check-signatures holds to the key named), where the README's set-up
#   of the repositories reads them;
# - lintian, or rpmlint as for the RPM packages of tuition, finds nothing in
#   it.
# That they bring an extended or a new key to apt, dnf and zypper in time,
# and that these stop without them, .ci/check-keys proves.

keyring_names() {
  echo "tuition-archive-keyring_${1}_all.deb"
  echo "tuition-archive-keyring-$1-1.noarch.rpm"
}
# Made wherever the release is signed.
keyring_expected() { [[ -f $(cache "$1" TUITION_PACKAGE_DIRECTORY)/SHA256SUMS.asc ]]; }

# fingerprints FILE: the fingerprints of the keys in FILE, sorted.
fingerprints() {
  gpg --batch --with-colons --show-keys "$1" 2>/dev/null | awk -F : '$1 == "pub" { getline; print $10 }' |
    sort | paste -sd ' '
}

keyring_check() {
  local artefact=$1 version=$2 tree=$5 said keys status=0
  case $artefact in
    *.deb)
      said=$(dpkg-deb -f "$artefact" Package Version Architecture | paste -sd ' ')
      dpkg-deb -x "$artefact" "$tree"
      keys=$tree/usr/share/keyrings/tuition-archive-keyring.asc
      ;;
    *.rpm)
      said=$(rpm -qp --queryformat 'Package: %{NAME} Version: %{VERSION}-%{RELEASE} Architecture: %{ARCH}' \
        "$artefact" 2>/dev/null | sed 's/-1 Architecture: noarch$/ Architecture: all/')
      (cd "$tree" && rpm2cpio "$artefact" | cpio -id --quiet)
      keys=$tree/usr/share/tuition-archive-keyring/tuition-archive-keyring.asc
      ;;
  esac
  [[ $said == "Package: tuition-archive-keyring Version: $version Architecture: all" ]] ||
    fail "$artefact says of itself: $said"
  [[ -s $keys && "$(fingerprints "$keys")" == "$(fingerprints "$packages/tuition-signing-key.asc")" ]] ||
    fail "$artefact holds other keys than those published beside the packages: $(fingerprints "$keys")"
  if [[ $artefact == *.deb ]]; then
    said=$(lintian --fail-on error,warning,info "$artefact" 2>&1) || status=$?
    [[ $status == 0 ]] || fail "lintian ended with status $status, saying: $said"
  fi
  echo "$check: $(basename "$artefact"): the keys published, where apt, dnf and zypper read them"
}

# rpmlint, as the RPM packages of tuition are given it.
keyring_together() {
  local artefact rpms=()
  for artefact in "$@"; do [[ $artefact != *.rpm ]] || rpms+=("$artefact"); done
  ((${#rpms[@]} == 0)) || rpm_together "${rpms[@]}"  # no control: the RPM packages' controls prove it
}

# The controls (.ci/check-artefacts): the Debian package spoiled one way each.
keyring_controls() {
  cat <<'CONTROLS'
keyring-version keyring_.*_all.deb says of itself: Package: tuition-archive-keyring Version: 0.0.1
keyring-keys    _all.deb holds other keys than those published beside the packages
keyring-lint    lintian ended with status [1-9].*no-copyright-file
CONTROLS
}
keyring_spoil() {
  only "$1" "$(keyring_names "$version" | sed -n 1p)"
  repack "$1" "$(keyring_names "$version" | sed -n 1p)" "${@:2}"
}
spoil_keyring_version() { keyring_spoil "$1" in_tree sed -i 's/^Version: .*/Version: 0.0.1/' DEBIAN/control; }
spoil_keyring_keys() {
  keyring_spoil "$1" in_tree sh -c ': >usr/share/keyrings/tuition-archive-keyring.asc'
}
spoil_keyring_lint() {
  keyring_spoil "$1" in_tree rm usr/share/doc/tuition-archive-keyring/copyright
}
