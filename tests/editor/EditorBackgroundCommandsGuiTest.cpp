// The editing view's background commands: an image of the page or a picture file becomes the
// background that covers the item, the area images going with it, and the background cleared.
#include <gtest/gtest.h>

#include "model/Enumerations.h"
#include "tests/editor/CommandFixture.h"

namespace jek {
namespace {

const bool displayPrepared = testing::PrepareDisplay(testing::Input::Direct);

using testing::CCommandEditor;
using testing::CommandTest;

class EditorBackgroundCommandsGuiTest : public CommandTest {
public:
    tolv::P<CGraphicImage> old;
    tolv::P<CGraphicImage> front;
    tolv::P<CGraphicImage> back;
    tolv::P<CGraphicRectangle> other;
    // Areas "background", "back" and "front"; images in each, and a box.
    void Areas() {
        // Replaces the editor's arrange areas and fills the page in the order old, other, back,
        // front. The loading case counts on these being the four elements present.
        const auto areas = CGraphicControls::NewInstance();
        areas->Add(Area(wxS("background"), {0, 0, 120, 120}));
        areas->Add(Area(wxS("back"), {0, 0, 60, 120}));
        areas->Add(Area(wxS("front"), {60, 0, 60, 120}));
        editor->SetArrangeControls(areas);
        // The last two numbers are the picture's own size in pixels, the four before them centre
        // and size on the page.
        old = Put(Image(60, 60, 120, 120, 10, 10));
        old->SetTag(wxS("background"));
        other = Put(Box(30, 30, 10, 10));
        back = Put(Image(30, 60, 20, 20, 10, 10));
        back->SetTag(wxS("back"));
        front = Put(Image(90, 60, 20, 20, 10, 10));
        front->SetTag(wxS("front"));
        front->SetTag(wxS("back"));
    }
};

using Self = EditorBackgroundCommandsGuiTest;

// Valid only for recordings run from this fixture's tests, as the cast is not checked.
Self& Of(CommandTest& t) {
    return static_cast<Self&>(t);
}

// The page's one element tagged "background".
tolv::P<CGraphicElement> Background(CGraphicDocument& page) {
    tolv::P<CGraphicElement> found;
    // Goes on after a hit so that a second tagged element fails the test. With none the result is
    // null, so callers assert it before use.
    for (std::int32_t i = 0; i < page.GetCount(); ++i) {
        if (page.GetElement(i)->HasTag(wxS("background"))) {
            EXPECT_FALSE(found);
            found = page.GetElement(i);
        }
    }
    return found;
}

TEST_F(EditorBackgroundCommandsGuiTest, EachBackgroundCommandIsOneStepThatUndoAndRedoTakeBackAndForth) {
    const Recording cases[] = {
        {"load background removes the area images",
         [](CommandTest& t) {
             Of(t).Areas();
             // Queues the answer to the file prompt. With an empty queue the prompt acts as
             // cancelled, as a later test uses.
             t.prompts.files.push_back(t.PictureFile(wxS("back-400x300.png"), 400, 300));
         },
         [](CCommandEditor& e) { e.ChangeBackground(); }, "Change Background", {5, 2, 4},
         [](CommandTest& t) {
             // Of the four elements the three images go and the box stays; the new background
             // makes two.
             ASSERT_EQ(t.page->GetCount(), 2);
             const auto background = Background(*t.page);
             ASSERT_TRUE(background);
             EXPECT_EQ(t.page->IndexOf(background.get()), 0);
             EXPECT_EQ(t.page->IndexOf(Of(t).other.get()), 1);
             // 400 x 300 covering 120 x 120.
             EXPECT_NEAR(background->GetSize().width, 160, 1e-9);
             EXPECT_NEAR(background->GetSize().height, 120, 1e-9);
             EXPECT_NEAR(background->GetCenter().x, 60, 1e-9);
             ASSERT_EQ(t.editor->GetSelectionCount(), 1);
             EXPECT_EQ(t.editor->GetSelected(0), background);
             EXPECT_EQ(testing::Utf8Of(background->GetOwnName()), "<Background>");
         }},
        {"use as background",
         [](CommandTest& t) {
             const auto picture = t.Put(CommandTest::Image(20, 20, 10, 10, 50, 100));
             picture->SetRotation(90);
             Of(t).front = picture;
         },
         [](CCommandEditor& e) {
             // The command is handed just the editor, so it fetches the picture from the page,
             // where it is the sole element.
             e.UseAsBackground(tolv::P<CGraphicImage>(
                 dynamic_cast<CGraphicImage*>(e.GetDocument()->GetElement(0).get())));
         },
         "Change Background", {5, 2, 4},
         [](CommandTest& t) {
             ASSERT_EQ(t.page->GetCount(), 1);
             const auto background = Background(*t.page);
             ASSERT_TRUE(background);
             // The background is a new element, and the count of one shows that the picture it was
             // made from has left the page.
             EXPECT_NE(background, tolv::P<CGraphicElement>(Of(t).front));
             EXPECT_NEAR(background->GetRotation(), 90, 1e-9);
             // The 50 x 100 picture is scaled by 2.4 to 120 x 240. The sizes are those before
             // rotation; turned by 90 degrees it spans 240 x 120 and still covers the page.
             EXPECT_NEAR(background->GetSize().width, 120, 1e-9);
             EXPECT_NEAR(background->GetSize().height, 240, 1e-9);
         }},
        {"clear background removes only tagged images",
         [](CommandTest& t) {
             Of(t).Areas();
             // Gives the box the background's tag too, to show that the tag alone is not enough:
             // the box is no image and stays.
             Of(t).other->SetTag(wxS("background"));
         },
         [](CCommandEditor& e) { e.ClearBackground(); }, "Clear Background", {5, 2, 4},
         [](CommandTest& t) {
             EXPECT_EQ(t.page->IndexOf(Of(t).old.get()), -1);
             // The box and the images of the other two areas remain.
             EXPECT_EQ(t.page->GetCount(), 3);
         }},
    };
    for (const Recording& c : cases) RunRecording(c);
}

TEST_F(EditorBackgroundCommandsGuiTest, UndoingALoadRestoresTheRemovedImagesAtTheirPlaces) {
    Areas();
    // Raw pointers, because undo must bring back the same objects and not copies. The fixture's
    // members own the elements, so the addresses stay valid while they are off the page.
    std::vector<CGraphicElement*> order;
    for (std::int32_t i = 0; i < page->GetCount(); ++i) order.push_back(page->GetElement(i).get());
    prompts.files.push_back(PictureFile(wxS("b.png"), 20, 10));
    editor->ChangeBackground();
    ASSERT_EQ(editor->GetHistory()->GetCount(), 1);
    editor->Undo();
    // Asserted first, since the loop below reads the page by the old indices.
    ASSERT_EQ(page->GetCount(), std::int32_t(order.size()));
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(page->GetElement(std::int32_t(i)).get(), order[i]);
}

TEST_F(EditorBackgroundCommandsGuiTest, WithoutAreasTheBackgroundCoversThePageAndTheOldOneStays) {
    old = Put(Image(60, 60, 120, 120, 10, 10));
    old->SetTag(wxS("background"));
    prompts.files.push_back(PictureFile(wxS("b.png"), 100, 100));
    editor->ChangeBackground();
    // The old background keeps its tag and its place on the page: with no areas set, loading
    // removes no images.
    EXPECT_EQ(page->GetCount(), 2);
    // Without a background area the page itself, 120 x 120, is covered, so 100 grows by 1.2.
    EXPECT_NEAR(page->GetElement(0)->GetSize().width, 120, 1e-9);
}

TEST_F(EditorBackgroundCommandsGuiTest, CancelAndUnreadableFilesRecordNothingAndOnlyOKKeepsTheFolder) {
    Areas();
    const std::string before = Xml();
    // No file is queued, so this is the cancelled prompt, and no folder may be remembered.
    editor->ChangeBackground();
    EXPECT_TRUE(settings.paths.empty());
    const wxString bad = PictureFile(wxS("bad.png"), 10, 10);
    {
        // Overwrites a proper picture with four bytes that are none. The enclosing block closes
        // the file before the editor reads it.
        wxFile file(bad, wxFile::write);
        file.Write("junk", 4);
    }
    prompts.files.push_back(bad);
    editor->ChangeBackground();
    EXPECT_EQ(prompts.messages.size(), 1u);
    // The folder is kept although the load failed, because it depends on the prompt being
    // confirmed and not on the file.
    EXPECT_EQ(testing::Utf8Of(settings.paths[LoadBackground].GetPath()),
              testing::Utf8Of(wxFileName(bad).GetPath()));
    EXPECT_EQ(Xml(), before);
    EXPECT_EQ(editor->GetHistory()->GetCount(), 0);
    // An image without a picture cannot cover anything.
    editor->UseAsBackground(Image(10, 10, 10, 10, 0, 0));
    EXPECT_EQ(editor->GetHistory()->GetCount(), 0);
}

}  // namespace
}  // namespace jek
