# Layering checks run when the build is configured. A library below the windows (the graphic
# model, the disc layer) may link the toolkit's drawing half, which on this toolkit is the same
# library (core) as its basic windows, but never a library that is windows only nor the GUI
# toolkit underneath: VELLUMOR_WINDOW_LIBRARY_REGEX names those. The full
# toolkit target counts as one of them. A library that gains one fails the configure, naming the
# path by which it came in.

# The libraries that are windows only: the toolkit's window libraries above core and the GUI
# toolkit underneath it, when linked directly. The toolkit's drawing half
# (cmake/Wx.cmake) is the toolkit less these.
set(VELLUMOR_WINDOW_LIBRARY_REGEX
    "wx_gtk[0-9]u?_(adv|aui|html|xrc|gl|propgrid|ribbon|stc|webview|media|qa)|(^|lib|-l|::)(gtk|gdk)[-_0-9]|::GTK")

# Every item that ends up on the link line of a program linking `target`: its own libraries and,
# recursively, the interface libraries of every target among them. Each item of `out` is the
# item followed by " <- " and the chain of targets that brought it in.
function(vellumor_link_closure target out)
  set(result)
  set(seen)
  set(queue "${target}")
  set(via_${target} "${target}")
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    set(items)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(own ${current} LINK_LIBRARIES)
      if(own)
        list(APPEND items ${own})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND items ${interface})
    endif()
    foreach(item ${items})
      # $<LINK_ONLY:x> is how a static library passes on its private libraries.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
      if(item STREQUAL "" OR item MATCHES "^\\$<")
        continue()
      endif()
      list(APPEND result "${item} <- ${via_${current}}")
      if(TARGET ${item} AND NOT item IN_LIST seen)
        set(via_${item} "${via_${current}} -> ${item}")
        list(APPEND queue ${item})
      endif()
    endforeach()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Fails the configure when `target` links the whole toolkit or a window-only library.
function(vellumor_check_no_window_libraries target)
  vellumor_link_closure(${target} closure)
  foreach(entry ${closure})
    string(REGEX REPLACE " <- .*$" "" item "${entry}")
    if(item STREQUAL "vellumor_wx" OR item MATCHES "${VELLUMOR_WINDOW_LIBRARY_REGEX}")
      message(FATAL_ERROR "${target} must not link window code, but links ${entry}")
    endif()
  endforeach()
endfunction()

# Fails the configure when `target` links a library whose name matches `above` (a library of a
# layer above it).
function(vellumor_check_not_linked target above)
  vellumor_link_closure(${target} closure)
  foreach(entry ${closure})
    string(REGEX REPLACE " <- .*$" "" item "${entry}")
    if(item MATCHES "${above}")
      message(FATAL_ERROR "${target} must not link a layer above it, but links ${entry}")
    endif()
  endforeach()
endfunction()

# The libraries of the pages and of the application, which stand above the dialogs.
set(VELLUMOR_ABOVE_DIALOGS_REGEX
    "^jek_(pages|chf|locale|inet|shell|skin|wizard|startup)$")

# The libraries below the windows (the paper formats, the project, the locale manager and the
# internet-services library stay window-free too), and the dialogs below the
# pages and the shell; the top level calls this once every target is defined.
function(vellumor_check_layers)
  foreach(target jek_wxutil jek_model jek_disc jek_formats jek_project jek_locale jek_inet)
    vellumor_check_no_window_libraries(${target})
  endforeach()
  vellumor_check_not_linked(jek_dialogs "${VELLUMOR_ABOVE_DIALOGS_REGEX}")
endfunction()
