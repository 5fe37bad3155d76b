#include "app/wizard/SplashFrame.h"

#include <wx/dcclient.h>

#include "app/skin/SkinManager.h"

namespace jek {

namespace {
const wxString SplashPicture = wxS("Splash.png");
}

CSplashFrame::CSplashFrame()
    : wxFrame(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSTAY_ON_TOP,
              wxS("frame")) {
    Bind(wxEVT_PAINT, &CSplashFrame::OnPaint, this);
    if (const wxBitmap* splash = CSkinManager::GetInstance()->GetBitmap(SplashPicture)) {
        if (splash->IsOk()) SetClientSize(splash->GetWidth(), splash->GetHeight());
    }
    Layout();
}

void CSplashFrame::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    if (const wxBitmap* splash = CSkinManager::GetInstance()->GetBitmap(SplashPicture)) {
        if (splash->IsOk()) dc.DrawBitmap(*splash, 0, 0, false);
    }
}

}  // namespace jek
