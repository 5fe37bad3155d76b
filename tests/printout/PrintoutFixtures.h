// Small paper formats and designed items for printout tests, built in code.
#pragma once

#include <wx/brush.h>
#include <wx/pen.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "formats/DocumentFormat.h"
#include "model/GraphicRectangle.h"
#include "printout/PrintoutDocument.h"
#include "project/Item.h"
#include "project/Project.h"

namespace jek::testing {

struct Placement {
    std::int32_t type;
    bool folded = false;
    double left = 10, top = 10, width = 100, height = 100, overlap = 0;
};

inline tolv::P<CSheetFormat> MakeSheet(const std::vector<Placement>& placements) {
    tolv::P<CSheetFormat> sheet = CSheetFormat::Create();
    for (const Placement& p : placements) {
        tolv::P<CSheetItemFormat> item = CSheetItemFormat::NewInstance(p.type);
        item->m_folded = p.folded;
        item->m_widthFold = p.folded ? 10 : 0;
        item->m_leftDistance = p.left;
        item->m_topDistance = p.top;
        item->m_width = p.width;
        item->m_height = p.height;
        item->m_backgroundOverlap = p.overlap;
        if (p.type == ItemDisc) item->m_innerDiameter = p.width / 4;
        sheet->AddItem(item);
    }
    return sheet;
}

// The designs the project's print places, sheet by sheet, each place's in turn.
inline std::vector<tolv::P<CItemBase>> PrintedContents(const CProject& project) {
    std::vector<tolv::P<CItemBase>> contents;
    const tolv::P<CPrintoutDocument> printout =
        CPrintoutGenerator::NewInstance()->GenerateFromProject(project);
    for (std::int32_t s = 0; s < printout->GetSheetCount(); ++s) {
        const tolv::P<CPrintoutSheet> sheet = printout->GetSheet(s);
        for (std::int32_t i = 0; i < sheet->GetItemCount(); ++i) {
            if (const tolv::P<CItemBase> content = sheet->GetItem(i)->GetContent())
                contents.push_back(content);
        }
    }
    return contents;
}

// A format of the sheets, in order.
inline tolv::P<CDocumentFormat> MakeFormat(const std::vector<std::vector<Placement>>& sheets) {
    tolv::P<CDocumentFormat> format = CDocumentFormat::Create();
    format->m_sheets.clear();
    for (const auto& placements : sheets) format->m_sheets.push_back(MakeSheet(placements));
    return format;
}

// An item made for the placement, its design one filled rectangle over the item and its overlap
// unless empty.
inline tolv::P<CItem> MakeItem(const tolv::P<CSheetItemFormat>& format, bool empty = false,
                               const wxColour& colour = *wxBLACK) {
    tolv::P<CItem> item = CItem::NewInstance();
    item->SetFormat(format);
    if (!empty) {
        const double o = format->m_backgroundOverlap;
        item->GetGraphicDocument()->Add(tolv::newObject<CGraphicRectangle>(
            wxPen(colour, 1, wxPENSTYLE_TRANSPARENT), wxBrush(colour), -o, -o,
            format->m_width + 2 * o, format->m_height + 2 * o));
    }
    return item;
}

}  // namespace jek::testing
