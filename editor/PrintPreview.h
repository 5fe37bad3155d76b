// The view in which the printing page shows the sheets as they will be printed: an editing view
// that stays read-only, so it offers no selection, drags or editing menu, while its document
// buttons and hot spots still work. It draws on a paper-like background without editing
// decorations.
#pragma once

#include <wx/xrc/xmlres.h>

#include "editor/Editor.h"

namespace jek {

class CPrintPreview : public CEditor {
public:
    // Without a window; Create and then Init make it usable.
    CPrintPreview() = default;
    // A preview on the parent with the default position and size, initialised.
    explicit CPrintPreview(wxWindow* parent) : CEditor(parent) {}

    // A band in the button-face colour above the view rectangle with a grey line in it, the
    // print-preview gradient below, and a one-pixel frame; also while a drag cache exists.
    void DrawBackground(CDrawContext& context, int width, int height) override;
    // Draw mode 3 whatever the mode word holds: the elements draw as they will print.
    void PrepareContext(CDrawContext& context) override;

private:
    wxDECLARE_DYNAMIC_CLASS(CPrintPreview);
};

// Makes print previews from resource nodes of class "CPrintPreview" (parameters "pos" and
// "size" and the standard window settings).
class CPrintPreviewXmlHandler : public wxXmlResourceHandler {
public:
    CPrintPreviewXmlHandler();

    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;
};

}  // namespace jek
