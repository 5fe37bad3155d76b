// The editing view's insert commands: each new element recorded as one step, where it lands, its
// dialog (none in designer mode or for a bound text), and the content-id, assign and hit-test
// commands that change elements outside the history but mark the project changed.
#include <gtest/gtest.h>

#include "model/GraphicTextCircle.h"
#include "model/TypedFind.h"
#include "tests/editor/CommandFixture.h"

namespace jek {
namespace {

const bool displayPrepared = testing::PrepareDisplay(testing::Input::Direct);

using testing::CCommandEditor;
using testing::CommandTest;
using testing::PlainText;

class EditorInsertCommandsGuiTest : public CommandTest {};

void ExpectCentre(const CGraphicElement& element, double x, double y) {
    EXPECT_NEAR(element.GetCenter().x, x, 1e-9);
    EXPECT_NEAR(element.GetCenter().y, y, 1e-9);
}

// The one selected element.
tolv::P<CGraphicElement> Selected(CEditor& editor) {
    // A helper that returns a value cannot use ASSERT, so a wrong count is reported here, null is
    // returned, and each caller asserts the pointer before using it.
    EXPECT_EQ(editor.GetSelectionCount(), 1);
    return editor.GetSelectionCount() == 1 ? editor.GetSelected(0) : nullptr;
}

TEST_F(EditorInsertCommandsGuiTest, EachInsertIsOneStepThatUndoAndRedoTakeBackAndForth) {
    const Recording cases[] = {
        {"text through its dialog", nullptr,
         [](CCommandEditor& e) { e.AddNewText(wxString(), -1, -1); }, "Add Text",
         {5, 2, 4, 3, 6},
         [](CommandTest& t) {
             const auto text = Selected(*t.editor);
             ASSERT_TRUE(text);
             // The point (-1, -1) stands for "none given"; on an empty page the text's centre then
             // goes to (60, 35).
             ExpectCentre(*text, 60, 35);
             EXPECT_EQ(t.dialogs.textCalls, 1);
             EXPECT_EQ(PlainText(objectCast<CGraphicText>(text.get())->GetRichTextBuffer()), "edited");
         }},
        {"circular text in the hot spot under the point",
         [](CommandTest& t) {
             const auto areas = CGraphicControls::NewInstance();
             // The area is 120 x 40, so the circle gets 95% of the shorter side, 40 * 0.95 = 38,
             // and sits at the area's centre (60, 20), not at the point (10, 10).
             areas->Add(CommandTest::Area(wxS("front"), {0, 0, 120, 40}));
             t.editor->SetArrangeControls(areas);
         },
         [](CCommandEditor& e) { e.AddNewTextCircle(wxString(), 10, 10); }, "Add Circular Text",
         {5, 2, 4, 3, 6},
         [](CommandTest& t) {
             const auto circle = Selected(*t.editor);
             ASSERT_TRUE(circle);
             EXPECT_NEAR(circle->GetSize().width, 38, 1e-9);
             EXPECT_NEAR(circle->GetSize().height, 38, 1e-9);
             ExpectCentre(*circle, 60, 20);
         }},
        {"automatic text without a dialog",
         [](CommandTest& t) { t.editor->designer = false; },
         [](CCommandEditor& e) { e.AddNewText(wxS("$title"), 5, 5); }, "Add Text",
         {5, 2, 4, 3, 6},
         [](CommandTest& t) {
             const auto text = Selected(*t.editor);
             ASSERT_TRUE(text);
             // Designer mode is off in this case, so it is the content id "$title" that keeps the
             // dialog away.
             EXPECT_EQ(t.dialogs.textCalls, 0);
             EXPECT_EQ(testing::Utf8Of(text->GetContentId()), "$title");
             EXPECT_EQ(PlainText(objectCast<CGraphicText>(text.get())->GetRichTextBuffer()),
                       "This is a nice long title so we need space");
             // A point that is given becomes the left edge of the text, whereas without one the
             // text is placed by its centre.
             EXPECT_NEAR(text->GetTopLeft().x, 5, 1e-9);
         }},
        {"image through its file", nullptr, [](CCommandEditor& e) { e.AddNewImage(-1, -1); },
         "Add Image", {5, 2, 4, 3, 6},
         [](CommandTest& t) {
             const auto image = Selected(*t.editor);
             ASSERT_TRUE(image);
             // Placed at (10, 10) as 50 x 50, then fitted to the 100 x 50 picture.
             EXPECT_FALSE(image->IsEmpty());
             // The 2:1 picture keeps the width of 50 and halves the height to 25; the centre stays
             // at 10 + 25 = 35 both ways.
             EXPECT_NEAR(image->GetSize().width, 50, 1e-9);
             EXPECT_NEAR(image->GetSize().height, 25, 1e-9);
             ExpectCentre(*image, 35, 35);
         }},
        {"table", nullptr, [](CCommandEditor& e) { e.AddNewTable(wxString(), true, 10, 20); },
         "Add Table of Contents", {5, 2, 6, 4, 3},
         [](CommandTest& t) {
             const auto element = Selected(*t.editor);
             ASSERT_TRUE(element);
             // An empty id makes a plain table, while "$items" through the same method makes a
             // table of contents. Both are recorded under the same step name.
             EXPECT_EQ(element->GetType(), GraphicTypeTable);
             const auto* table = objectCast<CGraphicTable>(element.get());
             // The counts are asserted first because the next check reads cell (0, 0).
             ASSERT_EQ(table->GetColCount(), 1);
             ASSERT_EQ(table->GetRowCount(), 1);
             EXPECT_EQ(PlainText(table->GetCell(0, 0)->GetText()), "_(Title)");
             EXPECT_NEAR(element->GetTopLeft().x, 10, 1e-9);
             EXPECT_NEAR(element->GetTopLeft().y, 20, 1e-9);
         }},
        {"table of contents", nullptr,
         [](CCommandEditor& e) { e.AddNewTable(wxS("$items"), true, -1, -1); },
         "Add Table of Contents", {5, 2, 6, 4, 3},
         [](CommandTest& t) {
             const auto element = Selected(*t.editor);
             ASSERT_TRUE(element);
             EXPECT_EQ(element->GetType(), GraphicTypeTableContent);
             ExpectCentre(*element, 60, 35);
         }},
    };
    for (const Recording& c : cases) {
        // The dialog count runs on from case to case, and the bound text expects zero after two
        // cases that do open a dialog.
        dialogs.textCalls = 0;
        // Replaces the queue with exactly one file, so the image case finds its picture whichever
        // cases ran before it.
        prompts.files.assign(1, PictureFile(wxS("insert-100x50.png"), 100, 50));
        RunRecording(c);
    }
}

TEST_F(EditorInsertCommandsGuiTest, TextsFromThePageStepDownFromTheFirstFreePoint) {
    editor->designer = true;
    // Each further text goes 10 right of and 10 below the one before, so that new texts do not
    // cover each other completely.
    const double expected[][2] = {{60, 35}, {70, 45}, {80, 55}};
    for (const auto& point : expected) {
        const auto text = editor->AddNewText(wxString(), -1, -1);
        ASSERT_TRUE(text);
        ExpectCentre(*text, point[0], point[1]);
    }
    EXPECT_EQ(dialogs.textCalls, 0);
    EXPECT_EQ(editor->GetHistory()->GetCount(), 3);
}

TEST_F(EditorInsertCommandsGuiTest, AnImageFromThePageStartsAtTopLeft10) {
    editor->designer = true;
    const auto image = editor->AddNewImage(-1, -1);
    ASSERT_TRUE(image);
    // Unlike a text, an image without a given point is placed by its top-left corner, and in
    // designer mode it asks for no file.
    EXPECT_NEAR(image->GetTopLeft().x, 10, 1e-9);
    EXPECT_NEAR(image->GetTopLeft().y, 10, 1e-9);
    EXPECT_TRUE(prompts.fileQuestions.empty());
}

TEST_F(EditorInsertCommandsGuiTest, ItemsTextHasNoSampleAndAPointOnAnEdgeBelongsToTheNextArea) {
    editor->designer = true;
    const auto items = editor->AddNewText(wxS("$items"), 1, 1);
    ASSERT_TRUE(items);
    // A new, untouched text is the yardstick: "$items" leaves the content as it was, where
    // "$title" fills in a sample sentence.
    EXPECT_EQ(PlainText(items->GetRichTextBuffer()),
              PlainText(CGraphicText::NewInstance()->GetRichTextBuffer()));

    const auto areas = CGraphicControls::NewInstance();
    areas->Add(Area(wxS("back"), {0, 0, 60, 40}));
    areas->Add(Area(wxS("front"), {60, 0, 60, 20}));
    editor->SetArrangeControls(areas);
    // x = 60 is the back's right edge: the front takes it.
    const auto circle = editor->AddNewTextCircle(wxString(), 60, 10);
    ASSERT_TRUE(circle);
    // The front spans x 60 to 120 and y 0 to 20, which puts the centre at (90, 10); 95% of its
    // shorter side 20 is 19.
    ExpectCentre(*circle, 90, 10);
    EXPECT_NEAR(circle->GetSize().width, 19, 1e-9);
    // Below every area: the page's box.
    const auto whole = editor->AddNewTextCircle(wxString(), 70, 100);
    ASSERT_TRUE(whole);
    // With no area under the point the 120 x 120 page counts as the area: centre (60, 60) and size
    // 120 * 0.95 = 114.
    ExpectCentre(*whole, 60, 60);
    EXPECT_NEAR(whole->GetSize().width, 114, 1e-9);
}

TEST_F(EditorInsertCommandsGuiTest, ACancelledDialogInsertsAndRecordsNothing) {
    dialogs.confirm = false;
    // Comparing the whole document as text also catches a change that leaves the number of
    // elements alone.
    const std::string before = Xml();
    EXPECT_FALSE(editor->AddNewText(wxString(), 10, 10));
    EXPECT_FALSE(editor->AddNewTextCircle(wxString(), 10, 10));
    EXPECT_FALSE(editor->AddNewImage(10, 10));  // no file queued: the chooser is cancelled
    // The text and the circular text each asked once; the image went to the file chooser instead.
    EXPECT_EQ(dialogs.textCalls, 2);
    EXPECT_EQ(prompts.fileQuestions.size(), 1u);
    EXPECT_EQ(Xml(), before);
    EXPECT_EQ(editor->GetHistory()->GetCount(), 0);
    EXPECT_TRUE(recorder.Take().empty());
}

TEST_F(EditorInsertCommandsGuiTest, ContentIdAssignAndHitTestFireModifiedOnlyAndRecordNothing) {
    const auto a = Put(Box(20, 20, 10, 10));
    const auto b = Put(Box(40, 20, 10, 10));
    // The two elements start out different on purpose: a has an id and the "front" tag, b has
    // neither.
    a->SetContentId(wxS("$title"));
    a->SetTag(wxS("front"));
    const auto areas = CGraphicControls::NewInstance();
    areas->Add(Area(wxS("back"), {0, 0, 60, 120}));
    areas->Add(Area(wxS("front"), {60, 0, 60, 120}));
    editor->SetArrangeControls(areas);
    Select({a, b});

    struct Case {
        const char* what;
        std::function<void()> command;
        std::function<void()> check;
        // Tells whether the command must mark the project changed; a command that changes nothing
        // must stay silent.
        bool fires;
    };
    const Case cases[] = {
        {"content id cancelled keeps it", [&] { editor->EditContentId(); },
         [&] { EXPECT_EQ(testing::Utf8Of(a->GetContentId()), "$title"); }, false},
        {"content id confirmed empty clears it",
         [&] {
             // A queued empty string is a confirmed empty answer. The case before queues nothing,
             // which counts as cancelling.
             prompts.texts.push_back(wxString());
             editor->EditContentId();
         },
         [&] { EXPECT_TRUE(a->GetContentId().empty()); }, true},
        {"assign to the front takes the tag off both",
         [&] { editor->AssignTo(1); },
         [&] {
             // One tagged element among the selected is enough for the command to remove the tag
             // from both; it does not flip each one separately.
             EXPECT_FALSE(a->HasTag(wxS("front")));
             EXPECT_FALSE(b->HasTag(wxS("front")));
         },
         true},
        {"assign to the back puts it on both", [&] { editor->AssignTo(0); },
         [&] {
             // Neither element had this tag, so the same command now adds it to both.
             EXPECT_TRUE(a->HasTag(wxS("back")));
             EXPECT_TRUE(b->HasTag(wxS("back")));
         },
         true},
        {"assign outside the areas changes nothing", [&] { editor->AssignTo(2); },
         [&] { EXPECT_FALSE(a->HasTag(wxS("front"))); }, false},
        {"transparent hit test on", [&] { editor->ToggleTransparentHitTest(); },
         [&] {
             EXPECT_TRUE(a->HasTag(wxS("transparent-hit")));
             EXPECT_TRUE(b->HasTag(wxS("transparent-hit")));
         },
         true},
        {"transparent hit test off", [&] { editor->ToggleTransparentHitTest(); },
         [&] { EXPECT_FALSE(b->HasTag(wxS("transparent-hit"))); }, true},
    };
    // The order of the cases matters, since each one starts from the state the last one left: the
    // id must be kept before it is cleared, and hit testing switched on before it is switched off.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops what the setup or the previous case fired, so that the check below sees this
        // command alone.
        recorder.Take();
        c.command();
        c.check();
        EXPECT_EQ(recorder.Take(), c.fires ? std::vector<int>{5} : std::vector<int>{});
        EXPECT_EQ(editor->GetHistory()->GetCount(), 0);
    }
    // The first question came from the cancelled case, when the id was still set, so the prompt
    // offered the current value after the bar.
    EXPECT_EQ(prompts.textQuestions.front(), "Content Id:|$title");
}

TEST_F(EditorInsertCommandsGuiTest, AutomaticTextIdsBeyondTheFiveDoNothing) {
    editor->designer = true;
    editor->AddTextField(21861);
    ASSERT_EQ(page->GetCount(), 1);
    EXPECT_EQ(testing::Utf8Of(page->GetElement(0)->GetContentId()), "$subtitle");
    // Neither of these two ids adds an element, so the count stays at the one text added above.
    editor->AddTextField(21864);
    editor->AddTextField(22000);
    EXPECT_EQ(page->GetCount(), 1);
}

}  // namespace
}  // namespace jek
