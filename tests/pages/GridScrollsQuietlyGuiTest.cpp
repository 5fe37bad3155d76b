// The data page's grid scrolls by keys without a word from the toolkit: values typed into the
// Filename column through the display, each ended by Return, past the rows the grid shows, and
// then Down past them again. The grid scrolls its cells by moving every window inside them, its
// hidden cell editor too, and the toolkit answered each such move of a hidden window with a
// critical error on the standard error: lines by the hundred while a user typed a content in.
#include <gdk/gdk.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/grid.h>
#include <wx/timer.h>

#include <chrono>
#include <string>
#include <vector>

#include "project/Content.h"
#include "tests/pages/ContentPageFixture.h"
#include "tests/support/EventPump.h"
#include "tests/support/MainLoop.h"

// The display's own calls last: its headers define names the toolkit's headers use.
#include "tests/support/DisplayTypist.h"

namespace jek {
namespace {

using namespace std::chrono_literals;

constexpr int Items = 300;

// The messages of the toolkit's libraries, as their log would write them, while it lives.
class CToolkitMessages {
public:
    CToolkitMessages() {
        for (const char* domain : Domains)
            m_handlers.push_back(g_log_set_handler(
                domain, GLogLevelFlags(G_LOG_LEVEL_MASK | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
                Note, this));
    }
    ~CToolkitMessages() {
        for (std::size_t i = 0; i < m_handlers.size(); ++i)
            g_log_remove_handler(Domains[i], m_handlers[i]);
    }
    CToolkitMessages(const CToolkitMessages&) = delete;
    CToolkitMessages& operator=(const CToolkitMessages&) = delete;

    std::vector<std::string> lines;

private:
    static constexpr const char* Domains[] = {"Gtk", "Gdk", "GLib", "GLib-GObject"};
    static void Note(const gchar* domain, GLogLevelFlags level, const gchar* message,
                     gpointer self) {
        if ((level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) == 0) return;
        static_cast<CToolkitMessages*>(self)->lines.push_back(std::string(domain) + ": " + message);
    }
    std::vector<guint> m_handlers;
};

using GridScrollsQuietlyGuiTest = testing::CContentPageTest;

TEST_F(GridScrollsQuietlyGuiTest, TypingWithReturnAndMovingDownPastTheRowsShownWarnsNothing) {
    wxGrid* grid = EnterDataContent(Items);
    ASSERT_NE(grid, nullptr);
    // Past the rows the grid shows, by typing and again by moving.
    const int shown = grid->GetGridWindow()->GetClientSize().y / grid->GetDefaultRowSize();
    ASSERT_GT(shown, 3);
    const int values = shown + 5;
    const int downs = shown + 10;
    ASSERT_LT(values + downs, Items);

    std::vector<testing::SChord> keys;
    for (int value = 1; value <= values; ++value) {
        for (const char c : "v" + std::to_string(value))
            keys.push_back({KeySym(static_cast<unsigned char>(c)), {}});
        keys.push_back({XK_Return, {}});
    }
    for (int down = 0; down < downs; ++down) keys.push_back({XK_Down, {}});

    CToolkitMessages messages;
    testing::CDisplayTypist typist;
    testing::CMainLoop loop;
    wxTimer done;
    done.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!typist.Done() || grid->GetGridCursorRow() != values + downs) return;
        done.Stop();
        gdk_display_sync(gdk_display_get_default());
        wxTheApp->CallAfter([&] { loop.Stop(); });
    });
    loop.Run([&] {
        typist.Press(keys, 5ms);
        done.Start(20);
    });
    typist.Wait();
    ASSERT_TRUE(testing::Settle());
    EXPECT_EQ(grid->GetGridCursorRow(), values + downs);
    EXPECT_EQ(grid->GetCellValue(values - 1, 0), wxString::Format(wxS("v%d"), values));
    // The grid scrolled: its first row is out of sight.
    EXPECT_FALSE(grid->IsVisible(0, 0, false));
    EXPECT_TRUE(messages.lines.empty())
        << messages.lines.size() << " messages, the first: " << messages.lines.front();
    // The editor still shows where the cursor is when the grid opens it again.
    grid->EnableCellEditControl();
    ASSERT_TRUE(grid->IsCellEditControlShown());
    wxGridCellEditor* editor = grid->GetCellEditor(values + downs, 0);
    wxWindow* control = editor->GetControl();
    editor->DecRef();
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(testing::WaitFor([&] { return control->IsShownOnScreen(); }));
    EXPECT_TRUE(gtk_widget_get_mapped(control->GetHandle()));
    grid->DisableCellEditControl();
    EXPECT_TRUE(messages.lines.empty());
}

}  // namespace
}  // namespace jek
