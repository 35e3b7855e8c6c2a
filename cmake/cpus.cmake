# Reads cmake/cpus.txt, the one table of the CPUs tuition is built for on
# Linux (its comment says what each column holds), through the project's
# table reader. tuition_cpus() sets TUITION_CPUS to Debian's names, in the
# table's order, and for each NAME the variables TUITION_CPU_NAME_triple,
# _qemu, _machine, _rpm, _proof and _packages (a list); then
# tuition_cpu_of(TRIPLE VARIABLE) sets VARIABLE to the Debian name of the CPU
# whose compiler's triple is TRIPLE, or to nothing.
include(${CMAKE_CURRENT_LIST_DIR}/table.cmake)
set(TUITION_CPU_TABLE ${CMAKE_CURRENT_LIST_DIR}/cpus.txt)

macro(tuition_cpus)
  tuition_read_table(${TUITION_CPU_TABLE} debian TUITION_CPU triple qemu machine rpm proof packages)
  set(TUITION_CPUS ${TUITION_CPU_ROWS})
  foreach(tuition_cpu IN LISTS TUITION_CPUS)
    string(REPLACE "," ";" TUITION_CPU_${tuition_cpu}_packages
                   "${TUITION_CPU_${tuition_cpu}_packages}")
    list(REMOVE_ITEM TUITION_CPU_${tuition_cpu}_packages -)
  endforeach()
endmacro()

function(tuition_cpu_of triple variable)
  set(found)
  foreach(cpu IN LISTS TUITION_CPUS)
    if(TUITION_CPU_${cpu}_triple STREQUAL triple)
      set(found ${cpu})
    endif()
  endforeach()
  set(${variable} ${found} PARENT_SCOPE)
endfunction()
