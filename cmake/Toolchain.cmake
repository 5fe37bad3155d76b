# Compiler settings shared by every target of the project.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

# lld links the sanitized test programs several times faster than the default linker.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  find_program(VELLUMOR_LLD ld.lld)
  if(VELLUMOR_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Warnings apply to our own code only; third-party headers come in as SYSTEM includes.
add_library(vellumor_warnings INTERFACE)
target_compile_options(vellumor_warnings INTERFACE -Wall -Wextra)

if(VELLUMOR_SANITIZE)
  add_compile_options(-fsanitize=${VELLUMOR_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=${VELLUMOR_SANITIZE})
endif()

# Every library of the project is a static library per folder.
function(vellumor_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;SYSTEM_DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} ${ARG_SYSTEM_DEPENDS} PRIVATE vellumor_warnings)
  target_compile_options(${name} PRIVATE ${VELLUMOR_FUZZ_OPTIMIZE})
endfunction()
