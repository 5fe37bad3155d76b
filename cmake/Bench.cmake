# Benchmark helper: one Google Benchmark program per call, written to <build>/bench/.
#   vellumor_benchmark(NAME name SOURCES ... DEPENDS ...)
# A program gets its main() from benchmark_main unless its source defines one (BENCHMARK_MAIN):
# the static archive's main is only pulled in when nothing else provides it.

if(NOT VELLUMOR_BENCH)
  return()
endif()

find_package(benchmark REQUIRED)

function(vellumor_benchmark)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  set_target_properties(${ARG_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPENDS} benchmark::benchmark_main
                        vellumor_warnings)
endfunction()
