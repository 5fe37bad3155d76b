// The prompts seam: the toolkit's dialogs answer until a test installs its own, and installing
// none brings them back. The default text prompt is driven on the display xvfb-run gives.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include <functional>

#include "tests/wxutil/ScriptedPrompts.h"
#include "wxutil/Prompts.h"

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

}  // namespace
}  // namespace jek
