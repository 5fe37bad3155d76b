// One printed item placed on a sheet: a cover part or a disc label. It holds where the item sits
// on its sheet, its size, its fold and the overlap the design's background may run beyond its
// edges, and it builds the shapes that previews, the design editor and printing draw for it.
// Every shape is given in millimetres from the item's top-left corner, x to the right and y
// downwards; callers move them by (left distance, top distance) onto the sheet.
//
// A folded booklet, slim case or jewel case front is its unfolded item with the back half added
// on the left: its fold line lies at x = width fold.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

#include "foundation/core/Object.h"
#include "model/Enumerations.h"
#include "model/Geometry.h"

class wxBrush;
class wxXmlNode;

namespace jek {

class CGraphicContainer;

// A length this close to zero counts as zero throughout the paper formats.
constexpr double FormatZeroTolerance = 0.0001;
// Whether the magnitude is below the tolerance; exactly 0.0001 is not zero.
bool IsZeroLength(double value);

// A named area of an item that the design editor offers and that a format preview may show a
// skin picture over; the label is already translated.
struct CHotspotArea {
    wxString name;
    wxString label;
    CDoubleRect rect;
};

class CSheetItemFormat : public tolv::CObject {
public:
    // The kind for the type, with its default measures; any other value throws
    // wxutil::CWXError.
    static tolv::P<CSheetItemFormat> NewInstance(std::int32_t type);

    virtual ItemType GetType() const = 0;
    // The preview shape; the mode 1 shades as the design editor does, any other as the format
    // previews do. True when shapes were added.
    virtual bool AddPreview(CGraphicContainer& container, int mode) const = 0;
    // White where the design may show: the item grown by the overlap on every side.
    virtual bool AddBackgroundFill(CGraphicContainer& container, int mode) const;
    // The base has none.
    virtual bool AddOutline(CGraphicContainer& container, int mode) const;
    // Corner and side marks, and marks across the fold of a folded item.
    virtual bool AddCutMarks(CGraphicContainer& container) const;
    // "background", and "back" and "front" of a folded item, in this order.
    virtual void GetHotspotAreas(std::vector<CHotspotArea>& areas) const;
    // A hot spot for every named area (GetHotspotAreas), in order, inside one update of the
    // controls; then the content box becomes the item grown by the overlap. True.
    virtual bool AddHotspots(CGraphicContainer& controls) const;
    // An invisible rectangle over the item grown by the overlap.
    virtual bool AddBoundingRect(CGraphicContainer& container) const;
    // The number of fold areas: 1 when the width fold is not zero, else 0.
    virtual int HasFold() const;
    // The back half of a folded item, for every index.
    virtual CDoubleRect GetFoldRect(int index) const;

    // The rectangle the hot spots span: the item grown by the overlap.
    CDoubleRect GetHotspotBox() const;
    // The translated type, with "," and the translated "Folded" when folded.
    wxString GetDisplayName() const;

    // Absent attributes keep their values; numbers take "," or "." as their point whatever the
    // locale and read as 0 when they do not parse; "folded" is true for "true" in any case.
    void FromXml(const wxXmlNode* node);
    // The attributes top-distance, left-distance, width, height, then inner-diameter and
    // width-fold when not zero (as "0" when zero but the kind's default is not), folded when
    // set, background-overlap; six significant digits.
    void ToXml(wxXmlNode* node) const;

    // A hot spot from (left, top) to (right, bottom) named name, tagged with the name when it is
    // not empty, labelled label, added on top of the controls.
    static void AddHotspot(CGraphicContainer& controls, const wxString& label, double left,
                           double top, double right, double bottom, const wxString& name);

    // Copies the eight measures.
    void CopyMeasuresFrom(const CSheetItemFormat& other);

    // A cut mark at (x, y): a 5 mm grey line ending there from each side whose flag is set.
    static void AddCutMark(CGraphicContainer& container, bool left, bool up, bool right, bool down,
                           double x, double y);

    // The measures, in millimetres. The editors and the copies read and write them directly.
    double m_topDistance = 0;
    double m_leftDistance = 0;
    double m_innerDiameter = 0;
    double m_width = 0;
    double m_height = 0;
    double m_widthFold = 0;
    double m_backgroundOverlap = 0;
    bool m_folded = false;

protected:
    CSheetItemFormat() = default;
    ~CSheetItemFormat() override = default;

    // The base marks without an update bracket of their own.
    void AddBaseCutMarks(CGraphicContainer& container) const;
    // The dotted grey frame of the overlap, when there is one.
    void AddOverlapFrame(CGraphicContainer& container) const;
    // A plain cover part that may be folded: its area in the brush, the fold line when folded,
    // then the overlap frame; its outline is the area's frame and the fold line.
    void AddFoldablePreview(CGraphicContainer& container, const wxBrush& brush) const;
    void AddFoldableOutline(CGraphicContainer& container) const;
};

}  // namespace jek
