# The version a build says it holds, and the time every artefact it makes
# carries, so that a download can be checked against a rebuild:
# - a build of the commit that made the release (the one that gave
#   CHANGELOG.md its section for PROJECT_VERSION) is the release:
#   PROJECT_VERSION, of the day its section gives, at the time of its commit
#   (so that two releases of one day are dated in the order they were made,
#   and a web server gives the later repositories' files as newer);
# - a build of any later commit says so, the Debian way, as the release it
#   follows, the day and time of day of that commit (UTC) and the commit
#   itself, 1.1.0+git20261215.134501.abc1234, at that commit's time. That
#   sorts after 1.1.0 and before any later release, and two commits after it
#   in the order they were made, even on one day, for dpkg and rpm alike
#   (the hash comes last, and tells apart only commits of the same second);
#   so is a build of a shallow clone whose history stops before it can show
#   that its commit made the release, since the time is the commit's own;
# - sources without their history (git archive of a commit, the release's
#   source tarball) say which commit they are in cmake/source-commit.txt,
#   which git writes as it archives them (.gitattributes): its hash, short
#   hash, time and subject. They are the release where that commit is the
#   release's commit, which the release command names "Release X.Y.Z", and
#   otherwise built as that commit is in a clone. Sources that say no commit
#   (a copy of a checkout without its .git) are taken for the release, and
#   configuring warns that they may not be.
# Sets TUITION_VERSION, TUITION_DAY (YYYY-MM-DD) and TUITION_TIME (seconds
# since 1970).
set(TUITION_VERSION ${PROJECT_VERSION})
unset(TUITION_DAY)
unset(TUITION_TIME)

file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md release
     REGEX "^## \\[${PROJECT_VERSION}\\] - [0-9]+-[0-9]+-[0-9]+$")
if(release MATCHES "([0-9]+)-([0-9]+)-([0-9]+)$")
  set(TUITION_DAY ${CMAKE_MATCH_1}-${CMAKE_MATCH_2}-${CMAKE_MATCH_3})
  include(${CMAKE_CURRENT_LIST_DIR}/calendar.cmake)
  tuition_days(days ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3})
  math(EXPR TUITION_TIME "${days} * 86400")
endif()

find_package(Git QUIET)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${GIT_EXECUTABLE} log -1
                          --date=format-local:%Y-%m-%d.%H%M%S "--format=%H %h %ct %cd"
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE head
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%H "-S## [${PROJECT_VERSION}]"
                          -- CHANGELOG.md
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE release_commit
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  # A shallow clone shows its oldest commits without their parents, so the
  # search above finds CHANGELOG.md's whole text, the section and all, added
  # by the oldest: a clone of depth 1 would pass any commit for the release.
  # A build whose history is cut short at the commit found cannot prove it is
  # the release, and is built as a later commit is.
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path shallow
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE shallow
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  get_filename_component(shallow "${shallow}" ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
  set(cut_short)
  if(EXISTS "${shallow}")
    file(STRINGS "${shallow}" cut_short)
    # Fetching the history removes the file, and may make this the release.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${shallow}")
  endif()
  string(REPLACE " " ";" head "${head}")
  list(LENGTH head fields)
  if(fields EQUAL 4)
    list(GET head 0 commit)
    list(GET head 2 TUITION_TIME)
    if(NOT commit STREQUAL release_commit OR release_commit IN_LIST cut_short)
      list(GET head 1 short)
      list(GET head 3 when)
      string(REGEX REPLACE "[.].*" "" TUITION_DAY "${when}")
      string(REPLACE "-" "" when "${when}")
      set(TUITION_VERSION ${PROJECT_VERSION}+git${when}.${short})
    endif()
    if(commit STREQUAL release_commit AND release_commit IN_LIST cut_short)
      message(WARNING "This shallow clone's history ends at its own commit, so it cannot "
                      "show whether this commit released ${PROJECT_VERSION}, and builds it as "
                      "${TUITION_VERSION}, a commit after the release. If it is the release, "
                      "fetch the history (git fetch --unshallow) and configure again.")
    endif()
  endif()
  # A new commit is a new version: configuring again when the branch moves.
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --symbolic-full-name HEAD
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE branch
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  foreach(ref HEAD ${branch})
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path ${ref}
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE path
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    get_filename_component(path "${path}" ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
    if(EXISTS "${path}")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
    endif()
  endforeach()
else()
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/source-commit.txt described LIMIT_COUNT 1)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${PROJECT_SOURCE_DIR}/cmake/source-commit.txt)
  if(described MATCHES "^[0-9a-f]+ ([0-9a-f]+) ([0-9]+) (.*)$")
    set(TUITION_TIME ${CMAKE_MATCH_2})
    if(NOT CMAKE_MATCH_3 STREQUAL "Release ${PROJECT_VERSION}")
      set(short ${CMAKE_MATCH_1})
      include(${CMAKE_CURRENT_LIST_DIR}/calendar.cmake)
      tuition_civil(when ${TUITION_TIME})
      string(REGEX REPLACE "^(....)(..)(..).*" "\\1-\\2-\\3" TUITION_DAY "${when}")
      set(TUITION_VERSION ${PROJECT_VERSION}+git${when}.${short})
    endif()
  else()
    message(WARNING "These sources have no git history and say no commit "
                    "(cmake/source-commit.txt), so they cannot show whether they are release "
                    "${PROJECT_VERSION}: they are built as it, which they may not be. Build "
                    "from a clone, or from the release's source tarball.")
  endif()
endif()

if(NOT TUITION_TIME)
  message(WARNING "CHANGELOG.md has no section for ${PROJECT_VERSION} and this is no git "
                  "checkout: packages will hold the time they are made, unless "
                  "SOURCE_DATE_EPOCH is set.")
endif()
