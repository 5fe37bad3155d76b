// The query and read replies as the commands parse them, fed in as whole bodies without a
// network, and the command texts the commands send.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/core/URI.h"
#include "foundation/platform/LogManager.h"
#include "media/freedb/FreeDBQueryCommand.h"
#include "media/freedb/FreeDBReadCommand.h"
#include "tests/foundation/platform/CaptureLog.h"
#include "tests/media/freedb/FreeDBTestSupport.h"

namespace freedb {
namespace {

using testing::CTestHandler;
using testing::text;
using tolv::P;

// Both commands report an unreadable reply with this same text, so the query rows and the read
// rows compare against one constant.
const char* const InvalidReply = "The server returned an invalid reply.";

class FreeDBReplyTest : public ::testing::Test {
protected:
    // Hands the whole body to takeReply in one call, with no work() call. A malformed reply must
    // finish the command too; failure shows only in the result code and the error text. The state
    // check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    P<CFreeDBQueryCommand> query(const std::string& reply) {
        const P<CFreeDBQueryCommand> command = tolv::newObject<CFreeDBQueryCommand>(
            *disc, "Client", "2.0", handler.get(), server.get());
        command->takeReply(reply.data(), static_cast<std::int32_t>(reply.size()));
        EXPECT_EQ(command->getState(), CFreeDBCommand::Finished);
        return command;
    }
    // Counterpart of query() for entries. Category and disc ID of the match belong to the request;
    // what the tests expect of the record comes from the reply they pass in.
    P<CFreeDBReadCommand> read(const std::string& reply) {
        const P<CFreeDBDiscDesc> match =
            tolv::newObject<CFreeDBDiscDesc>("rock", 0x7a0b9c0d, "Artist / Album");
        const P<CFreeDBReadCommand> command = tolv::newObject<CFreeDBReadCommand>(
            *match, "Client", "2.0", handler.get(), server.get());
        command->takeReply(reply.data(), static_cast<std::int32_t>(reply.size()));
        EXPECT_EQ(command->getState(), CFreeDBCommand::Finished);
        return command;
    }

    // Declared first, so it is set up before the disc, the server URI and the handler are made,
    // and is torn down after they are gone.
    testing::CleanEnvironment environment;
    // Stays without tracks: the reply tests never look at the query text this disc would produce.
    P<CFreeDBDiscInfo> disc = tolv::newObject<CFreeDBDiscInfo>();
    P<tolv::IURI> server = tolv::newURIFromText("//cddb.example.org:80");
    // Shared by every command a test creates, so one check at the end of a test covers all its
    // rows.
    P<CTestHandler> handler = tolv::newObject<CTestHandler>();
};

// A plain value copy of one match, so that whole lists can be compared with == and printed when
// they differ.
struct Match {
    std::string category;
    std::uint32_t id;
    std::string title;
    friend bool operator==(const Match&, const Match&) = default;
};

// The test framework finds this operator by argument lookup, so it has to stay in the namespace of
// Match. IDs are printed in hex as the replies write them, for example rock 1f "Hex"; std::dec
// puts the base back, since it would otherwise stick to the stream.
std::ostream& operator<<(std::ostream& out, const Match& m) {
    return out << m.category << ' ' << std::hex << m.id << std::dec << " \"" << m.title << '"';
}

// Copies by ascending index, so a comparison of the result checks the order of the matches as well
// as their content.
std::vector<Match> matchesOf(const CFreeDBQueryCommand& command) {
    std::vector<Match> matches;
    for (std::int32_t i = 0; i < command.getMatchCount(); ++i) {
        const P<CFreeDBDiscDesc> m = command.getMatch(i);
        // The braces reject a narrowing conversion, so the ID is cast explicitly to the unsigned
        // type of Match::id.
        matches.push_back({text(m->getCategory()), static_cast<std::uint32_t>(m->getDiscId()),
                           text(m->getTitle())});
    }
    return matches;
}

TEST_F(FreeDBReplyTest, QueryReplies) {
    struct Row {
        std::string reply;
        // 2 stands for the exact answers 200 and 210, 3 for the close matches of 211, 1 for a
        // clean "no match" and -1 for failure.
        std::int32_t result;
        // Compared only when the result is positive; in the failing rows it stays empty and is not
        // looked at.
        std::vector<Match> matches;
        // Compared only when the result is not positive.
        std::string error;
    };
    const std::vector<Match> two = {{"rock", 0x11111111, "A / One"},
                                    {"blues", 0x22222222, "B / Two"}};
    // Carries no closing "." line, so that a row can append one or leave it out; a list that
    // simply ends is accepted as well.
    const std::string list = "rock 11111111 A / One\r\nblues 22222222 B / Two\r\n";
    // The rows fix the limits of the parser. A bare LF ends a line as well as CRLF, a title may be
    // empty, and an ID may carry 0x but must fit 32 bits, which nine digits do not. Codes 409 and
    // 500 give the general text, while 201 and 250 are quoted by number.
    const Row rows[] = {
        {"200 rock 7a0b9c0d Artist / Album\r\n", 2, {{"rock", 0x7a0b9c0d, "Artist / Album"}}, ""},
        {"200 rock 7a0b9c0d ", 2, {{"rock", 0x7a0b9c0d, ""}}, ""},
        {"202 No match for disc ID 0e01ed02.\r\n", 1, {}, ""},
        {"211 close matches found\r\n" + list + ".\r\n", 3, two, ""},
        {"210 Found exact matches, list follows\r\n" + list + ".\r\n", 2, two, ""},
        {"210 Found\n" + list, 2, two, ""},
        {"210 Found\nrock 11111111 A / One\n\n\r\n.\n", 2, {two[0]}, ""},
        // Only the lines after a match are skipped when blank.
        {"210 Found\n\nrock 11111111 A / One\n.\n", -1, {}, InvalidReply},
        {"210 Found\n", 2, {}, ""},
        {"210 Found\r\n.\r\n", 2, {}, ""},
        {"210 Found\r\nrock 0x1F Hex\r\n.\r\n", 2, {{"rock", 0x1f, "Hex"}}, ""},
        // A "." that ends the text is read as a match line, which has no space.
        {"210 Found\r\nrock 11111111 A / One\r\n.", -1, {}, InvalidReply},
        {"200 rock zz Title\r\n", -1, {}, InvalidReply},
        {"210 Found\r\nrock 123456789 Nine digits\r\n.\r\n", -1, {}, InvalidReply},
        {"210 Found\r\nrock11111111\r\n.\r\n", -1, {}, InvalidReply},
        {"210 Found, but no line break", -1, {}, InvalidReply},
        {"409 No handshake\r\n", -1, {}, InvalidReply},
        {"500 Internal server error\r\n", -1, {}, InvalidReply},
        {"201 Odd\r\n", -1, {}, "The server returned an error message (code 201)."},
        {"250 Odd\r\n", -1, {}, "The server returned an error message (code 250)."},
    };
    for (const Row& row : rows) {
        // Adds the reply to every failure message in this pass, since the line number alone would
        // not tell the rows apart.
        SCOPED_TRACE(row.reply);
        const P<CFreeDBQueryCommand> command = query(row.reply);
        EXPECT_EQ(command->getResultCode(), row.result);
        if (row.result > 0) {
            EXPECT_EQ(matchesOf(*command), row.matches);
        } else {
            EXPECT_EQ(text(command->getErrorText()), row.error);
        }
    }
    // Bad replies are ordinary results and not exceptions, so the handler must have heard nothing
    // across all rows.
    EXPECT_TRUE(handler->errors.empty()) << handler->errors.size() << " errors";
}

// A reply that does not begin with digits cannot be read: the client says so in its own words,
// and no exception reaches the handler.
TEST_F(FreeDBReplyTest, AReplyWithoutCodeCannotBeRead) {
    // The byte order mark is a literal of its own because a hex escape takes in every hex digit
    // that follows: written together, \xBF200 would be one escape. The last text shows that even a
    // leading blank before the code is refused.
    for (const std::string reply : {"Internal error", "",
                                    "\xEF\xBB\xBF"
                                    "200 rock 1 x",
                                    " 210 Found\r\n.\r\n"}) {
        SCOPED_TRACE(reply);
        const P<CFreeDBQueryCommand> queried = query(reply);
        EXPECT_EQ(queried->getResultCode(), -1);
        EXPECT_EQ(text(queried->getErrorText()), InvalidReply);
        // The same text goes to a read command, which must fail with the same words and yield no
        // record.
        const P<CFreeDBReadCommand> entry = read(reply);
        EXPECT_FALSE(entry->getAudioCDInfo());
        EXPECT_EQ(text(entry->getErrorText()), InvalidReply);
    }
    EXPECT_TRUE(handler->errors.empty()) << handler->errors.size() << " errors";
}

// The reply buffer grows to 1 MiB and no further: one byte more is an invalid reply.
TEST_F(FreeDBReplyTest, RepliesStopAtOneMebibyte) {
    std::string reply = "202 No match";
    // Pads with blanks to exactly the limit. The code 202 stays in front in both queries, so the
    // length alone decides between 1 and -1.
    reply.resize(CFreeDBCommand::MaxReplyLength, ' ');
    EXPECT_EQ(query(reply)->getResultCode(), 1);
    reply += ' ';
    const P<CFreeDBQueryCommand> command = query(reply);
    EXPECT_EQ(command->getResultCode(), -1);
    EXPECT_EQ(text(command->getErrorText()), InvalidReply);
    EXPECT_TRUE(handler->errors.empty());
}

// Plain copy of the parts of a record that the line tests compare. Year and genre are left out;
// ReadsAnEntry checks those on the record itself.
struct Entry {
    std::string title;
    std::string artist;
    std::vector<std::pair<std::string, std::string>> tracks;  // title, artist
};

// The caller must have made sure that there is a record, as the tests do by asserting result code
// 1 before they dereference it. Tracks that were never named but lie below a named one come out as
// empty pairs.
Entry entryOf(const CAudioCDInfo& info) {
    Entry entry{text(info.getTitle()), text(info.getArtist()), {}};
    for (std::int32_t i = 0; i < info.getTrackCount(); ++i) {
        const P<CAudioTrackInfo> track = info.getTrack(i);
        entry.tracks.emplace_back(text(track->getTitle()), text(track->getArtist()));
    }
    return entry;
}

// Status line with its line break. Tests append the record lines and the closing "." themselves.
const std::string EntryHead =
    "210 rock 7a0b9c0d CD database entry follows (until terminating `.')\r\n";

TEST_F(FreeDBReplyTest, ReadsAnEntry) {
    const P<CFreeDBReadCommand> command =
        read(EntryHead +
             "# xmcd\r\n#\r\n# Track frame offsets:\r\n#\t150\r\nDISCID=7a0b9c0d\r\n"
             "DTITLE=Artist / Album\r\nDYEAR=1999\r\nDGENRE=Rock\r\nTTITLE0=Intro\r\n"
             "TTITLE1=Guest / Song\r\nEXTD=\r\nEXTT0=\r\nEXTT1=\r\nPLAYORDER=\r\n.\r\n");
    // For a read, 1 means success, whereas for a query it means "no match". The assertion stops
    // the test here because the lines below dereference the record.
    ASSERT_EQ(command->getResultCode(), 1);
    const P<CAudioCDInfo> info = command->getAudioCDInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(text(info->getTitle()), "Album");
    EXPECT_EQ(text(info->getArtist()), "Artist");
    EXPECT_EQ(text(info->getYear()), "1999");
    EXPECT_EQ(text(info->getGenre()), "Rock");
    ASSERT_EQ(info->getTrackCount(), 2);
    EXPECT_EQ(text(info->getTrack(0)->getTitle()), "Intro");
    // Without " / " the whole value is the title and the artist stays empty; in track 1 the part
    // before the separator is the artist.
    EXPECT_EQ(text(info->getTrack(0)->getArtist()), "");
    EXPECT_EQ(text(info->getTrack(1)->getTitle()), "Song");
    EXPECT_EQ(text(info->getTrack(1)->getArtist()), "Guest");
    // An index just past the end gives a null pointer instead of an error.
    EXPECT_FALSE(info->getTrack(2));

    // The retriever keeps a deep copy: the command's record may change or go.
    const P<CAudioCDInfo> copy = tolv::newObject<CAudioCDInfo>(*info);
    // If the copy shared its track objects with the original, this new title would show up in the
    // copy too.
    info->getTrack(0)->setTitle("Changed");
    EXPECT_EQ(text(copy->getTrack(0)->getTitle()), "Intro");
    EXPECT_EQ(text(copy->getYear()), "1999");
}

TEST_F(FreeDBReplyTest, EntryLines) {
    struct Row {
        // Record lines only; the loop puts the head before them and the terminator after them.
        std::string lines;
        Entry entry;
    };
    // Tracks count from 0, so TTITLE98 names the 99th and last one allowed, and the 98 before it
    // are filled in empty.
    std::vector<std::pair<std::string, std::string>> ninetyNine(99, {"", ""});
    ninetyNine[98] = {"Last", ""};
    // Joining comes before splitting: "The Art" and "ist / Album" make "The Artist / Album", and
    // only then is the artist cut off. Keys ignore case, and blanks around the equals sign or
    // before a continued piece are dropped. 4294967296 is 2 to the 32nd, which would become track
    // 0 if the number wrapped in 32 bits; it must add no track.
    const Row rows[] = {
        // Keys that come again continue their value; the whole is split at its first " / ".
        {"DTITLE=Artist / Long Ti\r\nDTITLE=tle\r\n", {"Long Title", "Artist", {}}},
        {"DTITLE=The Art\nDTITLE=ist / Album\n", {"Album", "The Artist", {}}},
        {"dtitle = Live\r\n", {"Live", "", {}}},
        {"TTITLE0=Intro\r\nTTITLE0=  duction\r\n", {"", "", {{"Introduction", ""}}}},
        {"TTITLE1=Solo / Par\r\nTTITLE0=Zero\r\nTTITLE1=t\r\n",
         {"", "", {{"Zero", ""}, {"Part", "Solo"}}}},
        {"TTITLE2=Third\r\n", {"", "", {{"", ""}, {"", ""}, {"Third", ""}}}},
        {"TTITLEx=No\r\nTTITLE 1=No\r\nTTITLE=No\r\nTTITLE-1=No\r\n", {"", "", {}}},
        // A CD holds at most 99 tracks.
        {"TTITLE99999999=Far\r\nTTITLE4294967296=Farther\r\nTTITLE99=Past\r\n", {"", "", {}}},
        {"TTITLE98=Last\r\n", {"", "", ninetyNine}},
        {"# DTITLE=Comment\r\nNo equals sign\r\n=value\r\n  =value\r\n", {"", "", {}}},
        {"DTITLE=Artist / Album / Live\r\n", {"Album / Live", "Artist", {}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lines);
        const P<CFreeDBReadCommand> command = read(EntryHead + row.lines + ".\r\n");
        ASSERT_EQ(command->getResultCode(), 1);
        const Entry entry = entryOf(*command->getAudioCDInfo());
        // Entry has no == of its own, so the parts are compared one by one, and a failure names
        // the part that differs.
        EXPECT_EQ(entry.title, row.entry.title);
        EXPECT_EQ(entry.artist, row.entry.artist);
        // Vector equality includes the length, so a track added for an ignored key fails here as
        // well.
        EXPECT_EQ(entry.tracks, row.entry.tracks);
    }
}

// A value may continue over as many lines as the reply cap lets in; every piece is kept, in
// order, and the whole is split once.
TEST_F(FreeDBReplyTest, ValuesOverThousandsOfLines) {
    struct Row {
        const char* key;
        int lines;
    };
    // The largest rows stay under the cap: a "TTITLE5=1" line takes 11 bytes with its CRLF, so
    // 60000 of them come to about 660,000 bytes.
    const Row rows[] = {{"TTITLE5", 1000}, {"TTITLE5", 10000}, {"TTITLE5", 60000},
                        {"DTITLE", 1000},  {"DTITLE", 10000},  {"DTITLE", 60000}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " over " + std::to_string(row.lines) + " lines");
        // The only " / " stands in the first line, so the artist is complete from the start and
        // all further pieces belong to the title.
        std::string lines = std::string(row.key) + "=Artist / T\r\n";
        std::string title = "T";
        for (int i = 1; i < row.lines; ++i) {
            // The changing digit makes order visible: the title must read T123456789012 and so on,
            // so a lost piece or two swapped neighbours change it.
            const std::string piece = std::to_string(i % 10);
            lines += std::string(row.key) + "=" + piece + "\r\n";
            title += piece;
        }
        const std::string reply = EntryHead + lines + ".\r\n";
        // A reply over the cap would be turned down as invalid, and the test would then fail for a
        // reason that has nothing to do with joining.
        ASSERT_LE(reply.size(), static_cast<std::size_t>(CFreeDBCommand::MaxReplyLength));
        const P<CFreeDBReadCommand> command = read(reply);
        ASSERT_EQ(command->getResultCode(), 1);
        const Entry entry = entryOf(*command->getAudioCDInfo());
        // Made a std::string first, because == on two char pointers would compare addresses and
        // not text.
        if (std::string(row.key) == "DTITLE") {
            EXPECT_EQ(entry.artist, "Artist");
            EXPECT_EQ(entry.title, title);
            EXPECT_TRUE(entry.tracks.empty());
        } else {
            // TTITLE5 is the sixth track, so the five before it exist without a name.
            ASSERT_EQ(entry.tracks.size(), 6u);
            EXPECT_EQ(entry.tracks[5].second, "Artist");
            EXPECT_EQ(entry.tracks[5].first, title);
            EXPECT_EQ(entry.title, "");
        }
    }
}

TEST_F(FreeDBReplyTest, EntriesInEitherEncoding) {
    struct Row {
        std::string title;
        std::string expected;
    };
    // In ISO-8859-1 the byte E9 is é, which is C3 A9 in UTF-8, so the first two rows end in the
    // same title. In the last row C3 is followed by a blank, which is no UTF-8 sequence; FF and FE
    // are then taken as single characters and become C3 BF and C3 BE.
    const Row rows[] = {
        {"Bj\xC3\xB6rk / Homog\xC3\xA9nic", "Homog\xC3\xA9nic"},
        // Not UTF-8: the protocol's older levels send ISO-8859-1.
        {"Bj\xF6rk / Homog\xE9nic", "Homog\xC3\xA9nic"},
        {"Bj\xC3 / \xFF\xFE", "\xC3\xBF\xC3\xBE"},
    };
    for (const Row& row : rows) {
        const P<CFreeDBReadCommand> command = read(EntryHead + "DTITLE=" + row.title + "\n.\n");
        ASSERT_EQ(command->getResultCode(), 1);
        EXPECT_EQ(text(command->getAudioCDInfo()->getTitle()), row.expected);
    }
}

TEST_F(FreeDBReplyTest, ReadFailures) {
    struct Row {
        std::string reply;
        std::string error;
    };
    // Unlike a query, a read quotes code 409 by number, and 211 is an error to it since it expects
    // one entry and not a list. A 210 without a line break has no record after its status line.
    const Row rows[] = {
        {"409 No handshake\r\n", "The server returned an error message (code 409)."},
        {"401 Entry not found\r\n", "The server returned an error message (code 401)."},
        {"211 rock 1 x\r\n.\r\n", "The server returned an error message (code 211)."},
        {"210 an entry without a single line break", InvalidReply},
    };
    for (const Row& row : rows) {
        const P<CFreeDBReadCommand> command = read(row.reply);
        EXPECT_EQ(command->getResultCode(), -1) << row.reply;
        // After a failure the record is null and not an empty object, so callers can test the
        // pointer.
        EXPECT_FALSE(command->getAudioCDInfo()) << row.reply;
        EXPECT_EQ(text(command->getErrorText()), row.error) << row.reply;
    }
    EXPECT_TRUE(handler->errors.empty());
}

using tolv::testing::CCaptureLog;

// Every read reply is logged, at debug level: most of them are no error at all.
TEST_F(FreeDBReplyTest, ReadRepliesAreLoggedAtDebugLevel) {
    // The global log manager is shared by the whole process, so it is kept here to be put back
    // before the checks.
    const P<tolv::ILogManager> previous = tolv::ILogManager::global;
    const P<tolv::CLogManager> manager = tolv::newObject<tolv::CLogManager>();
    const P<CCaptureLog> capture = tolv::newObject<CCaptureLog>();
    manager->addLog(tolv::String(), capture.get());
    // The entries in question are at debug level, so the manager has to let that level through.
    manager->setMinLevel(tolv::ILog::LevelDebug);
    tolv::ILogManager::global = manager;
    const std::string entry = EntryHead + "DTITLE=A / B\r\n.\r\n";
    read(entry);
    read("401 Entry not found\r\n");
    // Restored before the first assertion: a failing ASSERT leaves the function at once and would
    // otherwise keep the capturing manager in place for later tests.
    tolv::ILogManager::global = previous;

    // One log entry for each reply, the good one as well as the refused one.
    ASSERT_EQ(capture->entries.size(), 2u);
    for (const CCaptureLog::Entry& e : capture->entries) {
        EXPECT_EQ(e.level, tolv::ILog::LevelDebug);
        EXPECT_EQ(e.category, "freedb");
    }
    // The prefix is the same for a good entry, and the reply follows it in full, line breaks
    // included.
    EXPECT_EQ(capture->entries[0].message, "Received invalid reply from server: " + entry);
    EXPECT_EQ(capture->entries[1].message,
              "Received invalid reply from server: 401 Entry not found\r\n");
}

TEST_F(FreeDBReplyTest, TheReadTextEncodesTheCategory) {
    struct Row {
        const char* category;
        const char* text;
    };
    // A plus sign separates the words of the command, so one inside a category has to become %2B
    // and a blank %20. The ampersand and the equals sign are escaped too, or "&cmd=" in a category
    // would start a new form field. The lone byte E9 is read as é and sent as UTF-8, %C3%A9.
    const Row rows[] = {
        {"rock", "cmd=cddb+read+rock+7a0b9c0d&hello=anon+anon+Client+2.0&proto=6"},
        {"newage", "cmd=cddb+read+newage+7a0b9c0d&hello=anon+anon+Client+2.0&proto=6"},
        {"rock&cmd=x y+z%",
         "cmd=cddb+read+rock%26cmd%3Dx%20y%2Bz%25+7a0b9c0d&hello=anon+anon+Client+2.0&proto=6"},
        {"\xE9", "cmd=cddb+read+%C3%A9+7a0b9c0d&hello=anon+anon+Client+2.0&proto=6"},
    };
    for (const Row& row : rows) {
        // The title is left empty because the request carries only category and ID.
        const P<CFreeDBDiscDesc> match =
            tolv::newObject<CFreeDBDiscDesc>(row.category, 0x7a0b9c0d, "");
        EXPECT_EQ(text(CFreeDBReadCommand::buildReadText(*match, "Client", "2.0")), row.text);
    }
}

}  // namespace
}  // namespace freedb
