// Renderings kept per painting owner: a map from (owner, flag) to an owned resource, ordered by
// owner and then by flag. Images keep one rendering per view and per printout flag in it.
#pragma once

#include <map>
#include <memory>
#include <utility>

#include "foundation/core/Object.h"

namespace jek {

template <class RESOURCE, class FLAG>
class TResourceBuffer : public tolv::CObject {
public:
    using Key = std::pair<const void*, FLAG>;

    TResourceBuffer() = default;
    TResourceBuffer(const TResourceBuffer&) = delete;
    TResourceBuffer& operator=(const TResourceBuffer&) = delete;
    ~TResourceBuffer() override = default;

    // The slot of the key, made empty when missing; the caller reads it or stores into it.
    std::unique_ptr<RESOURCE>& Entry(const void* owner, FLAG flag) {
        return m_entries[Key(owner, flag)];
    }
    // The resource of the key, or null; no slot is made.
    const RESOURCE* Find(const void* owner, FLAG flag) const {
        const auto found = m_entries.find(Key(owner, flag));
        return found == m_entries.end() ? nullptr : found->second.get();
    }
    // Deletes every resource and forgets every key.
    void Clear() { m_entries.clear(); }
    std::size_t GetCount() const { return m_entries.size(); }

private:
    std::map<Key, std::unique_ptr<RESOURCE>> m_entries;
};

}  // namespace jek
