#include "wxutil/WxString.h"

#include <string>

#include "foundation/core/StringLocalizer.h"

namespace jek {

wxString ToWxString(const tolv::String& text) {
    if (text->isNull()) return wxString();
    // wchar_t is the toolkit's character type, so the wide form copies over unit for unit.
    const tolv::String wide = tolv::toWCharString(text);
    return wxString(reinterpret_cast<const wchar_t*>(wide->getData()),
                    static_cast<size_t>(wide->getLength()));
}

tolv::String FromWxString(const wxString& text) {
    const std::wstring wide = text.ToStdWstring();
    return tolv::makeWCharString(wide.data(), static_cast<int>(wide.size()));
}

wxString TranslateToWx(const tolv::String& key, const tolv::String& defaultText) {
    return ToWxString(tolv::Translate(key, defaultText));
}

}  // namespace jek
