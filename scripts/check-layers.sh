#!/usr/bin/env bash
# Checks the includes against the layer order: what sits below the windows names no window
# header, and no folder includes from a folder above it. Prints every offending line and exits 1
# when there is one.
#   bash scripts/check-layers.sh [source root]
set -uo pipefail

root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
status=0

# Lines of the folder's sources whose #include matches the pattern are faults.
forbid() {
  local folder=$1 pattern=$2 why=$3
  [ -d "$root/$folder" ] || return 0
  local found
  found=$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*$pattern" \
          "$root/$folder")
  if [ -n "$found" ]; then
    echo "$why:"
    echo "$found" | sed "s#^$root/#  #"
    status=1
  fi
}

# The toolkit's headers of windows, controls, menus, dialogs and the application object, and the
# GUI toolkit's own. Drawing headers (dc, bitmap, image, graphics, dcclient for the effect
# contexts) and the rich-text buffer are not windows.
window='<(wx/(window|nonownedwnd|toplevel|frame|dialog|panel|control|menu|menuitem|toolbar|tbarbase|listctrl|listbox|treectrl|app|msgdlg|filedlg|dirdlg|button|bmpbuttn|textctrl|stattext|statbmp|sizer|statusbr|scrolwin|notebook|choice|combobox|checkbox|radiobut|spinctrl|slider|gauge|popupwin|uiaction|richtext/richtextctrl)\.h|wx/(aui|html|xrc|propgrid|stc)/|gtk/|gdk/)'
forbid model "$window" "model/ names a window header"
forbid media/disc "$window" "media/disc names a window header"
forbid formats "$window" "formats/ names a window header"
forbid project "$window" "project/ names a window header"
forbid app/locale "$window" "app/locale names a window header"
forbid app/inet "$window" "app/inet names a window header"

# The folders in link order, lowest first: each includes only from the folders before it. The
# media folders stand side by side and the disc layer keeps below the model (its rule follows).
order=(foundation wxutil model editor formats media project printout controls dialogs pages app)
for ((i = 0; i < ${#order[@]} - 1; i++)); do
  above=$(IFS='|'; echo "${order[*]:i+1}")
  forbid "${order[i]}" "\"($above)/" "${order[i]}/ includes from above it"
done
forbid media/disc '"(model|editor|formats|project|printout|controls|dialogs|pages|app)/' \
  "media/disc includes from above it"
# The window-free parts of the application include nothing of its windows.
forbid app/inet '"(model|editor|formats|media|project|printout|controls|dialogs|pages|app/(chf|locale|shell|skin|wizard))/' "app/inet includes from above it"

# The program's start-up stands above everything: no library includes it.
for folder in foundation wxutil model editor formats media project printout controls dialogs pages \
              app/chf app/locale app/inet app/shell app/skin app/wizard; do
  forbid "$folder" '"app/startup/' "$folder includes the program's start-up"
done

exit $status
