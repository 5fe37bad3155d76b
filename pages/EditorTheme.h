// The editing view of a theme design: the context menu offers the designer's entries, new texts
// and images are not opened in their dialogs at once, and the text and table dialogs run in the
// theme mode.
#pragma once

#include "editor/Editor.h"

namespace jek {

class CEditorTheme : public CEditor {
public:
    // The content ids are not shown until asked for.
    explicit CEditorTheme(wxWindow* parent);

    bool IsDesignerMode() const override;
    // 1.
    int GetDialogMode() const override;
};

}  // namespace jek
