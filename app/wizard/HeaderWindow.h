// The band of skin pictures across the top of the main window: "title_fixed.png" at the left,
// then "title.png" stretched over the rest of the width. Its height is that of "title.png".
#pragma once

#include <wx/bitmap.h>
#include <wx/font.h>

#include <memory>

#include "controls/CustomWindow.h"

namespace jek {

class CHeaderWindow : public CCustomWindow {
public:
    CHeaderWindow(wxWindow* parent, const wxString& name);

    // The two texts over the band: the first in bold at the left below the fixed picture's top,
    // the second large, bold and shadowed beside the fixed picture. Both empty at first.
    void SetTexts(const wxString& title, const wxString& subtitle);

    void Draw(wxDC& dc) override;

    // The background made for the present width by the last paint, or null before the first.
    const wxBitmap* GetStretchedBackground() const { return m_stretched.get(); }

    // The subtitle's bold font: 24 points, or smaller (not below 10) until the text fits the width.
    static wxFont SubtitleFont(wxDC& dc, const wxString& text, int width);

private:
    void OnEraseBackground(wxEraseEvent& event);

    wxString m_title;
    wxString m_subtitle;
    wxBitmap m_fixed;
    wxBitmap m_background;
    std::unique_ptr<wxBitmap> m_stretched;
};

}  // namespace jek
