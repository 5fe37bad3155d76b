/*
 * Free functions fetch the localiser from a global slot and ask it for the text; the slot's mutex
 * guards only the pointer, while each table has its own mutex for its texts.
 */
#include "foundation/core/StringLocalizer.h"

#include <utility>

#include "foundation/core/ValueList.h"

namespace tolv {

// The constexpr constructor initialises the slot before any dynamic initialiser runs, so static
// objects elsewhere can already use it.
StringLocalizerSlot IStringLocalizer::global;

StringLocalizerSlot& StringLocalizerSlot::operator=(P<IStringLocalizer> localizer) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The swap leaves the old reference in the parameter, ready to be released after the lock.
        std::swap(m_localizer, localizer);
    }
    // The old localiser is let go outside the lock: its destruction may translate.
    localizer.reset();
    return *this;
}

StringLocalizerSlot& StringLocalizerSlot::operator=(std::nullptr_t) {
    return *this = P<IStringLocalizer>();
}

P<IStringLocalizer> StringLocalizerSlot::get() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_localizer;
}

CStringLocalizer::CStringLocalizer()
    : m_texts(newObject<CValueList>(true)), m_mutex(win32::CMutexImpl::create()) {}

CStringLocalizer::~CStringLocalizer() = default;

void CStringLocalizer::clear() {
    CMutexLock lock(m_mutex);
    m_texts->clear();
}

void CStringLocalizer::setString(const String& key, const String& text) {
    CMutexLock lock(m_mutex);
    m_texts->setString(key, text);
}

String CStringLocalizer::localize(const String& key, const String& defaultText) {
    CMutexLock lock(m_mutex);
    return m_texts->getString(key, defaultText);
}

String localize(const String& key, const String& defaultText) {
    // Fetched once, so the null test and the call see the same localiser even if the slot changes
    // between them.
    const P<IStringLocalizer> localizer = IStringLocalizer::global.get();
    return localizer ? localizer->localize(key, defaultText) : defaultText;
}

String Translate(const String& key, const String& defaultText) {
    return localize(key, defaultText);
}

}  // namespace tolv
