#include "project/ContentFill.h"

#include <wx/richtext/richtextbuffer.h>

#include <vector>

#include "formats/TranslationManager.h"
#include "foundation/platform/LogManager.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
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

std::unique_ptr<wxRichTextBuffer> CellFilled(const CGraphicTable::CCell& cell,
                                             const CContent& content, std::int32_t row) {
    return FillTextFromContent(cell.GetText(), cell.GetContentId(), content, row);
}

}  // namespace

std::unique_ptr<wxRichTextBuffer> FillTextFromContent(const wxRichTextBuffer* buffer,
                                                      const wxString& contentId,
                                                      const CContent& content, std::int32_t row) {
    wxString value = EvaluateContentText(content, contentId, row);
    if (value.empty()) value = wxS(" ");
    wxRichTextAttr style;
    bool styled = false;
    if (buffer) styled = const_cast<wxRichTextBuffer*>(buffer)->GetStyle(0, style);
    std::unique_ptr<wxRichTextBuffer> filled = NewSkinRichTextBuffer(nullptr);
    if (filled->GetChildCount() == 0) filled->AddParagraph(wxString());
    filled->BeginSuppressUndo();
    filled->InsertTextWithUndo(0, value, nullptr);
    filled->EndSuppressUndo();
    if (styled) {
        filled->SetStyle(wxRichTextRange(0, filled->GetOwnRange().GetEnd()), style,
                         wxRICHTEXT_SETSTYLE_NONE);
    }
    filled->Invalidate(wxRICHTEXT_ALL);
    return filled;
}

bool FillTextElementFromContent(CGraphicText& element, const CContent& content) {
    const std::unique_ptr<wxRichTextBuffer> filled =
        FillTextFromContent(element.GetRichTextBuffer(), element.GetContentId(), content, -1);
    element.SetRichTextBuffer(*filled);
    return true;
}

bool FillTableFromContent(const CContent& content, CGraphicTableContent& table) {
    const tolv::P<CGraphicTableContent> model = CGraphicTableContent::NewInstance();
    model->CopyFrom(table);
    table.Clear();

    const std::int32_t items = content.GetItemCount();
    std::int32_t itemRows = 0;
    int lastItemRow = -1;
    for (int r = 0; r < model->GetRowCount(); ++r) {
        if (model->GetRow(r)->GetContentId() == wxS("$items")) {
            ++itemRows;
            lastItemRow = r;
        }
    }
    // The first item rows show one item each; the last one repeats for the items left.
    std::vector<std::pair<int, std::int32_t>> plan;
    std::int32_t next = 0;
    for (int r = 0; r < model->GetRowCount(); ++r) {
        if (model->GetRow(r)->GetContentId() != wxS("$items")) {
            plan.emplace_back(r, -1);
            continue;
        }
        if (next >= items) continue;
        plan.emplace_back(r, next++);
        if (next == itemRows) {
            while (next < items) plan.emplace_back(r, next++);
        }
    }
    if (plan.size() == 1 && itemRows > 0) plan.emplace_back(lastItemRow, -1);

    bool filled = false;
    for (const auto& [source, itemRow] : plan) {
        const tolv::P<CGraphicTable::CRow> row = table.AddRow(model->GetRow(source)->GetHeight());
        row->Assign(*model->GetRow(source));
        const int index = table.GetRowCount() - 1;
        for (int c = 0; c < table.GetColCount(); ++c) {
            const tolv::P<CGraphicTable::CCell> cell = table.GetCell(index, c);
            cell->Assign(*model->GetCell(source, c));
            if (!IsFillId(cell->GetContentId())) continue;
            cell->SetText(CellFilled(*cell, content, itemRow));
            filled = true;
        }
    }
    return filled;
}

bool FillElementFromContent(CGraphicElement& element, const CContent& content) {
    if (!IsFillId(element.GetContentId())) return false;
    switch (element.GetType()) {
        case GraphicTypeText:
        case GraphicTypeTextCircle:
            return FillTextElementFromContent(*objectCast<CGraphicText>(&element), content);
        case GraphicTypeTableContent:
            return FillTableFromContent(content, *objectCast<CGraphicTableContent>(&element));
        default:
            return false;
    }
}

void CFillUndo::Keep(const tolv::P<CGraphicElement>& element) {
    const GraphicType type = element->GetType();
    if (!IsFillId(element->GetContentId()) ||
        (type != GraphicTypeText && type != GraphicTypeTextCircle &&
         type != GraphicTypeTableContent))
        return;
    const tolv::P<CGraphicElement> copy = CGraphicElement::NewInstance(type);
    copy->CopyFrom(*element);
    m_kept.emplace_back(element, copy);
}

void CFillUndo::Keep(const CItemBase& item) {
    const tolv::P<CGraphicDocument> design = item.GetGraphicDocument();
    for (std::int32_t i = 0; i < design->GetCount(); ++i) Keep(design->GetElement(i));
}

void CFillUndo::Restore() const {
    for (const auto& [element, copy] : m_kept) {
        // Copying alone would leave a text the fill gave an element that had none.
        if (copy->IsEmpty() && !element->IsEmpty()) element->ClearContent();
        element->CopyFrom(*copy);
    }
}

bool FillElementsFromContent(CItemBase& item, const CContent& content) {
    const tolv::P<CGraphicDocument> design = item.GetGraphicDocument();
    bool filled = false;
    for (std::int32_t i = 0; i < design->GetCount(); ++i) {
        if (FillElementFromContent(*design->GetElement(i), content)) filled = true;
    }
    return filled;
}

void UpdateColumnsForContent(CItemBase& item, const CContent& content) {
    const tolv::P<CGraphicDocument> design = item.GetGraphicDocument();
    for (std::int32_t i = 0; i < design->GetCount(); ++i) {
        const tolv::P<CGraphicElement> element = design->GetElement(i);
        if (element->GetType() != GraphicTypeTableContent) continue;
        CGraphicTableContent* table = objectCast<CGraphicTableContent>(element.get());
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

bool TranslateMarkedText(wxRichTextPlainText& run) {
    wxString text = run.GetText();
    if (text.empty()) return false;
    const CTranslationManager* words = CTranslationManager::GetInstance();
    size_t at = text.find(wxS("_("));
    while (at != wxString::npos) {
        const size_t close = text.find(wxS(")"), at + 2);
        if (close == wxString::npos) {
            if (tolv::ILogManager::global) {
                tolv::ILogManager::global->warning(
                    tolv::String("jek"),
                    FromWxString(wxS("A translation marker without \")\" was left as it is: ") +
                                 run.GetText()));
            }
            return false;
        }
        const wxString marker = text.substr(at, close - at + 1);
        const wxString word = text.substr(at + 2, close - at - 2);
        wxString replacement;
        if (!words || !words->TranslateWord(word, replacement)) {
            replacement = wxS("Missing translation: %ORIGINAL%");
            replacement.Replace(wxS("%ORIGINAL%"), word);
        }
        // Only the text from the marker on: a translation that holds a marker is not read again.
        wxString rest = text.substr(at);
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

bool TranslateMarkedBuffer(wxRichTextBuffer& buffer) {
    if (!buffer.GetText().Contains(wxS("_("))) return false;
    bool any = false;
    for (wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
        if (auto* paragraph = dynamic_cast<wxRichTextParagraph*>(node->GetData())) {
            if (TranslateMarkedParagraph(*paragraph)) any = true;
        }
    }
    if (any) buffer.UpdateRanges();
    return any;
}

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
