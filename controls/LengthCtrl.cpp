/*
 * Converts between millimetres and the current unit on the way into and out of a text field. Both
 * directions ask CurrentUnit() at the time of the call, so a unit change between writing and
 * reading alters the result.
 */
#include "controls/LengthCtrl.h"

#include <wx/textctrl.h>

#include "model/Enumerations.h"
#include "model/ValueText.h"

namespace jek {

namespace {
constexpr double inchesPerMillimetre = 0.03937007874015748;
constexpr double millimetresPerInch = 25.4;
}  // namespace

void SetDoubleCtrl(int decimals, double value, wxTextCtrl* control) {
    // ChangeValue, unlike SetValue, sends no text event, so filling a field does not trigger its
    // change handlers.
    control->ChangeValue(FormatFixed(decimals, value));
}

void SetLengthCtrl(double millimetres, wxTextCtrl* control, wxWindow* label) {
    switch (CurrentUnit()) {
        case UnitCentimetres:
            SetDoubleCtrl(2, millimetres / 10, control);
            break;
        case UnitInches:
            SetDoubleCtrl(3, millimetres * inchesPerMillimetre, control);
            break;
        case UnitMillimetres:
            SetDoubleCtrl(2, millimetres, control);
            break;
    }
    if (label) label->SetLabel(UnitToStr(true));
}

double GetDoubleCtrl(const wxTextCtrl* control, double minimum, double maximum) {
    double value = 0;
    // A failed parse gives 0 even when the minimum is above 0.
    if (!ParseDouble(control->GetValue(), value, minimum, maximum)) return 0;
    return value;
}

double GetLengthCtrl(const wxTextCtrl* control, double minimum, double maximum) {
    // Bounds apply before conversion: a maximum of 10 in centimetres allows 100 mm.
    const double value = GetDoubleCtrl(control, minimum, maximum);
    switch (CurrentUnit()) {
        case UnitCentimetres:
            return value * 10;
        case UnitInches:
            return value * millimetresPerInch;
        case UnitMillimetres:
            break;
    }
    return value;
}

}  // namespace jek
