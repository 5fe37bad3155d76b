#include "app/wizard/StatusFrame.h"

#include <wx/sizer.h>
#include <wx/xrc/xmlres.h>

#include "controls/ResourceControls.h"
#include "wxutil/WXError.h"
#include "wxutil/WorkArea.h"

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
    Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        m_painted = true;
        event.Skip();
    });
    // The work it shows decides when it goes. A close the window manager asked of it (Alt+F4
    // while it had the keyboard) destroyed it under the work, which went on showing its steps in
    // it and hid it at the end: the program died.
    Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& event) {
        if (event.CanVeto()) event.Veto();
    });
}

void CStatusFrame::FitContent() {
    // A message longer than the resource's width (another language, larger fonts) was cut at the
    // frame's edge.
    wxSize size = GetSize();
    if (wxSizer* sizer = GetSizer()) size.IncTo(ClientToWindowSize(sizer->GetMinSize()));
    if (size != GetSize()) {
        SetSize(size);
        KeepInsideWorkArea(*this);
    }
    Layout();
}

}  // namespace jek
