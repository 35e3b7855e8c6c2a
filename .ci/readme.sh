# What README.md tells a new user to run to get tuition, for the checks that
# run it as the user would (.ci/check-readme, .ci/check-keys): its lines,
# the addresses they name served here, and fresh roots to run them in.

# The blocks of the section "Getting it", each known by a line it holds.
readme_block_names() {
  cat <<'EOF'
apt      /etc/apt/sources.list.d/tuition.sources
dnf      /etc/yum.repos.d/tuition.repo
zypper   zypper addrepo
download sha256sum -c
rpm      rpm -K
EOF
}

# readme_lines FOLDER: writes the section's blocks to FOLDER, a file each
# named as above, and its table's commands as upgrade-CLIENT and
# remove-CLIENT; FOLDER/unrun says what the section holds that is none of
# them, or what it lacks, or nothing.
readme_lines() {
  local folder=$1 unrun= file name candidate line
  mkdir -p "$folder"
  sed -n '/^## Getting it$/,/^## /p' README.md | awk -v out="$folder" '
    /^```/ { if (block) { block = 0 } else { block = 1; n++ }; next }
    block { print > (out "/block-" n) }
    /^\| (Upgrade|Remove) \|/ {
      split($0, cells, "|")
      name = tolower(cells[2]); gsub(/ /, "", name)
      split("apt dnf zypper", clients, " ")
      for (i = 1; i <= 3; i++) {
        command = cells[i + 2]; gsub(/^ *`|` *$/, "", command)
        print command > (out "/" name "-" clients[i])
      }
    }'
  for file in "$folder"/block-*; do
    name=
    while read -r candidate line; do
      ! grep -qF -- "$line" "$file" || name=$candidate
    done < <(readme_block_names)
    if [[ -n $name ]]; then
      mv "$file" "$folder/$name"
    else
      unrun+=$'```\n'"$(cat "$file")"$'\n```\n'
    fi
  done
  while read -r name _; do
    [[ -f $folder/$name ]] || unrun+="no block of $name"$'\n'
  done < <(readme_block_names)
  for name in {upgrade,remove}-{apt,dnf,zypper}; do
    [[ -s $folder/$name ]] || unrun+="no $name in the table"$'\n'
  done
  echo -n "$unrun" >"$folder/unrun"
}

# serve FOLDER: serves FOLDER on 127.0.0.1, as a web server would (a file
# changed is given as newer than a copy of it); sets address, and server,
# the server's process, for the caller to end.
serve() {
  /usr/bin/python3 -u -m http.server --bind 127.0.0.1 --directory "$1" 0 >"$1.said" 2>&1 &
  server=$!
  local port=
  for _ in $(seq 100); do
    port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$1.said")
    [[ -z $port ]] || break
    sleep 0.1
  done
  [[ -n $port ]] || stop "the web server did not start: $(cat "$1.said")"
  address=http://127.0.0.1:$port
}

# fill_in FOLDER ADDRESS VERSION: the lines of FOLDER, with REPOSITORY at
# ADDRESS/repository, DOWNLOADS at ADDRESS/downloads and VERSION.
fill_in() {
  local name
  for name in "$1"/*; do
    sed -i "s|REPOSITORY|$2/repository|g; s|DOWNLOADS|$2/downloads|g; s|VERSION|$3|g" "$name"
  done
}

# in_root ROOT FILE [FAKETIME [ANSWER...]]: runs the lines of FILE in ROOT,
# as root at a terminal, with the clock moved by FAKETIME where it is given
# (files' times as they are: apt asks the server for what is newer than its
# copy, and a copy moved an hour on is newer than the release), for ten
# minutes at most. It answers questions as the user would, with ANSWER...
# in turn (yes when none is given): zypper asks only at a terminal, and
# reads no answer typed before it asks, so one comes each second. apt and
# dnf are told yes by their own settings.
in_root() {
  local root=$1 file=$2 clock=() answers=(y) command
  [[ -z ${3:-} ]] ||
    clock=("LD_PRELOAD=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/faketime/libfaketime.so.1"
      "FAKETIME=$3" NO_FAKE_STAT=1)
  (($# <= 3)) || answers=("${@:4}")
  cp "$file" "$root/lines"
  # As a root shell's own environment, none of the check's.
  printf -v command '%q ' chroot "$root" env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "${clock[@]}" sh -e /lines
  (
    trap '' PIPE
    for turn in $(seq 0 599); do
      sleep 1 && echo "${answers[turn % ${#answers[@]}]}" || break
    done 2>/dev/null
  ) | timeout 600 script -qefc "$command" /dev/null | tr -d '\r'
}

# installed CLIENT ROOT: the version of tuition that CLIENT installed in
# ROOT, or none.
installed() {
  local version
  if [[ $1 == apt ]]; then
    version=$(chroot "$2" dpkg-query -W -f='${Version}' tuition 2>/dev/null) || version=none
  else
    version=$(chroot "$2" rpm -q --queryformat '%{VERSION}' tuition 2>/dev/null) || version=none
  fi
  echo "$version"
}

# readme_roots FOLDER: makes FOLDER/apt, a Debian 12 as mmdebstrap makes it,
# and FOLDER/dnf and FOLDER/zypper, Debian 12 roots made to stand for the
# systems of dnf and zypper (dnf and its folder of repositories, curl for
# rpm); each client answers yes where it can be told to.
readme_roots() {
  local roots=$1
  debian_root "$roots/apt" libfaketime
  echo 'APT::Get::Assume-Yes "true";' >"$roots/apt/etc/apt/apt.conf.d/90yes"
  # apt's methods, as their own user, cannot open the moved clock
  # libfaketime shares from the root that started them.
  echo 'APT::Sandbox::User "root";' >"$roots/apt/etc/apt/apt.conf.d/90clock"
  debian_root "$roots/dnf" libfaketime dnf zypper curl ca-certificates
  # Debian's rpm keeps its database in the user's home, being no system's
  # own; an RPM system's rpm keeps it where dnf and zypper read it.
  mkdir -p "$roots/dnf/etc/rpm"
  echo '%_dbpath /var/lib/rpm' >"$roots/dnf/etc/rpm/macros"
  # Nor is that database ever empty there, as it is here (zypper fails a
  # removal that leaves it empty): the system, as one package.
  mkdir "$roots/rpmbuild"
  printf '%s\n' 'Name: system' 'Version: 1' 'Release: 1' 'Summary: The system' 'License: MIT' \
    'BuildArch: noarch' '%description' 'The system.' '%files' >"$roots/rpmbuild/system.spec"
  rpmbuild --quiet --define "_topdir $roots/rpmbuild" -bb "$roots/rpmbuild/system.spec" >/dev/null
  cp "$roots"/rpmbuild/RPMS/noarch/system-1-1.noarch.rpm "$roots/dnf/system.rpm"
  chroot "$roots/dnf" rpm --install --nodeps /system.rpm 2>/dev/null
  cp -a "$roots/dnf" "$roots/zypper"
  mkdir -p "$roots/dnf/etc/yum.repos.d"
  echo assumeyes=True >>"$roots/dnf/etc/dnf/dnf.conf"
}

# end_agents ROOT...: ends what the clients left running in ROOT...
# (gpg-agent), so that the roots can be removed.
end_agents() {
  local root home
  for root in "$@"; do
    for home in "$root"/var/cache/dnf/*/pubring "$root"/root/.gnupg; do
      [[ ! -d $home ]] || gpgconf --homedir "$home" --kill all 2>/dev/null || true
    done
  done
}
