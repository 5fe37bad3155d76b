/*
 * Settles the few answers in which the theme view differs from its base editor.
 */
#include "pages/EditorTheme.h"

namespace jek {

CEditorTheme::CEditorTheme(wxWindow* parent) : CEditor(parent) {
    SetShowContentLabels(false);
    Refresh(false);
}

bool CEditorTheme::IsDesignerMode() const {
    return true;
}

int CEditorTheme::GetDialogMode() const {
    return 1;
}

}  // namespace jek
