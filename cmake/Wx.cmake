# wxWidgets 3.2 as two INTERFACE targets, so a library states which half of the toolkit it needs:
#   vellumor_wx_base  base and xml only: strings, configuration, XML, streams. No windows, no
#                     display: libraries linking only this one build and test headless.
#   vellumor_wx_draw  the base half plus core and richtext: drawing objects (DCs, bitmaps, images,
#                     pens, fonts) and the rich-text buffer. The toolkit builds these into the
#                     same libraries as its windows, so this half links core; what it leaves out
#                     are the libraries that are only windows (html, xrc, aui, adv, ...). The
#                     model links this half, never the whole.
#   vellumor_wx       the whole toolkit the program uses (core, adv, html, xrc, richtext, aui and
#                     the two above; in 3.2 adv is part of core).
# find_package gives variables, not a target; the include directories are SYSTEM ones so that
# -Wall -Wextra apply to our code only. The toolkit is looked up once per configure: the base
# half is the whole less the libraries of the GUI port (wx_gtk3u_*), with the same flags.

find_package(wxWidgets 3.2 REQUIRED COMPONENTS base core xml adv html xrc richtext aui)

function(_vellumor_wx_target target)
  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(${target} INTERFACE ${wxWidgets_DEFINITIONS})
  target_compile_options(${target} INTERFACE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(${target} INTERFACE ${ARGN})
endfunction()

set(_vellumor_wx_base_libraries ${wxWidgets_LIBRARIES})
list(FILTER _vellumor_wx_base_libraries EXCLUDE REGEX "wx_gtk")
_vellumor_wx_target(vellumor_wx_base ${_vellumor_wx_base_libraries})
set(_vellumor_wx_draw_libraries ${wxWidgets_LIBRARIES})
list(FILTER _vellumor_wx_draw_libraries EXCLUDE REGEX "${VELLUMOR_WINDOW_LIBRARY_REGEX}")
_vellumor_wx_target(vellumor_wx_draw ${_vellumor_wx_draw_libraries})
_vellumor_wx_target(vellumor_wx ${wxWidgets_LIBRARIES})
