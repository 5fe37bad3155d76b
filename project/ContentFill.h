// Filling designs from the content: texts and tables of contents that carry a content id get the
// id's value, a table of contents one row per content item; columns show or hide by the content
// type. And the "_(" word ")" markers of design texts, replaced by the word's translation.
#pragma once

#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/Object.h"
#include "model/GraphicTable.h"
#include "model/RichTextCounts.h"

class wxRichTextBuffer;
class wxRichTextParagraph;
class wxRichTextPlainText;

namespace jek {

class CContent;
class CGraphicElement;
class CGraphicTableContent;
class CGraphicText;
class CItemBase;
class CPackageTexts;
struct CTextEntry;

// The texts of one fill, by what they hold: the cells that a fill gives the same value in the
// same style for the same column share one text, as the cells of a package that name one entry
// do. Thousands of items then cost a text per value, not per cell.
class CFilledTexts {
public:
    // Gives the cell the value of the template cell's content id for the item row in the style
    // of the template's first character: a text made before for the same, or a new one.
    void Fill(CGraphicTable::CCell& cell, const CGraphicTable::CCell& from, const CContent& content,
              std::int32_t row);

    // Counts the texts a fill of the element (a table of contents) would give its cells, without
    // making them: each value in each style once, as the entry a package holds of it.
    // CountedBytes is what the texts made come to, so that a fill past a package's texts is
    // refused before it costs time or memory. With `into`, each is counted there as a new cell
    // text (CPackageTexts::AddNewCellText): once with the texts counted there of the same
    // document, as a save writes it.
    void Count(const CGraphicElement& element, const CContent& content,
               CPackageTexts* into = nullptr);
    std::uint64_t CountedBytes() const { return m_countedBytes; }

private:
    struct SKey {
        int style;
        wxString contentId;
        wxString value;
        bool operator<(const SKey& other) const;
    };
    // The index of the template's style among those met, -1 for none.
    int StyleIndex(const wxRichTextBuffer* buffer);
    // The style of that index.
    std::optional<wxRichTextAttr> StyleOf(int style) const;
    // The entry a package holds of the text a fill makes of the value in the style.
    std::shared_ptr<const CTextEntry> EntryOf(int style, const wxString& value);

    // The document of one character in a style, cut around that character: the text a fill
    // makes of a value that is one piece stands between the two parts.
    struct SFrame {
        std::string before;
        std::string after;
        CRichTextCounts counts;
    };

    std::map<const wxRichTextBuffer*, int> m_templates;
    std::vector<wxRichTextAttr> m_styles;
    std::map<SKey, tolv::P<CGraphicTable::CCell>> m_cells;
    // Of Count: the values by style counted, and each style's frame.
    std::set<std::pair<int, wxString>> m_counted;
    std::map<int, SFrame> m_frames;
    std::uint64_t m_countedBytes = 0;
};

// Every element of the item's design; true when any was filled. The texts of the fill are
// shared through `shared` when given, else within each table.
bool FillElementsFromContent(CItemBase& item, const CContent& content,
                             CFilledTexts* shared = nullptr);

// The elements a fill changes, each copied as it was before it: a fill that made more text than
// a package holds is taken back whole.
class CFillUndo {
public:
    // The element when a fill changes it.
    void Keep(const tolv::P<CGraphicElement>& element);
    // Those of the item's design.
    void Keep(const CItemBase& item);
    // Gives every element kept its copy back.
    void Restore() const;

    // A table's rows and cells as they were: the objects themselves, which a fill replaces
    // without changing them. Cheap however long the table, and its texts stay shared.
    struct SRows {
        std::vector<tolv::P<CGraphicTable::CRow>> rows;
        std::vector<std::vector<tolv::P<CGraphicTable::CCell>>> cells;
    };
    static SRows RowsOf(const CGraphicTable& table);
    // Gives the table those rows back, each cell sharing the text it held.
    static void PutBack(CGraphicTable& table, const SRows& rows);

private:
    std::vector<std::pair<tolv::P<CGraphicElement>, tolv::P<CGraphicElement>>> m_kept;
    std::vector<std::pair<tolv::P<CGraphicTable>, SRows>> m_tables;
};
// Texts and circular texts, and tables of contents, whose content id begins with "$".
bool FillElementFromContent(CGraphicElement& element, const CContent& content,
                            CFilledTexts* shared = nullptr);
// Always true.
bool FillTextElementFromContent(CGraphicText& element, const CContent& content);
// A new buffer holding the id's value for the row (one blank for an empty value) in the style
// of the given buffer's first character; the given buffer, which may be null, stays as it is.
std::unique_ptr<wxRichTextBuffer> FillTextFromContent(const wxRichTextBuffer* buffer,
                                                      const wxString& contentId,
                                                      const CContent& content, std::int32_t row);
// Rebuilds the rows from the table's own rows as templates: fixed rows once, "$items" rows for
// the items. True when any cell was filled.
bool FillTableFromContent(const CContent& content, CGraphicTableContent& table,
                          CFilledTexts* shared = nullptr);
// Whether a fill from the content changes the element: a text, circular text or table of
// contents whose content id begins with "$".
bool IsFilledElement(const CGraphicElement& element);
// How many cells the element's table has once filled from the content, as a package counts
// them (rows times columns), without filling it; 0 for an element that is no table.
std::uint64_t FilledCellCount(const CGraphicElement& element, const CContent& content);
// Shows the content-id columns of the tables of contents that apply to the content's type and
// that the theme did not hide; each table keeps its place and size.
void UpdateColumnsForContent(CItemBase& item, const CContent& content);

void TranslateMarkedItem(CItemBase& item);
bool TranslateMarkedElement(CGraphicElement& element);
bool TranslateMarkedBuffer(wxRichTextBuffer& buffer);
bool TranslateMarkedParagraph(wxRichTextParagraph& paragraph);
// Replaces each "_(" word ")" of the run by the word's translation. A "_(" without a ")" after
// it leaves the run as it was, with a log line; false then and for an empty run.
bool TranslateMarkedText(wxRichTextPlainText& run);

}  // namespace jek
