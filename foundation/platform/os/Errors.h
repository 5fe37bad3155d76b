// Linux error numbers as the platform error codes the library reports and tests for, and the
// system's description of a code. Callers above this layer see only the codes, so the messages and
// decisions written against them (2 and 3 mean "not found", 10061 "connection refused", ...) hold.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/platform/os/Layer.h"

namespace tolv::os {

inline constexpr std::uint32_t ErrorSuccess = 0;
inline constexpr std::uint32_t ErrorFileNotFound = 2;
inline constexpr std::uint32_t ErrorPathNotFound = 3;
inline constexpr std::uint32_t ErrorAccessDenied = 5;
inline constexpr std::uint32_t ErrorSharingViolation = 32;
// Another process holds the lock a caller tried to take without waiting.
inline constexpr std::uint32_t ErrorLockViolation = 33;
inline constexpr std::uint32_t ErrorFileExists = 80;
inline constexpr std::uint32_t ErrorInvalidParameter = 87;
inline constexpr std::uint32_t ErrorDiskFull = 112;
inline constexpr std::uint32_t ErrorAlreadyExists = 183;
// A change that is kept, to be carried out later.
inline constexpr std::uint32_t ErrorIoPending = 997;
inline constexpr std::uint32_t ErrorInvalidWindowHandle = 1400;
inline constexpr std::uint32_t ErrorNetworkReset = 10052;
inline constexpr std::uint32_t ErrorConnectionAborted = 10053;
inline constexpr std::uint32_t ErrorConnectionReset = 10054;
inline constexpr std::uint32_t ErrorTimedOut = 10060;
inline constexpr std::uint32_t ErrorConnectionRefused = 10061;
inline constexpr std::uint32_t ErrorHostDown = 10064;
inline constexpr std::uint32_t ErrorHostUnreachable = 10065;

// An error number without a code of its own travels as this bit plus the number. The bit marks
// codes that the platform leaves to applications, so such a code never means one of the codes
// above, and the number's description is still found.
inline constexpr std::uint32_t ErrnoCodeFlag = 0x20000000;

// A GIO error code (for the failures GIO reports by its own codes, without an error number)
// travels as this pattern plus the code, in the same range left to applications, so it never
// reads as an error number or as one of the codes above.
inline constexpr std::uint32_t GioCodeFlag = 0x30000000;
inline constexpr std::uint32_t CodeKindMask = 0xF0000000;

// The code of an error number; 0 for 0. EEXIST becomes `existsCode`: 80 where a file was to be
// created, 183 where a folder or another object was.
std::uint32_t systemErrorCode(int errnoValue, std::uint32_t existsCode = ErrorFileExists);

// The code of the calling thread's errno.
std::uint32_t lastSystemErrorCode();

// The error number a code stands for; 0 when it stands for none.
int errnoOfSystemCode(std::uint32_t code);

// The code that carries a GIO error code, and back; gioErrorOfSystemCode answers -1 for a code
// that carries none.
std::uint32_t systemCodeOfGioError(int gioCode);
int gioErrorOfSystemCode(std::uint32_t code);

// The system's description of a code (in the locale's language), without a final line end; empty
// when the system has none.
std::string systemErrorText(std::uint32_t code);

// The text without one final "\r\n", or else one final "\n".
std::string withoutFinalLineEnd(std::string text);

}  // namespace tolv::os
