# Run by CTest (through the program's include file, made by _vellumor_test_program) before it runs
# the tests: asks the test program for its suites and adds one test per suite, so that each suite
# runs as one process. The listing is kept beside the include file and asked again only when the
# program changed.
#   VELLUMOR_PROGRAM      the test program
#   VELLUMOR_LISTING      where the listing is kept
#   VELLUMOR_LABEL        the tests' label
#   VELLUMOR_EMULATOR     what the program runs under (empty: nothing)
#   VELLUMOR_ENVIRONMENT  the tests' environment
#   VELLUMOR_VOLUME_SUITES       suites that run with VELLUMOR_VOLUME_ENVIRONMENT added
#   VELLUMOR_VOLUME_ENVIRONMENT  the sanitizer's settings of those suites
#   VELLUMOR_TEST_LIMIT   the limit of one test in seconds, unless VELLUMOR_TEST_TIMEOUT in
#                         CTest's environment names another
#   VELLUMOR_RESOURCES    the tests' resource groups (empty: none)
#   VELLUMOR_DIRECTORY    the tests' working folder
if(NOT EXISTS "${VELLUMOR_PROGRAM}")
  # As GoogleTest's own discovery does: a test that fails, naming the program not built.
  get_filename_component(name "${VELLUMOR_PROGRAM}" NAME)
  add_test("${name}_NOT_BUILT" "${name}_NOT_BUILT")
  return()
endif()

if(NOT EXISTS "${VELLUMOR_LISTING}" OR "${VELLUMOR_PROGRAM}" IS_NEWER_THAN "${VELLUMOR_LISTING}")
  # Listing needs no display; the toolkit's own allocations are no leak.
  set(ENV{LSAN_OPTIONS} "${VELLUMOR_LSAN_OPTIONS}")
  execute_process(COMMAND "${VELLUMOR_PROGRAM}" --gtest_list_tests
                  WORKING_DIRECTORY "${VELLUMOR_DIRECTORY}"
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result
                  TIMEOUT 60)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the suites of ${VELLUMOR_PROGRAM} failed (${result}):\n"
                        "${listing}${errors}")
  endif()
  file(WRITE "${VELLUMOR_LISTING}" "${listing}")
else()
  file(READ "${VELLUMOR_LISTING}" listing)
endif()

# One limit a test: CTest ends the test past it, and the test's hang guards end before it
# (tests/support/TestLimit.h), so each test is given it as its own, whatever CTest's --timeout.
set(limit "${VELLUMOR_TEST_LIMIT}")
if(DEFINED ENV{VELLUMOR_TEST_TIMEOUT} AND NOT "$ENV{VELLUMOR_TEST_TIMEOUT}" STREQUAL "")
  set(limit "$ENV{VELLUMOR_TEST_TIMEOUT}")
endif()
if(NOT limit MATCHES "^[0-9]+(\\.[0-9]+)?$" OR limit MATCHES "^[0.]+$")
  message(FATAL_ERROR "VELLUMOR_TEST_TIMEOUT=\"${limit}\" is no limit in seconds")
endif()

# A suite's line is its name and a dot, perhaps followed by a comment on its type parameter; the
# cases follow indented. Each test's cost is its number of cases, the window suites' weighing four
# times a headless case: without the timings of an earlier run (a fresh clone, as CI's), CTest
# starts the costliest tests first, so that no long suite starts last while the other cores idle.
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z_][A-Za-z0-9_/]*)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(cases_${suite} 0)
  elseif(line MATCHES "^  [A-Za-z0-9_/]" AND suites)
    math(EXPR cases_${suite} "${cases_${suite}} + 1")
  endif()
endforeach()
foreach(suite IN LISTS suites)
  set(cost ${cases_${suite}})
  if(VELLUMOR_LABEL STREQUAL "gui")
    math(EXPR cost "${cost} * 4")
  endif()
  set(environment "${VELLUMOR_ENVIRONMENT}" "VELLUMOR_TEST_TIMEOUT=${limit}")
  # list(FIND), not IN_LIST: CTest reads this file without the project's policies.
  list(FIND VELLUMOR_VOLUME_SUITES "${suite}" volume)
  if(NOT volume EQUAL -1)
    list(APPEND environment "${VELLUMOR_VOLUME_ENVIRONMENT}")
  endif()
  add_test("${suite}" ${VELLUMOR_EMULATOR} "${VELLUMOR_PROGRAM}" "--gtest_filter=${suite}.*")
  set_tests_properties("${suite}" PROPERTIES LABELS "${VELLUMOR_LABEL}"
                       ENVIRONMENT "${environment}"
                       WORKING_DIRECTORY "${VELLUMOR_DIRECTORY}"
                       TIMEOUT ${limit}
                       COST ${cost})
  if(VELLUMOR_RESOURCES)
    set_tests_properties("${suite}" PROPERTIES RESOURCE_GROUPS "${VELLUMOR_RESOURCES}")
  endif()
endforeach()
