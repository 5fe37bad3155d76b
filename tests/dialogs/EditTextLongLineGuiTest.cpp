#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/timer.h>

#include <functional>
#include <memory>
#include <vector>

#include "controls/RichTextCtrl.h"
#include "dialogs/EditTextDialog.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/Deadline.h"
#include "wxutil/StatusDisplay.h"

namespace jek {
namespace {

// The text editor on texts that hold long stretches: one paragraph of words with no line break,
// or many control characters, pasted as a user pastes them.
class EditTextLongLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::AddSkinPictures(skin, {"16x16_Undo.png", "16x16_Redo.png", "16x16_Cut.png",
                                        "16x16_Copy.png", "16x16_bold.png", "16x16_url.png"});
        SetSkinServices(&skin);
        parent = new wxFrame(nullptr, wxID_ANY, wxS("view"), wxPoint(50, 40), wxSize(800, 600));
        parent->Show();
        testing::Settle();
        editor = new CEditTextDialog(parent, wxDEFAULT_FRAME_STYLE, true);
    }
    void TearDown() override {
        SetStatusDisplayProvider(nullptr);
        editor->Destroy();
        parent->Destroy();
        testing::Settle();
        SetSkinServices(nullptr);
    }

    // Runs Edit with the steps queued; an editor the steps leave open is ended with Cancel when the
    // hang guard of a loop ends.
    bool EditWith(wxRichTextBuffer& buffer, const std::function<void()>& steps) {
        wxTimer watchdog;
        watchdog.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { editor->EndModal(5101); });
        watchdog.StartOnce(testing::GuardMilliseconds(testing::Guard::Loop));
        editor->CallAfter([steps] {
            testing::Settle();
            steps();
        });
        return editor->Edit(0, buffer);
    }

    // Ctrl+V over the whole text, the text on the clipboard.
    void PasteOver(const wxString& pasted) {
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->SetData(new wxTextDataObject(pasted));
        wxTheClipboard->Close();
        CRichTextCtrl& text = *editor->GetTextCtrl();
        text.SelectAll();
        text.Paste();
    }

    void Ok() {
        wxCommandEvent click(wxEVT_BUTTON, CEditTextDialog::ID_OK);
        click.SetEventObject(editor);
        editor->GetEventHandler()->ProcessEvent(click);
    }

    testing::CPictureSkin skin;
    wxFrame* parent = nullptr;
    CEditTextDialog* editor = nullptr;
};

// Counts the status windows asked for and closed; shows none.
class CStatusRecord : public IStatusDisplayProvider {
public:
    std::unique_ptr<IStatusDisplay> ShowStatus(wxWindow*, const wxString& label, const wxString&,
                                               bool) override {
        labels.push_back(label);
        return std::make_unique<CRecorded>(closed);
    }
    std::vector<wxString> labels;
    int closed = 0;

private:
    class CRecorded : public IStatusDisplay {
    public:
        explicit CRecorded(int& closed) : m_closed(closed) {}
        ~CRecorded() override { ++m_closed; }
        void SetRange(int) override {}
        void SetValue(int) override {}
        void SetLabel(const wxString&) override {}
        void Show(bool) override {}

    private:
        int& m_closed;
    };
};

// Words without a line break, that many characters.
wxString OneLine(size_t characters) {
    const wxString words = wxS("The quick brown fox jumps over the lazy dog and on and ");
    wxString text;
    while (text.length() + words.length() <= characters) text += words;
    return text + wxString(wxS('y'), characters - text.length());
}

TEST_F(EditTextLongLineTest, APastedParagraphWithoutLineBreaksWrapsWithinTheControl) {
    // Short enough to wrap everywhere, and long enough that one line of it passed what the
    // toolkit's text measure holds (about two million pixels).
    for (const size_t length : {size_t(2000), size_t(432000)}) {
        SCOPED_TRACE(length);
        const wxString pasted = OneLine(length);
        wxRichTextBuffer buffer;
        buffer.AddParagraph(wxS("old"));
        const bool ok = EditWith(buffer, [&] {
            PasteOver(pasted);
            CRichTextCtrl& text = *editor->GetTextCtrl();
            const auto paragraph = [&text]() -> const wxRichTextParagraph* {
                const wxRichTextBuffer& laid = text.GetBuffer();
                if (laid.GetChildCount() != 1) return nullptr;
                return wxDynamicCast(laid.GetChild(0), wxRichTextParagraph);
            };
            // Laid out, every line stands inside the control as it is now: the editor may still
            // take its last size after the paste, and lays the text out again for it.
            const auto inside = [&] {
                text.Refresh(false);
                if (text.GetBuffer().IsDirty() || !paragraph()) return false;
                const int width = text.GetClientSize().x;
                for (const wxRichTextLine* line : paragraph()->GetLines()) {
                    const int x = line->GetPosition().x;
                    if (x < 0 || x + line->GetSize().x > width) return false;
                }
                return true;
            };
            EXPECT_TRUE(testing::WaitFor(inside));
            EXPECT_EQ(text.GetValue(), pasted);
            ASSERT_NE(paragraph(), nullptr);
            // Wrapped into lines that together hold the whole text.
            const wxRichTextLineVector& lines = paragraph()->GetLines();
            EXPECT_GT(lines.size(), length / 200);
            long characters = 0;
            for (const wxRichTextLine* line : lines) characters += line->GetRange().GetLength();
            EXPECT_EQ(characters, long(length));
            Ok();
        });
        ASSERT_TRUE(ok);
        EXPECT_EQ(buffer.GetText(), pasted);
        EXPECT_EQ(buffer.GetChildCount(), 1u);
    }
}

TEST_F(EditTextLongLineTest, OkOnManyControlCharactersSaysSoAndKeepsTheTextExactly) {
    // Control characters travel as one stored element each; the text around them keeps its
    // words. Pasting and storing them takes a while: a status window shows from the paste until
    // the editor shows the text, and from the OK until the caller is done with the stored text
    // (the loop is idle again); the editor's own paste and OK of a short text show none.
    CStatusRecord status;
    SetStatusDisplayProvider(&status);
    const wxString pasted = wxS("start ") + wxString(wxUniChar(1), 76000) + wxS(" end");
    wxRichTextBuffer buffer;
    buffer.AddParagraph(wxS("old"));
    size_t shownAtOk = 0;
    const bool ok = EditWith(buffer, [&] {
        PasteOver(pasted);
        EXPECT_EQ(status.labels, std::vector<wxString>{wxS("Pasting the text")});
        EXPECT_TRUE(testing::WaitFor([&] { return status.closed == 1; }));
        Ok();
        shownAtOk = status.labels.size();
        EXPECT_EQ(status.closed, 1);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(shownAtOk, 2u);
    ASSERT_EQ(status.labels.size(), 2u);
    EXPECT_EQ(status.labels[1], wxS("Storing the text"));
    EXPECT_EQ(status.closed, 1);
    EXPECT_TRUE(testing::WaitFor([&] { return status.closed == 2; }));
    EXPECT_EQ(buffer.GetText(), pasted);
    EXPECT_EQ(buffer.GetChildCount(), 1u);

    wxRichTextBuffer shortText;
    shortText.AddParagraph(wxS("old"));
    ASSERT_TRUE(EditWith(shortText, [&] {
        PasteOver(wxString(wxUniChar(1), 20) + wxS("short"));
        testing::Settle();
        Ok();
    }));
    EXPECT_EQ(shortText.GetText(), wxString(wxUniChar(1), 20) + wxS("short"));
    EXPECT_EQ(status.labels.size(), 2u);
}

}  // namespace
}  // namespace jek
