// A chained hash table for int and String keys.
#pragma once

#include <cstdint>
#include <limits>

#include "foundation/core/String.h"

namespace tolv {

// How a key type is hashed and compared. Each key type the tables use has one.
template <class K>
struct TSimpleHashKey;

template <>
struct TSimpleHashKey<int> {
    static std::uint32_t hash(int key) noexcept { return static_cast<std::uint32_t>(key); }
    static bool equal(int a, int b) noexcept { return a == b; }
};

// Case always counts: a table never folds case itself.
template <>
struct TSimpleHashKey<String> {
    static std::uint32_t hash(const String& key) {
        return static_cast<std::uint32_t>(key->hashCode());
    }
    static bool equal(const String& a, const String& b) {
        return a.get() == b.get() || a->equals(*b, 0, -1);
    }
};

class CSimpleHashTableTemplateBase : public CObject {};

// Each node keeps its key's hash, so growing never hashes again and a lookup compares keys
// only when the hashes agree. The table grows by the grow factor once it is filled to the
// load factor, and never shrinks.
template <class K, class V>
class TSimpleHashTable : public CSimpleHashTableTemplateBase {
public:
    struct Node {
        std::uint32_t hash;
        K key;
        V value;
        Node* next;
    };

    // Visits every node: bucket by bucket, each chain from its head (the newest entry of the
    // chain). The table must not change while a cursor walks it.
    class Cursor {
    public:
        explicit Cursor(const TSimpleHashTable& table) : m_table(&table) { reset(); }

        // Starts again from the table's current buckets and steps onto the first node.
        bool reset() {
            m_buckets = m_table->m_buckets;
            m_bucketCount = m_table->m_bucketCount;
            m_bucket = -1;
            m_node = nullptr;
            return step();
        }

        // Moves to the next node; false at the end.
        bool step() {
            if (m_node && m_node->next) {
                m_node = m_node->next;
                return true;
            }
            m_node = nullptr;
            while (m_bucket + 1 < m_bucketCount) {
                ++m_bucket;
                if (m_buckets[m_bucket]) {
                    m_node = m_buckets[m_bucket];
                    return true;
                }
            }
            m_bucket = m_bucketCount;
            return false;
        }

        Node* current() const noexcept { return m_node; }

    private:
        const TSimpleHashTable* m_table;
        Node* const* m_buckets = nullptr;
        std::int32_t m_bucketCount = 0;
        std::int32_t m_bucket = -1;
        Node* m_node = nullptr;
    };

    explicit TSimpleHashTable(double loadFactor = 0.8, double growFactor = 2.0)
        : m_loadFactor(loadFactor), m_growFactor(growFactor) {}
    TSimpleHashTable(const TSimpleHashTable&) = delete;
    TSimpleHashTable& operator=(const TSimpleHashTable&) = delete;
    ~TSimpleHashTable() override { clear(); }

    std::int32_t getCount() const noexcept { return m_count; }
    std::int32_t getBucketCount() const noexcept { return m_bucketCount; }

    Node* find(const K& key) const {
        if (m_bucketCount == 0) return nullptr;
        const std::uint32_t hash = TSimpleHashKey<K>::hash(key);
        for (Node* node = m_buckets[chainOf(hash)]; node; node = node->next) {
            if (node->hash == hash && TSimpleHashKey<K>::equal(node->key, key)) return node;
        }
        return nullptr;
    }

    bool get(const K& key, V& value) const {
        Node* node = find(key);
        if (!node) return false;
        value = node->value;
        return true;
    }

    // Inserts or replaces; true when the key is new. A replaced entry keeps the key object
    // it was inserted with.
    bool set(const K& key, const V& value) {
        if (Node* node = find(key)) {
            node->value = value;
            return false;
        }
        if (m_bucketCount * m_loadFactor <= static_cast<double>(m_count) + 1) rehash();
        const std::uint32_t hash = TSimpleHashKey<K>::hash(key);
        Node*& head = m_buckets[chainOf(hash)];
        head = new Node{hash, key, value, head};
        ++m_count;
        return true;
    }

    bool remove(const K& key) {
        if (m_bucketCount == 0) return false;
        const std::uint32_t hash = TSimpleHashKey<K>::hash(key);
        for (Node** link = &m_buckets[chainOf(hash)]; *link; link = &(*link)->next) {
            Node* node = *link;
            if (node->hash == hash && TSimpleHashKey<K>::equal(node->key, key)) {
                *link = node->next;
                deleteEntry(node);
                --m_count;
                return true;
            }
        }
        return false;
    }

    // Frees every node and the buckets; the next insertion starts again at ten buckets.
    void clear() noexcept {
        Node** buckets = m_buckets;
        const std::int32_t bucketCount = m_bucketCount;
        // The table is empty before any value is destroyed, so a value whose destruction
        // reaches back into the table finds it consistent.
        m_buckets = nullptr;
        m_bucketCount = 0;
        m_count = 0;
        for (std::int32_t i = 0; i < bucketCount; ++i) {
            for (Node* node = buckets[i]; node;) {
                Node* next = node->next;
                deleteEntry(node);
                node = next;
            }
        }
        delete[] buckets;
    }

private:
    std::int32_t chainOf(std::uint32_t hash) const noexcept {
        return static_cast<std::int32_t>(hash % static_cast<std::uint32_t>(m_bucketCount));
    }

    // Destroys the value, then the key, then frees the node.
    static void deleteEntry(Node* node) noexcept { delete node; }

    void rehash() {
        std::int32_t newCount = 10;
        if (m_bucketCount > 0) {
            const double grown = m_bucketCount * m_growFactor;
            const double limit = std::numeric_limits<std::int32_t>::max();
            newCount = grown >= limit ? std::numeric_limits<std::int32_t>::max()
                                      : static_cast<std::int32_t>(grown);
            if (newCount <= m_bucketCount) newCount = m_bucketCount + 1;
        }
        Node** fresh = new Node*[static_cast<std::size_t>(newCount)]();
        const auto freshCount = static_cast<std::uint32_t>(newCount);
        for (std::int32_t i = 0; i < m_bucketCount; ++i) {
            while (Node* node = m_buckets[i]) {
                m_buckets[i] = node->next;
                Node*& head = fresh[node->hash % freshCount];
                node->next = head;
                head = node;
            }
        }
        delete[] m_buckets;
        m_buckets = fresh;
        m_bucketCount = newCount;
    }

    double m_loadFactor;
    double m_growFactor;
    Node** m_buckets = nullptr;
    std::int32_t m_bucketCount = 0;
    std::int32_t m_count = 0;
};

}  // namespace tolv
