# Test helpers: one GoogleTest executable per call, registered with CTest under a label.
#   vellumor_test(NAME name LABEL unit|gui|net SOURCES ... DEPENDS ...)
# GUI tests get a display of their own: each executable runs inside its own xvfb-run, so
# simulated input never lands on another test's window when CTest runs jobs in parallel.

if(NOT VELLUMOR_TESTS)
  return()
endif()

find_package(GTest REQUIRED)
include(GoogleTest)

# The toolkit's libraries (fontconfig, dbus, GLib, GTK) keep allocations until exit; LeakSanitizer
# ignores those and reports every other leak. scripts/test.sh exports the same for test discovery.
set(VELLUMOR_LSAN_OPTIONS "suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")

function(vellumor_test)
  cmake_parse_arguments(ARG "" "NAME;LABEL" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  set_target_properties(${ARG_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock vellumor_warnings)
  if(NOT ARG_SOURCES MATCHES "TestMain")
    target_link_libraries(${ARG_NAME} PRIVATE GTest::gtest_main)
  endif()
  target_compile_definitions(${ARG_NAME} PRIVATE
    VELLUMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELLUMOR_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  if(ARG_LABEL STREQUAL "gui")
    set_target_properties(${ARG_NAME} PROPERTIES
      CROSSCOMPILING_EMULATOR "xvfb-run;-a;-s;-screen 0 1280x1024x24")
  endif()
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "LSAN_OPTIONS=${VELLUMOR_LSAN_OPTIONS}"
    DISCOVERY_TIMEOUT 60)
endfunction()
