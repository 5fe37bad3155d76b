// A program started through the process manager, polled for its end.
#pragma once

#include <cstdint>

#include "foundation/core/Object.h"

namespace tolv {

class IProcess : public virtual IBase {
public:
    // Never blocks.
    virtual bool hasEnded() = 0;
    // -1 while the process runs.
    virtual std::int32_t getExitCode() = 0;
};

}  // namespace tolv
