# Sourced first by every check: stops at the first command that fails, and
# says which one and where, so that no check ever fails without a reason.
# Works from the top of the tree.
#
# fail MESSAGE is a verdict: the check's own reason to refuse what it checks.
# stop MESSAGE is not: what the check needs is not there (name the build,
# make the packages first). Both say MESSAGE and end the check with status 1.
set -Eeuo pipefail
check=$(basename "$0")
trap 'status=$?; echo "$check: line $LINENO: \`$BASH_COMMAND\` failed with status $status" >&2' ERR
cd "$(dirname "$0")/.."

fail() {
  trap - ERR
  # Under a negative control (prove), the verdict's place is noted, so that
  # a verdict no control gives shows.
  if [[ -n ${TUITION_VERDICTS:-} ]]; then
    echo "$(realpath --relative-to=. "${BASH_SOURCE[1]}"):${BASH_LINENO[0]}" >>"$TUITION_VERDICTS"
  fi
  echo "$check: $*" >&2
  exit 1
}

stop() {
  trap - ERR
  echo "$check: $*" >&2
  exit 1
}

# prove FACTS FILE... -- JUDGE...: the check's negative controls, read from
# the table on standard input: a control a line, its name and then a regular
# expression. For each, FACTS (a folder) is copied, the copy is spoiled by the
# check's function spoil_NAME, and JUDGE is run with the copy's path after
# its words: it must fail, saying what the expression matches. Last, every
# line of FILE... (the check, and what it sources of its own) that gives a
# verdict (calls fail) must have been given by a control: a verdict that
# none gives is an assertion nothing proves, and fails the check, unless its
# line says why none can ("# no control: WHY"). A control that is not
# refused ends the check with status 1 itself, not through fail, so that a
# fail that did not stop a check is caught too.
prove() {
  local facts=$1 files=() verdicts=() name expected status said line lost=0 count=0
  shift
  while [[ $1 != -- ]]; do files+=("$1"); shift; done
  shift
  local work
  work=$(mktemp -d)
  : >"$work/verdicts"
  while read -r name expected; do
    [[ -n $name && $name != \#* ]] || continue
    rm -rf "$work/facts"
    cp -a "$facts" "$work/facts"
    "spoil_${name//-/_}" "$work/facts" </dev/null
    status=0
    said=$(TUITION_VERDICTS=$work/verdicts "$@" "$work/facts" 2>&1 </dev/null) || status=$?
    if ((status == 0)) || ! grep -qzE -- "$expected" <<<"$said"; then
      echo "$check: the control $name was not refused as it must be ($expected);" \
        "the check ended with status $status, saying:"$'\n'"$said" >&2
      lost=1
    fi
    count=$((count + 1))
  done
  # A verdict's command may go on over several lines, and bash names its
  # last: a place noted is the verdict on the nearest line at or above it.
  local -A given=()
  local verdict place
  for file in "${files[@]}"; do
    mapfile -t verdicts < <(grep -nE '(^|[[:space:];&|({])fail ["$]' "$file" | grep -v '^[0-9]*: *#' |
      cut -d : -f 1)
    while IFS=: read -r _ place; do
      for verdict in "${verdicts[@]}"; do
        ((verdict > place)) || line=$verdict
      done
      given[$file:$line]=1
    done < <(grep -F "$file:" "$work/verdicts" || true)
    for verdict in "${verdicts[@]}"; do
      [[ -z ${given[$file:$verdict]:-} ]] || continue
      sed -n "${verdict}p" "$file" | grep -q '# no control: ' && continue
      echo "$check: $file:$verdict gives a verdict that no control proves:" \
        "$(sed -n "${verdict}p" "$file" | sed 's/^ *//')" >&2
      lost=1
    done
  done
  rm -rf "$work"
  ((lost == 0)) || exit 1
  echo "$check: $count negative controls, each refused as it must be"
}

# flip FILE: changes one byte of FILE, in the middle, as a file damaged or
# tampered with after it was signed.
flip() {
  local at=$(($(stat -c %s "$1") / 2)) byte
  byte=$(od -An -tx1 -j "$at" -N1 "$1" | tr -d ' ')
  # shellcheck disable=SC2059  # the format is the byte
  printf "\\x$(printf '%02x' $((0x$byte ^ 1)))" | dd of="$1" bs=1 seek="$at" conv=notrunc status=none
}

# next_release: sets `last` to the newest release's version in CHANGELOG.md
# and `next` to the one after it, its last number raised.
next_release() {
  last=$(sed -n 's/^## \[\([0-9]*\.[0-9]*\.[0-9]*\)\] - .*/\1/p' CHANGELOG.md | head -n 1)
  next=${last%.*}.$((${last##*.} + 1))
}

# expected_version TREE: the version a build of the checkout TREE must say it
# holds, worked out from its CHANGELOG.md and its git history alone, never
# from what a build wrote: the newest release where HEAD is the commit that
# gave that release its section, and otherwise the release followed by
# +gitYYYYMMDD.HHMMSS.HASH, HEAD's own time in UTC and its hash.
expected_version() {
  local release commit head
  release=$(sed -n 's/^## \[\([0-9]*\.[0-9]*\.[0-9]*\)\] - .*/\1/p' "$1/CHANGELOG.md" | head -n 1)
  commit=$(git -C "$1" log -1 --format=%H "-S## [$release]" -- CHANGELOG.md)
  head=$(git -C "$1" rev-parse HEAD)
  if [[ $head == "$commit" ]] && ! grep -qxs "$commit" "$(git -C "$1" rev-parse --absolute-git-dir)/shallow"
  then
    echo "$release"
  else
    echo "$release+git$(TZ=UTC git -C "$1" log -1 --date=format-local:%Y%m%d.%H%M%S --format=%cd.%h)"
  fi
}

# copy_tree FOLDER: makes FOLDER a clone of this checkout, with every file
# it would commit as it stands now, so that a check of a copy sees
# uncommitted changes too.
copy_tree() {
  git clone -q . "$1"
  git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$1"
}
