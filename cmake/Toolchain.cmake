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

# Precompiled headers, with clang only: its precompiled toolkit headers made a build 2.6x faster,
# GCC's made a parallel build slower. A header is precompiled once by an object library of its own
# and reused by every target compiled with the same options (optimisation level included: clang
# refuses a header precompiled at another level; extra macro definitions it accepts).
#   vellumor_precompile(<name> LINK <targets for include paths and options...> HEADERS <headers...>)
#   vellumor_use_precompiled(<target> <name>)
set(_VELLUMOR_PCH_SOURCE ${CMAKE_BINARY_DIR}/vellumor_pch.cpp)
file(CONFIGURE OUTPUT ${_VELLUMOR_PCH_SOURCE} CONTENT "// Compiled to make a precompiled header.\n")

function(vellumor_precompile name)
  cmake_parse_arguments(ARG "" "" "LINK;OPTIONS;HEADERS" ${ARGN})
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  add_library(${name} OBJECT ${_VELLUMOR_PCH_SOURCE})
  target_link_libraries(${name} PRIVATE ${ARG_LINK})
  # Without the timestamp, ccache can tell an unchanged header from a rebuilt one.
  target_compile_options(${name} PRIVATE ${ARG_OPTIONS} -Xclang -fno-pch-timestamp)
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

function(vellumor_use_precompiled target name)
  if(TARGET ${name})
    target_precompile_headers(${target} REUSE_FROM ${name})
  endif()
endfunction()

# The standard library headers most of the sources include, and the toolkit's on top of them: its
# base half (strings, XML, streams), its drawing half (no window header, as the libraries below the
# windows may name none) and the windows.
set(VELLUMOR_STD_HEADERS
    <algorithm> <array> <atomic> <cerrno> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib>
    <cstring> <functional> <limits> <map> <memory> <mutex> <optional> <string> <string_view>
    <utility> <vector>)
set(VELLUMOR_WX_BASE_HEADERS
    <wx/defs.h> <wx/string.h> <wx/object.h> <wx/event.h> <wx/arrstr.h> <wx/filename.h>
    <wx/log.h> <wx/stream.h> <wx/mstream.h> <wx/xml/xml.h>)
set(VELLUMOR_WX_DRAW_HEADERS
    <wx/gdicmn.h> <wx/colour.h> <wx/pen.h> <wx/brush.h> <wx/font.h> <wx/bitmap.h> <wx/image.h>
    <wx/dc.h> <wx/dcmemory.h> <wx/graphics.h>)
set(VELLUMOR_WX_WINDOW_HEADERS <wx/dcclient.h> <wx/settings.h> <wx/window.h>)

# The libraries' precompiled header for the toolkit half they use (a library never sees the
# headers of a half it does not link), made by the first library that needs it.
function(_vellumor_library_pch name)
  set(pch vellumor_library_pch)
  set(link)
  set(headers ${VELLUMOR_STD_HEADERS})
  if(vellumor_wx IN_LIST ARGN)
    set(pch vellumor_library_wx_pch)
    set(link vellumor_wx)
    list(APPEND headers ${VELLUMOR_WX_BASE_HEADERS} ${VELLUMOR_WX_DRAW_HEADERS}
         ${VELLUMOR_WX_WINDOW_HEADERS})
  elseif(vellumor_wx_draw IN_LIST ARGN)
    set(pch vellumor_library_wx_draw_pch)
    set(link vellumor_wx_draw)
    list(APPEND headers ${VELLUMOR_WX_BASE_HEADERS} ${VELLUMOR_WX_DRAW_HEADERS})
  elseif(vellumor_wx_base IN_LIST ARGN)
    set(pch vellumor_library_wx_base_pch)
    set(link vellumor_wx_base)
    list(APPEND headers ${VELLUMOR_WX_BASE_HEADERS})
  endif()
  if(NOT TARGET ${pch})
    vellumor_precompile(${pch} LINK ${link} vellumor_warnings
                        OPTIONS ${VELLUMOR_FUZZ_COVERAGE} ${VELLUMOR_FUZZ_OPTIMIZE} -pthread
                        HEADERS ${headers})
  endif()
  vellumor_use_precompiled(${name} ${pch})
endfunction()

# Every library of the project is a static library per folder. All of them compile with -pthread
# (the toolkit's and GLib's flags bring it to most), so that one precompiled header serves them.
function(vellumor_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;SYSTEM_DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} ${ARG_SYSTEM_DEPENDS} PRIVATE vellumor_warnings)
  target_compile_options(${name} PRIVATE ${VELLUMOR_FUZZ_COVERAGE} ${VELLUMOR_FUZZ_OPTIMIZE} -pthread)
  _vellumor_library_pch(${name} ${ARG_SYSTEM_DEPENDS})
endfunction()
