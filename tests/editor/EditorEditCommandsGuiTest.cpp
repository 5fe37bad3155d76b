// The editing view's commands that edit an element through its dialog: "Change Text", "Change
// Table" and "Change Image" recorded through EditSelected, cancelled dialogs, a picture file that
// does not read, the names the picture choosers admit, and "Fit placeholder to image".
#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <fstream>

#include "model/Enumerations.h"
#include "model/TypedFind.h"
#include "tests/editor/CommandFixture.h"

namespace jek {
namespace {

// The tests put one element on the page, select it and call EditSelected, FitToBitmap or
// ChangeBackground, while the fixture's dialogs and prompts stand in for the user and keep what
// they were asked. Edits that succeed are described as Recording rows and handed to RunRecording.
// The other tests look at the history, the page's XML, the hubs and the recorded questions
// themselves. What the prompts are to answer has to be queued before the command runs.
const bool displayPrepared = testing::PrepareDisplay(testing::Input::Direct);

using testing::CCommandEditor;
using testing::CommandTest;
using testing::PlainText;
using testing::Utf8Of;

class EditorEditCommandsGuiTest : public CommandTest {
public:
    // Held by the fixture so that the lambdas of the Recording rows, which are given only a
    // CommandTest, can reach it after a cast to this class.
    tolv::P<CGraphicElement> element;
    // The element on the page, alone selected.
    void Only(const tolv::P<CGraphicElement>& e) {
        // EditSelected acts on a single selected element only, so the tests put and select their
        // element in one go.
        element = Put(e);
        Select({e});
    }
};

TEST_F(EditorEditCommandsGuiTest, EachEditIsOneStepThatUndoAndRedoTakeBackAndForth) {
    using Self = EditorEditCommandsGuiTest;
    // The numbers in braces are the hubs in firing order: 5 is modified, 2 document changed, 1
    // content changed. An edit through a dialog ends with the content hub, the fit with the
    // modified hub again.
    const Recording cases[] = {
        {"text", [](CommandTest& t) { static_cast<Self&>(t).Only(CommandTest::Text(30, 30, wxS("old"))); },
         [](CCommandEditor& e) { e.EditSelected(); }, "Change Text", {5, 2, 1},
         [](CommandTest& t) {
             const auto* text = objectCast<CGraphicText>(static_cast<Self&>(t).element.get());
             EXPECT_EQ(PlainText(text->GetRichTextBuffer()), "edited");
             EXPECT_TRUE(text->IsModified());
         }},
        {"table",
         [](CommandTest& t) {
             const auto table = CGraphicTable::NewInstance();
             table->Init(2, 1);
             table->SetSize({40, 20});
             table->SetCenter({40, 40});
             static_cast<Self&>(t).Only(table);
         },
         [](CCommandEditor& e) { e.EditSelected(); }, "Change Table", {5, 2, 1},
         [](CommandTest& t) {
             const auto* table = objectCast<CGraphicTable>(static_cast<Self&>(t).element.get());
             // The whole table was made 40 wide, so a column width of 77 can only come from the
             // edit.
             EXPECT_DOUBLE_EQ(table->GetCol(0)->GetWidth(), 77);
             EXPECT_TRUE(table->IsModified());
             // The dialog showed the page's own elements around the table.
             ASSERT_TRUE(t.dialogs.tableDocument);
             // Index 0 shows that the document handed to the dialog holds this very element, not a
             // copy of it.
             EXPECT_EQ(t.dialogs.tableDocument->IndexOf(static_cast<Self&>(t).element.get()), 0);
         }},
        {"image scaled to 3000 pixels",
         [](CommandTest& t) {
             static_cast<Self&>(t).Only(CommandTest::Image(40, 40, 50, 50, 0, 0));
             // The longer side is brought down to 3000 pixels and the other follows: 6000 x 4000
             // is halved to 3000 x 2000.
             t.prompts.files.push_back(t.PictureFile(wxS("large.png"), 6000, 4000));
         },
         [](CCommandEditor& e) { e.EditSelected(); }, "Change Image", {5, 2, 1},
         [](CommandTest& t) {
             const auto* image = objectCast<CGraphicImage>(static_cast<Self&>(t).element.get());
             ASSERT_TRUE(image->GetBitmap());
             EXPECT_EQ(image->GetBitmap()->GetSize(), wxSize(3000, 2000));
             EXPECT_NEAR(image->GetSize().width, 50, 1e-9);
             // The width of 50 stays and the height takes the picture's proportions: 50 * 2000 /
             // 3000 = 33.3. The element shrinks around its centre, which remains at 40.
             EXPECT_NEAR(image->GetSize().height, 100.0 / 3, 1e-9);
             EXPECT_NEAR(image->GetCenter().y, 40, 1e-9);
             EXPECT_EQ(Utf8Of(image->GetOwnName()), "large.png");
         }},
        {"fit placeholder",
         [](CommandTest& t) { static_cast<Self&>(t).Only(CommandTest::Image(40, 40, 40, 40, 200, 100)); },
         [](CCommandEditor& e) { e.FitToBitmap(); }, "Fit placeholder to image", {5, 2, 5},
         [](CommandTest& t) {
             const auto& image = static_cast<Self&>(t).element;
             EXPECT_NEAR(image->GetSize().width, 40, 1e-9);
             // The picture of 200 x 100 is twice as wide as high, so the square of 40 keeps its
             // width and gets a height of 20.
             EXPECT_NEAR(image->GetSize().height, 20, 1e-9);
         }},
    };
    for (const Recording& c : cases) RunRecording(c);
}

TEST_F(EditorEditCommandsGuiTest, ChangeTextUndoneGivesBackBufferAndModifiedFlagInOneStep) {
    Only(Text(30, 30, wxS("old")));
    // The edit turns the flag on. Starting from false makes the check after the undo tell whether
    // the old value came back.
    element->SetModified(false);
    editor->EditSelected();
    editor->Undo();
    const auto* text = objectCast<CGraphicText>(element.get());
    EXPECT_EQ(PlainText(text->GetRichTextBuffer()), "old");
    EXPECT_FALSE(text->IsModified());
    // The undone operation stays in the history for a redo, and the count of one shows that buffer
    // and flag were not recorded as separate steps.
    EXPECT_EQ(editor->GetHistory()->GetCount(), 1);
}

TEST_F(EditorEditCommandsGuiTest, CancelledDialogsRecordNothing) {
    dialogs.confirm = false;
    struct Case {
        const char* what;
        // Each element is made inside the loop, after NewPage, so no case shares one with another.
        std::function<tolv::P<CGraphicElement>()> make;
    };
    const Case cases[] = {
        {"text", [] { return Text(30, 30, wxS("old")); }},
        {"table",
         [] {
             const auto table = CGraphicTable::NewInstance();
             table->Init(1, 1);
             return tolv::P<CGraphicElement>(table);
         }},
        {"image without a file chosen", [] { return Image(40, 40, 50, 50, 10, 10); }},
        {"a rectangle has no dialog", [] { return Box(40, 40, 10, 10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewPage();
        Only(c.make());
        // Comparing the whole page as XML also catches a change that was made without being
        // recorded.
        const std::string before = Xml();
        editor->EditSelected();
        EXPECT_EQ(Xml(), before);
        EXPECT_EQ(editor->GetHistory()->GetCount(), 0);
        EXPECT_TRUE(recorder.Take().empty());
    }
    // The counts run over all four cases. One call each proves that the text and table dialogs
    // were really opened and cancelled, not skipped.
    EXPECT_EQ(dialogs.textCalls, 1);
    EXPECT_EQ(dialogs.tableCalls, 1);
}

TEST_F(EditorEditCommandsGuiTest, TheImageDialogNamesTheImageAndRemembersTheFolderEvenForAnUnreadableFile) {
    const auto image = Image(40, 40, 50, 50, 10, 10);
    image->SetName(wxS("cover"));
    Only(image);
    settings.paths[LoadImages] = wxFileName(wxS("/start/"), wxString());
    const wxString good = PictureFile(wxS("good.png"), 10, 10);
    const wxString bad = wxFileName(wxFileName(good).GetPath(), wxS("bad.png")).GetFullPath();
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the editor tries to read it.
    std::ofstream(bad.ToStdString()) << "not a picture";
    created.push_back(bad);
    prompts.files.push_back(bad);

    editor->EditSelected();
    ASSERT_EQ(prompts.fileQuestions.size(), 1u);
    EXPECT_EQ(Utf8Of(prompts.fileQuestions[0].title), "Open image cover");
    EXPECT_EQ(Utf8Of(prompts.fileQuestions[0].folder), "/start/");
    // GTK matches patterns by letter case.
    EXPECT_NE(prompts.fileQuestions[0].wildcard.Find(wxS("*.PNG")), wxNOT_FOUND);
    EXPECT_EQ(prompts.fileQuestions[0].style & wxFD_OPEN, wxFD_OPEN);
    // Unreadable: an error box, nothing recorded, but the folder is kept.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], "The image " + Utf8Of(bad) + " could not be read.");
    EXPECT_EQ(editor->GetHistory()->GetCount(), 0);
    // The setting started as "/start/", so the folder of the unreadable file was stored although
    // the edit came to nothing.
    EXPECT_EQ(Utf8Of(settings.paths[LoadImages].GetPath()), Utf8Of(wxFileName(bad).GetPath()));
}

TEST_F(EditorEditCommandsGuiTest, ThePictureChoosersAdmitEverySpellingOfTheKindsTheirLabelNames) {
    Only(Image(40, 40, 50, 50, 10, 10));
    editor->EditSelected();
    // No file is queued for either chooser, so both are left without a choice and only their
    // questions matter.
    editor->ChangeBackground();
    ASSERT_EQ(prompts.fileQuestions.size(), 2u);
    struct Name {
        const char* name;
        bool admitted;
    };
    // The refused names cover an unknown ending, an accepted ending in the middle of a name, and
    // "jpeg" without a dot, which a pattern such as "*jpeg" would wrongly admit.
    const Name names[] = {
        {"one.png", true},    {"TWO.PNG", true},        {"three.jpeg", true},  {"FOUR.JPG", true},
        {"five.jpg", true},   {"SIX.JPEG", true},       {"seven.jpe", true},   {"EIGHT.JPE", true},
        {"nine.bmp", true},   {"TEN.BMP", true},        {"eleven.gif", true},  {"TWELVE.GIF", true},
        {"c.tif", true},      {"D.TIF", true},          {"e.tiff", true},      {"F.TIFF", true},
        {"notes.txt", false}, {"photo.png.txt", false}, {"photo.webp", false}, {"jpeg", false},
    };
    for (const auto& question : prompts.fileQuestions) {
        SCOPED_TRACE(Utf8Of(question.title));
        // A wildcard alternates label and patterns, so two kinds give four parts. The '\0' turns
        // off the backslash as escape character in wxSplit.
        const wxArrayString parts = wxSplit(question.wildcard, '|', '\0');
        ASSERT_EQ(parts.size(), 4u);
        // The label as it stands; the patterns the chooser matches, by letter case as GTK does.
        EXPECT_EQ(Utf8Of(parts[0]), "All valid formats (*.png,*.jpg,*.bmp,*.gif,*.tif)");
        const wxArrayString patterns = wxSplit(parts[1], ';', '\0');
        for (const Name& n : names) {
            SCOPED_TRACE(n.name);
            bool admitted = false;
            // One matching pattern is enough. The last argument of wxMatchWild, false, gives names
            // that start with a dot no special treatment.
            for (const wxString& pattern : patterns)
                admitted = admitted || wxMatchWild(pattern, wxString::FromUTF8(n.name), false);
            EXPECT_EQ(admitted, n.admitted);
        }
        EXPECT_EQ(Utf8Of(parts[2]), "All files (*.*)");
    }
}

TEST_F(EditorEditCommandsGuiTest, WithoutInstalledDialogsTextsAndTablesGiveNoOperation) {
    SetElementDialogs(nullptr);
    Only(Text(30, 30, wxS("old")));
    // EditElement is called directly, so the missing operation is seen itself and not only its
    // effect on the history.
    EXPECT_FALSE(editor->EditElement(element));
    const auto table = CGraphicTable::NewInstance();
    EXPECT_FALSE(editor->EditElement(table));
}

TEST_F(EditorEditCommandsGuiTest, FitWithoutAPictureDoesNothing) {
    // The last two numbers are the picture's size; 0 by 0 makes an image element without a
    // picture.
    Only(Image(40, 40, 40, 40, 0, 0));
    editor->FitToBitmap();
    EXPECT_EQ(editor->GetHistory()->GetCount(), 0);
    EXPECT_NEAR(element->GetSize().width, 40, 1e-9);
}

}  // namespace
}  // namespace jek
