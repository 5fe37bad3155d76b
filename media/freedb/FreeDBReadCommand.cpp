/*
 * Asks a CD-database server for one entry and fills a CAudioCDInfo from the answer. The
 * constructor posts the request text; parseReply later wraps the received bytes in a ReplyText,
 * checks the status code and feeds each line to parseXmcdLine. Year and genre go straight into
 * cdInfo, while disc and track titles gather in EntryValues until applyValues splits them into
 * artist and title. resultCode starts as Pending and decides whether getAudioCDInfo hands the
 * entry out.
 */
#include "media/freedb/FreeDBReadCommand.h"

#include <algorithm>
#include <string>

#include "foundation/core/NumberText.h"
#include "foundation/platform/LogManager.h"
#include "media/freedb/ReplyText.h"

namespace freedb {

using tolv::P;
using tolv::String;

namespace {

// Neither space nor '+' is in the set: they become %20 and %2B, so an encoded category cannot be
// mistaken for the '+' separators of the command.
bool isFormSafe(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
           c == U'-' || c == U'.' || c == U'_' || c == U'~' || c == U'*';
}

// The text as a form value: everything but letters, digits and "-._~*" becomes the
// %-escapes of its UTF-8 bytes.
String formEncode(const String& text) {
    const std::string utf8 = tolv::toStdString(text);
    std::string encoded;
    static const char Hex[] = "0123456789ABCDEF";
    for (const char byte : utf8) {
        // Where char is signed, a byte above 0x7F is negative and its shift would index in front
        // of Hex. The two UTF-8 bytes C3 A9 become "%C3%A9".
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x80 && isFormSafe(c)) {
            encoded += byte;
        } else {
            encoded += '%';
            encoded += Hex[c >> 4];
            encoded += Hex[c & 0xF];
        }
    }
    return tolv::makeLatin1StringCopy(encoded.c_str());
}

// The result is a view into the argument, whose characters must outlive it.
std::string_view trimSpaces(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t");
    // Text of blanks alone ends here; substr with npos as its start would throw.
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

}  // namespace

CFreeDBReadCommand::CFreeDBReadCommand(const CFreeDBDiscDesc& disc, const String& clientName,
                                       const String& clientVersion, IFreeDBHandler* handler,
                                       const tolv::IURI* server)
    : CFreeDBCommand(clientName, clientVersion, handler, server),
      cdInfo(tolv::newObject<CAudioCDInfo>()),
      errorText(String::empty()) {
    // Posted last, when cdInfo and errorText, which the reply handling writes to, are already set
    // up.
    postRequest(buildReadText(disc, clientName, clientVersion));
}

String CFreeDBReadCommand::buildReadText(const CFreeDBDiscDesc& disc, const String& clientName,
                                         const String& clientVersion) {
    // The literal '+' signs stand for spaces in a form value. Category "rock" and id 0x940aac0d
    // give "cmd=cddb+read+rock+940aac0d&hello=..." and so on.
    return "cmd=cddb+read+" + formEncode(disc.getCategory()) + "+" +
           formatDiscId(disc.getDiscId()) + "&hello=anon+anon+" + clientName + "+" + clientVersion +
           "&proto=6";
}

P<CAudioCDInfo> CFreeDBReadCommand::getAudioCDInfo() const {
    // The code is tested and not the pointer, because cdInfo exists from construction on and would
    // otherwise be handed out unfilled.
    return resultCode == Success ? cdInfo : P<CAudioCDInfo>();
}

void CFreeDBReadCommand::setError(const String& text) {
    resultCode = Failed;
    errorText = text;
}

void CFreeDBReadCommand::parseReply() {
    // Failure is assumed first, so each early return below, or an exception, leaves a consistent
    // failed state.
    resultCode = Failed;
    errorText = invalidReplyText();
    // Only a view of the command's reply buffer, which must stay unchanged until this method ends.
    const ReplyText reply(getReply(), getReplyLength());
    // The text of a whole reply is only built when the log keeps debug entries.
    if (tolv::ILogManager::global &&
        tolv::ILogManager::global->getMinLevel() <= tolv::ILog::LevelDebug) {
        tolv::ILogManager::global->debug(
            "freedb", "Received invalid reply from server: " + reply.toString(reply.bytes()));
    }
    const std::int32_t code = reply.parseCode();
    if (code == ReplyText::NoCode) return;
    // 210 is the one code accepted; another number, such as 401, ends up in the error text.
    if (code != 210) {
        errorText = serverErrorText(code);
        return;
    }
    EntryValues values;
    // The lambda returns true even for lines that parseXmcdLine ignores, so a malformed line does
    // not reject the entry. walkList then fails only when no LF ends the status line.
    const bool parsed = reply.walkList([&](std::string_view line) {
        parseXmcdLine(reply, line, values);
        return true;
    });
    if (!parsed) return;
    // Has to follow the walk: a title may continue on a later line, and its " / " can only be
    // looked for in the joined text.
    applyValues(reply, values);
    resultCode = Success;
}

void CFreeDBReadCommand::parseXmcdLine(const ReplyText& reply, std::string_view line,
                                       EntryValues& values) {
    // The empty test guards line[0]; a blank line directly behind the status line does arrive
    // here.
    if (line.empty() || line[0] == '#') return;
    // The first '=' separates, so "DTITLE=A=B" has the value "A=B".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return;
    // Upper case first: the case mapping never makes a space or a tab. Keys are ASCII as a
    // rule, and there the mapping is the ASCII one.
    const std::string_view rawKey = line.substr(0, equals);
    std::string key;
    if (std::all_of(rawKey.begin(), rawKey.end(), [](char c) { return (c & 0x80) == 0; })) {
        key.assign(rawKey);
        for (char& c : key) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
    } else {
        key = tolv::toStdString(String(reply.toString(rawKey)->toUpperCase()));
    }
    // A view into key, which therefore has to live until the end of the method.
    const std::string_view name = trimSpaces(key);
    if (name.empty()) return;
    const std::string_view valueBytes = trimSpaces(line.substr(equals + 1));
    // Converts on call, so lines with other keys cost no string; the title branches take the raw
    // bytes instead.
    const auto value = [&] { return reply.toString(valueBytes); };

    if (name == "DTITLE") {
        values.hasTitle = true;
        values.title.append(valueBytes);
    } else if (name == "DYEAR") {
        cdInfo->setYear(value());
    } else if (name == "DGENRE") {
        cdInfo->setGenre(value());
    } else if (name.starts_with("TTITLE")) {
        std::uint32_t number = 0;
        try {
            // Parses what follows the six characters of "TTITLE": "TTITLE0" gives 0, the first
            // track. The length is passed because a view has no terminator. A suffix that does not
            // parse drops the line.
            number = tolv::parseUInt(
                tolv::makeUTF8String(name.data() + 6, static_cast<int>(name.size() - 6)));
        } catch (const tolv::CParseError&) {
            return;
        }
        // Compared while still unsigned, since a huge number could turn negative in the cast and
        // pass as an index. "TTITLE98" is kept, "TTITLE99" ignored.
        if (number > static_cast<std::uint32_t>(MaxTrackIndex)) return;
        const auto index = static_cast<std::int32_t>(number);
        // Made even when the value is empty, so that applyValues finds a track for each index in
        // trackTitles.
        cdInfo->makeTrack(index);
        values.trackTitles[index].append(valueBytes);
    }
}

// Empty parts are not stored. A track "Band / Song" gets its own artist, while plain "Song" sets
// the title alone. artist and title are reused between tracks, which works because
// splitArtistTitle assigns both on each call.
void CFreeDBReadCommand::applyValues(const ReplyText& reply, const EntryValues& values) {
    String artist;
    String title;
    if (values.hasTitle) {
        splitArtistTitle(reply.toString(values.title), artist, title);
        if (!artist->isEmpty()) cdInfo->setArtist(artist);
        if (!title->isEmpty()) cdInfo->setTitle(title);
    }
    for (const auto& [index, bytes] : values.trackTitles) {
        const P<CAudioTrackInfo> track = cdInfo->getTrack(index);
        splitArtistTitle(reply.toString(bytes), artist, title);
        if (!artist->isEmpty()) track->setArtist(artist);
        if (!title->isEmpty()) track->setTitle(title);
    }
}

}  // namespace freedb
