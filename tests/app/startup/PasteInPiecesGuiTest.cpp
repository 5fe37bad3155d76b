// A paste from another program that hands its data over in pieces, as large selections travel
// (INCR), on the jewel case's front design page and in the Text Editor opened from it. Each case
// puts another program on the clipboard and presses Ctrl+V:
//   Endless          pieces without end, the first said to be all: refused with the text limit's
//                    message once they pass 4 MiB, nothing more taken after
//   TextOverLimit    a 6 MiB text announced as such: refused from its size, named by its first
//                    words, after one piece at most
//   PictureOverLimit a 300 MiB picture announced as such: refused with the picture limit's
//                    message before a piece of it is taken
//   DesignOverLimit  (design page) 300 MiB of elements in the program's own format from another
//                    copy of it: refused with that limit's message before a piece is taken
//   PictureTooManyPixels, PictureUnreadable
//                    a picture that came whole, whose header claims 40000 x 40000 pixels: refused
//                    with the pixel limit's message; bytes that are no picture: said to be
//                    unreadable, not that the clipboard gave nothing
//   OwnerDies        the owner's connection closes after a few pieces: the paste is given up and
//                    said so, without waiting for the owner's silence to count
//   Escape           Escape while slow pieces come: the transfer stops (the asker's window goes)
//   Slow             16 pieces a second apart, more than the 15 s after which a silent owner is
//                    given up, each well within it: the whole text is pasted once
//   Close            (Text Editor) the editor closed by Alt+F4 while pieces come: the transfer
//                    stops with it
// In every case the program lives and nothing is inserted but the slow text; in every case but
// that one (whose insertion is the editor's own work) the program's peak grows by less than twice
// the limit of what it reads and a working set.
//
// Each place runs this test program again as a process of its own on an X server with openbox:
// the user is a thread of its own, keys going in through the X server's test extension, while the
// program runs its own loop; the other program is a thread with a connection of its own.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/stattext.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/StatusFrame.h"
#include "controls/RichTextCtrl.h"
#include "dialogs/EditTextDialog.h"
#include "editor/Editor.h"
#include "model/DataObjectGraphicDocument.h"
#include "model/GraphicText.h"
#include "tests/PeakMemory.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/support/EventPump.h"
#include "wxutil/ClipboardOffer.h"
#include "wxutil/ClipboardRead.h"

// Last: they bring the window system's headers, which define names (None, Status, Success) as
// macros.
#include "tests/app/startup/UserAtTheProgram.h"
#include "tests/support/PiecesClipboardOwner.h"

namespace jek {
namespace {

using testing::CDisplayUser;
using testing::CPiecesClipboardOwner;
using testing::InProgram;
using testing::XWindowOf;

constexpr const char* WorldVariable = "VELLUMOR_PASTE_IN_PIECES_WORLD";

constexpr std::size_t MiB = std::size_t{1} << 20;
constexpr std::size_t TextLimit = 4 * MiB;
// What a paste may hold besides what it read, in KiB: its windows, notices and message box.
constexpr long WorkingSetKiB = 64 * 1024;

enum class Place { DesignPage, TextEditor };

// The labels of the status windows that show, one line each.
std::string ShownNotices() {
    std::string labels;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* status = dynamic_cast<CStatusFrame*>(window);
        if (status && status->IsShownOnScreen())
            labels += status->StatusLabel->GetLabel().utf8_string() + "\n";
    }
    return labels;
}

// The plain text of the element's rich text.
wxString PlainText(const CGraphicElement& element) {
    const auto* text = dynamic_cast<const CGraphicText*>(&element);
    const wxRichTextBuffer* buffer = text ? text->GetRichTextBuffer() : nullptr;
    return buffer ? buffer->GetText() : wxString();
}

// What the user has at hand, and what the paste goes into: the page, or the editor on it.
struct SAtHand {
    CDisplayUser& hand;
    wxFrame& frame;
    CEditor& canvas;
    testing::CShownMessageBoxes& boxes;
    CEditTextDialog* editor = nullptr;
};

// What the place holds: the page's elements, the editor's text.
struct SContent {
    std::int32_t elements = 0;
    wxString text;
    bool operator==(const SContent& other) const {
        return elements == other.elements && text == other.text;
    }
};

SContent Content(SAtHand& at) {
    SContent content;
    InProgram([&] {
        content.elements = at.canvas.GetDocument()->GetCount();
        if (at.editor) content.text = at.editor->GetTextCtrl()->GetValue();
    });
    return content;
}

bool Reading() {
    bool reading = false;
    InProgram([&] { reading = IsReadingClipboard(); });
    return reading;
}

// What a paste came to so far: the message boxes shown since it began, and the notices showing.
struct SSaid {
    std::string boxes;
    std::string notices;
};

// One paste in the place, from the other program with that data.
class CPaste {
public:
    CPaste(SAtHand& at, const CPiecesClipboardOwner::SData& data, const wxDataFormat& format)
        : m_at(at), m_data(data) {
        // Whatever an earlier case left is over: its owner went, and the program heard of it.
        CDisplayUser::Until([] { return !Reading(); });
        owner = std::make_unique<CPiecesClipboardOwner>(data);
        bool offered = false;
        CDisplayUser::Until([&] {
            InProgram([&] { offered = ClipboardOffers(format); });
            return offered;
        });
        if (!offered) {
            ADD_FAILURE() << "the program never learnt what the other program offers";
            return;
        }
        m_offered = true;
        before = Content(at);
        InProgram([&] { m_boxes = at.boxes.texts.size(); });
    }

    // The place given the keyboard, the peak reset, then Ctrl+V; false when the program never
    // learnt of the other program or the place never had the keyboard.
    bool Press() {
        if (!m_offered) return false;
        Window target = XWindowOf(m_at.frame);
        InProgram([&] {
            if (m_at.editor) {
                target = XWindowOf(*m_at.editor);
            } else {
                m_at.canvas.SetFocus();
            }
        });
        if (!CDisplayUser::Until([&] { return m_at.hand.ActiveWindow() == target; })) {
            ADD_FAILURE() << "the place never had the keyboard\n"
                          << testing::DescribeProgramWindows();
            return false;
        }
        CDisplayUser::Until(testing::QuestionsTakeInput);
        testsupport::ResetPeak();
        m_base = testsupport::PeakKiB();
        m_at.hand.Key(XK_Control_L, XK_v);
        return true;
    }

    SSaid Said() const {
        SSaid said;
        InProgram([&] {
            for (std::size_t i = m_boxes; i < m_at.boxes.texts.size(); ++i)
                said.boxes += m_at.boxes.texts[i] + "\n";
            said.notices = ShownNotices();
        });
        return said;
    }

    // Waits until a message box shows, a notice holds one of the words, or the condition holds.
    SSaid Until(const std::vector<std::string>& words, const std::function<bool()>& condition) {
        SSaid said;
        CDisplayUser::Until([&] {
            said = Said();
            if (!said.boxes.empty() || condition()) return true;
            for (const std::string& word : words)
                if (said.notices.find(word) != std::string::npos) return true;
            return false;
        });
        return said;
    }

    // The asker's window gone, or the owner found it taking on (or at its cap): whether the
    // transfer stopped.
    bool TransferStopped(const std::string& after) {
        const int taken = owner->Taken();
        CDisplayUser::Until(
            [&] { return owner->AskerGone() || owner->Capped() || owner->Taken() >= taken + 10; });
        EXPECT_TRUE(owner->AskerGone())
            << "the transfer went on after " << after << ": " << owner->Taken() - taken
            << " more pieces taken, " << owner->Sent() / MiB << " MiB sent in all";
        return owner->AskerGone();
    }

    // The peak grew by less than twice the limit and a working set.
    void PeakUnder(std::size_t limit) {
        const long grown = testsupport::PeakKiB() - m_base;
        EXPECT_LT(grown, long(2 * limit / 1024) + WorkingSetKiB)
            << "the paste took " << grown / 1024 << " MiB, the other program sent "
            << owner->Sent() / MiB << " MiB";
    }

    void NothingPasted() { EXPECT_TRUE(Content(m_at) == before) << "something was pasted"; }

    std::unique_ptr<CPiecesClipboardOwner> owner;
    SContent before;

private:
    SAtHand& m_at;
    CPiecesClipboardOwner::SData m_data;
    bool m_offered = false;
    std::size_t m_boxes = 0;
    long m_base = 0;
};

const wxDataFormat Text(wxDF_UNICODETEXT);
const wxDataFormat Picture(wxDF_BITMAP);

// The owner's silence being counted shows as "nothing to paste"; a refusal as a message box.
const std::vector<std::string> Outcomes = {"nothing to paste", "given up", "stopped before",
                                           "could not be read"};

void Endless(SAtHand& at) {
    CPiecesClipboardOwner::SData data;
    data.announced = data.piece;
    CPaste paste(at, data, Text);
    if (!paste.Press()) return;
    // Or once the program has taken more than it may.
    const SSaid said =
        paste.Until(Outcomes, [&] { return paste.owner->Sent() > TextLimit + 2 * data.piece; });
    EXPECT_NE(said.boxes.find("more than 4 MiB"), std::string::npos)
        << "pieces without end were not refused by the text limit; boxes:\n"
        << said.boxes << "notices:\n"
        << said.notices;
    EXPECT_LE(paste.owner->Sent(), TextLimit + 2 * data.piece)
        << "the program took " << paste.owner->Sent() / MiB << " MiB";
    paste.TransferStopped("the refusal");
    paste.PeakUnder(TextLimit);
    paste.NothingPasted();
}

void TextOverLimit(SAtHand& at) {
    CPiecesClipboardOwner::SData data;
    data.total = data.announced = 6 * MiB;
    CPaste paste(at, data, Text);
    if (!paste.Press()) return;
    const SSaid said = paste.Until(Outcomes, [&] { return paste.owner->Sent() > data.piece; });
    EXPECT_NE(said.boxes.find("more than 4 MiB"), std::string::npos)
        << "the text was not refused by its limit; boxes:\n"
        << said.boxes << "notices:\n"
        << said.notices;
    EXPECT_NE(said.boxes.find("lorem ipsum dolor"), std::string::npos)
        << "the refusal does not name the text by its first words: " << said.boxes;
    EXPECT_LE(paste.owner->Sent(), data.piece)
        << "the rest was taken: " << paste.owner->Sent() / 1024 << " KiB";
    paste.TransferStopped("the refusal");
    paste.PeakUnder(TextLimit);
    paste.NothingPasted();
}

// 300 MiB announced in a format other than text, whose limit is 256 MiB: refused with the limit's
// message before a piece is taken.
void RefusedFromItsSize(SAtHand& at, const wxDataFormat& format, const char* what) {
    CPiecesClipboardOwner::SData data;
    data.format = format.GetId().utf8_string();
    data.pattern = "\x89PNG\r\n\x1a\n";
    data.announced = 300 * MiB;
    CPaste paste(at, data, format);
    if (!paste.Press()) return;
    const SSaid said = paste.Until(Outcomes, [&] { return paste.owner->Taken() > 0; });
    EXPECT_NE(said.boxes.find("more than 256 MiB"), std::string::npos)
        << "the " << what << " was not refused by its limit; boxes:\n"
        << said.boxes << "notices:\n"
        << said.notices;
    paste.TransferStopped("the refusal");
    EXPECT_EQ(paste.owner->Taken(), 0) << "pieces of the " << what << " were taken";
    paste.PeakUnder(256 * MiB);
    paste.NothingPasted();
}

void PictureOverLimit(SAtHand& at) {
    RefusedFromItsSize(at, Picture, "picture");
}

void DesignOverLimit(SAtHand& at) {
    RefusedFromItsSize(at, wxDataFormat(CDataObjectGraphicDocument::FormatName), "design");
}

// A picture that came whole but is none the program makes: one whose header claims more pixels
// than a picture may have is refused saying so; bytes that are no picture are said to be
// unreadable, not "nothing".
void PictureNotMade(SAtHand& at, const std::string& bytes, const std::string& said) {
    CPiecesClipboardOwner::SData data;
    data.format = "image/png";
    data.pattern = bytes;
    data.total = data.announced = bytes.size();
    CPaste paste(at, data, Picture);
    if (!paste.Press()) return;
    const SSaid shown = paste.Until(Outcomes, [] { return false; });
    EXPECT_NE((shown.boxes + shown.notices).find(said), std::string::npos)
        << "boxes:\n"
        << shown.boxes << "notices:\n"
        << shown.notices;
    paste.PeakUnder(256 * MiB);
    paste.NothingPasted();
}

void PictureTooManyPixels(SAtHand& at) {
    // The signature and a header of 40000 x 40000 pixels.
    const char header[] =
        "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x9c\x40\0\0\x9c\x40\x08\x06\0\0\0\0\0\0\0";
    PictureNotMade(at, std::string(header, sizeof header - 1),
                   "40000 x 40000 pixels, more than a picture may have");
}

void PictureUnreadable(SAtHand& at) {
    PictureNotMade(at, "no picture at all", "could not be read");
}

void OwnerDies(SAtHand& at) {
    CPiecesClipboardOwner::SData data;
    data.announced = data.piece;
    data.pause = std::chrono::milliseconds(20);
    data.dieAfter = 4;
    CPaste paste(at, data, Text);
    if (!paste.Press()) return;
    const SSaid said = paste.Until(Outcomes, [] { return false; });
    EXPECT_TRUE(paste.owner->Dead());
    EXPECT_NE(said.notices.find("stopped before it had sent all of it"), std::string::npos)
        << "the paste from an owner that died was not given up as such; boxes:\n"
        << said.boxes << "notices:\n"
        << said.notices;
    EXPECT_TRUE(said.boxes.empty()) << said.boxes;
    paste.PeakUnder(TextLimit);
    paste.NothingPasted();
}

// Pieces without end, slowly: a transfer under way for long.
CPiecesClipboardOwner::SData SlowWithoutEnd() {
    CPiecesClipboardOwner::SData data;
    data.piece = 16 << 10;
    data.announced = data.piece;
    data.pause = std::chrono::milliseconds(50);
    return data;
}

// Ctrl+V, and the transfer under way: some pieces taken.
bool UnderWay(CPaste& paste) {
    if (!paste.Press()) return false;
    if (!CDisplayUser::Until([&] { return paste.owner->Taken() >= 3; })) {
        ADD_FAILURE() << "the transfer never got under way";
        return false;
    }
    return true;
}

void Escape(SAtHand& at) {
    CPaste paste(at, SlowWithoutEnd(), Text);
    if (!UnderWay(paste)) return;
    at.hand.Key(NoSymbol, XK_Escape);
    EXPECT_TRUE(CDisplayUser::Until([] { return !Reading(); }))
        << "Escape did not give up the read";
    paste.TransferStopped("Escape");
    paste.PeakUnder(TextLimit);
    paste.NothingPasted();
}

void Close(SAtHand& at) {
    CPaste paste(at, SlowWithoutEnd(), Text);
    if (!UnderWay(paste)) return;
    at.hand.Key(XK_Alt_L, XK_F4);
    bool closed = false;
    EXPECT_TRUE(CDisplayUser::Until([&] {
        InProgram([&] { closed = testing::RunningFrame<CEditTextDialog>() == nullptr; });
        return closed;
    })) << "Alt+F4 did not close the Text Editor";
    at.editor = nullptr;
    paste.TransferStopped("the close");
    paste.PeakUnder(TextLimit);
    EXPECT_EQ(Content(at).elements, paste.before.elements) << "an element was added";
}

void Slow(SAtHand& at) {
    CPiecesClipboardOwner::SData data;
    data.piece = 1024;
    data.total = data.announced = 16 * data.piece;
    data.pause = std::chrono::seconds(1);
    const wxString whole = wxString::FromUTF8(CPiecesClipboardOwner::Bytes(data, data.total));
    CPaste paste(at, data, Text);
    if (!paste.Press()) return;
    // Over once it has brought the text, or once the program stopped waiting for it; the owner
    // then hears that its last piece was taken, or that the asker went.
    CDisplayUser::Until([&] { return paste.owner->Taken() > 0; });
    CDisplayUser::Until([] { return !Reading(); });
    const SSaid said = paste.Said();
    CDisplayUser::Until([&] { return paste.owner->Finished() || paste.owner->AskerGone(); });
    EXPECT_TRUE(paste.owner->Finished())
        << "the read ended before the slow owner's last piece; boxes:\n"
        << said.boxes << "notices:\n"
        << said.notices;
    SContent expected = paste.before;
    if (at.editor) {
        expected.text += whole;
    } else {
        ++expected.elements;
    }
    // The paste lands a moment after the read ended, once the user is between acts.
    SContent now;
    CDisplayUser::Until([&] { return !((now = Content(at)) == paste.before); });
    EXPECT_EQ(now.elements, expected.elements) << "the slow text was not pasted once";
    EXPECT_TRUE(now.text == expected.text) << "the editor holds another text than the slow one";
    if (!at.editor && now.elements == expected.elements) {
        wxString pasted;
        InProgram(
            [&] { pasted = PlainText(*at.canvas.GetDocument()->GetElement(now.elements - 1)); });
        EXPECT_TRUE(pasted == whole) << "the pasted element holds " << pasted.length()
                                     << " characters of the " << whole.length() << " sent";
    }
}

struct SCase {
    const char* name;
    void (*steps)(SAtHand&);
    bool onPage;
    bool inEditor;
};

const SCase Cases[] = {
    // Those that end by themselves first: a program that took on without end before would meet
    // the cases after it still taking.
    {"TextOverLimit", TextOverLimit, true, true},
    {"PictureTooManyPixels", PictureTooManyPixels, true, true},
    {"PictureUnreadable", PictureUnreadable, true, true},
    {"Slow", Slow, true, true},
    {"Endless", Endless, true, true},
    {"PictureOverLimit", PictureOverLimit, true, true},
    // The editor takes no elements.
    {"DesignOverLimit", DesignOverLimit, true, false},
    {"OwnerDies", OwnerDies, true, true},
    {"Escape", Escape, true, true},
    // Last: it closes the editor.
    {"Close", Close, false, true},
};

// The Text Editor of a new text, opened by Ctrl+T on the page, with the keyboard.
CEditTextDialog* OpenTextEditor(SAtHand& at) {
    InProgram([&] { at.canvas.SetFocus(); });
    if (!CDisplayUser::Until([&] { return at.hand.ActiveWindow() == XWindowOf(at.frame); }))
        return nullptr;
    at.hand.Key(XK_Control_L, XK_t);
    CEditTextDialog* editor = nullptr;
    Window shown = None;
    CDisplayUser::Until([&] {
        InProgram([&] {
            editor = testing::RunningFrame<CEditTextDialog>();
            shown = editor ? XWindowOf(*editor) : None;
        });
        return shown != None && at.hand.ActiveWindow() == shown;
    });
    return shown != None ? editor : nullptr;
}

class PasteInPiecesGuiTest : public ::testing::TestWithParam<Place> {};

TEST_P(PasteInPiecesGuiTest, EachPieceAnswersAndTheTransferEndsWithTheRead) {
    const Place place = GetParam();
    testing::InOwnWorld(WorldVariable, "1600x1000x24", [place] {
        CDisplayUser screen;
        wxFrame* frame = testing::StartedFrame(screen);
        ASSERT_NE(frame, nullptr);
        CEditor* canvas = testing::FirstDesignCanvas(*frame, false);
        ASSERT_NE(canvas, nullptr);
        canvas->SetFocus();
        ASSERT_TRUE(testing::Settle());
        std::optional<testing::CShownMessageBoxes> boxes;
        boxes.emplace();
        std::optional<testing::CQuitWhenDone> quit;
        std::thread user([&] {
            CDisplayUser hand;
            SAtHand at{hand, *frame, *canvas, *boxes};
            if (place == Place::TextEditor) {
                at.editor = OpenTextEditor(at);
                if (!at.editor) ADD_FAILURE() << "the Text Editor did not open";
            }
            for (const SCase& paste : Cases) {
                if (place == Place::DesignPage ? !paste.onPage : !(paste.inEditor && at.editor))
                    continue;
                // A case after a wait that hung would find the program's steps running after
                // their waits.
                if (testing::GuardLeft(testing::Guard::Condition).count() == 0) {
                    ADD_FAILURE() << "no time left for " << paste.name;
                    break;
                }
                std::printf("%s\n", paste.name);
                SCOPED_TRACE(paste.name);
                paste.steps(at);
            }
            // Whatever the cases left open goes with the quit.
            InProgram([&] {
                if (CModalFrame* editor = testing::RunningFrame<CModalFrame>())
                    editor->EndModal(wxID_CANCEL);
                boxes.reset();
                quit.emplace(*frame);
            });
            quit->Done();
        });
        wxTheApp->OnRun();
        user.join();
        CZindarexApp::GetInstance()->ReleaseWindows();
    });
}

// A suite each, so that they run side by side.
INSTANTIATE_TEST_SUITE_P(DesignPage, PasteInPiecesGuiTest, ::testing::Values(Place::DesignPage),
                         [](const auto&) { return std::string("DesignPage"); });
INSTANTIATE_TEST_SUITE_P(TextEditor, PasteInPiecesGuiTest, ::testing::Values(Place::TextEditor),
                         [](const auto&) { return std::string("TextEditor"); });

}  // namespace
}  // namespace jek
