/*
 * Keeps named object references in a hash table and unboxes them on request as flags, numbers,
 * strings or URIs. Each lookup first turns the name into a table key, while the entry keeps the
 * name as it was given. The typed getters build on `get`, asking the stored object for one
 * interface after another, and the typed setters box their argument and go through `set`. Copying
 * reads another list through its public interface and refills this one with the same value
 * objects.
 */
#include "foundation/core/ValueList.h"

#include <cmath>
#include <limits>
#include <vector>

#include "foundation/core/QueryInterface.h"
#include "foundation/core/URI.h"
#include "foundation/core/Value.h"

namespace tolv {

namespace {

// Truncates toward zero. Out-of-range values saturate and NaN gives 0, where a plain
// conversion would be undefined.
template <class Integer>
Integer truncateSaturated(double value) {
    constexpr auto lowest = std::numeric_limits<Integer>::min();
    constexpr auto highest = std::numeric_limits<Integer>::max();
    if (std::isnan(value)) return 0;
    // The limits are compared as doubles before the conversion. The highest 64-bit value rounds up
    // to 2^63 as a double, so `>=` is needed: with `>`, an input of exactly 2^63 would reach the
    // cast. In range, -2.7 becomes -2.
    if (value <= static_cast<double>(lowest)) return lowest;
    if (value >= static_cast<double>(highest)) return highest;
    return static_cast<Integer>(value);
}

// Each call makes a new object, so a typed setter replaces the stored box and never writes into
// the old one; a clone sharing that box keeps its value.
template <class Box, class T>
P<IBase> box(T value) {
    return newObject<Box>(value);
}

}  // namespace

class CValueList::CNameEnum : public CObject, public IConstEnum {
public:
    explicit CNameEnum(P<const CValueList> list)
        : m_list(std::move(list)), m_cursor(m_list->m_table) {
        m_hasMore = m_cursor.current() != nullptr;
    }

    bool hasMore() override { return m_hasMore; }
    std::int32_t getCount() override { return -1; }
    PC<IBase> nextConst() override {
        if (!m_hasMore) throw CEndOfEnumError(this);
        // The name is copied out before the cursor steps, because the step leaves the entry it
        // came from.
        const String name = m_cursor.current()->value.name;
        m_hasMore = m_cursor.step();
        return PC<IBase>(name.get());
    }
    void reset() override { m_hasMore = m_cursor.reset(); }

private:
    P<const CValueList> m_list;
    TSimpleHashTable<String, Entry>::Cursor m_cursor;
    bool m_hasMore = false;
};

CValueList::CValueList(bool caseSensitive) : m_caseSensitive(caseSensitive) {}

CValueList::CValueList(const IValueList& other) : m_caseSensitive(other.isCaseSensitive()) {
    copyFrom(other);
}

CValueList::CValueList(const CValueList& other)
    : CValueList(static_cast<const IValueList&>(other)) {}

// Every table access needs this key. In a case-insensitive list "Width" and "WIDTH" both become
// "width" and so share one entry.
String CValueList::lookupKey(const String& name) const {
    return m_caseSensitive ? name : String(name->toLowerCase());
}

bool CValueList::contains(const String& name) const {
    return m_table.find(lookupKey(name)) != nullptr;
}

// Null also comes back for an entry that stores a null reference; `contains` tells the two apart.
P<IBase> CValueList::get(const String& name) const {
    const auto* node = m_table.find(lookupKey(name));
    return node ? node->value.value : P<IBase>();
}

// Only a boxed flag counts; numbers are not converted to true or false.
bool CValueList::getBool(const String& name, bool defaultValue) const {
    const P<IBase> value = get(name);
    if (auto v = queryInterface<IBool>(value.get())) return v->get();
    return defaultValue;
}

std::int32_t CValueList::getInt(const String& name, std::int32_t defaultValue) const {
    const P<IBase> value = get(name);
    if (auto v = queryInterface<IInt>(value.get())) return v->get();
    // Keeps the low 32 bits, so 4294967301 reads as 5, whereas the same number held as a double
    // saturates to 2147483647.
    if (auto v = queryInterface<IInt64>(value.get())) return static_cast<std::int32_t>(v->get());
    if (auto v = queryInterface<IDouble>(value.get()))
        return truncateSaturated<std::int32_t>(v->get());
    if (auto v = queryInterface<IFloat>(value.get()))
        return truncateSaturated<std::int32_t>(v->get());
    return defaultValue;
}

std::int64_t CValueList::getInt64(const String& name, std::int64_t defaultValue) const {
    const P<IBase> value = get(name);
    if (auto v = queryInterface<IInt64>(value.get())) return v->get();
    if (auto v = queryInterface<IDouble>(value.get()))
        return truncateSaturated<std::int64_t>(v->get());
    if (auto v = queryInterface<IInt>(value.get())) return v->get();
    if (auto v = queryInterface<IFloat>(value.get()))
        return truncateSaturated<std::int64_t>(v->get());
    return defaultValue;
}

float CValueList::getFloat(const String& name, float defaultValue) const {
    const P<IBase> value = get(name);
    if (auto v = queryInterface<IFloat>(value.get())) return v->get();
    if (auto v = queryInterface<IDouble>(value.get())) return static_cast<float>(v->get());
    if (auto v = queryInterface<IInt64>(value.get())) return static_cast<float>(v->get());
    if (auto v = queryInterface<IInt>(value.get())) return static_cast<float>(v->get());
    return defaultValue;
}

double CValueList::getDouble(const String& name, double defaultValue) const {
    const P<IBase> value = get(name);
    if (auto v = queryInterface<IDouble>(value.get())) return v->get();
    if (auto v = queryInterface<IFloat>(value.get())) return v->get();
    // Integers beyond 2^53 may round: 9007199254740993 reads as 9007199254740992.
    if (auto v = queryInterface<IInt64>(value.get())) return static_cast<double>(v->get());
    if (auto v = queryInterface<IInt>(value.get())) return v->get();
    return defaultValue;
}

String CValueList::getString(const String& name, const String& defaultValue) const {
    const P<IString> text = queryInterface<IString>(get(name).get());
    if (!text || text->isNull()) return defaultValue;
    return String(text);
}

P<IURI> CValueList::getURI(const String& name, const P<IURI>& defaultValue) const {
    P<IURI> uri = queryInterface<IURI>(get(name).get());
    return uri ? uri : defaultValue;
}

bool CValueList::set(const String& name, const P<IBase>& value) {
    const String key = lookupKey(name);
    // An existing entry has only its value replaced. Without case sensitivity, setting "Width" and
    // then "WIDTH" leaves one entry, still named "Width", and the second call answers false.
    if (auto* node = m_table.find(key)) {
        node->value.value = value;
        return false;
    }
    return m_table.set(key, Entry{name, value});
}

bool CValueList::setInt(const String& name, std::int32_t value) {
    return set(name, box<CInt>(value));
}

bool CValueList::setInt64(const String& name, std::int64_t value) {
    return set(name, box<CInt64>(value));
}

bool CValueList::setBool(const String& name, bool value) {
    return set(name, box<CBool>(value));
}

bool CValueList::setDouble(const String& name, double value) {
    return set(name, box<CDouble>(value));
}

bool CValueList::setFloat(const String& name, float value) {
    return set(name, box<CFloat>(value));
}

bool CValueList::setString(const String& name, const String& value) {
    // Strings never change, so the list may hold the caller's string object itself.
    return set(name, P<IBase>(const_cast<IString*>(value.get())));
}

bool CValueList::remove(const String& name) {
    return m_table.remove(lookupKey(name));
}

// The case rule stays as it was.
void CValueList::clear() {
    m_table.clear();
}

P<IConstEnum> CValueList::getNameEnum() const {
    return newObject<CNameEnum>(P<const CValueList>(this));
}

P<IValueList> CValueList::clone() const {
    return newObject<CValueList>(static_cast<const IValueList&>(*this));
}

IValueList& CValueList::copyFrom(const IValueList& other) {
    // Everything is read before this list is cleared, so copying a list onto itself (or onto
    // anything that reads from it) keeps its entries.
    std::vector<Entry> entries;
    const P<IConstEnum> names = other.getNameEnum();
    while (names->hasMore()) {
        const String name(queryInterface<IString>(names->next().get()));
        entries.push_back(Entry{name, other.get(name)});
    }
    const bool caseSensitive = other.isCaseSensitive();
    // The table must be empty before the case rule changes, since its keys were made under the old
    // rule. `set` then derives new keys from the original names.
    clear();
    m_caseSensitive = caseSensitive;
    for (const Entry& entry : entries) set(entry.name, entry.value);
    return *this;
}

}  // namespace tolv
