// The choice among the CD database's matches.
#include "controls/ResourceControls.h"
#include "dialogs/FreeDB.h"
#include "dialogs/FreeDBSelectDiscDialog.h"
#include "foundation/core/IArray.h"
#include "tests/dialogs/MediaDialogsFixture.h"
#include "tests/dialogs/WholeTexts.h"
#include "tests/pages/ContentPageFixture.h"
#include "wxutil/WorkArea.h"

namespace jek {
namespace {

using freedb::CFreeDBDiscDesc;
using testing::CWhenModal;

// The id is the same for every match, so two with equal category and title differ only as objects.
tolv::P<CFreeDBDiscDesc> Match(const char* category, const char* title) {
    return tolv::newObject<CFreeDBDiscDesc>(tolv::String(category), 0x1234, tolv::String(title));
}

// The matches as the retriever hands them on.
tolv::P<tolv::IConstEnum> Matches(const std::vector<tolv::P<CFreeDBDiscDesc>>& matches) {
    const tolv::P<tolv::IArray> list = tolv::newArray();
    for (const tolv::P<CFreeDBDiscDesc>& match : matches) list->add(match);
    return list->getConstEnum();
}

// Title first, then category, in the order of the columns and the reverse of the order Match takes
// them.
std::vector<std::string> Row(wxListCtrl& list, long row) {
    return {list.GetItemText(row, 0).utf8_string(), list.GetItemText(row, 1).utf8_string()};
}

void Choose(wxListCtrl& list, long row) {
    // The mask confines the change to the selection, so the focus stays where it was.
    list.SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

class FreeDBSelectDiscDialogGuiTest : public testing::CMediaDialogTest {
protected:
    void Ok(CFreeDBSelectDiscDialog& dialog) {
        wxCommandEvent event(wxEVT_BUTTON, XRCID("OkButton"));
        // The handler runs within this call, so the caller can check at once whether the dialog is
        // still open.
        FindControl<wxWindow>(&dialog, "OkButton")->ProcessWindowEvent(event);
    }
    // Records the help topics asked for.
    testing::CRecordingHost host;
};

TEST_F(FreeDBSelectDiscDialogGuiTest, TheChosenRowsMatchIsReturned) {
    const auto first = Match("rock", "Band / One");
    const auto second = Match("jazz", "Band / Two");
    const auto third = Match("misc", "Band / Three");
    CFreeDBSelectDiscDialog dialog(&host, nullptr);
    wxListCtrl& list = *dialog.GetList();
    ASSERT_EQ(list.GetColumnCount(), 2);
    wxListItem heading;
    // The list fills in only the fields the mask asks for, so without it the heading's text would
    // not be fetched.
    heading.SetMask(wxLIST_MASK_TEXT);
    list.GetColumn(0, heading);
    EXPECT_EQ(heading.GetText(), wxS("Title"));
    // The widths are read before any match is listed, since long titles widen the list later.
    EXPECT_EQ(list.GetColumnWidth(0), 250);
    list.GetColumn(1, heading);
    EXPECT_EQ(heading.GetText(), wxS("Category"));
    EXPECT_EQ(list.GetColumnWidth(1), 150);

    // SelectDisc blocks until the dialog ends, so the steps to take inside it are laid down
    // beforehand.
    CWhenModal<CFreeDBSelectDiscDialog> choose([&](CFreeDBSelectDiscDialog& open) {
        wxListCtrl& rows = *open.GetList();
        EXPECT_EQ(rows.GetItemCount(), 3);
        EXPECT_EQ(Row(rows, 0), (std::vector<std::string>{"Band / One", "rock"}));
        EXPECT_EQ(Row(rows, 1), (std::vector<std::string>{"Band / Two", "jazz"}));
        EXPECT_EQ(Row(rows, 2), (std::vector<std::string>{"Band / Three", "misc"}));
        // The first row starts out selected and focused, so OK has a match to return even if the
        // user touches nothing.
        EXPECT_TRUE(rows.GetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED) ==
                    (wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED));
        // The flag given to SelectDisc picks this text: true speaks of several matches, false of
        // no exact ones.
        EXPECT_TRUE(open.GetTextLabel()->GetLabel().StartsWith(
            wxS("More than one match for your CD was found")));
        Choose(rows, 2);
        Ok(open);
    });
    const tolv::P<CFreeDBDiscDesc> chosen =
        dialog.SelectDisc(Matches({first, second, third}), true);
    EXPECT_TRUE(choose.ran);
    // Compared as pointers: the very object handed in has to come back, not one with equal fields.
    EXPECT_EQ(chosen.get(), third.get());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(FreeDBSelectDiscDialogGuiTest, EqualTitlesStayApartAndTheFuzzyTextShows) {
    const auto first = Match("rock", "Same");
    const auto second = Match("rock", "Same");
    CFreeDBSelectDiscDialog dialog(&host, nullptr);
    CWhenModal<CFreeDBSelectDiscDialog> choose([&](CFreeDBSelectDiscDialog& open) {
        EXPECT_EQ(open.GetList()->GetItemCount(), 2);
        EXPECT_TRUE(open.GetTextLabel()->GetLabel().StartsWith(wxS("No exact matches")));
        // The first row is selected on opening. Clearing it leaves the second as the only selected
        // row, however the list treats a further selection.
        open.GetList()->SetItemState(0, 0, wxLIST_STATE_SELECTED);
        Choose(*open.GetList(), 1);
        Ok(open);
    });
    // Both rows read the same, so a search by text would return the first match. Only the row's
    // position leads to the second.
    EXPECT_EQ(dialog.SelectDisc(Matches({first, second}), false).get(), second.get());
}

// The titles are what tells the matches apart: every one shows whole, the list and the dialog
// widening for them inside the screen's work area.
TEST_F(FreeDBSelectDiscDialogGuiTest, TheTitlesThatTellTheMatchesApartShowWhole) {
    // Both titles begin alike up to the word Remastered, so rows cut off there could not be told
    // apart.
    const auto longer =
        Match("rock", "Hidden Band / Pregap Secrets (Remastered and Expanded Anniversary Edition)");
    const auto shorter = Match("misc", "Hidden Band / Pregap Secrets (Remastered)");
    CFreeDBSelectDiscDialog dialog(&host, nullptr);
    CWhenModal<CFreeDBSelectDiscDialog> look([&](CFreeDBSelectDiscDialog& open) {
        testing::ExpectListTextsWhole(*open.GetList());
        EXPECT_TRUE(WorkAreaOf(&open).Contains(open.GetScreenRect()));
        // The label must not run past the dialog's inner width either.
        EXPECT_LE(open.GetTextLabel()->GetSize().x, open.GetClientSize().x);
        // Cancelling ends the modal loop and makes SelectDisc return null, which is checked below.
        open.EndModal(wxID_CANCEL);
    });
    EXPECT_FALSE(dialog.SelectDisc(Matches({longer, shorter}), true));
    EXPECT_TRUE(look.ran);
}

TEST_F(FreeDBSelectDiscDialogGuiTest, AnEmptyListRefusesOkAndCancelGivesNone) {
    CFreeDBSelectDiscDialog dialog(&host, nullptr);
    CWhenModal<CFreeDBSelectDiscDialog> refuse([&](CFreeDBSelectDiscDialog& open) {
        EXPECT_EQ(open.GetList()->GetItemCount(), 0);
        // With no row selected, OK only shows the message. The dialog stays open and has to be
        // ended here, or SelectDisc would not return.
        Ok(open);
        EXPECT_TRUE(open.IsModal());
        open.EndModal(wxID_CANCEL);
    });
    EXPECT_FALSE(dialog.SelectDisc(Matches({}), true));
    EXPECT_TRUE(refuse.ran);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "Please choose one disc from the list");
    EXPECT_EQ(prompts.messages[0].caption, "Information");
    // Only the OK bit is tested, so the message may carry other style bits.
    EXPECT_EQ(prompts.messages[0].style & wxOK, wxOK);
}

TEST_F(FreeDBSelectDiscDialogGuiTest, HelpShowsTheDialogsTopic) {
    CFreeDBSelectDiscDialog dialog(&host, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, XRCID("HelpButton"));
    // Help is asked for without running the dialog: its handler does not depend on a choice being
    // under way.
    FindControl<wxWindow>(&dialog, "HelpButton")->ProcessWindowEvent(event);
    EXPECT_EQ(host.topics, std::vector<std::string>{"jek_freedb_select_disc"});
}

TEST_F(FreeDBSelectDiscDialogGuiTest, TheLookupsChoiceEndsWithNoneWhenAborted) {
    CFreeDB lookup(&host, nullptr);
    CWhenModal<CFreeDBSelectDiscDialog> abort([&](CFreeDBSelectDiscDialog& open) {
        EXPECT_EQ(open.GetList()->GetItemCount(), 2);
        // Called from inside the choice's own modal loop. It ends the dialog, and selectDisc then
        // returns null as it would for a cancel.
        lookup.abortSelection();
    });
    EXPECT_FALSE(lookup.selectDisc(Matches({Match("rock", "A"), Match("rock", "B")}), true));
    EXPECT_TRUE(abort.ran);
    // Outside a choice nothing is open to end.
    lookup.abortSelection();

    // Without an abort, the lookup hands the dialog's choice on and the dialog goes.
    const auto wanted = Match("jazz", "B");
    // The same lookup is used again, so neither the abort before nor the one made with nothing
    // open may carry over into this choice.
    CWhenModal<CFreeDBSelectDiscDialog> choose([&](CFreeDBSelectDiscDialog& open) {
        Choose(*open.GetList(), 1);
        Ok(open);
    });
    EXPECT_EQ(lookup.selectDisc(Matches({Match("rock", "A"), wanted}), true).get(), wanted.get());
    // The toolkit deletes a destroyed top-level window only once events are handled again, so they
    // are run before the search for a dialog left behind.
    testing::Settle();
    for (wxWindow* window : wxTopLevelWindows) {
        EXPECT_EQ(dynamic_cast<CFreeDBSelectDiscDialog*>(window), nullptr);
    }
}

}  // namespace
}  // namespace jek
