// Numbers and lengths in text fields: a length is held in millimetres and shown and typed in the
// unit chosen in the settings, with its unit name beside the field.
#pragma once

#include <wx/string.h>

class wxTextCtrl;
class wxWindow;

namespace jek {

// The value with that many decimals.
void SetDoubleCtrl(int decimals, double value, wxTextCtrl* control);
// The millimetres in the current unit (2 decimals, 3 for inches); the label, when given, shows
// the unit's long name.
void SetLengthCtrl(double millimetres, wxTextCtrl* control, wxWindow* label);
// The field's number held within the bounds (a bound of -1 or less is none); 0 when the field
// holds no number.
double GetDoubleCtrl(const wxTextCtrl* control, double minimum, double maximum);
// The field's length in millimetres; the bounds are in the displayed unit.
double GetLengthCtrl(const wxTextCtrl* control, double minimum, double maximum);

}  // namespace jek
