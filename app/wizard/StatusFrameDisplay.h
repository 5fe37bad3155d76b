// The status display that the model's long operations ask for, shown as a CStatusFrame.
#pragma once

#include "wxutil/StatusDisplay.h"

namespace jek {

class CStatusFrameProvider : public IStatusDisplayProvider {
public:
    // Shows a status frame: the skin picture and the label, laid out and centred, then lets
    // pending events run until the display has painted it (a second at most). Every other window
    // is disabled until the frame has gone. Without the frame's resource nothing shows.
    std::unique_ptr<IStatusDisplay> ShowStatus(wxWindow* parent, const wxString& label,
                                               const wxString& bitmapName,
                                               bool showProgress) override;
    // The same frame shown without the keyboard and beside the enabled windows, at once.
    std::unique_ptr<IStatusDisplay> ShowNotice(wxWindow* parent, const wxString& label,
                                               const wxString& bitmapName) override;
};

// Installs the process-wide provider as the status display of the model.
void InstallStatusFrames();

}  // namespace jek
