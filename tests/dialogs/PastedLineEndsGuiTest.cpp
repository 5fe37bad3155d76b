// Text another program offers with the line ends of other systems, pasted into the text editor's
// control: "\r\n" and a lone "\r" end a line as "\n" does, so the paragraphs are the lines as
// written (the control broke a paragraph at each "\r" and at each "\n", so "\r\n" left an empty
// paragraph after every line), and no "\r" is kept.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <string>

#include "controls/RichTextCtrl.h"
#include "tests/support/EventPump.h"
#include "wxutil/ClipboardOffer.h"

// Last: it brings the window system's headers, which define names as macros.
#include "tests/support/OtherClipboardOwner.h"

namespace jek {
namespace {

TEST(PastedLineEndsGuiTest, EveryLineEndEndsOneParagraphAndNoCarriageReturnIsKept) {
    struct Case {
        const char* offered;
        const char* kept;
        int paragraphs;
    };
    const Case cases[] = {
        {"Win Title\r\nSecond line", "Win Title\nSecond line", 2},
        {"Old Title\rSecond line", "Old Title\nSecond line", 2},
        {"Unix Title\nSecond line", "Unix Title\nSecond line", 2},
        {"Mixed\r\n\r\nGap\rEnd\n", "Mixed\n\nGap\nEnd\n", 5},
    };
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("paste"), wxPoint(40, 40), wxSize(400, 300));
    auto* text = new CRichTextCtrl(frame, wxID_ANY);
    frame->Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered);
        const testing::COtherClipboardOwner owner(
            {"UTF8_STRING"}, testing::COtherClipboardOwner::Answers::Yes, c.offered);
        ASSERT_TRUE(
            testing::WaitFor([] { return ClipboardOffers(wxDataFormat(wxDF_UNICODETEXT)); }));
        text->SetBuffer(wxRichTextBuffer());
        text->Paste();
        ASSERT_TRUE(testing::WaitFor([&] { return !text->GetValue().empty(); }));
        EXPECT_EQ(text->GetValue().utf8_string(), c.kept);
        EXPECT_EQ(int(text->GetBuffer().GetChildCount()), c.paragraphs);
        EXPECT_EQ(text->GetValue().Find(wxS('\r')), wxNOT_FOUND);
    }
    frame->Destroy();
}

}  // namespace
}  // namespace jek
