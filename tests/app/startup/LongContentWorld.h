// What the jobs on long disc contents share, in the program's own windows: disc image folders of
// many files, a saved project whose designs hold tables of contents, opened again on its data
// page, and the import of a folder's files there; and the world the job runs in, under openbox.
#pragma once

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/grid.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/StandAloneWizard.h"
#include "dialogs/SelectDriveDialog.h"
#include "model/GraphicTable.h"
#include "project/ContentFill.h"
#include "project/Project.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/support/EventPump.h"

namespace jek::testing {

// The disc image folder of the world that holds that many files.
inline std::string LongContentDiscFolder(const std::string& world, int files) {
    return world + "/disc" + std::to_string(files);
}

// A file name of 60 characters, as the files of a real data disc have.
inline std::string LongContentFileName(int index) {
    char name[80];
    std::snprintf(name, sizeof name, "file %05d with a name as long as many on a data disc.txt",
                  index);
    return name;
}

// A cover chosen on the target page by its check box, with a table of contents on its first
// `tables` designs.
struct SCoverWithTables {
    const char* checkBox;
    int target;
    std::size_t tables;
};

// Chooses the covers, puts the tables of contents on their designs (their headers' words in the
// user's language, as the insert command leaves them), saves the project to the file, opens it
// again and goes on to its data page.
inline void OpenSavedProjectWithTables(CStandAloneWizard& wizard, const std::string& file,
                                       const std::vector<SCoverWithTables>& covers) {
    wxFrame* frame = wizard.GetFrame();
    for (const SCoverWithTables& cover : covers) {
        Tick(frame, cover.checkBox);
        if (::testing::Test::HasFatalFailure()) return;
    }
    Press(Named<wxWindow>(frame, "NextButton"));
    ASSERT_EQ(CurrentPage(wizard), "ContentPanel");
    CProject& project = *wizard.GetProject();
    for (const SCoverWithTables& cover : covers) {
        const tolv::P<CDocument> document = project.GetDocument(cover.target);
        ASSERT_GE(document->m_items.size(), cover.tables);
        for (std::size_t i = 0; i < cover.tables; ++i) {
            const tolv::P<CItem>& item = document->m_items[i];
            const tolv::P<CGraphicTableContent> table = CGraphicTableContent::NewInstance();
            table->SetSize({100, 50});
            table->SetTopLeft({10, 10});
            item->GetGraphicDocument()->Add(table);
            TranslateMarkedItem(*item);
        }
    }
    project.FillFromContent();
    ASSERT_TRUE(wizard.SaveProjectTo(wxString::FromUTF8(file)));
    ASSERT_TRUE(wizard.OpenProject(wxString::FromUTF8(file)));
    Press(Named<wxWindow>(frame, "NextButton"));
    ASSERT_EQ(CurrentPage(wizard), "ContentPanel");
}

// Chooses the drive of the disc image folder in the drive choice that runs, and ends the choice
// with OK; with Cancel where no drive is the folder's. Answers whether one was.
inline bool ChooseDriveOf(const wxString& path) {
    CSelectDriveDialog* dialog = RunningDialog<CSelectDriveDialog>();
    wxComboBox* drives = dialog->GetDrivesComboBox();
    bool chosen = false;
    for (unsigned i = 0; i < drives->GetCount(); ++i) {
        if (drives->GetString(i).Contains(path)) {
            drives->SetSelection(static_cast<int>(i));
            chosen = true;
        }
    }
    dialog->EndModal(chosen ? wxID_OK : wxID_CANCEL);
    return chosen;
}

// The files of the world's folder of that many files imported on the data page: Import, the
// folder's drive, OK. The page asks nothing else first only while its grid is empty.
inline void ImportLongContent(wxFrame* frame, const std::string& world, int files) {
    const wxString path = wxString::FromUTF8(LongContentDiscFolder(world, files));
    bool chosen = false;
    CWhenReady drive([] { return RunningDialog<CSelectDriveDialog>() != nullptr; },
                     [&] { chosen = ChooseDriveOf(path); });
    Press(Named<wxWindow>(frame, "ImportButton"));
    ASSERT_TRUE(drive.ran && chosen) << "no drive for " << path;
    auto* grid = Named<wxGrid>(frame, "ItemsGrid");
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(WaitFor([&] { return grid->GetNumberRows() == files; }))
        << grid->GetNumberRows() << " rows";
}

// The program started in the job's world, its saved project (that file) open with tables of
// contents on the DVD case and on both designs of the jewel case, the world's folder of that many
// files imported on the data page; then the job's steps. The windows go with the job.
inline void RunOnImportedContent(const std::string& world, const std::string& file, int files,
                                 const std::function<void(CStandAloneWizard&)>& steps) {
    CStandAloneWizard* wizard = StartProgram();
    ASSERT_NE(wizard, nullptr);
    wxFrame* frame = wizard->GetFrame();
    ASSERT_TRUE(WaitFor([&] { return frame->IsShownOnScreen(); }));
    OpenSavedProjectWithTables(
        *wizard, file,
        {{"DVDCheckbox", TargetDVDCase, 1}, {"JewelCaseCheckbox", TargetJewelCase, 2}});
    if (!::testing::Test::HasFatalFailure()) {
        ImportLongContent(frame, world, files);
        if (!::testing::Test::HasFatalFailure()) steps(*wizard);
    }
    CZindarexApp::GetInstance()->ReleaseWindows();
}

// Makes a disc image folder of each size in a world of its own and runs the current case again
// there, on an X server of the screen's size under openbox; the variable names the world's folder
// to the case. The extra variables are set besides the world's. Answers the run's output.
inline std::string RunInLongContentWorld(const char* variable, const std::vector<int>& sizes,
                                         const std::string& screen = "1600x1000x24",
                                         const std::map<std::string, std::string>& extra = {}) {
    testsupport::TemporaryFolder folder("long-content");
    std::string images;
    for (const int files : sizes) {
        const std::string disc = LongContentDiscFolder(folder.path(), files);
        std::filesystem::create_directories(disc);
        for (int i = 0; i < files; ++i) std::ofstream(disc + "/" + LongContentFileName(i));
        images += (images.empty() ? "" : ":") + disc;
    }
    const JobWorld world{folder.path("home"), folder.path("config"), images};
    std::filesystem::create_directories(world.home);
    std::filesystem::create_directories(world.config);
    return RunCaseInOwnWorld(folder, world, variable, screen, Desktop::WindowManager, extra);
}

}  // namespace jek::testing
