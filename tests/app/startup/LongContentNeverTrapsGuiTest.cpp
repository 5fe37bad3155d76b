// A long disc content never traps the user: a saved project with tables of contents on the jewel
// case's front and back imports the files of a disc image folder of 1,000 and of 5,000 files, and
// then Quit (asked, and cancelled), Next, Back and Save each do what they do; the saved file
// reopens with every item, and its tables show every item and no raw placeholder, with nothing
// to tell. The work that takes seconds on such a content shows its status window before it
// starts: leaving the data page (which fills the designs) after the 1,000 files, and, after the
// 5,000, the save that leaves the page, its own status first and then the fill's. A folder of
// 25,000 files, more than the tables may take, leaves the window answering: the user is told once
// which designs did not take it and why, Quit ends the program, and the process's resident size
// stays under 1 GB (LongContentPastTheTablesGuiTest); so too with one table of contents alone, on
// the jewel case's front, whose cells a package could hold but whose texts it could not
// (LongContentInOneTableGuiTest). Every import shows its status window before the disc is opened
// and keeps a status window up until the page shows the content. After the import of the 25,000
// files, the theme "Neutral" chosen on the jewel case back's design page shows its status before
// its work and is refused, the design as it was, with one message that names the theme, the
// design and the limit, not a text (LongContentThemeRefusedGuiTest). Each is a suite of its own,
// so that CTest runs them side by side.
//
// Each case runs this test program again as a process of its own on an X server with openbox, in
// a world of its own whose disc image list names the folders the case imports.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/grid.h>
#include <wx/richtext/richtextbuffer.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/FrameWizard.h"
#include "app/wizard/StandAloneWizard.h"
#include "media/disc/Ferrok.h"
#include "media/disc/FerrokDrive.h"
#include "model/GraphicTable.h"
#include "pages/EditorPanelItem.h"
#include "project/ContentFill.h"
#include "project/Project.h"
#include "project/Theme.h"
#include "tests/PeakMemory.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/app/startup/LongContentWorld.h"
#include "tests/support/EventPump.h"
#include "tests/support/WatchedStatusDisplay.h"
#include "tests/wxutil/ScriptedPrompts.h"
#include "wxutil/StatusDisplay.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

namespace fs = std::filesystem;
using testing::Named;
using testing::Press;
using testing::WaitFor;

// Set in the run of a job: the folder of its world; one variable per job.
constexpr const char* WorldVariable = "VELLUMOR_LONG_CONTENT_WORLD";
constexpr const char* PastTheTablesWorldVariable = "VELLUMOR_LONG_CONTENT_PAST_THE_TABLES_WORLD";
constexpr const char* OneTableWorldVariable = "VELLUMOR_LONG_CONTENT_ONE_TABLE_WORLD";
constexpr const char* ThemeWorldVariable = "VELLUMOR_LONG_CONTENT_THEME_WORLD";

// The disc image folders and how many files each holds.
constexpr int Sizes[] = {1000, 5000, 25000};

using testing::LongContentFileName;

// The two questions are answered; every other message box (a notice) with OK.
class CAnsweringPrompts : public testing::CScriptedPrompts {
public:
    int ShowMessage(wxWindow* parent, const wxString& text, const wxString& caption,
                    long style) override {
        messages.push_back({text.utf8_string(), caption.utf8_string(), style, parent});
        if (text.Contains(wxS("inputs will be discarded"))) return wxID_YES;
        if (text.Contains(wxS("changes have not been saved"))) return quitAnswer;
        return wxID_OK;
    }
    // The answer to the question whether to save the changes before quitting.
    int quitAnswer = wxID_CANCEL;

    // The messages other than the two questions.
    std::vector<std::string> Notices() const {
        std::vector<std::string> notices;
        for (const Message& message : messages) {
            if (message.text.find("inputs will be discarded") == std::string::npos &&
                message.text.find("changes have not been saved") == std::string::npos) {
                notices.push_back(message.text);
            }
        }
        return notices;
    }
    bool Asked(const char* question) const {
        for (const Message& message : messages) {
            if (message.text.find(question) != std::string::npos) return true;
        }
        return false;
    }
};

// What the work behind the status windows had done when a window was asked for: the items of the
// project's content, the rows of the jewel case front's table of contents, the saved file's size.
struct SWorkDone {
    int items = 0;
    int rows = 0;
    std::uintmax_t saved = 0;
    bool operator==(const SWorkDone&) const = default;
};

// Notes each status window as the program asks for it, and as it goes, with the work done by then,
// and shows it as the program does.
template <class Work>
class CStatusWatch : public IStatusDisplayProvider {
public:
    explicit CStatusWatch(std::function<Work()> done)
        : m_shows(GetStatusDisplayProvider()), m_done(std::move(done)) {
        SetStatusDisplayProvider(this);
    }
    ~CStatusWatch() { SetStatusDisplayProvider(m_shows); }
    CStatusWatch(const CStatusWatch&) = delete;
    CStatusWatch& operator=(const CStatusWatch&) = delete;

    std::unique_ptr<IStatusDisplay> ShowStatus(wxWindow* parent, const wxString& label,
                                               const wxString& bitmapName,
                                               bool showProgress) override {
        shown.push_back({label.utf8_string(), m_done()});
        return std::make_unique<testing::CWatchedStatusDisplay>(
            m_shows ? m_shows->ShowStatus(parent, label, bitmapName, showProgress) : nullptr,
            [this, gone = label.utf8_string()] {
                hidden.push_back({gone, m_done()});
            });
    }
    struct SShown {
        std::string label;
        Work done;
    };
    std::vector<SShown> shown;
    // The windows gone, with the work done when they went.
    std::vector<SShown> hidden;

private:
    IStatusDisplayProvider* m_shows;
    std::function<Work()> m_done;
};

// What an import had done when a status window was asked for or went: whether a drive held the
// disc opened, and the rows of the data page.
struct SImportDone {
    bool discOpened = false;
    int rows = 0;
    bool operator==(const SImportDone&) const = default;
};

bool AnyDiscOpened() {
    const tolv::P<CFerrok>& drives = CFerrok::GetInstance();
    if (!drives) return false;
    for (int i = 0; i < drives->GetDriveCount(); ++i) {
        const tolv::P<CFerrokDrive> drive = drives->GetDrive(i);
        if (drive && drive->IsDiscOpen()) return true;
    }
    return false;
}

// Runs the user's step; what it throws is a failure of the step, not the end of the test.
void Step(const char* name, const std::function<void()>& step) {
    SCOPED_TRACE(name);
    try {
        step();
    } catch (const std::exception& error) {
        ADD_FAILURE() << name << " threw: " << error.what();
    } catch (...) {
        ADD_FAILURE() << name << " threw";
    }
}

// The plain text of the cell, empty without one.
std::string CellText(const CGraphicTable& table, int row, int col) {
    const wxRichTextBuffer* text = table.GetCell(row, col)->ReadText();
    if (!text) return std::string();
    return text->GetTextForRange(text->GetOwnRange()).utf8_string();
}

// The table of contents of the design; null when there is none.
const CGraphicTableContent* TableOf(const CItem& item) {
    const tolv::P<CGraphicDocument> design = item.GetGraphicDocument();
    for (std::int32_t i = 0; i < design->GetCount(); ++i) {
        if (const auto* table =
                dynamic_cast<const CGraphicTableContent*>(design->GetElement(i).get()))
            return table;
    }
    return nullptr;
}

// The file holds every item of the content, and each table of contents of the jewel case shows
// every item, or, when the user was told once that it did not take them and why, the rows it had
// before; no cell shows a placeholder.
void ExpectSavedWhole(const std::string& path, int items, const std::vector<std::string>& notices,
                      int rowsBefore) {
    const tolv::P<CProject> reopened = CProject::NewInstance();
    ASSERT_NO_THROW(reopened->Load(wxString::FromUTF8(path)));
    const tolv::P<CContent> content = reopened->GetContent();
    ASSERT_EQ(content->GetItemCount(), items);
    EXPECT_EQ(content->GetItem(0)->GetTitle().utf8_string(), LongContentFileName(0));
    EXPECT_EQ(content->GetItem(items - 1)->GetTitle().utf8_string(),
              LongContentFileName(items - 1));
    const tolv::P<CDocument> jewel = reopened->GetDocument(TargetJewelCase);
    ASSERT_TRUE(jewel->m_used);
    ASSERT_EQ(jewel->m_items.size(), 2u);
    for (const tolv::P<CItem>& item : jewel->m_items) {
        const std::string design = ItemTypeToStr(item->GetFormat()->GetType()).utf8_string();
        SCOPED_TRACE(design);
        const CGraphicTableContent* table = TableOf(*item);
        ASSERT_NE(table, nullptr);
        if (notices.empty()) {
            // The header and one row per item.
            ASSERT_EQ(table->GetRowCount(), items + 1);
            EXPECT_EQ(CellText(*table, items, 1), LongContentFileName(items - 1));
        } else {
            ASSERT_EQ(notices.size(), 1u) << ::testing::PrintToString(notices);
            EXPECT_NE(notices[0].find(design), std::string::npos) << notices[0];
            EXPECT_NE(notices[0].find(std::to_string(items) + " items"), std::string::npos)
                << notices[0];
            EXPECT_EQ(notices[0].find("passed with"), std::string::npos) << notices[0];
            EXPECT_EQ(table->GetRowCount(), rowsBefore);
        }
        for (int row = 0; row < table->GetRowCount(); ++row) {
            for (int col = 0; col < table->GetColCount(); ++col) {
                const std::string text = CellText(*table, row, col);
                ASSERT_TRUE(text.find("$item") == std::string::npos &&
                            text.find("_(") == std::string::npos)
                    << "row " << row << ", column " << col << " shows \"" << text << "\"";
            }
        }
    }
}

class CJob {
public:
    CJob(const std::string& world, CStandAloneWizard& wizard)
        : m_world(world), m_wizard(wizard), m_frame(wizard.GetFrame()), m_scope(m_prompts) {}

    std::string Page() const { return testing::CurrentPage(m_wizard); }
    // The answer to the question whether to save the changes before quitting.
    void SetQuitAnswer(int answer) { m_prompts.quitAnswer = answer; }

    // A saved project whose jewel case's front and back (or its front alone) hold a table of
    // contents, opened again, on its data page.
    void OpenSavedProject(std::size_t tables = 2) {
        testing::OpenSavedProjectWithTables(m_wizard, Saved(),
                                            {{"JewelCaseCheckbox", TargetJewelCase, tables}});
    }

    // The files of the folder imported on the data page: Import, Yes, the folder's drive, OK.
    void Import(int files) {
        auto* grid = Named<wxGrid>(m_frame, "ItemsGrid");
        ASSERT_NE(grid, nullptr);
        const int rowsBefore = grid->GetNumberRows();
        CStatusWatch<SImportDone> statuses([&] {
            return SImportDone{AnyDiscOpened(), grid->GetNumberRows()};
        });
        Step("Import", [&] { testing::ImportLongContent(m_frame, m_world, files); });
        if (::testing::Test::HasFatalFailure()) return;
        // A status window before the disc was opened, the first of the import's work; and one
        // up until the page showed the content, the last of it.
        ASSERT_FALSE(statuses.shown.empty());
        EXPECT_EQ(statuses.shown.front().done, (SImportDone{false, rowsBefore}))
            << "\"" << statuses.shown.front().label << "\" came after the disc was opened or "
            << statuses.shown.front().done.rows << " rows were shown";
        ASSERT_FALSE(statuses.hidden.empty());
        EXPECT_EQ(statuses.hidden.back().done.rows, files)
            << "the last status window went before the page showed the content";
    }

    // What the fill and the save had done by now.
    SWorkDone WorkDone() const {
        SWorkDone done;
        CProject& project = *m_wizard.GetProject();
        done.items = project.GetContent()->GetItemCount();
        const tolv::P<CDocument> jewel = project.GetDocument(TargetJewelCase);
        if (!jewel->m_items.empty()) {
            if (const CGraphicTableContent* table = TableOf(*jewel->m_items[0]))
                done.rows = table->GetRowCount();
        }
        std::error_code error;
        done.saved = fs::file_size(Saved(), error);
        return done;
    }

    // Quit, Next, Back and Save after an import of that many files, each as the user gives it, or
    // Save first, then Next and Back; whole: the designs must take every item. Leaving the page
    // (by Quit, or by the save when it comes first) fills the designs: the status windows say so
    // before the fill and the save start.
    void LeaveAndSave(int files, bool whole, bool saveFirst) {
        SCOPED_TRACE(std::to_string(files) + " files");
        m_prompts.messages.clear();
        Import(files);
        if (::testing::Test::HasFatalFailure()) return;
        const SWorkDone before = WorkDone();
        CStatusWatch<SWorkDone> statuses([this] { return WorkDone(); });
        const auto save = [&] {
            // Ctrl+S: the project has its file.
            Step("Save", [&] {
                wxCommandEvent command(wxEVT_MENU, CFrameWizard::SaveId);
                m_frame->GetEventHandler()->ProcessEvent(command);
            });
            EXPECT_FALSE(m_wizard.GetProject()->IsChanged()) << "Save did not save";
        };
        if (saveFirst) {
            save();
        } else {
            // Quit asks whether to save the changes; Cancel keeps the program.
            m_prompts.quitAnswer = wxID_CANCEL;
            Step("Quit", [&] { Press(Named<wxWindow>(m_frame, "QuitButton")); });
            EXPECT_TRUE(m_prompts.Asked("changes have not been saved")) << "Quit did not ask";
            EXPECT_EQ(Page(), "ContentPanel");
        }

        Step("Next", [&] { Press(Named<wxWindow>(m_frame, "NextButton")); });
        EXPECT_EQ(Page(), "EditorPanel");
        Step("Back", [&] { Press(Named<wxWindow>(m_frame, "PrevButton")); });
        EXPECT_EQ(Page(), "ContentPanel");
        if (!saveFirst) save();

        // The first status window came before any of the work: the fill's first, or the save's
        // and then the fill's.
        std::vector<std::string> first;
        for (const auto& status : statuses.shown) {
            if (first.size() == (saveFirst ? 2u : 1u)) break;
            first.push_back(status.label);
            EXPECT_EQ(status.done, before)
                << "\"" << status.label << "\" came after " << status.done.items << " items, "
                << status.done.rows << " rows, a file of " << status.done.saved << " bytes";
        }
        const std::vector<std::string> expected =
            saveFirst
                ? std::vector<std::string>{"Saving project", "Filling the designs with the content"}
                : std::vector<std::string>{"Filling the designs with the content"};
        EXPECT_EQ(first, expected);
        const std::vector<std::string> notices = m_prompts.Notices();
        if (whole) EXPECT_EQ(notices, std::vector<std::string>());
        ExpectSavedWhole(Saved(), files, notices, m_rows);
        if (notices.empty()) m_rows = files + 1;
    }

    // After an import of that many files Quit ends the program; the resident size stays under
    // 1 GB. The one notice names the designs and what their tables would pass.
    void QuitAfter(int files, const std::vector<const char*>& told) {
        SCOPED_TRACE(std::to_string(files) + " files");
        m_prompts.messages.clear();
        testsupport::ResetPeak();
        Import(files);
        m_prompts.quitAnswer = wxID_NO;
        bool ended = false;
        Step("Quit", [&] { ended = testing::QuitThroughTheButton(m_frame); });
        EXPECT_TRUE(ended) << "the main loop did not end with the frame";
        EXPECT_TRUE(m_prompts.Asked("changes have not been saved")) << "Quit did not ask";
        // Told once, of the designs and the limit, not of some cell's text.
        const std::vector<std::string> notices = m_prompts.Notices();
        ASSERT_EQ(notices.size(), 1u) << ::testing::PrintToString(notices);
        for (const char* words : told) {
            EXPECT_NE(notices[0].find(words), std::string::npos) << notices[0];
        }
        EXPECT_EQ(notices[0].find("passed with"), std::string::npos) << notices[0];
        const long peak = testsupport::PeakKiB();
        EXPECT_LE(peak, 1024L * 1024) << "peak resident " << peak / 1024 << " MiB";
    }

    // After an import of that many files, Next to the jewel case back's design page, where the
    // theme "Neutral" is chosen: its status window shows before its work, and it is refused with
    // one message that names the theme, the design, the content and the limit, never a text; the
    // design keeps what it showed, and nothing else is told.
    void ThemeRefusedAfter(int files) {
        SCOPED_TRACE(std::to_string(files) + " files");
        Import(files);
        if (::testing::Test::HasFatalFailure()) return;
        CEditorPanelItem* back = nullptr;
        for (int presses = 0; presses < 8 && !back; ++presses) {
            Step("Next", [&] { Press(Named<wxWindow>(m_frame, "NextButton")); });
            auto* page = dynamic_cast<CEditorPanelItem*>(m_wizard.GetCurrentPage());
            if (page && page->GetItem() &&
                page->GetItem()->GetFormat()->GetType() == ItemJewelCaseBack)
                back = page;
        }
        ASSERT_NE(back, nullptr) << "no design page of the jewel case's back";
        const tolv::P<CTheme> neutral = CThemeManager::GetInstance().FindTheme(wxS("neutral"));
        ASSERT_TRUE(neutral) << "no theme \"neutral\"";
        const tolv::P<CItem> item = back->GetItem();
        const auto done = [&] {
            SThemeDone state;
            const tolv::P<CGraphicDocument> design = item->GetGraphicDocument();
            for (std::int32_t i = 0; i < design->GetCount(); ++i)
                state.elements.push_back(design->GetElement(i).get());
            const CGraphicTableContent* table = TableOf(*item);
            state.rows = table ? table->GetRowCount() : -1;
            return state;
        };
        const SThemeDone before = done();
        const std::size_t told = m_prompts.Notices().size();
        CStatusWatch<SThemeDone> statuses(done);
        std::string refused;
        Step("Neutral", [&] {
            try {
                back->ChangeTheme(neutral);
            } catch (const wxutil::CWXError& error) {
                refused = error.GetWxMessage().utf8_string();
            }
        });
        ASSERT_FALSE(statuses.shown.empty()) << "no status window";
        EXPECT_EQ(statuses.shown.front().done, before)
            << "\"" << statuses.shown.front().label << "\" came after the design changed";
        ASSERT_FALSE(refused.empty()) << "the theme was applied";
        for (const std::string& named :
             {std::string("\"Neutral\""), std::string("\"Jewel Case (Back)\""),
              std::to_string(files) + " items", std::string("more than")})
            EXPECT_NE(refused.find(named), std::string::npos) << refused;
        EXPECT_EQ(refused.find("passed with"), std::string::npos) << refused;
        EXPECT_EQ(done(), before) << "the design changed";
        EXPECT_EQ(m_prompts.Notices().size(), told)
            << ::testing::PrintToString(m_prompts.Notices());
    }

private:
    // What a theme had done to the design when a status window was asked for: its elements, as
    // the objects they are, and the rows of its table of contents.
    struct SThemeDone {
        std::vector<const CGraphicElement*> elements;
        int rows = 0;
        bool operator==(const SThemeDone&) const = default;
    };

    std::string Saved() const { return m_world + "/long.jekprj"; }

    // The rows of the tables of contents: the header and one row for no item.
    int m_rows = 2;
    std::string m_world;
    CStandAloneWizard& m_wizard;
    wxFrame* m_frame;
    CAnsweringPrompts m_prompts;
    testing::CPromptsScope m_scope;
};

// The program started in the job's world, its saved project open with that many tables of
// contents, then the job's steps; the steps end the program.
void RunJob(const std::string& world, std::size_t tables,
            const std::function<void(CJob&, wxFrame*)>& steps) {
    CStandAloneWizard* wizard = testing::StartProgram();
    ASSERT_NE(wizard, nullptr);
    CJob job(world, *wizard);
    ASSERT_TRUE(WaitFor([&] { return wizard->GetFrame()->IsShownOnScreen(); }));
    job.OpenSavedProject(tables);
    if (::testing::Test::HasFatalFailure()) return;
    steps(job, wizard->GetFrame());
    CZindarexApp::GetInstance()->ReleaseWindows();
}

void RunTheJob(const std::string& world) {
    RunJob(world, 2, [](CJob& job, wxFrame* frame) {
        job.LeaveAndSave(Sizes[0], true, false);
        job.LeaveAndSave(Sizes[1], true, true);
        // Saved: Quit ends the program without a question.
        EXPECT_TRUE(testing::QuitThroughTheButton(frame))
            << "the main loop did not end with the frame";
    });
}

void RunThePastTheTablesJob(const std::string& world) {
    RunJob(world, 2, [](CJob& job, wxFrame*) {
        job.QuitAfter(Sizes[2], {"Jewel Case (Front)", "Jewel Case (Back)", "cells"});
    });
}

void RunTheThemeJob(const std::string& world) {
    RunJob(world, 2, [](CJob& job, wxFrame* frame) {
        job.ThemeRefusedAfter(Sizes[2]);
        if (::testing::Test::HasFatalFailure()) return;
        job.SetQuitAnswer(wxID_NO);
        EXPECT_TRUE(testing::QuitThroughTheButton(frame))
            << "the main loop did not end with the frame";
    });
}

void RunTheOneTableJob(const std::string& world) {
    RunJob(world, 1, [](CJob& job, wxFrame*) {
        job.QuitAfter(Sizes[2], {"Jewel Case (Front)", "MiB of texts"});
    });
}

// The world of the job: a disc image folder of each size, the job run in it under openbox.
void RunInWorld(const char* variable, const std::vector<int>& sizes) {
    // The sanitizers' quarantine would count freed memory as held, which no release build does.
    const char* asan = std::getenv("ASAN_OPTIONS");
    testing::RunInLongContentWorld(
        variable, sizes, "1600x1000x24",
        {{"ASAN_OPTIONS", (asan ? std::string(asan) + ":" : "") + "quarantine_size_mb=0"}});
}

TEST(LongContentNeverTrapsGuiTest, ImportsOfThousandsOfFilesLeaveAndSave) {
    if (const char* world = std::getenv(WorldVariable)) {
        RunTheJob(world);
        return;
    }
    RunInWorld(WorldVariable, {Sizes[0], Sizes[1]});
}

// Suites of their own: each job takes minutes on a busy machine, and CTest runs them side by
// side.
TEST(LongContentPastTheTablesGuiTest, TwentyFiveThousandFilesLeaveQuit) {
    if (const char* world = std::getenv(PastTheTablesWorldVariable)) {
        RunThePastTheTablesJob(world);
        return;
    }
    RunInWorld(PastTheTablesWorldVariable, {Sizes[2]});
}

TEST(LongContentThemeRefusedGuiTest, AThemeOnTwentyFiveThousandFilesIsRefusedWithItsStatusFirst) {
    if (const char* world = std::getenv(ThemeWorldVariable)) {
        RunTheThemeJob(world);
        return;
    }
    RunInWorld(ThemeWorldVariable, {Sizes[2]});
}

TEST(LongContentInOneTableGuiTest, TwentyFiveThousandFilesInOneTableLeaveTheWindowAnswering) {
    if (const char* world = std::getenv(OneTableWorldVariable)) {
        RunTheOneTableJob(world);
        return;
    }
    RunInWorld(OneTableWorldVariable, {Sizes[2]});
}

}  // namespace
}  // namespace jek
