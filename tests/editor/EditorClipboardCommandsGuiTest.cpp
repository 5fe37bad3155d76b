// The editing view's clipboard commands, duplicate, delete and clear: each recorded as one step
// that undo and redo take back and forth, where pasted and duplicated elements land, what is
// selected afterwards, and what a cut or a paste does when the clipboard fails it.
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "model/Clipboard.h"
#include "model/DataObjectGraphicDocument.h"
#include "model/Enumerations.h"
#include "model/GraphicTable.h"
#include "model/PackageLimits.h"
#include "model/TypedFind.h"
#include "model/ZipCatalogue.h"
#include "tests/editor/CommandFixture.h"

namespace jek {
namespace {

const bool displayPrepared = testing::PrepareDisplay(testing::Input::Direct);

using testing::CCommandEditor;
using testing::CommandTest;

class EditorClipboardCommandsGuiTest : public CommandTest {
public:
    void SetUp() override {
        CommandTest::SetUp();
        EmptyClipboard();
    }
    static void EmptyClipboard() {
        if (wxTheClipboard->Open()) {
            wxTheClipboard->Clear();
            wxTheClipboard->Close();
        }
    }
    // The centres of the selected elements, in selection order.
    std::vector<CDoublePoint> SelectedCentres() const {
        std::vector<CDoublePoint> centres;
        for (std::int32_t i = 0; i < editor->GetSelectionCount(); ++i) {
            centres.push_back(editor->GetSelected(i)->GetCenter());
        }
        return centres;
    }
    tolv::P<CGraphicElement> a;
    tolv::P<CGraphicElement> b;
    // Two boxes on the page, both selected.
    void TwoSelected() {
        a = Put(Box(20, 20, 10, 10));
        b = Put(Box(50, 30, 20, 10));
        Select({a, b});
    }
};

void ExpectCentres(const std::vector<CDoublePoint>& centres,
                   const std::vector<CDoublePoint>& expected) {
    ASSERT_EQ(centres.size(), expected.size());
    for (std::size_t i = 0; i < centres.size(); ++i) {
        EXPECT_NEAR(centres[i].x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(centres[i].y, expected[i].y, 1e-9) << i;
    }
}

TEST_F(EditorClipboardCommandsGuiTest,
       EachRecordingCommandIsOneStepThatUndoAndRedoTakeBackAndForth) {
    using Self = EditorClipboardCommandsGuiTest;
    const Recording cases[] = {
        {"cut",
         [](CommandTest& t) { static_cast<Self&>(t).TwoSelected(); },
         [](CCommandEditor& e) { e.CutElement(); },
         "Cut Element",
         {5, 2, 4},
         [](CommandTest& t) {
             EXPECT_EQ(t.page->GetCount(), 0);
             EXPECT_EQ(t.editor->GetSelectionCount(), 0);
             EXPECT_TRUE(CClipboard::GetInstance().HasGraphicDocument());
         }},
        {"paste into the same page lands on the originals",
         [](CommandTest& t) {
             static_cast<Self&>(t).TwoSelected();
             t.editor->Copy();
         },
         [](CCommandEditor& e) { e.Paste(); },
         "Paste from clipboard",
         {5, 2, 4, 3},
         [](CommandTest& t) {
             EXPECT_EQ(t.page->GetCount(), 4);
             ExpectCentres(static_cast<Self&>(t).SelectedCentres(), {{20, 20}, {50, 30}});
             EXPECT_NE(t.editor->GetSelected(0), static_cast<Self&>(t).a);
         }},
        {"paste and resize fills the page",
         [](CommandTest& t) {
             static_cast<Self&>(t).TwoSelected();
             t.editor->Copy();
         },
         [](CCommandEditor& e) { e.PasteAndResize(); },
         "Paste from clipboard and resize",
         {5, 2, 4, 3},
         [](CommandTest& t) {
             ASSERT_EQ(t.editor->GetSelectionCount(), 2);
             CDoubleRect box = t.editor->GetSelectionBounds();
             // The group (15..60 x 15..35) keeps its proportions inside 120 x 120.
             EXPECT_NEAR(box.width, 120, 1e-6);
             EXPECT_NEAR(box.x, 0, 1e-6);
         }},
        {"duplicate",
         [](CommandTest& t) { static_cast<Self&>(t).TwoSelected(); },
         [](CCommandEditor& e) { e.Duplicate(); },
         "Duplicate",
         {5, 2, 4, 3},
         [](CommandTest& t) {
             EXPECT_EQ(t.page->GetCount(), 4);
             // The group's centre (42.5, 22.5) moves by (10, 10).
             ExpectCentres(static_cast<Self&>(t).SelectedCentres(), {{30, 30}, {60, 40}});
         }},
        {"delete",
         [](CommandTest& t) { static_cast<Self&>(t).TwoSelected(); },
         [](CCommandEditor& e) { e.DeleteElement(); },
         "Delete Element",
         {5, 2, 4},
         [](CommandTest& t) {
             EXPECT_EQ(t.page->GetCount(), 0);
             EXPECT_EQ(t.editor->GetSelectionCount(), 0);
         }},
        {"clear keeps the selection",
         [](CommandTest& t) {
             auto& self = static_cast<Self&>(t);
             self.a = t.Put(CommandTest::Text(30, 30, wxS("words")));
             t.Select({self.a});
         },
         [](CCommandEditor& e) { e.Clear(); },
         "Clear",
         {5, 2, 1},
         [](CommandTest& t) {
             ASSERT_EQ(t.editor->GetSelectionCount(), 1);
             EXPECT_EQ(t.editor->GetSelected(0), static_cast<Self&>(t).a);
             EXPECT_TRUE(static_cast<Self&>(t).a->IsEmpty());
         }},
    };
    for (const Recording& c : cases) RunRecording(c);
}

TEST_F(EditorClipboardCommandsGuiTest, ClearUndoneGivesTheTextBack) {
    const auto text = Put(Text(30, 30, wxS("words")));
    Select({text});
    editor->Clear();
    EXPECT_EQ(testing::PlainText(text->GetRichTextBuffer()).find("words"), std::string::npos);
    editor->Undo();
    EXPECT_EQ(testing::PlainText(text->GetRichTextBuffer()), "words");
}

TEST_F(EditorClipboardCommandsGuiTest, APasteFromAnotherPageStepsOnFrom35) {
    // Copied on a page far away: its centre lies outside this page.
    const auto other = CGraphicDocument::NewInstance();
    const auto far = Box(500, 500, 10, 10);
    other->Add(far);
    ASSERT_TRUE(CClipboard::GetInstance().Copy(*other));
    other->DetachAll();

    editor->Paste();
    ExpectCentres(SelectedCentres(), {{35, 35}});
    editor->Paste();
    ExpectCentres(SelectedCentres(), {{45, 45}});
    EXPECT_EQ(page->GetCount(), 2);
}

TEST_F(EditorClipboardCommandsGuiTest, DuplicateStepsOnPastACopyAlreadyThere) {
    const auto original = Put(Box(50, 50, 10, 10));
    Select({original});
    editor->Duplicate();
    ExpectCentres(SelectedCentres(), {{60, 60}});
    Select({original});
    editor->Duplicate();
    ExpectCentres(SelectedCentres(), {{70, 70}});
}

// Copies take texts of their own, once however many of the copies share one, as their originals
// do, while a copied table's cells name the entry of their document, as the save writes them: a
// duplicate is refused when its copies would take the texts past what a package's texts may take,
// before any copy is made, and not when copies that share texts stay within it.
TEST_F(EditorClipboardCommandsGuiTest, ADuplicateIsRefusedExactlyWhenItsCopiesWouldPassTheTexts) {
    // One document of paragraphs of words, given to four texts of their own: five such texts
    // fit into a package, six do not.
    wxString paragraph;
    for (int i = 0; i < 400; ++i) paragraph += wxS("the band plays on and on ");
    wxRichTextBuffer words;
    for (std::size_t made = 0; made < CZipCatalogue::MaxPackageTextBytes / 11 * 2;
         made += paragraph.length())
        words.AddParagraph(paragraph);
    const auto own = Put(Text(20, 20, wxString()));
    own->SetRichTextBuffer(words);
    const std::uint64_t entry = RichTextEntrySize(own->GetSharedText());
    ASSERT_LE(5 * entry, CZipCatalogue::MaxPackageTextBytes);
    ASSERT_GT(6 * entry, CZipCatalogue::MaxPackageTextBytes);
    // Two texts of one buffer, as two elements naming one entry of a package hold it, and a table
    // whose two cells share one text.
    const auto first = Put(Text(20, 50, wxString()));
    first->SetRichTextBuffer(words);
    const auto second = Put(Text(20, 80, wxString()));
    second->SetSharedText(first->GetSharedText());
    const auto table = Put(CGraphicTable::NewInstance());
    table->Init(2, 1);
    table->SetSize({60, 20});
    table->SetCenter({80, 100});
    table->GetCell(0, 0)->SetText(std::make_unique<wxRichTextBuffer>(words));
    table->GetCell(0, 1)->ShareText(*table->GetCell(0, 0));
    const auto third = Put(Text(20, 110, wxString()));
    third->SetRichTextBuffer(words);

    // Three texts more, with the shared ones each once: seven.
    Select({own, first, third});
    EXPECT_THROW(editor->Duplicate(), CPackageLimitError);
    EXPECT_EQ(page->GetCount(), 5);
    EXPECT_EQ(editor->GetHistory()->GetCount(), 0);
    EXPECT_EQ(editor->GetSelectionCount(), 3);

    // One text more, the table's copy naming its cells' entry: five. (Asked as the duplicate asks:
    // the copies themselves would take long to make here.)
    EXPECT_NO_THROW(
        editor->CheckPackage(CPackageAdditions{{first.get(), second.get(), table.get()}, true}));
    // Megabytes of text are not laid out for the view's last paint.
    editor->ClearSelection(false);
    page->Clear();
}

TEST_F(EditorClipboardCommandsGuiTest, ABitmapAndATextFromAnotherProgramShareOneFreePoint) {
    Put(Box(35, 35, 10, 10));
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->Clear();
    auto* both = new wxDataObjectComposite;
    both->Add(new wxBitmapDataObject(wxBitmap(wxImage(20, 10))));
    both->Add(new wxTextDataObject(wxS("from elsewhere")));
    wxTheClipboard->SetData(both);
    wxTheClipboard->Close();
    ASSERT_TRUE(editor->CanPaste());

    editor->Paste();
    ASSERT_EQ(editor->GetSelectionCount(), 2);
    const auto image = editor->GetSelected(0);
    const auto text = editor->GetSelected(1);
    EXPECT_EQ(image->GetType(), GraphicTypeImage);
    EXPECT_EQ(text->GetType(), GraphicTypeText);
    ExpectCentres(SelectedCentres(), {{45, 45}, {45, 45}});
    // The image keeps the picture's proportions.
    EXPECT_NEAR(image->GetSize().width / image->GetSize().height, 2.0, 1e-9);
    EXPECT_EQ(testing::PlainText(objectCast<CGraphicText>(text.get())->GetRichTextBuffer()),
              "from elsewhere");
}

TEST_F(EditorClipboardCommandsGuiTest, NothingUsableOnTheClipboardRecordsNothing) {
    const auto box = Put(Box(20, 20, 10, 10));
    Select({box});
    EXPECT_FALSE(editor->CanPaste());
    const std::string before = Xml();
    editor->Paste();
    editor->PasteAndResize();
    EXPECT_EQ(editor->GetHistory()->GetCount(), 0);
    EXPECT_EQ(Xml(), before);
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(editor->GetSelectionCount(), 1);
}

TEST_F(EditorClipboardCommandsGuiTest, DeleteAndClearWithNothingChosenLeaveTheHistoryAsItWas) {
    // A duplicate taken back: the page is as saved, and the duplicate waits to be redone.
    const auto box = Put(Text(30, 30, wxS("words")));
    Select({box});
    editor->Duplicate();
    editor->Undo();
    Select({});
    const std::string before = Xml();
    ASSERT_EQ(editor->GetHistory()->GetCount(), 1);
    ASSERT_FALSE(editor->GetHistory()->IsModified());
    const struct {
        const char* what;
        void (CEditor::*command)();
    } cases[] = {
        {"delete", &CEditor::DeleteElement},
        {"clear", &CEditor::Clear},
        {"cut", &CEditor::CutElement},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        (editor->*c.command)();
        EXPECT_EQ(editor->GetHistory()->GetCount(), 1);
        EXPECT_FALSE(editor->GetHistory()->IsModified());
        EXPECT_FALSE(editor->GetUndoOperation());
        ASSERT_TRUE(editor->GetRedoOperation());
        EXPECT_EQ(testing::Utf8Of(editor->GetRedoOperation()->GetName()), "Duplicate");
        EXPECT_TRUE(recorder.Take().empty());
        EXPECT_EQ(Xml(), before);
    }
    // The step kept is still the one redone.
    editor->Redo();
    EXPECT_EQ(page->GetCount(), 2);
}

TEST_F(EditorClipboardCommandsGuiTest, APayloadWithoutADocumentRecordsNothing) {
    // The program's format offered, but its bytes are no archive.
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->Clear();
    auto* data = new CDataObjectGraphicDocument;
    const char junk[] = "not an archive";
    data->SetData(sizeof junk, junk);
    wxTheClipboard->SetData(data);
    wxTheClipboard->Close();
    ASSERT_TRUE(CClipboard::GetInstance().HasGraphicDocument());

    editor->Paste();
    editor->PasteAndResize();
    EXPECT_EQ(editor->GetHistory()->GetCount(), 0);
    EXPECT_EQ(page->GetCount(), 0);
}

}  // namespace
}  // namespace jek
