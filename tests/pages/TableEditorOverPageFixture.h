// The content page in its frame, over which the table editor opens when a test asks for it: for
// the suites that work in both, as a user goes from the one to the other.
#pragma once

#include <wx/grid.h>

#include <functional>

#include "dialogs/EditTableDialog.h"
#include "dialogs/ElementDialogsInstall.h"
#include "tests/dialogs/TableDialogFixture.h"
#include "tests/pages/ContentPageFixture.h"

namespace jek::testing {

class CTableEditorOverPageTest : public CContentPageTest {
protected:
    void SetUp() override {
        CContentPageTest::SetUp();
        // The table editor's cells open the program's text editor, as in the program.
        InstallElementDialogs();
    }
    void TearDown() override {
        if (dialog) dialog->Destroy();
        dialog = nullptr;
        CContentPageTest::TearDown();
    }
    // Edits the table in a new table editor (mode 0) with the steps run from inside its modal
    // loop; the steps end the loop.
    bool RunTableEditor(CGraphicTable& table, const std::function<void(CEditTableDialog&)>& steps) {
        if (dialog) dialog->Destroy();
        dialog = new CEditTableDialog(frame);
        return RunEditSteps(*dialog, 0, table, steps);
    }
    wxGrid* Grid() { return page->GetGrid(); }

    CEditTableDialog* dialog = nullptr;
};

}  // namespace jek::testing
