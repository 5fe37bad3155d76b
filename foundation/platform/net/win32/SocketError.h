// The failure of a socket operation or of a host-name lookup, with its platform error code.
#pragma once

#include <cstdint>

#include "foundation/core/Exception.h"

namespace tolv::net::win32 {

// The codes of a failed host-name lookup.
inline constexpr std::int32_t HostNotFound = 11001;
inline constexpr std::int32_t LookupTryAgain = 11002;
inline constexpr std::int32_t LookupNoRecovery = 11003;

class CSocketError : public CError {
public:
    // The message is the translated text for the code with "%CODE%" replaced by the decimal
    // code, followed by the system's description of the code where it has one.
    explicit CSocketError(std::int32_t code);
    P<CException> clone() const override;

    std::int32_t getCode() const { return m_code; }

private:
    std::int32_t m_code;
};

// The code of the calling thread's errno after a failed socket call.
std::int32_t lastSocketErrorCode();
// Raises CSocketError with the code of the calling thread's errno.
[[noreturn]] void throwLastSocketError();

}  // namespace tolv::net::win32
