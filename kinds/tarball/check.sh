# The Linux tarballs as their users and a security reviewer meet them
# (sourced by .ci/check-artefacts): each unpacks to the one folder its name
# gives, whose program is of its CPU, static, a static PIE where the
# toolchain has the start-up code for one, hardened, and runs the
# north/south dialogue alone in an empty chroot (beside a static qemu for
# another CPU), with its manual page of its version beside it.

tarball_names() { echo "tuition-$1-linux-${cpu_machine[$2]}.tar.gz"; }

tarball_check() {
  local artefact=$1 version=$2 cpu=$3 folder=$4 tree=$5 top program root
  top=$(tar -tzf "$artefact" | cut -d / -f 1 | sort -u)
  [[ $top == "$(basename "$artefact" .tar.gz)" ]] ||
    fail "$artefact unpacks to $top, not to the folder its name gives"
  tar -xzf "$artefact" -C "$tree"
  program=$tree/$top/bin/tuition
  same_cpu "$program" "$cpu"
  ! grep -q INTERP <<<"$(readelf -lW "$program")" || fail "$artefact: not linked statically"
  hardened "$program" "$cpu" "$folder"
  grep -qF "tuition $version" <<<"$(man -l "$tree/$top/share/man/man1/tuition.1.gz" 2>/dev/null)" ||
    fail "$artefact: no manual page of version $version"
  # Nothing in the chroot but the program (and, for another CPU, a static
  # qemu to run it): no loader, no library, no locale file.
  root=$tree/root
  mkdir "$root"
  cp "$program" "$root/tuition"
  north_south_alone "$cpu" "$root" /tuition
  echo "$check: $(basename "$artefact"): static, hardened, runs alone in a chroot"
}

# The controls (.ci/check-artefacts): a tarball spoiled one way each.
tarball_controls() {
  cat <<'EOF'
tarball-folder          unpacks to tuition, not to the folder its name gives
tarball-other-cpu       bin/tuition is not built for amd64
tarball-dynamic         not linked statically
tarball-no-pie          static, but no PIE
tarball-no-protector    no stack protector
tarball-riscv-frame     a frame large enough to need a stack clash probe
tarball-manual-page     no manual page of version
tarball-status          /tuition ended with status 3
tarball-dialogue        /qemu /tuition printed: Please enter your first NAME
EOF
}
tarball_of() { tarball_names "$version" "$1"; }
# tarball_spoil FACTS CPU COMMAND...: CPU's tarball, COMMAND run in its folder.
tarball_spoil() {
  only "$1" "$(tarball_of "$2")"
  repack "$1" "$(tarball_of "$2")" in_top "${@:3}"
}
in_top() { (cd "${@: -1}"/tuition-* && "${@:1:$#-1}"); }
spoil_tarball_folder() {
  only "$1" "$(tarball_of amd64)"
  repack "$1" "$(tarball_of amd64)" in_tree sh -c 'mv tuition-* tuition'
}
spoil_tarball_other_cpu() {
  tar -xzOf "$1/packages/$(tarball_of arm64)" --wildcards '*/bin/tuition' >"$1/arm64"
  tarball_spoil "$1" amd64 cp "$1/arm64" bin/tuition
}
spoil_tarball_dynamic() {
  dpkg-deb --fsys-tarfile "$1/packages/$(deb_names "$version" amd64)" |
    tar -xO ./usr/bin/tuition >"$1/dynamic"
  tarball_spoil "$1" amd64 cp "$1/dynamic" bin/tuition
}
spoil_tarball_no_pie() {
  tiny amd64 "$1/tiny" -static -no-pie
  tarball_spoil "$1" amd64 cp "$1/tiny" bin/tuition
}
spoil_tarball_no_protector() {
  only "$1" "$(tarball_of amd64)"
  # Stripped, it names no function, the stack protector's neither.
  tiny amd64 "$(spoiled_build "$1" "static-$native_cpu")/tuition" -static-pie -fPIE -s
}
spoil_tarball_riscv_frame() {
  local folder
  only "$1" "$(tarball_of riscv64)"
  folder=$(spoiled_build "$1" static-riscv64)
  echo 'int g(char *); int f(void) { char big[4096]; return g(big); }' |
    riscv64-linux-gnu-gcc -x c -O2 -c -o "$folder/CMakeFiles/big.o" -
}
spoil_tarball_manual_page() {
  tarball_spoil "$1" amd64 sh -c 'zcat share/man/man1/tuition.1.gz |
    sed "1s/\"tuition [^\"]*\"/\"tuition 0.0.1\"/" | gzip -9n >page && mv page share/man/man1/tuition.1.gz'
}
spoil_tarball_status() {
  tiny amd64 "$1/tiny" -static-pie -fPIE -Wl,-z,relro,-z,now
  tarball_spoil "$1" amd64 cp "$1/tiny" bin/tuition
}
spoil_tarball_dialogue() { tarball_spoil "$1" arm64 patched bin/tuition; }
