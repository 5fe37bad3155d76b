// One lookup of an audio CD in the CD database: queries with the disc's table of contents,
// takes the match when the answer is unambiguous and otherwise lets the handler choose, reads
// the chosen entry and keeps it. It never waits: the caller calls work again and again, letting
// its loop run in between, until work answers true. Failed commands are tried again on the
// next server of the settings' list.
// A lookup that ends on a failed command has one failure: the handler's onError receives it
// once (a command that failed by an exception has already reported that exception itself), and
// getHasError and getErrorText read the same record.
#pragma once

#include <cstdint>

#include "foundation/core/IArray.h"
#include "media/freedb/AudioCDInfo.h"
#include "media/freedb/FreeDBDiscInfo.h"
#include "media/freedb/FreeDBHandler.h"
#include "media/freedb/FreeDBQueryCommand.h"
#include "media/freedb/FreeDBReadCommand.h"

namespace freedb {

class CFreeDBInfoRetriever : public tolv::CObject {
public:
    enum State : std::int32_t {
        StartQuery = 0,
        Querying = 1,
        EvaluateMatches = 2,
        ChoosingDisc = 3,
        Reading = 4,
        Finished = 5
    };

    // Copies the disc info and asks the servers of the settings (ServerSettings.h). The
    // handler is not counted: it must outlive the retriever. Nothing is sent before work.
    CFreeDBInfoRetriever(const CFreeDBDiscInfo& discInfo, const tolv::String& clientName,
                         const tolv::String& clientVersion, IFreeDBHandler* handler);
    ~CFreeDBInfoRetriever() override;

    // One step; true once the lookup is over (and on every call after that).
    bool work();
    // Ends the lookup; a choice being shown is closed through the handler.
    void abort();
    // Ends the lookup at once on the user's word, as abort does, closing the running exchange;
    // the lookup's error is the cancellation text. Nothing once the lookup is over.
    void cancel();

    std::int32_t getState() const { return state; }
    // The entry read; empty when the lookup found nothing or failed.
    tolv::P<CAudioCDInfo> getAudioCDInfo() const { return result; }
    // Whether the lookup ended on a failed command, and that failure's text (empty without).
    bool getHasError() const { return bool(failure); }
    tolv::String getErrorText() const;

    // Whether every pair of the query's matches has similar titles.
    static bool allMatchesAlike(const CFreeDBQueryCommand& query);
    // Whether the title parts (after "artist / ") of two matches are alike: their letters and
    // digits, in lower case, differ in length by at most a factor of two and one contains the
    // other.
    static bool isSimilarTitle(const CFreeDBDiscDesc& first, const CFreeDBDiscDesc& second);
    // The letters and digits of the text in lower case; everything else is dropped.
    static tolv::String normalizeTitle(const tolv::String& text);

private:
    void startQuery();
    void query();
    void evaluateMatches();
    void chooseDisc(std::int32_t code);
    void read();
    tolv::P<tolv::IURI> serverAt(std::int32_t index) const;
    // Ends the lookup on the last command's failure and tells the handler unless that command
    // did.
    void failWith(const tolv::String& text);

    class CCommandHandler;

    std::int32_t state = StartQuery;
    tolv::P<CAudioCDInfo> result;
    tolv::P<CFreeDBQueryCommand> queryCommand;
    tolv::P<CFreeDBReadCommand> readCommand;
    tolv::P<CFreeDBDiscDesc> chosenDisc;
    tolv::P<tolv::CError> failure;
    // Hands the commands' reports on to the handler and notes that the running command made one.
    tolv::P<CCommandHandler> commandHandler;
    bool commandReported = false;
    std::int32_t queryCount = 0;
    std::int32_t readCount = 0;
    tolv::P<tolv::IArray> servers;
    tolv::String clientName;
    tolv::String clientVersion;
    CFreeDBDiscInfo discInfo;
    IFreeDBHandler* handler;
};

}  // namespace freedb
