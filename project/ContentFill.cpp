/*
 * Fills a design with a disc's content and translates the fixed words the design marks. Elements
 * and cells whose content id starts with "$" take their values from CContent; for a table,
 * PlanRows first decides which template row shows which item, and the fill and the counts both
 * follow that plan. A value becomes a rich text in the style at the start of its template's text,
 * and CFilledTexts lets equal cells share one. CFillUndo has to keep the elements before a fill,
 * because a fill replaces a table's rows. The translation of "_(word)" markers passes over
 * whatever the content fills.
 */
#include "project/ContentFill.h"

#include <wx/richtext/richtextbuffer.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "formats/TranslationManager.h"
#include "foundation/platform/LogManager.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "model/PackageLimits.h"
#include "model/RichTextXMLHandler.h"
#include "model/TypedFind.h"
#include "project/Content.h"
#include "project/ContentIdText.h"
#include "project/Item.h"
#include "wxutil/SkinServices.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

bool IsFillId(const wxString& id) {
    return id.StartsWith(wxS("$"));
}

// The rows a fill makes of the table's own rows for that many items, in order: (template row,
// item row), the item row -1 for a fixed row. The first item rows show one item each; the last
// one repeats for the items left.
std::vector<std::pair<int, std::int32_t>> PlanRows(const CGraphicTable& table, std::int32_t items) {
    // The item rows are counted first because only the last of them repeats. A header, two item
    // rows and a footer (rows 0 to 3) with five items give (0,-1), (1,0), (2,1), (2,2), (2,3),
    // (2,4), (3,-1); with one item they give (0,-1), (1,0), (3,-1).
    std::int32_t itemRows = 0;
    int lastItemRow = -1;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        if (table.GetRow(r)->GetContentId() == wxS("$items")) {
            ++itemRows;
            lastItemRow = r;
        }
    }
    std::vector<std::pair<int, std::int32_t>> plan;
    std::int32_t next = 0;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        if (table.GetRow(r)->GetContentId() != wxS("$items")) {
            plan.emplace_back(r, -1);
            continue;
        }
        // An item row with no item left for it is dropped, so a table with more item rows than
        // items shrinks.
        if (next >= items) continue;
        plan.emplace_back(r, next++);
        // At this point next is the number of item rows placed, so the test holds at the last item
        // row, which then takes the items left.
        if (next == itemRows) {
            while (next < items) plan.emplace_back(r, next++);
        }
    }
    // A plan of a single row gets one more, made from the last item row without an item: a header
    // and one item row with no items give (0,-1), (1,-1). An empty plan stays empty.
    if (plan.size() == 1 && itemRows > 0) plan.emplace_back(lastItemRow, -1);
    return plan;
}

// What CCell::Assign takes from the other cell but its text.
void AssignAllButText(CGraphicTable::CCell& cell, const CGraphicTable::CCell& from) {
    // The content id goes along with the look, so a cell made by a fill is still a fill cell: a
    // later fill finds it again and the translation leaves it alone.
    cell.SetMargin(from.GetMargin());
    cell.SetVerticalAlign(from.GetVerticalAlign());
    cell.SetContentId(from.GetContentId());
}

}  // namespace

namespace {

// The id's value for the row; one blank for an empty one, so that the text keeps a line and a
// style.
wxString FillValue(const wxString& contentId, const CContent& content, std::int32_t row) {
    wxString value = EvaluateContentText(content, contentId, row);
    if (value.empty()) value = wxS(" ");
    return value;
}

// The style at the first position of the buffer, when it has one.
std::optional<wxRichTextAttr> FirstStyle(const wxRichTextBuffer* buffer) {
    // GetStyle is not const in wxWidgets although it is only used to read here, hence the cast. A
    // null buffer is accepted and gives no style.
    wxRichTextAttr style;
    if (buffer && const_cast<wxRichTextBuffer*>(buffer)->GetStyle(0, style)) return style;
    return std::nullopt;
}

// A new buffer holding the value in the style.
std::unique_ptr<wxRichTextBuffer> StyledText(const wxString& value,
                                             const std::optional<wxRichTextAttr>& style) {
    std::unique_ptr<wxRichTextBuffer> filled = NewSkinRichTextBuffer(nullptr);
    // The text needs a paragraph to go into, so a buffer without children gets an empty one first.
    if (filled->GetChildCount() == 0) filled->AddParagraph(wxString());
    // The buffer is new and has no control, so the insertion is kept out of its undo history.
    filled->BeginSuppressUndo();
    filled->InsertTextWithUndo(0, value, nullptr);
    filled->EndSuppressUndo();
    // The style comes after the text because it applies to a range that must exist; the end is
    // read after the insertion, so a value of several paragraphs is covered whole. The flag leaves
    // this step out of the undo history too.
    if (style) {
        filled->SetStyle(wxRichTextRange(0, filled->GetOwnRange().GetEnd()), *style,
                         wxRICHTEXT_SETSTYLE_NONE);
    }
    filled->Invalidate(wxRICHTEXT_ALL);
    return filled;
}

}  // namespace

// The style index is compared first, so the strings are compared only between keys of the same
// style. Keys match only when all three parts do: two ids with the same value are different keys.
bool CFilledTexts::SKey::operator<(const SKey& other) const {
    return std::tie(style, contentId, value) < std::tie(other.style, other.contentId, other.value);
}

// Reads each template buffer once and gives equal styles the same index, or -1 when the buffer has
// no style. A buffer is remembered by its address, so the answer holds only as long as that buffer
// lives.
int CFilledTexts::StyleIndex(const wxRichTextBuffer* buffer) {
    const auto known = m_templates.find(buffer);
    if (known != m_templates.end()) return known->second;
    const std::optional<wxRichTextAttr> style = FirstStyle(buffer);
    int index = -1;
    if (style) {
        const auto same = std::find(m_styles.begin(), m_styles.end(), *style);
        // For a style not found, the distance is the size of the list, which is the very index the
        // push_back below gives it.
        index = static_cast<int>(same - m_styles.begin());
        if (same == m_styles.end()) m_styles.push_back(*style);
    }
    m_templates.emplace(buffer, index);
    return index;
}

// Sets only the text; margin, alignment and content id are the caller's to set. The first cell
// with a given style, id and value gets a new text, and later ones share it: ten rows whose value
// is the single blank, under one id and style, hold one text.
void CFilledTexts::Fill(CGraphicTable::CCell& cell, const CGraphicTable::CCell& from,
                        const CContent& content, std::int32_t row) {
    const wxString value = FillValue(from.GetContentId(), content, row);
    const int style = StyleIndex(from.ReadText());
    SKey key{style, from.GetContentId(), value};
    const auto held = m_cells.find(key);
    if (held != m_cells.end()) {
        cell.ShareText(*held->second);
        return;
    }
    cell.SetText(StyledText(value, style < 0 ? std::nullopt
                                             : std::optional<wxRichTextAttr>(
                                                   m_styles[static_cast<std::size_t>(style)])));
    // This cell becomes the one that later cells with the same key take their text from.
    m_cells.emplace(std::move(key), tolv::P<CGraphicTable::CCell>(&cell));
}

std::optional<wxRichTextAttr> CFilledTexts::StyleOf(int style) const {
    if (style < 0) return std::nullopt;
    return m_styles[static_cast<std::size_t>(style)];
}

// Avoids making and writing a buffer for each value: a text "x" is written once for each style and
// cut around the "x", and further values are put into the gap. The counts of that one text serve
// them all, since a value of one piece has the same structure.
std::shared_ptr<const CTextEntry> CFilledTexts::EntryOf(int style, const wxString& value) {
    // A value of several paragraphs or pieces is rare: its text is made as the fill makes it.
    if (!IsOnePieceText(value) || value.find_first_of(wxS("\n\r")) != wxString::npos) {
        const std::unique_ptr<wxRichTextBuffer> made = StyledText(value, StyleOf(style));
        return NewTextEntry(RichTextEntry(*made), CountRichText(*made));
    }
    auto frame = m_frames.find(style);
    if (frame == m_frames.end()) {
        const std::unique_ptr<wxRichTextBuffer> one = StyledText(wxS("x"), StyleOf(style));
        const CSharedRichText::Bytes bytes = RichTextEntry(*one);
        const std::string document(bytes->begin(), bytes->end());
        // Searching from the end, closing tag included, keeps an "x" in a tag or attribute from
        // being taken for the text. The cut relies on the writer putting "</text>" right after the
        // last character; the part kept as after starts with that tag.
        const std::size_t at = document.rfind("x</text>");
        frame = m_frames
                    .emplace(style, SFrame{document.substr(0, at), document.substr(at + 1),
                                           CountRichText(*one)})
                    .first;
    }
    std::string document = frame->second.before;
    AppendPieceText(document, value);
    document += frame->second.after;
    return NewTextEntry(
        std::make_shared<const std::vector<std::uint8_t>>(document.begin(), document.end()),
        frame->second.counts);
}

// Walks the table as FillTableFromContent does, with the same plan, cell test, styles and values,
// but leaves the table unchanged; the two have to change together. The sums run on over several
// calls, and a null into means that only the bytes are summed.
void CFilledTexts::Count(const CGraphicElement& element, const CContent& content,
                         CPackageTexts* into) {
    const auto* table = dynamic_cast<const CGraphicTableContent*>(&element);
    if (!table || !IsFilledElement(element)) return;
    for (const auto& [source, itemRow] : PlanRows(*table, content.GetItemCount())) {
        for (int c = 0; c < table->GetColCount(); ++c) {
            const CGraphicTable::CCell& from = *table->GetCell(source, c);
            if (!IsFillId(from.GetContentId())) continue;
            const int style = StyleIndex(from.ReadText());
            // The document of a text depends on its style and value alone, so the content id is no
            // part of this key, unlike in Fill.
            const auto [counted, isNew] =
                m_counted.emplace(style, FillValue(from.GetContentId(), content, itemRow));
            if (!isNew) continue;
            const std::shared_ptr<const CTextEntry> entry = EntryOf(style, counted->second);
            m_countedBytes += entry->document->size();
            if (into) into->AddNewCellText(entry, counted->second);
        }
    }
}

std::unique_ptr<wxRichTextBuffer> FillTextFromContent(const wxRichTextBuffer* buffer,
                                                      const wxString& contentId,
                                                      const CContent& content, std::int32_t row) {
    return StyledText(FillValue(contentId, content, row), FirstStyle(buffer));
}

// The row -1 means that no item is meant. An element without a buffer is filled as well, just
// without a style.
bool FillTextElementFromContent(CGraphicText& element, const CContent& content) {
    const std::unique_ptr<wxRichTextBuffer> filled =
        FillTextFromContent(element.GetRichTextBuffer(), element.GetContentId(), content, -1);
    element.SetRichTextBuffer(*filled);
    return true;
}

bool FillTableFromContent(const CContent& content, CGraphicTableContent& table,
                          CFilledTexts* shared) {
    // Without texts from the caller, cells share only within this one table.
    CFilledTexts own;
    CFilledTexts& texts = shared ? *shared : own;
    // The plan has to be made before the table is cleared, as PlanRows reads the content ids from
    // the table's rows.
    const std::vector<std::pair<int, std::int32_t>> plan = PlanRows(table, content.GetItemCount());
    // The table's own rows are the template: held here while the table is emptied, not copied.
    const CFillUndo::SRows kept = CFillUndo::RowsOf(table);
    const auto& rows = kept.rows;
    const auto& cells = kept.cells;
    table.Clear();

    bool filled = false;
    for (const auto& [source, itemRow] : plan) {
        const CGraphicTable::CRow& model = *rows[static_cast<std::size_t>(source)];
        const tolv::P<CGraphicTable::CRow> row = table.AddRow(model.GetHeight());
        row->Assign(model);
        const int index = table.GetRowCount() - 1;
        for (int c = 0; c < table.GetColCount(); ++c) {
            const CGraphicTable::CCell& from =
                *cells[static_cast<std::size_t>(source)][static_cast<std::size_t>(c)];
            const tolv::P<CGraphicTable::CCell> cell = table.GetCell(index, c);
            if (!IsFillId(from.GetContentId())) {
                cell->Assign(from);
                continue;
            }
            // The text is made anew in the template's style: a copy of the template's text
            // would only be thrown away.
            AssignAllButText(*cell, from);
            texts.Fill(*cell, from, content, itemRow);
            filled = true;
        }
    }
    // True only when a cell had a fill id; a table of fixed cells gives false although its rows
    // were made anew.
    return filled;
}

// These types must match the cases of FillElementFromContent: a type filled there but absent here
// would not be kept by CFillUndo.
bool IsFilledElement(const CGraphicElement& element) {
    const GraphicType type = element.GetType();
    return IsFillId(element.GetContentId()) &&
           (type == GraphicTypeText || type == GraphicTypeTextCircle ||
            type == GraphicTypeTableContent);
}

// The cells the element has after a fill, found without filling it. A header and one item row in
// four columns with 20 items plan 21 rows, so 84 cells. A table that is not filled counts its
// cells as they are, and other elements count 0.
std::uint64_t FilledCellCount(const CGraphicElement& element, const CContent& content) {
    const auto* table = dynamic_cast<const CGraphicTable*>(&element);
    if (!table) return 0;
    const auto cols = static_cast<std::uint64_t>(table->GetColCount());
    if (!IsFilledElement(element)) return static_cast<std::uint64_t>(table->GetRowCount()) * cols;
    return PlanRows(*table, content.GetItemCount()).size() * cols;
}

bool FillElementFromContent(CGraphicElement& element, const CContent& content,
                            CFilledTexts* shared) {
    if (!IsFillId(element.GetContentId())) return false;
    switch (element.GetType()) {
        case GraphicTypeText:
        case GraphicTypeTextCircle:
            return FillTextElementFromContent(*objectCast<CGraphicText>(&element), content);
        case GraphicTypeTableContent:
            return FillTableFromContent(content, *objectCast<CGraphicTableContent>(&element),
                                        shared);
        default:
            return false;
    }
}

// Has to run before the fill. Elements that no fill changes are not kept; a text is kept as a full
// copy.
void CFillUndo::Keep(const tolv::P<CGraphicElement>& element) {
    if (!IsFilledElement(*element)) return;
    const GraphicType type = element->GetType();
    if (type == GraphicTypeTableContent) {
        // A fill changes only its rows and cells.
        CGraphicTable* table = objectCast<CGraphicTable>(element.get());
        // The rows and cells are held, not copied: the fill puts new ones in the table and leaves
        // these with their old texts.
        m_tables.emplace_back(tolv::P<CGraphicTable>(table), RowsOf(*table));
        return;
    }
    const tolv::P<CGraphicElement> copy = CGraphicElement::NewInstance(type);
    copy->CopyFrom(*element);
    m_kept.emplace_back(element, copy);
}

// The entries of rows and cells with the same index belong together, and the cells are in column
// order.
CFillUndo::SRows CFillUndo::RowsOf(const CGraphicTable& table) {
    SRows kept;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        kept.rows.push_back(table.GetRow(r));
        kept.cells.emplace_back();
        for (int c = 0; c < table.GetColCount(); ++c)
            kept.cells.back().push_back(table.GetCell(r, c));
    }
    return kept;
}

// Only rows and cells are rebuilt, so the table must still have the columns it had when it was
// kept. The cells share the kept texts instead of copying them.
void CFillUndo::PutBack(CGraphicTable& table, const SRows& kept) {
    table.Clear();
    for (std::size_t r = 0; r < kept.rows.size(); ++r) {
        const tolv::P<CGraphicTable::CRow> row = table.AddRow(kept.rows[r]->GetHeight());
        row->Assign(*kept.rows[r]);
        const int index = table.GetRowCount() - 1;
        for (std::size_t c = 0; c < kept.cells[r].size(); ++c) {
            const CGraphicTable::CCell& from = *kept.cells[r][c];
            const tolv::P<CGraphicTable::CCell> cell = table.GetCell(index, static_cast<int>(c));
            AssignAllButText(*cell, from);
            cell->ShareText(from);
        }
    }
}

void CFillUndo::Keep(const CItemBase& item) {
    const tolv::P<CGraphicDocument> design = item.GetGraphicDocument();
    for (std::int32_t i = 0; i < design->GetCount(); ++i) Keep(design->GetElement(i));
}

void CFillUndo::Restore() const {
    for (const auto& [table, rows] : m_tables) PutBack(*table, rows);
    for (const auto& [element, copy] : m_kept) {
        // Copying alone would leave a text the fill gave an element that had none.
        if (copy->IsEmpty() && !element->IsEmpty()) element->ClearContent();
        element->CopyFrom(*copy);
    }
}

bool FillElementsFromContent(CItemBase& item, const CContent& content, CFilledTexts* shared) {
    const tolv::P<CGraphicDocument> design = item.GetGraphicDocument();
    bool filled = false;
    for (std::int32_t i = 0; i < design->GetCount(); ++i) {
        // The fill is called before its result is looked at, so an element filled earlier does not
        // stop the ones after it.
        if (FillElementFromContent(*design->GetElement(i), content, shared)) filled = true;
    }
    return filled;
}

// Shows a column with a fill id only if the id applies to this content and the theme does not hide
// it. Columns with other ids keep their visibility.
void UpdateColumnsForContent(CItemBase& item, const CContent& content) {
    const tolv::P<CGraphicDocument> design = item.GetGraphicDocument();
    for (std::int32_t i = 0; i < design->GetCount(); ++i) {
        const tolv::P<CGraphicElement> element = design->GetElement(i);
        if (element->GetType() != GraphicTypeTableContent) continue;
        CGraphicTableContent* table = objectCast<CGraphicTableContent>(element.get());
        // Showing or hiding columns can change the table's extent, so its place and size are noted
        // here and set again after the last column, the position last.
        const CDoublePoint topLeft = table->GetTopLeft();
        const CDoubleSize size = table->GetSize();
        for (int c = 0; c < table->GetColCount(); ++c) {
            const tolv::P<CGraphicTable::CCol> column = table->GetCol(c);
            const wxString& id = column->GetContentId();
            if (!IsFillId(id)) continue;
            column->SetVisible(IsContentIdApplicable(content, id) && !column->IsHiddenByTheme());
            table->InvalidateLayout();
        }
        table->SetSize(size);
        table->SetTopLeft(topLeft);
    }
}

// Traced for "Disc _(Title)": the marker starts at 5 and closes at 12, so the marker is the 8
// characters from 5 and the word the 5 from 7. With "Titre" as its translation the search goes on
// at 10. True means that the text was set, which also holds for a run without markers.
bool TranslateMarkedText(wxRichTextPlainText& run) {
    wxString text = run.GetText();
    if (text.empty()) return false;
    const CTranslationManager* words = CTranslationManager::GetInstance();
    size_t at = text.find(wxS("_("));
    while (at != wxString::npos) {
        // The first ")" ends the marker, so a word cannot contain one: "_(Title (short))" looks up
        // "Title (short" and leaves the second ")" in the text.
        const size_t close = text.find(wxS(")"), at + 2);
        if (close == wxString::npos) {
            if (tolv::ILogManager::global) {
                tolv::ILogManager::global->warning(
                    tolv::String("jek"),
                    FromWxString(wxS("A translation marker without \")\" was left as it is: ") +
                                 run.GetText()));
            }
            // The run keeps its whole original text, because markers already replaced in this loop
            // changed only the local copy.
            return false;
        }
        const wxString marker = text.substr(at, close - at + 1);
        const wxString word = text.substr(at + 2, close - at - 2);
        wxString replacement;
        // Without a translation manager, or for a word it does not know, the text shows the word
        // after "Missing translation: ".
        if (!words || !words->TranslateWord(word, replacement)) {
            replacement = wxS("Missing translation: %ORIGINAL%");
            replacement.Replace(wxS("%ORIGINAL%"), word);
        }
        // Only the text from the marker on: a translation that holds a marker is not read again.
        wxString rest = text.substr(at);
        // The last argument replaces all equal markers in the rest, not just the first.
        rest.Replace(marker, replacement, true);
        text = text.substr(0, at) + rest;
        at = text.find(wxS("_("), at + replacement.length());
    }
    run.SetText(text);
    return true;
}

bool TranslateMarkedParagraph(wxRichTextParagraph& paragraph) {
    bool any = false;
    for (wxRichTextObjectList::compatibility_iterator node = paragraph.GetChildren().GetFirst();
         node; node = node->GetNext()) {
        // A paragraph holds pictures and fields beside its texts. wxDynamicCast casts first and
        // checks after, which is undefined for those; dynamic_cast checks first.
        if (auto* run = dynamic_cast<wxRichTextPlainText*>(node->GetData())) {
            if (TranslateMarkedText(*run)) any = true;
        }
    }
    if (any) paragraph.Invalidate(wxRICHTEXT_ALL);
    return any;
}

// Looks at the whole text first, so that an unmarked buffer is neither changed nor laid out again.
// Only paragraphs directly in the buffer are translated, and a marker has to lie within one run.
bool TranslateMarkedBuffer(wxRichTextBuffer& buffer) {
    if (!buffer.GetText().Contains(wxS("_("))) return false;
    bool any = false;
    for (wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        if (auto* paragraph = dynamic_cast<wxRichTextParagraph*>(node->GetData())) {
            if (TranslateMarkedParagraph(*paragraph)) any = true;
        }
    }
    // A translation can be longer or shorter than its marker, so the positions of the text after
    // it are numbered again.
    if (any) buffer.UpdateRanges();
    return any;
}

// Table cells are translated in their own buffers, after which the table's layout is dropped; a
// text element gets a translated copy. Other types are left unchanged and give false.
bool TranslateMarkedElement(CGraphicElement& element) {
    bool any = false;
    switch (element.GetType()) {
        case GraphicTypeTable:
        case GraphicTypeTableContent: {
            CGraphicTable* table = objectCast<CGraphicTable>(&element);
            for (int r = 0; r < table->GetRowCount(); ++r) {
                for (int c = 0; c < table->GetColCount(); ++c) {
                    // Read first: asking to change a text gives a shared one a copy of its own.
                    const CGraphicTable::CCell& cell = *table->GetCell(r, c);
                    // A filled cell holds the user's content, where "_(" is just text.
                    if (IsFillId(cell.GetContentId())) continue;
                    if (!cell.ReadText() || !cell.ReadText()->GetText().Contains(wxS("_(")))
                        continue;
                    wxRichTextBuffer* buffer = cell.GetText();
                    if (!TranslateMarkedBuffer(*buffer)) continue;
                    buffer->Invalidate(wxRICHTEXT_ALL);
                    table->InvalidateLayout();
                    any = true;
                }
            }
            break;
        }
        case GraphicTypeText:
        case GraphicTypeTextCircle: {
            CGraphicText* text = objectCast<CGraphicText>(&element);
            // Its text is (or will be) the content's value, which may hold "_(" of its own.
            if (IsFillId(text->GetContentId())) break;
            if (!text->GetRichTextBuffer()) break;
            // The element's buffer is its own; the translated copy takes its place, which lays
            // it out again and names the element after its new text.
            wxRichTextBuffer copy(*text->GetRichTextBuffer());
            if (!TranslateMarkedBuffer(copy)) break;
            text->SetRichTextBuffer(copy);
            any = true;
            break;
        }
        default:
            break;
    }
    return any;
}

void TranslateMarkedItem(CItemBase& item) {
    const tolv::P<CGraphicDocument> design = item.GetGraphicDocument();
    for (std::int32_t i = 0; i < design->GetCount(); ++i) {
        const tolv::P<CGraphicElement> element = design->GetElement(i);
        if (!element->IsEmpty()) TranslateMarkedElement(*element);
    }
}

}  // namespace jek
