# The source tarball as a distribution meets it (sourced by
# .ci/check-artefacts): it unpacks to the one folder its name gives, holding
# exactly the files of the commit the release is, and says which commit it
# is, as git archive writes it (cmake/source-commit.txt).

source_names() { echo "tuition-$1.tar.gz"; }

source_check() {
  local artefact=$1 version=$2 tree=$5 top said source
  top=$(tar -tzf "$artefact" | cut -d / -f 1 | sort -u)
  [[ $top == "$(basename "$artefact" .tar.gz)" ]] ||
    fail "$artefact unpacks to $top, not to the folder its name gives"
  tar -xzf "$artefact" -C "$tree"
  source=$(cache "$build" CMAKE_HOME_DIRECTORY)
  said=$(diff <(cd "$tree/$top" && find . -type f | LC_ALL=C sort) \
    <(git -C "$source" ls-tree -r --name-only HEAD | sed 's|^|./|' | LC_ALL=C sort)) ||
    fail "$artefact holds other files than its commit's:"$'\n'"$said"
  [[ "$(cat "$tree/$top/cmake/source-commit.txt")" == "$(git -C "$source" log -1 --format='%H %h %ct %s')" ]] ||
    fail "$artefact says it is the commit $(cat "$tree/$top/cmake/source-commit.txt")"
  echo "$check: $(basename "$artefact"): its commit's files, and says which commit it is"
}

# The controls (.ci/check-artefacts): the tarball spoiled one way each.
source_controls() {
  cat <<'CONTROLS'
source-folder   unpacks to tuition, not to the folder its name gives
source-files    holds other files than its commit's:.*stray
source-commit   says it is the commit \$Format
CONTROLS
}
source_spoil() {
  only "$1" "$(source_names "$version")"
  repack "$1" "$(source_names "$version")" "${@:2}"
}
spoil_source_folder() { source_spoil "$1" in_tree sh -c 'mv tuition-* tuition'; }
spoil_source_files() { source_spoil "$1" in_top sh -c 'echo stray >stray'; }
spoil_source_commit() {
  source_spoil "$1" in_top sh -c 'printf "\$Format:%%H %%h %%ct %%s\$\n" >cmake/source-commit.txt'
}
