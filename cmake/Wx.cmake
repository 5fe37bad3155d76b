# wxWidgets 3.2 as two INTERFACE targets, so a library states which half of the toolkit it needs:
#   vellumor_wx_base  base and xml only: strings, configuration, XML, streams. No windows, no
#                     display: libraries linking only this one build and test headless.
#   vellumor_wx       the whole toolkit the program uses (core, adv, html, xrc, richtext, aui and
#                     the two above; in 3.2 adv is part of core).
# find_package gives variables, not a target; the include directories are SYSTEM ones so that
# -Wall -Wextra apply to our code only.

function(_vellumor_wx_target target)
  find_package(wxWidgets 3.2 REQUIRED COMPONENTS ${ARGN})
  add_library(${target} INTERFACE)
  target_include_directories(${target} SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
  target_compile_definitions(${target} INTERFACE ${wxWidgets_DEFINITIONS})
  target_compile_options(${target} INTERFACE ${wxWidgets_CXX_FLAGS})
  target_link_libraries(${target} INTERFACE ${wxWidgets_LIBRARIES})
endfunction()

_vellumor_wx_target(vellumor_wx_base base xml)
_vellumor_wx_target(vellumor_wx base core xml adv html xrc richtext aui)
