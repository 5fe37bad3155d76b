// The query of a lookup: sends the disc id and table of contents and turns the answer into a
// result code and the list of matching database entries.
#pragma once

#include "foundation/core/Enum.h"
#include "media/freedb/FreeDBCommand.h"
#include "media/freedb/FreeDBDiscDesc.h"
#include "media/freedb/FreeDBDiscInfo.h"

namespace freedb {

class ReplyText;

class CFreeDBQueryCommand : public CFreeDBCommand {
public:
    enum Result : std::int32_t {
        Pending = 0,
        Failed = -1,
        NoMatch = 1,
        ExactMatches = 2,
        InexactMatches = 3
    };

    CFreeDBQueryCommand(const CFreeDBDiscInfo& discInfo, const tolv::String& clientName,
                        const tolv::String& clientVersion, IFreeDBHandler* handler,
                        const tolv::IURI* server);

    // The command text of the query.
    static tolv::String buildQueryText(const CFreeDBDiscInfo& discInfo,
                                       const tolv::String& clientName,
                                       const tolv::String& clientVersion);

    std::int32_t getResultCode() const { return resultCode; }
    std::int32_t getMatchCount() const { return matches->getCount(); }
    // Empty when the index holds no match.
    tolv::P<CFreeDBDiscDesc> getMatch(std::int32_t index) const;
    tolv::P<tolv::IConstEnum> getMatches() const;
    tolv::String getErrorText() const { return errorText; }

protected:
    void parseReply() override;
    void setError(const tolv::String& text) override;

private:
    bool parseMatchLine(const ReplyText& reply, std::string_view line);

    std::int32_t resultCode = Pending;
    tolv::P<tolv::IArray> matches;
    tolv::String errorText;
};

}  // namespace freedb
