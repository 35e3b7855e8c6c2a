# Sourced by the package checks, after lib.sh. records BUILD reads the
# records of the package builds that the package preset's build BUILD made
# (package-builds.tsv, a table as cmake/table.cmake reads them, a row a
# build) into `record_rows`, the builds' names, and the maps record_FIELD by
# name (record_folder, record_debian, record_artefacts, ...); and sets
# `delivered_to` to the folder the artefacts were delivered to, `made` to all
# of them, and `repositories` to the folder of the repositories. The records
# say where to look, never what is right.
source .ci/table.sh
records() {
  local file=$1/package-builds.tsv b
  [[ -f $file ]] || stop "$1 has no record of package builds (package-builds.tsv): make the packages first"
  table "$file" build record folder delivered version debian triple static kinds artefacts
  made=()
  for b in "${record_rows[@]}"; do
    IFS=, read -r -a named <<<"${record_artefacts[$b]}"
    made+=("${named[@]}")
  done
  delivered_to=${record_delivered[${record_rows[0]}]}
  repositories=$(sed -n 's/^TUITION_REPOSITORY_DIRECTORY:PATH=//p' "$1/CMakeCache.txt")
}
