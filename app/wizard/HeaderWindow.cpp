/*
 * Paints a band made of two skin pictures and two texts. The constructor copies the pictures from
 * the skin once and fixes the band's height; SetTexts only stores the texts and asks for a
 * repaint, and Draw does the rest. Draw keeps the widened background between paints and uses it
 * again while its width equals the space beside the fixed picture.
 */
#include "app/wizard/HeaderWindow.h"

#include <wx/image.h>

#include "app/skin/SkinManager.h"

namespace jek {

namespace {

// Returns an invalid bitmap for a missing or broken picture, so later code tests IsOk and never a
// null pointer.
wxBitmap SkinPicture(const wxString& name) {
    const wxBitmap* picture = CSkinManager::GetInstance()->GetBitmap(name);
    return picture && picture->IsOk() ? *picture : wxBitmap();
}

int WidthOf(const wxBitmap& bitmap) {
    return bitmap.IsOk() ? bitmap.GetWidth() : 0;
}

}  // namespace

CHeaderWindow::CHeaderWindow(wxWindow* parent, const wxString& name)
    : CCustomWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, name),
      m_fixed(SkinPicture(wxS("title_fixed.png"))),
      m_background(SkinPicture(wxS("title.png"))) {
    Bind(wxEVT_ERASE_BACKGROUND, &CHeaderWindow::OnEraseBackground, this);
    // Without a background picture the height is 0 and the band takes no room; -1 leaves the width
    // to the layout.
    const int height = m_background.IsOk() ? m_background.GetHeight() : 0;
    SetMinSize(wxSize(-1, height));
    SetMaxSize(wxSize(-1, height));
    // A band of titles takes no keys: a Tab stop on it showed nothing and led nowhere.
    SetCanFocus(false);
}

void CHeaderWindow::SetTexts(const wxString& title, const wxString& subtitle) {
    m_title = title;
    m_subtitle = subtitle;
    Refresh();
}

void CHeaderWindow::OnEraseBackground(wxEraseEvent& event) {
    event.Skip();
}

wxFont CHeaderWindow::SubtitleFont(wxDC& dc, const wxString& text, int width) {
    // 24 points where the text fits; a longer text (the desktop's fonts run wider than the ones
    // the band was drawn for) gets smaller, down to 10 points, rather than running off the edge.
    constexpr int Largest = 24;
    constexpr int Smallest = 10;
    wxFont font(Largest, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false,
                wxS("Arial"));
    // The test for the smallest size ends the loop whatever the width, even a negative one, after
    // at most 15 sizes (24 down to 10). The dc is left with the returned font set.
    for (int points = Largest;; --points) {
        font.SetPointSize(points);
        dc.SetFont(font);
        if (points == Smallest || dc.GetTextExtent(text).GetWidth() <= width) return font;
    }
}

void CHeaderWindow::Draw(wxDC& dc) {
    const int fixedWidth = WidthOf(m_fixed);
    const int space = GetClientSize().GetWidth() - fixedWidth;
    // With a client width of 800 and a fixed picture of 200, space is 600, and a picture 100 wide
    // is rescaled to 600 by its own height. A picture wider than the space is not shrunk; its
    // right part falls outside the window.
    if (m_background.IsOk() && (!m_stretched || m_stretched->GetWidth() != space)) {
        wxImage image = m_background.ConvertToImage();
        if (image.GetWidth() < space)
            image.Rescale(space, image.GetHeight(), wxIMAGE_QUALITY_NORMAL);
        m_stretched = std::make_unique<wxBitmap>(image);
    }
    if (m_fixed.IsOk()) dc.DrawBitmap(m_fixed, 0, 0, false);
    if (m_stretched) dc.DrawBitmap(*m_stretched, fixedWidth, 0, false);

    if (!m_title.empty()) {
        dc.SetFont(wxFont(wxNORMAL_FONT->GetPointSize(), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                          wxFONTWEIGHT_BOLD, false, wxS("Arial")));
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(m_title, 10, 44);
    }
    if (!m_subtitle.empty()) {
        // The 20 pixels leave a margin of 10 on both sides of the text.
        dc.SetFont(SubtitleFont(dc, m_subtitle, space - 20));
        // The grey copy goes first, one pixel right and down, so that the black text covers it and
        // leaves only a shadow's edge.
        dc.SetTextForeground(wxColour(128, 128, 128));
        dc.DrawText(m_subtitle, fixedWidth + 11, 5);
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(m_subtitle, fixedWidth + 10, 4);
    }
}

}  // namespace jek
