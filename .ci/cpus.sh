# Sourced by the scripts that build or run the program for other CPUs: reads
# cmake/cpus.txt (its comment says what each column holds) through the
# project's table reader into `cpus`, Debian's names in its order, and for
# each the maps `cpu_triple`, `cpu_qemu`, `cpu_machine`, `cpu_rpm`,
# `cpu_proof` and `cpu_packages`.
source "$(dirname "${BASH_SOURCE[0]}")/table.sh"
table "$(dirname "${BASH_SOURCE[0]}")/../cmake/cpus.txt" debian cpu triple qemu machine rpm proof packages
cpus=("${cpu_rows[@]}")
native_cpu=$(dpkg --print-architecture)

# emulator CPU: prints the command that runs a program built for CPU here:
# nothing for this machine's own, qemu with that CPU's libraries for another.
emulator() {
  [[ $1 == "$native_cpu" ]] ||
    echo "qemu-${cpu_qemu[$1]} -L /usr/${cpu_triple[$1]} -E LD_LIBRARY_PATH=/usr/${cpu_triple[$1]}/lib"
}
