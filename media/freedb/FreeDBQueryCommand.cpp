/*
 * Builds the query from the disc's table of contents, posts it on construction and later turns the
 * reply into a result code and a list of matches. parseReply picks the reading by the server's
 * code and passes the match lines to parseMatchLine, which appends the entries. A reply that
 * cannot be read ends as Failed, the code on which the retriever turns to another server.
 */
#include "media/freedb/FreeDBQueryCommand.h"

#include <cstdio>
#include <string>

#include "foundation/core/NumberText.h"
#include "foundation/core/QueryInterface.h"
#include "foundation/core/StringLocalizer.h"
#include "media/freedb/ReplyText.h"

namespace freedb {

using tolv::P;
using tolv::String;

namespace {

// Gives 0 to 15, or -1 for any other character, which ends the scan of an id.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isScanSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A disc id as "%x" reads it: white space, an optional "0x", then hexadecimal digits up to the
// first other character. An id has 32 bits: more than eight digits are no id.
bool scanDiscId(std::string_view text, std::int32_t& id) {
    std::size_t i = 0;
    while (i < text.size() && isScanSpace(text[i])) ++i;
    // The prefix is skipped only when a hexadecimal digit follows: "0x1f" gives 31, while a bare
    // "0x" is read as the digit 0 and stops at the 'x'.
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        hexDigit(text[i + 2]) >= 0) {
        i += 2;
    }
    std::uint32_t value = 0;
    int digits = 0;
    for (; i < text.size() && hexDigit(text[i]) >= 0; ++i) {
        // Leading zeros count as digits too, so "000000001" is refused although its value would
        // fit.
        if (++digits > 8) return false;
        value = (value << 4) | static_cast<std::uint32_t>(hexDigit(text[i]));
    }
    if (digits == 0) return false;
    // Keeps the 32 bits as they are: an id with the top bit set becomes negative, "ffffffff" for
    // example -1.
    id = static_cast<std::int32_t>(value);
    return true;
}

}  // namespace

CFreeDBQueryCommand::CFreeDBQueryCommand(const CFreeDBDiscInfo& discInfo, const String& clientName,
                                         const String& clientVersion, IFreeDBHandler* handler,
                                         const tolv::IURI* server)
    : CFreeDBCommand(clientName, clientVersion, handler, server),
      matches(tolv::newArray()),
      errorText(String::empty()) {
    postRequest(buildQueryText(discInfo, clientName, clientVersion));
}

// Needs a disc info on which calculate has run since the last addTrack, or the track count and the
// offsets disagree. Two tracks at 150 and 15000 with 400 seconds give "+2+150+15000+400" after the
// id.
String CFreeDBQueryCommand::buildQueryText(const CFreeDBDiscInfo& discInfo,
                                           const String& clientName, const String& clientVersion) {
    // Appended piece by piece: GCC 12 misreads a chain of string additions as overlapping copies.
    std::string numbers(1, '+');
    numbers += std::to_string(discInfo.getTrackCount());
    numbers += '+';
    for (const int offset : discInfo.getOffsets()) {
        numbers += std::to_string(offset);
        numbers += '+';
    }
    numbers += std::to_string(discInfo.getTotalSeconds());
    return "cmd=cddb+query+" + formatDiscId(discInfo.getDiscId()) +
           tolv::makeLatin1StringCopy(numbers.c_str()) + "&hello=anon+anon+" + clientName + "+" +
           clientVersion + "&proto=6";
}

P<CFreeDBDiscDesc> CFreeDBQueryCommand::getMatch(std::int32_t index) const {
    if (index < 0 || index >= matches->getCount()) return P<CFreeDBDiscDesc>();
    return tolv::queryInterface<CFreeDBDiscDesc>(matches->get(index));
}

P<tolv::IConstEnum> CFreeDBQueryCommand::getMatches() const {
    return matches->getConstEnum();
}

void CFreeDBQueryCommand::setError(const String& text) {
    resultCode = Failed;
    errorText = text;
    // Drops matches already collected, so that a failed query offers none.
    matches->clear();
}

// Splits at the first two spaces only, so the title keeps its own: "rock 1f Artist / Title" gives
// "rock", 31 and "Artist / Title". A line that does not fit adds nothing and answers false.
bool CFreeDBQueryCommand::parseMatchLine(const ReplyText& reply, std::string_view line) {
    const std::size_t first = line.find(' ');
    if (first == std::string_view::npos) return false;
    const std::size_t second = line.find(' ', first + 1);
    if (second == std::string_view::npos) return false;
    std::int32_t id = 0;
    if (!scanDiscId(line.substr(first + 1, second - first - 1), id)) return false;
    matches->add(P<tolv::IBase>(tolv::newObject<CFreeDBDiscDesc>(
        reply.toString(line.substr(0, first)), id, reply.toString(line.substr(second + 1)))));
    return true;
}

void CFreeDBQueryCommand::parseReply() {
    // Assumes failure first, so each early return below, and a list that cannot be read, leaves a
    // complete error behind.
    resultCode = Failed;
    errorText = invalidReplyText();
    const ReplyText reply(getReply(), getReplyLength());
    const std::int32_t code = reply.parseCode();
    const auto parseLine = [&](std::string_view line) { return parseMatchLine(reply, line); };
    switch (code) {
        // The single match stands on the status line itself, after the code and a space; 210 and
        // 211 are followed by a list.
        case 200: {
            const std::size_t space = reply.bytes().find(' ');
            if (space == std::string_view::npos) return;
            if (parseLine(reply.lineAt(space + 1).text)) resultCode = ExactMatches;
            return;
        }
        case 202:
            resultCode = NoMatch;
            return;
        case 210:
            if (reply.walkList(parseLine)) resultCode = ExactMatches;
            return;
        case 211:
            if (reply.walkList(parseLine)) resultCode = InexactMatches;
            return;
        default:
            // Other codes of the 2xx range get a text made from the code; the rest keep the
            // invalid-reply text.
            if (code >= 200 && code <= 299) errorText = serverErrorText(code);
            return;
    }
}

}  // namespace freedb
