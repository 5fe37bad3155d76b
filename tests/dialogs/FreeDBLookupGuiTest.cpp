// The CD-database lookup of an audio disc image against scripted servers on the loopback, alone
// and through the content page's import.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <utility>

#include "controls/ResourceControls.h"
#include "dialogs/FreeDB.h"
#include "dialogs/FreeDBSelectDiscDialog.h"
#include "tests/dialogs/MediaDialogsFixture.h"
#include "tests/foundation/platform/net/NetLibrary.h"
#include "tests/media/freedb/FreeDBTestSupport.h"
#include "tests/pages/ContentPageFixture.h"
#include "wxutil/StatusDisplay.h"

// The display's own calls last: its headers define names the toolkit's headers use.
#include "tests/support/DisplayTypist.h"

namespace jek {
namespace {

using freedb::testing::httpReply;
using freedb::testing::ScriptedServer;
using testing::CWhenModal;

// Status displays that record what they are told; `alive` counts the displays not yet gone.
class CRecordedStatus : public IStatusDisplayProvider {
public:
    // Each display keeps a reference to its provider and counts itself there in constructor and
    // destructor, so the provider has to outlive the displays it hands out.
    struct Display : IStatusDisplay {
        explicit Display(CRecordedStatus& owner) : owner(owner) { ++owner.alive; }
        ~Display() override { --owner.alive; }
        void SetRange(int) override {}
        void SetValue(int) override {}
        void SetLabel(const wxString& label) override {
            // A label equal to the last one recorded is dropped, so the list holds the changes of
            // state and not how often the same text was set. A, A, B, A is recorded as A, B, A.
            if (owner.labels.empty() || owner.labels.back() != label.utf8_string()) {
                owner.labels.push_back(label.utf8_string());
            }
        }
        void Show(bool show) override { owner.shows.push_back(show); }
        CRecordedStatus& owner;
    };
    std::unique_ptr<IStatusDisplay> ShowStatus(wxWindow*, const wxString& label,
                                               const wxString& bitmapName, bool) override {
        // The bitmap's name picks out the lookup's display. Any other request gets null and leaves
        // no trace, so the counts and labels here belong to the lookup alone.
        if (bitmapName == wxS("24x24_FreeDB.png")) {
            labels.push_back(label.utf8_string());
            auto display = std::make_unique<Display>(*this);
            // The member is emptied before the call, so a display shown from inside the callback
            // cannot start it a second time. By then the new display is already counted and its
            // first label recorded.
            if (shown) std::exchange(shown, nullptr)();
            return display;
        }
        return nullptr;
    }
    int alive = 0;
    std::vector<std::string> labels;
    std::vector<bool> shows;
    // Runs once, when the next window shows.
    std::function<void()> shown;
};

// The read reply of an entry with the disc title and that many track titles.
std::string EntryReply(int tracks, const std::string& trackPrefix = "Song ") {
    // Track numbers on the wire start at 0 and the titles at 1: two tracks give TTITLE0=Song 1 and
    // TTITLE1=Song 2. The line with the lone dot ends the entry.
    std::string body = "210 rock 0b0b0b0b CD database entry follows\r\nDTITLE=Band / The Album\r\n";
    for (int i = 0; i < tracks; ++i) {
        body += "TTITLE" + std::to_string(i) + "=" + trackPrefix + std::to_string(i + 1) + "\r\n";
    }
    return httpReply(body + ".\r\n");
}

// Code 200 carries its single match on the status line, so the lookup goes on to read the entry
// without asking the user.
const std::string OneMatch = httpReply("200 rock 0b0b0b0b Band / The Album\r\n");
// Code 210 is followed by a list up to the lone dot. The two rows differ in category and id, so
// the read request that follows tells which one was chosen.
const std::string TwoMatches = httpReply(
    "210 Found\r\nrock 11111111 Band / Live\r\nblues 22222222 Other / Studio Sessions\r\n.\r\n");

// Waits until the client goes away, answering nothing.
void StayMute(int fd) {
    // The client's own exchange timeout is what ends this wait, so the tests that use it set a
    // short one first.
    tolv::testing::receiveAll(fd);
}

// Members go in reverse order of declaration: the drives are destroyed before the folder that
// holds their image files. The recorded status is a member too, so it outlives the lookups, which
// are locals of the tests.
class FreeDBLookupGuiTest : public testing::CContentPageTest {
protected:
    void SetUp() override {
        CContentPageTest::SetUp();
        SetStatusDisplayProvider(&status);
    }
    void TearDown() override {
        // The provider was registered as a bare pointer to a member of this fixture, so it is
        // withdrawn before the base is torn down and the member goes.
        SetStatusDisplayProvider(nullptr);
        CContentPageTest::TearDown();
    }
    // The opened disc of a fresh image of that many tracks without titles.
    tolv::P<CFerrokDisc> OpenImage(int tracks) {
        // The list of the drives before goes first: it takes its variable with it.
        drives.reset();
        // The counter gives each image a name of its own, disc1, disc2 and so on, so a test that
        // opens several never writes over an earlier one.
        drives = std::make_unique<testing::CImageDrives>(std::vector<std::string>{
            testing::AudioImage(folder, "disc" + std::to_string(++images), tracks)});
        const int count = drives->ferrok->GetDriveCount();
        if (count < 1) return {};
        // The last drive of the list is taken as the image's. With no drive, or a drive that opens
        // nothing, the result is null, which the callers have to check.
        const tolv::P<CFerrokDrive> drive = drives->ferrok->GetDrive(count - 1);
        tolv::P<CFerrokDisc> disc = drive ? drive->OpenDisc() : tolv::P<CFerrokDisc>();
        // The contents are read here because the tests look at the item count and the titles
        // straight away.
        if (disc) disc->ReadContents();
        return disc;
    }
    std::vector<std::string> TitlesOf(CFerrokDisc& disc) {
        std::vector<std::string> titles;
        for (int i = 0; i < disc.GetItemCount(); ++i) {
            titles.push_back(disc.GetItem(i)->GetTitle().utf8_string());
        }
        return titles;
    }

    freedb::testing::CleanEnvironment environment;
    tolv::testing::NetLibrary library;
    CRecordedStatus status;
    testsupport::TemporaryFolder folder;
    std::unique_ptr<testing::CImageDrives> drives;
    int images = 0;
};

TEST_F(FreeDBLookupGuiTest, TheAnswersTitlesReplaceTheDiscsAsFarAsBothGo) {
    // The disc has 13 tracks, and the smaller count wins. With 12 answers the thirteenth track
    // keeps its own title; with 14 the last answer has no track to go to and is dropped.
    const struct {
        int answered;
        int renamed;
    } cases[] = {{12, 12}, {14, 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answered);
        const tolv::P<CFerrokDisc> disc = OpenImage(13);
        ASSERT_TRUE(disc);
        ASSERT_EQ(disc->GetItemCount(), 13);
        ASSERT_FALSE(disc->HasTitles());
        // One reply for each request, in order: first the query, then the read of the entry. The
        // server must exist before it can be named as the one to ask.
        ScriptedServer server({OneMatch, EntryReply(c.answered)});
        freedb::setServers({server.entry()});
        // The recorder is shared by both rounds, so the first round's labels have to go before the
        // check of the first label below.
        status.labels.clear();

        CFreeDB lookup(&host, frame);
        EXPECT_TRUE(lookup.Lookup(*disc));
        EXPECT_EQ(disc->GetTitle(), wxS("The Album"));
        const std::vector<std::string> titles = TitlesOf(*disc);
        for (int i = 0; i < 13; ++i) {
            // The disc's own titles count from 0 and the answered ones from 1. In the round with
            // 12 answers, index 11 reads Song 12 and index 12 still reads Track 12.
            EXPECT_EQ(titles[static_cast<std::size_t>(i)], i < c.renamed
                                                               ? "Song " + std::to_string(i + 1)
                                                               : "Track " + std::to_string(i))
                << i;
        }
        // A fast server may end a state within the step that enters it, before its label shows:
        // the labels that show follow the states' order.
        const std::vector<std::string> all = {"Accessing FreeDB", "Querying", "Retrieving data"};
        ASSERT_FALSE(status.labels.empty());
        EXPECT_EQ(status.labels[0], all[0]);
        // Each search starts where the last one ended, so a label may be skipped but not come
        // back. After Retrieving data, a Querying would not be found, and the search would stand
        // at the end for the rest.
        auto next = all.begin() + 1;
        for (std::size_t i = 1; i < status.labels.size(); ++i) {
            next = std::find(next, all.end(), status.labels[i]);
            EXPECT_NE(next, all.end()) << status.labels[i];
        }
        // The lookup object still exists here, so the display must have gone with the end of the
        // call and not with the destructor.
        EXPECT_EQ(status.alive, 0);
        EXPECT_TRUE(prompts.messages.empty());
        ASSERT_EQ(server.bodies().size(), 2u);
        EXPECT_NE(server.bodies()[0].find("QuoravelVellumor+1.01"), std::string::npos);
    }
}

TEST_F(FreeDBLookupGuiTest, TwoMatchesAreChosenBetweenWithTheFrameHidden) {
    const tolv::P<CFerrokDisc> disc = OpenImage(2);
    ASSERT_TRUE(disc);
    ScriptedServer server({TwoMatches, EntryReply(2)});
    freedb::setServers({server.entry()});
    // Set up before the lookup starts, because the lookup does not return while its dialog is
    // open.
    CWhenModal<CFreeDBSelectDiscDialog> choose([](CFreeDBSelectDiscDialog& open) {
        EXPECT_EQ(open.GetList()->GetItemCount(), 2);
        // The second row is taken because the first is selected when the dialog opens: a lookup
        // that ignored the choice would read the first entry.
        open.GetList()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        wxCommandEvent ok(wxEVT_BUTTON, XRCID("OkButton"));
        FindControl<wxWindow>(&open, "OkButton")->ProcessWindowEvent(ok);
    });
    CFreeDB lookup(&host, frame);
    EXPECT_TRUE(lookup.Lookup(*disc));
    EXPECT_TRUE(choose.ran);
    // The display is hidden once for the choice and shown again once for the read that follows.
    EXPECT_EQ(status.shows, (std::vector<bool>{false, true}));
    ASSERT_EQ(server.bodies().size(), 2u);
    EXPECT_NE(server.bodies()[1].find("cddb+read+blues+22222222"), std::string::npos);
    EXPECT_EQ(TitlesOf(*disc), (std::vector<std::string>{"Song 1", "Song 2"}));
}

// Return pressed while the database has not answered yet, the user's window having the keyboard:
// the choice among the matches that come afterwards shows and waits for the user. The Return,
// held back by the lookup's pumps, chose the first match before the choice could be seen.
TEST_F(FreeDBLookupGuiTest, AReturnDuringTheLookupLeavesTheChoiceToTheUser) {
    // The typed key goes to whichever window has the keyboard, so the frame must be active before
    // anything is pressed.
    frame->Raise();
    ASSERT_TRUE(testing::WaitFor([&] { return frame->IsActive(); }));
    const tolv::P<CFerrokDisc> disc = OpenImage(2);
    ASSERT_TRUE(disc);
    // The server answers the query only once the Return has been given.
    std::promise<void> given;
    // What the server's handler refers to is declared before the server, so it is still there
    // until the server has gone.
    std::shared_future<void> late = given.get_future().share();
    std::mutex served;
    std::vector<std::string> bodies;
    const std::string replies[] = {
        httpReply("210 Found\r\nrock 11111111 Band / Live\r\nblues 22222222 Other / Studio "
                  "Sessions\r\njazz 33333333 Third / Takes\r\n.\r\n"),
        EntryReply(2)};
    tolv::testing::LoopbackServer server(
        [&](int fd) {
            const std::string request = tolv::testing::receiveRequest(fd);
            std::size_t count = 0;
            {
                // The lock covers only the list of bodies. It is released before the wait below,
                // and the count is carried out in a local.
                const std::lock_guard lock(served);
                // The body starts after the blank line that ends the headers, four characters past
                // the place found.
                bodies.push_back(request.substr(request.find("\r\n\r\n") + 4));
                count = bodies.size();
            }
            // Only the first request, the query, is held back. The wait has a limit, so a Return
            // that is never given fails the test instead of hanging it.
            if (count == 1) late.wait_for(testing::GuardLeft(testing::Guard::Condition));
            tolv::testing::sendAll(fd, replies[count - 1]);
        },
        2);
    freedb::setServers({{"127.0.0.1", server.port()}});
    testing::CDisplayTypist user;
    // Runs inside the lookup, as its display appears. The typist is waited for before the promise
    // is kept, so the matches cannot arrive ahead of the Return. A promise can be kept only once,
    // which fits a callback that runs once.
    status.shown = [&] {
        user.Press({{XK_Return, {}}}, std::chrono::milliseconds(0));
        user.Wait();
        given.set_value();
    };
    bool stood = false;
    CWhenModal<CFreeDBSelectDiscDialog> choose([&](CFreeDBSelectDiscDialog& open) {
        // Events still pending are handled first. A Return left over from the lookup would have
        // closed the dialog by the time its state is read.
        testing::Settle();
        stood = open.IsModal();
        if (!stood) return;
        EXPECT_EQ(open.GetList()->GetItemCount(), 3);
        open.GetList()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        wxCommandEvent ok(wxEVT_BUTTON, XRCID("OkButton"));
        FindControl<wxWindow>(&open, "OkButton")->ProcessWindowEvent(ok);
    });
    CFreeDB lookup(&host, frame);
    EXPECT_TRUE(lookup.Lookup(*disc));
    EXPECT_TRUE(choose.ran && stood) << "the Return given during the lookup chose";
    const std::lock_guard lock(served);
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_NE(bodies[1].find("cddb+read+blues+22222222"), std::string::npos) << bodies[1];
    EXPECT_EQ(TitlesOf(*disc), (std::vector<std::string>{"Song 1", "Song 2"}));
}

TEST_F(FreeDBLookupGuiTest, NoAnswerLeavesTheDiscsTitles) {
    const tolv::P<CFerrokDisc> disc = OpenImage(3);
    ASSERT_TRUE(disc);
    // A title of its own makes it visible that neither failure clears or replaces it.
    disc->SetTitle(wxS("Own"));
    {
        SCOPED_TRACE("no match");
        // No match is an answer and not a failure: the lookup returns false but shows no message.
        ScriptedServer server({httpReply("202 No match\r\n")});
        freedb::setServers({server.entry()});
        CFreeDB lookup(&host, frame);
        EXPECT_FALSE(lookup.Lookup(*disc));
        EXPECT_TRUE(prompts.messages.empty());
    }
    {
        SCOPED_TRACE("silent server");
        // The server takes the connection and never answers, so this limit decides how long the
        // lookup waits.
        freedb::setExchangeTimeout(std::chrono::milliseconds(300));
        tolv::testing::LoopbackServer server(StayMute);
        freedb::setServers({{"127.0.0.1", server.port()}});
        status.labels.clear();
        CFreeDB lookup(&host, frame);
        // The query never gets its answer, so the label for retrieving data must not appear.
        EXPECT_FALSE(lookup.Lookup(*disc));
        // The frame named the state the lookup waited in.
        EXPECT_EQ(status.labels, (std::vector<std::string>{"Accessing FreeDB", "Querying"}));
        // The failure is the user's to see, once.
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].caption, "Error");
        // Over the window the lookup runs for.
        EXPECT_EQ(prompts.messages[0].parent, frame);
    }
    EXPECT_EQ(disc->GetTitle(), wxS("Own"));
    EXPECT_EQ(TitlesOf(*disc), (std::vector<std::string>{"Track 0", "Track 1", "Track 2"}));
    EXPECT_EQ(status.alive, 0);
}

TEST_F(FreeDBLookupGuiTest, HostileRepliesEndWithoutAFrameLeft) {
    // None of these bytes form valid UTF-8: ff, fe and c0 never occur in it, and 80 and 81 are
    // continuation bytes without a lead byte.
    std::string invalid =
        "210 rock 0b0b0b0b entry\r\nDTITLE=Band / \xff\xfe\xc0\r\nTTITLE0=\x80\x81\r\n.\r\n";
    std::string many = "210 rock 0b0b0b0b entry\r\nDTITLE=Band / Many\r\n";
    for (int i = 0; i < 200; ++i) many += "TTITLE" + std::to_string(i) + "=T\r\n";
    // A title line of more than a million characters, text that is not UTF-8, and 200 titles for a
    // disc of three tracks.
    const std::string replies[] = {
        httpReply("210 rock 0b0b0b0b entry\r\nDTITLE=Band / " + std::string(1 << 20, 'x') +
                  "\r\n.\r\n"),
        httpReply(invalid),
        httpReply(many + ".\r\n"),
    };
    for (const std::string& reply : replies) {
        const tolv::P<CFerrokDisc> disc = OpenImage(3);
        ASSERT_TRUE(disc);
        ScriptedServer server({OneMatch, reply});
        freedb::setServers({server.entry()});
        CFreeDB lookup(&host, frame);
        // The result is left open on purpose of the check: a reply may be taken or refused, but
        // the call must return, leave no display and keep the three tracks.
        lookup.Lookup(*disc);
        EXPECT_EQ(status.alive, 0);
        EXPECT_EQ(disc->GetItemCount(), 3);
    }
}

// ---- the content page's import

TEST_F(FreeDBLookupGuiTest, TheImportPutsTheDatabasesTitlesIntoTheGrid) {
    // The host calls this when the import asks for a disc, so the image is made only then.
    host.insertDisc = [this](CFerrok&) { return OpenImage(3); };
    ScriptedServer server({OneMatch, EntryReply(3)});
    freedb::setServers({server.entry()});
    page->Enter(host.project.get());
    Press("ImportButton");
    EXPECT_EQ(host.discPrompts, 1);
    EXPECT_EQ(FindControl<wxTextCtrl>(page, "TitleTextCtrl")->GetValue(), wxS("The Album"));
    EXPECT_EQ(GridColumn(0), (std::vector<std::string>{"Song 1", "Song 2", "Song 3"}));
    // The reply holds no lengths, so these come from the image's own tracks.
    EXPECT_EQ(GridColumn(1), (std::vector<std::string>{"0:02", "0:02", "0:02"}));
    EXPECT_TRUE(page->IsChanged());
    EXPECT_FALSE(page->IsTypeChanged());
}

TEST_F(FreeDBLookupGuiTest, AFailedLookupImportsTheDiscsOwnTitles) {
    host.insertDisc = [this](CFerrok&) { return OpenImage(2); };
    freedb::setExchangeTimeout(std::chrono::milliseconds(300));
    // The lookup fails by its timeout, and the import carries on with the disc as it was read.
    tolv::testing::LoopbackServer server(StayMute);
    freedb::setServers({{"127.0.0.1", server.port()}});
    page->Enter(host.project.get());
    Press("ImportButton");
    EXPECT_EQ(GridColumn(0), (std::vector<std::string>{"Track 0", "Track 1"}));
    EXPECT_EQ(status.alive, 0);
}

TEST_F(FreeDBLookupGuiTest, ADeadDriveKeepsTheTable) {
    host.project->GetContent()->AddItem(CContentItem::NewInstance());
    host.project->GetContent()->GetItem(0)->SetTitle(wxS("Kept"));
    host.project->GetContent()->GetItem(0)->SetPresent(DataTitle, true);
    page->Enter(host.project.get());
    // The image goes after the drives were listed: the drive opens no disc.
    host.insertDisc = [this](CFerrok&) -> tolv::P<CFerrokDisc> {
        // As in OpenImage, the old list goes before the new one is made.
        drives.reset();
        drives = std::make_unique<testing::CImageDrives>(
            std::vector<std::string>{testing::AudioImage(folder, "gone", 2)});
        const int count = drives->ferrok->GetDriveCount();
        // The count was taken first, so the drive stays listed although its files are gone.
        std::filesystem::remove(folder.path("gone.cue"));
        std::filesystem::remove(folder.path("gone.bin"));
        const tolv::P<CFerrokDrive> drive = drives->ferrok->GetDrive(count - 1);
        return drive ? drive->OpenDisc() : tolv::P<CFerrokDisc>();
    };
    // A question on the way would be answered Yes, so the kept row cannot be put down to a
    // refusal.
    prompts.answers = {wxID_YES};
    Press("ImportButton");
    EXPECT_EQ(host.discPrompts, 1);
    EXPECT_EQ(GridColumn(0), std::vector<std::string>{"Kept"});
}

}  // namespace
}  // namespace jek
