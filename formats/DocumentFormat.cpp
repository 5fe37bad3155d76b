/*
 * Keeps a paper format as an ordered list of sheets, each with its items, and carries it between
 * memory, XML nodes and a preview drawing. The lookups walk the sheets in order and stop at the
 * first match; HasItems and SupportsTarget are built on such walks. FromXml and ToXml handle the
 * format's own attributes and leave each child node to its sheet. The list can become empty, so
 * the methods that read the first sheet test for that.
 */
#include "formats/DocumentFormat.h"

#include <wx/xml/xml.h>

#include "formats/LenientXml.h"
#include "formats/TranslationManager.h"
#include "model/GraphicDocument.h"
#include "model/GraphicImage.h"
#include "model/Matrix.h"
#include "model/SkinItemBitmap.h"
#include "model/ValueText.h"
#include "model/XmlHelpers.h"
#include "wxutil/SkinServices.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

constexpr double PreviewSheetGap = 10;

// The skin's picture of each of the item's areas, over the area; false when the skin has none.
bool AddSkinPictures(const CSheetItemFormat& item, CGraphicContainer& container) {
    std::vector<CHotspotArea> areas;
    item.GetHotspotAreas(areas);
    bool placed = false;
    // An area without a usable picture is skipped. One placed picture is enough for true, and the
    // caller then leaves out the item's preview shape, even if other areas stayed bare.
    for (const CHotspotArea& area : areas) {
        const wxBitmap* picture = SkinItemBitmap(item.GetType(), area.name);
        if (!picture || !picture->IsOk()) continue;
        const CDoubleRect& r = area.rect;
        container.Add(tolv::newObject<CGraphicImage>(*picture, r.x, r.y, r.width, r.height));
        placed = true;
    }
    return placed;
}

// A missing attribute leaves the value as it was; one that is present but empty clears it.
void ReadText(const wxXmlNode* node, const wxString& name, wxString& value) {
    wxString text;
    if (node->GetAttribute(name, &text)) value = text;
}

void WriteText(wxXmlNode* node, const wxString& name, const wxString& value) {
    SetXmlAttrText(node, name, value);
}

void WriteTrue(wxXmlNode* node, const wxString& name) {
    // AddAttribute appends without looking for the same name, so an old attribute goes first, or
    // the node would hold two.
    node->DeleteAttribute(name);
    node->AddAttribute(name, wxS("true"));
}

}  // namespace

CDocumentFormat::CDocumentFormat() {
    m_sheets.push_back(CSheetFormat::Create());
}

tolv::P<CDocumentFormat> CDocumentFormat::Create() {
    return tolv::newObject<CDocumentFormat>();
}

tolv::P<CSheetFormat> CDocumentFormat::GetSheet(std::int32_t index) const {
    // A negative index turns into a huge unsigned one, so at() throws for it just as for one past
    // the end.
    return m_sheets.at(static_cast<std::size_t>(index));
}

void CDocumentFormat::SetSheetCount(std::int32_t n) {
    // A negative count is taken as zero, as the cast alone would make it enormous.
    const auto count = static_cast<std::size_t>(std::max(n, 0));
    while (m_sheets.size() < count) m_sheets.push_back(CSheetFormat::Create());
    // The loop has already added real sheets up to the count, so this only drops surplus ones.
    // Growing by resize would add pointers without a sheet behind them.
    m_sheets.resize(count);
}

void CDocumentFormat::CopyFrom(const CDocumentFormat& other) {
    m_id = other.m_id;
    m_name = other.m_name;
    m_vendor = other.m_vendor;
    m_printerName = other.m_printerName;
    m_mediaType = other.m_mediaType;
    // Matching the count first makes every index below valid in both lists. The sheets are then
    // filled one by one, so the two formats never share a sheet object through this copy.
    SetSheetCount(other.GetSheetCount());
    for (std::size_t i = 0; i < m_sheets.size(); ++i) m_sheets[i]->CopyFrom(*other.m_sheets[i]);
}

wxString CDocumentFormat::GetDisplayName() const {
    wxString text;
    if (!m_vendor.empty()) text << m_vendor << wxS(" ");
    wxString name;
    CTranslationManager::GetInstance()->TranslateName(m_name, name);
    text << name;
    if (m_temporary) text << TranslateToWx("jek.CDocumentFormat.Temporary", " (Temporary) ");
    if (m_mediaType == MediaDisc) {
        text << wxS(" ") << TranslateToWx("jek.CDocumentFormat.DirectOnCd", "(Print direct on CD)");
    }
    return text;
}

wxString CDocumentFormat::GetSizeText() const {
    if (m_sheets.empty()) return wxString();
    const CSheetFormat& sheet = *m_sheets.front();
    return wxString::Format(wxS("%s x %s"), FormatLength(sheet.m_width, 2, true),
                            FormatLength(sheet.m_height, 2, true));
}

tolv::P<CSheetItemFormat> CDocumentFormat::GetFirstItemOfType(std::int32_t type) const {
    for (const auto& sheet : m_sheets) {
        for (const auto& item : sheet->m_items) {
            if (item->GetType() == type) return item;
        }
    }
    return nullptr;
}

tolv::P<CSheetItemFormat> CDocumentFormat::FindItem(std::int32_t type, bool folded) const {
    for (const auto& sheet : m_sheets) {
        for (const auto& item : sheet->m_items) {
            if (item->GetType() == type && item->m_folded == folded) return item;
        }
    }
    return nullptr;
}

bool CDocumentFormat::HasItems(const std::vector<std::int32_t>& types,
                               const std::vector<bool>& folded) const {
    if (types.size() != folded.size()) return false;
    for (std::size_t i = 0; i < types.size(); ++i) {
        // Each position is looked up on its own, so one item can answer several: types {4, 4} with
        // folded {false, false} pass with a single unfolded item of type 4.
        if (!FindItem(types[i], folded[i])) return false;
    }
    return true;
}

bool CDocumentFormat::SupportsTarget(std::int32_t target) const {
    const auto holds = [this](std::int32_t type) {
        for (const auto& sheet : m_sheets) {
            if (sheet->HasItemType(type)) return true;
        }
        return false;
    };
    switch (target) {
        case TargetDVDCase:
            return holds(ItemDVDCase);
        case TargetBooklet:
            return holds(ItemBooklet);
        case TargetSlimCase:
            return holds(ItemSlimCase);
        case TargetJewelCase:
            return holds(ItemJewelCaseFront) || holds(ItemJewelCaseBack);
        case TargetBluRayCase:
            return holds(ItemBluRayCase);
        case TargetDisc:
            return holds(ItemDisc);
        default:
            return false;
    }
}

std::int32_t CDocumentFormat::GetFirstPaperId() const {
    return m_sheets.empty() ? -1 : m_sheets.front()->m_paperId;
}

void CDocumentFormat::FromXml(const wxXmlNode* node) {
    // Drops the sheet the constructor made as well, so a node without element children leaves the
    // format with no sheets and GetFirstPaperId answers -1.
    m_sheets.clear();
    ReadText(node, wxS("id"), m_id);
    ReadText(node, wxS("name"), m_name);
    ReadText(node, wxS("vendor"), m_vendor);
    ReadText(node, wxS("printer-name"), m_printerName);
    GetXmlAttrBoolNoCase(node, wxS("default"), m_default);
    GetXmlAttrBoolNoCase(node, wxS("standard"), m_standard);
    wxString media;
    // An absent or empty attribute keeps the media type the format already has.
    if (node->GetAttribute(wxS("media-type"), &media) && !media.empty()) {
        m_mediaType = MediaTypeFromXmlNoCase(media);
    }
    for (const wxXmlNode* child = FirstXmlElement(node); child; child = NextXmlElement(child)) {
        auto sheet = CSheetFormat::Create();
        sheet->FromXml(child);
        m_sheets.push_back(std::move(sheet));
    }
}

void CDocumentFormat::ToXml(wxXmlNode* node) const {
    WriteText(node, wxS("id"), m_id);
    WriteText(node, wxS("name"), m_name);
    WriteText(node, wxS("media-type"), MediaTypeToXml(m_mediaType));
    // A flag that is off is left out, which a newly created format reads back as false, its
    // starting value.
    if (m_default) WriteTrue(node, wxS("default"));
    if (m_standard) WriteTrue(node, wxS("standard"));
    if (!m_vendor.empty()) WriteText(node, wxS("vendor"), m_vendor);
    if (!m_printerName.empty()) WriteText(node, wxS("printer-name"), m_printerName);
    for (const auto& sheet : m_sheets) sheet->ToXml(AddXmlChild(node, wxS("sheet")));
}

bool CDocumentFormat::AddPreview(CGraphicContainer& container, int) const {
    double offset = 0;
    for (const auto& sheet : m_sheets) {
        const auto page = CGraphicDocument::NewInstance();
        sheet->AddPaperGraphic(*page);
        for (const auto& item : sheet->m_items) {
            // The item gets a container of its own, so that the shift by its distances moves its
            // shapes alone and not those already on the page.
            const auto shapes = CGraphicDocument::NewInstance();
            if (!AddSkinPictures(*item, *shapes)) item->AddPreview(*shapes, 0);
            shapes->TransformAll(
                ttm::CMatrix::TranslationXY(item->m_leftDistance, item->m_topDistance));
            page->AddAll(*shapes);
        }
        // A sheet that drew nothing is passed over before the offset changes, so it leaves no gap
        // in the stack.
        if (page->GetCount() == 0) continue;
        page->TransformAll(ttm::CMatrix::TranslationXY(0, offset));
        container.AddAll(*page);
        const CDoubleRect box = page->GetBoundingBox();
        // The box is measured after the shift, so it already includes the sheets above. With boxes
        // starting at the top and 297 high, the second sheet is moved by 297 + 10 = 307 and the
        // third by 307 + 297 + 10 = 614.
        offset = box.y + box.height + PreviewSheetGap;
    }
    return true;
}

}  // namespace jek
