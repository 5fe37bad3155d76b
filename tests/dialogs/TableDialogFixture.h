// The table editor's dialog suites: a shown parent, scripted prompts, a dialog whose formatting
// dialog a test scripts, and a modal run that carries out the test's steps from inside the loop.
#pragma once

#include <gtest/gtest.h>
#include <wx/checklst.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <functional>
#include <optional>

#include "dialogs/EditTableDialog.h"
#include "dialogs/ElementDialogsInstall.h"
#include "tests/controls/TableFixture.h"
#include "tests/wxutil/ScriptedPrompts.h"

namespace jek::testing {

class CTestEditTableDialog : public CEditTableDialog {
public:
    using CEditTableDialog::CEditTableDialog;
    // The style the formatting dialog returns; Cancel when unset.
    std::optional<wxRichTextAttr> formatting;
    int formattingRuns = 0;

protected:
    bool RunFormattingDialog(wxRichTextAttr& style) override {
        ++formattingRuns;
        if (!formatting) return false;
        style = *formatting;
        return true;
    }
};

// Edits the table in the dialog with the steps run from inside its modal loop; a dialog still
// open when the hang guard of a loop ends (a loaded machine builds it slowly) is ended with an odd
// code. Answers whether the edit was confirmed.
template <class Dialog>
bool RunEditSteps(Dialog& d, int mode, CGraphicTable& table,
                  const std::function<void(Dialog&)>& steps) {
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&d](wxTimerEvent&) { d.EndModal(7); });
    watchdog.StartOnce(GuardMilliseconds(Guard::Loop));
    d.CallAfter([&d, steps] { steps(d); });
    return d.Edit(mode, table);
}

class TableDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The cells open the program's text editor, as in the program.
        InstallElementDialogs();
        parent = new wxFrame(nullptr, wxID_ANY, wxS("design"), wxPoint(0, 0), wxSize(400, 300));
        parent->Show();
        Settle();
    }
    void TearDown() override {
        if (dialog) dialog->Destroy();
        dialog = nullptr;
        if (parent) parent->Destroy();
        ProcessPendingEvents();
    }
    // Edits the table in a new dialog with the steps run from inside the modal loop.
    bool Run(int mode, CGraphicTable& table, const std::function<void(CTestEditTableDialog&)>& steps) {
        if (dialog) dialog->Destroy();
        dialog = new CTestEditTableDialog(parent);
        return RunEditSteps(*dialog, mode, table, steps);
    }
    // A menu or tool command as the frame receives it.
    static void Command(CEditTableDialog& d, int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(&d);
        d.ProcessWindowEvent(event);
    }
    // The column list's entry ticked or unticked by the user.
    static void Toggle(CEditTableDialog& d, int entry) {
        wxCheckListBox* list = d.GetColumnList();
        list->Check(unsigned(entry), !list->IsChecked(unsigned(entry)));
        wxCommandEvent event(wxEVT_CHECKLISTBOX, list->GetId());
        event.SetInt(entry);
        event.SetEventObject(list);
        list->ProcessWindowEvent(event);
    }

    wxFrame* parent = nullptr;
    CTestEditTableDialog* dialog = nullptr;
    CScriptedPrompts prompts;
    CPromptsScope promptsScope{prompts};
};

}  // namespace jek::testing
