/*
 * Hands label and picture to wxButton and adds its own margins to the best size, which is
 * invalidated whenever margins or picture change.
 */
#include "controls/CustomButton.h"

namespace jek {

namespace {

wxDirection PictureDirection(long style) {
    // Above is tested first, so a style with both bits, 0xA, gives wxTOP.
    if (style & CCustomButton::PictureAbove) return wxTOP;
    if (style & CCustomButton::PictureRight) return wxRIGHT;
    return wxLEFT;
}

}  // namespace

CCustomButton::CCustomButton(wxWindow* parent, wxWindowID id, const wxString& label,
                             const wxBitmap& bitmap, const wxPoint& position, const wxSize& size,
                             long style, const wxValidator& validator, const wxString& name)
    : wxButton(parent, id, label, position, size, style & ~0xFFFFL, validator, name),
      m_direction(PictureDirection(style)) {
    SetBitmapLabel(bitmap);
}

void CCustomButton::SetMargins(const wxSize& margins) {
    m_margins = margins;
    InvalidateBestSize();
}

wxSize CCustomButton::DoGetBestSize() const {
    // Margins count on both sides: (4, 2) adds 8 to the width and 4 to the height.
    return wxButton::DoGetBestSize() + 2 * m_margins;
}

void CCustomButton::SetBitmapLabel(const wxBitmap& bitmap) {
    if (!bitmap.IsOk()) return;
    SetBitmap(bitmap, m_direction);
    InvalidateBestSize();
}

}  // namespace jek
