# Extra wiring for core_URIGlibDiffTest. Include it from tests/foundation/core/CMakeLists.txt
# after the loop that creates the test executables:
#   include(${CMAKE_CURRENT_SOURCE_DIR}/URIGlibDiffTest.cmake)
#
# Links GLib into the test and turns on its comparison with g_uri_parse and
# g_uri_resolve_relative; without this file the test only reports itself skipped.

if(TARGET core_URIGlibDiffTest)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0)
  target_link_libraries(core_URIGlibDiffTest PRIVATE PkgConfig::GLIB)
  target_compile_definitions(core_URIGlibDiffTest PRIVATE VELLUMOR_HAVE_GLIB=1)
endif()
