# The test suite. Without GoogleTest the program still builds, but the suite
# is one test that fails and says why: a test run that ran nothing has failed.
enable_testing()

find_package(GTest QUIET)
if(NOT GTest_FOUND AND TUITION_GOOGLETEST_SOURCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${TUITION_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # Its warnings are its own business, and its speed does not matter: it is
  # built for every CPU, and the optimiser takes most of that time.
  set_target_properties(gtest gtest_main PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
  if(NOT MSVC)
    target_compile_options(gtest PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1>)
    target_compile_options(gtest_main PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1>)
  endif()
  set(GTest_FOUND TRUE)
endif()

if(NOT GTest_FOUND)
  message(WARNING "GoogleTest was not found: the program builds, the tests do not. "
                  "Install it (Debian: libgtest-dev) or set TUITION_GOOGLETEST_SOURCE.")
  add_test(NAME GoogleTestMissing COMMAND ${CMAKE_COMMAND} -P
                                          ${CMAKE_CURRENT_LIST_DIR}/scripts/googletest-missing.cmake)
  return()
endif()

find_package(Threads REQUIRED)
include(GoogleTest)

if(WIN32)
  set(TUITION_TEST_SYSTEM dialogue/test_subprocess-win32.cc)
else()
  set(TUITION_TEST_SYSTEM dialogue/test_subprocess-posix.cc)
endif()
add_executable(tuition_tests
  account/tuition_account_test.cc
  console/descriptor_output_test.cc
  console/flushing_input_test.cc
  console/utf16_test.cc
  dialogue/dialogue_test.cc
  dialogue/main_test.cc
  dialogue/test_allocations.cc
  ${TUITION_TEST_SYSTEM})
target_link_libraries(tuition_tests PRIVATE tuition_dialogue tuition_console GTest::gtest_main
                                            Threads::Threads)
# The manual page, which lists every diagnostic the program gives.
target_compile_definitions(tuition_tests PRIVATE
                           TUITION_MANUAL_PAGE="${PROJECT_SOURCE_DIR}/doc/tuition.1")
target_compile_options(tuition_tests PRIVATE ${TUITION_WARNINGS})
# What the tests exercise is built as the program is; the tests' own code is
# built for a quick build, which takes half the time with the optimiser held
# back, and each CPU builds it.
if(NOT MSVC)
  target_compile_options(tuition_tests PRIVATE $<$<NOT:$<CONFIG:Debug>>:-O1>)
endif()
# The whole-program tests run the real executable: on Windows by its name,
# beside the tests, since a cross build's paths are not the Windows ones.
add_dependencies(tuition_tests tuition)
if(WIN32)
  target_compile_definitions(tuition_tests PRIVATE TUITION_EXECUTABLE="$<TARGET_FILE_NAME:tuition>")
else()
  target_compile_definitions(tuition_tests PRIVATE TUITION_EXECUTABLE="$<TARGET_FILE:tuition>")
  # What the small stack must not hold, to show that it holds nothing larger.
  add_executable(tuition_large_frame dialogue/test_large_frame.cc)
  add_dependencies(tuition_tests tuition_large_frame)
  target_compile_definitions(tuition_tests PRIVATE
                             TUITION_LARGE_FRAME_EXECUTABLE="$<TARGET_FILE:tuition_large_frame>")
  # Built for another CPU, the tests run under an emulator, and so must the
  # program they start: its command, the words joined by '|'.
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "|" emulator)
    target_compile_definitions(tuition_tests PRIVATE TUITION_EMULATOR="${emulator}")
  endif()
endif()
# The program as a packager who links it with -ffast-math builds it: the
# compiler's start-up code (crtfastmath.o) turns on flush-to-zero before main,
# where no check at compile time can see it.
include(CheckLinkerFlag)
check_linker_flag(CXX -ffast-math TUITION_LINKS_FAST_MATH)
if(TUITION_LINKS_FAST_MATH AND NOT MSVC)
  add_executable(tuition_linked_fast_math dialogue/main.cc)
  target_link_libraries(tuition_linked_fast_math PRIVATE tuition_dialogue tuition_console)
  target_link_options(tuition_linked_fast_math PRIVATE -ffast-math)
  add_dependencies(tuition_tests tuition_linked_fast_math)
  if(WIN32)
    set(linked_fast_math $<TARGET_FILE_NAME:tuition_linked_fast_math>)
  else()
    set(linked_fast_math $<TARGET_FILE:tuition_linked_fast_math>)
  endif()
  target_compile_definitions(tuition_tests PRIVATE
                             TUITION_LINKED_FAST_MATH_EXECUTABLE="${linked_fast_math}")
endif()
if(TUITION_SANITIZERS)
  # Some tests cap the program's address space, which the sanitizers outgrow.
  target_compile_definitions(tuition_tests PRIVATE TUITION_SANITIZED)
endif()

# Under Wine, building runs no Windows program: the tests are listed when
# CTest starts, once it has brought Wine up, and a last test takes it down.
if(WIN32 AND CMAKE_CROSSCOMPILING AND TUITION_WINE)
  set(wine_session sh ${CMAKE_CURRENT_LIST_DIR}/scripts/wine-for-tests)
  set(wine_marker ${CMAKE_BINARY_DIR}/wine-started-here)
  file(WRITE ${CMAKE_BINARY_DIR}/start_wine.cmake
       "set(ENV{WINEDEBUG} -all)\n"
       "execute_process(COMMAND ${wine_session} start ${TUITION_WINE} ${wine_marker})\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/start_wine.cmake)
  add_test(NAME StopWine COMMAND ${wine_session} stop ${TUITION_WINE} ${wine_marker})
  set_tests_properties(StopWine PROPERTIES FIXTURES_CLEANUP Wine)
  set(discovery DISCOVERY_MODE PRE_TEST PROPERTIES FIXTURES_REQUIRED Wine)
endif()
# Each case is a test of its own, which ctest -R picks by name; under qemu,
# where each process costs a second to start, the suite is one process.
if(CMAKE_CROSSCOMPILING_EMULATOR AND NOT WIN32)
  add_test(NAME tuition_tests COMMAND tuition_tests)
else()
  gtest_discover_tests(tuition_tests DISCOVERY_TIMEOUT 60 ${discovery})
endif()

# Each fuzz target replays its seed corpus without libFuzzer, so that every
# seed is a regression test in every build and not only in a fuzzing run. The
# float reader's target needs its reference, libstdc++'s own reader over a C
# library that rounds correctly (not MinGW-w64's).
set(replayed dialogue_fuzzer)
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([[
#include <cstddef>
#if !defined(__GLIBCXX__) || defined(_WIN32)
#error "no reference reader"
#endif
int main() {}]] TUITION_HAVE_REFERENCE_READER)
if(TUITION_HAVE_REFERENCE_READER)
  list(APPEND replayed float_reader_fuzzer)
endif()
foreach(fuzzer IN LISTS replayed)
  add_executable(${fuzzer}_replay fuzz/${fuzzer}.cc fuzz/replay.cc)
  target_link_libraries(${fuzzer}_replay PRIVATE tuition_dialogue)
  target_compile_options(${fuzzer}_replay PRIVATE ${TUITION_WARNINGS})
  file(GLOB seeds CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/corpus/${fuzzer}/*)
  add_test(NAME ${fuzzer}_corpus COMMAND ${fuzzer}_replay ${seeds})
  if(discovery)
    set_tests_properties(${fuzzer}_corpus PROPERTIES FIXTURES_REQUIRED Wine)
  endif()
endforeach()

# Each way of reading an amount within its budget of instructions, counted by
# callgrind: for the program as a user builds it, with the standard library
# the budgets are set for, where it runs without an emulator. Without
# valgrind nothing is counted, and the test says it was skipped.
set(budgeted FALSE)
if(TUITION_HAVE_REFERENCE_READER AND CMAKE_BUILD_TYPE STREQUAL "Release"
   AND NOT CMAKE_CROSSCOMPILING AND NOT TUITION_SANITIZERS)
  set(budgeted TRUE)
  set(budget ${PROJECT_SOURCE_DIR}/bench/budget)
  add_test(NAME instruction_budget COMMAND bash ${budget} $<TARGET_FILE:tuition>)
  set_tests_properties(instruction_budget PROPERTIES SKIP_RETURN_CODE 77)
endif()

# Every float, written three ways, must read back right: the tests read every
# 65521st and those near the edges; fuzz/all-floats reads them all.
add_executable(every_float fuzz/every_float.cc)
target_link_libraries(every_float PRIVATE tuition_float_reader)
target_compile_options(every_float PRIVATE ${TUITION_WARNINGS})
add_test(NAME every_float_stride COMMAND every_float 65521)
if(discovery)
  set_tests_properties(every_float_stride PROPERTIES FIXTURES_REQUIRED Wine)
endif()

# Negative controls. A proof that a fast path is taken proves something only
# if it fails when the path is not taken: each proof is run again on a reader
# with a fault planted in it (fuzz/planted-faults.cmake lists them, and what
# catches each), and must fail and say why. Here, with no emulator to pay for.
if(CMAKE_CROSSCOMPILING OR WIN32)
  return()
endif()
# expect_failure(NAME STATUS REGEX COMMAND...): the test NAME, which passes
# when COMMAND ends with STATUS ("" for any failure) and says REGEX.
function(expect_failure name status regex)
  set(status_option)
  if(NOT status STREQUAL "")
    set(status_option -DSTATUS=${status})
  endif()
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} ${status_option} "-DEXPECT=${regex}"
           -P ${PROJECT_SOURCE_DIR}/cmake/scripts/expect-failure.cmake -- ${ARGN})
endfunction()

# planted(NAME FAULT SOURCES...): the program NAME_FAULT, built from SOURCES
# with the reader that has FAULT planted.
function(planted name fault)
  add_executable(${name}_${fault} ${ARGN})
  target_link_libraries(${name}_${fault} PRIVATE tuition_float_reader_${fault} tuition_console)
endfunction()

# tuition_planted_fault(FAULT REPLACE TEXT BY TEXT CAUGHT_BY PROOF SAYING...):
# the float reader with FAULT planted, and a test for each PROOF that must
# catch it, saying SAYING.
set(reader ${PROJECT_SOURCE_DIR}/dialogue/float_reader.cc)
set(faults ${PROJECT_SOURCE_DIR}/fuzz/planted-faults.cmake)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${reader} ${faults})
file(GLOB seeds CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/corpus/float_reader_fuzzer/*)
function(tuition_planted_fault fault)
  cmake_parse_arguments(PARSE_ARGV 1 planted "" "REPLACE;BY" "CAUGHT_BY")
  file(READ ${reader} text)
  string(FIND "${text}" "${planted_REPLACE}" first)
  string(FIND "${text}" "${planted_REPLACE}" last REVERSE)
  if(first EQUAL -1 OR NOT first EQUAL last)
    message(FATAL_ERROR "The planted fault ${fault} (fuzz/planted-faults.cmake) no longer applies: "
                        "the text it replaces stands not once in dialogue/float_reader.cc.")
  endif()
  string(REPLACE "${planted_REPLACE}" "${planted_BY}" text "${text}")
  # Written anew only when it changes, so that a configure rebuilds nothing.
  set(planted ${CMAKE_BINARY_DIR}/planted/${fault}/float_reader.cc)
  file(WRITE ${planted}.new "${text}")
  configure_file(${planted}.new ${planted} COPYONLY)
  tuition_float_reader(tuition_float_reader_${fault} ${planted})
  if(NOT planted_CAUGHT_BY)
    message(FATAL_ERROR "The planted fault ${fault} (fuzz/planted-faults.cmake) is caught by "
                        "no proof.")
  endif()
  while(planted_CAUGHT_BY)
    list(POP_FRONT planted_CAUGHT_BY proof saying)
    if(proof STREQUAL "every_float")
      # The proof over every float, which checks every value and the count of
      # numbers read in place after each.
      planted(every_float ${fault} fuzz/every_float.cc)
      expect_failure(every_float_catches_${fault} "" "${saying}"
                     $<TARGET_FILE:every_float_${fault}> 65521)
    elseif(proof STREQUAL "float_reader_fuzzer")
      # The differential fuzz target, over its seed corpus.
      if(TUITION_HAVE_REFERENCE_READER)
        planted(float_reader_fuzzer ${fault} fuzz/float_reader_fuzzer.cc fuzz/replay.cc)
        expect_failure(float_reader_fuzzer_catches_${fault} "" "${saying}"
                       $<TARGET_FILE:float_reader_fuzzer_${fault}> ${seeds})
      endif()
    elseif(proof STREQUAL "instruction_budget")
      # The budget: over, where the fault costs a kind its fast path.
      if(budgeted)
        planted(tuition ${fault} dialogue/main.cc dialogue/dialogue.cc dialogue/quoting.cc)
        expect_failure(instruction_budget_catches_${fault} 1 "${saying}"
                       bash ${budget} $<TARGET_FILE:tuition_${fault}>)
      endif()
    else()
      message(FATAL_ERROR "The planted fault ${fault} (fuzz/planted-faults.cmake) names no "
                          "proof: ${proof}.")
    endif()
  endwhile()
endfunction()
include(${faults})

# The small stack's test, on a program that survives the stack (the program
# itself): it must fail, by each of its assertions.
if(NOT TUITION_SANITIZERS)
  expect_failure(small_stack_test_catches_a_program_that_survives ""
                 "main returned.*not ended by its stack's overflow"
                 ${CMAKE_COMMAND} -E env TUITION_SMALL_STACK_CONTROL=$<TARGET_FILE:tuition>
                 $<TARGET_FILE:tuition_tests> --gtest_filter=ProgramTest.TheSmallStackHoldsNoStreamBuffer)
endif()

# No valgrind: a skip, never a pass.
if(budgeted)
  find_program(TUITION_BASH bash)
  expect_failure(instruction_budget_skips_without_valgrind 77 "no valgrind"
                 ${CMAKE_COMMAND} -E env PATH=${CMAKE_BINARY_DIR}/no-such-folder
                 ${TUITION_BASH} ${budget} $<TARGET_FILE:tuition>)
endif()
