/*
 * Reads and writes the installed editor through one TInstalledService specialisation, keeping no
 * pointer here.
 */
#include "controls/CellTextEditor.h"

#include "wxutil/InstalledService.h"

namespace jek {

void SetCellTextEditor(ICellTextEditor* editor) {
    TInstalledService<ICellTextEditor>::Set(editor);
}

ICellTextEditor* GetCellTextEditor() {
    return TInstalledService<ICellTextEditor>::Get();
}

}  // namespace jek
