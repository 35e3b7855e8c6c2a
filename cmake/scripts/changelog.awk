# Turns CHANGELOG.md into the changelog of a package, in Debian's form (the
# default) or RPM's: an entry for each version, its bullet points as the
# entry's items, by the maintainer, on the version's date.
#
#   awk -v maintainer='NAME <ADDRESS>' [-v form=rpm]
#       [-v snapshot=VERSION -v snapshot_day=YYYY-MM-DD -v snapshot_time=SECONDS |
#        -v release_time=SECONDS]
#       -f changelog.awk CHANGELOG.md
#
# CHANGELOG.md's versions are headed '## [1.0.0] - 2026-12-09', their changes
# stand under the heading of their kind ('### Added', '### Fixed', ...), and
# their bullet points start with '- ' and go on indented by two spaces: each
# becomes an item that begins with its kind, "Fixed: ...", wrapped within 80
# columns. The section
# '## [Unreleased]' is the entry of the snapshot VERSION, a build made after
# the last release, on that day at that time (SECONDS since 1970), where there
# is one, and left out otherwise. A release's entry is made at its day's
# midnight (UTC), but for the newest, the release built, which is made at
# release_time where that is given, its commit's: of two releases of one
# day, the second's entry must come after the first's (lintian refuses it
# otherwise). An RPM package's release is 1.

# The day of the week of a Gregorian date, from its days since 1970-01-01, a
# Thursday, counted as cmake/calendar.cmake counts them (Hinnant's
# days_from_civil).
function weekday(y, m, d,    era, year_of_era, day_of_year, days) {
  if (m <= 2) { y -= 1; m += 9 } else { m -= 3 }
  era = int(y / 400)
  year_of_era = y - era * 400
  day_of_year = int((153 * m + 2) / 5) + d - 1
  days = era * 146097 + year_of_era * 365 + int(year_of_era / 4) - int(year_of_era / 100) + \
         day_of_year - 719468
  return substr("ThuFriSatSunMonTueWed", days % 7 * 3 + 1, 3)
}
function month_name(m) { return substr("JanFebMarAprMayJunJulAugSepOctNovDec", m * 3 - 2, 3) }

# Ends the entry before, if any, and its last item: Debian's form signs it.
function finish() {
  flush()
  if (version == "" || form == "rpm") return
  printf "\n -- %s  %s, %s %s %s %s +0000\n", maintainer, weekday(year, month, day), day,
         month_name(month), year, clock
}

# Finishes the entry before, if any, and begins the entry of version v, made
# on day d (YYYY-MM-DD) at the time of day of t (seconds since 1970, UTC).
function begin(v, d, t) {
  finish()
  if (version != "") print ""
  version = v
  kind = ""
  t %= 86400
  clock = sprintf("%02d:%02d:%02d", int(t / 3600), int(t % 3600 / 60), t % 60)
  split(d, date, "-")
  year = date[1] + 0; month = date[2] + 0; day = date[3]
  if (form == "rpm") {
    printf "* %s %s %s %s %s - %s-1\n", weekday(year, month, day), month_name(month), day, year,
           maintainer, version
  } else {
    printf "tuition (%s) unstable; urgency=medium\n\n", version
  }
}

# An item, of the kind of change it is under, and what continues it: kept,
# and written out whole, wrapped within 80 columns, when it ends.
function item_line(text) { flush(); pending = (kind == "" ? "" : kind ": ") text }
function more_line(text) { pending = pending " " text }
function flush(    words, count, i, line, lead) {
  if (pending == "") return
  count = split(pending, words, " ")
  lead = form == "rpm" ? "- " : "  * "
  line = lead words[1]
  for (i = 2; i <= count; i++) {
    if (length(line) + 1 + length(words[i]) > 80) {
      print line
      line = (form == "rpm" ? "  " : "    ") words[i]
    } else {
      line = line " " words[i]
    }
  }
  print line
  pending = ""
}

# Changes not yet released belong to a snapshot, when there is one.
/^## \[Unreleased\]/ {
  if (snapshot == "") { finish(); version = ""; next }
  begin(snapshot, snapshot_day, snapshot_time)
  item_line("A build made after the last release.")
  next
}
/^## \[/ {
  begin(substr($2, 2, length($2) - 2), $4, release_time + 0)
  release_time = 0
  next
}
/^### / { flush(); kind = substr($0, 5); next }
version != "" && /^- / { item_line(substr($0, 3)); next }
version != "" && pending != "" && /^  [^ ]/ { more_line(substr($0, 3)); next }
{ flush() }
END { finish() }
