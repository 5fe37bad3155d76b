# libFuzzer helper: one fuzz target per call, written to <build>/fuzz/.
#   vellumor_fuzzer(NAME name SOURCES ... DEPENDS ...)
# Only clang has libFuzzer, so fuzzing lives in a build of its own (see scripts/test.sh).

if(NOT VELLUMOR_FUZZ)
  return()
endif()

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "VELLUMOR_FUZZ needs clang: configure a separate build directory with "
                      "CC=clang CXX=clang++ (found ${CMAKE_CXX_COMPILER_ID}).")
endif()

# Coverage instrumentation for every library of the build, so the fuzzer is guided by the code it
# exercises and not only by the target's own file. A Debug build keeps its asserts; -O1 makes it
# fast enough to explore.
add_compile_options(-fsanitize=fuzzer-no-link $<$<CONFIG:Debug>:-O1>)

# "fuzzers" builds the fuzz targets and only the libraries they link, not the whole program.
add_custom_target(fuzzers)

function(vellumor_fuzzer)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  set_target_properties(${ARG_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPENDS} vellumor_warnings)
  target_link_options(${ARG_NAME} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzzers ${ARG_NAME})
endfunction()
