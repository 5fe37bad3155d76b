// A node of named, typed values with child nodes, addressed by a URI (the settings of the
// program). A missing value is never an error for a reader: it answers the caller's default.
// Every reader takes an optional flag that it sets to whether the stored value was used.
#pragma once

#include <cstdint>

#include "foundation/core/Enum.h"
#include "foundation/core/MemoryBlock.h"

namespace tolv {

class IValueStore : public virtual IBase {
public:
    virtual void setString(const String& name, const String& value) = 0;
    virtual void setInt(const String& name, std::int32_t value) = 0;
    virtual void setInt64(const String& name, std::int64_t value) = 0;
    virtual void setBool(const String& name, bool value) = 0;
    virtual void setDouble(const String& name, double value) = 0;
    virtual void setMemoryBlock(const String& name, const IMemoryBlock& value) = 0;
    virtual void setBytes(const String& name, const void* data, std::int32_t length) = 0;
    virtual String getString(const String& name, const String& defaultValue, bool* found) = 0;
    virtual std::int32_t getInt(const String& name, std::int32_t defaultValue, bool* found) = 0;
    virtual std::int64_t getInt64(const String& name, std::int64_t defaultValue, bool* found) = 0;
    virtual bool getBool(const String& name, bool defaultValue, bool* found) = 0;
    virtual double getDouble(const String& name, double defaultValue, bool* found) = 0;
    virtual P<IMemoryBlock> getMemoryBlock(const String& name, P<IMemoryBlock> defaultValue,
                                           bool* found) = 0;
    // Flags as for opening a store: 1 reads, 2 writes and creates what is missing.
    virtual P<IValueStore> openSubStore(const String& name, std::int32_t flags) = 0;
    virtual bool hasValue(const String& name) = 0;
    virtual bool hasSubStore(const String& name) = 0;
    // Enumerators over String elements.
    virtual P<IConstEnum> getValueNames() = 0;
    virtual P<IConstEnum> getSubStoreNames() = 0;
    virtual void deleteValue(const String& name) = 0;
    // Deletes the child store with everything below it.
    virtual void deleteSubStore(const String& name) = 0;
};

}  // namespace tolv
