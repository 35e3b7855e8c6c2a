# The kinds of artefact tuition is delivered as: each a folder of kinds/,
# holding everything that kind needs: kind.cmake, which says how it is made,
# its data and CPack's hooks for it, and check.sh, which meets it as its users
# do (.ci/check-artefacts). The kinds are the folders, and only they.
#
# Each kind.cmake first declares, with tuition_kind(), the build that makes
# it and the tools it needs:
#
#   tuition_kind(BUILD deb|static|windows|release [TOOLS PROGRAM:PACKAGE...])
#
# deb, static: a Linux build of a CPU, its program linked dynamically as
#   Debian wants, or statically; each makes its kinds for the CPUs whose row
#   of cmake/cpus.txt names them in its column packages;
# windows: the MinGW-w64 build;
# release: the release itself, once (release/release.cmake), for every CPU.
# Each tool is a program and the Debian package that has it. Included by a
# package build, the rest of the kind's file then sets up CPack for it; a
# release kind's, included by the release, adds the step that makes it to
# `steps` and its record, as a package build's, to `records`.

set(TUITION_KINDS_DIR ${CMAKE_CURRENT_LIST_DIR})

macro(tuition_kind)
  cmake_parse_arguments(TUITION_KIND "" BUILD TOOLS ${ARGN})
  if(TUITION_KIND_DECLARING)
    return()
  endif()
endmacro()

# tuition_kinds(VARIABLE): VARIABLE becomes the kinds there are, the names of
# kinds/'s folders; a folder without its kind.cmake or its check.sh stops
# the configure, naming what it lacks.
function(tuition_kinds variable)
  file(GLOB folders LIST_DIRECTORIES true RELATIVE ${TUITION_KINDS_DIR} ${TUITION_KINDS_DIR}/*)
  set(kinds)
  foreach(kind IN LISTS folders)
    if(NOT IS_DIRECTORY ${TUITION_KINDS_DIR}/${kind})
      continue()
    endif()
    foreach(needed kind.cmake check.sh)
      if(NOT EXISTS ${TUITION_KINDS_DIR}/${kind}/${needed})
        message(FATAL_ERROR "The kind of artefact '${kind}' has no ${needed} in kinds/${kind}/: "
                            "every kind says how it is made and how it is checked.")
      endif()
    endforeach()
    list(APPEND kinds ${kind})
  endforeach()
  set(${variable} ${kinds} PARENT_SCOPE)
endfunction()

# tuition_kind_declared(KIND BUILD TOOLS): BUILD and TOOLS become what KIND's
# file declares; a KIND that is no folder of kinds/ stops the configure.
function(tuition_kind_declared kind build tools)
  tuition_kinds(kinds)
  if(NOT kind IN_LIST kinds)
    list(JOIN kinds ", " known)
    message(FATAL_ERROR "No kind of artefact is called '${kind}': there is no kinds/${kind}/, and "
                        "the kinds are ${known}.")
  endif()
  set(TUITION_KIND_DECLARING ON)
  set(TUITION_KIND_BUILD)
  set(TUITION_KIND_TOOLS)
  include(${TUITION_KINDS_DIR}/${kind}/kind.cmake)
  if(NOT TUITION_KIND_BUILD MATCHES "^(deb|static|windows|release)$")
    message(FATAL_ERROR "kinds/${kind}/kind.cmake declares no build that makes it "
                        "(tuition_kind(BUILD ...)).")
  endif()
  set(${build} ${TUITION_KIND_BUILD} PARENT_SCOPE)
  set(${tools} ${TUITION_KIND_TOOLS} PARENT_SCOPE)
endfunction()

# A build makes the kinds TUITION_PACKAGE_KINDS names, by default those its
# own sort of build makes: the Debian package of a Linux build, the tarball of
# a static one, the zip and the installer of a Windows one.
if(WIN32)
  set(kinds zip msi)
elseif(TUITION_STATIC)
  set(kinds tarball)
else()
  set(kinds deb)
endif()
set(TUITION_PACKAGE_KINDS "${kinds}" CACHE STRING
    "The kinds of artefact this build makes, separated by ',' or ';': the folders of kinds/ whose build is this one's sort")
string(REPLACE "," ";" kinds "${TUITION_PACKAGE_KINDS}")
if(WIN32)
  set(this_build windows)
elseif(TUITION_STATIC)
  set(this_build static)
else()
  set(this_build deb)
endif()
foreach(kind IN LISTS kinds)
  tuition_kind_declared(${kind} build tools)
  if(NOT build STREQUAL this_build)
    message(FATAL_ERROR "TUITION_PACKAGE_KINDS names ${kind}, which a ${build} build makes, "
                        "and this is a ${this_build} one.")
  endif()
endforeach()

# CPack works in a folder of its own; only the artefacts reach this one.
set(TUITION_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages CACHE PATH
    "Where CPack puts the packages")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/cpack)
set(CPACK_TUITION_PACKAGE_DIRECTORY ${TUITION_PACKAGE_DIRECTORY})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deliver.cmake)

# The same commit gives the same packages byte for byte, wherever and
# whenever they are made: every time they hold is the version's (see
# version.cmake), unless the caller of CPack sets SOURCE_DATE_EPOCH itself. A
# zip keeps its times as local times: they are UTC's, whatever the zone.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/cpack-time.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE} "set(ENV{TZ} UTC0)\n")
if(TUITION_TIME)
  file(APPEND ${CPACK_PROJECT_CONFIG_FILE}
       "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n"
       "  set(ENV{SOURCE_DATE_EPOCH} ${TUITION_TIME})\n"
       "endif()\n")
endif()

set(CPACK_PACKAGE_NAME tuition)
set(CPACK_PACKAGE_VERSION ${TUITION_VERSION})
set(CPACK_PACKAGE_VENDOR "${TUITION_VENDOR}")
set(CPACK_PACKAGE_CONTACT "${TUITION_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${TUITION_SUMMARY}")
set(CPACK_PACKAGE_DESCRIPTION "${TUITION_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)

# Each kind's file sets CPack up for it, and names the artefacts it makes in
# TUITION_ARTEFACTS.
set(CPACK_GENERATOR)
set(TUITION_ARTEFACTS)
foreach(kind IN LISTS kinds)
  include(${CMAKE_CURRENT_LIST_DIR}/${kind}/kind.cmake)
endforeach()
set(CPACK_TUITION_ARTEFACTS ${TUITION_ARTEFACTS})
# A Windows program and installer are signed with Authenticode where the build
# is given a certificate (a PKCS#12 file and a file holding its password,
# which never enter the tree).
set(TUITION_AUTHENTICODE_PKCS12 "" CACHE FILEPATH
    "The PKCS#12 file of the certificate that signs the Windows program and installer")
set(TUITION_AUTHENTICODE_PASSWORD_FILE "" CACHE FILEPATH "The file holding that file's password")
set(TUITION_AUTHENTICODE_TIMESTAMP_URL "" CACHE STRING
    "The RFC 3161 time-stamping server that countersigns those signatures, if any")
if(WIN32 AND TUITION_AUTHENTICODE_PKCS12)
  find_program(TUITION_OSSLSIGNCODE osslsigncode REQUIRED)
  set(CPACK_TUITION_AUTHENTICODE ${TUITION_OSSLSIGNCODE} ${TUITION_AUTHENTICODE_PKCS12}
                                 ${TUITION_AUTHENTICODE_PASSWORD_FILE}
                                 ${TUITION_AUTHENTICODE_TIMESTAMP_URL})
  list(APPEND CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/release/cpack-authenticode.cmake)
endif()
include(CPack)

# This build as a record: a header that names its fields, and one
# tab-separated line under it (cmake/table.cmake reads it), for the release
# to find what it made: the build's name and folder, the folder it delivers
# to, its version, its CPU's names (Debian's, the compiler's triple, the
# tarball's and RPM's), whether its program is static and a static PIE, its
# kinds and the artefacts they make, in the same order.
set(pie no)
if(TUITION_LINKS_STATIC_PIE)
  set(pie yes)
endif()
set(static no)
if(TUITION_STATIC)
  set(static yes)
endif()
get_filename_component(name ${CMAKE_BINARY_DIR} NAME)
string(JOIN "," kinds ${kinds})
string(JOIN "," artefacts ${TUITION_ARTEFACTS})
string(JOIN "\t" header build folder delivered version debian triple machine rpm static pie kinds
       artefacts)
string(JOIN "\t" record "${name}" "${CMAKE_BINARY_DIR}" "${TUITION_PACKAGE_DIRECTORY}"
       "${TUITION_VERSION}" "${TUITION_DEBIAN_ARCH}" "${TUITION_TRIPLE}" "${TUITION_MACHINE}"
       "${TUITION_RPM_ARCH}" "${static}" "${pie}" "${kinds}" "${artefacts}")
file(WRITE ${CMAKE_BINARY_DIR}/package-record.tsv "${header}\n${record}\n")
