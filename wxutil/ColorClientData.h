// The client data of each entry of the colour combo box: the entry's colour.
#pragma once

#include <wx/clntdata.h>
#include <wx/colour.h>

namespace jek {

class CColorClientData : public wxClientData {
public:
    explicit CColorClientData(const wxColour& colour) : m_colour(colour) {}

    wxColour GetColour() const { return m_colour; }

private:
    wxColour m_colour;
};

}  // namespace jek
