# The limit of one test in seconds, as scripts/test-limit.sh sets it: CTest ends a test past it,
# and the tests' hang guards derive from it (tests/support/TestLimit.h, cmake/Testing.cmake). It is
# the default of a test program run by hand; under CTest, VELLUMOR_TEST_TIMEOUT in CTest's
# environment overrides it for the tests and for CTest alike (cmake/DiscoverSuites.cmake).
file(STRINGS "${PROJECT_SOURCE_DIR}/scripts/test-limit.sh" _limit_line
     REGEX "^VELLUMOR_TEST_TIMEOUT=")
if(NOT _limit_line MATCHES "VELLUMOR_TEST_TIMEOUT:-([0-9]+)")
  message(FATAL_ERROR "scripts/test-limit.sh names no default limit of a test")
endif()
set(VELLUMOR_TEST_LIMIT ${CMAKE_MATCH_1})
set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${PROJECT_SOURCE_DIR}/scripts/test-limit.sh")
