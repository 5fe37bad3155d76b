/*
 * Translates between errno values, platform codes and GIO codes, and finds the text for a code.
 * One table serves both directions, so the order of its rows matters. Numbers outside the table
 * are carried inside a code whose top four bits tell their kind.
 */
#include "foundation/platform/os/Errors.h"

#include <cerrno>
#include <cstring>

namespace tolv::os {

namespace {

struct CodeOfErrno {
    std::uint32_t code;
    int errnoValue;
};

// A code's description comes from the first error number listed for it.
constexpr CodeOfErrno codesOfErrnos[] = {
    {ErrorFileNotFound, ENOENT},
    {ErrorPathNotFound, ENOTDIR},
    {ErrorAccessDenied, EACCES},
    {ErrorAccessDenied, EPERM},
    {ErrorSharingViolation, EBUSY},
    {ErrorFileExists, EEXIST},
    // The device is full or the user's quota used up.
    {ErrorDiskFull, ENOSPC},
    {ErrorDiskFull, EDQUOT},
    {ErrorAlreadyExists, EEXIST},
    {ErrorNetworkReset, ENETRESET},
    {ErrorConnectionAborted, ECONNABORTED},
    {ErrorConnectionReset, ECONNRESET},
    {ErrorTimedOut, ETIMEDOUT},
    {ErrorConnectionRefused, ECONNREFUSED},
    {ErrorHostDown, EHOSTDOWN},
    {ErrorHostUnreachable, EHOSTUNREACH},
};

}  // namespace

std::uint32_t systemErrorCode(int errnoValue, std::uint32_t existsCode) {
    if (errnoValue == 0) return ErrorSuccess;
    // EEXIST has two rows in the table, and the loop would always stop at the first, 80.
    if (errnoValue == EEXIST) return existsCode;
    for (const CodeOfErrno& entry : codesOfErrnos) {
        if (entry.errnoValue == errnoValue) return entry.code;
    }
    // EINVAL, 22 on Linux, has no row and becomes 0x20000016.
    return ErrnoCodeFlag | static_cast<std::uint32_t>(errnoValue);
}

std::uint32_t lastSystemErrorCode() {
    return systemErrorCode(errno);
}

int errnoOfSystemCode(std::uint32_t code) {
    // All four top bits are compared: 0x30000000 contains the errno bit too, so testing that bit
    // alone would take GIO codes for error numbers.
    if ((code & CodeKindMask) == ErrnoCodeFlag) return static_cast<int>(code & ~CodeKindMask);
    for (const CodeOfErrno& entry : codesOfErrnos) {
        // Not an exact inverse: EPERM becomes 5, and 5 comes back as EACCES.
        if (entry.code == code) return entry.errnoValue;
    }
    return 0;
}

std::uint32_t systemCodeOfGioError(int gioCode) {
    return GioCodeFlag | (static_cast<std::uint32_t>(gioCode) & ~CodeKindMask);
}

int gioErrorOfSystemCode(std::uint32_t code) {
    return (code & CodeKindMask) == GioCodeFlag ? static_cast<int>(code & ~CodeKindMask) : -1;
}

std::string systemErrorText(std::uint32_t code) {
    // Codes without a row, such as 87 or 997, give 0 here and so an empty text.
    const int errnoValue = errnoOfSystemCode(code);
    // strerror_r makes up "Unknown error N" for numbers the system does not know; that is no
    // description.
    if (errnoValue <= 0 || !strerrordesc_np(errnoValue)) return std::string();
    char buffer[256];
    // The GNU strerror_r may return a string of its own and leave the buffer unused, so only the
    // returned pointer counts.
    const char* text = strerror_r(errnoValue, buffer, sizeof buffer);
    return withoutFinalLineEnd(text ? std::string(text) : std::string());
}

std::string withoutFinalLineEnd(std::string text) {
    // Tested first because "\r\n" also ends in "\n"; the other order would leave the "\r" behind.
    if (text.ends_with("\r\n")) {
        text.resize(text.size() - 2);
    } else if (text.ends_with('\n')) {
        text.pop_back();
    }
    return text;
}

}  // namespace tolv::os
