// The translations of a language file in memory: a hash table from key to text whose chains
// keep the order the file gives, so a walk over it is the same on every machine.
#pragma once

#include <cstdint>
#include <string>

namespace chf {
class CChunkStream;
}

namespace wxutil {

class CStringTable {
public:
    static constexpr std::uint32_t InitialBucketCount = 1000;

    struct Entry {
        std::uint32_t hash = 0;
        std::u16string key;
        std::u16string text;
        std::u16string third;
        std::u16string fourth;
        std::int32_t value = 0;
        Entry* next = nullptr;
    };

    CStringTable();
    ~CStringTable();
    CStringTable(const CStringTable&) = delete;
    CStringTable& operator=(const CStringTable&) = delete;

    // The key's hash over its UTF-16 units up to the first zero unit.
    static std::uint32_t Hash(const std::u16string& key);

    // Removes every entry; the bucket count stays.
    void Clear();
    // Puts the entry at the head of its bucket's chain and doubles the buckets when they are
    // more than 80 % full.
    void Add(Entry* entry);
    // Replaces the entries with the table of a "data" chunk. A count the chunk cannot hold,
    // or a string running past it, fails before anything more is read.
    void Read(chf::CChunkStream& stream);

    std::uint32_t GetBucketCount() const { return m_bucketCount; }
    std::uint32_t GetCount() const { return m_count; }
    const Entry* GetBucket(std::uint32_t index) const { return m_buckets[index]; }

private:
    void Rehash();

    Entry** m_buckets;
    std::uint32_t m_bucketCount = InitialBucketCount;
    std::uint32_t m_count = 0;
};

}  // namespace wxutil
