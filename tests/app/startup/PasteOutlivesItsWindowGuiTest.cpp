// A paste from another program ends with the window that asked for it. Ctrl+V in a window, the
// clipboard's owner answering with an empty text, or stalled (then answering after all, or never),
// and the window closed while the paste's notice stands: the Text Editor by OK, Cancel and Alt+F4,
// a Table Editor cell's text editor, and the theme editor; last, the main window, quit under the
// notice of a paste on the design page. The program lives on (its notices went with the window's
// frame, and their ends found nothing to hide), the paste is given up, nothing is inserted
// anywhere, and the program ends with 0 when quit.
//
// Each owner's case runs this test program again as a process of its own on an X server with
// openbox: the user is a thread of its own, keys going in through the X server's test extension,
// while the program runs its own loop.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextbuffer.h>

#include <optional>
#include <string>
#include <thread>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/FrameWizard.h"
#include "app/wizard/StatusFrame.h"
#include "controls/RichTextCtrl.h"
#include "dialogs/EditTableDialog.h"
#include "dialogs/EditTextDialog.h"
#include "editor/Editor.h"
#include "model/GraphicText.h"
#include "pages/EditorPanelThemeItem.h"
#include "pages/ThemeFrame.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/support/EventPump.h"
#include "wxutil/ClipboardOffer.h"
#include "wxutil/ClipboardRead.h"

// Last: they bring the window system's headers, which define names (None, Status, Success) as
// macros.
#include "tests/app/startup/UserAtTheProgram.h"
#include "tests/support/OtherClipboardOwner.h"

namespace jek {
namespace {

using testing::CDisplayUser;
using testing::InProgram;
using testing::XWindowOf;

constexpr const char* WorldVariable = "VELLUMOR_PASTE_OUTLIVES_WORLD";

// How the other program answers the paste.
enum class Owner {
    // At once, with an empty text: the paste says it brought nothing.
    EmptyText,
    // Not while the window is open; once it has closed, it answers with a text.
    StalledThenAnswers,
    // Never: the paste waits until it gives up.
    NeverAnswers,
};

// A status window of the program, shown or not yet gone.
bool AnyStatusWindow() {
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<CStatusFrame*>(window)) return true;
    return false;
}

bool StatusShows() {
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<CStatusFrame*>(window) && window->IsShownOnScreen()) return true;
    return false;
}

template <typename T>
bool AnyWindowOf() {
    for (wxWindow* window : wxTopLevelWindows)
        if (dynamic_cast<T*>(window)) return true;
    return false;
}

// The X window of the program's top-level window of that class that shows, or None.
template <typename T>
Window ShownXWindowOf() {
    Window shown = None;
    InProgram([&] {
        for (wxWindow* window : wxTopLevelWindows)
            if (dynamic_cast<T*>(window) && window->IsShownOnScreen()) shown = XWindowOf(*window);
    });
    return shown;
}

// The user at the display, with the other program and the main window.
class CUser {
public:
    CUser(Owner kind, testing::COtherClipboardOwner& owner, wxFrame& frame, CEditor& canvas)
        : m_kind(kind), m_owner(owner), m_frame(frame), m_canvas(canvas) {}

    bool Fail(const std::string& what) {
        ADD_FAILURE() << what << "\n" << testing::DescribeProgramWindows();
        return false;
    }

    // The window given the keyboard, and the program taking keys there.
    bool Active(Window window, const std::string& what) {
        if (window == None || !CDisplayUser::Until([&] { return m_hand.ActiveWindow() == window; }))
            return Fail(what + " never had the keyboard");
        CDisplayUser::Until(testing::QuestionsTakeInput);
        return true;
    }

    // Every window of the class gone.
    template <typename T>
    static bool Gone() {
        return CDisplayUser::Until([&] {
            bool open = true;
            InProgram([&] { open = AnyWindowOf<T>(); });
            return !open;
        });
    }

    // The main window with the keyboard on the design page's canvas.
    bool OnTheCanvas() {
        InProgram([&] { m_canvas.SetFocus(); });
        return Active(XWindowOf(m_frame), "the main window");
    }

    // Ctrl+V with the owner as the case has it, until the paste's notice shows.
    bool Paste(const std::string& where) {
        if (m_kind != Owner::EmptyText) m_owner.HoldAnswers();
        m_hand.Key(XK_Control_L, XK_v);
        bool shows = false;
        if (!CDisplayUser::Until([&] {
                InProgram([&] { shows = StatusShows(); });
                return shows;
            })) {
            return Fail("Ctrl+V in the " + where + " showed no notice");
        }
        return true;
    }

    // After the window closed under the notice: the owner answers now where it does, and the
    // paste is over, its notices gone.
    bool AfterTheClose(const std::string& where) {
        if (m_kind == Owner::StalledThenAnswers) {
            const int before = m_owner.DataAnswers();
            m_owner.AnswerHeld();
            if (!CDisplayUser::Until([&] { return m_owner.DataAnswers() > before; }))
                return Fail("the owner never answered after the " + where + " closed");
        }
        bool over = false;
        if (!CDisplayUser::Until([&] {
                InProgram([&] { over = !IsReadingClipboard() && !AnyStatusWindow(); });
                return over;
            })) {
            return Fail("the paste in the " + where + " outlived it");
        }
        return true;
    }

    // The Text Editor of a new text, "abc" typed, pasted into and closed as given.
    bool TextEditor(const std::string& how, const std::function<void()>& close) {
        const std::string where = "Text Editor closed by " + how;
        if (!OnTheCanvas()) return false;
        m_hand.Key(XK_Control_L, XK_t);
        CDisplayUser::Until([&] { return ShownXWindowOf<CEditTextDialog>() != None; });
        if (!Active(ShownXWindowOf<CEditTextDialog>(), "the " + where)) return false;
        for (const KeySym letter : {XK_a, XK_b, XK_c}) m_hand.Key(NoSymbol, letter);
        bool typed = false;
        if (!CDisplayUser::Until([&] {
                InProgram([&] {
                    CEditTextDialog* editor = testing::RunningFrame<CEditTextDialog>();
                    typed = editor && editor->GetTextCtrl()->GetValue() == wxS("abc");
                });
                return typed;
            })) {
            return Fail("abc never arrived in the " + where);
        }
        if (!Paste(where)) return false;
        close();
        if (!Gone<CEditTextDialog>()) return Fail("the " + where + " did not close");
        return AfterTheClose(where);
    }

    // The text editor of the first cell of the Table Editor of the table chosen on the page,
    // opened by a letter on the cell and closed by Alt+F4; the Table Editor left by Escape.
    bool CellEditor() {
        const std::string where = "cell's text editor";
        if (!OnTheCanvas()) return false;
        m_hand.Key(XK_Control_L, XK_e);
        CDisplayUser::Until([&] { return ShownXWindowOf<CEditTableDialog>() != None; });
        const Window table = ShownXWindowOf<CEditTableDialog>();
        if (!Active(table, "the Table Editor")) return false;
        m_hand.Key(NoSymbol, XK_x);
        CDisplayUser::Until([&] { return ShownXWindowOf<CEditTextDialog>() != None; });
        if (!Active(ShownXWindowOf<CEditTextDialog>(), "the " + where)) return false;
        if (!Paste(where)) return false;
        m_hand.Key(XK_Alt_L, XK_F4);
        if (!Gone<CEditTextDialog>()) return Fail("the " + where + " did not close");
        if (!AfterTheClose(where) || !Active(table, "the Table Editor again")) return false;
        m_hand.Key(NoSymbol, XK_Escape);
        if (!Gone<CEditTableDialog>()) return Fail("the Table Editor did not close");
        return true;
    }

    // The theme editor, pasted into on its first item page, closed by Alt+F4.
    bool ThemeEditor() {
        const std::string where = "theme editor";
        InProgram([&] {
            wxCommandEvent command(wxEVT_MENU, CFrameWizard::ThemeEditorId);
            command.SetEventObject(&m_frame);
            m_frame.GetEventHandler()->ProcessEvent(command);
        });
        CDisplayUser::Until([&] { return ShownXWindowOf<CThemeFrame>() != None; });
        const Window themes = ShownXWindowOf<CThemeFrame>();
        if (themes == None) return Fail("the theme editor did not open");
        bool focused = false;
        if (!CDisplayUser::Until([&] {
                InProgram([&] {
                    for (wxWindow* window : wxTopLevelWindows) {
                        auto* frame = dynamic_cast<CThemeFrame*>(window);
                        if (!frame) continue;
                        if (frame->GetNotebook()->GetSelection() != 1)
                            frame->GetNotebook()->SetSelection(1);
                        CEditor* canvas = frame->GetItemPages().front()->GetEditor();
                        if (canvas->IsShownOnScreen()) canvas->SetFocus();
                        focused = wxWindow::FindFocus() == canvas;
                    }
                });
                return focused;
            })) {
            return Fail("the theme editor's canvas never had the keyboard");
        }
        if (!Active(themes, "the " + where) || !Paste(where)) return false;
        m_hand.Key(XK_Alt_L, XK_F4);
        if (!Gone<CThemeFrame>()) return Fail("the " + where + " did not close");
        return AfterTheClose(where);
    }

    // Last, a paste on the page, the program quit under its notice.
    bool PasteOnThePage() { return OnTheCanvas() && Paste("design page"); }

    CDisplayUser& Hand() { return m_hand; }

private:
    Owner m_kind;
    testing::COtherClipboardOwner& m_owner;
    wxFrame& m_frame;
    CEditor& m_canvas;
    CDisplayUser m_hand;
};

// The plain text of the element's rich text.
wxString PlainText(const CGraphicElement& element) {
    const auto* text = dynamic_cast<const CGraphicText*>(&element);
    const wxRichTextBuffer* buffer = text ? text->GetRichTextBuffer() : nullptr;
    return buffer ? buffer->GetText() : wxString();
}

class PasteOutlivesItsWindowGuiTest : public ::testing::TestWithParam<Owner> {};

TEST_P(PasteOutlivesItsWindowGuiTest, EachAskingWindowClosedUnderItsNoticeLeavesNothingPasted) {
    const Owner kind = GetParam();
    testing::InOwnWorld(WorldVariable, "1600x1000x24", [kind] {
        CDisplayUser screen;
        wxFrame* frame = testing::StartedFrame(screen);
        ASSERT_NE(frame, nullptr);
        // A table chosen on the page, for the cell's editor.
        CEditor* canvas = testing::FirstDesignCanvas(*frame, true);
        ASSERT_NE(canvas, nullptr);
        ASSERT_EQ(canvas->GetSelectionCount(), 1);
        canvas->SetFocus();
        ASSERT_TRUE(testing::Settle());
        const std::int32_t elements = canvas->GetDocument()->GetCount();
        const std::int32_t steps = canvas->GetHistory()->GetCount();

        testing::COtherClipboardOwner owner({"UTF8_STRING", "STRING"},
                                            testing::COtherClipboardOwner::Answers::Yes, "pasted");
        if (kind == Owner::EmptyText) owner.GiveEmpty();
        std::optional<testing::CQuitWhenDone> quit;
        std::thread user([&] {
            CUser at(kind, owner, *frame, *canvas);
            bool offered = false;
            const bool ready = CDisplayUser::Until([&] {
                InProgram([&] { offered = ClipboardOffers(wxDataFormat(wxDF_UNICODETEXT)); });
                return offered;
            });
            if (!ready) ADD_FAILURE() << "the program never learnt what the other program offers";
            // Each step runs only while the ones before went as they should. The cell's editor
            // first, while the table is chosen; the text the editor closed by OK adds is chosen
            // after it.
            const auto press = [](int id) {
                return [id] {
                    InProgram([id] {
                        CEditTextDialog* editor = testing::RunningFrame<CEditTextDialog>();
                        if (editor) testing::Press(editor->FindWindow(id));
                    });
                };
            };
            (void)(ready && at.CellEditor() &&
                   at.TextEditor("Cancel", press(CEditTextDialog::ID_CANCEL)) &&
                   at.TextEditor("Alt+F4", [&] { at.Hand().Key(XK_Alt_L, XK_F4); }) &&
                   at.TextEditor("OK", press(CEditTextDialog::ID_OK)) && at.ThemeEditor() &&
                   at.PasteOnThePage());
            InProgram([&] {
                // The text of the editor closed by OK is the one element added, with what was
                // typed and nothing more; the page's own paste has brought nothing yet.
                EXPECT_EQ(canvas->GetDocument()->GetCount(), elements + 1);
                EXPECT_EQ(canvas->GetHistory()->GetCount(), steps + 1);
                if (canvas->GetDocument()->GetCount() == elements + 1) {
                    EXPECT_EQ(PlainText(*canvas->GetDocument()->GetElement(elements)), wxS("abc"));
                }
                quit.emplace(*frame);
            });
            quit->Done();
        });
        wxTheApp->OnRun();
        user.join();
        CZindarexApp::GetInstance()->ReleaseWindows();
    });
}

std::string OwnerName(const ::testing::TestParamInfo<Owner>& info) {
    switch (info.param) {
        case Owner::EmptyText:
            return "EmptyText";
        case Owner::StalledThenAnswers:
            return "StalledThenAnswers";
        case Owner::NeverAnswers:
            return "NeverAnswers";
    }
    return "Unknown";
}

// A suite each, so that they run side by side.
INSTANTIATE_TEST_SUITE_P(EmptyText, PasteOutlivesItsWindowGuiTest,
                         ::testing::Values(Owner::EmptyText), OwnerName);
INSTANTIATE_TEST_SUITE_P(StalledThenAnswers, PasteOutlivesItsWindowGuiTest,
                         ::testing::Values(Owner::StalledThenAnswers), OwnerName);
INSTANTIATE_TEST_SUITE_P(NeverAnswers, PasteOutlivesItsWindowGuiTest,
                         ::testing::Values(Owner::NeverAnswers), OwnerName);

}  // namespace
}  // namespace jek
