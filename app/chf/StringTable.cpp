/*
 * Keeps translation entries in a chained hash table and fills it from a chunk. Read() empties the
 * table, checks the entry count, then builds and hashes the entries and hands them to Add(), which
 * links them and has Rehash() double the buckets when needed. The table owns its linked entries
 * until Clear() deletes them.
 */
#include "app/chf/StringTable.h"

#include <memory>
#include <utility>

#include "app/chf/ChunkError.h"
#include "app/chf/ChunkStream.h"
#include "app/chf/CountedString.h"

namespace wxutil {

namespace {

// Each entry holds a 4-byte value and four string counts at least.
constexpr std::uint64_t MinimumEntrySize = 20;

CStringTable::Entry** NewBuckets(std::uint32_t count) {
    return new CStringTable::Entry*[count]();
}

}  // namespace

CStringTable::CStringTable() : m_buckets(new Entry*[InitialBucketCount]()) {}

CStringTable::~CStringTable() {
    Clear();
    delete[] m_buckets;
}

// For the key "ab", 'a' gives 97, then 'b' gives 97 ^ (3104 + 24 + 98) = 3323, which is bucket 323
// of 1000.
std::uint32_t CStringTable::Hash(const std::u16string& key) {
    std::uint32_t hash = 0;
    for (const char16_t unit : key) {
        if (unit == 0) break;
        // The right shift fills with the sign bit.
        const auto shifted = static_cast<std::uint32_t>(static_cast<std::int32_t>(hash) >> 2);
        hash ^= (hash << 5) + shifted + unit;
    }
    return hash;
}

void CStringTable::Clear() {
    for (std::uint32_t i = 0; i < m_bucketCount; ++i) {
        Entry* entry = m_buckets[i];
        while (entry) delete std::exchange(entry, entry->next);
        m_buckets[i] = nullptr;
    }
    m_count = 0;
}

// Takes ownership of the entry. Equal keys are not looked for, so duplicates all stay and count.
void CStringTable::Add(Entry* entry) {
    Entry*& head = m_buckets[entry->hash % m_bucketCount];
    entry->next = head;
    head = entry;
    ++m_count;
    // With 1000 buckets the limit is 800, so the 801st entry triggers the doubling.
    if (m_bucketCount * 0.8 < m_count) Rehash();
}

void CStringTable::Rehash() {
    const std::uint32_t newCount = m_bucketCount * 2;
    Entry** buckets = NewBuckets(newCount);
    for (std::uint32_t i = 0; i < m_bucketCount; ++i) {
        for (Entry* entry = m_buckets[i]; entry;) {
            Entry* following = entry->next;
            // The stored hash is enough to place the entry again: 1003 moves from bucket 3 of 1000
            // to bucket 1003 of 2000.
            Entry*& head = buckets[entry->hash % newCount];
            entry->next = head;
            head = entry;
            entry = following;
        }
    }
    delete[] m_buckets;
    m_buckets = buckets;
    m_bucketCount = newCount;
}

void CStringTable::Read(chf::CChunkStream& stream) {
    Clear();
    CChunkData data(stream);
    const std::uint32_t count = data.ReadUInt32();
    // With 50 bytes left, 50 / 20 allows 2 entries, so a count of 3 is refused before the loop
    // allocates anything.
    if (count > data.Left() / MinimumEntrySize) {
        chf::throwChunkError("string table: more entries than the chunk holds");
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        // Frees a half-read entry when a string read throws; the entries added before it stay in
        // the table.
        auto entry = std::make_unique<Entry>();
        entry->value = static_cast<std::int32_t>(data.ReadUInt32());
        entry->key = data.ReadCountedString();
        entry->text = data.ReadCountedString();
        entry->third = data.ReadCountedString();
        entry->fourth = data.ReadCountedString();
        entry->hash = Hash(entry->key);
        Add(entry.release());
    }
}

}  // namespace wxutil
