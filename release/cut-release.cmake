# Cuts release VERSION in CHANGELOG.md: the changes under its Unreleased
# heading get a section of their own, headed with VERSION and today's date
# (UTC), below a new, empty Unreleased. That heading is the one place the
# version is set: every build, package and page follows from it, and the
# commit that adds it is the release (RELEASING.md). It refuses, and changes
# nothing, when VERSION is not three numbers above the last release's, when
# there is no Unreleased heading, and when no change is listed under it;
# with CHECK on, it refuses as it would, and cuts nothing.
#
#   cmake -DVERSION=X.Y.Z [-DCHECK=ON] -P release/cut-release.cmake
get_filename_component(changelog ${CMAKE_CURRENT_LIST_DIR}/../CHANGELOG.md ABSOLUTE)
file(READ ${changelog} text)
string(REGEX MATCH "\n## \\[([0-9]+\\.[0-9]+\\.[0-9]+)\\] - " last "${text}")
set(last ${CMAKE_MATCH_1})
if(NOT VERSION MATCHES "^(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)\\.(0|[1-9][0-9]*)$"
   OR NOT VERSION VERSION_GREATER last)
  message(FATAL_ERROR "cut-release: '${VERSION}' is no version of three numbers after the last "
                      "release, ${last}: name one, as X.Y.Z.")
endif()
string(FIND "${text}" "\n## [Unreleased]\n" unreleased)
if(unreleased EQUAL -1)
  message(FATAL_ERROR "cut-release: ${changelog} has no heading '## [Unreleased]': put the "
                      "changes of the release under one.")
endif()
string(SUBSTRING "${text}" ${unreleased} -1 changes)
string(REGEX REPLACE "^\n## \\[Unreleased\\]\n" "" changes "${changes}")
string(REGEX REPLACE "\n## \\[.*" "" changes "${changes}")
if(NOT changes MATCHES "(^|\n)- ")
  message(FATAL_ERROR "cut-release: the section '## [Unreleased]' of ${changelog} lists no "
                      "change: say there what ${VERSION} changes, as a user meets it.")
endif()
if(CHECK)
  return()
endif()
string(TIMESTAMP day "%Y-%m-%d" UTC)
string(REPLACE "\n## [Unreleased]\n" "\n## [Unreleased]\n\n## [${VERSION}] - ${day}\n" text
       "${text}")
file(WRITE ${changelog} "${text}")
message(STATUS "CHANGELOG.md: ${VERSION} of ${day}, after ${last}")
