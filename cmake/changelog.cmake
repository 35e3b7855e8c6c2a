# tuition_changelog(FORM FILE): writes CHANGELOG.md to FILE as a package's
# changelog, in Debian's form or RPM's (FORM debian or rpm), with
# scripts/changelog.awk. A build after the release has an entry of its own,
# with the changes not yet released, at its commit's time; a release's own
# entry is at its commit's time too (version.cmake).
function(tuition_changelog form file)
  find_program(TUITION_AWK awk REQUIRED)
  set(maintainer ${TUITION_MAINTAINER})
  if(form STREQUAL "rpm")
    set(maintainer ${TUITION_VENDOR})
  endif()
  if(NOT TUITION_VERSION STREQUAL PROJECT_VERSION)
    set(dated -v "snapshot=${TUITION_VERSION}" -v "snapshot_day=${TUITION_DAY}"
              -v "snapshot_time=${TUITION_TIME}")
  else()
    set(dated -v "release_time=${TUITION_TIME}")
  endif()
  execute_process(COMMAND ${TUITION_AWK} -v "maintainer=${maintainer}" -v form=${form}
                          ${dated} -f ${PROJECT_SOURCE_DIR}/cmake/scripts/changelog.awk
                          ${PROJECT_SOURCE_DIR}/CHANGELOG.md
                  OUTPUT_FILE ${file} COMMAND_ERROR_IS_FATAL ANY)
endfunction()
