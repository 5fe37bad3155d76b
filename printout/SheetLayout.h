// Where each designed item of a printout sheet lies: its printed area on the paper, where its
// design starts inside that area, the shape outside which nothing of it shows, and its cut
// marks. The printout and the print page's preview both draw from this one layout, so that what
// the preview shows is what the paper gets.
#pragma once

#include <cstdint>
#include <vector>

#include "model/Geometry.h"
#include "model/GraphicDocument.h"
#include "model/GraphicDocumentMask.h"
#include "model/Matrix.h"
#include "printout/PrintoutDocument.h"

namespace jek {

struct CSheetLayoutItem {
    // The slot's index on its sheet.
    std::int32_t slot = 0;
    tolv::P<CItemBase> item;
    // The place grown by its background overlap on every side, in millimetres from the paper's
    // top-left corner.
    CDoubleRect area;
    // The design's origin inside the area, in millimetres: the overlap of the item's own format
    // (the one it was designed for), since design coordinates start at the item's corner.
    CDoublePoint designOrigin;
    // The item's own shape in design millimetres; nothing of the design outside it is drawn.
    tolv::P<CGraphicDocumentMask> mask;
    // The cut marks in millimetres from the area's corner; null when not wanted or when the
    // format has none.
    tolv::P<CGraphicDocument> cutMarks;

    // Area millimetres to sheet millimetres.
    ttm::CMatrix AreaToSheet() const;
    // Design millimetres to sheet millimetres.
    ttm::CMatrix DesignToSheet() const;
};

// Every filled slot of the sheet in slot order; a slot without a placement or whose item has no
// format of its own is left out, as nothing of it can be placed.
std::vector<CSheetLayoutItem> LayOutSheet(const CPrintoutSheet& sheet, bool cutMarks);

// Whether the sheet's format prints directly on discs, where cut marks have no use.
bool IsDiscSheet(const CPrintoutSheet& sheet);

}  // namespace jek
