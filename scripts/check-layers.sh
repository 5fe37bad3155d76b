#!/usr/bin/env bash
# Checks the includes against the layer order: what sits below the windows names no window
# header, and no folder includes from a folder above it. Prints every offending line and exits 1
# when there is one.
#   bash scripts/check-layers.sh [source root]
set -uo pipefail

root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
status=0

# Lines of the folder's sources whose #include matches the pattern are faults; a fourth argument
# names a subfolder that is a layer of its own and is checked apart.
forbid() {
  local folder=$1 pattern=$2 why=$3 own=${4:-}
  [ -d "$root/$folder" ] || return 0
  local found
  found=$(grep -rnE --include='*.h' --include='*.cpp' ${own:+--exclude-dir="$own"} "^[[:space:]]*#[[:space:]]*include[[:space:]]*$pattern" \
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
forbid formats "$window" "formats/ names a window header" dialogs
forbid project "$window" "project/ names a window header" pages
forbid app/locale "$window" "app/locale names a window header"
forbid app/inet "$window" "app/inet names a window header"

# Each folder includes only from the folders below it.
forbid wxutil '"(model|editor|controls|formats|printout|project|media|app)/' "wxutil/ includes from above it"
forbid model '"(editor|controls|formats|printout|project|media|app)/' "model/ includes from above it"
forbid media/disc '"(model|editor|controls|formats|printout|project|app)/' "media/disc includes from above it"
forbid app/inet '"(model|editor|controls|formats|printout|project|media|app/(chf|locale|shell|skin|wizard|dialogs))/' "app/inet includes from above it"
forbid formats '"(editor|controls|printout|project|app)/' "formats/ includes from above it" dialogs
# The formats dialog and its editor are windows over the controls, the editor and the formats;
# the printout, the project and the application stand above them.
forbid formats/dialogs '"(printout|project|app)/' "formats/dialogs includes from above it"
forbid project '"(editor|controls|printout|app)/' "project/ includes from above it" pages
# The project's pages are windows over the editor, the controls and the project; only the
# application stands above them.
forbid project/pages '"app/' "project/pages includes from above it"
# The disc subsystem's windows stand over the disc layer, the CD-database client and the
# controls; the project, its pages and the application stand above them.
forbid media/dialogs '"(formats|printout|project|app)/' "media/dialogs includes from above it"

# The program's start-up stands above everything: no library includes it.
for folder in foundation wxutil model editor formats media project controls printout \
              app/chf app/locale app/inet app/shell app/skin app/wizard app/dialogs; do
  forbid "$folder" '"app/startup/' "$folder includes the program's start-up"
done

exit $status
