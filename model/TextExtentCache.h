// Text measurements kept across repaints. Measuring shapes the text anew each time, and the
// effect contexts that texts and tables draw through are made anew for every paint, so a cache in
// one context forgot everything at the next repaint. This one lives for the process: keyed by the
// text, the font's description (made once per font object) and what else the shaping depends on
// (the context's scale and rotation, the surface's font options), and emptied when the locale
// changes. Used from the thread that draws.
//
// What it keeps follows what is shown. The measurements of short texts (a design's words, a
// table's cells) are kept in two generations bounded in entries, as many as the designs and the
// print page ask for again. A long text's measurement is kept while it is asked for again (the
// paragraph shown is laid out at every resize and repaint) within twice the largest such one:
// bounded by what the designs hold, not by a fixed size. A paragraph typed into is measured
// whole after every key, each time a longer text asked for only once: those go first, so typing
// keeps a few megabytes, not every measurement since the first key.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace jek {

// What wxDC::GetTextExtent answers.
struct STextExtent {
    int width = 0;
    int height = 0;
    int descent = 0;
    int externalLeading = 0;
};

// The conditions a measurement holds for besides text and font: the linear part of the
// transform (a move changes no size) and a hash of the surface's font options.
struct STextExtentSetting {
    std::array<double, 4> scale{1, 0, 0, 1};
    std::uint64_t fontOptions = 0;
    bool operator==(const STextExtentSetting&) const = default;
};

class CTextExtentCache {
public:
    // Entries a generation of short texts' measurements holds, and the bytes they take at most;
    // the cache keeps two, the older dropped as the newer fills.
    static constexpr std::size_t GenerationSize = 8192;
    static constexpr std::size_t GenerationBytes = std::size_t{8} << 20;
    // A measurement larger than this is a long text's (about 500 characters).
    static constexpr std::size_t LongBytes = std::size_t{4} << 10;
    // The long texts' measurements take at most this, or twice the largest one asked for again.
    static constexpr std::size_t LongFloorBytes = std::size_t{2} << 20;
    // Fonts remembered by object before everything is forgotten.
    static constexpr std::size_t FontLimit = 1024;

    // The process's cache.
    static CTextExtentCache& Get();

    // The kept extent, or the one `measure` answers (then kept).
    template <class Measure>
    STextExtent Find(const wxString& text, const wxFont& font, const STextExtentSetting& setting,
                     Measure&& measure) {
        return m_extents.Find(KeyOf(text, font, setting), measure);
    }
    // The same for the widths of the text's first 1, 2, ... characters (what wxDC's
    // GetPartialTextExtents answers), which rich text asks for every run it lays out.
    template <class Measure>
    std::vector<int> FindPartial(const wxString& text, const wxFont& font,
                                 const STextExtentSetting& setting, Measure&& measure) {
        return m_partials.Find(KeyOf(text, font, setting), measure);
    }

    // Forgets every measurement and font.
    void Clear();
    // Forgets everything when the C library's locale differs from the one last seen. Asked when a
    // drawing context is made rather than at every measurement.
    void DropIfLocaleChanged();
    // Measurements kept, of both kinds.
    std::size_t GetSize() const { return m_extents.GetSize() + m_partials.GetSize(); }
    // The bytes their texts and measurements take, of both kinds.
    std::size_t GetBytes() const { return m_extents.GetBytes() + m_partials.GetBytes(); }
    // What the long texts' measurements of the widths of their characters may take now.
    std::size_t GetLongPartialsLimit() const { return m_partials.GetLongLimit(); }

private:
    struct SKey {
        std::wstring text;
        int font;
        STextExtentSetting setting;
    };
    struct SKeyView {
        std::wstring_view text;
        int font;
        STextExtentSetting setting;
    };
    struct SHash {
        using is_transparent = void;
        std::size_t operator()(const SKeyView& key) const;
        std::size_t operator()(const SKey& key) const {
            return (*this)(SKeyView{key.text, key.font, key.setting});
        }
    };
    struct SEqual {
        using is_transparent = void;
        static SKeyView View(const SKey& key) { return {key.text, key.font, key.setting}; }
        static const SKeyView& View(const SKeyView& key) { return key; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            const SKeyView& x = View(a);
            const SKeyView& y = View(b);
            return x.font == y.font && x.setting == y.setting && x.text == y.text;
        }
    };
    // What an entry takes: its text, its measurement and the map's own share.
    static std::size_t BytesOf(const SKeyView& key, const STextExtent&) {
        return key.text.size() * sizeof(wchar_t) + sizeof(SKey) + sizeof(STextExtent) + 32;
    }
    static std::size_t BytesOf(const SKeyView& key, const std::vector<int>& widths) {
        return key.text.size() * sizeof(wchar_t) + widths.size() * sizeof(int) + sizeof(SKey) +
               sizeof(std::vector<int>) + 32;
    }
    // Measurements of one kind: the short texts' in two generations, the long texts' by their
    // last use.
    template <class Value>
    class TKept {
    public:
        template <class Measure>
        Value Find(const SKeyView& key, Measure& measure) {
            if (const Value* found = Lookup(key)) return *found;
            Value value = measure();
            Store(key, value);
            return value;
        }
        void Clear() {
            m_current.clear();
            m_previous.clear();
            m_currentBytes = 0;
            m_previousBytes = 0;
            m_long.clear();
            m_longBytes = 0;
            m_largestReused = 0;
        }
        std::size_t GetSize() const { return m_current.size() + m_previous.size() + m_long.size(); }
        std::size_t GetBytes() const { return m_currentBytes + m_previousBytes + m_longBytes; }
        // What the long texts' measurements may take now.
        std::size_t GetLongLimit() const {
            return m_largestReused > LongFloorBytes / 2 ? 2 * m_largestReused : LongFloorBytes;
        }

    private:
        using Map = std::unordered_map<SKey, Value, SHash, SEqual>;
        struct SLong {
            Value value;
            std::size_t bytes;
            std::uint64_t used;
            bool reused;
        };
        using LongMap = std::unordered_map<SKey, SLong, SHash, SEqual>;

        const Value* Lookup(const SKeyView& key) {
            if (const auto found = m_current.find(key); found != m_current.end())
                return &found->second;
            if (const auto found = m_long.find(key); found != m_long.end()) {
                SLong& kept = found->second;
                kept.used = ++m_uses;
                if (!kept.reused) {
                    kept.reused = true;
                    m_largestReused = std::max(m_largestReused, kept.bytes);
                }
                return &kept.value;
            }
            const auto old = m_previous.find(key);
            if (old == m_previous.end()) return nullptr;
            // Still in use: it moves into the newer generation.
            Value value = std::move(old->second);
            m_previous.erase(old);
            m_previousBytes -= BytesOf(key, value);
            Store(key, value);
            const auto moved = m_current.find(key);
            return moved == m_current.end() ? nullptr : &moved->second;
        }
        void Store(const SKeyView& key, const Value& value) {
            const std::size_t bytes = BytesOf(key, value);
            if (bytes > LongBytes) {
                StoreLong(key, value, bytes);
                return;
            }
            if (m_current.size() >= GenerationSize || m_currentBytes + bytes > GenerationBytes) {
                m_previous = std::move(m_current);
                m_previousBytes = m_currentBytes;
                m_current = Map();
                m_currentBytes = 0;
            }
            m_current.emplace(SKey{std::wstring(key.text), key.font, key.setting}, value);
            m_currentBytes += bytes;
        }
        // The least recently used long measurements make room; one larger than the limit is kept
        // alone, so that it is there when it is asked for again.
        void StoreLong(const SKeyView& key, const Value& value, std::size_t bytes) {
            while (!m_long.empty() && m_longBytes + bytes > GetLongLimit()) {
                auto oldest = m_long.begin();
                for (auto it = m_long.begin(); it != m_long.end(); ++it) {
                    if (it->second.used < oldest->second.used) oldest = it;
                }
                const bool largest =
                    oldest->second.reused && oldest->second.bytes == m_largestReused;
                m_longBytes -= oldest->second.bytes;
                m_long.erase(oldest);
                if (largest) {
                    m_largestReused = 0;
                    for (const auto& [kept, entry] : m_long) {
                        if (entry.reused) m_largestReused = std::max(m_largestReused, entry.bytes);
                    }
                }
            }
            m_long.emplace(SKey{std::wstring(key.text), key.font, key.setting},
                           SLong{value, bytes, ++m_uses, false});
            m_longBytes += bytes;
        }
        Map m_current;
        Map m_previous;
        std::size_t m_currentBytes = 0;
        std::size_t m_previousBytes = 0;
        LongMap m_long;
        std::size_t m_longBytes = 0;
        // The bytes of the largest long measurement kept that was asked for again.
        std::size_t m_largestReused = 0;
        std::uint64_t m_uses = 0;
    };

    SKeyView KeyOf(const wxString& text, const wxFont& font, const STextExtentSetting& setting) {
        return {std::wstring_view(text.wc_str(), text.length()), FontId(font), setting};
    }
    int FontId(const wxFont& font);

    TKept<STextExtent> m_extents;
    TKept<std::vector<int>> m_partials;
    // A font object's description is made once: the font is kept, so its data is not reused for
    // another font while it is known here.
    std::unordered_map<const void*, std::pair<wxFont, int>> m_fonts;
    std::map<wxString, int> m_descriptions;
    std::string m_locale;
};

}  // namespace jek
