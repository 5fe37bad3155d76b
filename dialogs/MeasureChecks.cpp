/*
 * Tests the entered measures against each other and against the sheet, and gathers a message for
 * each failed test instead of stopping at the first, so one wrong value can bring several
 * messages. CheckMeasures first settles the page's size and the item's height, on which its later
 * comparisons rest; MeasureErrorsText then joins the result into one text. Neither function keeps
 * any state.
 */
#include "dialogs/MeasureChecks.h"

#include "formats/SheetItemFormat.h"
#include "wxutil/Placeholders.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

bool ZeroOrNegative(double value) {
    return IsZeroLength(value) || value < 0;
}

}  // namespace

std::vector<wxString> CheckMeasures(const SEnteredMeasures& entered, const SSheetExtent& sheet) {
    double pageWidth = sheet.width;
    double pageHeight = sheet.height;
    // A 210 x 297 sheet in landscape is a page 297 wide and 210 high, so the point (250, 100) lies
    // on it; upright it would not.
    if (sheet.orientation == OrientationLandscape) std::swap(pageWidth, pageHeight);
    const auto onSheet = [&](double x, double y) {
        return 0 <= x && x < pageWidth && 0 <= y && y < pageHeight;
    };
    const bool disc = entered.type == ItemDisc;
    const double width = entered.width;
    // A disc's entered height is ignored: its diameter counts for both directions, so the sheet
    // checks test the square around it.
    const double height = disc ? entered.width : entered.height;
    const double o = entered.overlap;

    std::vector<wxString> messages;
    const auto fail = [&messages](const char* key, const char* text) {
        messages.push_back(TranslateToWx(key, text));
    };
    if (!disc) {
        if (ZeroOrNegative(width))
            fail("jek.CFormatEditorMeasuresPanel.WidthIsInvalid", "The item width is invalid");
        if (ZeroOrNegative(height))
            fail("jek.CFormatEditorMeasuresPanel.HeightIsInvalid", "The item height is invalid");
    } else {
        const double d = entered.innerDiameter;
        if (ZeroOrNegative(width))
            fail("jek.CFormatEditorMeasuresPanel.OuterDiameterInvalid",
                 "The outer diameter is invalid");
        // With an outer diameter of 120 the limit is 96: 90 passes, 100 fails here, and 130 fails
        // here and in the next check, giving two messages.
        if (ZeroOrNegative(d) || d > 0.8 * width)
            fail("jek.CFormatEditorMeasuresPanel.InnerDiameterInvalid",
                 "The inner diameter is invalid");
        if (d > width)
            fail("jek.CFormatEditorMeasuresPanel.InnerDiameterLargerOuterDiameter",
                 "The inner diameter is invalid (larger than outer diameter)");
    }
    if (!onSheet(entered.left, entered.top))
        fail("jek.CFormatEditorMeasuresPanel.ItemOutsideSheet", "The item lies outside the sheet");
    if (!onSheet(entered.left + width, entered.top + height))
        fail("jek.CFormatEditorMeasuresPanel.ItemTooLarge",
             "The item size is too large for the sheet");
    // Two folds of 6 need an item wider than 12. Without folds the product is 0, so any positive
    // width passes.
    if (!(entered.folds * entered.widthFold < width))
        fail("jek.CFormatEditorMeasuresPanel.WidthFoldInvalid", "The fold width is invalid");
    // A negative overlap that IsZeroLength takes for zero is let through.
    if (o < 0 && !IsZeroLength(o))
        fail("jek.CFormatEditorMeasuresPanel.BackgroundOverlapInvalid",
             "The background overlap is invalid");
    // The overlap widens the item on all four sides: at left 2 an overlap of 3 begins at -1, off
    // the sheet, though the item itself lies on it.
    if (o > 0) {
        if (!onSheet(entered.left - o, entered.top - o))
            fail("jek.CFormatEditorMeasuresPanel.ItemBGOutsideSheet",
                 "The item including background overlap lies (parially) outside the sheet");
        if (!onSheet(entered.left + width + o, entered.top + height + o))
            fail("jek.CFormatEditorMeasuresPanel.ItemBGTooLarge",
                 "The item size including background overlap is too large for the sheet");
    }
    return messages;
}

wxString MeasureErrorsText(const std::vector<wxString>& messages) {
    wxString list;
    // The break comes before each message, so together with the one ahead of %ERRORS% a blank line
    // separates the heading from the first message.
    for (const wxString& message : messages) list << wxS("\n") << message;
    return SubstKey(TranslateToWx("jek.CFormatEditorMeasuresPanel.ErrorsFound",
                                  "The following errors were found:\n%ERRORS%\n\nPlease check "
                                  "your inputs."),
                    wxS("ERRORS"), list);
}

}  // namespace jek
