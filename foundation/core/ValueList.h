// Named values: a set of object references keyed by name.
#pragma once

#include <cstdint>

#include "foundation/core/Enum.h"
#include "foundation/core/SimpleHashTable.h"

namespace tolv {

class IURI;

// Typed getters unbox numbers, converting between the numeric kinds, and answer their default
// when the name is missing or its value is of no fitting kind; they never parse text.
// Typed setters box.
class IValueList : public virtual IBase {
public:
    virtual bool isCaseSensitive() const = 0;
    virtual bool contains(const String& name) const = 0;
    // Null when there is no entry.
    virtual P<IBase> get(const String& name) const = 0;
    virtual bool getBool(const String& name, bool defaultValue) const = 0;
    virtual std::int32_t getInt(const String& name, std::int32_t defaultValue) const = 0;
    virtual std::int64_t getInt64(const String& name, std::int64_t defaultValue) const = 0;
    virtual float getFloat(const String& name, float defaultValue) const = 0;
    virtual double getDouble(const String& name, double defaultValue) const = 0;
    // A null string counts as missing.
    virtual String getString(const String& name, const String& defaultValue) const = 0;
    virtual P<IURI> getURI(const String& name, const P<IURI>& defaultValue) const = 0;
    // Stores the value by reference; true when the entry is new. A replaced entry keeps the
    // name it was created with.
    virtual bool set(const String& name, const P<IBase>& value) = 0;
    virtual bool setInt(const String& name, std::int32_t value) = 0;
    virtual bool setInt64(const String& name, std::int64_t value) = 0;
    virtual bool setBool(const String& name, bool value) = 0;
    virtual bool setDouble(const String& name, double value) = 0;
    virtual bool setFloat(const String& name, float value) = 0;
    // Stores the string object itself.
    virtual bool setString(const String& name, const String& value) = 0;
    virtual bool remove(const String& name) = 0;
    virtual void clear() = 0;
    // The names as first given, as strings, in no particular order; no count is given. The
    // list must not change while its names are enumerated.
    virtual P<IConstEnum> getNameEnum() const = 0;
    // A new list with the same names sharing the same value objects.
    virtual P<IValueList> clone() const = 0;
    // Makes this list a copy of `other`, sharing its value objects.
    virtual IValueList& copyFrom(const IValueList& other) = 0;
};

class CValueList : public CObject, public IValueList {
public:
    struct Entry {
        String name;
        P<IBase> value;
    };
    class CNameEnum;

    explicit CValueList(bool caseSensitive);
    explicit CValueList(const IValueList& other);
    CValueList(const CValueList& other);

    bool isCaseSensitive() const override { return m_caseSensitive; }
    bool contains(const String& name) const override;
    P<IBase> get(const String& name) const override;
    bool getBool(const String& name, bool defaultValue) const override;
    std::int32_t getInt(const String& name, std::int32_t defaultValue) const override;
    std::int64_t getInt64(const String& name, std::int64_t defaultValue) const override;
    float getFloat(const String& name, float defaultValue) const override;
    double getDouble(const String& name, double defaultValue) const override;
    String getString(const String& name, const String& defaultValue) const override;
    P<IURI> getURI(const String& name, const P<IURI>& defaultValue) const override;
    bool set(const String& name, const P<IBase>& value) override;
    bool setInt(const String& name, std::int32_t value) override;
    bool setInt64(const String& name, std::int64_t value) override;
    bool setBool(const String& name, bool value) override;
    bool setDouble(const String& name, double value) override;
    bool setFloat(const String& name, float value) override;
    bool setString(const String& name, const String& value) override;
    bool remove(const String& name) override;
    void clear() override;
    // The enumerator keeps this list alive, so hold a list whose names are enumerated
    // through a P rather than by value.
    P<IConstEnum> getNameEnum() const override;
    P<IValueList> clone() const override;
    IValueList& copyFrom(const IValueList& other) override;

private:
    String lookupKey(const String& name) const;

    TSimpleHashTable<String, Entry> m_table;
    bool m_caseSensitive;
};

}  // namespace tolv
