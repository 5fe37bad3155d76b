// The printout model: which designed project item goes onto which slot of which physical sheet.
// A printout document lists its sheets in page order; a sheet stands for one sheet of a paper
// format with one slot per item placement of it; a slot may hold one of the project's own items.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

#include "formats/DocumentFormat.h"
#include "foundation/core/Object.h"
#include "project/Item.h"

namespace jek {

class CProject;

// A slot: an item placement of a sheet and the project item printed there, if any.
class CPrintoutItem : public tolv::CObject {
public:
    explicit CPrintoutItem(const tolv::P<CSheetItemFormat>& placement);
    static tolv::P<CPrintoutItem> NewInstance(const tolv::P<CSheetItemFormat>& placement);

    tolv::P<CSheetItemFormat> GetItemFormat() const { return m_placement; }
    tolv::P<CItemBase> GetContent() const { return m_content; }
    void SetContent(const tolv::P<CItemBase>& content) { m_content = content; }
    // Empty and not closed.
    bool IsFree() const { return !m_content && !m_closed; }

    // A closed slot is never filled by placement and stays empty on the printed sheet.
    bool m_closed = false;

protected:
    ~CPrintoutItem() override;

private:
    const tolv::P<CSheetItemFormat> m_placement;
    tolv::P<CItemBase> m_content;
};

class CPrintoutSheet : public tolv::CObject {
public:
    CPrintoutSheet();
    static tolv::P<CPrintoutSheet> NewInstance();

    // Sets the sheet format and appends an empty slot per item placement of it, in its order.
    // Called once on a new sheet, after SetDocumentFormat.
    void SetSheetFormat(const tolv::P<CSheetFormat>& sheetFormat);
    void SetDocumentFormat(const tolv::P<CDocumentFormat>& format) { m_documentFormat = format; }
    void AddItem(const tolv::P<CPrintoutItem>& slot) { m_slots.push_back(slot); }

    tolv::P<CSheetFormat> GetSheetFormat() const { return m_sheetFormat; }
    tolv::P<CDocumentFormat> GetDocumentFormat() const { return m_documentFormat; }
    std::int32_t GetItemCount() const { return static_cast<std::int32_t>(m_slots.size()); }
    // The index must be below the count.
    tolv::P<CPrintoutItem> GetItem(std::int32_t index) const { return m_slots.at(index); }

    // The first free slot whose placement has the item's type and folded flag; null when none.
    tolv::P<CPrintoutItem> FindFreeItem(const CItemBase& item) const;
    // The first slot of the type that holds an item; null when none.
    tolv::P<CPrintoutItem> FindFilledItem(std::int32_t itemType) const;
    // The display names of the placed items' types in slot order, joined with ", ".
    wxString GetItemsText() const;

protected:
    ~CPrintoutSheet() override;

private:
    std::vector<tolv::P<CPrintoutItem>> m_slots;
    tolv::P<CSheetFormat> m_sheetFormat;
    tolv::P<CDocumentFormat> m_documentFormat;
};

class CPrintoutDocument : public tolv::CObject {
public:
    CPrintoutDocument();
    static tolv::P<CPrintoutDocument> NewInstance();

    void AddSheet(const tolv::P<CPrintoutSheet>& sheet) { m_sheets.push_back(sheet); }
    std::int32_t GetSheetCount() const { return static_cast<std::int32_t>(m_sheets.size()); }
    // The index must be below the count.
    tolv::P<CPrintoutSheet> GetSheet(std::int32_t index) const { return m_sheets.at(index); }

protected:
    ~CPrintoutDocument() override;

private:
    std::vector<tolv::P<CPrintoutSheet>> m_sheets;
};

class CPrintoutGenerator : public tolv::CObject {
public:
    CPrintoutGenerator();
    static tolv::P<CPrintoutGenerator> NewInstance();

    // Puts the item into the first free matching slot of a sheet of the format's first sheet
    // format that holds its type and folded flag, starting a new sheet of that format when no
    // sheet has room. An item that no sheet of the format can hold is not placed.
    void PlaceDocument(CPrintoutDocument& document, const tolv::P<CDocumentFormat>& format,
                       const tolv::P<CItemBase>& item);
    // Every item with a non-empty design of every used document, targets in order; sheets are
    // shared only between items of the very same paper format object.
    tolv::P<CPrintoutDocument> GenerateFromProject(const CProject& project);
    // The sheet as the first copy, every one of its items printed copies times in all: the
    // further prints fill the first copy's open slots, then new sheets. Empty slots of a type
    // that no filled slot of that type precedes are closed on the first copy.
    tolv::P<CPrintoutDocument> GenerateCopies(const CPrintoutSheet& source, std::int32_t copies);

protected:
    ~CPrintoutGenerator() override;
};

}  // namespace jek
