// Work that takes seconds on a long content or a long text shows its status window before it
// starts, in the program's own windows under openbox. Insert > Table of Contents on the jewel
// case front's design page, with 25,000 items on the data page, is counted before it is made:
// its status shows with the design as it was, and it is refused with one message that names the
// table, the design, the content and the limit, the design unchanged
// (TableOfContentsRefusedWithItsStatusFirstGuiTest). A text pasted into the text editor and
// confirmed with OK, long enough to take a while, shows a status window before the paste and
// before the OK's work, and that of the OK stays up until the design holds the new text, the
// editor gone from the screen (LongTextOkWithItsStatusFirstGuiTest): the editor no longer stands
// greyed after the status window went. Each is a suite of its own, so that CTest runs them side
// by side; each runs this test program again as a process of its own in a world of its own.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/StandAloneWizard.h"
#include "controls/RichTextCtrl.h"
#include "dialogs/EditTextDialog.h"
#include "model/GraphicText.h"
#include "pages/EditorPanelItem.h"
#include "project/Project.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/project/LongContent.h"
#include "tests/support/EventPump.h"
#include "tests/support/WatchedStatusDisplay.h"
#include "tests/wxutil/ScriptedPrompts.h"
#include "wxutil/StatusDisplay.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

using testing::Named;
using testing::Press;
using testing::WaitFor;

constexpr const char* TableWorldVariable = "VELLUMOR_STATUS_FIRST_TABLE_WORLD";
constexpr const char* TextWorldVariable = "VELLUMOR_STATUS_FIRST_TEXT_WORLD";
constexpr std::int32_t Items = 25000;
// Past what the editor shows a status for (CRichTextCtrl::LongTextCharacters), short of what
// would only make the sanitizers' run longer.
constexpr long TextCharacters = 200000;

// Notes each status window as the program asks for it and as it goes, with what the work had
// done by then (the snapshot), and shows it as the program does.
class CStatusWatch : public IStatusDisplayProvider {
public:
    explicit CStatusWatch(std::function<std::string()> snapshot)
        : m_shows(GetStatusDisplayProvider()), m_snapshot(std::move(snapshot)) {
        SetStatusDisplayProvider(this);
    }
    ~CStatusWatch() { SetStatusDisplayProvider(m_shows); }
    CStatusWatch(const CStatusWatch&) = delete;
    CStatusWatch& operator=(const CStatusWatch&) = delete;

    struct SStatus {
        std::string label;
        std::string shown;
        // Empty while it shows.
        std::string hidden;
        bool gone = false;
    };
    std::vector<std::shared_ptr<SStatus>> statuses;

    std::unique_ptr<IStatusDisplay> ShowStatus(wxWindow* parent, const wxString& label,
                                               const wxString& bitmapName,
                                               bool showProgress) override {
        auto status = std::make_shared<SStatus>();
        status->label = label.utf8_string();
        status->shown = m_snapshot();
        statuses.push_back(status);
        std::function<std::string()> snapshot = m_snapshot;
        return std::make_unique<testing::CWatchedStatusDisplay>(
            m_shows ? m_shows->ShowStatus(parent, label, bitmapName, showProgress) : nullptr,
            [status, snapshot] {
                status->hidden = snapshot();
                status->gone = true;
            });
    }

private:
    IStatusDisplayProvider* m_shows;
    std::function<std::string()> m_snapshot;
};

// Answers the question whether to save the changes No, every other message OK.
class CQuitPrompts : public testing::CScriptedPrompts {
public:
    int ShowMessage(wxWindow* parent, const wxString& text, const wxString& caption,
                    long style) override {
        messages.push_back({text.utf8_string(), caption.utf8_string(), style, parent});
        return (style & wxYES_NO) ? wxID_NO : wxID_OK;
    }
};

// The program started, the jewel case chosen on the target page, the content made as an import
// makes it (that many items), and its design page of the front shown through the data page; then
// the steps, and Quit.
void RunOnJewelFront(std::int32_t items,
                     const std::function<void(CStandAloneWizard&, CEditorPanelItem&)>& steps) {
    CQuitPrompts prompts;
    const testing::CPromptsScope scope(prompts);
    CStandAloneWizard* wizard = testing::StartProgram();
    ASSERT_NE(wizard, nullptr);
    wxFrame* frame = wizard->GetFrame();
    ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen(); }));
    testing::Tick(frame, "JewelCaseCheckbox");
    testing::SetLongContent(*wizard->GetProject(), items);
    for (int page = 0; page < 2; ++page) Press(Named<wxWindow>(frame, "NextButton"));
    auto* front = dynamic_cast<CEditorPanelItem*>(wizard->GetCurrentPage());
    ASSERT_TRUE(front && front->GetItem() &&
                front->GetItem()->GetFormat()->GetType() == ItemJewelCaseFront)
        << testing::CurrentPage(*wizard);
    steps(*wizard, *front);
    if (!::testing::Test::HasFatalFailure()) {
        EXPECT_TRUE(testing::QuitThroughTheButton(frame))
            << "the main loop did not end with the frame";
    }
    CZindarexApp::GetInstance()->ReleaseWindows();
}

// The elements of the design, and the characters of its texts.
std::string DesignState(const CEditorPanelItem& page) {
    const tolv::P<CGraphicDocument> design = page.GetItem()->GetGraphicDocument();
    std::string state = std::to_string(design->GetCount()) + " elements";
    for (std::int32_t i = 0; i < design->GetCount(); ++i) {
        if (const auto* text = dynamic_cast<const CGraphicText*>(design->GetElement(i).get())) {
            const wxRichTextBuffer* buffer = text->GetRichTextBuffer();
            state += ", a text of " + std::to_string(buffer ? buffer->GetOwnRange().GetEnd() : 0) +
                     " characters";
        }
    }
    return state;
}

// A menu command of the main window, as its menu or key gives it; what it throws, the program's
// loop would tell: its message.
std::string RunMenuCommand(wxFrame& frame, int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(&frame);
    try {
        frame.GetEventHandler()->ProcessEvent(command);
    } catch (const wxutil::CWXError& error) {
        return error.GetWxMessage().utf8_string();
    }
    return std::string();
}

void RunTheTableJob() {
    RunOnJewelFront(Items, [](CStandAloneWizard& wizard, CEditorPanelItem& front) {
        const std::string before = DesignState(front);
        CStatusWatch watch([&] { return DesignState(front); });
        const std::string refused =
            RunMenuCommand(*wizard.GetFrame(), CEditorPanelItem::AddTableOfContentsId);
        ASSERT_FALSE(watch.statuses.empty()) << "no status window";
        EXPECT_EQ(watch.statuses.front()->shown, before)
            << "\"" << watch.statuses.front()->label << "\" came after the design changed";
        ASSERT_FALSE(refused.empty()) << "the table of contents was inserted";
        for (const std::string& named :
             {std::string("Table of Contents"), std::string("Jewel Case (Front)"),
              std::to_string(Items) + " items", std::string("MiB of texts")})
            EXPECT_NE(refused.find(named), std::string::npos) << refused;
        EXPECT_EQ(DesignState(front), before) << "the design changed";
        EXPECT_TRUE(WaitFor([&] { return watch.statuses.back()->gone; }));
    });
}

// The text editor that runs now, null when none does.
CEditTextDialog* RunningEditor() {
    return testing::RunningFrame<CEditTextDialog>();
}

void RunTheTextJob() {
    RunOnJewelFront(0, [](CStandAloneWizard& wizard, CEditorPanelItem& front) {
        const wxString text(wxS('w'), std::size_t(TextCharacters));
        // The design and whether the editor stands on the screen.
        CStatusWatch watch([&] {
            const CEditTextDialog* editor = RunningEditor();
            return DesignState(front) +
                   (editor && editor->IsShownOnScreen()
                        ? ", the editor shown with " +
                              std::to_string(editor->GetTextCtrl()->GetLastPosition()) +
                              " characters"
                        : std::string());
        });
        std::string pasted;
        std::string confirmed;
        testing::CWhenReady inEditor(
            [] { return RunningEditor() != nullptr; },
            [&] {
                CEditTextDialog& editor = *RunningEditor();
                if (wxTheClipboard->Open()) {
                    wxTheClipboard->SetData(new wxTextDataObject(text));
                    wxTheClipboard->Close();
                }
                pasted = DesignState(front) + ", the editor shown with 0 characters";
                wxCommandEvent paste(wxEVT_MENU, wxID_PASTE);
                editor.GetEventHandler()->ProcessEvent(paste);
                confirmed = DesignState(front) + ", the editor shown with " +
                            std::to_string(TextCharacters) + " characters";
                Press(editor.FindWindow(CEditTextDialog::ID_OK));
            });
        EXPECT_EQ(RunMenuCommand(*wizard.GetFrame(), CEditorPanelItem::AddTextId), "");
        ASSERT_TRUE(inEditor.ran) << "the text editor did not show";
        ASSERT_TRUE(
            WaitFor([&] { return !watch.statuses.empty() && watch.statuses.back()->gone; }));
        std::vector<std::string> labels;
        for (const auto& status : watch.statuses) labels.push_back(status->label);
        EXPECT_EQ(labels, (std::vector<std::string>{"Pasting the text", "Storing the text"}));
        const auto labelled = [&](const std::string& label) {
            for (const auto& status : watch.statuses) {
                if (status->label == label) return status;
            }
            return std::shared_ptr<CStatusWatch::SStatus>();
        };
        if (const auto paste = labelled("Pasting the text"))
            EXPECT_EQ(paste->shown, pasted) << "the paste's status came after it";
        const auto ok = labelled("Storing the text");
        ASSERT_TRUE(ok) << "no status for the OK";
        EXPECT_EQ(ok->shown, confirmed) << "the OK's status came after its work";
        EXPECT_EQ(ok->hidden,
                  "1 elements, a text of " + std::to_string(TextCharacters) + " characters")
            << "the OK's status went before the design held the text, or with the editor shown";
    });
}

TEST(TableOfContentsRefusedWithItsStatusFirstGuiTest, AtTwentyFiveThousandItems) {
    if (std::getenv(TableWorldVariable)) {
        RunTheTableJob();
        return;
    }
    testing::RunCaseInEmptyWorld("status-first-table", TableWorldVariable);
}

TEST(LongTextOkWithItsStatusFirstGuiTest, PasteAndOkShowTheirStatusFirst) {
    if (std::getenv(TextWorldVariable)) {
        RunTheTextJob();
        return;
    }
    testing::RunCaseInEmptyWorld("status-first-text", TextWorldVariable);
}

}  // namespace
}  // namespace jek
