// The program's settings as value stores over the typed key store: one store is one key, its
// child stores are sub-keys and its values are typed values, as in the registry. Stores are
// opened through the value-store manager with "registry" URIs whose first path segment names the
// root ("HKEY_CURRENT_USER" or "HKEY_LOCAL_MACHINE").
#pragma once

#include <memory>
#include <string>

#include "foundation/platform/SettingsStore.h"
#include "foundation/platform/ValueStoreManager.h"

namespace tolv::win32 {

class CRegistryValueStore : public CObject, public IValueStore {
public:
    // Open flags: 1 reads; 2 writes and creates the key with every missing level. A key that is
    // missing and not to be created gives a store whose readers answer their defaults and whose
    // writers fail with access denied.
    static constexpr std::int32_t FlagRead = 1;
    static constexpr std::int32_t FlagWrite = 2;

    // `keyPath` separates its levels with "\".
    CRegistryValueStore(const String& keyPath, std::shared_ptr<settings::KeyStore> root,
                        std::int32_t flags);

    void setString(const String& name, const String& value) override;
    void setInt(const String& name, std::int32_t value) override;
    void setInt64(const String& name, std::int64_t value) override;
    void setBool(const String& name, bool value) override;
    void setDouble(const String& name, double value) override;
    void setMemoryBlock(const String& name, const IMemoryBlock& value) override;
    void setBytes(const String& name, const void* data, std::int32_t length) override;
    // A stored terminator is dropped; a string stored without one keeps all its characters.
    String getString(const String& name, const String& defaultValue, bool* found) override;
    // A value of another kind or size answers the default, so a hand-edited file cannot stop
    // the program.
    std::int32_t getInt(const String& name, std::int32_t defaultValue, bool* found) override;
    std::int64_t getInt64(const String& name, std::int64_t defaultValue, bool* found) override;
    bool getBool(const String& name, bool defaultValue, bool* found) override;
    double getDouble(const String& name, double defaultValue, bool* found) override;
    P<IMemoryBlock> getMemoryBlock(const String& name, P<IMemoryBlock> defaultValue,
                                   bool* found) override;
    P<IValueStore> openSubStore(const String& name, std::int32_t flags) override;
    bool hasValue(const String& name) override;
    bool hasSubStore(const String& name) override;
    P<IConstEnum> getValueNames() override;
    P<IConstEnum> getSubStoreNames() override;
    void deleteValue(const String& name) override;
    void deleteSubStore(const String& name) override;

private:
    // The stored value when it is of the kind (and, with a size >= 0, of that size).
    bool readValue(const String& name, std::uint32_t kind, int size, settings::KeyValue& value);
    void writeValue(const String& name, std::uint32_t kind, const void* data, std::size_t size);
    std::string childPath(const String& name) const;

    const std::string m_keyPath;
    const std::shared_ptr<settings::KeyStore> m_root;
    // Whether the key existed or was created when the store was opened.
    bool m_open = false;
    bool m_writable = false;
};

// Serves "registry" URIs (the scheme compared without case). Holds no state.
class CRegistryValueStoreFactory : public CObject, public IValueStoreFactory {
public:
    // Raises CError "Unknown registry base key: %KEY%" for a root this system does not keep.
    P<IValueStore> openValueStore(const IURI& uri, std::int32_t flags) override;
};

}  // namespace tolv::win32
