/*
 * Drives the rich text editor as a user would and checks its size and position, its keys and
 * commands, and what it writes back to the caller's buffer. A test builds an editor with Make,
 * then usually hands EditWith an action that runs inside the modal loop; the action inspects or
 * operates the window and must end the loop itself. Results leave the action through variables
 * captured by reference and are checked once the loop has returned. Command, Press and Key all
 * work on the fixture's current editor, so Make has to come first.
 */
#include <gtk/gtk.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "controls/ColorComboBox.h"
#include "controls/RichTextCtrl.h"
#include "dialogs/EditTextDialog.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/support/Deadline.h"
#include "tests/support/TypedText.h"

namespace jek {
namespace {

// The editor with its questions answered by the test.
class CScriptedEditor : public CEditTextDialog {
public:
    using CEditTextDialog::CEditTextDialog;
    // The answers are plain fields, so an action can change them between two commands while the
    // editor is open.
    wxString url;
    wxString symbol;
    wxString symbolFont;
    // Records the font name handed to the symbol question, so a test can check what the editor
    // passed in.
    wxString askedNormalFont;
    std::function<void(wxRichTextAttr&)> fontChange;

protected:
    // With no fontChange set, the question counts as cancelled and the style stays untouched;
    // otherwise the callback edits the style in place.
    bool AskFontStyle(wxRichTextAttr& style) override {
        if (!fontChange) return false;
        fontChange(style);
        return true;
    }
    // An empty symbol stands for a cancelled question. The asked font is recorded in either case.
    bool AskSymbol(const wxString& normalFont, wxString& chosen, wxString& fontName) override {
        askedNormalFont = normalFont;
        chosen = symbol;
        fontName = symbolFont;
        return !symbol.empty();
    }
    // Accepts even an empty url, so the editor itself has to cope with an empty answer rather than
    // being told of a cancel.
    bool AskUrl(wxString& answer) override {
        answer = url;
        return true;
    }
};

// Owns the parent frame, the current editor and the skin. Only one editor exists for a test at a
// time, which is why the helpers need no editor argument.
class EditTextDialogTest : public ::testing::Test {
protected:
    // The skin is registered before any window is created, so an editor built later by Make finds
    // its services in place.
    void SetUp() override {
        testing::AddSkinPictures(skin, {"16x16_Undo.png", "16x16_Redo.png", "16x16_Cut.png",
                                        "16x16_Copy.png", "16x16_bold.png", "16x16_url.png"});
        SetSkinServices(&skin);
        parent = new wxFrame(nullptr, wxID_ANY, wxS("view"), wxPoint(50, 40), wxSize(800, 600));
        parent->Show();
        testing::Settle();
    }
    // The editor goes before its parent, and the skin services are withdrawn only after the
    // destroyed windows have had time to settle. The order matters because the skin is a member of
    // this fixture and must not be referred to once the fixture is gone.
    void TearDown() override {
        if (editor) editor->Destroy();
        parent->Destroy();
        testing::Settle();
        SetSkinServices(nullptr);
    }

    // Replaces the current editor, so a reference or child pointer taken from an earlier Make must
    // not be used afterwards. Tests that loop over cases call it once per case to start with an
    // empty undo history and an empty button log.
    CScriptedEditor& Make(bool withMenuBar) {
        if (editor) editor->Destroy();
        const long style = withMenuBar ? wxDEFAULT_FRAME_STYLE
                                       : wxRESIZE_BORDER | wxCLOSE_BOX | wxCLIP_CHILDREN;
        editor = new CScriptedEditor(parent, style, withMenuBar);
        // Logs button events that reach the editor, whether they come from a click or from a
        // shortcut. Skip passes the event on; without it the editor's own handling would be cut
        // off and OK or Cancel could not end the loop.
        editor->Bind(wxEVT_BUTTON, [this](wxCommandEvent& e) {
            buttons.push_back(e.GetId());
            e.Skip();
        });
        buttons.clear();
        return *editor;
    }

    // Runs Edit with the action queued; an editor still open when the hang guard of a loop ends is
    // ended with Cancel (a loaded machine can take seconds for a few simulated keys).
    bool EditWith(int mode, wxRichTextBuffer& buffer, const std::function<void()>& action,
                  const wxRect& cell = wxRect()) {
        wxTimer watchdog;
        watchdog.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { editor->EndModal(5101); });
        watchdog.StartOnce(testing::GuardMilliseconds(testing::Guard::Loop));
        // Queued before Edit is called, because Edit does not return until the modal loop ends;
        // the action then runs from within that loop. The lambda keeps its own copy of the
        // function object, but what the action captured by reference still belongs to the test.
        editor->CallAfter([action] {
            testing::Settle();
            action();
        });
        return editor->Edit(mode, buffer, cell);
    }

    // ProcessEvent runs the handlers before it returns, so a test can check the effect on the next
    // line without waiting for the event loop.
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(editor);
        editor->GetEventHandler()->ProcessEvent(event);
    }
    // Sends the click event directly, so neither pointer position nor focus plays a part. The
    // ASSERT leaves only this helper when the button is missing; the calling test carries on.
    void Press(wxWindowID id) {
        auto* button = wxDynamicCast(editor->FindWindow(id), wxButton);
        ASSERT_NE(button, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    // Types into the text control as the user would.
    void Key(int key, int modifiers = wxMOD_NONE) {
        // A simulated key goes to whichever window has the focus, so the focus must have arrived
        // before the key is sent. The second Settle gives the key time to be handled before the
        // caller looks at the text.
        CRichTextCtrl* text = editor->GetTextCtrl();
        sim.MouseMove(text->ClientToScreen(wxPoint(20, 20)));
        text->SetFocus();
        testing::Settle();
        sim.Char(key, modifiers);
        testing::Settle();
    }

    // SetUp passes the address of this member on, so it has to live until TearDown has cleared the
    // services.
    testing::CPictureSkin skin;
    wxFrame* parent = nullptr;
    // Null until the first Make, which TearDown allows for. It is released with Destroy, as
    // wxWidgets requires for top-level windows, and never with delete.
    CScriptedEditor* editor = nullptr;
    std::vector<int> buttons;
    wxUIActionSimulator sim;
};

// Reads the style at position 0, so it speaks for the first paragraph only. A failed read is
// recorded as a test failure but does not stop the test.
wxRichTextAttr ParagraphStyle(wxRichTextCtrl& text, long flag) {
    wxRichTextAttr style;
    style.SetFlags(flag);
    EXPECT_TRUE(text.GetStyle(0, style));
    return style;
}

// Each case starts from one value, runs one command and compares the result. Indents move by 100
// and stop at 0, so 250 becomes 150 and 50 becomes 0. Spacing after a paragraph moves by 20 but is
// left alone when the step would go below zero: 30 becomes 10, while 10 stays 10. Line spacing is
// counted in tenths, so 15 is one and a half lines.
TEST_F(EditTextDialogTest, IndentAndSpacingCommandsChangeTheParagraphInSteps) {
    struct Case {
        const char* name;
        long flag;
        int start;
        int command;
        int result;
    };
    const long indent = wxTEXT_ATTR_LEFT_INDENT;
    const long after = wxTEXT_ATTR_PARA_SPACING_AFTER;
    const long line = wxTEXT_ATTR_LINE_SPACING;
    const Case cases[] = {
        {"indent more", indent, 0, CEditTextDialog::ID_INDENT_MORE, 100},
        {"indent less from 50", indent, 50, CEditTextDialog::ID_INDENT_LESS, 0},
        {"indent less from 250", indent, 250, CEditTextDialog::ID_INDENT_LESS, 150},
        {"indent less from 0", indent, 0, CEditTextDialog::ID_INDENT_LESS, 0},
        {"spacing more", after, 0, CEditTextDialog::ID_SPACING_MORE, 20},
        {"spacing less from 30", after, 30, CEditTextDialog::ID_SPACING_LESS, 10},
        {"spacing less from 10", after, 10, CEditTextDialog::ID_SPACING_LESS, 10},
        {"one and a half", line, 10, CEditTextDialog::ID_LINE_SPACING_HALF, 15},
        {"double", line, 15, CEditTextDialog::ID_LINE_SPACING_DOUBLE, 20},
        {"normal", line, 20, CEditTextDialog::ID_LINE_SPACING_NORMAL, 0},
    };
    for (const Case& c : cases) {
        CScriptedEditor& e = Make(true);
        wxRichTextBuffer buffer;
        buffer.AddParagraph(wxS("A paragraph"));
        wxRichTextAttr style;
        // Only the attribute under test gets the case's start value; the others get neutral ones.
        // The sub-indent of 30 is there so that the later check can see it being reset to 0.
        style.SetLeftIndent(c.flag == indent ? c.start : 0, 30);
        style.SetParagraphSpacingAfter(c.flag == after ? c.start : 0);
        style.SetLineSpacing(c.flag == line ? c.start : 10);
        buffer.SetStyle(buffer.GetOwnRange(), style, wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);
        e.GetTextCtrl()->SetBuffer(buffer);
        // Shown without Edit: the command is handled synchronously, so no modal loop is needed
        // here.
        e.Show();
        e.GetTextCtrl()->SetFocus();
        Command(c.command);
        const wxRichTextAttr now = ParagraphStyle(*e.GetTextCtrl(), c.flag);
        // Picks the attribute that matches the flag of the case; the final branch covers line
        // spacing.
        const long value = c.flag == indent  ? now.GetLeftIndent()
                           : c.flag == after ? now.GetParagraphSpacingAfter()
                                             : now.GetLineSpacing();
        EXPECT_EQ(value, c.result) << c.name;
        // A change is one undoable step; no change adds none.
        EXPECT_EQ(e.GetTextCtrl()->CanUndo(), c.start != c.result) << c.name;
        // A changed left indent also clears the sub-indent that started at 30. Cases without a
        // change are left out, because there the 30 is expected to remain.
        if (c.flag == indent && c.start != c.result) EXPECT_EQ(now.GetLeftSubIndent(), 0) << c.name;
    }
}

// Backs up the "normal" line spacing command, which stores 0 rather than 10: both values have to
// give the same layout for that to be harmless.
TEST_F(EditTextDialogTest, LineSpacingZeroIsLaidOutAsNormalSpacing) {
    // The height of a three-line paragraph at each line spacing.
    const auto height = [](int spacing) {
        wxRichTextBuffer buffer;
        wxRichTextAttr style;
        style.SetFontSize(12);
        style.SetLineSpacing(spacing);
        buffer.SetBasicStyle(style);
        // The hex escapes end at the letter t, which is no hex digit. A word starting with a to f
        // in that place would be swallowed into the character code.
        buffer.AddParagraph(wxS("one\x2028two\x2028three"));
        buffer.SetStyle(buffer.GetOwnRange(), style, wxRICHTEXT_SETSTYLE_NONE);
        wxBitmap bitmap(300, 300, 24);
        wxMemoryDC dc(bitmap);
        wxRichTextDrawingContext context(&buffer);
        // The width is fixed and the height is free, so the measured height can follow the line
        // spacing.
        buffer.Layout(dc, context, wxRect(0, 0, 300, 300), wxRect(0, 0, 300, 300),
                      wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
        return buffer.GetChild(0)->GetCachedSize().y;
    };
    EXPECT_EQ(height(0), height(10));
    // Without this check the equality above would also hold if the line spacing had no influence
    // on the layout at all.
    EXPECT_GT(height(20), height(10));
}

// Over a cell, the text control starts 4 pixels left of and above the cell and takes the larger of
// the cell's size and 450 by 50. A cell of 120 by 20 gives 450 by 50, one of 520 by 90 keeps its
// size, and one of 300 by 40 gives 450 by 50 again. Without a cell the frame is centred on its
// parent at 600 by 400.
TEST_F(EditTextDialogTest, OpensCentredAtItsSizeOrOverTheCellAtLeast450By50) {
    struct Case {
        const char* name;
        bool withMenuBar;
        wxRect cell;
        wxSize control;
    };
    const Case cases[] = {
        {"small cell", false, wxRect(200, 150, 120, 20), wxSize(450, 50)},
        {"large cell", false, wxRect(100, 120, 520, 90), wxSize(520, 90)},
        {"cell, menu bar", true, wxRect(150, 160, 300, 40), wxSize(450, 50)},
    };
    // Wider where the whole tool bar needs it: the text control's width that leaves the tool bar
    // room, and the frame's.
    const auto textForTools = [](CScriptedEditor& e) {
        // The client width minus the text width is what the surroundings of the text take up; the
        // tool bar spans that as well. With a best tool bar width of 700, a client of 460 and a
        // text of 450, the text has to be 690 wide.
        return e.GetToolBar()->GetBestSize().x - (e.GetClientSize().x - e.GetTextCtrl()->GetSize().x);
    };
    for (const Case& c : cases) {
        CScriptedEditor& e = Make(c.withMenuBar);
        wxRichTextBuffer buffer;
        wxRect shown;
        int forTools = 0;
        // Measured inside the loop, because the editor takes its final place and size only once
        // Edit has opened it.
        EditWith(0, buffer, [&] {
            shown = e.GetTextCtrl()->GetScreenRect();
            forTools = textForTools(e);
            e.EndModal(5101);
        }, c.cell);
        EXPECT_EQ(shown.GetPosition(), c.cell.GetPosition() - wxPoint(4, 4)) << c.name;
        EXPECT_EQ(shown.GetSize(), wxSize(std::max(c.control.x, forTools), c.control.y)) << c.name;
    }

    CScriptedEditor& e = Make(true);
    wxRichTextBuffer buffer;
    wxRect frame;
    int forTools = 0;
    // The cell argument is left out, so EditWith passes an empty rectangle, and that selects the
    // centred layout.
    EditWith(0, buffer, [&] {
        frame = e.GetScreenRect();
        // The tool bar needs client width, while the expectation is for the outer frame, so the
        // width of the borders is added.
        forTools = e.GetToolBar()->GetBestSize().x + e.GetSize().x - e.GetClientSize().x;
        e.EndModal(5101);
    });
    EXPECT_EQ(frame.GetSize(), wxSize(std::max(600, forTools), 400));
    const wxRect around = parent->GetScreenRect();
    // Halving whole pixel sizes loses up to half a pixel on each side, so the centres are compared
    // with a small tolerance.
    EXPECT_NEAR(frame.x + frame.width / 2, around.x + around.width / 2, 2);
    EXPECT_NEAR(frame.y + frame.height / 2, around.y + around.height / 2, 2);
}

// The cells sit so close to the edge that the minimum size alone would not fit. In the first case
// the cell starts 100 pixels before the right edge; a text control 450 wide, placed 4 pixels
// further left, would end 345 pixels beyond it. The frame therefore has to be moved.
TEST_F(EditTextDialogTest, OverACellAtTheRightOrBottomEdgeTheEditorStaysOnTheScreen) {
    const wxRect area = wxDisplay(0U).GetClientArea();
    struct Case {
        const char* name;
        wxRect cell;
    };
    const Case cases[] = {
        {"bottom right", wxRect(area.GetRight() - 100, area.GetBottom() - 20, 120, 20)},
        {"right", wxRect(area.GetRight() - 60, area.y + area.height / 2, 120, 20)},
    };
    for (const Case& c : cases) {
        CScriptedEditor& e = Make(false);
        wxRichTextBuffer buffer;
        wxRect frame;
        EditWith(
            0, buffer,
            [&] {
                frame = e.GetScreenRect();
                e.EndModal(5101);
            },
            c.cell);
        EXPECT_TRUE(area.Contains(frame)) << c.name;
    }
}

// Searches depth first and keeps the first tool bar found; the check at the top turns the
// remaining callbacks into no-ops. It serves as its own callback for gtk_container_forall, which
// also visits a container's internal children, and found points to the caller's result pointer,
// which must start as null.
void FindToolbar(GtkWidget* widget, gpointer found) {
    if (*static_cast<GtkWidget**>(found)) return;
    if (GTK_IS_TOOLBAR(widget)) {
        *static_cast<GtkWidget**>(found) = widget;
    } else if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(GTK_CONTAINER(widget), FindToolbar, found);
    }
}

// How many of the tool bar's tools the toolkit moved behind the bar's overflow arrow.
int ToolsHidden(wxToolBar* tools) {
    GtkWidget* bar = nullptr;
    FindToolbar(static_cast<GtkWidget*>(tools->GetHandle()), &bar);
    // -1 keeps "no tool bar found" apart from "nothing hidden", so a comparison with 0 fails in
    // that case.
    if (!bar) return -1;
    int hidden = 0;
    for (int i = 0; i < gtk_toolbar_get_n_items(GTK_TOOLBAR(bar)); ++i) {
        GtkToolItem* item = gtk_toolbar_get_nth_item(GTK_TOOLBAR(bar), i);
        // An item that was hidden on purpose is not visible and does not count. An overflowed one
        // is still marked visible, but the tool bar has switched off its child visibility.
        if (gtk_widget_get_visible(GTK_WIDGET(item)) &&
            !gtk_widget_get_child_visible(GTK_WIDGET(item)))
            ++hidden;
    }
    return hidden;
}

// Over a narrow cell, and centred, the editor is as wide as its whole tool bar: a narrower one
// hid the font and the colour behind the bar's overflow arrow.
TEST_F(EditTextDialogTest, OverANarrowCellOrCentredTheWholeToolBarShows) {
    struct Case {
        const char* name;
        bool withMenuBar;
        wxRect cell;
    };
    const Case cases[] = {
        {"narrow cell", false, wxRect(200, 150, 120, 20)},
        {"narrow cell, menu bar", true, wxRect(150, 160, 60, 40)},
        {"centred", true, wxRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedEditor& e = Make(c.withMenuBar);
        wxRichTextBuffer buffer;
        int shown = 0;
        int best = 0;
        // Starts at a failing value, so the test cannot pass if the action ends before it has
        // measured anything.
        int hidden = -1;
        EditWith(
            0, buffer,
            [&] {
                // An ASSERT inside the action leaves only the lambda. EndModal is then not
                // reached, and the loop runs on until the watchdog of EditWith ends it.
                ASSERT_TRUE(testing::WaitFor([&] { return e.IsShownOnScreen(); }));
                testing::Settle();
                shown = e.GetToolBar()->GetSize().x;
                best = e.GetToolBar()->GetBestSize().x;
                hidden = ToolsHidden(e.GetToolBar());
                e.EndModal(5101);
            },
            c.cell);
        // Makes sure the tool bar really needs more than the minimum text width of 450; otherwise
        // the narrow cases would prove nothing about widening.
        EXPECT_GT(best, 450);
        EXPECT_GE(shown, best);
        EXPECT_EQ(hidden, 0);
    }
}

// The window system may narrow the frame's client after it has opened, as a window manager does
// when it makes the frame's border known late (it keeps the outer width, with a smallest size less
// that border): the editor widens again, whenever that happens, until the whole tool bar shows.
TEST_F(EditTextDialogTest, AClientNarrowedAfterOpeningWidensAgainForTheWholeToolBar) {
    for (const bool withMenuBar : {true, false}) {
        SCOPED_TRACE(withMenuBar ? "menu bar" : "over a cell");
        CScriptedEditor& e = Make(withMenuBar);
        wxRichTextBuffer buffer;
        bool whole = false;
        EditWith(
            0, buffer,
            [&] {
                ASSERT_TRUE(testing::WaitFor([&] { return e.IsShownOnScreen(); }));
                testing::Settle();
                wxToolBar* tools = e.GetToolBar();
                int narrowest = tools->GetSize().x;
                // The editor may widen again before WaitFor looks the next time, so the smallest
                // width is caught in the size event itself. Skip lets the tool bar still do its
                // own layout.
                tools->Bind(wxEVT_SIZE, [&](wxSizeEvent& event) {
                    event.Skip();
                    narrowest = std::min(narrowest, event.GetSize().x);
                });
                auto* window = GTK_WINDOW(e.GetHandle());
                const wxSize client = e.GetClientSize();
                // The minimum width has to be lowered along with the resize request, because GTK
                // does not shrink a window below its minimum size hint.
                GdkGeometry least{};
                least.min_width = client.x - 40;
                least.min_height = 1;
                gtk_window_set_geometry_hints(window, nullptr, &least, GDK_HINT_MIN_SIZE);
                gtk_window_resize(window, client.x - 40, client.y);
                // Proves that the tool bar really became too narrow. Without this step the wait
                // below could succeed at once on a window that never shrank.
                ASSERT_TRUE(testing::WaitFor([&] { return narrowest < tools->GetBestSize().x; }));
                // Both conditions are needed: the width shows that the frame grew, and the count
                // shows that GTK has laid the items out again.
                whole = testing::WaitFor([&] {
                    return tools->GetSize().x >= tools->GetBestSize().x && ToolsHidden(tools) == 0;
                });
                e.EndModal(5101);
            },
            withMenuBar ? wxRect() : wxRect(200, 150, 120, 20));
        EXPECT_TRUE(whole);
    }
}

// Runs each shortcut with and without a menu bar, since the keys must not depend on menu
// accelerators.
TEST_F(EditTextDialogTest, EscCtrlEnterAndAltSEndTheEditWithOrWithoutMenuBar) {
    struct Case {
        const char* name;
        int key;
        int modifiers;
        bool confirmed;
    };
    const Case cases[] = {
        {"Esc", WXK_ESCAPE, wxMOD_NONE, false},
        {"Ctrl+Enter", WXK_RETURN, wxMOD_CONTROL, true},
        {"Alt+S", 's', wxMOD_ALT, true},
    };
    for (const bool withMenuBar : {true, false}) {
        for (const Case& c : cases) {
            Make(withMenuBar);
            wxRichTextBuffer buffer;
            buffer.AddParagraph(wxS("text"));
            const bool confirmed = EditWith(0, buffer, [&] { Key(c.key, c.modifiers); });
            const std::string what = std::string(c.name) + (withMenuBar ? " menu" : " no menu");
            EXPECT_EQ(confirmed, c.confirmed) << what;
            // Compares the whole log, so the shortcut has to arrive as exactly one button event,
            // 134 for confirming and 135 for cancelling. A shortcut handled twice would fail here.
            EXPECT_EQ(buttons, std::vector<int>{c.confirmed ? 134 : 135}) << what;
            // Ctrl+Enter starts no new line.
            EXPECT_EQ(buffer.GetText(), wxS("text")) << what;
        }
    }
}

// Typing into a new, empty text keeps the letters in order: the first one typed went to the end.
TEST_F(EditTextDialogTest, TypingIntoAnEmptyTextKeepsTheLettersInOrder) {
    struct Case {
        const char* name;
        bool withParagraph;
    };
    // Covers both forms of an empty text: a buffer without any paragraph, and one with a single
    // paragraph of no characters.
    for (const Case c : {Case{"no paragraph", false}, Case{"one empty paragraph", true}}) {
        Make(true);
        wxRichTextBuffer buffer;
        if (c.withParagraph) buffer.AddParagraph(wxString());
        const bool confirmed = EditWith(0, buffer, [&] {
            // A click into the empty area first, as a user starts typing; each step waits for
            // its event, as a loaded machine can deliver them late.
            CRichTextCtrl* text = editor->GetTextCtrl();
            // EXPECT is used instead of ASSERT, so that after a failure the action still goes on
            // to Ctrl+Enter and ends the loop.
            EXPECT_TRUE(testing::WaitFor([&] { return text->IsShownOnScreen(); })) << c.name;
            bool released = false;
            const auto onRelease = [&](wxMouseEvent& event) {
                released = true;
                event.Skip();
            };
            // The handler is a named object because Unbind has to be given the same one again. It
            // refers to a local flag, so it is removed before the action returns.
            text->Bind(wxEVT_LEFT_UP, onRelease);
            sim.MouseMove(text->ClientToScreen(wxPoint(text->GetClientSize().x / 2,
                                                      text->GetClientSize().y / 2)));
            testing::Settle();
            sim.MouseClick();
            EXPECT_TRUE(testing::WaitFor([&] { return released; })) << c.name;
            text->Unbind(wxEVT_LEFT_UP, onRelease);
            const wxString typed = wxS("Abc");
            // Waits for the growing prefix after each key: "A", then "Ab", then "Abc". A letter
            // put in the wrong place is thus reported at the key that caused it.
            for (std::size_t keys = 1; keys <= typed.length(); ++keys) {
                const int key = typed[keys - 1].GetValue();
                Key(key, key == 'A' ? wxMOD_SHIFT : wxMOD_NONE);
                EXPECT_TRUE(
                    testing::WaitForTyped([&] { return text->GetValue(); }, typed.Left(keys)))
                    << c.name;
            }
            Key(WXK_RETURN, wxMOD_CONTROL);
        });
        EXPECT_TRUE(confirmed) << c.name;
        EXPECT_EQ(buffer.GetText(), wxS("Abc")) << c.name;
    }
}

// Ctrl+A has to work in both variants, while the style keys are expected to do nothing without the
// menu bar; hence the comparison of styled with withMenuBar.
TEST_F(EditTextDialogTest, CtrlASelectsAllAndCtrlBIUToggleOnlyWithTheMenuBar) {
    struct Case {
        int key;
        std::function<bool(wxRichTextCtrl&)> styled;
    };
    const Case cases[] = {
        {'b', [](wxRichTextCtrl& t) { return t.IsSelectionBold(); }},
        {'i', [](wxRichTextCtrl& t) { return t.IsSelectionItalics(); }},
        {'u', [](wxRichTextCtrl& t) { return t.IsSelectionUnderlined(); }},
    };
    for (const bool withMenuBar : {true, false}) {
        for (const Case& c : cases) {
            CScriptedEditor& e = Make(withMenuBar);
            wxRichTextBuffer buffer;
            buffer.AddParagraph(wxS("some words"));
            bool allSelected = false;
            bool styled = false;
            EditWith(0, buffer, [&] {
                // The selection comes first, because the style is toggled on it and the checks
                // read the style of the selection.
                Key('a', wxMOD_CONTROL);
                allSelected = e.GetTextCtrl()->GetStringSelection() == wxS("some words");
                Key(c.key, wxMOD_CONTROL);
                styled = c.styled(*e.GetTextCtrl());
                e.EndModal(5101);
            });
            EXPECT_TRUE(allSelected) << withMenuBar;
            EXPECT_EQ(styled, withMenuBar) << static_cast<char>(c.key);
        }
    }
}

TEST_F(EditTextDialogTest, MenuCommandsReachTheTextOnceThroughTheFocusedControl) {
    CScriptedEditor& e = Make(true);
    wxRichTextBuffer buffer;
    buffer.AddParagraph(wxS("words"));
    EditWith(0, buffer, [&] {
        CRichTextCtrl& text = *e.GetTextCtrl();
        text.SelectAll();
        // Handled by the frame after the control passed it up: applied once, not toggled back.
        Command(CEditTextDialog::ID_BOLD);
        EXPECT_TRUE(text.IsSelectionBold());
        // Handled by the control itself.
        Command(wxID_UNDO);
        EXPECT_FALSE(text.IsSelectionBold());
        // One undo has emptied the history, so the bold command added a single step.
        EXPECT_FALSE(text.CanUndo());
        Command(CEditTextDialog::ID_ALIGN_RIGHT);
        EXPECT_TRUE(text.IsSelectionAligned(wxTEXT_ALIGNMENT_RIGHT));
        e.EndModal(5101);
    });
}

// After a click on the colour chooser or a button the focus is no longer in the text; the edit
// commands still work on the text, and their tools show whether there is anything to do.
TEST_F(EditTextDialogTest, EditCommandsWorkOnTheTextWhileAnotherControlHasTheFocus) {
    for (const bool withMenuBar : {true, false}) {
        CScriptedEditor& e = Make(withMenuBar);
        wxRichTextBuffer buffer;
        buffer.AddParagraph(wxS("loaded text"));
        const bool confirmed = EditWith(0, buffer, [&] {
            CRichTextCtrl& text = *e.GetTextCtrl();
            wxToolBar& tools = *e.GetToolBar();
            // UpdateWindowUI refreshes the enabled state of the tools at once; otherwise that
            // would be left to idle time and the checks could read old states.
            const auto focusElsewhere = [&](wxWindow* other) {
                other->SetFocus();
                testing::Settle();
                e.UpdateWindowUI();
            };
            focusElsewhere(e.GetColourChooser());
            EXPECT_FALSE(tools.GetToolEnabled(wxID_UNDO)) << "fresh";
            EXPECT_FALSE(tools.GetToolEnabled(wxID_REDO)) << "fresh";
            EXPECT_FALSE(tools.GetToolEnabled(wxID_CUT)) << "fresh";
            // Undo on the fresh editor keeps the loaded text.
            Command(wxID_UNDO);
            EXPECT_EQ(text.GetValue(), wxS("loaded text"));

            Command(wxID_SELECTALL);
            EXPECT_EQ(text.GetStringSelection(), wxS("loaded text"));
            Command(CEditTextDialog::ID_BOLD);
            ASSERT_TRUE(text.IsSelectionBold());
            focusElsewhere(e.FindWindow(CEditTextDialog::ID_OK));
            EXPECT_TRUE(tools.GetToolEnabled(wxID_UNDO)) << "after bold";
            EXPECT_TRUE(tools.GetToolEnabled(wxID_CUT)) << "with a selection";
            Command(wxID_UNDO);
            EXPECT_FALSE(text.IsSelectionBold());
            // Needed again after the command, since the tools are not refreshed by reading them.
            e.UpdateWindowUI();
            EXPECT_FALSE(tools.GetToolEnabled(wxID_UNDO)) << "after undo";
            EXPECT_TRUE(tools.GetToolEnabled(wxID_REDO)) << "after undo";
            Command(wxID_REDO);
            EXPECT_TRUE(text.IsSelectionBold());
            Press(CEditTextDialog::ID_OK);
        });
        EXPECT_TRUE(confirmed) << withMenuBar;
        EXPECT_EQ(buffer.GetText(), wxS("loaded text")) << withMenuBar;
        wxRichTextAttr style;
        ASSERT_TRUE(buffer.GetStyle(0, style)) << withMenuBar;
        // The weight in the buffer comes from the redo, so this also shows that styles, not just
        // the text, reach the caller.
        EXPECT_EQ(style.GetFontWeight(), wxFONTWEIGHT_BOLD) << withMenuBar;
    }
}

TEST_F(EditTextDialogTest, ASelectionsColourJoinsTheChooserWithoutRecolouringAnything) {
    CScriptedEditor& e = Make(true);
    wxRichTextBuffer buffer;
    buffer.AddParagraph(wxS("plain coloured"));
    wxRichTextAttr colour;
    colour.SetTextColour(wxColour(10, 20, 30));
    // The range includes both ends: positions 6 to 13 are exactly the word "coloured", and "plain
    // " keeps its own colour.
    buffer.SetStyle(wxRichTextRange(6, 13), colour, wxRICHTEXT_SETSTYLE_NONE);
    EditWith(0, buffer, [&] {
        CRichTextCtrl& text = *e.GetTextCtrl();
        CColorComboBox& chooser = *e.GetColourChooser();
        // Nothing selected: picking a colour changes no text.
        text.SetInsertionPoint(2);
        chooser.SetSelection(2);
        wxCommandEvent pick(wxEVT_COMBOBOX, CEditTextDialog::ID_COLOUR);
        pick.SetInt(2);
        pick.SetEventObject(&chooser);
        chooser.GetEventHandler()->ProcessEvent(pick);
        EXPECT_FALSE(text.CanUndo());

        // Lies entirely inside the coloured word, so the selection has one single colour for the
        // chooser to take up.
        text.SetSelection(7, 12);
        // The update pass is what brings the selection's colour into the chooser. The colour
        // becomes the eighth entry, at index 7, and gets selected, which must neither change the
        // text nor add an undo step.
        e.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        ASSERT_EQ(chooser.GetCount(), 8u);
        EXPECT_EQ(chooser.GetSelection(), 7);
        EXPECT_EQ(chooser.GetItemColour(7), wxColour(10, 20, 30));
        EXPECT_FALSE(text.CanUndo());
        wxRichTextAttr style;
        // Position 2 is where the insertion point was when the colour was picked without a
        // selection; its colour must not be the picked one.
        text.GetStyle(2, style);
        EXPECT_NE(style.GetTextColour(), chooser.GetItemColour(2));

        // A colour picked with a selection colours it.
        chooser.SetSelection(2);
        // Sends the same event as before; only the selection differs, and now the colour is
        // applied.
        chooser.GetEventHandler()->ProcessEvent(pick);
        text.GetStyle(8, style);
        EXPECT_EQ(style.GetTextColour(), chooser.GetItemColour(2));
        e.EndModal(5101);
    });
}

// In this mode the whole text ends up in the style of its first character. With the content id
// "$title" a sample text is stored in place of what was typed; the other case keeps the typed
// text.
TEST_F(EditTextDialogTest, SingleStyleModeStoresTheSampleOrTheTextInTheFirstCharactersStyle) {
    struct Case {
        const char* contentId;
        wxString stored;
    };
    const Case cases[] = {
        {"$title", wxS("This is a nice long title so we need space")},
        {"", wxS("Red start, typed")},
    };
    for (const Case& c : cases) {
        CScriptedEditor& e = Make(true);
        e.SetContentId(wxString::FromUTF8(c.contentId));
        wxRichTextBuffer buffer;
        buffer.AddParagraph(wxS("Red start"));
        wxRichTextAttr red;
        red.SetTextColour(wxColour(200, 0, 0));
        red.SetFontWeight(wxFONTWEIGHT_BOLD);
        // Only the first three characters are red and bold, so the rest of the text has to gain
        // that style through the edit.
        buffer.SetStyle(wxRichTextRange(0, 2), red, wxRICHTEXT_SETSTYLE_NONE);
        EXPECT_TRUE(EditWith(CEditTextDialog::SingleStyleMode, buffer, [&] {
            e.GetTextCtrl()->WriteText(wxS(", typed"));
            Press(CEditTextDialog::ID_OK);
        }));
        EXPECT_EQ(buffer.GetText(), c.stored) << c.contentId;
        // Looks at both ends of the stored text, as the far end lay outside the styled range.
        for (const long at : {0L, buffer.GetOwnRange().GetEnd() - 1}) {
            wxRichTextAttr style;
            ASSERT_TRUE(buffer.GetStyle(at, style));
            EXPECT_EQ(style.GetTextColour(), wxColour(200, 0, 0)) << c.contentId << at;
            EXPECT_EQ(style.GetFontWeight(), wxFONTWEIGHT_BOLD) << c.contentId << at;
        }
    }
}

// The content id is set so that the single style mode could store its sample; an emptied text has
// to win over that.
TEST_F(EditTextDialogTest, AnEditEmptiedCompletelyIsStoredEmptyAndCancelChangesNothing) {
    for (const int mode : {0, CEditTextDialog::SingleStyleMode}) {
        CScriptedEditor& e = Make(true);
        e.SetContentId(wxS("$title"));
        wxRichTextBuffer buffer;
        buffer.AddParagraph(wxS("to be removed"));
        EXPECT_TRUE(EditWith(mode, buffer, [&] {
            e.GetTextCtrl()->SelectAll();
            e.GetTextCtrl()->DeleteSelection();
            Press(CEditTextDialog::ID_OK);
        }));
        EXPECT_EQ(buffer.GetText(), wxString()) << mode;

        // The first editor is gone from here on. The buffer is used again, and since the edit
        // above emptied it, it gets new text for the cancel check.
        CScriptedEditor& again = Make(true);
        buffer.AddParagraph(wxS("kept"));
        const wxString before = buffer.GetText();
        EXPECT_FALSE(EditWith(mode, buffer, [&] {
            again.GetTextCtrl()->WriteText(wxS("lost"));
            Press(CEditTextDialog::ID_CANCEL);
        }));
        EXPECT_EQ(buffer.GetText(), before) << mode;
    }
}

TEST_F(EditTextDialogTest, AnInsertedUrlIsBlueAndUnderlinedAndAClickOnItOpensNothing) {
    CScriptedEditor& e = Make(true);
    e.url = wxS("https://example.org/");
    wxRichTextBuffer buffer;
    int seenByControl = 0;
    int seenBeyond = 0;
    // Command events travel up through parent windows, so this counter sees the link event if the
    // editor lets it pass.
    parent->Bind(wxEVT_TEXT_URL, [&](wxTextUrlEvent&) { ++seenBeyond; });
    EditWith(0, buffer, [&] {
        CRichTextCtrl& text = *e.GetTextCtrl();
        // Skip sends the event on to the editor as if this handler were not there; otherwise the
        // count at the parent would be 0 for the wrong reason.
        text.Bind(wxEVT_TEXT_URL, [&](wxTextUrlEvent& event) {
            ++seenByControl;
            event.Skip();
        });
        Command(CEditTextDialog::ID_URL);
        EXPECT_EQ(text.GetValue(), wxS("https://example.org/"));
        wxRichTextAttr style;
        ASSERT_TRUE(text.GetStyle(3, style));
        EXPECT_EQ(style.GetURL(), wxS("https://example.org/"));
        EXPECT_EQ(style.GetTextColour(), wxColour(0, 0, 255));
        EXPECT_TRUE(style.GetFontUnderlined());

        // An empty answer inserts nothing.
        e.url.clear();
        Command(CEditTextDialog::ID_URL);
        EXPECT_EQ(text.GetValue(), wxS("https://example.org/"));

        // The caret rectangle marks the left edge of the character at index 3. Two pixels to the
        // right and half the height down, the pointer is on the link text.
        wxRect place;
        ASSERT_TRUE(text.GetCaretPositionForIndex(3, place));
        sim.MouseMove(text.ClientToScreen(place.GetPosition() + wxPoint(2, place.height / 2)));
        sim.MouseClick();
        testing::WaitFor([&] { return seenByControl > 0; });
        e.EndModal(5101);
    });
    // Together the two counts say that the click did reach the link and that the event stopped
    // inside the editor.
    EXPECT_EQ(seenByControl, 1);
    EXPECT_EQ(seenBeyond, 0);
}

TEST_F(EditTextDialogTest, SymbolAndFontCommandsApplyWhatTheirQuestionsAnswer) {
    CScriptedEditor& e = Make(true);
    wxRichTextBuffer buffer;
    wxRichTextAttr serif;
    serif.SetFontFaceName(wxS("Liberation Serif"));
    buffer.SetBasicStyle(serif);
    buffer.AddParagraph(wxS("ab"));
    EditWith(0, buffer, [&] {
        CRichTextCtrl& text = *e.GetTextCtrl();
        text.SetInsertionPoint(1);
        e.symbol = wxString::FromUTF8("\xc2\xa7");
        Command(CEditTextDialog::ID_SYMBOL);
        // The string is split before the b because b is a hex digit and would otherwise be read as
        // part of the escape.
        EXPECT_EQ(text.GetValue(), wxString::FromUTF8("a\xc2\xa7" "b"));
        EXPECT_EQ(e.askedNormalFont, wxS("Liberation Serif"));

        // The insertion point now follows the first symbol, so the text becomes a, the section
        // sign, the star and b. The star is at position 2 and b has moved to position 3, which
        // must not take over the symbol's font.
        e.symbol = wxS("*");
        e.symbolFont = wxS("Liberation Mono");
        Command(CEditTextDialog::ID_SYMBOL);
        wxRichTextAttr style;
        ASSERT_TRUE(text.GetStyle(2, style));
        EXPECT_EQ(style.GetFontFaceName(), wxS("Liberation Mono"));
        ASSERT_TRUE(text.GetStyle(3, style));
        EXPECT_NE(style.GetFontFaceName(), wxS("Liberation Mono"));

        // No selection: the font applies to the whole text.
        e.fontChange = [](wxRichTextAttr& s) { s.SetFontWeight(wxFONTWEIGHT_BOLD); };
        text.SelectNone();
        Command(CEditTextDialog::ID_FONT);
        // Positions 0 and 3 are the first and the last of the four characters, so the font reached
        // the whole text.
        for (const long at : {0L, 3L}) {
            ASSERT_TRUE(text.GetStyle(at, style));
            EXPECT_EQ(style.GetFontWeight(), wxFONTWEIGHT_BOLD) << at;
        }
        e.EndModal(5101);
    });
}

TEST_F(EditTextDialogTest, MenusAndToolsCarryTheirIdsAndTheSymbolEntryNoShortcut) {
    CScriptedEditor& e = Make(true);
    wxMenuBar* bar = e.GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 3u);
    EXPECT_EQ(bar->GetMenuLabel(0), wxS("&Edit"));
    EXPECT_EQ(bar->GetMenuLabel(1), wxS("F&ormat"));
    EXPECT_EQ(bar->GetMenuLabel(2), wxS("&Insert"));
    // A shortcut would follow a tab in the label, as it does for the italic entry; here the label
    // ends without one.
    EXPECT_EQ(bar->FindItem(CEditTextDialog::ID_SYMBOL)->GetItemLabel(), wxS("&Symbol..."));
    EXPECT_EQ(bar->FindItem(CEditTextDialog::ID_ITALIC)->GetItemLabel(), wxS("&Italic\tCtrl+I"));
    EXPECT_TRUE(bar->FindItem(CEditTextDialog::ID_BOLD)->IsCheckable());
    EXPECT_EQ(bar->FindItem(wxID_SELECTALL)->GetItemLabel(), wxS("Select A&ll\tCtrl+A"));
    wxToolBar* tools = e.GetToolBar();
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->GetName(), wxS("toolbar"));
    EXPECT_EQ(tools->FindControl(CEditTextDialog::ID_COLOUR), e.GetColourChooser());
    EXPECT_EQ(tools->GetToolShortHelp(CEditTextDialog::ID_URL), wxS("Insert URL"));
    EXPECT_EQ(e.GetTextCtrl()->GetId(), CEditTextDialog::ID_TEXT);
    // The editing area keeps the window colour that the outline of its text compares with.
    EXPECT_EQ(e.GetTextCtrl()->GetBackgroundColour(),
              wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    EXPECT_EQ(e.GetTitle(), wxS("Text Editor"));

    // Comes last because this Make destroys the editor that e, bar and tools refer to.
    EXPECT_EQ(Make(false).GetMenuBar(), nullptr);
}

// The frame is narrower than its tool bar, so the last tools are offered in the tool bar's menu
// of hidden tools; that menu names them by their labels (they were blank).
TEST_F(EditTextDialogTest, EveryToolIsNamedForTheMenuOfHiddenTools) {
    for (const bool withMenuBar : {true, false}) {
        wxToolBar* tools = Make(withMenuBar).GetToolBar();
        ASSERT_NE(tools, nullptr);
        int named = 0;
        for (size_t k = 0; k < tools->GetToolsCount(); ++k) {
            const wxToolBarToolBase* tool = tools->GetToolByPos(int(k));
            // Separators and embedded controls such as the colour chooser are passed over; only
            // real tools need a name.
            if (tool->IsSeparator() || tool->IsControl()) continue;
            EXPECT_FALSE(tool->GetLabel().empty()) << tool->GetId();
            EXPECT_EQ(tool->GetLabel(), tool->GetShortHelp()) << tool->GetId();
            ++named;
        }
        // The fixed count keeps the test from passing when the loop finds no tools, and has to be
        // adjusted when a tool is added or removed.
        EXPECT_EQ(named, 16) << withMenuBar;
        EXPECT_EQ(tools->FindById(CEditTextDialog::ID_URL)->GetLabel(), wxS("Insert URL"));
        EXPECT_EQ(tools->FindById(CEditTextDialog::ID_FONT)->GetLabel(), wxS("Font"));
    }
}

}  // namespace
}  // namespace jek
