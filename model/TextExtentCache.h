// Text measurements kept across repaints. Measuring shapes the text anew each time, and the
// effect contexts that texts and tables draw through are made anew for every paint, so a cache in
// one context forgot everything at the next repaint. This one lives for the process: keyed by the
// text, the font's description (made once per font object) and what else the shaping depends on
// (the context's scale and rotation, the surface's font options), bounded, and emptied when the
// locale changes. Used from the thread that draws.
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
    // Entries a generation holds; the cache keeps two, the older dropped as the newer fills.
    static constexpr std::size_t GenerationSize = 8192;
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
        }
        std::size_t GetSize() const { return m_current.size() + m_previous.size(); }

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
            Store(key, value);
            return &m_current.find(key)->second;
        }
        void Store(const SKeyView& key, const Value& value) {
            if (m_current.size() >= GenerationSize) {
                m_previous = std::move(m_current);
                m_current = Map();
            }
            m_current.emplace(SKey{std::wstring(key.text), key.font, key.setting}, value);
        }
        Map m_current;
        Map m_previous;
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
