# Sourced by the artefact checks, after lib.sh and cpus.sh: what a Linux
# program found inside an artefact must be, judged by the program itself and
# by what cmake/cpus.txt says of its CPU, never by what its build recorded.

# same_cpu PROGRAM CPU: fails unless PROGRAM is built for CPU, the CPU and ABI
# of the table's compiler for it, as readelf says of both PROGRAM and that
# compiler's own C library: class, byte order, machine and the flags of the
# ABI (such as ARM's hard-float), but for whether the code is
# position-independent.
same_cpu() {
  local library
  library=$("${cpu_triple[$2]}-gcc" -print-file-name=libc.so.6)
  [[ "$(abi "$1")" == "$(abi "$library")" ]] ||
    fail "$1 is not built for $2 (${cpu_triple[$2]}): $(abi "$1"), not $(abi "$library")"
}
abi() {
  readelf -h "$1" | sed -n 's/^ *\(Class\|Data\|Machine\|Flags\): *//p' |
    sed 's/^0x[0-9a-f]*,* *//; s/\(^\|, \)c*pic//g' | paste -sd ' '
}

# hardened PROGRAM CPU FOLDER: fails unless PROGRAM, built for CPU in the
# build FOLDER, carries every protection hardening-check looks for, or shows
# it otherwise where hardening-check cannot see it. What the program's own
# code must show is looked for in the build's objects, not in the C
# library's code linked in:
# - no call the program makes takes a fortified form (kinds/deb/lintian-overrides);
# - Debian 12's C library start files carry no control-flow marking, so no
#   program linked with them is marked: on x86 the code must carry the
#   end-branch instructions of -fcf-protection instead;
# - a static program has no imports, where hardening-check looks for the
#   stack protector: the symbols of the program before it was stripped show
#   it. It must be a static PIE where the toolchain's C library has the
#   start-up code for one (rcrt1.o), whatever the build found; a static
#   program that is no PIE binds nothing at run time;
# - hardening-check knows stack clash probes in few shapes, and on x86 alone:
#   the build's compile commands show them asked for; on RISC-V, where GCC 12
#   makes none, no frame of the program's own may be large enough to need one
#   (beyond the 2 KiB an addi to the stack pointer reaches, which a register
#   then holds).
hardened() {
  local program=$1 tool=${cpu_triple[$2]} folder=$3 skip=(--nofortify --nocfprotection) header code
  # Read whole before grep sees them: grep -q would stop reading, and the
  # writer die of SIGPIPE.
  header=$(readelf -hlW "$program")
  code=$(find "$folder/CMakeFiles" -name '*.o' -exec "$tool-objdump" -d {} +)
  if ! grep -q INTERP <<<"$header"; then
    if static_pie "$2"; then
      grep -q 'Type: *DYN' <<<"$header" || fail "$program: static, but no PIE"
    else
      skip+=(--nopie --nobindnow)
    fi
    grep -q ' __stack_chk_fail$' <<<"$(nm "$folder/tuition")" || fail "$program: no stack protector"
    skip+=(--nostackprotector)
  fi
  hardening-check "${skip[@]}" "$program" >/dev/null 2>&1 ||
    fail "$(hardening-check "${skip[@]}" "$program" 2>/dev/null)"
  grep -q -- -fstack-clash-protection "$folder/compile_commands.json" ||
    fail "$program: built without -fstack-clash-protection"
  if grep -q 'Machine: *RISC-V' <<<"$header"; then
    ! grep -E '\s(add|sub)\s+sp,sp,[a-z]' <<<"$code" ||
      fail "$program: a frame large enough to need a stack clash probe, which GCC makes none of"
  fi
  if grep -qE 'Machine: *(Advanced Micro Devices X86-64|Intel 80386)' <<<"$header"; then
    grep -q endbr <<<"$code" || fail "$program: no -fcf-protection"
  fi
}

# static_pie CPU: whether the C library of the table's compiler for CPU has
# the start-up code of a static PIE.
static_pie() {
  [[ $("${cpu_triple[$1]}-gcc" -print-file-name=rcrt1.o) == /* ]]
}
