# Test helper: every test folder states its suites and their labels in one call.
#   vellumor_test_folder(<prefix> DEPENDS <libraries...> [TOOLKIT]
#                        [UNIT <suites...>] [NET <suites...>] [GUI <suites...>]
#                        [NET_GUI <suites...>])
# Each label's suites become one GoogleTest program, <prefix>_<label>_tests in <build>/tests, and
# CTest runs every suite as a process of its own, so a crash stays local to its suite and
# `ctest -R <Suite>` selects a suite as before.
#   UNIT  headless and offline
#   NET   talks to servers on the loopback
#   GUI   opens windows or paints: each test runs on a display no other test uses meanwhile
#         (tests/support/on-display.sh: one of the Xvfb servers scripts/test.sh starts, handed
#         out by CTest as the resource "display", else a server of its own), so simulated input
#         never lands on another test's window when CTest runs jobs in parallel; it finds the
#         skin rendered into the build tree, as the program does
#   NET_GUI  both: labelled net and gui, run as GUI suites
# The headless suites get GoogleTest's own main, or with TOOLKIT the toolkit's base main
# (tests/support/ToolkitTestMain.cpp); GUI suites get tests/support/GuiTestMain.cpp. Every *Test.cpp
# below the folder (less the subfolders with a CMakeLists.txt of their own) must be listed: a suite
# left out fails the configuration instead of silently not running.

if(NOT VELLUMOR_TESTS)
  return()
endif()

find_package(GTest REQUIRED)

# The toolkit's libraries (fontconfig, dbus, GLib, GTK) keep allocations until exit; LeakSanitizer
# ignores those and reports every other leak. scripts/test.sh exports the same for test discovery.
set(VELLUMOR_LSAN_OPTIONS "suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")

set(_VELLUMOR_TEST_SUPPORT ${PROJECT_SOURCE_DIR}/tests/support)

# Suites that make and free millions of small objects to reach what an open reads of a file (its
# XML's elements and attributes, its entries, cells and runs), or that move megabytes of rich text
# through the clipboard and its checks, or that import, fill, save and open again contents of
# thousands of items and packages of texts at their limit (the long contents, in the program's
# windows and in a job of their own, and the refusals at the texts' limit): the sanitizer's
# quarantine of freed memory doubles their memory, and the fill of each allocation and the stack
# kept for it add a sixth to a third to their time, which on a busy machine of two cores came to
# the limit of a test. They run without those; every check of the accesses themselves stays, and
# the same code runs with all of them in the smaller suites. A job or measured child of such a
# suite runs as it does.
set(VELLUMOR_VOLUME_SUITES
  EverySavedProjectXmlTest EverySavedProjectXmlRefusedTest EverySavedProjectCountsTest
  EverySavedProjectEntriesTest EverySavedProjectEntriesRefusedTest EverySavedProjectCellsTest
  EverySavedProjectTextsTest ContentPastTheOpensLimitsRefusedTest ContentAtTheOpensLimitsTest
  ImportStopsAtTheLimitTest ImportStopsAtTheElementsLimitTest OneRefusalOneMessageGuiTest
  LongContentNeverTrapsGuiTest LongContentPastTheTablesGuiTest LongContentThemeRefusedGuiTest
  LongContentInOneTableGuiTest LongContentProjectTest TableEditorKeepsSharedTextsTest
  RefusedFillChangesNothingTest RefusedInsertLeavesNoElementTest PackageTextsLimitTest
  ThemeRefusedOnlyWhereTheSaveWouldBeTest TableOfContentsRefusedWithItsStatusFirstGuiTest
  LongTextOkWithItsStatusFirstGuiTest EveryTargetCountedAsSavedTest)
set(VELLUMOR_VOLUME_ASAN_OPTIONS "quarantine_size_mb=0:malloc_context_size=0:max_malloc_fill_size=0")

# What every test compiles with: the toolkit's base half (its inline code is in the shared
# precompiled header, so even the headless tests link it), the source root on the include path and
# the folders of the sources and fixtures. Made by the first test folder, so that it sees every
# compile option the top level sets.
function(_vellumor_test_common)
  if(TARGET vellumor_test_flags)
    return()
  endif()
  add_library(vellumor_test_flags INTERFACE)
  target_link_libraries(vellumor_test_flags INTERFACE vellumor_wx_base GTest::gtest GTest::gmock
                        vellumor_warnings)
  target_compile_definitions(vellumor_test_flags INTERFACE
    VELLUMOR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VELLUMOR_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    VELLUMOR_TEST_LIMIT_SECONDS=${VELLUMOR_TEST_LIMIT})
  target_include_directories(vellumor_test_flags INTERFACE ${PROJECT_SOURCE_DIR})
  # The tests' own code compiles without the undefined-behaviour checks: the program's libraries
  # keep them (the tests run through them), while in a test object they made a third of the
  # compile time, mostly for GoogleTest's macros. AddressSanitizer stays on everywhere.
  if(VELLUMOR_SANITIZE MATCHES "undefined")
    target_compile_options(vellumor_test_flags INTERFACE -fno-sanitize=undefined)
  endif()

  # The precompiled headers, parsed once for all tests (clang only: see vellumor_precompile):
  # GoogleTest, the standard library and the toolkit's base for every test, and the toolkit's
  # windows and drawing on top of that for the GUI programs.
  set(base <gtest/gtest.h> <gmock/gmock.h>
      <algorithm> <cmath> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem> <fstream>
      <functional> <map> <memory> <optional> <random> <set> <string> <string_view> <thread>
      <vector>
      <wx/defs.h> <wx/string.h> <wx/object.h> <wx/event.h> <wx/xml/xml.h> <wx/mstream.h>
      <wx/sstream.h>)
  vellumor_precompile(vellumor_test_pch
                      LINK vellumor_test_flags HEADERS ${base})
  vellumor_precompile(vellumor_test_gui_pch
                      LINK vellumor_test_flags vellumor_wx
                      HEADERS ${base} ${VELLUMOR_WX_DRAW_HEADERS} ${VELLUMOR_WX_WINDOW_HEADERS} <wx/app.h> <wx/frame.h>
                      <wx/panel.h> <wx/richtext/richtextbuffer.h> <wx/xrc/xmlres.h>)

  # The test mains, compiled once each.
  add_library(vellumor_test_main_toolkit OBJECT ${_VELLUMOR_TEST_SUPPORT}/ToolkitTestMain.cpp)
  target_link_libraries(vellumor_test_main_toolkit PRIVATE vellumor_test_flags)
  vellumor_use_precompiled(vellumor_test_main_toolkit vellumor_test_pch)
  # The GUI main carries the tests' event waits, which talk to GDK for their round trip to the
  # display, and the waits for a window manager, which talk to the display itself.
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(VELLUMOR_TEST_GTK3 REQUIRED IMPORTED_TARGET GLOBAL gtk+-3.0)
  pkg_check_modules(VELLUMOR_TEST_X11 REQUIRED IMPORTED_TARGET GLOBAL x11)
  add_library(vellumor_test_main_gui OBJECT ${_VELLUMOR_TEST_SUPPORT}/GuiTestMain.cpp
                                            ${_VELLUMOR_TEST_SUPPORT}/EventPump.cpp
                                            ${_VELLUMOR_TEST_SUPPORT}/ManagerReady.cpp)
  target_link_libraries(vellumor_test_main_gui PRIVATE vellumor_test_flags vellumor_wx
                        PkgConfig::VELLUMOR_TEST_GTK3 PkgConfig::VELLUMOR_TEST_X11)
  vellumor_use_precompiled(vellumor_test_main_gui vellumor_test_gui_pch)
endfunction()

# One program of a folder's suites under one label.
function(_vellumor_test_program target label main)
  add_executable(${target} ${ARGN})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${target} PRIVATE vellumor_test_flags)
  # A program of more than one label (net_gui) gives its tests each of them.
  string(REPLACE "_" ";" labels "${label}")
  if("gui" IN_LIST labels)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:vellumor_test_main_gui>)
    target_link_libraries(${target} PRIVATE vellumor_wx PkgConfig::VELLUMOR_TEST_GTK3
                          PkgConfig::VELLUMOR_TEST_X11)
    vellumor_use_precompiled(${target} vellumor_test_gui_pch)
    add_dependencies(${target} vellumor_skin)
    set(emulator "${_VELLUMOR_TEST_SUPPORT}/on-display.sh")
    set(resources display:1)
    # The program draws with Cairo, never with OpenGL; yet GTK opens the GL driver (Mesa's
    # software renderer and LLVM, on Xvfb) at start-up to choose its visuals, a third of a window
    # test's start-up under the sanitizers. Xvfb's visuals are the same either way.
    set(environment "LSAN_OPTIONS=${VELLUMOR_LSAN_OPTIONS};GDK_GL=disable")
  else()
    set(emulator)
    set(resources)
    set(environment "LSAN_OPTIONS=${VELLUMOR_LSAN_OPTIONS}")
    if(main STREQUAL "toolkit")
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:vellumor_test_main_toolkit>)
    else()
      target_link_libraries(${target} PRIVATE GTest::gtest_main)
    endif()
    vellumor_use_precompiled(${target} vellumor_test_pch)
  endif()
  # One CTest test per suite (cmake/DiscoverSuites.cmake, run when CTest starts, so building
  # needs no display): a process per case spent more on starting the sanitizers and the toolkit
  # and on the leak scan at exit than most cases take. A crash still stays within its suite, and
  # one case runs by hand with --gtest_filter.
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  file(GENERATE OUTPUT "${include_file}" CONTENT "\
set(VELLUMOR_PROGRAM \"$<TARGET_FILE:${target}>\")
set(VELLUMOR_LISTING \"${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.txt\")
set(VELLUMOR_LABEL \"${labels}\")
set(VELLUMOR_EMULATOR \"${emulator}\")
set(VELLUMOR_LSAN_OPTIONS \"${VELLUMOR_LSAN_OPTIONS}\")
set(VELLUMOR_ENVIRONMENT \"${environment}\")
set(VELLUMOR_VOLUME_SUITES \"${VELLUMOR_VOLUME_SUITES}\")
set(VELLUMOR_VOLUME_ENVIRONMENT \"ASAN_OPTIONS=${VELLUMOR_VOLUME_ASAN_OPTIONS}\")
set(VELLUMOR_TEST_LIMIT \"${VELLUMOR_TEST_LIMIT}\")
set(VELLUMOR_RESOURCES \"${resources}\")
set(VELLUMOR_DIRECTORY \"${CMAKE_CURRENT_BINARY_DIR}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/DiscoverSuites.cmake\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

function(vellumor_test_folder prefix)
  cmake_parse_arguments(ARG "TOOLKIT" "" "DEPENDS;UNIT;NET;GUI;NET_GUI" ${ARGN})
  if(ARG_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "vellumor_test_folder(${prefix}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
  endif()
  _vellumor_test_common()
  set(main gtest)
  if(ARG_TOOLKIT)
    set(main toolkit)
  endif()

  set(listed)
  foreach(label UNIT NET GUI NET_GUI)
    if(NOT ARG_${label})
      continue()
    endif()
    string(TOLOWER ${label} lower)
    set(sources)
    foreach(src ${ARG_${label}})
      get_filename_component(src ${src} ABSOLUTE)
      if(src IN_LIST listed)
        message(FATAL_ERROR "vellumor_test_folder(${prefix}): ${src} is listed twice")
      endif()
      list(APPEND listed ${src})
      list(APPEND sources ${src})
    endforeach()
    _vellumor_test_program(${prefix}_${lower}_tests ${lower} ${main} ${sources})
    target_link_libraries(${prefix}_${lower}_tests PRIVATE ${ARG_DEPENDS})
  endforeach()

  # Every suite of the folder is listed under a label.
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  file(GLOB_RECURSE own_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(src ${found})
    set(elsewhere FALSE)
    foreach(list ${own_lists})
      get_filename_component(dir ${list} DIRECTORY)
      string(FIND ${src} "${dir}/" at)
      if(at EQUAL 0)
        set(elsewhere TRUE)
      endif()
    endforeach()
    if(NOT elsewhere AND NOT src IN_LIST listed)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${src})
      message(FATAL_ERROR "${rel} is in no test program: list it under UNIT, NET, GUI or NET_GUI in "
                          "${CMAKE_CURRENT_LIST_FILE}")
    endif()
  endforeach()
endfunction()
