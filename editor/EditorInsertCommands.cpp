// The editing view's commands that insert elements, and those that change content ids and tags
// outside the history.
#include <wx/richtext/richtextbuffer.h>

#include <cmath>

#include "editor/Editor.h"
#include "editor/EditorCommands.h"
#include "editor/OperationNewElement.h"
#include "model/ContentIds.h"
#include "wxutil/Prompts.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

constexpr const char* TransparentHitTag = "transparent-hit";

bool HasPosition(double x, double y) {
    return x >= 0 && y >= 0;
}

bool Contains(const CDoubleRect& box, double x, double y) {
    return x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
}

// Top-left at the position when there is one, else centred on the first free point from the
// start.
void Place(CGraphicElement& element, double x, double y, const CDoublePoint& free) {
    if (HasPosition(x, y)) {
        element.SetTopLeft({x, y});
    } else {
        element.SetCenter(free);
    }
}

// A text bound to a content id shows its sample while it is edited.
void SetSampleText(CGraphicText& text, const wxString& contentId) {
    text.SetContentId(contentId);
    if (contentId.empty()) return;
    const wxString sample = SampleContentText(contentId);
    if (!sample.empty()) text.SetRichTextBuffer(*NewCellText(sample, false));
}

// Sets the tag on every element when the first lacks it, else clears it on every element.
void ToggleTag(const std::vector<tolv::P<CGraphicElement>>& elements, const wxString& tag) {
    const bool set = !elements.front()->HasTag(tag);
    for (const tolv::P<CGraphicElement>& element : elements) {
        if (set) {
            element->SetTag(tag);
        } else {
            element->ClearTag(tag);
        }
    }
}

}  // namespace

CDoublePoint CEditor::FindFreePosition(double x, double y, double step) const {
    CDoublePoint point{x, y};
    const tolv::P<CGraphicDocument> document = GetDocument();
    if (!document) return point;
    // A step that does not move the point would never leave an occupied one.
    if (!(std::fabs(step) >= 0.001)) return point;
    for (std::int32_t i = 0; i < document->GetCount(); ++i) {
        const CDoublePoint centre = document->GetElement(i)->GetCenter();
        if (std::fabs(centre.x - point.x) < 0.001 && std::fabs(centre.y - point.y) < 0.001) {
            point.x += step;
            point.y += step;
            i = -1;
        }
    }
    return point;
}

bool CEditor::RecordNewElement(const tolv::P<CGraphicElement>& element, const wxString& name) {
    if (m_prepareNewElement) m_prepareNewElement(*element);
    const tolv::P<COperationNewElement> operation =
        COperationNewElement::NewInstance(GetDocument(), name);
    operation->AddElement(element);
    // A prepared element was counted with the package as the check would count it once added:
    // a second count of every design's texts would double an insert's time on a long project.
    return m_prepareNewElement ? RunOperation(operation) : RunGrowingOperation(operation);
}

bool CEditor::InsertElement(const tolv::P<CGraphicElement>& element, const wxString& name,
                            bool withDialog) {
    if (!GetDocument()) return false;
    if (withDialog && !IsDesignerMode()) {
        const tolv::P<COperation> edit = EditElement(element);
        if (!edit) return false;
        // The edited content becomes part of the new element's first state.
        edit->AddElement(element);
        edit->Do();
    }
    if (!RecordNewElement(element, name)) return false;
    ClearSelection(false);
    AddToSelection(element, true);
    FireElementsChanged();
    FireSelectionChanged();
    Refresh(false);
    FireElementAdded(element.get());
    return true;
}

tolv::P<CGraphicText> CEditor::AddNewText(const wxString& contentId, double x, double y) {
    const wxString name = TranslateToWx("jek.CEditor.AddNewText", "Add Text");
    const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
    text->SetSize({100, 20});
    Place(*text, x, y, HasPosition(x, y) ? CDoublePoint() : FindFreePosition(60, 35, 10));
    SetSampleText(*text, contentId);
    return InsertElement(text, name, contentId.empty()) ? text : nullptr;
}

tolv::P<CGraphicTextCircle> CEditor::AddNewTextCircle(const wxString& contentId, double x,
                                                      double y) {
    const tolv::P<CGraphicDocument> document = GetDocument();
    if (!document) return nullptr;
    const wxString name = TranslateToWx("jek.CEditor.AddNewTextCircle", "Add Circular Text");
    const tolv::P<CGraphicTextCircle> circle = CGraphicTextCircle::NewInstance();
    CDoubleRect box = document->GetContentBox();
    if (HasPosition(x, y) && m_arrangeControls) {
        for (std::int32_t i = m_arrangeControls->GetCount() - 1; i >= 0; --i) {
            const CDoubleRect area = m_arrangeControls->GetControl(i)->GetBoundingRect();
            if (Contains(area, x, y)) {
                box = area;
                break;
            }
        }
    }
    const double side = 0.95 * std::min(box.width, box.height);
    circle->SetSize({side, side});
    circle->SetCenter({box.x + box.width / 2, box.y + box.height / 2});
    SetSampleText(*circle, contentId);
    return InsertElement(circle, name, true) ? circle : nullptr;
}

tolv::P<CGraphicTable> CEditor::AddNewTable(const wxString& contentId, bool select, double x,
                                            double y) {
    if (!GetDocument()) return nullptr;
    tolv::P<CGraphicTable> table;
    if (contentId == wxS("$items")) {
        table = CGraphicTableContent::NewInstance();
    } else {
        table = CGraphicTable::NewInstance();
        table->Init(1, 1);
        table->GetCol(0)->SetWidth(50);
        table->GetRow(0)->SetHeight(-1);
        table->GetCell(0, 0)->SetText(NewCellText(wxS("_(Title)"), true));
    }
    table->SetSize({100, 50});
    Place(*table, x, y, HasPosition(x, y) ? CDoublePoint() : FindFreePosition(60, 35, 10));
    if (!RecordNewElement(table,
                          TranslateToWx("jek.CEditor.AddNewTable", "Add Table of Contents"))) {
        return nullptr;
    }
    FireElementAdded(table.get());
    if (select) {
        ClearSelection(false);
        AddToSelection(table, true);
        FireElementsChanged();
        FireSelectionChanged();
    }
    Refresh(false);
    return table;
}

tolv::P<CGraphicImage> CEditor::AddNewImage(double x, double y) {
    const wxString name = TranslateToWx("jek.CEditor.AddNewImage", "Add Image");
    const tolv::P<CGraphicImage> image = CGraphicImage::NewInstance();
    image->SetSize({50, 50});
    Place(*image, x, y, HasPosition(x, y) ? CDoublePoint() : FindFreePosition(35, 35, 10));
    return InsertElement(image, name, true) ? image : nullptr;
}

void CEditor::AddTextField(int menuId) {
    const EditorCommand* command = FindEditorCommand(menuId);
    // Only the automatic text entries name a content id; other ids of the range do nothing.
    if (!command || !command->contentId) return;
    AddNewText(wxString::FromUTF8(command->contentId), m_insertionPoint.x, m_insertionPoint.y);
}

void CEditor::EditContentId() {
    if (m_selection.empty()) return;
    const tolv::P<CGraphicElement> element = m_selection.front();
    wxString value = element->GetContentId();
    // Cancel keeps the id; OK with an empty text clears it.
    if (!GetPrompts()->AskText(this, TranslateToWx("jek.CEditor.ContentId", "Content Id:"),
                               TranslateToWx("jek.CEditor.InsertContentId", "Insert Content Id"),
                               value)) {
        return;
    }
    element->SetContentId(value);
    FireModified();
    Refresh(false);
}

void CEditor::AssignTo(int index) {
    if (m_selection.empty() || !m_arrangeControls || index < 0 ||
        index >= m_arrangeControls->GetCount()) {
        Refresh(false);
        return;
    }
    const std::vector<wxString> tags = m_arrangeControls->GetControl(index)->GetTags();
    if (tags.empty()) {
        Refresh(false);
        return;
    }
    ToggleTag(m_selection, tags.front());
    // Outside the history, but the project has changed.
    FireModified();
    Refresh(true);
}

void CEditor::ToggleTransparentHitTest() {
    if (!m_selection.empty()) {
        ToggleTag(m_selection, wxString::FromAscii(TransparentHitTag));
        FireModified();
    }
    Refresh(true);
}

}  // namespace jek
