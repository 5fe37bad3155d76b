// Filling designs from the content: texts and tables of contents that carry a content id get the
// id's value, a table of contents one row per content item; columns show or hide by the content
// type. And the "_(" word ")" markers of design texts, replaced by the word's translation.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/core/Object.h"

class wxRichTextBuffer;
class wxRichTextParagraph;
class wxRichTextPlainText;

namespace jek {

class CContent;
class CGraphicElement;
class CGraphicTableContent;
class CGraphicText;
class CItemBase;

// Every element of the item's design; true when any was filled.
bool FillElementsFromContent(CItemBase& item, const CContent& content);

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

private:
    std::vector<std::pair<tolv::P<CGraphicElement>, tolv::P<CGraphicElement>>> m_kept;
};
// Texts and circular texts, and tables of contents, whose content id begins with "$".
bool FillElementFromContent(CGraphicElement& element, const CContent& content);
// Always true.
bool FillTextElementFromContent(CGraphicText& element, const CContent& content);
// A new buffer holding the id's value for the row (one blank for an empty value) in the style
// of the given buffer's first character; the given buffer, which may be null, stays as it is.
std::unique_ptr<wxRichTextBuffer> FillTextFromContent(const wxRichTextBuffer* buffer,
                                                      const wxString& contentId,
                                                      const CContent& content, std::int32_t row);
// Rebuilds the rows from the table's own rows as templates: fixed rows once, "$items" rows for
// the items. True when any cell was filled.
bool FillTableFromContent(const CContent& content, CGraphicTableContent& table);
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
