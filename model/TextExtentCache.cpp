/*
 * Turns fonts into small integer ids and hashes those with the text and setting, so a lookup
 * compares no font objects. The id tables and the measurements depend on each other: an id has its
 * meaning only until the next Clear, which empties them together.
 */
#include "model/TextExtentCache.h"

#include <clocale>
#include <cstring>
#include <functional>

namespace jek {

CTextExtentCache& CTextExtentCache::Get() {
    static CTextExtentCache cache;
    return cache;
}

std::size_t CTextExtentCache::SHash::operator()(const SKeyView& key) const {
    std::size_t hash = std::hash<std::wstring_view>{}(key.text);
    const auto mix = [&hash](std::size_t value) {
        hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    };
    mix(std::size_t(key.font));
    for (const double value : key.setting.scale) mix(std::hash<double>{}(value));
    mix(std::size_t(key.setting.fontOptions));
    return hash;
}

void CTextExtentCache::Clear() {
    m_extents.Clear();
    m_partials.Clear();
    m_fonts.clear();
    m_descriptions.clear();
}

void CTextExtentCache::DropIfLocaleChanged() {
    const char* locale = std::setlocale(LC_ALL, nullptr);
    if (!locale) locale = "";
    if (m_locale == locale) return;
    Clear();
    m_locale = locale;
}

int CTextExtentCache::FontId(const wxFont& font) {
    if (!font.IsOk()) return -1;
    const auto found = m_fonts.find(font.GetRefData());
    if (found != m_fonts.end()) return found->second.second;
    if (m_fonts.size() >= FontLimit) Clear();
    // The count of known descriptions is the next id: with two known, a new one gets 2, while
    // fonts of equal description share an id and so their measurements.
    const auto description =
        m_descriptions.emplace(font.GetNativeFontInfoDesc(), int(m_descriptions.size())).first;
    m_fonts.emplace(font.GetRefData(), std::make_pair(font, description->second));
    return description->second;
}

}  // namespace jek
