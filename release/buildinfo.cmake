# Writes PACKAGES/tuition-VERSION.buildinfo: what a rebuilder must have to
# make the release's artefacts again the same byte for byte and that their
# SBOMs do not say: the Debian packages, at their versions, of every tool the
# package builds ran (compilers, assemblers and linkers, CMake and Ninja,
# CPack's rpmbuild, wixl and msibuild, the signing tools, those that make the
# repositories), found from the programs themselves, as dpkg knows them. Run
# by the package preset's build once every package is made, as
#
#   cmake -DRECORDS=...|... -DPACKAGES=... -DVERSION=... -P buildinfo.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/table.cmake)
string(REPLACE "|" ";" RECORDS "${RECORDS}")

# The programs: those each build's CMake found (its compilers, as CMake wrote
# down what it knew of them, and the tools of the cache), and what its C++
# compiler runs.
set(programs ${CMAKE_COMMAND} ${CMAKE_CPACK_COMMAND})
function(found_by folder)
  file(GLOB known ${folder}/CMakeFiles/*/CMake*Compiler.cmake)
  foreach(file IN LISTS known)
    include(${file})
  endforeach()
  set(found ${CMAKE_C_COMPILER} ${CMAKE_CXX_COMPILER} ${CMAKE_RC_COMPILER} ${CMAKE_LINKER}
            ${CMAKE_AR} ${CMAKE_OBJCOPY} ${CMAKE_STRIP})
  foreach(part cc1plus as ld)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-prog-name=${part}
                    OUTPUT_VARIABLE program OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(program AND NOT IS_ABSOLUTE "${program}")
      find_program(located ${program} NO_CACHE)
      set(program ${located})
    endif()
    list(APPEND found ${program})
  endforeach()
  # Not qemu and Wine, which run the tests, and no package build runs them.
  file(STRINGS ${folder}/CMakeCache.txt cached REGEX "^(CMAKE_MAKE_PROGRAM|TUITION_[A-Za-z_]+):[A-Z]+=/")
  list(FILTER cached EXCLUDE REGEX "^TUITION_(QEMU|WINE):")
  list(TRANSFORM cached REPLACE "^[^=]*=" "")
  set(programs ${programs} ${found} ${cached} PARENT_SCOPE)
endfunction()
foreach(record IN LISTS RECORDS)
  tuition_read_table(${record} build record folder)
  if(EXISTS ${record_${record_ROWS}_folder}/CMakeCache.txt)  # the release's own kinds have none
    found_by(${record_${record_ROWS}_folder})
  endif()
endforeach()
foreach(tool rpmbuild rpmsign gpg osslsigncode wixl msibuild faketime gzip git dpkg-deb
             dpkg-shlibdeps apt-ftparchive createrepo_c)
  find_program(TUITION_${tool} ${tool})
  if(TUITION_${tool})
    list(APPEND programs ${TUITION_${tool}})
  endif()
endforeach()

# Their packages, at their versions, asked of dpkg at once. dpkg may know a
# program of /usr/bin by the path it had before /bin became /usr/bin.
set(paths)
list(REMOVE_DUPLICATES programs)
foreach(program IN LISTS programs)
  file(REAL_PATH "${program}" program)
  string(REGEX REPLACE "^/usr(/s?bin/)" "\\1" merged "${program}")
  list(APPEND paths ${program} ${merged})
endforeach()
list(REMOVE_DUPLICATES paths)
execute_process(COMMAND dpkg -S ${paths} OUTPUT_VARIABLE owners ERROR_QUIET)
string(REGEX MATCHALL "(^|\n)[^:,\n]+(:[a-z0-9]+)?: " packages "${owners}")
list(TRANSFORM packages REPLACE "^\n?([^:]+(:[a-z0-9]+)?): $" "\\1")
list(REMOVE_DUPLICATES packages)
list(SORT packages)
execute_process(COMMAND dpkg-query -W "-f=\${binary:Package} (= \${Version})\n" ${packages}
                OUTPUT_VARIABLE tools COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "\n$" "" tools "${tools}")
string(REPLACE "\n" ",\n " tools "${tools}")
file(STRINGS /etc/os-release system REGEX "^PRETTY_NAME=")
string(REGEX REPLACE "^PRETTY_NAME=\"?([^\"]*)\"?$" "\\1" system "${system}")
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE architecture
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${PACKAGES}/tuition-${VERSION}.buildinfo "\
Source: tuition
Version: ${VERSION}
Build-System: ${system}
Build-Architecture: ${architecture}
Build-Tools:
 ${tools}
")
