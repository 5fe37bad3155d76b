// The editing view's context menu: every command it offers, and the ids they run by.
#include <wx/dcclient.h>

#include "editor/Editor.h"
#include "editor/ModifierKeys.h"
#include "model/Clipboard.h"
#include "model/ContentIds.h"
#include "model/Enumerations.h"
#include "model/TypedFind.h"
#include "wxutil/MenuHelpers.h"
#include "wxutil/SkinServices.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

enum MenuId {
    IdEdit = 20006,
    IdDelete = 20007,
    IdCopy = 20008,
    IdPaste = 20009,
    IdCut = 20010,
    IdDuplicate = 20011,
    IdToFront = 20016,
    IdToBack = 20017,
    IdAddText = 20018,
    IdAddImage = 20019,
    IdArrangeFirst = 20615,
    IdArrangeLast = 21626,
    IdRotateLeft = 21627,
    IdRotateRight = 21628,
    IdMirrorX = 21643,
    IdMirrorY = 21644,
    IdFitToBitmap = 21645,
    IdAddTableOfContents = 21851,
    IdEditContentId = 21855,
    IdTextFieldFirst = 21859,
    IdTextFieldLast = 22000,
    IdClear = 22001,
    IdLoadBackground = 22002,
    IdClearBackground = 22003,
    IdAddTextCircle = 22006,
    IdUseAsBackground = 22007,
    IdPasteAndResize = 22008,
    IdAssignFirst = 22010,
    IdAssignLast = 22110,
    IdTransparentHitTest = 22125,
    IdAddTable = 22141,
};

// The content ids of the automatic text entries, in menu order from IdTextFieldFirst.
const char* const automaticTextIds[] = {"$title", "$type-string", "$subtitle", "$items",
                                        "$current-date"};

wxString Text(const char* key, const char* text) {
    return TranslateToWx(key, text);
}

wxMenuItem* AppendEntry(wxMenu* menu, int id, const wxString& text, const char* bitmapName) {
    if (!bitmapName) return AppendTextMenuItem(menu, id, text);
    const wxBitmap bitmap = SkinToolBitmap(bitmapName);
    return AppendBitmapMenuItem(menu, id, text, &bitmap);
}

wxMenuItem* AppendClipboardEntry(wxMenu* menu, int id, const wxString& text,
                                 const char* accelerator, const char* bitmapName, bool enabled) {
    wxMenuItem* item = nullptr;
    if (bitmapName) {
        const wxBitmap bitmap = SkinToolBitmap(bitmapName);
        item = AppendMenuItem(menu, id, text, wxString::FromAscii(accelerator), &bitmap);
    } else {
        item = AppendMenuItem(menu, id, text, wxString::FromAscii(accelerator), nullptr);
    }
    item->Enable(enabled);
    return item;
}

bool Contains(const CDoubleRect& box, const CDoublePoint& point) {
    return point.x >= box.x && point.x < box.x + box.width && point.y >= box.y &&
           point.y < box.y + box.height;
}

}  // namespace

void CEditor::BindMenuCommands() {
    Bind(wxEVT_MENU, &CEditor::OnMenuCommand, this, IdEdit, IdAddImage);
    Bind(wxEVT_MENU, &CEditor::OnArrangeCommand, this, IdArrangeFirst, IdArrangeLast);
    Bind(wxEVT_MENU, &CEditor::OnMenuCommand, this, IdRotateLeft, IdEditContentId);
    Bind(wxEVT_MENU, &CEditor::OnAddTextField, this, IdTextFieldFirst, IdTextFieldLast);
    Bind(wxEVT_MENU, &CEditor::OnMenuCommand, this, IdClear, IdPasteAndResize);
    Bind(wxEVT_MENU, &CEditor::OnAssignTo, this, IdAssignFirst, IdAssignLast);
    Bind(wxEVT_MENU, &CEditor::OnMenuCommand, this, IdTransparentHitTest, IdTransparentHitTest);
    Bind(wxEVT_MENU, &CEditor::OnMenuCommand, this, IdAddTable, IdAddTable);
    Bind(wxEVT_MENU, &CEditor::OnMenuCommand, this, ContextControlEntryId, ContextControlEntryId);
}

void CEditor::OnMenuCommand(wxCommandEvent& event) {
    const CDoublePoint at = m_insertionPoint;
    switch (event.GetId()) {
        case IdEdit:
            EditSelected();
            break;
        case IdDelete:
            DeleteElement();
            break;
        case IdCopy:
            Copy();
            break;
        case IdPaste:
            Paste();
            break;
        case IdCut:
            CutElement();
            break;
        case IdDuplicate:
            Duplicate();
            break;
        case IdToFront:
            ChangeZOrderSelection(true);
            break;
        case IdToBack:
            ChangeZOrderSelection(false);
            break;
        case IdAddText:
            AddNewText(wxString(), at.x, at.y);
            break;
        case IdAddImage:
            AddNewImage(at.x, at.y);
            break;
        case IdRotateLeft:
            Rotate(-90);
            break;
        case IdRotateRight:
            Rotate(90);
            break;
        case IdMirrorX:
            Mirror(0);
            break;
        case IdMirrorY:
            Mirror(1);
            break;
        case IdFitToBitmap:
            FitToBitmap();
            break;
        case IdAddTableOfContents:
            AddNewTable(wxS("$items"), true, at.x, at.y);
            break;
        case IdEditContentId:
            EditContentId();
            break;
        case IdClear:
            Clear();
            break;
        case IdLoadBackground:
            ChangeBackground();
            break;
        case IdClearBackground:
            ClearBackground();
            break;
        case IdAddTextCircle:
            AddNewTextCircle(wxString(), at.x, at.y);
            break;
        case IdUseAsBackground:
            if (!m_selection.empty()) {
                UseAsBackground(tolv::P<CGraphicImage>(objectCast<CGraphicImage>(m_selection.front().get())));
            }
            break;
        case IdPasteAndResize:
            PasteAndResize();
            break;
        case IdTransparentHitTest:
            ToggleTransparentHitTest();
            break;
        case IdAddTable:
            AddNewTable(wxString(), true, at.x, at.y);
            break;
        case ContextControlEntryId: {
            // Held while the page's handlers run, which may rebuild the view's layers.
            const tolv::P<CGraphicControl> control = m_contextControl;
            if (control) FireActivate(control->GetIndex(), control.get());
            break;
        }
        default:
            event.Skip();
            break;
    }
}

void CEditor::OnArrangeCommand(wxCommandEvent& event) {
    const std::size_t index = std::size_t(event.GetId() - IdArrangeFirst);
    if (index >= m_arrangeEntries.size()) return;
    const ArrangeEntry entry = m_arrangeEntries[index];
    Arrange(entry.type, entry.x, entry.y, entry.width, entry.height);
}

void CEditor::OnAddTextField(wxCommandEvent& event) {
    AddTextField(event.GetId());
}

void CEditor::OnAssignTo(wxCommandEvent& event) {
    AssignTo(event.GetId() - IdAssignFirst);
}

void CEditor::ShowContextMenu(wxMenu* menu, const wxPoint& position, bool insertSubmenu) {
    {
        wxClientDC dc(this);
        PrepareDC(dc);
        const CDoublePoint logical{double(dc.DeviceToLogicalX(position.x)),
                                   double(dc.DeviceToLogicalY(position.y))};
        CDoublePoint point;
        if (TryViewToDocument(logical, point)) m_insertionPoint = point;
    }
    m_arrangeEntries.clear();
    if (m_readOnly) return;
    const tolv::P<CGraphicDocument> document = GetDocument();
    const tolv::P<CGraphicElement> first = m_selection.empty() ? nullptr : m_selection.front();
    const wxString backgroundTag = wxS("background");

    if (insertSubmenu) {
        auto* insert = new wxMenu;
        AppendEntry(insert, IdAddText, Text("jek.CEditor.AddTextMenu", "Text"), "16x16_TextButton.png");
        AppendEntry(insert, IdAddTextCircle, Text("jek.CEditor.AddTextCircleMenu", "Circular Text"),
                    "16x16_TextButton.png");
        auto* fields = new wxMenu;
        for (std::size_t i = 0; i < std::size(automaticTextIds); ++i) {
            AppendEntry(fields, IdTextFieldFirst + int(i),
                        ContentIdDisplayName(wxString::FromAscii(automaticTextIds[i])),
                        "16x16_TextButton.png");
        }
        AppendSubMenu(insert, fields, Text("jek.CEditor.AddTextFieldMenu", "Automatic Text"), nullptr);
        AppendEntry(insert, IdAddTableOfContents, Text("jek.CEditor.AddTableMenu", "Table of Contents"),
                    "16x16_Table.png");
        AppendEntry(insert, IdAddTable, GraphicTypeToStr(GraphicTypeTable), "16x16_Table.png");
        AppendEntry(insert, IdAddImage, Text("jek.CEditor.AddImageMenu", "Image"), "16x16_imagebutton.png");
        const wxBitmap insertBitmap = SkinToolBitmap("16x16_TextButton.png");
        AppendSubMenu(menu, insert, Text("jek.CEditor.InsertMenu", "&Insert"), &insertBitmap);
        menu->AppendSeparator();
    }

    if ((!first && insertSubmenu) || (first && first->HasTag(backgroundTag))) {
        AppendEntry(menu, IdLoadBackground, Text("jek.CEditor.EditBackgroundMenu", "&Load Background"),
                    "16x16_background.png");
        if (document && document->HasBackground()) {
            AppendEntry(menu, IdClearBackground,
                        Text("jek.CEditor.ClearBackgroundMenu", "&Clear Background"), nullptr);
        }
        menu->AppendSeparator();
    }

    if (first) {
        if (first->GetType() == GraphicTypeImage && !first->HasTag(backgroundTag) &&
            !first->IsEmpty()) {
            AppendEntry(menu, IdUseAsBackground,
                        Text("jek.CEditor.UseAsBackgroundMenu", "Use as background"),
                        "16x16_background.png");
        }
        if (m_selection.size() == 1) {
            AppendEntry(menu, IdEdit, Text("jek.CEditor.EditMenu", "&Edit"), nullptr);
            const CGraphicImage* image = queryObject<CGraphicImage>(first.get(), true);
            if (image && !image->IsEmpty()) {
                AppendEntry(menu, IdFitToBitmap,
                            Text("jek.CEditor.FitToBitmapMenu", "Fit placeholder to image"), nullptr);
            }
            if (IsDesignerMode()) {
                AppendEntry(menu, IdEditContentId,
                            Text("jek.CEditor.EditContentIdMenu", "Edit Content-Id"), nullptr);
                auto* assign = new wxMenu;
                const std::int32_t controls =
                    m_arrangeControls ? m_arrangeControls->GetCount() : 0;
                // Further ids would run into the hit-test entry's.
                for (std::int32_t i = 0; i < controls && IdAssignFirst + i <= IdAssignLast; ++i) {
                    AppendTextMenuItem(assign, IdAssignFirst + i,
                                       m_arrangeControls->GetControl(i)->GetLabelText());
                }
                AppendSubMenu(menu, assign, Text("jek.CEditor.AssignToMenu", "&Assign to"), nullptr);
                AppendEntry(menu, IdTransparentHitTest,
                            first->HasTag(wxS("transparent-hit"))
                                ? Text("jek.CEditor.DeActiveTransparentHitTest",
                                       "Deactivate Transparent Hittest")
                                : Text("jek.CEditor.ActiveTransparentHitTest",
                                       "Activate Transparent Hittest"),
                            nullptr);
            }
        }
        menu->AppendSeparator();
        AppendEntry(menu, IdClear, Text("jek.CEditor.ClearMenu", "&Clear"), "16x16_clear_content.png");
        menu->AppendSeparator();
        if (document && document->GetCount() > 1) {
            AppendEntry(menu, IdToFront, Text("jek.CEditor.ToFrontMenu", "&Send to front"),
                        "16_16_frontbutton.png");
            AppendEntry(menu, IdToBack, Text("jek.CEditor.ToBackMenu", "&Send to back"),
                        "16x16_backbutton.png");
            menu->AppendSeparator();
        }
        AppendEntry(menu, IdRotateLeft, Text("jek.CEditor.RotateLeftMenu", "Rotate Left"),
                    "16x16_RotateLeft.png");
        AppendEntry(menu, IdRotateRight, Text("jek.CEditor.RotateRightMenu", "Rotate Right"),
                    "16x16_RotateRight.png");
        AppendEntry(menu, IdMirrorX, Text("jek.CEditor.MirrorXMenu", "Flip vertical"),
                    "16x16_mirror_x.png");
        AppendEntry(menu, IdMirrorY, Text("jek.CEditor.MirrorYMenu", "Flip horizontal"),
                    "16x16_mirror_y.png");
        menu->AppendSeparator();
        if (m_arrangeControls && m_arrangeControls->GetCount() > 0 &&
            (IsModifierKeyDown(WXK_SHIFT) || IsDesignerMode())) {
            AppendArrangeMenu(menu);
            menu->AppendSeparator();
        }
    }

    const bool selected = !m_selection.empty();
    AppendClipboardEntry(menu, IdCut, Text("jek.CEditor.CutMenu", "Cut"), "Ctrl+X", "16x16_Cut.png",
                         selected);
    AppendClipboardEntry(menu, IdCopy, Text("jek.CEditor.CopyMenu", "Copy"), "Ctrl+C",
                         "16x16_Copy.png", selected);
    AppendClipboardEntry(menu, IdPaste, Text("jek.CEditor.PasteMenu", "Paste"), "Ctrl+V",
                         "16x16_Paste from Clipboard.png", CanPaste());
    if (IsDesignerMode()) {
        const wxBitmap bitmap = SkinToolBitmap("16x16_Paste from Clipboard.png");
        AppendBitmapMenuItem(menu, IdPasteAndResize,
                             Text("jek.CEditor.PasteAndResizeMenu", "Paste and Resize"), &bitmap)
            ->Enable(CClipboard::GetInstance().HasGraphicDocument());
    }
    AppendClipboardEntry(menu, IdDuplicate, Text("jek.CEditor.DuplicateMenu", "Duplicate"), "Ctrl+D",
                         nullptr, selected);
    AppendClipboardEntry(menu, IdDelete, Text("jek.CEditor.DeleteMenu", "&Delete"), "Delete",
                         "16x16_Remove (Delete).png", true);
}

void CEditor::AppendArrangeMenu(wxMenu* menu) {
    auto* arrange = new wxMenu;
    const std::int32_t count = m_arrangeControls->GetCount();
    for (int type = ArrangeCenter; type <= ArrangeFitToHorizontal; ++type) {
        auto* sub = new wxMenu;
        std::vector<std::int32_t> under;
        std::vector<std::int32_t> others;
        for (std::int32_t i = 0; i < count; ++i) {
            const CDoubleRect box = m_arrangeControls->GetControl(i)->GetBoundingRect();
            (Contains(box, m_insertionPoint) ? under : others).push_back(i);
        }
        const auto append = [&](std::int32_t i) {
            // Further ids would run into the rotate entries'.
            if (IdArrangeFirst + int(m_arrangeEntries.size()) > IdArrangeLast) return;
            const tolv::P<CGraphicControl> control = m_arrangeControls->GetControl(i);
            const CDoubleRect box = control->GetBoundingRect();
            m_arrangeEntries.push_back({type, box.x, box.y, box.width, box.height});
            AppendTextMenuItem(sub, IdArrangeFirst - 1 + int(m_arrangeEntries.size()),
                               control->GetLabelText());
        };
        for (std::int32_t i : under) append(i);
        if (!under.empty()) sub->AppendSeparator();
        for (std::int32_t i : others) append(i);
        AppendSubMenu(arrange, sub, ArrangeTypeToStr(type), nullptr);
    }
    AppendSubMenu(menu, arrange, Text("jek.CEditor.ArrangeMenu", "&Arrange"), nullptr);
}

}  // namespace jek
