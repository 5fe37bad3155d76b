/*
 * Keeps the designs of one cover target in step with its paper format. Items come into being
 * either when a format is set, which reuses the designs that still fit, or when a saved document
 * is read, which starts from nothing. In both cases an item gets its sheet item from the format,
 * and a type the format does not offer gets no item. Filling, column updates and saving then pass
 * through the items in their stored order.
 */
#include "project/Document.h"

#include <wx/xml/xml.h>

#include <algorithm>

#include "model/XmlHelpers.h"
#include "model/ZipResources.h"
#include "project/ContentFill.h"

namespace jek {

// SetFormat builds the items in this order, so it is also the order in which they are saved. An
// unknown target has no types and so gets no items.
std::vector<std::int32_t> ItemTypesOfTarget(std::int32_t target) {
    switch (target) {
        case TargetDVDCase:
            return {ItemDVDCase};
        case TargetBooklet:
            return {ItemBooklet};
        case TargetSlimCase:
            return {ItemSlimCase};
        case TargetJewelCase:
            return {ItemJewelCaseFront, ItemJewelCaseBack};
        case TargetBluRayCase:
            return {ItemBluRayCase};
        case TargetDisc:
            return {ItemDisc};
        default:
            return {};
    }
}

// Each call makes a new object, so documents without a paper format do not share one.
tolv::P<CDocumentFormat> NewEmptyDocumentFormat() {
    tolv::P<CDocumentFormat> format = CDocumentFormat::Create();
    format->SetSheetCount(0);
    return format;
}

CDocument::CDocument(TargetType target) : m_target(target), m_format(NewEmptyDocumentFormat()) {}
CDocument::~CDocument() = default;

tolv::P<CDocument> CDocument::NewInstance(TargetType target) {
    return tolv::newObject<CDocument>(target);
}

// When a jewel case changes to a format that offers only the front, the front item keeps its
// design and takes the new measures, while the back is released with the old list.
void CDocument::SetFormat(const tolv::P<CDocumentFormat>& format) {
    m_format = format ? format : NewEmptyDocumentFormat();
    std::vector<tolv::P<CItem>> previous;
    previous.swap(m_items);
    for (const std::int32_t type : ItemTypesOfTarget(m_target)) {
        const tolv::P<CSheetItemFormat> sheetItem = m_format->GetFirstItemOfType(type);
        if (!sheetItem) continue;
        tolv::P<CItem> item;
        for (auto it = previous.begin(); it != previous.end(); ++it) {
            if ((*it)->GetFormat() && (*it)->GetFormat()->GetType() == type) {
                item = *it;
                // Taking the item out of the old list keeps it from being used twice; the erase
                // invalidates the iterator, so the loop must end here.
                previous.erase(it);
                break;
            }
        }
        if (!item) item = CItem::NewInstance();
        item->SetFormat(sheetItem);
        m_items.push_back(item);
    }
}

tolv::P<CItem> CDocument::FindItem(std::int32_t itemType, bool folded) const {
    const auto foldable = [](std::int32_t type) {
        return type == ItemBooklet || type == ItemSlimCase || type == ItemJewelCaseFront;
    };
    // For other types both sides of the comparison become false, so a DVD case is found whatever
    // the caller passes as folded.
    const bool wanted = foldable(itemType) && folded;
    for (const tolv::P<CItem>& item : m_items) {
        const tolv::P<CSheetItemFormat> format = item->GetFormat();
        if (!format || format->GetType() != itemType) continue;
        if ((foldable(itemType) && format->m_folded) == wanted) return item;
    }
    return tolv::P<CItem>();
}

// The paper format stays; only TakeOver also replaces it, in the document it empties.
void CDocument::Reset() {
    m_used = false;
    m_items.clear();
}

void CDocument::ApplyContentType(const CContent& content) {
    for (const tolv::P<CItem>& item : m_items) UpdateColumnsForContent(*item, content);
}

void CDocument::FillFromContent(const CContent& content) {
    for (const tolv::P<CItem>& item : m_items) FillElementsFromContent(*item, content);
}

bool CDocument::IsModified() const {
    return std::any_of(m_items.begin(), m_items.end(), [](const tolv::P<CItem>& item) {
        return item->GetGraphicDocument()->IsModified();
    });
}

void CDocument::MarkSaved() {
    for (const tolv::P<CItem>& item : m_items) {
        // A design without a history has no saved state to mark and is passed over.
        if (const tolv::P<IDocumentHistory>& history = item->GetGraphicDocument()->GetHistory()) {
            history->MarkSaved();
        }
    }
}

void CDocument::TakeOver(CDocument& other) {
    // Without this check a document given itself would lose its items and format below.
    if (&other == this) return;
    m_used = other.m_used;
    m_format = other.m_format;
    m_items = std::move(other.m_items);
    other.m_items.clear();
    other.m_used = false;
    other.m_format = NewEmptyDocumentFormat();
}

void CDocument::ToXml(wxXmlNode* node, wxZipOutputStream* stream, CZipResources* resources) {
    SetXmlAttrText(node, wxS("format"), m_format->m_id);
    for (const tolv::P<CItem>& item : m_items) {
        // An item without a format is written under the DVD case's name.
        const std::int32_t type = item->GetFormat() ? item->GetFormat()->GetType() : ItemDVDCase;
        // A limit the design's entries pass names the design.
        if (resources) resources->GetBudget().SetPlace(ItemTypeToStr(type));
        item->ToXml(AddXmlChild(node, ItemTypeToXml(type)), stream, resources);
    }
    // Clears the place, so that a limit passed later is not blamed on the last design.
    if (resources) resources->GetBudget().SetPlace(wxString());
}

void CDocument::FromXml(const wxXmlNode* node, const tolv::P<CDocumentFormat>& format,
                        wxZipInputStream* stream, CZipCatalogue* catalogue) {
    m_format = format ? format : NewEmptyDocumentFormat();
    m_items.clear();
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        const tolv::P<CSheetItemFormat> sheetItem =
            m_format->GetFirstItemOfType(ItemTypeFromXml(child->GetName()));
        if (!sheetItem) continue;
        tolv::P<CItem> item = CItem::NewInstance();
        // Set before the design is read, so the content box already has the sheet item's size.
        item->SetFormat(sheetItem);
        // A child without a design gives false, and its item is dropped.
        if (item->FromXml(child, stream, catalogue)) m_items.push_back(item);
    }
}

}  // namespace jek
