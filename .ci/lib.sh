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
  # Under a negative control (prove), the verdict's place is noted, and the
  # place of each call that led to it, so that a verdict no control gives
  # shows.
  local frame
  if [[ -n ${TUITION_VERDICTS:-} ]]; then
    for ((frame = 1; frame < ${#BASH_SOURCE[@]}; frame++)); do
      echo "$(realpath --relative-to=. "${BASH_SOURCE[frame]}"):${BASH_LINENO[frame - 1]}"
    done >>"$TUITION_VERDICTS"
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
# fail that did not stop a check is caught too. With TUITION_CONTROLS=no (as
# the release command runs the checks on a release, which CI has proved),
# none is run.
prove() {
  local facts=$1 files=() name expected status said lost=0 count=0
  if [[ ${TUITION_CONTROLS:-} == no ]]; then
    cat >/dev/null
    echo "$check: no negative controls (TUITION_CONTROLS=no)"
    return
  fi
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
  unproved "$work/verdicts" "${files[@]}" >&2 || lost=1
  rm -rf "$work"
  ((lost == 0)) || exit 1
  echo "$check: $count negative controls, each refused as it must be"
}

# unproved PLACES FILE...: says, and fails, for each verdict of FILE... that
# no place in the file PLACES (FILE:LINE a line) proves. A verdict is a line that calls
# fail, or, in a function, one that calls a function that gives verdicts;
# a line that says why no control can prove it ("# no control: WHY") is
# none. A verdict's command may go on over several lines, and bash names the
# last: a place is the verdict on the nearest line at or above it.
unproved() {
  /usr/bin/python3 - "$check" "$@" <<'PY'
import re, sys
check, places, files = sys.argv[1], sys.argv[2], sys.argv[3:]
calls_fail = re.compile(r'(^|[\s;&|({])fail ["$]')
source = {f: open(f).read().split("\n") for f in files}
functions = {}  # name: (file, first line, last line)
for f, lines in source.items():
    open_ = []
    for number, line in enumerate(lines, 1):
        m = re.match(r"^(\s*)([A-Za-z_]\w*)\(\) \{(.*)$", line)
        if m and m.group(3).rstrip().endswith("}"):
            functions[m.group(2)] = (f, number, number)
        elif m:
            open_.append((m.group(2), m.group(1), number))
        elif open_ and re.match("^" + open_[-1][1] + r"\}\s*$", line):
            name, _, first = open_.pop()
            functions[name] = (f, first, number)
# What is code: no comment, and no line of a here-document.
text = {}
for f, lines in source.items():
    text[f], ending = [], None
    for line in lines:
        if ending is not None:
            text[f].append("")
            ending = None if line.strip() == ending else ending
            continue
        text[f].append("" if line.lstrip().startswith("#") else line)
        m = re.search(r"<<-?\s*['\"]?([A-Z_]+)\b", line)
        if m and not line.lstrip().startswith("#"):
            ending = m.group(1)
def body(name):
    f, first, last = functions[name]
    return text[f][first - 1:last]
giving = {n for n in functions if any(calls_fail.search(line) for line in body(n))}
while True:
    more = {n for n in functions if n not in giving and any(
        re.search(r"(^|[\s;&|({])" + g + r"(\s|$)", line) for g in giving for line in body(n))}
    if not more:
        break
    giving |= more
inside = {f: set() for f in files}
for f, first, last in functions.values():
    inside[f].update(range(first + 1, last + 1))
verdicts = {f: [] for f in files}
for f, lines in text.items():
    for number, line in enumerate(lines, 1):
        if calls_fail.search(line) or (number in inside[f] and not re.match(r"^\s*\w+\(\) \{", line) and
                any(re.search(r"(^|[\s;&|({])" + g + r"(\s|$)", line) for g in giving)):
            verdicts[f].append(number)
proved = set()
for place in open(places).read().split():
    f, _, number = place.rpartition(":")
    if f in verdicts:
        above = [v for v in verdicts[f] if v <= int(number)]
        if above:
            proved.add((f, max(above)))
lost = False
for f in files:
    for number in verdicts[f]:
        line = source[f][number - 1]
        if (f, number) not in proved and "# no control: " not in line:
            print(f"{check}: {f}:{number} gives a verdict that no control proves: {line.strip()}")
            lost = True
sys.exit(1 if lost else 0)
PY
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

# serve_timestamps CERT KEY CHAIN PASSWORD_FILE: starts a time-stamping
# server of the run's own on 127.0.0.1 (.ci/timestamp-server, which says
# what each is), and sets `timestamp_url` to its address and
# `timestamp_server` to its process, for the caller to kill.
serve_timestamps() {
  local said
  said=$(mktemp)
  /usr/bin/python3 .ci/timestamp-server "$@" >"$said" 2>/dev/null &
  timestamp_server=$!
  for _ in $(seq 100); do
    [[ ! -s $said ]] || break
    sleep 0.1
  done
  timestamp_url=$(cat "$said")
  rm -f "$said"
  [[ -n $timestamp_url ]] || stop "the time-stamping server did not start"
}

# debian_root FOLDER [PACKAGE...]: makes FOLDER a fresh Debian 12 with
# nothing but apt and PACKAGE..., as mmdebstrap makes one. Each set of
# packages is made once, under build/roots/, and copied.
debian_root() {
  local folder=$1 made
  shift
  made=build/roots/$(printf '%s\n' apt "$@" | paste -sd +)
  if [[ ! -d $made ]]; then
    mkdir -p build/roots
    rm -rf "$made.partial"
    local include=()
    (($#)) && include=(--include="$(IFS=,; echo "$*")")
    mmdebstrap --quiet --variant=apt "${include[@]}" bookworm "$made.partial" 2>"$made.log" ||
      stop "mmdebstrap could not make a Debian 12 root: $(tail -n 3 "$made.log")"
    mv "$made.partial" "$made"
  fi
  rm -rf "$folder"
  cp -a "$made" "$folder"
}

# copy_tree FOLDER: makes FOLDER a clone of this checkout, with every file
# it would commit as it stands now, so that a check of a copy sees
# uncommitted changes too.
copy_tree() {
  git clone -q . "$1"
  git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$1"
}
