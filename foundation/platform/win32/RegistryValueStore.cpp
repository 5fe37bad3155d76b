/*
 * Maps value store calls onto one key of a shared settings tree. A store holds no pointer into the
 * tree, only its key path and the root: each access looks the key up again inside a read or modify
 * callback, so a key deleted through another store is noticed. Typed setters turn their value into
 * bytes for writeValue, and typed getters go through readValue, which checks kind and size before
 * anything is decoded. The factory at the end turns a "registry" URI into a root and a key path.
 */
#include "foundation/platform/win32/RegistryValueStore.h"

#include <cstring>

#include "foundation/core/ConstArray.h"
#include "foundation/core/StringLocalizer.h"
#include "foundation/platform/Win32Error.h"
#include "foundation/platform/os/Errors.h"

namespace tolv::win32 {

namespace {

// A null string counts as empty text, so a null key path names the root itself.
std::string utf8(const String& text) {
    return text.get() ? toStdString(text) : std::string();
}

// Works on names already copied out of the tree, so the enumeration is a snapshot: values or keys
// added or deleted later do not change it.
P<IConstEnum> enumOf(const std::vector<std::string>& names) {
    P<CConstArray> array = newObject<CConstArray>();
    for (const std::string& name : names)
        array->add(PC<IBase>(makeUTF8String(name.data(), static_cast<int>(name.size())).ptr()));
    return array->getConstEnum();
}

}  // namespace

// Only FlagWrite is tested; a store can read in either mode. The depth check comes before the tree
// is touched, so a path that is too deep creates no levels.
CRegistryValueStore::CRegistryValueStore(const String& keyPath,
                                         std::shared_ptr<settings::KeyStore> root,
                                         std::int32_t flags)
    : m_keyPath(utf8(keyPath)), m_root(std::move(root)), m_writable((flags & FlagWrite) != 0) {
    // A deeper key could not be read back from the settings file.
    if (settings::keyPathDepth(m_keyPath) > settings::MaxKeyDepth)
        throw CInvalidArgError("keyPath", "tolv::win32::CRegistryValueStore");
    // Opening for writing creates the key at once, even if no value is ever written to it.
    if (m_writable) {
        std::uint32_t code = m_root->modify([&](settings::KeyNode& tree) {
            settings::KeyStore::findOrCreate(tree, m_keyPath);
            return os::ErrorSuccess;
        });
        if (code) ThrowWin32Error(code);
        m_open = true;
    } else {
        // This is settled once: if the key is missing now, the store stays closed even when
        // another store creates the key later.
        m_root->read([&](const settings::KeyNode& tree) {
            m_open = settings::KeyStore::find(tree, m_keyPath) != nullptr;
        });
    }
}

// "Software\App" and "Window" give "Software\App\Window". At the root, whose path is empty, the
// name stands alone, so that no path starts with a separator.
std::string CRegistryValueStore::childPath(const String& name) const {
    return m_keyPath.empty() ? utf8(name) : m_keyPath + "\\" + utf8(name);
}

// Leaves `value` untouched and answers false when the store is closed, the key is gone, the name
// is unknown, or the kind or size differs. A negative size accepts data of any length.
bool CRegistryValueStore::readValue(const String& name, std::uint32_t kind, int size,
                                    settings::KeyValue& value) {
    if (!m_open) return false;
    bool found = false;
    m_root->read([&](const settings::KeyNode& tree) {
        const settings::KeyNode* key = settings::KeyStore::find(tree, m_keyPath);
        if (!key) return;
        auto it = key->values.find(settings::foldKeyName(utf8(name)));
        if (it == key->values.end() || it->second.kind != kind) return;
        if (size >= 0 && it->second.data.size() != static_cast<std::size_t>(size)) return;
        // Copied while the tree is being read, since the entry may be changed or deleted once the
        // callback has returned.
        value = it->second;
        found = true;
    });
    return found;
}

// Replaces whatever the name held, its kind included: after setInt over a stored string, getString
// answers its default. A closed or read-only store fails before the tree is touched.
void CRegistryValueStore::writeValue(const String& name, std::uint32_t kind, const void* data,
                                     std::size_t size) {
    if (!m_open || !m_writable) ThrowWin32Error(os::ErrorAccessDenied);
    settings::KeyValue value{utf8(name), kind, {}};
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    value.data.assign(bytes, bytes + size);
    std::uint32_t code = m_root->modify([&](settings::KeyNode& tree) {
        // The key may have been deleted through another store since this one was opened.
        settings::KeyNode* key = settings::KeyStore::find(tree, m_keyPath);
        if (!key) return os::ErrorFileNotFound;
        // Entries are filed under the folded name, so spellings that fold alike share one entry,
        // and getValueNames shows the spelling kept in the value.
        std::string folded = settings::foldKeyName(value.name);
        auto it = key->values.find(folded);
        if (it != key->values.end()) value.name = it->second.name;  // keep the first spelling
        key->values[folded] = std::move(value);
        return os::ErrorSuccess;
    });
    if (code) ThrowWin32Error(code);
}

void CRegistryValueStore::setString(const String& name, const String& value) {
    std::vector<std::uint8_t> data = settings::stringValueData(utf8(value));
    writeValue(name, settings::KindString, data.data(), data.size());
}

void CRegistryValueStore::setInt(const String& name, std::int32_t value) {
    std::vector<std::uint8_t> data = settings::int32ValueData(value);
    writeValue(name, settings::KindDWord, data.data(), data.size());
}

void CRegistryValueStore::setInt64(const String& name, std::int64_t value) {
    std::vector<std::uint8_t> data = settings::int64ValueData(value);
    writeValue(name, settings::KindQWord, data.data(), data.size());
}

// Stored as a plain integer, so getInt reads it back as 1 or 0.
void CRegistryValueStore::setBool(const String& name, bool value) {
    setInt(name, value ? 1 : 0);
}

// Doubles and memory blocks share the binary kind. getDouble tells them apart only by the size of
// 8 bytes, so a block of 8 bytes also passes for a double, and getMemoryBlock returns a stored
// double as its raw bytes.
void CRegistryValueStore::setDouble(const String& name, double value) {
    std::vector<std::uint8_t> data = settings::doubleValueData(value);
    writeValue(name, settings::KindBinary, data.data(), data.size());
}

void CRegistryValueStore::setMemoryBlock(const String& name, const IMemoryBlock& value) {
    writeValue(name, settings::KindBinary, value.getData(),
               static_cast<std::size_t>(value.getSize()));
}

void CRegistryValueStore::setBytes(const String& name, const void* data, std::int32_t length) {
    // A null pointer is accepted with length 0 and stores an empty value. A negative length has to
    // be stopped here, since the cast below would turn it into a huge size.
    if (length < 0 || (length > 0 && !data))
        throw CInvalidArgError("length", "tolv::win32::CRegistryValueStore::setBytes");
    writeValue(name, settings::KindBinary, data, static_cast<std::size_t>(length));
}

// The default is returned both when no string is stored and when its bytes cannot be decoded;
// `found` is false in both cases. The caller may pass null for `found`, here and in the other
// getters.
String CRegistryValueStore::getString(const String& name, const String& defaultValue, bool* found) {
    settings::KeyValue value;
    std::optional<std::u16string> units;
    if (readValue(name, settings::KindString, -1, value))
        units = settings::stringOfValueData(value.data);
    if (found) *found = units.has_value();
    if (!units) return defaultValue;
    return makeUTF16String(units->data(), static_cast<int>(units->size()));
}

std::int32_t CRegistryValueStore::getInt(const String& name, std::int32_t defaultValue,
                                         bool* found) {
    settings::KeyValue value;
    bool ok = readValue(name, settings::KindDWord, 4, value);
    if (found) *found = ok;
    // The optional is read without a test because readValue has already checked the kind and the
    // size of 4 bytes; the other fixed-size getters rely on the same check.
    return ok ? *settings::int32OfValue(value) : defaultValue;
}

std::int64_t CRegistryValueStore::getInt64(const String& name, std::int64_t defaultValue,
                                           bool* found) {
    settings::KeyValue value;
    bool ok = readValue(name, settings::KindQWord, 8, value);
    if (found) *found = ok;
    return ok ? *settings::int64OfValue(value) : defaultValue;
}

// Reads the same kind as getInt, and any number other than 0 is true: a stored 5 gives true.
bool CRegistryValueStore::getBool(const String& name, bool defaultValue, bool* found) {
    settings::KeyValue value;
    bool ok = readValue(name, settings::KindDWord, 4, value);
    if (found) *found = ok;
    return ok ? *settings::int32OfValue(value) != 0 : defaultValue;
}

double CRegistryValueStore::getDouble(const String& name, double defaultValue, bool* found) {
    settings::KeyValue value;
    bool ok = readValue(name, settings::KindBinary, 8, value);
    if (found) *found = ok;
    return ok ? *settings::doubleOfValue(value) : defaultValue;
}

P<IMemoryBlock> CRegistryValueStore::getMemoryBlock(const String& name,
                                                    P<IMemoryBlock> defaultValue, bool* found) {
    settings::KeyValue value;
    bool ok = readValue(name, settings::KindBinary, -1, value);
    if (found) *found = ok;
    if (!ok) return defaultValue;
    P<CMemoryBlock> block = CMemoryBlock::create(static_cast<std::int32_t>(value.data.size()));
    // An empty value gives an empty block, not the default; the copy is skipped because an empty
    // vector may have no data pointer.
    if (!value.data.empty()) std::memcpy(block->getData(), value.data.data(), value.data.size());
    return block;
}

P<IValueStore> CRegistryValueStore::openSubStore(const String& name, std::int32_t flags) {
    // Below a key that does not exist nothing can be created.
    if (!m_open && (flags & FlagWrite)) ThrowWin32Error(os::ErrorAccessDenied);
    // The child gets the full path from the root and shares the key store, so it does not depend
    // on this object staying alive.
    std::string path = childPath(name);
    return newObject<CRegistryValueStore>(
        makeUTF8String(path.data(), static_cast<int>(path.size())), m_root,
        m_open ? flags : (flags & ~FlagWrite));
}

// Looks at the name only. A value of another kind counts too, so this can answer true while a
// typed getter reports not found.
bool CRegistryValueStore::hasValue(const String& name) {
    if (!m_open) return false;
    bool found = false;
    m_root->read([&](const settings::KeyNode& tree) {
        const settings::KeyNode* key = settings::KeyStore::find(tree, m_keyPath);
        found = key && key->values.count(settings::foldKeyName(utf8(name))) != 0;
    });
    return found;
}

bool CRegistryValueStore::hasSubStore(const String& name) {
    if (!m_open) return false;
    bool found = false;
    m_root->read([&](const settings::KeyNode& tree) {
        found = settings::KeyStore::find(tree, childPath(name)) != nullptr;
    });
    return found;
}

// A closed store, or one whose key has been deleted since, lists no names instead of raising.
P<IConstEnum> CRegistryValueStore::getValueNames() {
    if (!m_open) return newObject<CEmptyEnum>();
    std::vector<std::string> names;
    m_root->read([&](const settings::KeyNode& tree) {
        if (const settings::KeyNode* key = settings::KeyStore::find(tree, m_keyPath))
            for (const auto& entry : key->values) names.push_back(entry.second.name);
    });
    return enumOf(names);
}

// Lists the direct children only; deeper levels are reached by opening a child.
P<IConstEnum> CRegistryValueStore::getSubStoreNames() {
    if (!m_open) return newObject<CEmptyEnum>();
    std::vector<std::string> names;
    m_root->read([&](const settings::KeyNode& tree) {
        if (const settings::KeyNode* key = settings::KeyStore::find(tree, m_keyPath))
            for (const auto& entry : key->children) names.push_back(entry.second->name);
    });
    return enumOf(names);
}

void CRegistryValueStore::deleteValue(const String& name) {
    // The missing key is reported before the missing write access, so a closed store answers "not
    // found" here, where writeValue answers "access denied".
    if (!m_open) ThrowWin32Error(os::ErrorFileNotFound);
    if (!m_writable) ThrowWin32Error(os::ErrorAccessDenied);
    std::uint32_t code = m_root->modify([&](settings::KeyNode& tree) {
        settings::KeyNode* key = settings::KeyStore::find(tree, m_keyPath);
        // Deleting a value that is not there is an error, as erase then counts 0; callers that do
        // not care should ask hasValue first.
        if (!key || key->values.erase(settings::foldKeyName(utf8(name))) == 0)
            return os::ErrorFileNotFound;
        return os::ErrorSuccess;
    });
    if (code) ThrowWin32Error(code);
}

// Stores already open on the removed key stay open but no longer find it: their getters answer
// defaults and their setters raise "file not found".
void CRegistryValueStore::deleteSubStore(const String& name) {
    if (!m_open) ThrowWin32Error(os::ErrorFileNotFound);
    if (!m_writable) ThrowWin32Error(os::ErrorAccessDenied);
    std::string path = childPath(name);
    std::uint32_t code = m_root->modify([&](settings::KeyNode& tree) {
        return settings::KeyStore::remove(tree, path) ? os::ErrorSuccess : os::ErrorFileNotFound;
    });
    if (code) ThrowWin32Error(code);
}

P<IValueStore> CRegistryValueStoreFactory::openValueStore(const IURI& uri, std::int32_t flags) {
    String scheme = uri.getScheme();
    // Null tells the manager that the URI is not for this factory; an unknown root below raises
    // instead, because the scheme has already matched.
    if (!scheme.get() || !scheme->equalsIgnoreCase("registry", 0, -1)) return P<IValueStore>();
    std::string path = utf8(uri.getPath());
    // "HKEY_CURRENT_USER/Software/App" splits at index 17 into the root name and "Software/App",
    // which becomes "Software\App". Without a slash the key path is empty and the store is the
    // root itself.
    std::size_t slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    std::string keyPath = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    for (char& c : keyPath)
        if (c == '/') c = '\\';
    std::shared_ptr<settings::KeyStore> root;
    // Unlike the scheme, the root name must match exactly, upper case included.
    if (rootName == "HKEY_CURRENT_USER")
        root = settings::KeyStore::forRoot(settings::KeyStore::Root::CurrentUser);
    else if (rootName == "HKEY_LOCAL_MACHINE")
        root = settings::KeyStore::forRoot(settings::KeyStore::Root::LocalMachine);
    else
        throw CError(replaceAll(Translate("tolv.win32.CRegistryValueStore.unknownBaseKey",
                                          "Unknown registry base key: %KEY%"),
                                "%KEY%", rootName.c_str()));
    return newObject<CRegistryValueStore>(
        makeUTF8String(keyPath.data(), static_cast<int>(keyPath.size())), root, flags);
}

}  // namespace tolv::win32
