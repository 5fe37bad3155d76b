// One page of a paper format: its paper size and orientation and the items placed on it. A
// portrait sheet is a page of width x height, a landscape one of height x width; item positions
// are measured from that page's top-left corner.
#pragma once

#include <cstdint>
#include <vector>

#include "formats/SheetItemFormat.h"

namespace jek {

class CSheetFormat : public tolv::CObject {
public:
    // An A4 portrait sheet without items.
    static tolv::P<CSheetFormat> Create();

    std::int32_t GetItemCount() const { return static_cast<std::int32_t>(m_items.size()); }
    // The index must be below the count.
    tolv::P<CSheetItemFormat> GetItem(std::int32_t index) const;
    tolv::P<CSheetItemFormat> AddItem(const tolv::P<CSheetItemFormat>& item);
    bool HasItemType(std::int32_t type) const;

    // Paper and size, and a new item of the same kind with the same measures for each of the
    // other's items.
    void CopyFrom(const CSheetFormat& other);

    // Replaces the items by one per element child, whatever its name. "orientation" is Portrait
    // only for "Portrait" in any case, Landscape otherwise and when absent; "wx-format" gives the
    // paper id by its leading digits and keeps it when absent.
    void FromXml(const wxXmlNode* node);
    // "orientation", "wx-format", "width", "height", then an "item" child per item.
    void ToXml(wxXmlNode* node) const;

    // The paper at (0, 0) in the page's size; nothing for a sheet of 0.1 mm or less either way.
    bool AddPaperGraphic(CGraphicContainer& container) const;

    Orientation m_orientation = OrientationPortrait;
    // The toolkit's paper size identifier (wxPaperSize); 3 is A4.
    std::int32_t m_paperId = 3;
    double m_width = 210;
    double m_height = 297;
    std::vector<tolv::P<CSheetItemFormat>> m_items;

    CSheetFormat() = default;

protected:
    ~CSheetFormat() override = default;
};

}  // namespace jek
