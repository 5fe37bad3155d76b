#!/usr/bin/env bash
# The layer checks pass on the tree and fail when a fault is put in: the include check on a copy
# of the tree with one bad include, the link check on small CMake projects whose library links
# one library each.
#   bash tests/layers/LayersTest.sh <source root> <scratch folder>
set -uo pipefail

root=$1
scratch=$2
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if ! bash "$root/scripts/check-layers.sh" "$root"; then
  fail "the tree breaks its layers"
fi

rm -rf "$scratch"
mkdir -p "$scratch"

# Each case: the folder, the file in it and the include it gains.
include_cases=(
  "model|Bad.h|#include <wx/frame.h>"
  "model|Bad.cpp|  #  include <wx/menu.h>"
  "model|Bad.h|#include <gtk/gtk.h>"
  "model|Bad.cpp|#include \"editor/View.h\""
  "media/disc|Bad.cpp|#include <wx/msgdlg.h>"
  "media/disc|Bad.cpp|#include \"model/GraphicDocument.h\""
  "wxutil|Bad.cpp|#include \"model/Geometry.h\""
  "formats|Bad.cpp|#include \"project/Project.h\""
  "formats|Bad.cpp|#include \"controls/WizardPage.h\""
  "formats|Bad.h|#include <wx/dialog.h>"
  "project|Bad.cpp|#include <wx/msgdlg.h>"
  "project|Bad.cpp|#include <wx/app.h>"
  "controls|Bad.cpp|#include \"dialogs/FormatsDialog.h\""
  "dialogs|Bad.cpp|#include \"pages/TargetPanel.h\""
  "dialogs|Bad.cpp|#include \"app/shell/ZindarexApp.h\""
  "app/inet|Bad.cpp|#include <wx/msgdlg.h>"
  "app/inet|Bad.cpp|#include \"app/shell/ZindarexApp.h\""
  "app/locale|Bad.h|#include <wx/dialog.h>"
  "dialogs|Bad.cpp|#include \"pages/ContentPanel.h\""
  "pages|Bad.cpp|#include \"app/wizard/StatusFrame.h\""
  "media/freedb|Bad.cpp|#include \"project/Project.h\""
  "printout|Bad.cpp|#include \"controls/WizardPage.h\""
)
for entry in "${include_cases[@]}"; do
  IFS='|' read -r folder file line <<<"$entry"
  tree=$scratch/tree
  rm -rf "$tree"
  mkdir -p "$tree/$folder"
  echo "$line" >"$tree/$folder/$file"
  if bash "$root/scripts/check-layers.sh" "$tree" >/dev/null; then
    fail "the include check lets $folder/$file have: $line"
  fi
done
# The drawing headers and the rich-text buffer are allowed below the windows.
rm -rf "$scratch/tree"
mkdir -p "$scratch/tree/model"
printf '#include <wx/dcclient.h>\n#include <wx/bitmap.h>\n#include <wx/richtext/richtextbuffer.h>\n' \
  >"$scratch/tree/model/Good.h"
if ! bash "$root/scripts/check-layers.sh" "$scratch/tree" >/dev/null; then
  fail "the include check refuses drawing headers"
fi

# Each case: what the library links, and whether the check passes.
link_cases=(
  "-lwx_gtk3u_core-3.2;-lwx_baseu-3.2|pass"
  "-lwx_gtk3u_richtext-3.2|pass"
  "PkgConfig::GLIB|pass"
  "-lwx_gtk3u_aui-3.2|fail"
  "-lwx_gtk3u_html-3.2|fail"
  "-lwx_gtk3u_xrc-3.2|fail"
  "/usr/lib/x86_64-linux-gnu/libgtk-3.so|fail"
  "-lgtk-3|fail"
  "PkgConfig::GTK3|fail"
  "vellumor_wx|fail"
  "indirect|fail"
)
for entry in "${link_cases[@]}"; do
  IFS='|' read -r links expected <<<"$entry"
  project=$scratch/project
  rm -rf "$project"
  mkdir -p "$project"
  cat >"$project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(LinkCheck NONE)
include($root/cmake/Layers.cmake)
add_library(vellumor_wx INTERFACE)
add_library(windows INTERFACE)
target_link_libraries(windows INTERFACE -lwx_gtk3u_aui-3.2)
add_library(middle INTERFACE)
target_link_libraries(middle INTERFACE \$<LINK_ONLY:windows>)
add_library(below INTERFACE)
if("$links" STREQUAL "indirect")
  target_link_libraries(below INTERFACE middle)
else()
  target_link_libraries(below INTERFACE "$links")
endif()
vellumor_check_no_window_libraries(below)
CMAKE
  if cmake -S "$project" -B "$project/build" >"$project/log" 2>&1; then
    result=pass
  else
    result=fail
  fi
  if [ "$result" != "$expected" ]; then
    fail "the link check gives $result for $links"
    cat "$project/log"
  fi
done

# The dialogs link nothing of the shell or the pages, also through another library; the controls
# and the disc layer are allowed.
above_cases=(
  "jek_controls;jek_disc|pass"
  "jek_shell|fail"
  "jek_pages|fail"
  "indirect|fail"
)
for entry in "${above_cases[@]}"; do
  IFS='|' read -r links expected <<<"$entry"
  project=$scratch/above
  rm -rf "$project"
  mkdir -p "$project"
  cat >"$project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(AboveCheck NONE)
include($root/cmake/Layers.cmake)
foreach(name jek_controls jek_disc jek_shell jek_pages jek_wizard)
  add_library(\${name} INTERFACE)
endforeach()
target_link_libraries(jek_wizard INTERFACE jek_shell)
add_library(dialogs_lib INTERFACE)
if("$links" STREQUAL "indirect")
  target_link_libraries(jek_controls INTERFACE \$<LINK_ONLY:jek_wizard>)
  target_link_libraries(dialogs_lib INTERFACE jek_controls)
else()
  target_link_libraries(dialogs_lib INTERFACE "$links")
endif()
vellumor_check_not_linked(dialogs_lib "\${VELLUMOR_ABOVE_DIALOGS_REGEX}")
CMAKE
  if cmake -S "$project" -B "$project/build" >"$project/log" 2>&1; then
    result=pass
  else
    result=fail
  fi
  if [ "$result" != "$expected" ]; then
    fail "the layer-above check gives $result for $links"
    cat "$project/log"
  fi
done

rm -rf "$scratch"
if [ $failures -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "layer checks: all cases as expected"
