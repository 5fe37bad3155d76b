// The program's message box: the toolkit's own, with its texts, buttons and look, placed by the
// program. The toolkit centres its message box on the window it belongs to by the box's size
// alone, before the window manager has framed it, so the frame's title bar pushed the box 17 to 20
// pixels below the centre. Here the box is centred on its window, title bar and borders counted:
// with the frame the manager gave the last message box (at first the frame of the window it
// belongs to), and once more with its own frame as soon as the manager has framed it.
#pragma once

#include <wx/msgdlg.h>

namespace jek {

class CPlacedMessageDialog : public wxMessageDialog {
public:
    using wxMessageDialog::wxMessageDialog;

    int ShowModal() override;
};

}  // namespace jek
