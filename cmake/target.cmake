# What this build is for, and how its program is linked.
#
# The names this build's CPU goes by in each packaging system: its row of
# cmake/cpus.txt, found by its compiler's triple (CMake calls both 32-bit ARM
# ABIs arm, Debian armel and armhf); a compiler the table does not know is
# taken at CMake's word. Windows has a name of its own. Sets TUITION_TRIPLE,
# TUITION_DEBIAN_ARCH, TUITION_MACHINE (the tarball's) and TUITION_RPM_ARCH.
include(${CMAKE_CURRENT_LIST_DIR}/cpus.cmake)
tuition_cpus()
set(TUITION_TRIPLE -)
if(NOT MSVC)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine OUTPUT_VARIABLE TUITION_TRIPLE
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
tuition_cpu_of("${TUITION_TRIPLE}" cpu)
if(WIN32)
  set(TUITION_DEBIAN_ARCH -)
  set(TUITION_MACHINE win64)
  set(TUITION_RPM_ARCH -)
elseif(cpu)
  set(TUITION_DEBIAN_ARCH ${cpu})
  set(TUITION_MACHINE ${TUITION_CPU_${cpu}_machine})
  set(TUITION_RPM_ARCH ${TUITION_CPU_${cpu}_rpm})
else()
  set(TUITION_DEBIAN_ARCH ${CMAKE_SYSTEM_PROCESSOR})
  set(TUITION_MACHINE ${CMAKE_SYSTEM_PROCESSOR})
  set(TUITION_RPM_ARCH ${CMAKE_SYSTEM_PROCESSOR})
endif()

option(TUITION_STATIC "Link the program statically, as the Linux tarballs and RPM packages hold it"
       OFF)
if(TUITION_STATIC)
  # Where the C library has the start-up code for it, the program is a static
  # PIE, which keeps the address randomisation a static program would lose.
  # The program asks glibc for nothing that glibc loads at run time (no name
  # service, no locale files, no character set conversion).
  if(CMAKE_POSITION_INDEPENDENT_CODE)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -static-pie TUITION_LINKS_STATIC_PIE)
  endif()
  if(TUITION_LINKS_STATIC_PIE)
    # Among the libraries, so that it comes after the -pie CMake adds, which
    # would otherwise make the program dynamic again.
    target_link_libraries(tuition PRIVATE -static-pie)
  else()
    target_link_options(tuition PRIVATE -static)
  endif()
  # For another CPU, the C and C++ libraries that go into the program are
  # Debian's own for that CPU, with their security updates, not the cross
  # compiler's copies, which lag them: their folders come first. They are
  # installed (multiarch: libc6-dev:arm64, libstdc++-12-dev:arm64), or, where
  # Debian's for that CPU are at another version than this machine's own, so
  # that multiarch cannot install them beside it, unpacked from their
  # packages under TUITION_LIBRARIES/CPU (.ci/install-deps does either).
  set(TUITION_LIBRARIES /opt/tuition-libraries CACHE PATH
      "Where Debian's C and C++ libraries for other CPUs are unpacked, a folder a CPU")
  if(CMAKE_CROSSCOMPILING AND NOT WIN32)
    execute_process(COMMAND dpkg-architecture -a ${TUITION_DEBIAN_ARCH} -qDEB_HOST_MULTIARCH
                    OUTPUT_VARIABLE multiarch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REGEX MATCH "^[0-9]+" major "${CMAKE_CXX_COMPILER_VERSION}")
    foreach(root "" ${TUITION_LIBRARIES}/${TUITION_DEBIAN_ARCH})
      set(libc ${root}/usr/lib/${multiarch})
      set(libstdcxx ${root}/usr/lib/gcc/${TUITION_TRIPLE}/${major})
      if(multiarch AND EXISTS ${libc}/libc.a AND EXISTS ${libstdcxx}/libstdc++.a)
        target_link_options(tuition PRIVATE -B${libc} -L${libc} -B${libstdcxx} -L${libstdcxx})
        break()
      endif()
    endforeach()
  endif()
endif()
# The files the linker took, for the SBOM of each package (release/sbom.cmake).
if(NOT MSVC AND NOT APPLE)
  target_link_options(tuition PRIVATE LINKER:-Map=${CMAKE_BINARY_DIR}/tuition.map)
endif()
