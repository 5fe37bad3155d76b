// The modifier keys as the drag controllers read them: at the moment of use, from the system,
// never from a mouse event, so that pressing or releasing one changes a running drag at once.
// Tests without a keyboard install a reader of their own.
#pragma once

#include <wx/defs.h>

namespace jek {

using ModifierKeyReader = bool (*)(wxKeyCode key);

// Whether WXK_ALT, WXK_CONTROL or WXK_SHIFT is held now, through the installed reader.
bool IsModifierKeyDown(wxKeyCode key);
// Installs the reader (null puts back the system's, wxGetKeyState); returns the one before.
ModifierKeyReader SetModifierKeyReader(ModifierKeyReader reader);

}  // namespace jek
