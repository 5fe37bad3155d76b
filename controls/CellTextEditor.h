// The text editor that a table control opens over a cell. It is a dialog above the controls, so
// the program installs it at start-up; tests install the real one or a scripted one. Without an
// installed editor a cell's text cannot be edited.
#pragma once

class wxKeyEvent;
class wxRect;
class wxRichTextBuffer;
class wxWindow;

namespace jek {

class ICellTextEditor {
public:
    // Edits the buffer in an editor placed over the screen rectangle, the key that started the
    // edit (or null) typed first; true when confirmed, the buffer then holding the result.
    virtual bool EditCellText(wxWindow* parent, int mode, wxRichTextBuffer& buffer,
                              const wxRect& screenRect, wxKeyEvent* key) = 0;

protected:
    ~ICellTextEditor() = default;
};

// Installs the editor used from now on; null removes it.
void SetCellTextEditor(ICellTextEditor* editor);
// The installed editor, or null.
ICellTextEditor* GetCellTextEditor();

}  // namespace jek
