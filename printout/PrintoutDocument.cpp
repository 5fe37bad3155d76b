/*
 * Distributes project items over the slots of printout sheets. For each item the generator picks a
 * sheet format with a fitting placement, looks for a free slot on the sheets already in the
 * document, and appends a new sheet when there is none. Slots refer to the project's own items
 * instead of copying them. A sheet has no slots until its sheet format is set, so that comes
 * before any search or filling.
 */
#include "printout/PrintoutDocument.h"

#include <array>

#include "model/Enumerations.h"
#include "project/Document.h"
#include "project/Project.h"

namespace jek {

namespace {

// Shared by the choice of a sheet format and the search for a slot. Both must use the same test,
// or a new sheet could be added that has no slot for its item.
bool PlacementFits(const CSheetItemFormat& placement, const CSheetItemFormat& itemFormat) {
    return placement.GetType() == itemFormat.GetType() && placement.m_folded == itemFormat.m_folded;
}

// The first sheet of the format with a placement of the item's type and folded flag. Choosing by
// type alone could pick a sheet that only holds the other fold, on which no slot would ever fit.
tolv::P<CSheetFormat> SheetFormatFor(const CDocumentFormat& format,
                                     const CSheetItemFormat& itemFormat) {
    for (std::int32_t i = 0; i < format.GetSheetCount(); ++i) {
        tolv::P<CSheetFormat> sheet = format.GetSheet(i);
        for (std::int32_t j = 0; j < sheet->GetItemCount(); ++j) {
            if (PlacementFits(*sheet->GetItem(j), itemFormat)) return sheet;
        }
    }
    // PlaceDocument then leaves the item out.
    return {};
}

}  // namespace

CPrintoutItem::CPrintoutItem(const tolv::P<CSheetItemFormat>& placement) : m_placement(placement) {}
CPrintoutItem::~CPrintoutItem() = default;

tolv::P<CPrintoutItem> CPrintoutItem::NewInstance(const tolv::P<CSheetItemFormat>& placement) {
    return tolv::newObject<CPrintoutItem>(placement);
}

CPrintoutSheet::CPrintoutSheet() = default;
CPrintoutSheet::~CPrintoutSheet() = default;

tolv::P<CPrintoutSheet> CPrintoutSheet::NewInstance() {
    return tolv::newObject<CPrintoutSheet>();
}

// Slot i stands for placement i of the format, which GenerateCopies relies on. Slots are appended,
// so a second call would keep the old ones in front. The format must not be null.
void CPrintoutSheet::SetSheetFormat(const tolv::P<CSheetFormat>& sheetFormat) {
    m_sheetFormat = sheetFormat;
    for (std::int32_t i = 0; i < sheetFormat->GetItemCount(); ++i)
        AddItem(CPrintoutItem::NewInstance(sheetFormat->GetItem(i)));
}

tolv::P<CPrintoutItem> CPrintoutSheet::FindFreeItem(const CItemBase& item) const {
    const tolv::P<CSheetItemFormat> itemFormat = item.GetFormat();
    if (!itemFormat) return {};
    for (const tolv::P<CPrintoutItem>& slot : m_slots) {
        if (slot->IsFree() && PlacementFits(*slot->GetItemFormat(), *itemFormat)) return slot;
    }
    return {};
}

// Compares the type only: folded and unfolded items are not told apart here.
tolv::P<CPrintoutItem> CPrintoutSheet::FindFilledItem(std::int32_t itemType) const {
    for (const tolv::P<CPrintoutItem>& slot : m_slots) {
        if (slot->GetContent() && slot->GetItemFormat()->GetType() == itemType) return slot;
    }
    return {};
}

wxString CPrintoutSheet::GetItemsText() const {
    wxString text;
    for (const tolv::P<CPrintoutItem>& slot : m_slots) {
        const tolv::P<CItemBase> content = slot->GetContent();
        // Skipped before the separator is added, so empty slots leave no stray commas. Two items
        // of one type give its name twice.
        if (!content || !content->GetFormat()) continue;
        if (!text.empty()) text += wxS(", ");
        text += ItemTypeToStr(content->GetFormat()->GetType());
    }
    return text;
}

CPrintoutDocument::CPrintoutDocument() = default;
CPrintoutDocument::~CPrintoutDocument() = default;

tolv::P<CPrintoutDocument> CPrintoutDocument::NewInstance() {
    return tolv::newObject<CPrintoutDocument>();
}

CPrintoutGenerator::CPrintoutGenerator() = default;
CPrintoutGenerator::~CPrintoutGenerator() = default;

tolv::P<CPrintoutGenerator> CPrintoutGenerator::NewInstance() {
    return tolv::newObject<CPrintoutGenerator>();
}

void CPrintoutGenerator::PlaceDocument(CPrintoutDocument& document,
                                       const tolv::P<CDocumentFormat>& format,
                                       const tolv::P<CItemBase>& item) {
    if (!format || !item || !item->GetFormat()) return;
    const tolv::P<CSheetFormat> sheetFormat = SheetFormatFor(*format, *item->GetFormat());
    if (!sheetFormat) return;
    tolv::P<CPrintoutItem> slot;
    // Searches from the first sheet, so gaps on early sheets fill first. With two fitting slots
    // per sheet, three items put two on the first sheet and the third on a new one.
    for (std::int32_t i = 0; i < document.GetSheetCount() && !slot; ++i) {
        const tolv::P<CPrintoutSheet> sheet = document.GetSheet(i);
        if (sheet->GetDocumentFormat() == format && sheet->GetSheetFormat() == sheetFormat)
            slot = sheet->FindFreeItem(*item);
    }
    if (!slot) {
        const tolv::P<CPrintoutSheet> sheet = CPrintoutSheet::NewInstance();
        sheet->SetDocumentFormat(format);
        sheet->SetSheetFormat(sheetFormat);
        document.AddSheet(sheet);
        // All slots of the new sheet are open and its format was chosen for this item, so one
        // fits.
        slot = sheet->FindFreeItem(*item);
    }
    if (slot) slot->SetContent(item);
}

tolv::P<CPrintoutDocument> CPrintoutGenerator::GenerateFromProject(const CProject& project) {
    tolv::P<CPrintoutDocument> printout = CPrintoutDocument::NewInstance();
    // Relies on the targets being consecutive values from TargetDVDCase to TargetDisc.
    for (int target = TargetDVDCase; target <= TargetDisc; ++target) {
        const tolv::P<CDocument> document = project.GetDocument(target);
        if (!document || !document->m_used) continue;
        for (const tolv::P<CItem>& item : document->m_items) {
            // An item with an empty design takes up no slot.
            if (item && item->GetGraphicDocument()->GetCount() > 0)
                PlaceDocument(*printout, document->GetFormat(), item);
        }
    }
    return printout;
}

// Example with three slots of one type and fold, only the middle one filled, and copies 3: the
// first slot is closed, the second keeps the item, the third takes the second print, and the third
// print starts a new sheet if this sheet format is the one chosen for the item. With copies 1 or
// less the result is the first sheet alone.
tolv::P<CPrintoutDocument> CPrintoutGenerator::GenerateCopies(const CPrintoutSheet& source,
                                                              std::int32_t copies) {
    tolv::P<CPrintoutDocument> printout = CPrintoutDocument::NewInstance();
    const tolv::P<CPrintoutSheet> first = CPrintoutSheet::NewInstance();
    first->SetDocumentFormat(source.GetDocumentFormat());
    first->SetSheetFormat(source.GetSheetFormat());
    // Whether a filled slot of the type came before, per item type.
    std::array<bool, ItemBluRayCase + 1> filledBefore{};
    std::vector<tolv::P<CItemBase>> further;
    // Slots are paired by index, so the shorter of the two sheets sets the end.
    for (std::int32_t i = 0; i < source.GetItemCount() && i < first->GetItemCount(); ++i) {
        const tolv::P<CPrintoutItem> slot = source.GetItem(i);
        const std::int32_t type = slot->GetItemFormat()->GetType();
        // Guards the array index. A type outside it is not tracked, and its empty slots are closed
        // wherever they lie.
        const bool known = type >= 0 && type < static_cast<std::int32_t>(filledBefore.size());
        if (const tolv::P<CItemBase> content = slot->GetContent()) {
            first->GetItem(i)->SetContent(content);
            further.push_back(content);
            if (known) filledBefore[static_cast<std::size_t>(type)] = true;
        } else if (!known || !filledBefore[static_cast<std::size_t>(type)]) {
            // Nothing of this type is printed before it: it may be a label already used.
            first->GetItem(i)->m_closed = true;
        }
    }
    // Added before the further prints are placed, since PlaceDocument searches only the document's
    // sheets; otherwise the open slots here would stay empty.
    printout->AddSheet(first);
    // Finishes one item before the next: A and B with copies 3 are placed as A, A, B, B. Counting
    // starts at 1 because the first sheet already holds one print of each.
    for (const tolv::P<CItemBase>& content : further) {
        for (std::int32_t copy = 1; copy < copies; ++copy)
            PlaceDocument(*printout, source.GetDocumentFormat(), content);
    }
    return printout;
}

}  // namespace jek
