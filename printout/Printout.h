// Printing printout sheets: one page per sheet, each filled slot drawn as a bitmap of its design
// at the printer's resolution, masked to the item's shape, at the slot's place in millimetres
// from the paper's edge, followed by the item's cut marks when they are wanted.
#pragma once

#include <wx/prntbase.h>

#include <cstdint>
#include <vector>

#include "model/DrawContext.h"
#include "printout/PrintoutDocument.h"
#include "printout/SheetLayout.h"

namespace jek {

// The bounds of an item's bitmap: a side of at most 8000 pixels, at most 500 MiB, and at most
// half the machine's physical memory (0 for unknown, which leaves the other bounds).
struct CBitmapDivisor {
    // The smallest whole divisor of the printed area's pixel size that keeps the bitmap inside
    // the bounds; 0 when the item cannot be drawn: a measure that is not finite, an area beyond
    // the device's coordinates, or a bitmap under one pixel.
    std::int64_t divisor = 0;
    int width = 0;
    int height = 0;
    // (width + 1) x (height + 1) x 4 of the unrounded sides.
    std::int64_t bytes = 0;
};
CBitmapDivisor ChooseBitmapDivisor(double widthPixels, double heightPixels,
                                   std::uint64_t physicalMemory);

class CPrintout : public wxPrintout {
public:
    explicit CPrintout(const wxString& title);

    void AddSheet(const tolv::P<CPrintoutSheet>& sheet) { m_sheets.push_back(sheet); }
    std::int32_t GetSheetCount() const { return static_cast<std::int32_t>(m_sheets.size()); }
    tolv::P<CPrintoutSheet> GetSheet(std::int32_t index) const { return m_sheets.at(index); }

    // The physical memory that bounds the bitmaps; until set, the system's total.
    void SetPhysicalMemory(std::uint64_t bytes) {
        m_physicalMemory = bytes;
        m_memoryInjected = true;
    }

    bool HasPage(int page) override;
    // Minimum 1, maximum and last selected the sheet count, first selected 1.
    void GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) override;
    // Draws the sheet of the 1-based page from the printout's paper rectangle and resolution.
    bool OnPrintPage(int page) override;

    // Draw each item's cut marks.
    bool m_cutMarks = false;

private:
    // Draws the item at its place of the sheet's layout, measured from the paper rectangle.
    void PrintItem(const CSheetLayoutItem& placed, wxDC& dc, const wxRect& paper,
                   CDrawContext& page, double pxX, double pxY);
    std::uint64_t PhysicalMemory() const;

    std::vector<tolv::P<CPrintoutSheet>> m_sheets;
    std::uint64_t m_physicalMemory = 0;
    bool m_memoryInjected = false;
};

}  // namespace jek
