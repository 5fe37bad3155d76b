// Edits of the paper format the open project stands on, in the main window: a rename or a move of
// an item keeps every design page and its undo steps; an edit of the project's own copy of its
// format, made through the target page's Formats... button, marks the project changed and goes
// into its next save, not into the formats file; and File > New starts every target on a format
// of the list, never on the last project's own copy.
#include <wx/paper.h>

#include <string>
#include <vector>

#include "dialogs/FormatEditorItemsPanel.h"
#include "dialogs/FormatEditorSheetPanel.h"
#include "dialogs/FormatsDialog.h"
#include "editor/Editor.h"
#include "formats/FormatsInUse.h"
#include "pages/EditorPanelItem.h"
#include "pages/TargetPanel.h"
#include "project/ProjectFormatsInUse.h"
#include "tests/FileContents.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/wizard/MainWindowFixture.h"
#include "tests/dialogs/FormatDialogsFixture.h"
#include "tests/editor/TestOperations.h"
#include "wxutil/ApplicationSettings.h"

namespace jek {
namespace {

class ProjectFormatEditsGuiTest : public testing::MainWindowFixture {
protected:
    void TearDown() override {
        MainWindowFixture::TearDown();
        // The formats this suite made, and the projects' own copies, leave the process's list.
        CFormatsManager& manager = *CFormatsManager::GetInstance();
        for (std::int32_t i = manager.GetFormatCount() - 1; i >= 0; --i) {
            const tolv::P<CDocumentFormat> format = manager.GetFormat(i);
            if (!format->m_readOnly) manager.RemoveFormat(format.get());
        }
    }

    // A copy of the shipped A4 jewel case format (a front and a back) under that id and name.
    static tolv::P<CDocumentFormat> JewelFormat(const wxString& id, const char* name) {
        const CDocumentFormat* shipped =
            CFormatsManager::GetInstance()->FindDefaultFormat(TargetJewelCase, wxPAPER_A4);
        EXPECT_NE(shipped, nullptr);
        const tolv::P<CDocumentFormat> format = CDocumentFormat::Create();
        if (shipped) format->CopyFrom(*shipped);
        format->m_id = id;
        format->m_name = wxString::FromUTF8(name);
        return format;
    }

    // Puts the project's jewel case on the format with a rectangle on each of its items.
    static void DesignJewelCase(CProject& project, const tolv::P<CDocumentFormat>& format) {
        const tolv::P<CDocument> jewel = project.GetDocument(TargetJewelCase);
        jewel->SetFormat(format);
        jewel->m_used = true;
        for (const tolv::P<CItem>& item : jewel->m_items) {
            item->GetGraphicDocument()->Add(tolv::P<CGraphicBase>(
                new CGraphicRectangle(*wxBLACK_PEN, *wxWHITE_BRUSH, 10.0, 10.0, 20.0, 20.0),
                tolv::adopt));
        }
        project.m_targetsChanged = true;
    }

    // A project file made elsewhere, on a jewel case format that no list here holds: opened, the
    // project stands on its own copy of it, "MyJewel (Temporary)".
    std::string ProjectOnItsOwnCopy() {
        const tolv::P<CProject> made = CProject::NewInstance();
        DesignJewelCase(*made, JewelFormat(wxS("elsewhere.1"), "MyJewel"));
        const std::string file = m_folder.path("own-copy.jekprj");
        EXPECT_TRUE(made->Save(wxString::FromUTF8(file)));
        return file;
    }

    // The design pages in the page list.
    std::vector<CEditorPanelItem*> DesignPages() const {
        std::vector<CEditorPanelItem*> pages;
        for (int i = 0; i < wizard->GetPageCount(); ++i) {
            if (auto* page = dynamic_cast<CEditorPanelItem*>(wizard->GetPageInfo(i)->page))
                pages.push_back(page);
        }
        return pages;
    }

    CTargetPanel* TargetPage() const {
        return dynamic_cast<CTargetPanel*>(wizard->GetPageInfo(0)->page);
    }

    testsupport::TemporaryFolder m_folder{"format-edits"};
};

// The user's edit of the format the project uses, as the formats dialog makes it, that changes
// no design's place: every design page stays, with the step made on it, which Undo takes back.
TEST_F(ProjectFormatEditsGuiTest, ARenameOrAMoveKeepsEveryDesignPageAndItsUndoSteps) {
    struct Case {
        const char* what;
        void (*edit)(CDocumentFormat& edited);
    };
    const Case cases[] = {
        {"a rename", [](CDocumentFormat& edited) { edited.m_name = wxS("Mine renamed"); }},
        {"a move of the back",
         [](CDocumentFormat& edited) {
             edited.GetFirstItemOfType(ItemJewelCaseBack)->m_topDistance += 5;
         }},
        {"a narrower front",
         [](CDocumentFormat& edited) {
             edited.GetFirstItemOfType(ItemJewelCaseFront)->m_width -= 10;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFormatsManager& manager = *CFormatsManager::GetInstance();
        const tolv::P<CDocumentFormat> mine = JewelFormat(manager.NewFormatId(), "Mine");
        manager.AddFormat(mine);
        DesignJewelCase(Project(), mine);
        ASSERT_NE(ShowFirstDesignPage(), nullptr);
        const std::vector<CEditorPanelItem*> pages = DesignPages();
        ASSERT_EQ(pages.size(), 2u);
        std::vector<double> lefts;
        for (CEditorPanelItem* page : pages) {
            CEditor* editor = page->GetEditor();
            const tolv::P<CGraphicDocument> design = editor->GetDocument();
            lefts.push_back(design->GetElement(0)->GetTopLeft().x);
            const auto move = tolv::newObject<testing::CMoveOperation>(design, 7, 0);
            move->AddElement(design->GetElement(0));
            ASSERT_TRUE(editor->RunOperation(move));
        }

        // Back to the target page, Formats..., Edit..., Finish; then on to the designs.
        ASSERT_TRUE(wizard->SetPage(0, false));
        const tolv::P<CDocumentFormat> edited = CDocumentFormat::Create();
        edited->CopyFrom(*mine);
        c.edit(*edited);
        CProjectFormatsInUse inUse(Project());
        bool asked = false;
        ASSERT_TRUE(ApplyFormatEdit(*mine, *edited, &inUse, [&](const auto&) {
            asked = true;
            return false;
        }));
        EXPECT_FALSE(asked);
        ASSERT_NO_THROW(manager.Save(&inUse));
        Click(wizard->GetNextButton());
        ASSERT_EQ(wizard->GetCurrentIndex(), 1);

        EXPECT_EQ(DesignPages(), pages) << "the design pages were built anew";
        const std::vector<CEditorPanelItem*> now = DesignPages();
        for (std::size_t i = 0; i < now.size() && i < lefts.size(); ++i) {
            SCOPED_TRACE(i == 0 ? "the front" : "the back");
            CEditor* editor = now[i]->GetEditor();
            const tolv::P<CGraphicDocument> design = editor->GetDocument();
            if (!editor->GetUndoOperation()) {
                ADD_FAILURE() << "the undo step is gone";
                continue;
            }
            EXPECT_DOUBLE_EQ(design->GetElement(0)->GetTopLeft().x, lefts[i] + 7);
            editor->Undo();
            EXPECT_DOUBLE_EQ(design->GetElement(0)->GetTopLeft().x, lefts[i]);
        }
        // Each page shows its item's sheet item as the edited format has it, and the print
        // places it there.
        const tolv::P<CDocument> jewel = Project().GetDocument(TargetJewelCase);
        for (std::size_t i = 0; i < now.size(); ++i) {
            for (int entry = 0; entry < wizard->GetPageCount(); ++entry) {
                if (wizard->GetPageInfo(entry)->page == now[i]) wizard->SetPage(entry, false);
            }
            ASSERT_EQ(wizard->GetCurrentPage(), now[i]);
            const tolv::P<CSheetItemFormat> placed = jewel->m_items.at(i)->GetFormat();
            EXPECT_EQ(placed, mine->GetFirstItemOfType(placed->GetType()));
            const double overlap = placed->m_backgroundOverlap;
            EXPECT_DOUBLE_EQ(now[i]->GetEditor()->GetVisibleArea().width,
                             placed->m_width + 2 * overlap);
        }

        wizard->GetFrame()->Destroy();
        wizard = MakeWizard();
        manager.RemoveFormat(mine.get());
    }
}

// Formats... on the project's own copy, Edit...: renamed "MyJewel Two" and without its back, Yes
// to the question. The project is marked changed at once, Ctrl+S keeps the change in the project
// file, and the formats file never gets it.
TEST_F(ProjectFormatEditsGuiTest, AnEditOfTheProjectsOwnCopyIsMarkedAndSavedWithTheProject) {
    const std::string file = ProjectOnItsOwnCopy();
    wizard->ShowWizard();
    ASSERT_TRUE(wizard->OpenProject(wxString::FromUTF8(file)));
    const tolv::P<CDocumentFormat> own = Project().GetDocument(TargetJewelCase)->GetFormat();
    ASSERT_TRUE(own->m_temporary);
    ASSERT_EQ(wizard->GetCurrentIndex(), 0);
    const std::string title = "Quoravel Vellumor [" + file + "]";
    ASSERT_EQ(wizard->GetFrame()->GetTitle().utf8_string(), title);

    testing::WhenOpen<CFormatsDialog>([&](CFormatsDialog& dialog) {
        testing::WhenOpen<CFormatEditorWizard>([](CFormatEditorWizard& editor) {
            editor.GetSheetPage()->m_nameCtrl->SetValue(wxS("MyJewel Two"));
            editor.Next();
            editor.GetItemsPool()[0]->GetRow(ItemJewelCaseBack).check->SetValue(false);
            editor.Finish();
        });
        dialog.OnEdit();
        dialog.EndModal(wxID_OK);
    });
    // The notice that the format came with the project, then the question about the back.
    prompts.answers = {wxID_OK, wxID_YES};
    TargetPage()->OpenFormatsDialog(TargetJewelCase, true);
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_NE(prompts.messages[1].text.find("- Jewel Case (Back)"), std::string::npos);
    EXPECT_EQ(own->m_name, wxS("MyJewel Two"));
    EXPECT_EQ(wizard->GetFrame()->GetTitle().utf8_string(), "Quoravel Vellumor [" + file + " *]");

    prompts.messages.clear();
    ASSERT_TRUE(wizard->SaveProject());
    EXPECT_EQ(wizard->GetFrame()->GetTitle().utf8_string(), title);
    const tolv::P<CProject> reopened = CProject::NewInstance();
    reopened->Load(wxString::FromUTF8(file));
    const tolv::P<CDocument> jewel = reopened->GetDocument(TargetJewelCase);
    EXPECT_EQ(jewel->GetFormat()->m_name, wxS("MyJewel Two"));
    ASSERT_EQ(jewel->m_items.size(), 1u);
    EXPECT_EQ(jewel->m_items[0]->GetFormat()->GetType(), ItemJewelCaseFront);
    EXPECT_EQ(jewel->m_items[0]->GetGraphicDocument()->GetCount(), 1);
    const std::string formats =
        testsupport::ReadFileBytes(CFormatsManager::GetInstance()->GetUserFile().utf8_string());
    EXPECT_EQ(formats.find("MyJewel"), std::string::npos) << formats;
}

// File > New after a project on its own copy: every target starts on a format of the list and
// the copy is offered no more, also where the settings remember the copy's id for the target (as
// the last exit wrote them), and where a slim case format of the list has that id now.
TEST_F(ProjectFormatEditsGuiTest, FileNewAfterAProjectOnItsOwnCopyStartsOnTheListsFormats) {
    const std::string file = ProjectOnItsOwnCopy();
    CFormatsManager& manager = *CFormatsManager::GetInstance();
    const CDocumentFormat* listed = manager.FindDefaultFormat(TargetJewelCase, DefaultPaperId());
    ASSERT_NE(listed, nullptr);
    struct Case {
        const char* what;
        bool remembered;
        bool slimTakesTheId;
    };
    const Case cases[] = {
        {"the settings name nothing", false, false},
        {"the settings name the copy", true, false},
        {"the settings name an id a slim case format of the list has", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tolv::P<CDocumentFormat> slim;
        if (c.slimTakesTheId) {
            slim = CDocumentFormat::Create();
            slim->CopyFrom(*manager.FindDefaultFormat(TargetSlimCase, wxPAPER_A4));
            slim->m_id = wxS("elsewhere.1");
            slim->m_name = wxS("Zslim");
            manager.AddFormat(slim);
        }
        wizard->ShowWizard();
        ASSERT_TRUE(wizard->OpenProject(wxString::FromUTF8(file)));
        const tolv::P<CDocumentFormat> own = Project().GetDocument(TargetJewelCase)->GetFormat();
        ASSERT_TRUE(own->m_temporary);
        config->DeleteGroup(wxS("/target3"));
        if (c.remembered) {
            config->Write(wxS("/target3/design"), 1L);
            config->Write(wxS("/target3/format"), own->m_id);
        }
        ASSERT_TRUE(wizard->NewProject());
        ASSERT_EQ(wizard->GetCurrentIndex(), 0);
        EXPECT_FALSE(Project().GetDocument(TargetJewelCase)->GetFormat()->m_temporary);
        const CTargetPanel::TargetControls& jewel = TargetPage()->GetTargetControls(TargetJewelCase);
        EXPECT_EQ(jewel.chosenFormat.get(), listed);
        EXPECT_EQ(jewel.formatsCombo->GetValue().utf8_string(),
                  listed->GetDisplayName().utf8_string());
        for (unsigned entry = 0; entry < jewel.formatsCombo->GetCount(); ++entry) {
            EXPECT_EQ(jewel.formatsCombo->GetString(entry).Find(wxS("(Temporary)")), wxNOT_FOUND)
                << "the last project's copy is offered";
        }

        wizard->GetFrame()->Destroy();
        wizard = MakeWizard();
        if (slim) manager.RemoveFormat(slim.get());
    }
}

}  // namespace
}  // namespace jek
