// A paste from another program whose answer comes while the user is in the middle of an act
// lands only once that act has ended: the act does what the user began it for, and the paste is
// a step of its own after it. A text "AAA" on the jewel case's front, Ctrl+V, the other program
// answering only when the case says:
//   ContextMenu   while the canvas's menu, opened by a right click on AAA, shows; its Delete
//                 deletes AAA, and the pasted text lands after it and stays
//   EditMenu      the same with AAA chosen and the Edit menu of the menu bar opened by Alt+E
//   HeldPress     while the left button holds a press on AAA; the drag that follows moves AAA,
//                 and the pasted text lands after it, where a paste lands
//   ThemeApply    while the Music theme, double-clicked in the theme list, is applied; the paste
//                 is the step after the theme's: Ctrl+Z takes the paste back and the theme stays,
//                 Ctrl+Z takes the theme back, Ctrl+Y brings the theme and Ctrl+Y the paste
//   TextEditorMenu  in the Text Editor, all of "hello world" chosen, while the text's menu shows;
//                 its Delete deletes the text, and the paste, its place gone, is given up and said
//                 so (the cell editor of a table is the same editor)
//
// Each case runs this test program again as a process of its own on an X server with openbox: the
// user is a thread of its own, keys and clicks going in through the X server's test extension,
// while the program runs its own loop.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/utils.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/shell/ZindarexApp.h"
#include "app/wizard/Wizard.h"
#include "controls/RichTextCtrl.h"
#include "dialogs/EditTextDialog.h"
#include "editor/Editor.h"
#include "model/GraphicText.h"
#include "model/Matrix.h"
#include "pages/EditorPanelItem.h"
#include "pages/ThemeList.h"
#include "project/Item.h"
#include "project/Theme.h"
#include "tests/app/startup/JobInOwnWorld.h"
#include "tests/support/Deadline.h"
#include "tests/support/EventPump.h"
#include "wxutil/ClipboardOffer.h"
#include "wxutil/ClipboardRead.h"
#include "wxutil/PendingEvents.h"
#include "wxutil/StatusDisplay.h"

// Last: they bring the window system's headers, which define names (None, Status, Success) as
// macros.
#include "tests/app/startup/PasteUser.h"
#include "tests/support/OtherClipboardOwner.h"

namespace jek {
namespace {

using testing::CDisplayUser;
using testing::InProgram;
using testing::NoticeSays;
using testing::XWindowOf;

constexpr const char* WorldVariable = "VELLUMOR_PASTE_BETWEEN_ACTS_WORLD";
constexpr const char* Text = "pasted";
constexpr const char* PasteStep = "Paste from clipboard";

// What the user has at hand: the display, the other program, the main window, the page's canvas
// and the text AAA on it.
struct SAtHand {
    CDisplayUser& hand;
    testing::COtherClipboardOwner& owner;
    wxFrame& frame;
    CEditor& canvas;
    tolv::P<CGraphicElement> aaa;
};

// The element the paste made: the text that says what the other program gave; null before.
CGraphicElement* Pasted(CEditor& canvas) {
    const tolv::P<CGraphicDocument> document = canvas.GetDocument();
    for (std::int32_t i = 0; i < document->GetCount(); ++i) {
        auto* text = dynamic_cast<CGraphicText*>(document->GetElement(i).get());
        if (text && text->GetRichTextBuffer() &&
            CGraphicText::PlainTextOf(*text->GetRichTextBuffer()) == wxString::FromUTF8(Text)) {
            return text;
        }
    }
    return nullptr;
}

bool Holds(CEditor& canvas, const tolv::P<CGraphicElement>& element) {
    return canvas.GetDocument()->IndexOf(element.get()) >= 0;
}

// The steps of the history by name, the one an undo takes back marked.
std::string History(CEditor& canvas) {
    const tolv::P<COperationHistory> history = canvas.GetHistory();
    std::string steps;
    for (std::int32_t i = 0; i < history->GetCount(); ++i) {
        steps += (i ? " | " : "") + history->GetOperation(i)->GetName().utf8_string() +
                 (i == history->GetCurrentIndex() ? " <" : "");
    }
    return steps;
}

// Where the document point shows on the screen.
wxPoint OnScreen(CEditor& canvas, const CDoublePoint& point) {
    const CDoublePoint shown = ttm::CMatrix::TransformPoint(canvas.GetViewMatrix(), point);
    return canvas.ClientToScreen(wxPoint(int(std::lround(shown.x)), int(std::lround(shown.y))));
}

// The menu of the program that shows, or null.
GtkWidget* ShownMenu() {
    GtkWidget* shown = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* entry = windows; entry && !shown; entry = entry->next) {
        auto* window = GTK_WIDGET(entry->data);
        GtkWidget* child = GTK_IS_BIN(window) ? gtk_bin_get_child(GTK_BIN(window)) : nullptr;
        if (child && GTK_IS_MENU(child) && gtk_widget_get_mapped(window)) shown = child;
    }
    g_list_free(windows);
    return shown;
}

bool MenuShows(bool shows) {
    bool now = !shows;
    CDisplayUser::Until([&] {
        InProgram([&] { now = ShownMenu() != nullptr; });
        return now == shows;
    });
    return now == shows;
}

// Whether a label inside the widget shows that text (its mnemonic aside).
bool ShowsLabel(GtkWidget* widget, const char* text) {
    if (GTK_IS_LABEL(widget)) return std::strcmp(gtk_label_get_text(GTK_LABEL(widget)), text) == 0;
    if (!GTK_IS_CONTAINER(widget)) return false;
    bool shows = false;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* child = children; child && !shows; child = child->next)
        shows = ShowsLabel(GTK_WIDGET(child->data), text);
    g_list_free(children);
    return shows;
}

// The entry of the menu that shows whose label is that; null when none.
GtkWidget* MenuEntry(const char* label) {
    GtkWidget* menu = ShownMenu();
    if (!menu) return nullptr;
    GtkWidget* found = nullptr;
    GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList* entry = items; entry && !found; entry = entry->next) {
        auto* item = GTK_WIDGET(entry->data);
        if (GTK_IS_MENU_ITEM(item) && gtk_widget_get_visible(item) && ShowsLabel(item, label))
            found = item;
    }
    g_list_free(items);
    return found;
}

// Chooses the entry of the menu that shows as a hand does: the pointer onto it, then Return.
bool ChooseInMenu(SAtHand& at, const char* label) {
    std::optional<wxPoint> centre;
    InProgram([&] {
        GtkWidget* item = MenuEntry(label);
        if (!item) return;
        GtkWidget* window = gtk_widget_get_toplevel(item);
        int x = 0;
        int y = 0;
        int left = 0;
        int top = 0;
        GtkAllocation size{};
        gtk_widget_get_allocation(item, &size);
        if (!gtk_widget_translate_coordinates(item, window, 0, 0, &x, &y)) return;
        gdk_window_get_origin(gtk_widget_get_window(window), &left, &top);
        centre = wxPoint(left + x + size.width / 2, top + y + size.height / 2);
    });
    if (!centre) {
        ADD_FAILURE() << "the menu that shows has no entry \"" << label << "\"";
        return false;
    }
    at.hand.MoveTo(centre->x, centre->y);
    bool chosen = false;
    CDisplayUser::Until([&] {
        InProgram([&] {
            GtkWidget* menu = ShownMenu();
            chosen =
                menu && gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menu)) == MenuEntry(label);
        });
        return chosen;
    });
    if (!chosen) {
        ADD_FAILURE() << "the pointer on \"" << label << "\" did not choose it";
        return false;
    }
    at.hand.Key(NoSymbol, XK_Return);
    return true;
}

bool OnCanvas(SAtHand& at) {
    InProgram([&] { at.canvas.SetFocus(); });
    return testing::Active(at.hand, XWindowOf(at.frame));
}

// Ctrl+V where the keyboard is, the other program holding its answer once it has been asked.
bool HeldPaste(SAtHand& at) {
    at.owner.HoldAnswers();
    const int asked = at.owner.DataRequests();
    at.hand.Key(XK_Control_L, XK_v);
    if (!CDisplayUser::Until([&] { return at.owner.DataRequests() > asked; })) {
        ADD_FAILURE() << "Ctrl+V asked the other program for nothing";
        return false;
    }
    return true;
}

// The same on the canvas.
bool AskPaste(SAtHand& at) {
    return OnCanvas(at) && HeldPaste(at);
}

// The other program answers now, and the program takes the answer in.
bool AnswerNow(SAtHand& at) {
    at.owner.AnswerHeld();
    bool reading = true;
    CDisplayUser::Until([&] {
        InProgram([&] { reading = IsReadingClipboard(); });
        return !reading;
    });
    if (reading) ADD_FAILURE() << "the program never took the other program's answer in";
    return !reading;
}

// Waits until the history holds that many steps and no paste waits for its owner; the steps.
std::string HistoryOnceItHolds(SAtHand& at, std::int32_t steps) {
    std::string history;
    bool holds = false;
    CDisplayUser::Until([&] {
        InProgram([&] {
            holds = at.canvas.GetHistory()->GetCount() == steps && !IsReadingClipboard() &&
                    !at.canvas.IsDragging();
            history = History(at.canvas);
        });
        return holds;
    });
    EXPECT_TRUE(holds) << "the history never held " << steps << " steps: " << history;
    return history;
}

// The menu's Delete went to AAA, and the pasted text landed after it as the last step.
void ExpectAaaDeletedAndThePasteKept(SAtHand& at, std::int32_t before) {
    const std::string history = HistoryOnceItHolds(at, before + 2);
    InProgram([&] {
        EXPECT_FALSE(Holds(at.canvas, at.aaa)) << "the menu's Delete did not delete AAA";
        EXPECT_NE(Pasted(at.canvas), nullptr) << "the pasted text went: " << history;
        EXPECT_EQ(at.canvas.GetUndoOperation()->GetName().utf8_string(), PasteStep) << history;
        ASSERT_EQ(at.canvas.GetSelectionCount(), 1);
        EXPECT_EQ(at.canvas.GetSelected(0).get(), Pasted(at.canvas))
            << "the paste that landed is not what is chosen";
    });
}

std::int32_t Steps(SAtHand& at) {
    std::int32_t steps = 0;
    InProgram([&] { steps = at.canvas.GetHistory()->GetCount(); });
    return steps;
}

wxPoint AaaOnScreen(SAtHand& at) {
    wxPoint point;
    InProgram([&] { point = OnScreen(at.canvas, at.aaa->GetCenter()); });
    return point;
}

void ContextMenu(SAtHand& at) {
    const std::int32_t before = Steps(at);
    if (!AskPaste(at)) return;
    const wxPoint aaa = AaaOnScreen(at);
    at.hand.MoveTo(aaa.x, aaa.y);
    at.hand.Press(3);
    at.hand.Release(3);
    if (!MenuShows(true)) {
        ADD_FAILURE() << "the right click on AAA opened no menu";
        return;
    }
    if (!AnswerNow(at) || !ChooseInMenu(at, "Delete")) return;
    ExpectAaaDeletedAndThePasteKept(at, before);
}

void EditMenu(SAtHand& at) {
    const wxPoint aaa = AaaOnScreen(at);
    at.hand.Click(aaa.x, aaa.y);
    bool chosen = false;
    CDisplayUser::Until([&] {
        InProgram([&] {
            chosen = at.canvas.GetSelectionCount() == 1 && at.canvas.GetSelected(0) == at.aaa;
        });
        return chosen;
    });
    ASSERT_TRUE(chosen) << "the click on AAA did not choose it";
    const std::int32_t before = Steps(at);
    if (!AskPaste(at)) return;
    at.hand.Key(XK_Alt_L, XK_e);
    if (!MenuShows(true)) {
        ADD_FAILURE() << "Alt+E opened no menu";
        return;
    }
    if (!AnswerNow(at) || !ChooseInMenu(at, "Delete")) return;
    ExpectAaaDeletedAndThePasteKept(at, before);
}

void HeldPress(SAtHand& at) {
    constexpr int Dx = -100;
    constexpr int Dy = -40;
    CDoubleRect placed;
    double pixel = 0;
    // Where a paste with nothing under way lands: the first free place from the corner.
    CDoublePoint corner;
    InProgram([&] {
        placed = at.aaa->GetBoundingRect();
        corner = at.canvas.FindFreePosition(35, 35, 10);
        const ttm::CMatrix inverse = ttm::CMatrix::Inverse(at.canvas.GetViewMatrix());
        pixel = std::fabs(ttm::CMatrix::TransformPoint(inverse, {1, 0}).x -
                          ttm::CMatrix::TransformPoint(inverse, {0, 0}).x);
    });
    const std::int32_t before = Steps(at);
    if (!AskPaste(at)) return;
    const wxPoint aaa = AaaOnScreen(at);
    at.hand.MoveTo(aaa.x, aaa.y);
    at.hand.Press(1);
    bool pressed = false;
    CDisplayUser::Until([&] {
        InProgram([&] {
            pressed = at.canvas.GetSelectionCount() == 1 && at.canvas.GetSelected(0) == at.aaa;
        });
        return pressed;
    });
    if (!pressed) {
        at.hand.Release(1);
        ADD_FAILURE() << "the press on AAA did not choose it";
        return;
    }
    const bool answered = AnswerNow(at);
    at.hand.MoveBy(Dx, Dy, 10);
    at.hand.Release(1);
    if (!answered) return;
    const std::string history = HistoryOnceItHolds(at, before + 2);
    InProgram([&] {
        const CDoubleRect now = at.aaa->GetBoundingRect();
        EXPECT_NEAR(now.x - placed.x, Dx * pixel, pixel) << "AAA was not dragged: " << history;
        EXPECT_NEAR(now.y - placed.y, Dy * pixel, pixel) << "AAA was not dragged: " << history;
        CGraphicElement* pasted = Pasted(at.canvas);
        ASSERT_NE(pasted, nullptr) << history;
        const CDoublePoint centre = pasted->GetCenter();
        EXPECT_NEAR(centre.x, corner.x, pixel) << "the drag moved the pasted text";
        EXPECT_NEAR(centre.y, corner.y, pixel) << "the drag moved the pasted text";
        EXPECT_EQ(at.canvas.GetUndoOperation()->GetName().utf8_string(), PasteStep) << history;
    });
}

// The program's status windows, passed on to the one that shows them; while the theme's shows,
// the other program answers and the answer comes in through the work's own pumps, as an answer
// that came at that moment would.
class CAnswerDuringTheme final : public IStatusDisplayProvider {
public:
    CAnswerDuringTheme(IStatusDisplayProvider& shown, testing::COtherClipboardOwner& owner)
        : m_shown(shown), m_owner(owner) {}

    std::unique_ptr<IStatusDisplay> ShowStatus(wxWindow* parent, const wxString& label,
                                               const wxString& bitmapName,
                                               bool showProgress) override {
        std::unique_ptr<IStatusDisplay> display =
            m_shown.ShowStatus(parent, label, bitmapName, showProgress);
        if (!answered && label.StartsWith(wxS("Loading theme"))) {
            answered = true;
            m_owner.AnswerHeld();
            const testing::CDeadline deadline;
            while (IsReadingClipboard() && !deadline.Passed()) {
                wxMilliSleep(2);
                ProcessPendingEvents();
            }
            cameDuringTheme = !IsReadingClipboard();
        }
        return display;
    }
    std::unique_ptr<IStatusDisplay> ShowNotice(wxWindow* parent, const wxString& label,
                                               const wxString& bitmapName) override {
        return m_shown.ShowNotice(parent, label, bitmapName);
    }

    bool answered = false;
    bool cameDuringTheme = false;

private:
    IStatusDisplayProvider& m_shown;
    testing::COtherClipboardOwner& m_owner;
};

void ThemeApply(SAtHand& at) {
    // The Music theme's row in the list, shown.
    std::optional<wxPoint> row;
    tolv::P<CItem> item;
    tolv::P<CTheme> music;
    tolv::P<CTheme> themeBefore;
    InProgram([&] {
        auto* page = dynamic_cast<CEditorPanelItem*>(
            CZindarexApp::GetInstance()->GetWizard()->GetCurrentPage());
        music = CThemeManager::GetInstance().FindTheme(wxS("music"));
        if (!page || !music) return;
        item = page->GetItem();
        themeBefore = item->GetTheme();
        CThemeList* list = page->GetThemeList();
        const long index = list->FindRow(*music);
        wxRect rect;
        if (index < 0 || !list->IsShownOnScreen()) return;
        list->EnsureVisible(index);
        if (list->GetItemRect(index, rect, wxLIST_RECT_ICON))
            row = list->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2);
    });
    ASSERT_TRUE(row) << "no Music theme shows in the page's theme list";
    const std::int32_t before = Steps(at);
    if (!AskPaste(at)) return;
    std::optional<CAnswerDuringTheme> during;
    IStatusDisplayProvider* shown = nullptr;
    InProgram([&] {
        shown = GetStatusDisplayProvider();
        during.emplace(*shown, at.owner);
        SetStatusDisplayProvider(&*during);
    });
    at.hand.Click(row->x, row->y, 2);
    const std::string history = HistoryOnceItHolds(at, before + 2);
    InProgram([&] { SetStatusDisplayProvider(shown); });
    ASSERT_TRUE(during->answered) << "the double-click applied no theme";
    ASSERT_TRUE(during->cameDuringTheme) << "the answer did not come while the theme was applied";

    // The steps as the user now walks them: each key's step taken, then what shows.
    const auto themed = [&] {
        return item->GetTheme() && item->GetTheme()->GetName() == music->GetName();
    };
    std::int32_t current = 0;
    InProgram([&] {
        current = at.canvas.GetHistory()->GetCurrentIndex();
        EXPECT_EQ(at.canvas.GetUndoOperation()->GetName().utf8_string(), PasteStep)
            << "the paste is not the step after the theme's: " << history;
        EXPECT_TRUE(themed()) << "the theme does not show";
        EXPECT_NE(Pasted(at.canvas), nullptr) << "the pasted text does not show";
        EXPECT_TRUE(Holds(at.canvas, at.aaa));
    });
    struct SStep {
        KeySym key;
        int step;
        bool theme;
        bool paste;
    };
    const SStep walk[] = {
        {XK_z, -1, true, false},
        {XK_z, -1, false, false},
        {XK_y, +1, true, false},
        {XK_y, +1, true, true},
    };
    if (!OnCanvas(at)) return;
    for (const SStep& step : walk) {
        const std::string key = step.key == XK_z ? "Ctrl+Z" : "Ctrl+Y";
        at.hand.Key(XK_Control_L, step.key);
        current += step.step;
        bool taken = false;
        std::string steps;
        CDisplayUser::Until([&] {
            InProgram([&] {
                taken = at.canvas.GetHistory()->GetCurrentIndex() == current;
                steps = History(at.canvas);
            });
            return taken;
        });
        ASSERT_TRUE(taken) << key << " took no step: " << steps;
        InProgram([&] {
            EXPECT_EQ(themed(), step.theme) << "after " << key << ": " << steps;
            EXPECT_EQ(Pasted(at.canvas) != nullptr, step.paste) << "after " << key << ": " << steps;
            EXPECT_TRUE(Holds(at.canvas, at.aaa)) << "AAA went after " << key;
            if (!step.theme) EXPECT_EQ(item->GetTheme(), themeBefore);
        });
    }
}

void TextEditorMenu(SAtHand& at) {
    if (!OnCanvas(at)) return;
    CEditTextDialog* editor = testing::OpenTextEditor(at.hand);
    ASSERT_NE(editor, nullptr);
    CRichTextCtrl* text = nullptr;
    InProgram([&] {
        text = editor->GetTextCtrl();
        text->WriteText(wxS("hello world"));
    });
    at.hand.Key(XK_Control_L, XK_a);
    bool all = false;
    CDisplayUser::Until([&] {
        InProgram([&] { all = text->HasSelection(); });
        return all;
    });
    ASSERT_TRUE(all) << "Ctrl+A chose nothing";
    if (!HeldPaste(at)) return;
    // Below the line, where a right click leaves the text chosen.
    wxPoint below;
    InProgram([&] {
        const wxSize size = text->GetClientSize();
        below = text->ClientToScreen(wxPoint(size.x / 3, size.y * 2 / 3));
    });
    at.hand.MoveTo(below.x, below.y);
    at.hand.Press(3);
    at.hand.Release(3);
    if (!MenuShows(true)) {
        ADD_FAILURE() << "the right click in the text opened no menu";
        return;
    }
    if (!AnswerNow(at) || !ChooseInMenu(at, "Delete")) return;
    // The menu closes as its entry runs.
    if (!MenuShows(false)) {
        ADD_FAILURE() << "the menu stayed open";
        return;
    }
    std::string now;
    InProgram([&] { now = text->GetValue().utf8_string(); });
    ASSERT_EQ(now, "") << "the menu's Delete did not delete the text chosen";
    at.hand.Key(XK_Control_L, XK_z);
    CDisplayUser::Until([&] {
        InProgram([&] { now = text->GetValue().utf8_string(); });
        return !now.empty();
    });
    EXPECT_EQ(now, "hello world") << "undoing the Delete did not bring the text chosen back";
    // The paste asked for in its place has no place left.
    NoticeSays("The paste was given up");
}

struct SCase {
    const char* name;
    void (*steps)(SAtHand&);
};

const SCase Cases[] = {
    {"ContextMenu", ContextMenu},       {"EditMenu", EditMenu},
    {"HeldPress", HeldPress},           {"ThemeApply", ThemeApply},
    {"TextEditorMenu", TextEditorMenu},
};

class PasteBetweenActsGuiTest : public ::testing::TestWithParam<SCase> {};

TEST_P(PasteBetweenActsGuiTest, TheActDoesWhatItWasBegunForAndThePasteLandsAfterIt) {
    const SCase paste = GetParam();
    testing::InOwnWorld(WorldVariable, "1600x1000x24", [paste] {
        CDisplayUser screen;
        wxFrame* frame = testing::StartedFrame(screen);
        ASSERT_NE(frame, nullptr);
        CEditor* canvas = testing::FirstDesignCanvas(*frame, false);
        ASSERT_NE(canvas, nullptr);
        // AAA, low and to the right of the canvas: away from where a paste lands and from where
        // the menus drop down.
        const wxSize client = canvas->GetClientSize();
        const CDoublePoint at = ttm::CMatrix::TransformPoint(
            ttm::CMatrix::Inverse(canvas->GetViewMatrix()), {client.x * 0.55, client.y * 0.6});
        const tolv::P<CGraphicElement> aaa = canvas->AddNewText(wxS("$title"), at.x, at.y);
        ASSERT_TRUE(aaa);
        canvas->ClearSelection(true);
        canvas->FireSelectionChanged();
        canvas->SetFocus();
        ASSERT_TRUE(testing::Settle());
        testing::COtherClipboardOwner owner({"UTF8_STRING", "STRING"},
                                            testing::COtherClipboardOwner::Answers::Yes, Text);
        testing::UserPastesWhileTheProgramRuns(
            *frame,
            [&](CDisplayUser& hand) {
                SAtHand at{hand, owner, *frame, *canvas, aaa};
                paste.steps(at);
            },
            [](CDisplayUser& hand) {
                bool open = false;
                InProgram([&] { open = ShownMenu() != nullptr; });
                if (open) hand.Key(NoSymbol, XK_Escape);
                InProgram([] {
                    if (CModalFrame* editor = testing::RunningFrame<CModalFrame>())
                        editor->EndModal(wxID_CANCEL);
                });
            });
    });
}

// A suite each, so that they run side by side.
#define PASTE_CASE(index, suite)                                         \
    INSTANTIATE_TEST_SUITE_P(                                            \
        suite, PasteBetweenActsGuiTest, ::testing::Values(Cases[index]), \
        [](const ::testing::TestParamInfo<SCase>& info) { return std::string(info.param.name); })
PASTE_CASE(0, ContextMenu);
PASTE_CASE(1, EditMenu);
PASTE_CASE(2, HeldPress);
PASTE_CASE(3, ThemeApply);
PASTE_CASE(4, TextEditorMenu);

}  // namespace
}  // namespace jek
