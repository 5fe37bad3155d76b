# libFuzzer helper: one fuzz target per call, written to <build>/fuzz/.
#   vellumor_fuzzer(NAME name SOURCES ... DEPENDS ...)
# Only clang has libFuzzer; the test build (scripts/build.sh test) is a clang build with it on.

if(NOT VELLUMOR_FUZZ)
  return()
endif()

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "VELLUMOR_FUZZ needs clang: configure the build directory with "
                      "CC=clang CXX=clang++ (found ${CMAKE_CXX_COMPILER_ID}).")
endif()

# Coverage instrumentation for every library of the build, so the fuzzer is guided by the code it
# exercises and not only by the target's own file. Only the libraries and the fuzz targets carry
# it (vellumor_library): the fuzzers never run test or benchmark code, whose objects it made a
# third larger and slower to compile. A Debug build keeps its asserts; the libraries and the fuzz
# targets get -O1, fast enough to explore, while the tests and benchmarks of the same build stay
# at -O0, which compiles in half the time.
set(VELLUMOR_FUZZ_COVERAGE -fsanitize=fuzzer-no-link)
set(VELLUMOR_FUZZ_OPTIMIZE $<$<CONFIG:Debug>:-O1>)

# "fuzzers" builds the fuzz targets and only the libraries they link, not the whole program.
add_custom_target(fuzzers)

function(vellumor_fuzzer)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  set_target_properties(${ARG_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPENDS} vellumor_warnings)
  # Compiled as the libraries are, so the libraries' precompiled standard headers serve it too.
  target_compile_options(${ARG_NAME} PRIVATE ${VELLUMOR_FUZZ_COVERAGE} ${VELLUMOR_FUZZ_OPTIMIZE} -pthread)
  vellumor_use_precompiled(${ARG_NAME} vellumor_library_pch)
  target_link_options(${ARG_NAME} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzzers ${ARG_NAME})
endfunction()
