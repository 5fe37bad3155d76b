// A push button with a picture and a label. The picture stands above the label with style bit
// 0x8, right of it with bit 0x2, and left of it otherwise; clicks are ordinary button events with
// the button's id.
#pragma once

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/validate.h>

namespace jek {

class CCustomButton : public wxButton {
public:
    static constexpr long PictureRight = 0x2;
    static constexpr long PictureAbove = 0x8;

    // The low 16 bits of the style choose the picture's place; the rest (borders and the
    // window's common bits) go to the button.
    CCustomButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxBitmap& bitmap,
                  const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = 0, const wxValidator& validator = wxDefaultValidator,
                  const wxString& name = wxS("button"));

    // Space around the picture and the label, on each side: GTK keeps no bitmap margins of its
    // own, so the button's best size grows by them.
    void SetMargins(const wxSize& margins);
    wxSize GetMargins() const { return m_margins; }
    void SetBitmapLabel(const wxBitmap& bitmap);

    // Where the picture stands: wxTOP, wxRIGHT or wxLEFT.
    wxDirection GetPictureDirection() const { return m_direction; }

protected:
    wxSize DoGetBestSize() const override;

private:
    wxDirection m_direction;
    wxSize m_margins;
};

}  // namespace jek
