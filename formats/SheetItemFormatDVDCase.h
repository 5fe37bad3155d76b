// A keep-case sleeve: back, spine and front side by side, the spine centred. The Blu-ray case
// is the same shape with its own defaults and labels.
#pragma once

#include "formats/SheetItemFormat.h"

namespace jek {

class CSheetItemFormatDVDCase : public CSheetItemFormat {
public:
    // 273 x 183 mm with a 16 mm spine.
    static tolv::P<CSheetItemFormatDVDCase> Create();

    ItemType GetType() const override;
    bool AddPreview(CGraphicContainer& container, int mode) const override;
    bool AddOutline(CGraphicContainer& container, int mode) const override;
    // The base marks and marks at both ends of both spine edges.
    bool AddCutMarks(CGraphicContainer& container) const override;
    // The base areas, then "back", "spine" and "front" without the overlap.
    void GetHotspotAreas(std::vector<CHotspotArea>& areas) const override;
    // The spine, for every index.
    CDoubleRect GetFoldRect(int index) const override;

    CSheetItemFormatDVDCase();

protected:
    ~CSheetItemFormatDVDCase() override = default;

    // The class part of the labels' translation keys.
    virtual const char* LabelKeyClass() const;

private:
    double SpineLeft() const { return (m_width - m_widthFold) / 2; }
    double SpineRight() const { return (m_width + m_widthFold) / 2; }
};

}  // namespace jek
