/*
 * Holds one sheet of a paper format: its paper id, size, orientation and an ordered list of items.
 * FromXml and ToXml carry these to and from an XML node, with the type attribute of each child
 * deciding which kind of item is created. CopyFrom duplicates the items, while GetItem and AddItem
 * share them by reference. AddPaperGraphic draws the bare sheet only, not its items.
 */
#include "formats/SheetFormat.h"

#include <wx/xml/xml.h>

#include "formats/LenientXml.h"
#include "model/GraphicContainer.h"
#include "model/GraphicPaper.h"
#include "model/XmlHelpers.h"

namespace jek {

namespace {

constexpr double MinimumPaperSide = 0.1;

}  // namespace

tolv::P<CSheetFormat> CSheetFormat::Create() {
    return tolv::newObject<CSheetFormat>();
}

tolv::P<CSheetItemFormat> CSheetFormat::GetItem(std::int32_t index) const {
    // An index out of range throws std::out_of_range; a negative one becomes a huge unsigned value
    // and throws as well.
    return m_items.at(static_cast<std::size_t>(index));
}

tolv::P<CSheetItemFormat> CSheetFormat::AddItem(const tolv::P<CSheetItemFormat>& item) {
    m_items.push_back(item);
    return item;
}

bool CSheetFormat::HasItemType(std::int32_t type) const {
    for (const auto& item : m_items) {
        if (item->GetType() == type) return true;
    }
    return false;
}

void CSheetFormat::CopyFrom(const CSheetFormat& other) {
    m_orientation = other.m_orientation;
    m_paperId = other.m_paperId;
    m_width = other.m_width;
    m_height = other.m_height;
    // The copies are collected in a separate list and moved in at the end, so copying a sheet onto
    // itself works and the source list is never changed while it is read.
    std::vector<tolv::P<CSheetItemFormat>> items;
    items.reserve(other.m_items.size());
    for (const auto& source : other.m_items) {
        // The copy must be of the source's own type, so the type goes to NewInstance and the
        // measures follow; sharing the source item instead would let an edit to one sheet alter
        // the other.
        auto copy = CSheetItemFormat::NewInstance(source->GetType());
        copy->CopyMeasuresFrom(*source);
        items.push_back(std::move(copy));
    }
    m_items = std::move(items);
}

void CSheetFormat::FromXml(const wxXmlNode* node) {
    // Without this, reading into a sheet already filled would append to its old items.
    m_items.clear();
    m_orientation = OrientationFromXmlNoCase(node->GetAttribute(wxS("orientation")));
    // A missing attribute leaves the paper id as it was, whereas a missing orientation above gives
    // landscape.
    GetXmlAttrLeadingInt(node, wxS("wx-format"), m_paperId);
    GetXmlAttrDouble(node, wxS("width"), m_width);
    GetXmlAttrDouble(node, wxS("height"), m_height);
    for (const wxXmlNode* child = FirstXmlElement(node); child; child = NextXmlElement(child)) {
        // The child's element name is not checked, and an unknown type still yields an item, of
        // type ItemDVDCase.
        auto item =
            CSheetItemFormat::NewInstance(ItemTypeFromXmlNoCase(child->GetAttribute(wxS("type"))));
        item->FromXml(child);
        m_items.push_back(std::move(item));
    }
}

void CSheetFormat::ToXml(wxXmlNode* node) const {
    // AddAttribute does not look for an existing attribute of the name, so a node written before
    // would otherwise carry two.
    node->DeleteAttribute(wxS("orientation"));
    node->AddAttribute(wxS("orientation"), OrientationToXml(m_orientation));
    SetXmlAttrInt(node, wxS("wx-format"), m_paperId);
    SetXmlAttrDouble(node, wxS("width"), m_width);
    SetXmlAttrDouble(node, wxS("height"), m_height);
    for (const auto& item : m_items) {
        wxXmlNode* child = AddXmlChild(node, wxS("item"));
        child->AddAttribute(wxS("type"), ItemTypeToXml(item->GetType()));
        item->ToXml(child);
    }
}

bool CSheetFormat::AddPaperGraphic(CGraphicContainer& container) const {
    container.BeginUpdate();
    // Both sides must exceed the minimum, so a sheet without a real size gets no paper, yet the
    // result is still true.
    if (m_width > MinimumPaperSide && m_height > MinimumPaperSide) {
        auto paper = CGraphicPaper::Create();
        const bool portrait = m_orientation == OrientationPortrait;
        // Width and height are stored as for portrait and swapped for landscape: 210 by 297 is
        // drawn 297 wide and 210 high.
        paper->SetSize(portrait ? CDoubleSize{m_width, m_height} : CDoubleSize{m_height, m_width});
        paper->SetTopLeft(CDoublePoint{0, 0});
        container.Add(paper);
    }
    container.EndUpdate();
    return true;
}

}  // namespace jek
