# Benchmark helper: one Google Benchmark program per call, written to <build>/bench/.
#   vellumor_benchmark(NAME name SOURCES ... DEPENDS ...)
# A program gets its main() from benchmark_main unless its source defines one (BENCHMARK_MAIN):
# the static archive's main is only pulled in when nothing else provides it.

if(NOT VELLUMOR_BENCH)
  return()
endif()

find_package(benchmark REQUIRED)

# Every benchmark compiles with the same options, the whole toolkit's among them, so that one
# precompiled header (the standard library, Google Benchmark and the toolkit) serves them all:
# parsing those headers was most of a benchmark's compile (clang only: see vellumor_precompile).
add_library(vellumor_bench_flags INTERFACE)
target_link_libraries(vellumor_bench_flags INTERFACE benchmark::benchmark vellumor_wx
                      vellumor_warnings)
target_compile_options(vellumor_bench_flags INTERFACE -pthread)
# The tests' loopback server and loop drivers, which some benchmarks share, end their waits by the
# limit of a test, counted from the benchmark program's start.
target_compile_definitions(vellumor_bench_flags INTERFACE
                           VELLUMOR_TEST_LIMIT_SECONDS=${VELLUMOR_TEST_LIMIT})
vellumor_precompile(vellumor_bench_pch LINK vellumor_bench_flags
                    HEADERS ${VELLUMOR_STD_HEADERS} <benchmark/benchmark.h>
                            ${VELLUMOR_WX_BASE_HEADERS} ${VELLUMOR_WX_DRAW_HEADERS}
                            ${VELLUMOR_WX_WINDOW_HEADERS})

function(vellumor_benchmark)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  set_target_properties(${ARG_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPENDS} benchmark::benchmark_main
                        vellumor_bench_flags)
  vellumor_use_precompiled(${ARG_NAME} vellumor_bench_pch)
endfunction()
