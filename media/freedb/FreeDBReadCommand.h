// The read of a lookup: fetches one database entry, written in the xmcd format, and turns it
// into the disc's title, artist, year, genre and track titles.
#pragma once

#include <map>
#include <string>

#include "media/freedb/AudioCDInfo.h"
#include "media/freedb/FreeDBCommand.h"
#include "media/freedb/FreeDBDiscDesc.h"

namespace freedb {

class ReplyText;

class CFreeDBReadCommand : public CFreeDBCommand {
public:
    enum Result : std::int32_t { Pending = 0, Failed = -1, Success = 1 };

    // Audio CDs hold at most 99 tracks: higher track numbers in an entry are ignored.
    static constexpr std::int32_t MaxTrackIndex = 98;

    CFreeDBReadCommand(const CFreeDBDiscDesc& disc, const tolv::String& clientName,
                       const tolv::String& clientVersion, IFreeDBHandler* handler,
                       const tolv::IURI* server);

    // The command text of the read. The category comes from a server's answer, so it is
    // form-encoded: it cannot add fields to the request.
    static tolv::String buildReadText(const CFreeDBDiscDesc& disc, const tolv::String& clientName,
                                      const tolv::String& clientVersion);

    std::int32_t getResultCode() const { return resultCode; }
    // The disc entry once it has been read; empty otherwise. It belongs to the command.
    tolv::P<CAudioCDInfo> getAudioCDInfo() const;
    tolv::String getErrorText() const { return errorText; }

protected:
    void parseReply() override;
    void setError(const tolv::String& text) override;

private:
    // The values of the keys that continue over several lines: the reply's bytes of each line
    // appended in order, turned into text once the whole entry is read. A value joined anew at
    // every line would cost the square of its lines.
    struct EntryValues {
        bool hasTitle = false;
        std::string title;
        std::map<std::int32_t, std::string> trackTitles;
    };

    void parseXmcdLine(const ReplyText& reply, std::string_view line, EntryValues& values);
    void applyValues(const ReplyText& reply, const EntryValues& values);

    std::int32_t resultCode = Pending;
    tolv::P<CAudioCDInfo> cdInfo;
    tolv::String errorText;
};

}  // namespace freedb
