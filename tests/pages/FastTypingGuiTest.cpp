// Quick typing into the tables: every key typed through the display reaches the cell, in order,
// also those that arrive while the cell's editor is still opening, in the table editor (whose
// cells open a text editor of their own) and in the content page's grid.
#include <gtest/gtest.h>
#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <string>

#include "controls/RichTextCtrl.h"
#include "controls/TableCtrl.h"
#include "dialogs/EditTextDialog.h"
#include "project/Item.h"
#include "tests/pages/TableEditorOverPageFixture.h"
#include "tests/support/Deadline.h"
#include "tests/support/TypedText.h"

// Last: it brings the window system's headers, which define names (None, Status) as macros.
#include "tests/support/DisplayTypist.h"

namespace jek {
namespace {

using namespace std::chrono_literals;

// Thirty characters with capitals, digits and spaces, typed at 5 ms a key.
const std::string typed = "Recorded 2026 Mastered at Home";
constexpr auto pace = 5ms;

static_assert(sizeof("Recorded 2026 Mastered at Home") == 31);

// Waits for a cell's text editor to show the text and confirms it then; one that shows a text it
// can no longer become, or has not shown it when the hang guard of a condition ends, is
// cancelled. Either way the last text it showed is kept.
class CEditorWatch {
public:
    explicit CEditorWatch(const wxString& expected) : m_expected(expected) {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Look(); });
        m_timer.Start(10);
    }
    bool Ended() const { return m_ended; }
    const wxString& Seen() const { return m_seen; }

private:
    void Look() {
        CEditTextDialog* editor = nullptr;
        for (wxWindow* window : wxTopLevelWindows) {
            auto* candidate = dynamic_cast<CEditTextDialog*>(window);
            if (candidate && candidate->IsModalRunning()) editor = candidate;
        }
        if (!editor) return;
        m_seen = editor->GetTextCtrl()->GetValue();
        if (m_seen != m_expected && testing::CanStillBecome(m_seen, m_expected) &&
            !m_deadline.Passed()) {
            return;
        }
        m_timer.Stop();
        m_ended = true;
        editor->EndModal(m_seen == m_expected ? 5100 : 5101);
    }

    wxString m_expected;
    wxString m_seen;
    bool m_ended = false;
    wxTimer m_timer;
    testing::CDeadline m_deadline;
};

class FastTypingGuiTest : public testing::CTableEditorOverPageTest {
protected:
    // The text control of the grid cell's open editor, or null.
    wxTextCtrl* OpenEditor() {
        if (!Grid()->IsCellEditControlEnabled()) return nullptr;
        wxGridCellEditor* editor =
            Grid()->GetCellEditor(Grid()->GetGridCursorRow(), Grid()->GetGridCursorCol());
        auto* text = wxDynamicCast(editor->GetControl(), wxTextCtrl);
        editor->DecRef();
        return text;
    }
};

TEST_F(FastTypingGuiTest, EveryKeyReachesATableEditorsNewRowAndExistingCellInOrder) {
    const struct {
        const char* what;
        bool newRow;
        const char* before;  // the cell's text before the typing
    } cases[] = {
        {"a new row's cell", true, ""},
        // The cell's text stays and the typing follows it.
        {"an existing cell", false, "Take "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tolv::P<CGraphicTable> table = testing::MakeTable({30, 30}, 2);
        testing::SetCellText(*table, 1, 1, wxString::FromUTF8(c.before));
        const wxString expected = wxString::FromUTF8(c.before) + wxString::FromUTF8(typed);
        wxString seen;
        int row = -1;
        int column = -1;
        wxString stored;
        RunTableEditor(*table, [&](CEditTableDialog& d) {
            CTableCtrl* ctrl = d.GetTableCtrl();
            ctrl->SetCurrentCell(1, 1);
            if (c.newRow) {
                ctrl->GetTable()->GetCell(1, 1)->SetSelected(true);
                wxCommandEvent add(wxEVT_MENU, CEditTableDialog::IdAddRow);
                add.SetEventObject(&d);
                d.ProcessWindowEvent(add);
            }
            row = ctrl->GetCurrentRow();
            column = ctrl->GetCurrentColumn();
            ctrl->SetFocus();
            ASSERT_TRUE(testing::WaitFor([&] { return d.IsActive() && ctrl->HasFocus(); }));

            CEditorWatch watch(expected);
            testing::CDisplayTypist typist;
            typist.Type(typed, pace);
            testing::WaitFor([&] { return watch.Ended(); });
            typist.Wait();
            seen = watch.Seen();
            // A new row's cell has no text until an edit gives it one.
            if (const wxRichTextBuffer* text = ctrl->GetTable()->GetCell(row, column)->GetText()) {
                stored = text->GetText();
            }
            d.EndModal(5101);
        });
        EXPECT_EQ(row, c.newRow ? 2 : 1);
        EXPECT_EQ(column, c.newRow ? 0 : 1);
        EXPECT_EQ(seen.utf8_string(), expected.utf8_string()) << "the cell's editor showed this";
        EXPECT_EQ(stored.utf8_string(), expected.utf8_string()) << "the cell took this";
    }
}

TEST_F(FastTypingGuiTest, EveryKeyReachesTheContentGridsNewRowAndExistingCellInOrder) {
    const struct {
        const char* what;
        bool newRow;
    } cases[] = {
        // A key on a cell opens its editor with that key.
        {"an existing title", false},
        // The new row's editor opens with its title selected: the typing replaces it.
        {"a new row's title", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CContent& content = *host.project->GetContent();
        content.Clear();
        tolv::P<CContentItem> item = CContentItem::NewInstance();
        item->SetTitle(wxS("Old"));
        item->SetPresent(DataTitle, true);
        content.AddItem(item);
        page->Enter(host.project.get());
        frame->Raise();
        if (c.newRow) {
            Press("NewButton");
            ASSERT_NE(OpenEditor(), nullptr);
            OpenEditor()->SetFocus();
        } else {
            Grid()->SetGridCursor(0, 0);
            Grid()->GetGridWindow()->SetFocus();
        }
        const int row = Grid()->GetGridCursorRow();
        ASSERT_TRUE(testing::WaitFor([&] { return frame->IsActive(); }));

        // What the row shows: the open editor's text, else the cell's.
        const auto shown = [&] {
            wxTextCtrl* editor = OpenEditor();
            return editor ? editor->GetValue() : Grid()->GetCellValue(row, 0);
        };
        const wxString before = shown();
        testing::CDisplayTypist typist;
        typist.Type(typed, pace);
        typist.Wait();
        const wxString expected = wxString::FromUTF8(typed);
        EXPECT_TRUE(testing::WaitForTyped(shown, expected, before));
        if (Grid()->IsCellEditControlEnabled()) Grid()->DisableCellEditControl();
        EXPECT_EQ(Grid()->GetCellValue(row, 0), expected);
        EXPECT_EQ(page->GetTable()->GetRowItem(row)->GetTitle(), expected);
        page->Leave(host.project.get());
    }
}

}  // namespace
}  // namespace jek
