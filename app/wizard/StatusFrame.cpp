#include "app/wizard/StatusFrame.h"

#include <wx/xrc/xmlres.h>

#include "controls/ResourceControls.h"
#include "wxutil/WXError.h"

namespace jek {

CStatusFrame::CStatusFrame(wxWindow* parent, bool showProgress) {
    if (!wxXmlResource::Get()->LoadFrame(this, parent, wxS("StatusFrame"))) {
        throw wxutil::CWXError(wxS("CStatusFrame: the resource StatusFrame is missing"));
    }
    Centre(wxBOTH);
    // A missing control throws; the base destructors, which run on the throw, remove the window
    // with its children.
    StatusLabel = FindControl<wxStaticText>(this, "StatusLabel");
    StatusBitmap = FindControl<wxStaticBitmap>(this, "StatusBitmap");
    ProgressBar = FindControl<wxGauge>(this, "ProgressBar");
    ProgressBar->Show(showProgress);
    Layout();
}

}  // namespace jek
