#include "foundation/platform/win32/RegistryValueStore.h"

#include <cstring>

#include "foundation/core/ConstArray.h"
#include "foundation/core/StringLocalizer.h"
#include "foundation/platform/Win32Error.h"
#include "foundation/platform/os/Errors.h"

namespace tolv::win32 {

namespace {

std::string utf8(const String& text) {
    return text.get() ? toStdString(text) : std::string();
}

template <typename T>
T fromLittleEndian(const std::vector<std::uint8_t>& data) {
    std::uint64_t bits = os::numberOfValueData(data);
    T value;
    if constexpr (sizeof(T) == 8) {
        std::memcpy(&value, &bits, 8);
    } else {
        auto narrow = static_cast<std::uint32_t>(bits);
        std::memcpy(&value, &narrow, 4);
    }
    return value;
}

template <typename T>
std::vector<std::uint8_t> toLittleEndian(T value) {
    std::uint64_t bits = 0;
    if constexpr (sizeof(T) == 8) {
        std::memcpy(&bits, &value, 8);
    } else {
        std::uint32_t narrow = 0;
        std::memcpy(&narrow, &value, 4);
        bits = narrow;
    }
    return os::littleEndianData(bits, sizeof(T));
}

P<IConstEnum> enumOf(const std::vector<std::string>& names) {
    P<CConstArray> array = newObject<CConstArray>();
    for (const std::string& name : names)
        array->add(PC<IBase>(makeUTF8String(name.data(), static_cast<int>(name.size())).ptr()));
    return array->getConstEnum();
}

}  // namespace

CRegistryValueStore::CRegistryValueStore(const String& keyPath, std::shared_ptr<os::KeyStore> root,
                                         std::int32_t flags)
    : m_keyPath(utf8(keyPath)), m_root(std::move(root)), m_writable((flags & FlagWrite) != 0) {
    if (m_writable) {
        std::uint32_t code = m_root->modify([&](os::KeyNode& tree) {
            os::KeyStore::findOrCreate(tree, m_keyPath);
            return os::ErrorSuccess;
        });
        if (code) ThrowWin32Error(code);
        m_open = true;
    } else {
        m_root->read([&](const os::KeyNode& tree) {
            m_open = os::KeyStore::find(tree, m_keyPath) != nullptr;
        });
    }
}

std::string CRegistryValueStore::childPath(const String& name) const {
    return m_keyPath.empty() ? utf8(name) : m_keyPath + "\\" + utf8(name);
}

bool CRegistryValueStore::readValue(const String& name, std::uint32_t kind, int size,
                                    os::KeyValue& value) {
    if (!m_open) return false;
    bool found = false;
    m_root->read([&](const os::KeyNode& tree) {
        const os::KeyNode* key = os::KeyStore::find(tree, m_keyPath);
        if (!key) return;
        auto it = key->values.find(os::foldKeyName(utf8(name)));
        if (it == key->values.end() || it->second.kind != kind) return;
        if (size >= 0 && it->second.data.size() != static_cast<std::size_t>(size)) return;
        value = it->second;
        found = true;
    });
    return found;
}

void CRegistryValueStore::writeValue(const String& name, std::uint32_t kind, const void* data,
                                     std::size_t size) {
    if (!m_open || !m_writable) ThrowWin32Error(os::ErrorAccessDenied);
    os::KeyValue value{utf8(name), kind, {}};
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    value.data.assign(bytes, bytes + size);
    std::uint32_t code = m_root->modify([&](os::KeyNode& tree) {
        // The key may have been deleted through another store since this one was opened.
        os::KeyNode* key = os::KeyStore::find(tree, m_keyPath);
        if (!key) return os::ErrorFileNotFound;
        std::string folded = os::foldKeyName(value.name);
        auto it = key->values.find(folded);
        if (it != key->values.end()) value.name = it->second.name;  // keep the first spelling
        key->values[folded] = std::move(value);
        return os::ErrorSuccess;
    });
    if (code) ThrowWin32Error(code);
}

void CRegistryValueStore::setString(const String& name, const String& value) {
    std::vector<std::uint8_t> data = os::stringValueData(utf8(value));
    writeValue(name, os::KindString, data.data(), data.size());
}

void CRegistryValueStore::setInt(const String& name, std::int32_t value) {
    std::vector<std::uint8_t> data = toLittleEndian(value);
    writeValue(name, os::KindDWord, data.data(), data.size());
}

void CRegistryValueStore::setInt64(const String& name, std::int64_t value) {
    std::vector<std::uint8_t> data = toLittleEndian(value);
    writeValue(name, os::KindQWord, data.data(), data.size());
}

void CRegistryValueStore::setBool(const String& name, bool value) {
    setInt(name, value ? 1 : 0);
}

void CRegistryValueStore::setDouble(const String& name, double value) {
    std::vector<std::uint8_t> data = toLittleEndian(value);
    writeValue(name, os::KindBinary, data.data(), data.size());
}

void CRegistryValueStore::setMemoryBlock(const String& name, const IMemoryBlock& value) {
    writeValue(name, os::KindBinary, value.getData(), static_cast<std::size_t>(value.getSize()));
}

void CRegistryValueStore::setBytes(const String& name, const void* data, std::int32_t length) {
    if (length < 0 || (length > 0 && !data))
        throw CInvalidArgError("length", "tolv::win32::CRegistryValueStore::setBytes");
    writeValue(name, os::KindBinary, data, static_cast<std::size_t>(length));
}

String CRegistryValueStore::getString(const String& name, const String& defaultValue, bool* found) {
    os::KeyValue value;
    std::optional<std::u16string> units;
    if (readValue(name, os::KindString, -1, value)) units = os::stringOfValueData(value.data);
    if (found) *found = units.has_value();
    if (!units) return defaultValue;
    return makeUTF16String(units->data(), static_cast<int>(units->size()));
}

std::int32_t CRegistryValueStore::getInt(const String& name, std::int32_t defaultValue,
                                         bool* found) {
    os::KeyValue value;
    bool ok = readValue(name, os::KindDWord, 4, value);
    if (found) *found = ok;
    return ok ? fromLittleEndian<std::int32_t>(value.data) : defaultValue;
}

std::int64_t CRegistryValueStore::getInt64(const String& name, std::int64_t defaultValue,
                                           bool* found) {
    os::KeyValue value;
    bool ok = readValue(name, os::KindQWord, 8, value);
    if (found) *found = ok;
    return ok ? fromLittleEndian<std::int64_t>(value.data) : defaultValue;
}

bool CRegistryValueStore::getBool(const String& name, bool defaultValue, bool* found) {
    os::KeyValue value;
    bool ok = readValue(name, os::KindDWord, 4, value);
    if (found) *found = ok;
    return ok ? fromLittleEndian<std::int32_t>(value.data) != 0 : defaultValue;
}

double CRegistryValueStore::getDouble(const String& name, double defaultValue, bool* found) {
    os::KeyValue value;
    bool ok = readValue(name, os::KindBinary, 8, value);
    if (found) *found = ok;
    return ok ? fromLittleEndian<double>(value.data) : defaultValue;
}

P<IMemoryBlock> CRegistryValueStore::getMemoryBlock(const String& name,
                                                    P<IMemoryBlock> defaultValue, bool* found) {
    os::KeyValue value;
    bool ok = readValue(name, os::KindBinary, -1, value);
    if (found) *found = ok;
    if (!ok) return defaultValue;
    P<CMemoryBlock> block = CMemoryBlock::create(static_cast<std::int32_t>(value.data.size()));
    if (!value.data.empty()) std::memcpy(block->getData(), value.data.data(), value.data.size());
    return block;
}

P<IValueStore> CRegistryValueStore::openSubStore(const String& name, std::int32_t flags) {
    // Below a key that does not exist nothing can be created.
    if (!m_open && (flags & FlagWrite)) ThrowWin32Error(os::ErrorAccessDenied);
    std::string path = childPath(name);
    return newObject<CRegistryValueStore>(
        makeUTF8String(path.data(), static_cast<int>(path.size())), m_root,
        m_open ? flags : (flags & ~FlagWrite));
}

bool CRegistryValueStore::hasValue(const String& name) {
    if (!m_open) return false;
    bool found = false;
    m_root->read([&](const os::KeyNode& tree) {
        const os::KeyNode* key = os::KeyStore::find(tree, m_keyPath);
        found = key && key->values.count(os::foldKeyName(utf8(name))) != 0;
    });
    return found;
}

bool CRegistryValueStore::hasSubStore(const String& name) {
    if (!m_open) return false;
    bool found = false;
    m_root->read([&](const os::KeyNode& tree) {
        found = os::KeyStore::find(tree, childPath(name)) != nullptr;
    });
    return found;
}

P<IConstEnum> CRegistryValueStore::getValueNames() {
    if (!m_open) return newObject<CEmptyEnum>();
    std::vector<std::string> names;
    m_root->read([&](const os::KeyNode& tree) {
        if (const os::KeyNode* key = os::KeyStore::find(tree, m_keyPath))
            for (const auto& entry : key->values) names.push_back(entry.second.name);
    });
    return enumOf(names);
}

P<IConstEnum> CRegistryValueStore::getSubStoreNames() {
    if (!m_open) return newObject<CEmptyEnum>();
    std::vector<std::string> names;
    m_root->read([&](const os::KeyNode& tree) {
        if (const os::KeyNode* key = os::KeyStore::find(tree, m_keyPath))
            for (const auto& entry : key->children) names.push_back(entry.second->name);
    });
    return enumOf(names);
}

void CRegistryValueStore::deleteValue(const String& name) {
    if (!m_open) ThrowWin32Error(os::ErrorFileNotFound);
    if (!m_writable) ThrowWin32Error(os::ErrorAccessDenied);
    std::uint32_t code = m_root->modify([&](os::KeyNode& tree) {
        os::KeyNode* key = os::KeyStore::find(tree, m_keyPath);
        if (!key || key->values.erase(os::foldKeyName(utf8(name))) == 0)
            return os::ErrorFileNotFound;
        return os::ErrorSuccess;
    });
    if (code) ThrowWin32Error(code);
}

void CRegistryValueStore::deleteSubStore(const String& name) {
    if (!m_open) ThrowWin32Error(os::ErrorFileNotFound);
    if (!m_writable) ThrowWin32Error(os::ErrorAccessDenied);
    std::string path = childPath(name);
    std::uint32_t code = m_root->modify([&](os::KeyNode& tree) {
        return os::KeyStore::remove(tree, path) ? os::ErrorSuccess : os::ErrorFileNotFound;
    });
    if (code) ThrowWin32Error(code);
}

P<IValueStore> CRegistryValueStoreFactory::openValueStore(const IURI& uri, std::int32_t flags) {
    String scheme = uri.getScheme();
    if (!scheme.get() || !scheme->equalsIgnoreCase("registry", 0, -1)) return P<IValueStore>();
    std::string path = utf8(uri.getPath());
    std::size_t slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    std::string keyPath = slash == std::string::npos ? std::string() : path.substr(slash + 1);
    for (char& c : keyPath)
        if (c == '/') c = '\\';
    std::shared_ptr<os::KeyStore> root;
    if (rootName == "HKEY_CURRENT_USER")
        root = os::KeyStore::forRoot(os::KeyStore::Root::CurrentUser);
    else if (rootName == "HKEY_LOCAL_MACHINE")
        root = os::KeyStore::forRoot(os::KeyStore::Root::LocalMachine);
    else
        throw CError(replaceAll(Translate("tolv.win32.CRegistryValueStore.unknownBaseKey",
                                          "Unknown registry base key: %KEY%"),
                                "%KEY%", rootName.c_str()));
    return newObject<CRegistryValueStore>(
        makeUTF8String(keyPath.data(), static_cast<int>(keyPath.size())), root, flags);
}

}  // namespace tolv::win32
