// Text measurements kept across repaints. Measuring shapes the text anew each time, and the
// effect contexts that texts and tables draw through are made anew for every paint, so a cache in
// one context forgot everything at the next repaint. This one lives for the process: keyed by the
// text, the font's description (made once per font object) and what else the shaping depends on
// (the context's scale and rotation, the surface's font options), bounded in entries and in
// bytes, and emptied when the locale changes. Used from the thread that draws.
#pragma once

#include <wx/font.h>
#include <wx/string.h>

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
    // Entries a generation holds, and the bytes its texts and measurements take at most; the
    // cache keeps two, the older dropped as the newer fills. A paragraph typed into is measured
    // whole after every key, each time a longer text: bounded by entries alone, the
    // measurements of one paragraph of thousands of characters took hundreds of megabytes.
    static constexpr std::size_t GenerationSize = 8192;
    static constexpr std::size_t GenerationBytes = std::size_t{2} << 20;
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
    // Measurements of one kind in two generations.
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
        }
        std::size_t GetSize() const { return m_current.size() + m_previous.size(); }
        std::size_t GetBytes() const { return m_currentBytes + m_previousBytes; }

    private:
        using Map = std::unordered_map<SKey, Value, SHash, SEqual>;
        const Value* Lookup(const SKeyView& key) {
            if (const auto found = m_current.find(key); found != m_current.end())
                return &found->second;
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
            // A measurement larger than half a generation is measured again when asked: kept,
            // it would take the older generation's place whole.
            if (bytes > GenerationBytes / 2) return;
            if (m_current.size() >= GenerationSize || m_currentBytes + bytes > GenerationBytes) {
                m_previous = std::move(m_current);
                m_previousBytes = m_currentBytes;
                m_current = Map();
                m_currentBytes = 0;
            }
            m_current.emplace(SKey{std::wstring(key.text), key.font, key.setting}, value);
            m_currentBytes += bytes;
        }
        Map m_current;
        Map m_previous;
        std::size_t m_currentBytes = 0;
        std::size_t m_previousBytes = 0;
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
