// What a CD-database lookup cannot decide by itself goes to its handler, which the application
// implements: failures to report and the choice among several matches.
#pragma once

#include "foundation/core/Enum.h"
#include "foundation/core/Exception.h"
#include "media/freedb/FreeDBDiscDesc.h"

namespace freedb {

class IFreeDBHandler : public tolv::CObject {
public:
    // An exception ended a step; the context names the step ("CFreeDBCommand: work" or
    // "CFreeDBInfoRetriever: show select disc dialog"). The lookup goes on as it would anyway.
    virtual void onError(const tolv::CException& error, const tolv::String& context) = 0;
    // The user's choice among the matches (CFreeDBDiscDesc elements in reply order); `exact`
    // tells whether the server called them exact matches. Empty when none was chosen. May run a
    // modal dialog.
    virtual tolv::P<CFreeDBDiscDesc> selectDisc(tolv::P<tolv::IConstEnum> matches, bool exact) = 0;
    // Closes a choice that is being shown.
    virtual void abortSelection() = 0;
};

}  // namespace freedb
