# The one reader in bash of the project's tables, as cmake/table.cmake
# describes them: comment lines, a header naming the columns, a row a line,
# fields separated by tabs where the header has one and by runs of spaces
# otherwise.
#
# table FILE KEY PREFIX COLUMN...: sets PREFIX_rows to the values of column
# KEY, one a row in the table's order, and for each COLUMN the map
# PREFIX_COLUMN from a row's KEY to its field there. A KEY or COLUMN that the
# header does not name stops the script, naming it, and so does a row whose
# fields the header does not match.
table() {
  local file=$1 key=$2 prefix=$3 line header column i
  shift 3
  local -a names fields
  local -A at=()
  # Tabs become a separator that is no whitespace, so that empty fields
  # stay, the last one too.
  _table_fields() {
    if [[ $header == *$'\t'* ]]; then IFS=$'\x1f' read -r -a fields <<<"${1//$'\t'/$'\x1f'}"$'\x1f'
    else read -r -a fields <<<"$1"; fi
  }
  header=$(grep -m 1 '^[^#]' "$file")
  _table_fields "$header"
  names=("${fields[@]}")
  for i in "${!names[@]}"; do at[${names[$i]}]=$i; done
  for column in "$key" "$@"; do
    [[ -n ${at[$column]:-} ]] || {
      echo "$file has no column '$column', which $(basename "$0") reads (its header names ${names[*]})" >&2
      exit 1
    }
  done
  declare -g -a "${prefix}_rows=()"
  for column in "$@"; do unset "${prefix}_$column"; declare -g -A "${prefix}_$column=()"; done
  while IFS= read -r line; do
    _table_fields "$line"
    ((${#fields[@]} == ${#names[@]})) || {
      echo "$file: a row has ${#fields[@]} fields, where the header names ${#names[@]}: $line" >&2
      exit 1
    }
    eval "${prefix}_rows+=(\"\${fields[${at[$key]}]}\")"
    for column in "$@"; do
      declare -g "${prefix}_$column[${fields[${at[$key]}]}]=${fields[${at[$column]}]}"
    done
  done < <(grep '^[^#]' "$file" | tail -n +2)
}
