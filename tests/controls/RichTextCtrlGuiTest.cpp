/*
 * Drives a real CRichTextCtrl in a shown frame and checks what goes in through SetBuffer and comes
 * out through CopyBuffer. The fixture builds frame and control anew for each test, FillStyled
 * supplies the styled sample and StyleAt reads single positions back. The end of a paragraph takes
 * a character position of its own, and the position arithmetic rests on that. One test reads
 * painted pixels from the window, and the last one swaps in a copy handler that fails, to reach
 * the fallback path.
 */
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/richtext/richtextbuffer.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/RichTextCtrl.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/CapturedLog.h"

namespace jek {
namespace {

// A control on a frame of its own, shown so that it paints.
class RichTextCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("rich text"), wxPoint(0, 0), wxSize(320, 240));
        control = new CRichTextCtrl(frame, 131, wxString(), wxDefaultPosition, wxSize(300, 200),
                                    wxVSCROLL | wxHSCROLL | wxWANTS_CHARS);
        control->SetBackgroundColour(*wxWHITE);
        control->SetFont(wxFont(12, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
        frame->Show();
        testing::Settle();
    }
    void TearDown() override {
        // Destroy queues a top-level window for deletion and takes its child controls with it, so
        // the tests need not delete the control.
        frame->Destroy();
        testing::Settle();
    }

    wxFrame* frame = nullptr;
    CRichTextCtrl* control = nullptr;
};

// Three paragraphs: "Bold words" with "Bold" bold, a centred one whose first word is in
// (10, 20, 30), a plain one.
void FillStyled(wxRichTextBuffer& buffer) {
    buffer.AddParagraph(wxS("Bold words"));
    wxRichTextAttr bold;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    // Ranges include both ends, so 0 to 3 covers the four letters of "Bold".
    buffer.SetStyle(wxRichTextRange(0, 3), bold, wxRICHTEXT_SETSTYLE_NONE);
    // The first paragraph has ten characters at 0 to 9 and its end at 10, so second is 11 and
    // "coloured" covers 11 to 18.
    const long second = buffer.GetOwnRange().GetEnd() + 1;
    buffer.AddParagraph(wxS("coloured and centred"));
    wxRichTextAttr coloured;
    coloured.SetTextColour(wxColour(10, 20, 30));
    buffer.SetStyle(wxRichTextRange(second, second + 7), coloured,
                    wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
    wxRichTextAttr centred;
    centred.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    // A paragraph style reaches the whole paragraph that holds the range, so a single position is
    // enough to centre it.
    buffer.SetStyle(wxRichTextRange(second, second), centred, wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);
    buffer.AddParagraph(wxS("plain"));
}

wxRichTextAttr StyleAt(wxRichTextCtrl& control, long position) {
    wxRichTextAttr style;
    // This expectation is not fatal: on failure the caller still gets a default style, and the
    // message shows the position.
    EXPECT_TRUE(control.GetStyle(position, style)) << position;
    return style;
}

TEST_F(RichTextCtrlTest, SetBufferLeavesTheCaretAtTheStartWithoutSelectionOrUndo) {
    // Typed text gives an undo step, a selection, a caret at the end and a scrolled view.
    for (int line = 0; line < 40; ++line) control->WriteText(wxS("line of text\n"));
    control->SetSelection(3, 9);
    control->ShowPosition(control->GetLastPosition());
    testing::Settle();
    // Make sure there is an undo step and a scrolled view to reset; otherwise the checks after
    // SetBuffer could pass without any reset.
    ASSERT_TRUE(control->CanUndo());
    ASSERT_GT(control->GetViewStart().y, 0);

    int updates = 0;
    // Bound after the typing, so that only the load is counted: three paragraphs must still give a
    // single event.
    control->Bind(wxEVT_TEXT, [&updates](wxCommandEvent&) { ++updates; });
    wxRichTextBuffer source;
    FillStyled(source);
    EXPECT_TRUE(control->SetBuffer(source));
    testing::Settle();

    EXPECT_EQ(control->GetValue(), wxS("Bold words\ncoloured and centred\nplain"));
    EXPECT_EQ(control->GetInsertionPoint(), 0);
    EXPECT_FALSE(control->HasSelection());
    EXPECT_FALSE(control->CanUndo());
    EXPECT_FALSE(control->IsModified());
    EXPECT_EQ(control->GetViewStart().y, 0);
    EXPECT_EQ(updates, 1);
    // The source is copied, not shared.
    control->WriteText(wxS("x"));
    EXPECT_EQ(source.GetText(), wxS("Bold words\ncoloured and centred\nplain"));
}

TEST_F(RichTextCtrlTest, CopyBufferThenSetBufferKeepsBoldColourAndAlignment) {
    wxRichTextBuffer source;
    FillStyled(source);
    control->SetBuffer(source);
    wxRichTextBuffer copy;
    // Old content in the target shows whether CopyBuffer replaces it or adds to it.
    copy.AddParagraph(wxS("old text"));
    control->CopyBuffer(copy);
    EXPECT_EQ(copy.GetText(), wxS("Bold words\ncoloured and centred\nplain"));

    auto* second = new CRichTextCtrl(frame, wxID_ANY);
    second->SetBuffer(copy);
    EXPECT_EQ(second->GetValue(), control->GetValue());
    EXPECT_EQ(StyleAt(*second, 1).GetFontWeight(), wxFONTWEIGHT_BOLD);
    // Position 6 lies in "words", past the bold range.
    EXPECT_NE(StyleAt(*second, 6).GetFontWeight(), wxFONTWEIGHT_BOLD);
    const long colouredAt = 11;
    EXPECT_EQ(StyleAt(*second, colouredAt + 1).GetTextColour(), wxColour(10, 20, 30));
    EXPECT_EQ(StyleAt(*second, colouredAt + 1).GetAlignment(), wxTEXT_ALIGNMENT_CENTRE);
    // 11 + 10 = 21 falls in "and", after the coloured letters at 11 to 18.
    EXPECT_NE(StyleAt(*second, colouredAt + 10).GetTextColour(), wxColour(10, 20, 30));
    EXPECT_NE(StyleAt(*second, second->GetLastPosition() - 1).GetAlignment(),
              wxTEXT_ALIGNMENT_CENTRE);
}

TEST_F(RichTextCtrlTest, CopyBufferOfAnEmptyControlEmptiesTheTarget) {
    control->SetBuffer(wxRichTextBuffer());
    wxRichTextBuffer target;
    target.AddParagraph(wxS("something"));
    control->CopyBuffer(target);
    EXPECT_EQ(target.GetText(), wxString());
}

// What a new control shows of one paragraph of large text in the colour.
wxImage ShowText(wxWindow* parent, const wxColour& colour) {
    auto* control = new CRichTextCtrl(parent, wxID_ANY, wxString(), wxPoint(0, 0), wxSize(300, 200));
    control->SetBackgroundColour(*wxWHITE);
    wxRichTextBuffer source;
    wxRichTextAttr style;
    style.SetTextColour(colour);
    style.SetFontSize(28);
    style.SetFontWeight(wxFONTWEIGHT_BOLD);
    style.SetFontFaceName(wxS("Liberation Sans"));
    // The basic style applies to text that sets nothing of its own, so the paragraph needs no
    // style range.
    source.SetBasicStyle(style);
    source.AddParagraph(wxS("MOWHEM"));
    control->SetBuffer(source);
    // Read back from the window itself once it has painted the text.
    bool painted = false;
    control->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        painted = true;
        // A handler added with Bind runs before the class's own event table, so without Skip the
        // control would not draw its text.
        event.Skip();
    });
    control->Refresh();
    control->Update();
    testing::WaitFor([&] { return painted; });
    const wxSize size = control->GetClientSize();
    wxBitmap shot(size.x, size.y, 24);
    {
        // The inner block ends both device contexts before ConvertToImage, because a bitmap should
        // not be read while it is selected into a memory DC.
        wxClientDC client(control);
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, size.x, size.y, &client, 0, 0);
    }
    // A child window is deleted at once, so the paint handler that refers to the local flag is
    // gone before the function returns.
    control->Destroy();
    return shot.ConvertToImage();
}

TEST_F(RichTextCtrlTest, WhiteTextOnWhiteShowsOutlinePixelsAndRedTextNone) {
    // Outline of white: 255 - 255 / 2 = 128 in each component; of red: (128, 255, 255).
    struct Case {
        wxColour text;
        wxColour outline;
        bool outlined;
    };
    const Case cases[] = {{*wxWHITE, wxColour(128, 128, 128), true},
                          {wxColour(255, 0, 0), wxColour(128, 255, 255), false}};
    // ShowText puts its control at the same place in the frame, where the two would overlap.
    control->Hide();
    for (const Case& c : cases) {
        const wxImage image = ShowText(frame, c.text);
        int outline = 0;
        int text = 0;
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                const wxColour pixel(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
                if (pixel == c.outline) ++outline;
                if (pixel == c.text) ++text;
            }
        }
        if (c.outlined) {
            // White text cannot be told from the white ground, so only the outline is counted
            // here.
            EXPECT_GT(outline, 100);
        } else {
            EXPECT_EQ(outline, 0);
            // Proves that the red letters were painted, so that a count of zero outline pixels
            // does not come from an empty picture.
            EXPECT_GT(text, 100);
        }
    }
}

// A handler that fails to save or to load.
class CFailingHandler : public wxRichTextFileHandler {
public:
    explicit CFailingHandler(bool failSave) : m_failSave(failSave) {}
    // Saving and loading are both offered, so that the failure comes from the Do methods
    // themselves.
    bool CanSave() const override { return true; }
    bool CanLoad() const override { return true; }

protected:
    bool DoLoadFile(wxRichTextBuffer* buffer, wxInputStream&) override {
        // A load that fails half-way leaves the target damaged.
        buffer->Clear();
        return false;
    }
    bool DoSaveFile(wxRichTextBuffer*, wxOutputStream& stream) override {
        if (m_failSave) return false;
        // One byte and a reported success move the failure on to DoLoadFile.
        stream.Write("x", 1);
        return true;
    }

private:
    bool m_failSave;
};

class CFailingCopyCtrl : public CRichTextCtrl {
public:
    CFailingCopyCtrl(wxWindow* parent, bool failSave)
        : CRichTextCtrl(parent, wxID_ANY), m_failSave(failSave) {}

protected:
    std::unique_ptr<wxRichTextFileHandler> NewCopyHandler() const override {
        // CopyBuffer gets its handler through this override, which is how the failure enters an
        // otherwise ordinary control.
        return std::make_unique<CFailingHandler>(m_failSave);
    }

private:
    bool m_failSave;
};

TEST_F(RichTextCtrlTest, AFailingCopyFallsBackToAMemoryCopyAndLogsIt) {
    for (const bool failSave : {true, false}) {
        // A capture for each pass, so the message count below covers one kind of failure alone.
        testing::CLogCapture log;
        auto* failing = new CFailingCopyCtrl(frame, failSave);
        wxRichTextBuffer source;
        FillStyled(source);
        failing->SetBuffer(source);
        wxRichTextBuffer target;
        target.AddParagraph(wxS("old"));
        failing->CopyBuffer(target);

        // Neither "old" nor the emptiness left by the failed load may remain; the fallback has to
        // fill the target completely.
        EXPECT_EQ(target.GetText(), wxS("Bold words\ncoloured and centred\nplain")) << failSave;
        wxRichTextAttr style;
        EXPECT_TRUE(target.GetStyle(1, style));
        EXPECT_EQ(style.GetFontWeight(), wxFONTWEIGHT_BOLD);
        EXPECT_EQ(log.Messages().size(), 1u) << failSave;
        failing->Destroy();
    }
}

}  // namespace
}  // namespace jek
