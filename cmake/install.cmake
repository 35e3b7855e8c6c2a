# What a build installs (`cmake --install`, and every package, which holds the
# same tree): the program, its manual page and its documents, each where the
# system it is for keeps them; and the target uninstall, which takes back what
# the last install from the build put under its prefix.
include(GNUInstallDirs)
include(${CMAKE_CURRENT_LIST_DIR}/changelog.cmake)
# The folders an install makes are the same whatever the umask, as their files
# are, so that a package does not depend on who made it.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Text files that a user opens: regenerated when their sources change.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
             ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/doc/tuition.1)
set(docs ${CMAKE_BINARY_DIR}/docs)
file(MAKE_DIRECTORY ${docs})

# Each install first notes, in the build, the folders under its prefix that it
# is about to make, so that uninstalling removes those and leaves alone any
# that was there before.
if(WIN32)
  set(install_folders)
else()
  set(install_folders ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DOCDIR})
endif()
set(folder_record ${CMAKE_BINARY_DIR}/install_folders.txt)
install(CODE "set(TUITION_FOLDERS \"${install_folders}\")\nset(TUITION_RECORD \"${folder_record}\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/scripts/install-folders.cmake)

if(WIN32)
  # A Windows download is one folder: the program, with the README and the
  # licence beside it, their lines ended as Windows editors expect.
  install(TARGETS tuition RUNTIME DESTINATION .)
  foreach(doc README.md LICENSE)
    file(READ ${PROJECT_SOURCE_DIR}/${doc} text)
    string(REPLACE "\n" "\r\n" text "${text}")
    get_filename_component(name ${doc} NAME_WE)
    file(WRITE ${docs}/${name}.txt "${text}")
    install(FILES ${docs}/${name}.txt DESTINATION .)
  endforeach()
else()
  install(TARGETS tuition RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

  # The licence again, in the form Debian reads (it calls MIT's "Expat").
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
  string(FIND "${licence}" "Permission is hereby granted" start)
  string(SUBSTRING "${licence}" ${start} -1 licence)
  string(STRIP "${licence}" licence)
  string(REPLACE "\n\n" "\n.\n" licence "${licence}")
  string(REPLACE "\n" "\n " licence "${licence}")
  file(WRITE ${docs}/copyright "\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: tuition

Files: *
Copyright: 2026 the tuition authors
License: Expat
 ${licence}
")
  set(doc_files ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE ${docs}/copyright)

  # The manual page says which version it documents, and when that was made.
  # A build after a release says its day in its version already, and the
  # page's footer has room for a version that long only without the day.
  set(day ${TUITION_DAY})
  if(NOT TUITION_VERSION STREQUAL PROJECT_VERSION)
    set(day "\"\"")
  endif()
  file(READ ${PROJECT_SOURCE_DIR}/doc/tuition.1 page)
  string(REGEX REPLACE "^\\.TH TUITION 1 [^ ]+ \"tuition [^\"]+\""
                       ".TH TUITION 1 ${day} \"tuition ${TUITION_VERSION}\"" page "${page}")
  file(WRITE ${docs}/tuition.1 "${page}")

  # The manual page and the changelog are compressed, with no timestamp, as
  # Debian's tools expect; the changelog in the form they read.
  find_program(TUITION_GZIP gzip)
  find_program(TUITION_AWK awk)
  if(TUITION_GZIP AND TUITION_AWK)
    tuition_changelog(debian ${docs}/changelog)
    execute_process(COMMAND ${TUITION_GZIP} -9nf ${docs}/changelog ${docs}/tuition.1
                    COMMAND_ERROR_IS_FATAL ANY)
    install(FILES ${docs}/tuition.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    list(APPEND doc_files ${docs}/changelog.gz)
  else()
    install(FILES ${docs}/tuition.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    install(FILES CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  endif()
  install(FILES ${doc_files} DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

# Uninstalling removes what the last `cmake --install` from this build put
# under its prefix, and the folders its installs made that are left empty.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -DRECORD=${folder_record} -P ${CMAKE_CURRENT_LIST_DIR}/scripts/uninstall.cmake
  VERBATIM)
