# The Windows installer as its users meet it (sourced by
# .ci/check-artefacts): it holds what the zip holds; it says its whole
# version in its description and comments, and its three numbers as the
# product's version and the program's in its file table; it says why it
# refuses to replace a later version. Under Wine, in a fresh prefix, it
# installs silently, after which `tuition` runs by name through cmd and
# prints what the Debian package's program prints; it is listed once among
# the installed programs, with its version, publisher and folder; it
# replaces an earlier version, or another build of its own three numbers,
# in place, is replaced in place by a later release's installer (where the
# check is given one), and refuses to replace that, saying why; removing it
# leaves PATH and Program Files as they were, cycle after cycle.

msi_names() { echo "tuition-$1-win64.msi"; }

msi_check() {
  local msi=$1 version=$2 tree=$5 zip three file said
  zip=$packages/$(zip_names "$version")
  (cd "$tree" && msiextract "$msi" >/dev/null && unzip -q "$zip")
  for file in tuition.exe README.txt LICENSE.txt; do
    cmp -s "$tree/tuition/$file" "$tree/$(basename "$zip" .zip)/$file" ||
      fail "$msi: its $file is not the zip's"
  done
  property() { msiinfo export "$1" Property | tr -d '\r' | sed -n "s/^$2\t//p"; }
  three=$(property "$msi" ProductVersion)
  [[ $three == "${version%%+*}" ]] || fail "$msi: its product's version is $three, not ${version%%+*}"
  [[ "$(property "$msi" ARPCOMMENTS)" == "$version: "* ]] ||
    fail "$msi: its comments do not begin with its version, $version"
  msiinfo suminfo "$msi" | grep -qxF "Subject: tuition $version" ||
    fail "$msi: its description is not tuition $version"
  [[ "$(msiinfo export "$msi" File | tr -d '\r' | awk -F '\t' '$1 == "tuition.exe" { print $5 }')" == \
     "$three.0" ]] || fail "$msi: its file table does not give tuition.exe's version"
  msiinfo export "$msi" LaunchCondition | grep -q "A later version of tuition is installed" ||
    fail "$msi: it refuses to replace a later version without saying why"
  msi_installs "$msi" "$three" "$tree"
  echo "$check: $(basename "$msi"): installs, runs by name, upgrades in place, gives way to a" \
    "later release, refuses to go back, and uninstalls to PATH as it was, twice"
}

# msi_installs MSI THREE SCRATCH: MSI, whose version's three numbers are THREE,
# under Wine, as its users' Windows meets it, with its copies in SCRATCH
# (not "work", which the check's exit clears: a local of that name would
# hide it from the exit, which would then leave the Wine prefix behind).
msi_installs() {
  local msi=$1 three=$2 scratch=$3 earlier path_before files_before later_msi later_three input got
  local environment='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
  wine_up
  path() { "$wine" reg query "$environment" /v PATH | tr -d '\r' | sed -n 's/^ *PATH *REG_[A-Z_]* *//p'; }
  # The version and publisher of each tuition among the installed programs.
  listed() {
    "$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s | tr -d '\r' |
      awk '/^HKEY/ { if (name == "tuition") print version ", " publisher; name = "" }
           $1 == "DisplayName" { name = $3 }
           $1 == "DisplayVersion" { version = $3 }
           $1 == "Publisher" { sub(/^ *Publisher *REG_SZ */, ""); publisher = $0 }
           END { if (name == "tuition") print version ", " publisher }'
  }
  msiexec() { "$wine" msiexec "$@" /qn '/l*' "Z:$scratch/log" </dev/null; }
  files() { ls "$WINEPREFIX/drive_c/Program Files"; }
  path_before=$(path)
  files_before=$(files)
  # as_before: fails unless PATH and Program Files are as they were and no
  # tuition is listed.
  # Its verdicts are proved in line, on what each must refuse, at the end.
  as_before() {
    [[ -z "$(listed)" ]] || fail "listed after uninstalling: $(listed)"  # no control: in line
    [[ "$(path)" == "$path_before" ]] || fail "PATH after uninstalling: $(path)"  # no control: in line
    [[ "$(files)" == "$files_before" ]] || fail "Program Files after uninstalling: $(files)"  # no control: in line
  }

  # another NAME VERSION: an installer like this one, but of VERSION and with
  # codes and upgrade rows of its own, as another build makes: NAME.msi.
  another() {
    cp "$msi" "$scratch/$1.msi"
    msiinfo export "$msi" Upgrade | sed "s/\t$three\t/\t$2\t/" >"$scratch/Upgrade.idt"
    msibuild "$scratch/$1.msi" -i "$scratch/Upgrade.idt" \
      -q "UPDATE Property SET Value = '$2' WHERE Property = 'ProductVersion'" \
      -q "UPDATE Property SET Value = '{$(cat /proc/sys/kernel/random/uuid)}' WHERE Property = 'ProductCode'" \
      -s tuition "the tuition authors" "x64;1033" "{$(cat /proc/sys/kernel/random/uuid)}"
  }
  # A version before this one, and another build of the same three numbers,
  # as a build after a release is of the release's.
  another earlier 0.9.0
  earlier=$scratch/earlier.msi
  another same "$three"

  msiexec /i "$earlier" || fail "the earlier installer failed"
  [[ "$(listed)" == "0.9.0, the tuition authors" ]] || fail "the earlier version is listed as: $(listed)"
  msiexec /i "$scratch/same.msi" || fail "a build of $three does not install over the earlier version"  # no control: it is this installer with other codes, which the line before installs
  msiexec /i "$msi" || fail "$msi does not install over another build of $three"  # no control: the same
  [[ "$(listed)" == "$three, the tuition authors" ]] ||
    fail "installed over earlier versions, listed as: $(listed)"
  [[ "$(path)" == "C:\\Program Files\\tuition\\;$path_before" ]] || fail "PATH is $(path)"
  "$wine" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s | tr -d '\r' |
    grep -qE '^ +InstallLocation +REG_SZ +C:\\Program Files\\tuition\\$' ||
    fail "the list of installed programs does not say where tuition is installed"
  for input in 'north\nsouth\n1200\n' 'north south abc 600 0 600'; do
    got=$(printf "$input" | "$wine" cmd /c tuition 2>/dev/null) || true
    [[ "$got" == "$(printf "$input" | "$reference" 2>/dev/null)" ]] ||
      fail "tuition, run by name through cmd, printed: $got"  # no control: the program is the zip's, whose run is proved, found by the PATH proved above
  done
  # Refused, and with a message for the user, which Wine does not log.
  msiexec /i "$earlier" && fail "the earlier version replaced this one"
  grep -aq "WIX_DOWNGRADE_DETECTED = {" "$scratch/log" ||
    fail "the earlier version was refused, but not as earlier: $(grep -a "Return value\|rror" "$scratch/log")"  # no control: an installer that refuses without detecting a downgrade refuses everything, and failed above
  [[ "$(listed)" == "$three, the tuition authors" ]] || fail "after the refusal, listed as: $(listed)"  # no control: a refused install changes nothing Wine lists

  # A real build of a later release, with codes of its own, replaces this one,
  # and this one refuses to replace it.
  if [[ -n $later ]]; then
    later_msi=$later/$(msi_names "$later_version")
    later_three=$(msiinfo export "$later_msi" Property | tr -d '\r' | sed -n 's/^ProductVersion\t//p')
    msiexec /i "$later_msi" || fail "the later release, $later_version, does not install over $version"  # no control: the later release is made from the same sources
    [[ "$(listed)" == "$later_three, the tuition authors" ]] ||
      fail "the later release installed over this one is listed as: $(listed)"
    [[ "$(path)" == "C:\\Program Files\\tuition\\;$path_before" ]] || fail "PATH is $(path)"  # no control: the later release's rows are this one's, proved above
    msiexec /i "$msi" && fail "$msi replaced the later release, $later_version"  # no control: the refusal is the earlier version's, proved above
    msiexec /x "$later_msi" || fail "the later release does not uninstall"  # no control: as the later release's install
  else
    msiexec /x "$msi"
    echo "$check: no later release to replace $(basename "$msi") with"
  fi
  as_before  # no control: its verdicts are proved in line, at the end

  for cycle in 1 2; do
    msiexec /i "$msi" || fail "$msi does not install ($cycle)"  # no control: it installed above
    msiexec /x "$msi" || fail "$msi does not uninstall ($cycle)"  # no control: an installer that cannot be removed cannot be replaced either, which is proved above
    as_before  # no control: its verdicts are proved in line, at the end
  done
  # What as_before must refuse: a tuition listed, PATH left longer, a folder
  # left in Program Files.
  "$wine" reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\left' /v DisplayName \
    /d tuition /f >/dev/null
  if (as_before) 2>/dev/null; then stop "a tuition left listed passes for none"; fi
  "$wine" reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\left' /f >/dev/null
  "$wine" reg add "$environment" /v PATH /t REG_EXPAND_SZ /d "C:\\left;$path_before" /f >/dev/null
  if (as_before) 2>/dev/null; then stop "a PATH left longer passes for PATH as it was"; fi
  "$wine" reg add "$environment" /v PATH /t REG_EXPAND_SZ /d "$path_before" /f >/dev/null
  mkdir "$WINEPREFIX/drive_c/Program Files/left"
  if (as_before) 2>/dev/null; then stop "a folder left in Program Files passes for none"; fi
  rmdir "$WINEPREFIX/drive_c/Program Files/left"
}

# The controls (.ci/check-artefacts): the installer changed by msibuild one
# way each, or the zip beside it.
msi_controls() {
  cat <<'EOF'
msi-zip-differs     its LICENSE.txt is not the zip's
msi-product-version its product's version is 9.9.9
msi-comments        its comments do not begin with its version
msi-description     its description is not tuition
msi-file-version    its file table does not give tuition.exe's version
msi-no-reason       it refuses to replace a later version without saying why
msi-refuses-all     the earlier installer failed
msi-publisher       the earlier version is listed as: 0.9.0, someone else
msi-no-upgrade      installed over earlier versions, listed as: .*0.9.0, the tuition authors
msi-no-path         PATH is
msi-no-location     does not say where tuition is installed
msi-downgrades      the earlier version replaced this one
EOF
  # Where there is a later release to give way to.
  [[ -z $later ]] || echo "msi-later-code      the later release installed over this one is listed as"
}
msi_of() { echo "$1/packages/$(msi_names "$version")"; }
# msi_spoil FACTS QUERY...: the installer, changed by msibuild's QUERYs.
msi_spoil() {
  local msi query
  msi=$(msi_of "$1")
  only "$1" "$(basename "$msi")"
  for query in "${@:2}"; do msibuild "$msi" -q "$query"; done
  resum "$1"
}
spoil_msi_zip_differs() {
  only "$1" "$(msi_names "$version")"
  repack "$1" "$(zip_names "$version")" in_top sed -i 's/MIT/Expat/' LICENSE.txt
}
spoil_msi_product_version() {
  msi_spoil "$1" "UPDATE Property SET Value = '9.9.9' WHERE Property = 'ProductVersion'"
}
spoil_msi_comments() {
  msi_spoil "$1" "UPDATE Property SET Value = 'tuition' WHERE Property = 'ARPCOMMENTS'"
}
spoil_msi_description() {
  local code
  code=$(msiinfo suminfo "$(msi_of "$1")" | sed -n 's/^Revision number (UUID): //p')
  msibuild "$(msi_of "$1")" -s "tuition 0.0.1" "the tuition authors" "x64;1033" "$code"
  only "$1" "$(msi_names "$version")"
  resum "$1"
}
spoil_msi_file_version() {
  msi_spoil "$1" "UPDATE File SET Version = '1.0.0.0' WHERE File = 'tuition.exe'"
}
spoil_msi_no_reason() { msi_spoil "$1" "UPDATE LaunchCondition SET Description = 'No.'"; }
spoil_msi_refuses_all() {
  msi_spoil "$1" "INSERT INTO LaunchCondition (Condition, Description) VALUES ('0', 'Never.')"
}
spoil_msi_publisher() {
  msi_spoil "$1" "UPDATE Property SET Value = 'someone else' WHERE Property = 'Manufacturer'"
}
spoil_msi_no_upgrade() { msi_spoil "$1" "DELETE FROM Upgrade"; }
spoil_msi_no_path() { msi_spoil "$1" "DELETE FROM Environment"; }
spoil_msi_no_location() {
  msi_spoil "$1" "DELETE FROM CustomAction WHERE Action = 'SetInstallLocation'" \
    "DELETE FROM InstallExecuteSequence WHERE Action = 'SetInstallLocation'"
}
spoil_msi_downgrades() { msi_spoil "$1" "DELETE FROM Upgrade WHERE Attributes = 2"; }
# Another product altogether, whose installers know each other but not the
# later release's.
spoil_msi_later_code() {
  local msi code
  msi=$(msi_of "$1")
  code={$(tr a-z A-Z </proc/sys/kernel/random/uuid)}
  msiinfo export "$msi" Upgrade | sed "s/^{[^}]*}/$code/" >"$1/Upgrade.idt"
  msibuild "$msi" -i "$1/Upgrade.idt"
  msi_spoil "$1" "UPDATE Property SET Value = '$code' WHERE Property = 'UpgradeCode'"
}
