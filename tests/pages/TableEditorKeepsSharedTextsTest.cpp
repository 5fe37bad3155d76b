// A table of contents filled from a long content, saved and opened again, whose cells of one
// value share one text (one entry of the package), through the program's table editor on its
// design page: an OK without a change, an accepted edit of one cell and an OK refused for the
// texts' limit each leave every cell the table editor did not change sharing the text it shared,
// so that the package written after each holds the texts it held (and the one new text), and the
// project saves and opens again after each.
#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "controls/CellTextEditor.h"
#include "controls/ModalFrame.h"
#include "controls/TableCtrl.h"
#include "dialogs/EditTableDialog.h"
#include "dialogs/ElementDialogsInstall.h"
#include "editor/Editor.h"
#include "editor/ElementDialogs.h"
#include "editor/Operation.h"
#include "formats/FormatsManager.h"
#include "model/GraphicTable.h"
#include "model/PackageLimits.h"
#include "model/ZipCatalogue.h"
#include "pages/EditorPanelItem.h"
#include "project/Content.h"
#include "project/Item.h"
#include "project/Project.h"
#include "tests/TemporaryFolder.h"
#include "tests/pages/DesignPageFixture.h"
#include "tests/pages/EditorSteps.h"
#include "tests/project/PackageSupport.h"
#include "tests/project/TextPackages.h"

namespace jek {
namespace {

const bool displayPrepared = testing::PrepareDesignDisplay();

// Rows of the table once filled, beside its header.
constexpr int Items = 2000;
// The values of the titles, files, durations and sizes repeat after so many items: their cells
// share a text each.
constexpr int Distinct = 10;
// The columns the insert command gives a table of contents: number, title, file, duration, size.
constexpr int DurationColumn = 3;
// Room left under what a package's texts may take together: enough for one cell's few words,
// too little for a cell of Longer().
constexpr std::uint64_t Room = 1000;
wxString Longer() {
    return wxString(2000, wxS('z'));
}

// The text entries of a package: how many and their bytes together.
struct TextEntries {
    std::size_t count = 0;
    std::uint64_t bytes = 0;
    bool operator==(const TextEntries&) const = default;
};

TextEntries TextEntriesOf(const std::string& path) {
    TextEntries texts;
    for (const auto& [name, bytes] : testing::EntriesOf(path)) {
        if (!name.starts_with("text")) continue;
        ++texts.count;
        texts.bytes += bytes.size();
    }
    return texts;
}

std::ostream& operator<<(std::ostream& out, const TextEntries& texts) {
    return out << texts.count << " text entries of " << texts.bytes << " bytes";
}

// The texts the cells hold, row by row, as the objects they are: cells that share one hold the
// same.
std::vector<const wxRichTextBuffer*> CellTexts(const CGraphicTable& table) {
    std::vector<const wxRichTextBuffer*> texts;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        for (int c = 0; c < table.GetColCount(); ++c)
            texts.push_back(table.GetCell(r, c)->ReadText());
    }
    return texts;
}

std::size_t DistinctOf(const std::vector<const wxRichTextBuffer*>& texts) {
    return std::set<const wxRichTextBuffer*>(texts.begin(), texts.end()).size();
}

tolv::P<CGraphicTable> ContentTableOf(const CItem& item) {
    const tolv::P<CGraphicDocument> design = item.GetGraphicDocument();
    for (std::int32_t i = 0; i < design->GetCount(); ++i) {
        if (design->GetElement(i)->GetType() == GraphicTypeTableContent)
            return tolv::P<CGraphicTable>(static_cast<CGraphicTable*>(design->GetElement(i).get()));
    }
    return {};
}

class TableEditorKeepsSharedTextsTest : public testing::TDesignPageTest<CEditorPanelItem> {
protected:
    void SetUp() override {
        TDesignPageTest::SetUp();
        testing::LoadStandardFormats();
        // The program's table editor, which opens the program's text editor over its cells.
        InstallElementDialogs();

        const tolv::P<CProject> made = CProject::NewInstance();
        const tolv::P<CDocument> jewel = made->GetDocument(TargetJewelCase);
        jewel->SetFormat(tolv::P<CDocumentFormat>(
            CFormatsManager::GetInstance()->FindFormat(wxS("standard.a4.jewel-case"))));
        jewel->m_used = true;
        const tolv::P<CGraphicTableContent> contents = CGraphicTableContent::NewInstance();
        contents->SetSize({100, 50});
        jewel->m_items.at(0)->GetGraphicDocument()->Add(contents);
        CContent& content = *made->GetContent();
        content.SetContentType(ContentData);
        for (int i = 0; i < Items; ++i) {
            const tolv::P<CContentItem> item = CContentItem::NewInstance();
            const wxString name = wxString::Format(wxS("Track %d.mp3"), i % Distinct);
            item->SetItemType(ContentData);
            item->SetFileName(wxFileName(wxS("/media/disc/") + name));
            item->SetDisplayFileName(name);
            item->SetTitle(name);
            item->SetSize(1000 + i % Distinct);
            item->SetDuration(180 + i % Distinct);
            content.AddItem(item);
        }
        made->FillFromContent();
        made->Save(wxString::FromUTF8(path));

        // The cells of a table on the back leave Room under what a package's texts may take
        // together: texts each well within the limit of one, each of a letter of its own (cells
        // of one text share an entry), and without a name.
        const std::uint64_t overhead = RichTextEntry(*NewCellText(wxS("x"), false))->size() - 1;
        std::uint64_t left = CZipCatalogue::MaxPackageTextBytes - Room - TextEntriesOf(path).bytes;
        const int fillers = int(left / (CZipCatalogue::MaxRichTextBytes / 2) + 1);
        const tolv::P<CGraphicTable> filler = CGraphicTable::NewInstance();
        filler->Init(1, fillers);
        for (int i = fillers; i > 0; --i) {
            const std::uint64_t size = left / std::uint64_t(i);
            const wxString words(std::size_t(size - overhead), wxUniChar('a' + i));
            filler->GetCell(fillers - i, 0)->SetText(NewCellText(words, false));
            left -= size;
        }
        jewel->m_items.at(1)->GetGraphicDocument()->Add(filler);
        made->Save(wxString::FromUTF8(path));
        ASSERT_EQ(TextEntriesOf(path).bytes, CZipCatalogue::MaxPackageTextBytes - Room);

        // What the user works on: the project opened again, each text read from its entry.
        host.project = Reopened();
        front = host.project->GetDocument(TargetJewelCase)->m_items.at(0);
        table = ContentTableOf(*front);
        ASSERT_TRUE(table);
        ASSERT_EQ(table->GetRowCount(), Items + 1);
        ShowPage(TargetJewelCase, [this](CEditorPanelItem& shown) { shown.SetItem(front); });
        editor->ClearSelection(false);
        editor->AddToSelection(tolv::P<CGraphicElement>(table), true);
    }
    void TearDown() override {
        SetElementDialogs(nullptr);
        SetCellTextEditor(nullptr);
        TDesignPageTest::TearDown();
    }

    tolv::P<CProject> Reopened() const {
        const tolv::P<CProject> project = CProject::NewInstance();
        project->Load(wxString::FromUTF8(path));
        return project;
    }

    // Opens the table editor on the selected table and runs the steps in it; the last step
    // waits for the editor to close. A refusal shown, unless refused is true, fails and cancels.
    void RunTableEditor(std::vector<testing::CEditorSteps::Step> steps, bool refused = false) {
        steps.insert(steps.begin(), [](CModalFrame& open) { return open.IsActive(); });
        steps.push_back([this, refused](CModalFrame& open) {
            if (!refused && !prompts.messages.empty()) {
                ADD_FAILURE() << "refused: " << prompts.messages.back().text;
                open.EndModal(CEditTableDialog::IdCancel);
            }
            return false;
        });
        testing::CEditorSteps run(std::move(steps));
        editor->EditSelected();
        EXPECT_EQ(run.Done(), run.Count() - 1) << "the editor closed before its steps were done";
    }

    static bool Press(CModalFrame& open, int id) {
        wxWindow* button = open.FindWindow(id);
        if (!button) {
            ADD_FAILURE() << "no button " << id;
            return true;
        }
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
        return true;
    }

    // Gives the cell of the table editor's copy, in the duration's column, the text.
    static void SetDuration(CModalFrame& open, int row, std::unique_ptr<wxRichTextBuffer> text) {
        CGraphicTable& edited = *dynamic_cast<CEditTableDialog&>(open).GetTableCtrl()->GetTable();
        edited.GetCell(row, DurationColumn)->SetText(std::move(text));
    }

    // Saves the project in hand and opens the file again: its table's cell at (row, column)
    // holds the words, and every row is there.
    void ExpectSavesAndOpens(int row, int column, const wxString& words) {
        host.project->Save(wxString::FromUTF8(path));
        const tolv::P<CProject> again = Reopened();
        const tolv::P<CGraphicTable> opened =
            ContentTableOf(*again->GetDocument(TargetJewelCase)->m_items.at(0));
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->GetRowCount(), Items + 1);
        ASSERT_TRUE(opened->GetCell(row, column)->ReadText());
        EXPECT_EQ(opened->GetCell(row, column)->ReadText()->GetText(), words);
    }

    testsupport::TemporaryFolder folder{"table-editor-keeps-shared-texts"};
    const std::string path = folder.path("long.jekprj");
    tolv::P<CItem> front;
    tolv::P<CGraphicTable> table;
};

TEST_F(TableEditorKeepsSharedTextsTest, UnchangedCellsKeepTheirSharedTextsThroughEveryOk) {
    const TextEntries opened = TextEntriesOf(path);
    const std::vector<const wxRichTextBuffer*> texts = CellTexts(*table);
    // The cells of one value share a text: the numbers one each, and the few values of the
    // other four columns and the header beside them.
    ASSERT_LE(DistinctOf(texts), std::size_t(Items + 4 * Distinct + 5));
    const wxString duration = table->GetCell(6, DurationColumn)->ReadText()->GetText();

    {
        SCOPED_TRACE("an OK without a change");
        const tolv::P<COperation> before = editor->GetUndoOperation();
        RunTableEditor({[](CModalFrame& open) { return Press(open, CEditTableDialog::IdOk); }});
        // The step is recorded and the design marked changed, as any OK does.
        ASSERT_NE(editor->GetUndoOperation(), before);
        EXPECT_EQ(editor->GetUndoOperation()->GetName(), wxS("Change Table"));
        EXPECT_TRUE(host.project->IsChanged());
        EXPECT_TRUE(CellTexts(*table) == texts) << "every cell holds the text it held";
        ExpectSavesAndOpens(6, DurationColumn, duration);
        EXPECT_EQ(TextEntriesOf(path), opened);
    }

    const std::unique_ptr<wxRichTextBuffer> edited = NewCellText(wxS("Four minutes"), false);
    const std::uint64_t editedEntry = RichTextEntry(*edited)->size();
    std::vector<const wxRichTextBuffer*> afterEdit;
    {
        SCOPED_TRACE("an accepted edit of one cell");
        RunTableEditor({[&](CModalFrame& open) {
            SetDuration(open, 5, NewSkinRichTextBuffer(edited.get()));
            return Press(open, CEditTableDialog::IdOk);
        }});
        afterEdit = CellTexts(*table);
        const std::size_t at = std::size_t(5 * table->GetColCount() + DurationColumn);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (i == at) continue;
            ASSERT_EQ(afterEdit[i], texts[i]) << "cell " << i << " keeps its text";
        }
        EXPECT_EQ(afterEdit[at]->GetText(), wxS("Four minutes"));
        ExpectSavesAndOpens(5, DurationColumn, wxS("Four minutes"));
        // The durations' text of that cell is still other cells': one entry more, of that text.
        EXPECT_EQ(TextEntriesOf(path), (TextEntries{opened.count + 1, opened.bytes + editedEntry}));
    }

    {
        SCOPED_TRACE("an OK refused for the texts' limit, then Cancel");
        const TextEntries saved = TextEntriesOf(path);
        const tolv::P<COperation> before = editor->GetUndoOperation();
        const std::string limit = std::to_string(CZipCatalogue::MaxPackageTextBytes >> 20) + " MiB";
        std::vector<testing::CEditorSteps::Step> steps = {
            [&](CModalFrame& open) {
                SetDuration(open, 6, NewCellText(Longer(), false));
                return Press(open, CEditTableDialog::IdOk);
            },
            [&](CModalFrame& open) {
                if (prompts.messages.empty()) return false;
                EXPECT_NE(prompts.messages.back().text.find(limit), std::string::npos)
                    << prompts.messages.back().text;
                return Press(open, CEditTableDialog::IdCancel);
            },
        };
        RunTableEditor(std::move(steps), true);
        EXPECT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(editor->GetUndoOperation(), before);
        EXPECT_TRUE(CellTexts(*table) == afterEdit) << "the table exactly as it was";
        ExpectSavesAndOpens(6, DurationColumn, duration);
        EXPECT_EQ(TextEntriesOf(path), saved);
    }
}

}  // namespace
}  // namespace jek
