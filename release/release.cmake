# The release: the package preset's build (TUITION_PACKAGE_ALL) makes every
# artefact there is, each in a package build of its own run side by side
# (package-build.cmake), from the kinds of kinds/ and the table of CPUs:
# for each CPU of cmake/cpus.txt, wherever its cross compiler is installed,
# the kinds its column packages names, those of a Debian build from one, and
# those of a static build from another; the Windows build's kinds, wherever
# MinGW-w64 is installed; and the release's own kinds, once. Then it lists
# their checksums (checksums.cmake), each with its SBOM beside it
# (sbom.cmake), and makes the APT and RPM repositories of them
# (repositories.cmake), all signed where it is given keys (signing.cmake).
# The records of every build are gathered in package-builds.tsv.
option(TUITION_PACKAGE_ALL "Build every package, for this CPU, Windows and others" OFF)
if(NOT TUITION_PACKAGE_ALL OR CMAKE_CROSSCOMPILING)
  return()
endif()

# The builds, and what each is given: its kinds, its toolchain and its CPU.
# A kind the table names that is no folder of kinds/ stops the configure, as
# does a tool a kind needs that is not installed.
set(builds)
set(tools)
set(skipped)
foreach(cpu IN LISTS TUITION_CPUS)
  set(triple ${TUITION_CPU_${cpu}_triple})
  set(deb)
  set(static)
  foreach(kind IN LISTS TUITION_CPU_${cpu}_packages)
    tuition_kind_declared(${kind} build needs)
    if(NOT build MATCHES "^(deb|static)$")
      message(FATAL_ERROR "cmake/cpus.txt names the kind ${kind} for ${cpu}, but a ${build} "
                          "build makes it, not a build of a CPU.")
    endif()
    list(APPEND ${build} ${kind})
    list(APPEND tools ${needs})
  endforeach()
  if(NOT deb AND NOT static)
    continue()
  endif()
  set(toolchain)
  if(NOT triple STREQUAL TUITION_TRIPLE)
    find_program(TUITION_CXX_${triple} ${triple}-g++)
    if(NOT TUITION_CXX_${triple})
      list(APPEND skipped "${cpu} (g++-${triple})")
      continue()
    endif()
    set(toolchain ${PROJECT_SOURCE_DIR}/cmake/toolchains/linux-cross.cmake)
  endif()
  if(deb)
    list(JOIN deb "," deb)
    list(APPEND builds deb-${cpu})
    set(deb-${cpu} -DKINDS=${deb} -DTOOLCHAIN=${toolchain} -DTRIPLE=${triple})
    if(toolchain)
      set(after_deb-${cpu} deb-${TUITION_DEBIAN_ARCH})
    endif()
  endif()
  if(static)
    list(JOIN static "," static)
    list(APPEND builds static-${cpu})
    set(static-${cpu} -DKINDS=${static} -DSTATIC=ON -DTOOLCHAIN=${toolchain} -DTRIPLE=${triple})
  endif()
endforeach()
tuition_kinds(all_kinds)
set(windows_kinds)
set(release_kinds)
foreach(kind IN LISTS all_kinds)
  tuition_kind_declared(${kind} build needs)
  if(build STREQUAL "windows")
    list(APPEND windows_kinds ${kind})
  elseif(build STREQUAL "release")
    list(APPEND release_kinds ${kind})
    list(APPEND tools ${needs})
  endif()
endforeach()
find_program(TUITION_MINGW_CXX x86_64-w64-mingw32-g++-posix)
if(TUITION_MINGW_CXX)
  list(APPEND builds windows)
  list(JOIN windows_kinds "," kinds)
  set(windows -DKINDS=${kinds}
              -DTOOLCHAIN=${PROJECT_SOURCE_DIR}/cmake/toolchains/mingw-w64-x86_64.cmake)
  foreach(kind IN LISTS windows_kinds)
    tuition_kind_declared(${kind} build needs)
    list(APPEND tools ${needs})
  endforeach()
else()
  list(APPEND skipped "Windows (g++-mingw-w64-x86-64-posix)")
endif()
# A release must hold them all (the release command asks for them all).
option(TUITION_REQUIRE_ALL_ARTEFACTS "Stop, rather than leave out the artefacts of a CPU or of \
Windows whose compiler is not installed" OFF)
if(skipped)
  list(JOIN skipped ", " skipped)
  if(TUITION_REQUIRE_ALL_ARTEFACTS)
    message(FATAL_ERROR "No artefacts for ${skipped}: the compiler is not installed. Install "
                        "it (Debian: the package named), as .ci/install-deps does.")
  endif()
  message(NOTICE "No artefacts for ${skipped}: the compiler is not installed.")
endif()

# The repositories need apt-ftparchive, createrepo_c and gpg.
list(APPEND tools apt-ftparchive:apt-utils createrepo_c:createrepo-c gpg:gnupg)
list(REMOVE_DUPLICATES tools)
foreach(tool IN LISTS tools)
  string(REPLACE ":" ";" tool ${tool})
  list(GET tool 0 program)
  list(GET tool 1 package)
  find_program(TUITION_${program} ${program})
  if(NOT TUITION_${program})
    message(FATAL_ERROR "The artefacts need ${program}, which was not found: install it "
                        "(Debian: ${package}).")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/signing.cmake)
set(openpgp -DSIGNING_KEY=${TUITION_SIGNING_KEY}
            -DPASSPHRASE_FILE=${TUITION_SIGNING_PASSPHRASE_FILE})
set(signing ${openpgp} -DPKCS12=${TUITION_AUTHENTICODE_PKCS12}
            -DPASSWORD_FILE=${TUITION_AUTHENTICODE_PASSWORD_FILE}
            -DTIMESTAMP_URL=${TUITION_TIMESTAMP_URL})

# Some of them, where a run needs no more.
set(TUITION_PACKAGE_BUILDS "" CACHE STRING
    "The package builds to make (deb-amd64, static-amd64, windows, ...): all of them when empty")
if(TUITION_PACKAGE_BUILDS)
  foreach(build IN LISTS TUITION_PACKAGE_BUILDS)
    if(NOT build IN_LIST builds)
      list(JOIN builds ", " known)
      message(FATAL_ERROR "TUITION_PACKAGE_BUILDS names ${build}, which is none of ${known}.")
    endif()
    list(APPEND TUITION_PACKAGE_BUILDS ${after_${build}})
  endforeach()
  list(REMOVE_DUPLICATES TUITION_PACKAGE_BUILDS)
  set(builds ${TUITION_PACKAGE_BUILDS})
endif()

# Each build is a step of its own, always run, so that the build runs as many
# side by side as it runs jobs. A Debian package for another CPU takes what
# this CPU's program needs of the C and C++ runtime (package-build.cmake says
# why), so it waits for this CPU's.
set(steps)
set(records)
foreach(build IN LISTS builds)
  set(step ${CMAKE_BINARY_DIR}/packaging-${build})
  set(after)
  if(after_${build})
    set(after ${CMAKE_BINARY_DIR}/packaging-${after_${build}})
    list(APPEND ${build} -DDEPENDS_FILE=${CMAKE_BINARY_DIR}/${after_${build}}/depends.txt)
  endif()
  add_custom_command(OUTPUT ${step}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DBUILD=${CMAKE_BINARY_DIR}/${build}
            -DPACKAGES=${TUITION_PACKAGE_DIRECTORY} "-DGENERATOR=${CMAKE_GENERATOR}"
            -DHARDEN=${TUITION_HARDEN} ${${build}} ${signing}
            -P ${CMAKE_CURRENT_LIST_DIR}/package-build.cmake
    DEPENDS ${after}
    COMMENT "Packaging ${build}"
    VERBATIM)
  list(APPEND steps ${step})
  list(APPEND records ${CMAKE_BINARY_DIR}/${build}/package-record.tsv)
endforeach()
# The release's own kinds, once: each kind's file adds the step that makes it
# to `steps`, and its record to `records`.
foreach(kind IN LISTS release_kinds)
  include(${TUITION_KINDS_DIR}/${kind}/kind.cmake)
endforeach()

# Then what built them (buildinfo.cmake), the records of them all, and the
# checksums of what they made, signed; last, the repositories that serve the
# packages (repositories.cmake).
list(JOIN records "|" records)
set(buildinfo ${CMAKE_BINARY_DIR}/packaging-buildinfo)
add_custom_command(OUTPUT ${buildinfo}
  COMMAND ${CMAKE_COMMAND} -DRECORDS=${records} -DPACKAGES=${TUITION_PACKAGE_DIRECTORY}
          -DVERSION=${TUITION_VERSION} -P ${CMAKE_CURRENT_LIST_DIR}/buildinfo.cmake
  DEPENDS ${steps}
  COMMENT "Noting the tools that built the packages"
  VERBATIM)
set(sums ${CMAKE_BINARY_DIR}/packaging-checksums)
set(gathered ${CMAKE_BINARY_DIR}/package-builds.tsv)
set(time -DTIME_FILE=${CMAKE_BINARY_DIR}/cpack-time.cmake)
add_custom_command(OUTPUT ${sums}
  COMMAND ${CMAKE_COMMAND} -DRECORDS=${records} -DGATHERED=${gathered}
          -DPACKAGES=${TUITION_PACKAGE_DIRECTORY} -DBUILDINFO=tuition-${TUITION_VERSION}.buildinfo
          ${time} ${openpgp} -P ${CMAKE_CURRENT_LIST_DIR}/checksums.cmake
  DEPENDS ${buildinfo}
  COMMENT "Listing the checksums of the packages"
  VERBATIM)
set(TUITION_REPOSITORY_DIRECTORY ${CMAKE_BINARY_DIR}/repositories CACHE PATH
    "Where the APT and RPM repositories of the packages are made")
set(repositories ${CMAKE_BINARY_DIR}/packaging-repositories)
add_custom_command(OUTPUT ${repositories}
  COMMAND ${CMAKE_COMMAND} -DGATHERED=${gathered} -DREPOSITORIES=${TUITION_REPOSITORY_DIRECTORY}
          ${time} ${openpgp} -P ${CMAKE_CURRENT_LIST_DIR}/repositories.cmake
  DEPENDS ${sums}
  COMMENT "Making the repositories of the packages"
  VERBATIM)
set_source_files_properties(${steps} ${buildinfo} ${sums} ${repositories} PROPERTIES SYMBOLIC TRUE)
add_custom_target(packages ALL DEPENDS ${repositories})
