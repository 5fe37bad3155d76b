/*
 * Turns system error codes into exceptions and readable text. The two not-found codes become a
 * CFileNotFoundError; other codes are described by FormatWin32Error() and thrown as a CError.
 */
#include "foundation/platform/Win32Error.h"

#include "foundation/core/QueryInterface.h"
#include "foundation/platform/URIError.h"
#include "foundation/platform/os/Errors.h"

namespace tolv {

void ThrowWin32Error(std::uint32_t code, const String& messageTemplate, const IBase* context) {
    if (code == os::ErrorFileNotFound || code == os::ErrorPathNotFound) {
        if (P<IURI> uri = queryInterface<IURI>(context)) throw CFileNotFoundError(uri);
        throw CFileNotFoundError();
    }
    const String text = FormatWin32Error(code);
    // Only a null template gives the bare description; an empty one that is not null gives an
    // empty message.
    if (messageTemplate->isNull()) throw CError(text);
    throw CError(replaceAll(messageTemplate, String("%ERRORDESC%"), text));
}

String FormatWin32Error(std::uint32_t code) {
    const std::string text = os::systemErrorText(code);
    if (text.empty()) return String::empty();
    return makeUTF8String(text.data(), static_cast<int>(text.size()));
}

}  // namespace tolv
