// The dialogs that edit a text's or a table's content. They are windows of the controls above the
// editor, so the program installs them here at start-up; tests install scripted ones. Without
// installed dialogs the editing view's text and table commands give no operation.
#pragma once

#include <wx/string.h>

#include <functional>

#include "foundation/core/Object.h"

class wxRichTextBuffer;
class wxWindow;

namespace jek {

class CGraphicDocument;
class CGraphicDocumentMask;
class CGraphicElement;
class CGraphicTable;

class IElementDialogs {
public:
    // Asked when the user confirms, with what the dialog would give: an error it throws refuses
    // the confirmation, and the dialog shows the error and stays open with the user's input, so
    // that nothing typed is lost to a refusal. An empty check accepts everything.
    using TextCheck = std::function<void(const wxRichTextBuffer& edited)>;
    using TableCheck = std::function<void(const CGraphicTable& edited)>;

    // Edits the buffer of a text bound to the content id; true when confirmed (and accepted by
    // the check), the buffer then holding the result. Mode 1 edits a theme's design.
    virtual bool EditText(wxWindow* parent, int mode, const wxString& contentId,
                          wxRichTextBuffer& buffer, const TextCheck& check) = 0;
    // Edits the copy of the design's table element, shown over the document with the mask and,
    // when asked, the content-id labels; true when confirmed (and accepted by the check), the
    // copy then holding the result.
    virtual bool EditTable(wxWindow* parent, int mode, const tolv::P<CGraphicDocument>& document,
                           const tolv::P<CGraphicElement>& element,
                           const tolv::P<CGraphicDocumentMask>& mask, bool showLabels,
                           CGraphicTable& copy, const TableCheck& check) = 0;

protected:
    ~IElementDialogs() = default;
};

// Installs the dialogs used from now on; null removes them.
void SetElementDialogs(IElementDialogs* dialogs);
// The installed dialogs, or null.
IElementDialogs* GetElementDialogs();

}  // namespace jek
