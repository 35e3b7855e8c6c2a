# Sourced by the checks of what the package preset made, after lib.sh: what
# should exist, worked out from the table of CPUs (cmake/cpus.txt), the kinds
# (kinds/, each with its check.sh, which names the artefacts it makes) and
# the version that CHANGELOG.md and git give (lib.sh's expected_version),
# never from what the build recorded.
source .ci/cpus.sh
source .ci/table.sh
kinds=()
for folder in kinds/*/; do
  kind=$(basename "$folder")
  [[ -f $folder/check.sh ]] || stop "the kind $kind has no check, $folder/check.sh"
  # shellcheck disable=SC1090  # each kind's own
  source "$folder/check.sh"
  for function in "${kind}_names" "${kind}_check" "${kind}_controls"; do
    declare -F "$function" >/dev/null || stop "$folder/check.sh defines no $function"
  done
  kinds+=("$kind")
done

# cache BUILD VARIABLE: the value of VARIABLE in BUILD's CMake cache.
cache() { sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"; }
# build_of KIND: the sort of build that makes KIND, as its kind.cmake says.
build_of() { sed -n 's/^tuition_kind(BUILD \([a-z]*\).*/\1/p' "kinds/$1/kind.cmake"; }

# expected_artefacts BUILD: sets `version` to the version the package
# preset's build BUILD must have made, `expected` to the names of the
# artefacts it must have made, `buildinfo` to the name of the file of the
# tools that built them, and for each artefact the maps `kind_of`, `cpu_of`
# (Debian's name of its CPU, windows, or nothing for the release's own kinds)
# and `build_of_artefact` (the package build that made it, or release): of
# the builds the package preset was asked for (TUITION_PACKAGE_BUILDS, which
# a Debian package for another CPU adds this CPU's to), or all of them. A
# kind's check.sh that defines KIND_expected BUILD says whether BUILD makes
# that kind at all (the keyring packages are made where there is a key).
expected_artefacts() {
  local build=$1 selection=() b cpu kind name
  version=$(expected_version "$(cache "$1" CMAKE_HOME_DIRECTORY)")
  buildinfo=tuition-$version.buildinfo
  expected=()
  declare -g -A kind_of=() cpu_of=() build_of_artefact=()
  IFS=';' read -r -a selection <<<"$(cache "$1" TUITION_PACKAGE_BUILDS)"
  for b in "${selection[@]}"; do
    [[ $b != deb-* ]] || selection+=("deb-$native_cpu")
  done
  add() {  # add KIND CPU BUILD: each artefact of KIND that BUILD makes for CPU
    [[ $3 == release || ${#selection[@]} == 0 || " ${selection[*]} " == *" $3 "* ]] || return 0
    ! declare -F "$1_expected" >/dev/null || "$1_expected" "$build" || return 0
    while read -r name; do
      expected+=("$name")
      kind_of[$name]=$1
      cpu_of[$name]=$2
      build_of_artefact[$name]=$3
    done < <("$1_names" "$version" "$2")
  }
  for cpu in "${cpus[@]}"; do
    for kind in ${cpu_packages[$cpu]//,/ }; do
      [[ $kind == - ]] || add "$kind" "$cpu" "$(build_of "$kind")-$cpu"
    done
  done
  for kind in "${kinds[@]}"; do
    case $(build_of "$kind") in
      windows) add "$kind" windows windows ;;
      release) add "$kind" "" release ;;
    esac
  done
}

# judged FACTS NAME: whether the artefact NAME is judged: under a negative
# control, only those it names in FACTS/only are.
judged() { [[ ! -f $1/only ]] || grep -qxF "$2" "$1/only"; }
