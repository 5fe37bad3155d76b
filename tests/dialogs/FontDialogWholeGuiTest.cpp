// Format > Font... in the text editor and in the table editor opens the font dialog with every box
// of choices as wide as its longest choice needs, and writes no warning of the toolkit underneath
// on the standard error while it opens (GTK warned twice on each opening, about spin buttons
// given less height than it draws them in).
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/spinbutt.h>
#include <wx/timer.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/EditTableDialog.h"
#include "dialogs/EditTextDialog.h"
#include "dialogs/ElementDialogsInstall.h"
#include "tests/controls/TableFixture.h"
#include "tests/support/CapturedStandardError.h"
#include "tests/support/Deadline.h"
#include "tests/wxutil/ScriptedPrompts.h"

namespace jek {
namespace {

// The lines GLib's log writes for a warning or a critical error of GTK, GDK, GLib or another
// library: "(program:pid): Gtk-WARNING **: ...".
std::vector<std::string> ToolkitWarnings(const std::string& output) {
    static const std::regex warning(R"(^\([^)]*:\d+\): ([\w.-]+-)?(WARNING|CRITICAL) \*\*)");
    std::vector<std::string> found;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (std::regex_search(line, warning)) found.push_back(line);
    return found;
}

void CollectWindows(wxWindow* window, std::vector<wxWindow*>& found) {
    for (wxWindow* child : window->GetChildren()) {
        found.push_back(child);
        CollectWindows(child, found);
    }
}

// Whether GTK has given the window its place: it has drawn it, and warned if the place was too
// small.
bool Placed(wxWindow* window) {
    GtkWidget* widget = window->GetHandle();
    return widget && gtk_widget_get_mapped(widget) && gtk_widget_get_allocated_height(widget) > 1;
}

// The boxes of choices of the dialog whose longest choice does not fit, each with the width it
// has and the width that choice needs.
std::vector<std::string> CutBoxes(wxWindow& dialog) {
    std::vector<wxWindow*> windows;
    CollectWindows(&dialog, windows);
    std::vector<std::string> cut;
    int boxes = 0;
    for (wxWindow* window : windows) {
        auto* choices = dynamic_cast<wxItemContainerImmutable*>(window);
        auto* box = dynamic_cast<wxControl*>(window);
        if (!choices || !box ||
            !(dynamic_cast<wxComboBox*>(window) || dynamic_cast<wxChoice*>(window)))
            continue;
        ++boxes;
        wxString longest;
        int widest = 0;
        for (unsigned int i = 0; i < choices->GetCount(); ++i) {
            const int width = window->GetTextExtent(choices->GetString(i)).x;
            if (width > widest) {
                widest = width;
                longest = choices->GetString(i);
            }
        }
        const int needed = box->GetSizeFromTextSize(widest).x;
        const wxRect shown = window->GetScreenRect();
        if (shown.width < needed || !dialog.GetScreenRect().Contains(shown)) {
            cut.push_back("\"" + longest.utf8_string() + "\" in " + std::to_string(shown.width) +
                          " of " + std::to_string(needed) + " pixels");
        }
    }
    EXPECT_GE(boxes, 4) << "the font page has boxes for the style, the weight, the underlining "
                           "and the size's unit";
    return cut;
}

struct SFontDialogSeen {
    bool shown = false;
    std::vector<std::string> cut;
};

// Looks at the font dialog once it runs and GTK has placed every box and button of it, then
// closes it; in timer steps, as the dialog runs its own loop.
class CFontDialogInspector {
public:
    explicit CFontDialogInspector(SFontDialogSeen& seen) : m_seen(seen) {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
        m_timer.Start(20);
    }

private:
    void Look() {
        wxRichTextFormattingDialog* dialog = nullptr;
        for (wxWindow* window : wxTopLevelWindows) {
            auto* running = dynamic_cast<wxRichTextFormattingDialog*>(window);
            if (running && running->IsModal()) dialog = running;
        }
        if (!dialog) {
            if (m_deadline.Passed()) m_timer.Stop();
            return;
        }
        std::vector<wxWindow*> windows;
        CollectWindows(dialog, windows);
        const bool placed =
            dialog->IsShownOnScreen() &&
            std::all_of(windows.begin(), windows.end(), [](wxWindow* w) {
                return !w->IsShownOnScreen() ||
                       !(dynamic_cast<wxSpinButton*>(w) || dynamic_cast<wxComboBox*>(w) ||
                         dynamic_cast<wxChoice*>(w)) ||
                       Placed(w);
            });
        if (!placed && !m_deadline.Passed()) return;
        m_timer.Stop();
        m_seen.shown = placed;
        m_seen.cut = CutBoxes(*dialog);
        dialog->EndModal(wxID_CANCEL);
    }

    SFontDialogSeen& m_seen;
    wxTimer m_timer;
    testing::CDeadline m_deadline;
};

class FontDialogWholeGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallElementDialogs();
        parent = new wxFrame(nullptr, wxID_ANY, wxS("design"), wxPoint(0, 0), wxSize(400, 300));
        parent->Show();
        testing::Settle();
    }
    void TearDown() override {
        parent->Destroy();
        ProcessPendingEvents();
    }

    // Runs the editor's Font command inside its modal run, with the standard error captured
    // while the font dialog opens; what the dialog showed and the toolkit's warnings.
    static std::vector<std::string> OpenFontDialog(wxWindow& editor,
                                                   const std::function<void()>& runModal,
                                                   const std::function<void()>& endModal,
                                                   SFontDialogSeen& seen) {
        std::vector<std::string> warnings;
        editor.CallAfter([&] {
            testing::CCapturedStandardError captured;
            CFontDialogInspector inspector(seen);
            wxCommandEvent font(wxEVT_MENU, CEditTextDialog::ID_FONT);
            font.SetEventObject(&editor);
            editor.ProcessWindowEvent(font);
            warnings = ToolkitWarnings(captured.Release());
            endModal();
        });
        runModal();
        return warnings;
    }

    wxFrame* parent = nullptr;
    testing::CScriptedPrompts prompts;
    testing::CPromptsScope promptsScope{prompts};
};

TEST_F(FontDialogWholeGuiTest, BothEditorsFontDialogsShowTheirChoicesWholeWithoutWarnings) {
    static_assert(int(CEditTableDialog::IdFont) == int(CEditTextDialog::ID_FONT));
    wxRichTextBuffer text;
    text.AddParagraph(wxS("Side A"));
    const tolv::P<CGraphicTable> table = testing::MakeNamedTable({30, 30}, 2);
    struct Editor {
        const char* what;
        // The editor, made on the parent, and its modal run.
        std::function<wxWindow*(wxWindow*)> make;
        std::function<void(wxWindow*)> edit;
    };
    const Editor editors[] = {
        {"the text editor",
         [](wxWindow* parent) { return new CEditTextDialog(parent, wxDEFAULT_FRAME_STYLE, true); },
         [&](wxWindow* editor) { static_cast<CEditTextDialog*>(editor)->Edit(0, text); }},
        {"the table editor", [](wxWindow* parent) { return new CEditTableDialog(parent); },
         [&](wxWindow* editor) { static_cast<CEditTableDialog*>(editor)->Edit(0, *table); }},
    };
    for (const Editor& e : editors) {
        SCOPED_TRACE(e.what);
        wxWindow* editor = e.make(parent);
        SFontDialogSeen seen;
        const std::vector<std::string> warnings = OpenFontDialog(
            *editor, [&] { e.edit(editor); },
            [&] { static_cast<CModalFrame*>(editor)->EndModal(5101); }, seen);
        editor->Destroy();
        EXPECT_TRUE(seen.shown) << "the font dialog did not show";
        EXPECT_EQ(seen.cut, std::vector<std::string>{});
        EXPECT_EQ(warnings, std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace jek
