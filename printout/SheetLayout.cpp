/*
 * Walks a sheet's slots and turns each one that can be placed into a record of where it lies and
 * what clips it. LayOutSheet takes the position from the slot's format, but the design offset, the
 * mask and the marks from the content's own format. The two matrices then carry coordinates from
 * area or design to the paper.
 */
#include "printout/SheetLayout.h"

#include "formats/SheetItemFormat.h"

namespace jek {

ttm::CMatrix CSheetLayoutItem::AreaToSheet() const {
    return ttm::CMatrix::TranslationXY(area.x, area.y);
}

ttm::CMatrix CSheetLayoutItem::DesignToSheet() const {
    // Both steps only shift, so their order does not matter: an area at (8, 18) with a design
    // origin of (2, 2) puts design point (0, 0) at (10, 20).
    return ttm::CMatrix::Multiply(AreaToSheet(),
                                  ttm::CMatrix::TranslationXY(designOrigin.x, designOrigin.y));
}

std::vector<CSheetLayoutItem> LayOutSheet(const CPrintoutSheet& sheet, bool cutMarks) {
    std::vector<CSheetLayoutItem> layout;
    for (std::int32_t i = 0; i < sheet.GetItemCount(); ++i) {
        const tolv::P<CPrintoutItem> slot = sheet.GetItem(i);
        const tolv::P<CItemBase> item = slot->GetContent();
        if (!item) continue;
        const tolv::P<CSheetItemFormat> placement = slot->GetItemFormat();
        const tolv::P<CSheetItemFormat> own = item->GetFormat();
        if (!placement || !own) continue;
        CSheetLayoutItem placed;
        placed.slot = i;
        placed.item = item;
        const double o = placement->m_backgroundOverlap;
        // A place 10 mm from the left and 120 mm wide, with an overlap of 2 mm, gives an area that
        // starts at 8 and is 124 wide.
        placed.area = {placement->m_leftDistance - o, placement->m_topDistance - o,
                       placement->m_width + 2 * o, placement->m_height + 2 * o};
        const double od = own->m_backgroundOverlap;
        placed.designOrigin = {od, od};
        placed.mask = CGraphicDocumentMask::NewInstance();
        own->AddBackgroundFill(*placed.mask, 0);
        if (cutMarks) {
            const tolv::P<CGraphicDocument> marks = CGraphicDocument::NewInstance();
            if (own->AddCutMarks(*marks)) {
                // The marks are made in design coordinates, whose origin lies inside the overlap.
                if (!IsZeroLength(od)) marks->TransformAll(ttm::CMatrix::TranslationXY(od, od));
                placed.cutMarks = marks;
            }
        }
        layout.push_back(std::move(placed));
    }
    return layout;
}

bool IsDiscSheet(const CPrintoutSheet& sheet) {
    const tolv::P<CDocumentFormat> format = sheet.GetDocumentFormat();
    return format && format->m_mediaType == MediaDisc;
}

}  // namespace jek
