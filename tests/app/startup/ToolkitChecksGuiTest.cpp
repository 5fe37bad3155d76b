// A failed check of the toolkit, with the answer the program's entry installs for one: a line
// with the check's place on the standard error and in the application log, no window, and the
// program goes on. The toolkit's own answer was a modal window whose Stop ended the program.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/debug.h>
#include <wx/frame.h>
#include <wx/grid.h>

#include <set>
#include <string>

#include "app/startup/Startup.h"
#include "tests/app/startup/ToolkitLines.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/CapturedStandardError.h"
#include "tests/support/EventPump.h"

namespace jek {
namespace {

std::set<GtkWidget*> GtkWindows() {
    std::set<GtkWidget*> windows;
    GList* list = gtk_window_list_toplevels();
    for (GList* item = list; item; item = item->next)
        windows.insert(static_cast<GtkWidget*>(item->data));
    g_list_free(list);
    return windows;
}

TEST(ToolkitChecksGuiTest, AFailedCheckIsLoggedWithItsPlaceAndShowsNoWindow) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("checks"));
    auto* grid = new wxGrid(frame, wxID_ANY);
    grid->CreateGrid(2, 1);
    frame->Show();
    ASSERT_TRUE(testing::Settle());
    const std::set<GtkWidget*> before = GtkWindows();

    testing::CLogCapture log;
    StartupMessagesLogOpened();
    // The program's answer in place of the test main's, which fails a case on any check.
    const wxAssertHandler_t testMain = wxSetAssertHandler(nullptr);
    CaptureToolkitChecks();
    int pos = 0;
    std::string written;
    {
        testing::CCapturedStandardError captured;
        // The check the data page's grid failed: a column it does not have. The call returns.
        pos = grid->GetColPos(1);
        written = captured.Release();
    }
    wxSetAssertHandler(testMain);
    ASSERT_TRUE(testing::Settle());

    EXPECT_EQ(pos, 1);
    // The place: the toolkit's function, file and line, and what it checked.
    EXPECT_EQ(written.rfind("quoravel-vellumor: toolkit assertion failed in GetColPos() at ", 0),
              0u)
        << written;
    for (const char* part : {"grid.cpp(", "idx < m_numCols", "invalid column index"})
        EXPECT_NE(written.find(part), std::string::npos) << part << " in " << written;
    // The lines the runs of the program are checked for name it.
    EXPECT_EQ(testing::ToolkitLines(written).size(), 1u) << written;
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ("quoravel-vellumor: " + log.Messages()[0] + "\n", written);
    EXPECT_EQ(GtkWindows(), before);
    frame->Destroy();
    ASSERT_TRUE(testing::Settle());
}

}  // namespace
}  // namespace jek
