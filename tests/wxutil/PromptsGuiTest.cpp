// The prompts seam: the toolkit's dialogs answer until a test installs its own, and installing
// none brings them back. The default text prompt is driven on the display xvfb-run gives.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textdlg.h>

#include <functional>
#include <memory>
#include <vector>

#include "tests/wxutil/ScriptedPrompts.h"
#include "wxutil/Prompts.h"
#include "wxutil/StatusDisplay.h"

namespace jek {
namespace {

TEST(PromptsTest, InstalledPromptsAnswerUntilTakenOut) {
    IPrompts* dialogs = GetPrompts();
    ASSERT_NE(dialogs, nullptr);
    testing::CScriptedPrompts scripted;
    scripted.answers = {wxID_YES, wxID_NO};
    scripted.values = {wxString(wxS("typed")), std::nullopt};
    {
        testing::CPromptsScope scope(scripted);
        EXPECT_EQ(GetPrompts(), &scripted);
        EXPECT_EQ(GetPrompts()->ShowMessage(nullptr, wxS("Save?"), wxS("Question"),
                                            wxYES_NO | wxNO_DEFAULT),
                  wxID_YES);
        EXPECT_EQ(GetPrompts()->ShowMessage(nullptr, wxS("Really?"), wxS("Question"), wxYES_NO),
                  wxID_NO);
        wxString value = wxS("start");
        EXPECT_TRUE(GetPrompts()->AskText(nullptr, wxS("Name"), wxS("Caption"), value));
        EXPECT_EQ(value, wxS("typed"));
        wxString path = wxS("/old/path.jektheme");
        EXPECT_FALSE(GetPrompts()->AskFile(nullptr, wxS("Open"), wxS("/"), wxS("*.jektheme"),
                                           wxFD_OPEN, path));
        EXPECT_EQ(path, wxS("/old/path.jektheme"));
    }
    ASSERT_EQ(scripted.messages.size(), 2u);
    EXPECT_EQ(scripted.messages[0].text, "Save?");
    EXPECT_EQ(scripted.messages[0].style, wxYES_NO | wxNO_DEFAULT);
    EXPECT_EQ(GetPrompts(), dialogs);
}

// Runs the action on the first modal text dialog once it is shown.
void OnTextDialog(const std::function<void(wxTextEntryDialog&)>& action) {
    wxTheApp->CallAfter([action] {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxTextEntryDialog*>(window);
            if (dialog && dialog->IsModal()) {
                action(*dialog);
                return;
            }
        }
        OnTextDialog(action);
    });
}

TEST(PromptsTest, TheDefaultTextPromptGivesTheTypedTextOrNothingOnCancel) {
    IPrompts* dialogs = GetPrompts();
    wxString value = wxS("start");
    OnTextDialog([](wxTextEntryDialog& dialog) {
        EXPECT_EQ(dialog.GetValue(), wxS("start"));
        dialog.SetValue(wxS("typed"));
        dialog.EndModal(wxID_OK);
    });
    EXPECT_TRUE(dialogs->AskText(nullptr, wxS("Name"), wxS("Caption"), value));
    EXPECT_EQ(value, wxS("typed"));

    OnTextDialog([](wxTextEntryDialog& dialog) {
        dialog.SetValue(wxS("thrown away"));
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_FALSE(dialogs->AskText(nullptr, wxS("Name"), wxS("Caption"), value));
    EXPECT_EQ(value, wxS("typed"));
}

// Status windows that only remember whether they show.
class CVisibleStatus : public IStatusDisplayProvider {
public:
    struct Display : IStatusDisplay {
        explicit Display(bool& shown) : shown(shown) { shown = true; }
        void SetRange(int) override {}
        void SetValue(int) override {}
        void SetLabel(const wxString&) override {}
        void Show(bool show) override { shown = show; }
        bool& shown;
    };
    std::unique_ptr<IStatusDisplay> ShowStatus(wxWindow*, const wxString&, const wxString&,
                                               bool) override {
        return std::make_unique<Display>(shown);
    }
    bool shown = false;
};

// A dialog of that kind shown modally ends at once, noting whether the status window showed.
template <class T>
class ExpectStatusHidden : public wxExpectModalBase<T, ExpectStatusHidden<T>> {
public:
    ExpectStatusHidden(const bool& shown, std::vector<bool>& seen) : m_shown(shown), m_seen(seen) {}

protected:
    int OnInvoked(T*) const override {
        m_seen.push_back(m_shown);
        return wxID_CANCEL;
    }

private:
    const bool& m_shown;
    std::vector<bool>& m_seen;
};

// A status window stays above every other window: a question asked during its operation (the
// CD database's failure, a file to choose) opened under it, its text partly hidden. The window
// steps aside while the toolkit's dialog asks and comes back afterwards; one its operation hid
// stays hidden.
TEST(PromptsTest, TheOperationsStatusWindowStepsAsideWhileADialogAsks) {
    CVisibleStatus provider;
    SetStatusDisplayProvider(&provider);
    IPrompts* dialogs = GetPrompts();
    std::vector<bool> seen;
    {
        CStatusDisplay status(nullptr, wxS("Querying"), wxS("24x24_FreeDB.png"), false);
        ASSERT_TRUE(provider.shown);
        wxTEST_DIALOG(dialogs->ShowMessage(nullptr, wxS("No answer"), wxS("Error"), wxOK),
                      ExpectStatusHidden<wxMessageDialog>(provider.shown, seen));
        EXPECT_TRUE(provider.shown);
        wxString value;
        wxTEST_DIALOG(dialogs->AskText(nullptr, wxS("Name"), wxS("Caption"), value),
                      ExpectStatusHidden<wxTextEntryDialog>(provider.shown, seen));
        EXPECT_TRUE(provider.shown);
        wxString path;
        wxTEST_DIALOG(dialogs->AskFile(nullptr, wxS("Open"), wxS("/"), wxS("*.jekprj"), wxFD_OPEN,
                                       path),
                      ExpectStatusHidden<wxFileDialog>(provider.shown, seen));
        EXPECT_TRUE(provider.shown);

        status.Show(false);
        wxTEST_DIALOG(dialogs->ShowMessage(nullptr, wxS("Again"), wxS("Error"), wxOK),
                      ExpectStatusHidden<wxMessageDialog>(provider.shown, seen));
        EXPECT_FALSE(provider.shown) << "hidden by its operation, it stays hidden";
    }
    SetStatusDisplayProvider(nullptr);
    EXPECT_EQ(seen, (std::vector<bool>{false, false, false, false}));
}

}  // namespace
}  // namespace jek
