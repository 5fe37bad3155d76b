// Reads arbitrary bytes as the body of a CD-database reply, as a query's answer when bit 0 of
// byte 0 is clear and as a read's answer when it is set, and checks what every reply must give:
// a finished command, a result from the command's set, a failure text on failure, matches only
// for match results and at most 99 tracks in an entry. A reply without leading digits must fail
// as an invalid reply.
//
// Input: byte 0 picks the command; the rest is the reply body.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/core/URI.h"
#include "fuzz/FuzzCheck.h"
#include "media/freedb/FreeDBQueryCommand.h"
#include "media/freedb/FreeDBReadCommand.h"

namespace {

using namespace tolv;
using namespace freedb;

constexpr fuzzcheck::Checker check("CD-database reply");

void checkFailure(std::int32_t result, const String& errorText, bool startsWithDigit) {
    if (!startsWithDigit) {
        check(result == -1, "a reply without code fails");
        check(toStdString(errorText) == "The server returned an invalid reply.",
              "the invalid-reply text");
    }
    if (result == -1) check(!errorText->isEmpty(), "a failure has a text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const P<IURI> server = newURIFromText("//cddb.example.org:80");
    static const P<CFreeDBDiscInfo> disc = newObject<CFreeDBDiscInfo>();
    static const P<CFreeDBDiscDesc> match = newObject<CFreeDBDiscDesc>("rock", 1, "A / B");
    const bool isRead = (data[0] & 1) != 0;
    const std::uint8_t* reply = data + 1;
    const auto length = static_cast<std::int32_t>(size - 1);
    const bool startsWithDigit = length > 0 && reply[0] >= '0' && reply[0] <= '9';

    if (isRead) {
        const P<CFreeDBReadCommand> command =
            newObject<CFreeDBReadCommand>(*match, "Fuzz", "1.0", nullptr, server.get());
        command->takeReply(reply, length);
        check(command->getState() == CFreeDBCommand::Finished, "the read is finished");
        const std::int32_t result = command->getResultCode();
        check(result == -1 || result == 1, "a read's result");
        checkFailure(result, command->getErrorText(), startsWithDigit);
        const P<CAudioCDInfo> info = command->getAudioCDInfo();
        check(static_cast<bool>(info) == (result == 1), "an entry exactly on success");
        if (info) {
            check(info->getTrackCount() <= 99, "at most 99 tracks");
            for (std::int32_t i = 0; i < info->getTrackCount(); ++i) {
                check(static_cast<bool>(info->getTrack(i)), "every track is a record");
            }
            const P<CAudioCDInfo> copy = newObject<CAudioCDInfo>(*info);
            check(copy->getTrackCount() == info->getTrackCount(), "a copy has every track");
        }
    } else {
        const P<CFreeDBQueryCommand> command =
            newObject<CFreeDBQueryCommand>(*disc, "Fuzz", "1.0", nullptr, server.get());
        command->takeReply(reply, length);
        check(command->getState() == CFreeDBCommand::Finished, "the query is finished");
        const std::int32_t result = command->getResultCode();
        check(result == -1 || (result >= 1 && result <= 3), "a query's result");
        checkFailure(result, command->getErrorText(), startsWithDigit);
        if (result == 1) check(command->getMatchCount() == 0, "no match, no matches");
        const bool code200 = length >= 3 && reply[0] == '2' && reply[1] == '0' && reply[2] == '0' &&
                             (length == 3 || reply[3] < '0' || reply[3] > '9');
        if (result == 2 && code200) {
            check(command->getMatchCount() == 1, "code 200 gives one match");
        }
        for (std::int32_t i = 0; i < command->getMatchCount(); ++i) {
            check(static_cast<bool>(command->getMatch(i)), "every match is a record");
        }
    }
    return 0;
}
