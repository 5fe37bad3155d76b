// The plausibility checks of an item's measures as entered on the measures page, apart from any
// window: they run over the values and answer the messages of every failing check, in order.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

#include "model/Enumerations.h"

namespace jek {

// The entered values, in millimetres. For a disc the width and height are its outer diameter.
struct SEnteredMeasures {
    ItemType type = ItemDisc;
    double width = 0;
    double height = 0;
    double innerDiameter = 0;
    // 0 when the fold field is not shown.
    double widthFold = 0;
    double overlap = 0;
    double left = 0;
    double top = 0;
    // The number of folds of the item as stored (0 or 1, for a jewel case back 0 or 2).
    int folds = 0;
};

// The sheet the item lies on: its paper's width and height and its orientation; a landscape
// sheet is a page of height x width.
struct SSheetExtent {
    double width = 0;
    double height = 0;
    Orientation orientation = OrientationPortrait;
};

// The translated message of every check that fails, in the checks' order; empty when all pass.
// A point lies on the sheet when 0 <= x < page width and 0 <= y < page height, so an item whose
// edge lies exactly on the sheet's edge is refused.
std::vector<wxString> CheckMeasures(const SEnteredMeasures& entered, const SSheetExtent& sheet);

// The box that lists the messages.
wxString MeasureErrorsText(const std::vector<wxString>& messages);

}  // namespace jek
