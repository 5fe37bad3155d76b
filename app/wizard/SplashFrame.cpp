#include "app/wizard/SplashFrame.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "app/skin/SkinManager.h"

namespace jek {

namespace {
const wxString SplashPicture = wxS("Splash.png");
// The status line's place from the frame's left and bottom edges, and its colour.
constexpr int StatusMargin = 12;
const wxColour StatusColour(60, 80, 110);
}  // namespace

CSplashFrame::CSplashFrame()
    : wxFrame(nullptr, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxSTAY_ON_TOP,
              wxS("frame")) {
    Bind(wxEVT_PAINT, &CSplashFrame::OnPaint, this);
    Bind(wxEVT_CLOSE_WINDOW, &CSplashFrame::OnClose, this);
    if (const wxBitmap* splash = CSkinManager::GetInstance()->GetBitmap(SplashPicture)) {
        if (splash->IsOk()) SetClientSize(splash->GetWidth(), splash->GetHeight());
    }
    Layout();
}

void CSplashFrame::SetStatus(const wxString& status) {
    m_status = status;
    Refresh(false);
    Update();
}

void CSplashFrame::OnClose(wxCloseEvent& event) {
    // The toolkit's own answer destroyed the frame, which the start-up then deleted a second
    // time; the start-up, which may be opening a project meanwhile, ends once that is done.
    m_closed = true;
    Hide();
    if (event.CanVeto()) event.Veto();
}

void CSplashFrame::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    if (const wxBitmap* splash = CSkinManager::GetInstance()->GetBitmap(SplashPicture)) {
        if (splash->IsOk()) dc.DrawBitmap(*splash, 0, 0, false);
    }
    if (m_status.empty()) return;
    // Below the picture's own words, in their colour.
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    dc.SetTextForeground(StatusColour);
    const wxSize client = GetClientSize();
    const wxSize text = dc.GetTextExtent(m_status);
    dc.DrawText(m_status, StatusMargin, client.GetHeight() - StatusMargin - text.GetHeight());
}

}  // namespace jek
