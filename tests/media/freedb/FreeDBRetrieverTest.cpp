// Whole lookups against scripted servers of the protocol on 127.0.0.1, with a handler that
// records what it is told and chooses as the test decides.
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <string>
#include <vector>

#include "media/freedb/FreeDBInfoRetriever.h"
#include "tests/foundation/platform/net/NetLibrary.h"
#include "tests/media/freedb/FreeDBTestSupport.h"

namespace freedb {
namespace {

using testing::CTestHandler;
using testing::httpReply;
using testing::ScriptedServer;
using testing::text;
using tolv::P;

// The body expected for the disc of newRetriever(). Track starts 0 and 15000 are sent as 150 and
// 15150. At 75 frames a second these are 2 and 202 seconds, whose digits add up to 6; the disc
// ends at frame 45000, which is 600 seconds or hex 258; with 2 tracks the ID is 06025802.
const std::string QueryBody =
    "cmd=cddb+query+06025802+2+150+15150+600&hello=anon+anon+QuoravelVellumor+1.01&proto=6";

// The ID is passed as text so that leading zeros are part of the comparison: 0000abcd must go out
// with all eight digits.
std::string readBody(const std::string& category, const std::string& id) {
    return "cmd=cddb+read+" + category + "+" + id +
           "&hello=anon+anon+QuoravelVellumor+1.01&proto=6";
}

// Already a complete HTTP reply, so scripts use it as it stands. Its album, artist and two tracks
// are what every successful lookup below is checked against.
const std::string Entry = httpReply(
    "210 rock 7a0b9c0d CD database entry follows\r\nDTITLE=Band / The Album\r\n"
    "TTITLE0=First\r\nTTITLE1=Second\r\n.\r\n");

class FreeDBRetrieverTest : public ::testing::Test {
protected:
    // Gives the retriever whatever handler the fixture holds at this moment, so a test that wants
    // a fresh handler must replace it first. The tests also set their server list before calling
    // this.
    P<CFreeDBInfoRetriever> newRetriever() {
        const P<CFreeDBDiscInfo> disc = tolv::newObject<CFreeDBDiscInfo>();
        disc->addTrack(0, 15000);
        // The second number is a length and not an end: 15000 plus 30000 gives the 45000 frames
        // behind the 600 seconds in QueryBody.
        disc->addTrack(15000, 30000);
        // Comes after the last track, because the disc ID depends on all the offsets and on the
        // total length.
        disc->calculate();
        return tolv::newObject<CFreeDBInfoRetriever>(*disc, "QuoravelVellumor", "1.01",
                                                     handler.get());
    }
    // Calls work() until it reports the end, then once more to show that a finished lookup stays
    // finished. A failing ASSERT leaves only this function, so the calling test goes on with its
    // own checks.
    static void run(CFreeDBInfoRetriever& retriever) {
        ASSERT_TRUE(tolv::testing::driveUntil([&] { return retriever.work(); }));
        EXPECT_EQ(retriever.getState(), CFreeDBInfoRetriever::Finished);
        EXPECT_TRUE(retriever.work());
    }

    testing::CleanEnvironment environment;
    // Declared before the handler and so destroyed after it; retrievers and servers are locals of
    // the test bodies and are gone before either.
    tolv::testing::NetLibrary library;
    P<CTestHandler> handler = tolv::newObject<CTestHandler>();
};

TEST_F(FreeDBRetrieverTest, TheBuiltInServerIsTheDefault) {
    const P<tolv::IArray> servers = newServerURIArray();
    ASSERT_EQ(servers->getCount(), 1);
    const P<tolv::IURI> uri = tolv::queryInterface<tolv::IURI>(servers->get(0));
    EXPECT_EQ(text(uri->toString()), std::string("//") + DefaultServerHost + ":80");
    // The given list replaces the built-in server and is not added to it, hence 2 and not 3.
    setServers({{"a.example.org", 8880}, {"b.example.org", 80}});
    EXPECT_EQ(newServerURIArray()->getCount(), 2);
    // An empty list does not mean "no servers": it brings the built-in one back.
    setServers({});
    EXPECT_EQ(newServerURIArray()->getCount(), 1);
}

TEST_F(FreeDBRetrieverTest, LookupsWithOneServer) {
    struct Row {
        const char* name;
        // Bare protocol text; the loop wraps it into an HTTP reply. The read reply below must come
        // wrapped already.
        std::string queryReply{};
        std::string readReply{};
        // Index of the match the handler chooses; -1 chooses none.
        int pick = -1;
        bool throwOnSelect = false;
        // What the handler is asked: the titles offered and whether they are exact; none when
        // no choice is expected.
        std::vector<CTestHandler::Choice> choices{};
        std::string readRequest{};  // empty when nothing is read
        bool result = false;
        // Stays false when the user makes no choice, when the handler throws and when the disc is
        // unknown: these end a lookup without a result but not with an error.
        bool hasError = false;
        std::string errorText{};
        // Contexts of the errors told to the handler, in order. A throwing handler leaves one here
        // although the retriever itself keeps no error.
        std::vector<std::string> errorContexts{};
        // How often the handler is told that the lookup was given up, which happens when no match
        // is chosen, even from an empty list.
        int aborts = 0;
    };
    // Two titles that are not alike: "live" has 4 letters and "liveatthearena" 14, a ratio of 3.5
    // where 2 is the limit. The handler therefore has to be asked.
    const std::string live =
        "210 Found\r\nrock 11111111 Band / Live\r\n"
        "blues 22222222 Band / Live at the Arena\r\n.\r\n";
    // Exact matches that are all alike need no question, and the first one is read. A 211 answer
    // leads to a question even with a single match, since it is only close. Titles without any
    // letters cannot be compared, so they count as different and the handler decides.
    const Row rows[] = {
        {.name = "200, one match",
         .queryReply = "200 rock 7a0b9c0d Band / The Album\r\n",
         .readReply = Entry,
         .readRequest = readBody("rock", "7a0b9c0d"),
         .result = true},
        {.name = "210, one match",
         .queryReply = "210 Found\r\nsoundtrack 0000abcd Band / The Album\r\n.\r\n",
         .readReply = Entry,
         .readRequest = readBody("soundtrack", "0000abcd"),
         .result = true},
        {.name = "210, all alike",
         .queryReply = "210 Found\r\nmisc 33333333 Band / Greatest Hits\r\n"
                       "rock 11111111 Band / Greatest Hits!\r\n"
                       "blues 22222222 Other / The Greatest Hits\r\n.\r\n",
         .readReply = Entry,
         .readRequest = readBody("misc", "33333333"),
         .result = true},
        {.name = "210, not alike",
         .queryReply = live,
         .readReply = Entry,
         .pick = 1,
         .choices = {{{"Band / Live", "Band / Live at the Arena"}, true}},
         .readRequest = readBody("blues", "22222222"),
         .result = true},
        {.name = "210, no letters",
         .queryReply = "210 Found\r\nrock 11111111 Band / !!!\r\nrock 22222222 Band / ???\r\n.\r\n",
         .readReply = Entry,
         .pick = 0,
         .choices = {{{"Band / !!!", "Band / ???"}, true}},
         .readRequest = readBody("rock", "11111111"),
         .result = true},
        {.name = "211, one match",
         .queryReply = "211 close matches\r\nrock 7a0b9c0d Band / The Album\r\n.\r\n",
         .readReply = Entry,
         .pick = 0,
         .choices = {{{"Band / The Album"}, false}},
         .readRequest = readBody("rock", "7a0b9c0d"),
         .result = true},
        {.name = "210, empty",
         .queryReply = "210 Found\r\n.\r\n",
         .choices = {{{}, true}},
         .aborts = 1},
        {.name = "no choice",
         .queryReply = live,
         .choices = {{{"Band / Live", "Band / Live at the Arena"}, true}},
         .aborts = 1},
        {.name = "a throwing handler",
         .queryReply = live,
         .throwOnSelect = true,
         .choices = {{{"Band / Live", "Band / Live at the Arena"}, true}},
         .errorContexts = {"CFreeDBInfoRetriever: show select disc dialog"}},
        {.name = "no match", .queryReply = "202 No match\r\n"},
        {.name = "a failing query",
         .queryReply = "409 No handshake\r\n",
         .hasError = true,
         .errorText = "The server returned an invalid reply.",
         .errorContexts = {"CFreeDBInfoRetriever: work"}},
        {.name = "a failing read",
         .queryReply = "200 rock 7a0b9c0d Band / The Album\r\n",
         .readReply = httpReply("401 rock 7a0b9c0d No such CD entry in database.\r\n"),
         .readRequest = readBody("rock", "7a0b9c0d"),
         .hasError = true,
         .errorText = "The server returned an error message (code 401).",
         .errorContexts = {"CFreeDBInfoRetriever: work"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Choices, errors and aborts add up in the handler, so each row needs a new one, made
        // before the retriever that takes it.
        handler = tolv::newObject<CTestHandler>();
        handler->pick = row.pick;
        handler->throwOnSelect = row.throwOnSelect;
        // The second reply is there for rows that read an entry; the others must end without
        // asking for it, which the count of bodies shows.
        ScriptedServer server({httpReply(row.queryReply), row.readReply});
        setServers({server.entry()});
        const P<CFreeDBInfoRetriever> retriever = newRetriever();
        run(*retriever);

        const std::vector<std::string> bodies = server.bodies();
        // Guards the access to the first body, as a lookup that sent nothing would leave the list
        // empty.
        ASSERT_GE(bodies.size(), 1u);
        EXPECT_EQ(bodies[0], QueryBody);
        if (row.readRequest.empty()) {
            EXPECT_EQ(bodies.size(), 1u);
        } else {
            ASSERT_EQ(bodies.size(), 2u);
            EXPECT_EQ(bodies[1], row.readRequest);
        }
        // The sizes must agree before the loop uses one index for both lists.
        ASSERT_EQ(handler->choices.size(), row.choices.size());
        for (std::size_t i = 0; i < row.choices.size(); ++i) {
            EXPECT_EQ(handler->choices[i].titles, row.choices[i].titles);
            EXPECT_EQ(handler->choices[i].exact, row.choices[i].exact);
        }
        const P<CAudioCDInfo> result = retriever->getAudioCDInfo();
        EXPECT_EQ(static_cast<bool>(result), row.result);
        if (result) {
            // These values come from the entry that was read, not from the title of the match,
            // which differs in several rows.
            EXPECT_EQ(text(result->getTitle()), "The Album");
            EXPECT_EQ(text(result->getArtist()), "Band");
            ASSERT_EQ(result->getTrackCount(), 2);
            EXPECT_EQ(text(result->getTrack(1)->getTitle()), "Second");
        }
        EXPECT_EQ(retriever->getHasError(), row.hasError);
        EXPECT_EQ(text(retriever->getErrorText()), row.errorText);
        // The handler hears the same failure the retriever keeps.
        if (row.hasError) {
            ASSERT_FALSE(handler->errors.empty());
            // The last error is the one that ended the lookup, so it must carry the text the
            // retriever returns.
            EXPECT_EQ(handler->errors.back().message, row.errorText);
        }
        std::vector<std::string> contexts;
        for (const CTestHandler::Error& e : handler->errors) contexts.push_back(e.context);
        // Comparing whole lists catches an error told twice or in the wrong order as well as a
        // missing one.
        EXPECT_EQ(contexts, row.errorContexts);
        EXPECT_EQ(handler->aborts, row.aborts);
    }
}

// The query fails on the first server and is answered by the second; the first read goes to the
// server that answered, a failed read to the next one, wrapping around to the first.
TEST_F(FreeDBRetrieverTest, FailedCommandsMoveOnToTheNextServer) {
    // Two requests reach this server: the query, which it fails, and much later the read that has
    // wrapped around to it.
    ScriptedServer first({httpReply("", "500 Internal Server Error"), Entry});
    // Answers the query, so it gets the first read too; its 402 then sends the read on to the
    // third server.
    ScriptedServer second(
        {httpReply("200 rock 7a0b9c0d Band / The Album\r\n"), httpReply("402 Server error.\r\n")});
    ScriptedServer third({httpReply("", "404 Not Found")});
    setServers({first.entry(), second.entry(), third.entry()});
    const P<CFreeDBInfoRetriever> retriever = newRetriever();
    run(*retriever);

    const std::string read = readBody("rock", "7a0b9c0d");
    EXPECT_EQ(first.bodies(), (std::vector<std::string>{QueryBody, read}));
    EXPECT_EQ(second.bodies(), (std::vector<std::string>{QueryBody, read}));
    // The third server sees no query, because a query stops at the first server that answers it.
    EXPECT_EQ(third.bodies(), (std::vector<std::string>{read}));
    ASSERT_TRUE(retriever->getAudioCDInfo());
    EXPECT_EQ(text(retriever->getAudioCDInfo()->getTitle()), "The Album");
    // Failures on the way are forgotten once a later server delivers the entry.
    EXPECT_FALSE(retriever->getHasError());
    // The two HTTP failures were exceptions; the server's error answer was not.
    ASSERT_EQ(handler->errors.size(), 2u);
    EXPECT_EQ(handler->errors[0].message,
              "The freedb server has answered with an HTTP error response (500 Internal Server "
              "Error).");
    EXPECT_EQ(handler->errors[1].message,
              "The freedb server has answered with an HTTP error response (404 Not Found).");
}

TEST_F(FreeDBRetrieverTest, TheLastFailureEndsTheLookup) {
    // Fails at the HTTP level, which raises an exception, while the second server answers properly
    // over HTTP but with an error code of the protocol. The two kinds reach the handler by
    // different ways.
    ScriptedServer first({httpReply("", "503 Service Unavailable")});
    ScriptedServer second({httpReply("409 No handshake\r\n")});
    setServers({first.entry(), second.entry()});
    const P<CFreeDBInfoRetriever> retriever = newRetriever();
    run(*retriever);
    // Each server is asked exactly once: when the last one has failed, the query does not start
    // again at the first.
    EXPECT_EQ(first.bodies().size(), 1u);
    EXPECT_EQ(second.bodies().size(), 1u);
    EXPECT_FALSE(retriever->getAudioCDInfo());
    EXPECT_TRUE(retriever->getHasError());
    // The text is that of the last server's failure; the 503 from the first is no longer in it.
    EXPECT_EQ(text(retriever->getErrorText()), "The server returned an invalid reply.");
    // The first server's exception and the lookup's end, each told once.
    ASSERT_EQ(handler->errors.size(), 2u);
    EXPECT_EQ(handler->errors[0].context, "CFreeDBCommand: work");
    EXPECT_EQ(handler->errors[1].context, "CFreeDBInfoRetriever: work");
    EXPECT_EQ(handler->errors[1].message, "The server returned an invalid reply.");
}

// A lookup that ends on a command's exception tells the handler once, not again at its end.
TEST_F(FreeDBRetrieverTest, AFailureThatWasAnExceptionIsToldOnce) {
    ScriptedServer only({httpReply("", "500 Internal Server Error")});
    setServers({only.entry()});
    const P<CFreeDBInfoRetriever> retriever = newRetriever();
    run(*retriever);
    EXPECT_FALSE(retriever->getAudioCDInfo());
    EXPECT_TRUE(retriever->getHasError());
    ASSERT_EQ(handler->errors.size(), 1u);
    // The context is that of the command, where the exception arose; a second entry from the
    // retriever would repeat the same failure.
    EXPECT_EQ(handler->errors[0].context, "CFreeDBCommand: work");
    EXPECT_EQ(handler->errors[0].message, text(retriever->getErrorText()));
}

TEST_F(FreeDBRetrieverTest, AbortEndsARunningLookup) {
    // A server that answers nothing until the client goes away.
    const tolv::testing::LoopbackServer mute([](int fd) { tolv::testing::receiveAll(fd); });
    setServers({{"127.0.0.1", mute.port()}});
    const P<CFreeDBInfoRetriever> retriever = newRetriever();
    // One step starts the query but cannot finish it, since the server stays silent; this makes
    // sure that the abort meets a running lookup.
    EXPECT_FALSE(retriever->work());
    EXPECT_EQ(retriever->getState(), CFreeDBInfoRetriever::Querying);
    retriever->abort();
    EXPECT_TRUE(retriever->work());
    EXPECT_FALSE(retriever->getAudioCDInfo());
    // An abort leaves neither a result nor an error, whereas cancel() in the next test leaves an
    // error text.
    EXPECT_FALSE(retriever->getHasError());
    // This count belongs to a choice not made; a caller who aborts the lookup is not told about it
    // through the handler.
    EXPECT_EQ(handler->aborts, 0);
}

// The user's cancel closes the connection at once, asks no further server and leaves the
// cancellation text; a lookup that is over is not changed by it.
TEST_F(FreeDBRetrieverTest, CancelEndsARunningLookupAtOnce) {
    // The server's callback sets these flags while the test body is still running, hence the
    // atomics.
    std::atomic<bool> asked{false};
    std::atomic<bool> closed{false};
    {
        const tolv::testing::LoopbackServer mute([&](int fd) {
            tolv::testing::receiveRequest(fd);
            asked = true;
            char byte = 0;
            // recv returns 0 only when the other side has closed the connection in order. If
            // nothing happens before the wait ends, the second half is not run and the flag stays
            // false.
            closed = tolv::testing::waitFor(fd, POLLIN) && ::recv(fd, &byte, 1, 0) == 0;
        });
        // Ready to answer, so that an empty list of bodies proves the lookup did not move on after
        // the cancel.
        const ScriptedServer next({httpReply("202 No match\r\n")});
        setServers({{"127.0.0.1", mute.port()}, next.entry()});
        const P<CFreeDBInfoRetriever> retriever = newRetriever();
        // Drives the lookup until the server has the whole request, so the cancel comes while the
        // reply is awaited. Up to then work() must never report the end.
        ASSERT_TRUE(tolv::testing::driveUntil([&] {
            EXPECT_FALSE(retriever->work());
            return asked.load();
        }));
        retriever->cancel();
        EXPECT_TRUE(retriever->work());
        EXPECT_FALSE(retriever->getAudioCDInfo());
        EXPECT_TRUE(retriever->getHasError());
        EXPECT_EQ(text(retriever->getErrorText()), "The operation has been aborted");
        EXPECT_TRUE(next.bodies().empty());
        EXPECT_EQ(handler->aborts, 0);
    }
    // Checked after the block because leaving it destroys the server whose callback writes the
    // flag.
    EXPECT_TRUE(closed);

    // The second half cancels a lookup that has already ended with "no match", a result without an
    // error; the cancel must not put its text there afterwards.
    ScriptedServer server({httpReply("202 No match\r\n")});
    setServers({server.entry()});
    const P<CFreeDBInfoRetriever> done = newRetriever();
    run(*done);
    done->cancel();
    EXPECT_FALSE(done->getHasError());
    EXPECT_EQ(text(done->getErrorText()), "");
}

// Needs no fixture: the comparison works on two descriptions alone, without servers or a handler.
TEST(FreeDBTitleTest, SimilarTitles) {
    struct Row {
        const char* first;
        const char* second;
        bool alike;
    };
    // The part after " / " is compared, or the whole text if there is no separator, ignoring case,
    // blanks and punctuation. Length alone is not enough: "ab" and "ba" have a ratio of 1 but
    // neither contains the other. "abcde" contains "ab", but 5 to 2 is 2.5 and so too long.
    const Row rows[] = {
        {"Band / Greatest Hits", "Band / Greatest Hits!", true},
        {"Band / Greatest Hits", "Other / The Greatest Hits", true},
        {"Band / Live", "Band / Live at the Arena", false},
        // Ratios of exactly 2 and 0.5 pass.
        {"abcd", "ab", true},
        {"ab", "abcd", true},
        {"abcde", "ab", false},
        {"A / !!!", "A / ???", false},
        {"A / ab", "A / ba", false},
        {"\xC4RGER", "\xE4rger", true},
        {"No separator", "nosep arator", true},
    };
    for (const Row& row : rows) {
        // Category and ID differ between the two on purpose, as only the titles may decide.
        const P<CFreeDBDiscDesc> a = tolv::newObject<CFreeDBDiscDesc>("rock", 1, row.first);
        const P<CFreeDBDiscDesc> b = tolv::newObject<CFreeDBDiscDesc>("misc", 2, row.second);
        EXPECT_EQ(CFreeDBInfoRetriever::isSimilarTitle(*a, *b), row.alike)
            << row.first << " | " << row.second;
    }
    // Digits and a leading "The" are kept, while blanks, the comma, the full stop and the brackets
    // go. Lower case reaches beyond ASCII: the byte C4 is Ä and comes out as ä, C3 A4 in UTF-8.
    EXPECT_EQ(text(CFreeDBInfoRetriever::normalizeTitle("The Greatest Hits, Vol. 2 (\xC4)")),
              "thegreatesthitsvol2\xC3\xA4");
}

}  // namespace
}  // namespace freedb
