# The Windows zip as its users and a security reviewer meet it (sourced by
# .ci/check-artefacts): it unpacks to the one folder its name gives; its
# texts end their lines as Windows' do; its program has Windows' own
# protections, says its version on its Details tab, and runs the north/south
# dialogue under Wine.

zip_names() { echo "tuition-$1-win64.zip"; }

zip_check() {
  local artefact=$1 version=$2 folder=$4 tree=$5 top flags text flag said
  top=$(zipinfo -1 "$artefact" | cut -d / -f 1 | sort -u)
  [[ $top == "$(basename "$artefact" .zip)" ]] ||
    fail "$artefact unpacks to $top, not to the folder its name gives"
  unzip -q "$artefact" -d "$tree"
  for text in README.txt LICENSE.txt; do
    # Every line of a text for Windows ends in a carriage return.
    if grep -qv $'\r$' "$tree/$top/$text"; then fail "$artefact: $text has lines without CR LF"; fi
  done
  # Windows' own protections: address randomisation, high entropy and all,
  # and no execution of data.
  flags=$(x86_64-w64-mingw32-objdump -p "$tree/$top/tuition.exe")
  for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do
    grep -qw "$flag" <<<"$flags" || fail "$artefact: tuition.exe is not $flag"
  done
  grep -q -- -fstack-protector-strong "$folder/compile_commands.json" ||
    fail "$artefact: built without -fstack-protector-strong"
  # What Windows shows on the file's Details tab.
  said=$(resources "$tree/$top/tuition.exe")
  [[ $said == "CompanyName=the tuition authors
FileDescription=tuition: record the payment of one person's tuition
FileVersion=${version%%+*}.0
LegalCopyright=Copyright 2026 the tuition authors, under the MIT licence
ProductName=tuition
ProductVersion=$version" ]] || fail "$artefact: tuition.exe says $said"
  wine_up
  WINEDEBUG=-all north_south "$wine" "$tree/$top/tuition.exe"
  echo "$check: $(basename "$artefact"): hardened, runs under Wine; README.txt and LICENSE.txt in CR LF"
}

# resources PROGRAM.exe: the strings of PROGRAM's version resource that
# Windows shows, NAME=VALUE, one a line.
resources() {
  /usr/bin/python3 - "$1" <<'PY'
import sys, pefile
shown = ("CompanyName", "FileDescription", "FileVersion", "LegalCopyright", "ProductName",
         "ProductVersion")
for info in pefile.PE(sys.argv[1]).FileInfo[0]:
    for table in getattr(info, "StringTable", []):
        for key, value in sorted(table.entries.items()):
            if key.decode() in shown:
                print(f"{key.decode()}={value.decode()}")
PY
}

# The controls (.ci/check-artefacts): the zip spoiled one way each.
zip_controls() {
  cat <<'EOF'
zip-folder          unpacks to tuition, not to the folder its name gives
zip-lf              README.txt has lines without CR LF
zip-no-high-entropy tuition.exe is not HIGH_ENTROPY_VA
zip-no-protector    built without -fstack-protector-strong
zip-resources       tuition.exe says CompanyName=the tuition AUTHORS
zip-dialogue        printed: Please enter your first NAME
EOF
}
zip_spoil() {
  only "$1" "$(zip_names "$version")"
  repack "$1" "$(zip_names "$version")" in_top "${@:2}"
}
spoil_zip_folder() {
  only "$1" "$(zip_names "$version")"
  repack "$1" "$(zip_names "$version")" in_tree sh -c 'mv tuition-* tuition'
}
spoil_zip_lf() { zip_spoil "$1" sed -i 's/\r$//' README.txt; }
spoil_zip_no_high_entropy() {
  zip_spoil "$1" /usr/bin/python3 -c 'import pefile
pe = pefile.PE(data=open("tuition.exe", "rb").read())
pe.OPTIONAL_HEADER.DllCharacteristics &= ~0x20
open("tuition.exe", "wb").write(pe.write())'
}
spoil_zip_no_protector() {
  only "$1" "$(zip_names "$version")"
  sed -i 's/-fstack-protector-strong//g' "$(spoiled_build "$1" windows)/compile_commands.json"
}
spoil_zip_resources() {
  zip_spoil "$1" /usr/bin/python3 -c 'data = open("tuition.exe", "rb").read()
old, new = "tuition authors".encode("utf-16-le"), "tuition AUTHORS".encode("utf-16-le")
open("tuition.exe", "wb").write(data.replace(old, new))'
}
spoil_zip_dialogue() { zip_spoil "$1" patched tuition.exe; }
