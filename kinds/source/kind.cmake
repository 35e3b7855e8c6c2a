# The source tarball, tuition-VERSION.tar.gz: the sources of the commit being
# built, as git archive gives them (the same bytes every time), in a folder
# tuition-VERSION/, compressed with no timestamp; signed beside it as
# tuition-VERSION.tar.gz.asc where the release is given an OpenPGP key.
# Distributions build from it, and it says which commit it is
# (cmake/source-commit.txt), so that a build of it is the release or the
# commit it is, without git. Made once a release (make.cmake), where the
# sources have their git history.
tuition_kind(BUILD release TOOLS git:git gzip:gzip)

if(NOT EXISTS ${PROJECT_SOURCE_DIR}/.git)
  message(NOTICE "No source tarball: these sources have no git history to archive.")
  return()
endif()
set(folder ${CMAKE_BINARY_DIR}/source)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging-source
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DBUILD=${folder}
          -DPACKAGES=${TUITION_PACKAGE_DIRECTORY} -DVERSION=${TUITION_VERSION}
          -DTIME_FILE=${CMAKE_BINARY_DIR}/cpack-time.cmake ${openpgp}
          -P ${CMAKE_CURRENT_LIST_DIR}/make.cmake
  COMMENT "Packaging the sources"
  VERBATIM)
list(APPEND steps ${CMAKE_BINARY_DIR}/packaging-source)
list(APPEND records ${folder}/package-record.tsv)
