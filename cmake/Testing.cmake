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

# The toolkit's base half for every test (so that all tests can share one precompiled header, the
# headless ones included: its inline code refers to the toolkit), and that header: GoogleTest, the
# standard library and the toolkit's base headers, parsed once for all tests. Made by the first
# test, so that they see every compile option the top level sets. The header only with clang:
# GCC's precompiled headers of these made a parallel build slower.
function(_vellumor_test_common)
  if(TARGET vellumor_test_flags)
    return()
  endif()
  add_library(vellumor_test_flags INTERFACE)
  target_link_libraries(vellumor_test_flags INTERFACE vellumor_wx_base)
  target_compile_definitions(vellumor_test_flags INTERFACE
    VELLUMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELLUMOR_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  target_include_directories(vellumor_test_flags INTERFACE ${PROJECT_SOURCE_DIR})
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_library(vellumor_test_pch OBJECT ${PROJECT_SOURCE_DIR}/tests/TestPrecompiled.cpp)
    target_link_libraries(vellumor_test_pch PRIVATE GTest::gtest GTest::gmock vellumor_test_flags
                          vellumor_warnings)
    # Without the timestamp, ccache can tell an unchanged header from a rebuilt one.
    target_compile_options(vellumor_test_pch PRIVATE -Xclang -fno-pch-timestamp)
    target_precompile_headers(vellumor_test_pch PRIVATE
      <gtest/gtest.h> <gmock/gmock.h>
      <algorithm> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <fstream> <functional>
      <map> <memory> <optional> <random> <string> <string_view> <thread> <vector>
      <wx/defs.h> <wx/string.h> <wx/object.h> <wx/event.h> <wx/xml/xml.h>)
  endif()
endfunction()

# A test whose own target adds compile definitions (set after vellumor_test returns) compiles
# without the shared header: clang refuses a precompiled header built with other macros.
function(_vellumor_test_use_pch target)
  get_target_property(defs ${target} COMPILE_DEFINITIONS)
  if(NOT defs)
    target_precompile_headers(${target} REUSE_FROM vellumor_test_pch)
  endif()
endfunction()

# The test mains (a source named *TestMain.cpp) are compiled once each and linked into every
# test that names them.
function(_vellumor_test_main_objects out)
  set(sources)
  foreach(src ${ARGN})
    if(src MATCHES "TestMain\\.cpp$")
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
      string(MAKE_C_IDENTIFIER "vellumor_main_${rel}" main)
      if(NOT TARGET ${main})
        add_library(${main} OBJECT ${src})
        target_link_libraries(${main} PRIVATE GTest::gtest vellumor_test_flags vellumor_warnings)
        if(TARGET vellumor_test_pch)
          target_precompile_headers(${main} REUSE_FROM vellumor_test_pch)
        endif()
      endif()
      list(APPEND sources $<TARGET_OBJECTS:${main}>)
    else()
      list(APPEND sources ${src})
    endif()
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(vellumor_test)
  cmake_parse_arguments(ARG "" "NAME;LABEL" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  _vellumor_test_common()
  _vellumor_test_main_objects(sources ${ARG_SOURCES})
  add_executable(${ARG_NAME} ${sources})
  set_target_properties(${ARG_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock vellumor_warnings
                        vellumor_test_flags)
  if(NOT ARG_SOURCES MATCHES "TestMain")
    target_link_libraries(${ARG_NAME} PRIVATE GTest::gtest_main)
  endif()
  if(TARGET vellumor_test_pch)
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _vellumor_test_use_pch ${ARG_NAME})")
  endif()
  if(ARG_LABEL STREQUAL "gui")
    set_target_properties(${ARG_NAME} PROPERTIES
      CROSSCOMPILING_EMULATOR "xvfb-run;-a;-s;-screen 0 1280x1024x24")
  endif()
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "LSAN_OPTIONS=${VELLUMOR_LSAN_OPTIONS}"
    DISCOVERY_TIMEOUT 60)
endfunction()
