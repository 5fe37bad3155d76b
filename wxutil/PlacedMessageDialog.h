// The program's message box: the toolkit's own, with its texts, buttons and look, placed by the
// program. The toolkit centres its message box on the window it belongs to by the box's size
// alone, so the frame's title bar pushed the box 17 to 20 pixels below the centre. Here the box is
// centred on its window, title bar and borders counted, before it shows (FramePlacement).
#pragma once

#include <wx/msgdlg.h>

namespace jek {

class CPlacedMessageDialog : public wxMessageDialog {
public:
    using wxMessageDialog::wxMessageDialog;

    int ShowModal() override;
};

}  // namespace jek
