#include "dialogs/ElementDialogsInstall.h"

#include <wx/frame.h>
#include <wx/weakref.h>

#include <utility>

#include "controls/CellTextEditor.h"
#include "dialogs/EditTableDialog.h"
#include "dialogs/EditTextDialog.h"
#include "editor/ElementDialogs.h"
#include "wxutil/FreeMemory.h"

namespace jek {

namespace {

// Makes the frame, and destroys it when the caller is done, unless its close box destroyed it
// already; then gives back the memory it held when that is worth it: an editor typed into for long
// frees about a hundred megabytes that the C library would otherwise keep for the rest of the
// process. What the C library holds freed is noted before the frame is made.
template <class Frame>
class CFrameScope {
public:
    template <class... Arguments>
    explicit CFrameScope(Arguments&&... arguments)
        : m_frame((NoteFreedBeforeEditor(), new Frame(std::forward<Arguments>(arguments)...))),
          m_alive(m_frame) {}
    ~CFrameScope() {
        if (m_alive) m_frame->Destroy();
        GiveBackFreeMemoryAfterPendingDeletes();
    }
    CFrameScope(const CFrameScope&) = delete;
    CFrameScope& operator=(const CFrameScope&) = delete;
    Frame* operator->() const { return m_frame; }

private:
    Frame* m_frame;
    wxWeakRef<wxWindow> m_alive;
};

class CElementDialogs final : public IElementDialogs {
public:
    bool EditText(wxWindow* parent, int mode, const wxString& contentId, wxRichTextBuffer& buffer,
                  const TextCheck& check) override {
        const CFrameScope<CEditTextDialog> dialog(parent, wxDEFAULT_FRAME_STYLE, true);
        dialog->SetContentId(contentId);
        dialog->SetOkCheck(check);
        return dialog->Edit(mode, buffer);
    }

    bool EditTable(wxWindow* parent, int mode, const tolv::P<CGraphicDocument>& document,
                   const tolv::P<CGraphicElement>& element,
                   const tolv::P<CGraphicDocumentMask>& mask, bool showLabels, CGraphicTable& copy,
                   const TableCheck& check) override {
        const CFrameScope<CEditTableDialog> dialog(parent);
        dialog->Attach(document, element);
        dialog->SetDocumentMask(mask);
        dialog->SetShowContentIds(showLabels);
        dialog->SetOkCheck(check);
        return dialog->Edit(mode, copy);
    }
};

// The text editor over a table cell: no menu bar, a resize border and a close box.
class CCellTextEditor final : public ICellTextEditor {
public:
    bool EditCellText(wxWindow* parent, int mode, wxRichTextBuffer& buffer,
                      const wxRect& screenRect, wxKeyEvent* key) override {
        const CFrameScope<CEditTextDialog> editor(
            parent, wxRESIZE_BORDER | wxCLOSE_BOX | wxCLIP_CHILDREN, false);
        return editor->Edit(mode, buffer, screenRect, key);
    }
};

}  // namespace

void InstallElementDialogs() {
    static CElementDialogs dialogs;
    SetElementDialogs(&dialogs);
    static CCellTextEditor cellEditor;
    SetCellTextEditor(&cellEditor);
}

}  // namespace jek
