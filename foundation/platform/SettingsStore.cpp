#include "foundation/platform/SettingsStore.h"

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>

#include "foundation/platform/FileReplacement.h"
#include "foundation/platform/RegularFile.h"
#include "foundation/platform/os/Errors.h"
#include "foundation/platform/os/FileLock.h"
#include "foundation/platform/os/FileOperations.h"
#include "foundation/platform/os/UserFolders.h"

namespace tolv::settings {

namespace {

const char* const MachineFile = "/etc/xdg/Quoravel/registry.xml";

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Creates the folder and its missing parents, private to the user.
std::uint32_t makeFolders(const std::string& folder) {
    if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) return os::lastSystemErrorCode();
    return os::ErrorSuccess;
}

static_assert(KeyStore::LockHeldElsewhere == os::ErrorLockViolation);
static_assert(KeyStore::KeptForLater == os::ErrorIoPending);

// A temporary file of a save is this old at least before another save takes it for a leftover
// of a killed writer; a younger one may belong to a writer still at work.
constexpr std::chrono::seconds StaleTemporaryAge{60};

}  // namespace

std::shared_ptr<KeyStore> KeyStore::forRoot(Root root) {
    if (root == Root::LocalMachine) return forFile(MachineFile, false);
    return forFile(os::configHome() + "/Quoravel/registry.xml", true);
}

std::shared_ptr<KeyStore> KeyStore::forFile(const std::string& path, bool writable) {
    static std::mutex mutex;
    static std::map<std::string, std::weak_ptr<KeyStore>> stores;
    std::lock_guard lock(mutex);
    std::weak_ptr<KeyStore>& slot = stores[path];
    std::shared_ptr<KeyStore> store = slot.lock();
    if (!store) {
        store = std::make_shared<KeyStore>(path, writable);
        slot = store;
    }
    return store;
}

KeyStore::KeyStore(std::string path, bool writable)
    : m_path(std::move(path)), m_writable(writable) {}

KeyStore::Stamp KeyStore::currentStamp() const {
    // A file that cannot even be looked at counts as none: its settings cannot be read either.
    const os::FileStamp stamp = os::fileStamp(m_path).valueOr(os::FileStamp{});
    return Stamp{stamp.exists, stamp.device, stamp.inode, stamp.size, stamp.modified};
}

void KeyStore::refresh() {
    if (!m_loaded || !(currentStamp() == m_stamp)) load();
}

void KeyStore::load() {
    loadFile();
    // A kept change that the file as it is now refuses (its key gone) is left out.
    for (const Waiting& waiting : m_waiting) waiting.change(m_root);
}

void KeyStore::loadFile() {
    m_loaded = true;
    m_unreadable = false;
    m_root.values.clear();
    m_root.children.clear();
    m_stamp = currentStamp();
    if (!m_stamp.exists) return;
    // A FIFO or a device under the name is never opened: reading one would wait for a writer, or
    // for a device, that may never come.
    std::string text;
    std::string reason;
    if (!readRegularFile(m_path, text, reason)) {
        m_unreadable = true;
        warnOnce("the settings file " + m_path + " cannot be read (" + reason +
                 "); using no settings, and none are written over it");
        return;
    }
    std::string error;
    if (parseKeyStoreText(text, m_root, error)) return;
    // A damaged file is kept for the user to inspect or repair and never silently overwritten.
    if (m_writable) {
        std::string aside = m_path + ".corrupt-" + std::to_string(std::time(nullptr));
        if (os::rename(m_path, aside, false).ok()) {
            g_warning(
                "the settings file %s is damaged (%s); it was renamed to %s and the "
                "settings start empty",
                m_path.c_str(), error.c_str(), aside.c_str());
            m_stamp = currentStamp();
            return;
        }
    }
    warnOnce("the settings file " + m_path + " is damaged (" + error + "); using no settings");
}

void KeyStore::warnOnce(const std::string& message) {
    // Every change re-reads the file: the same file is told about once, not at every change.
    if (m_warned && m_warnedStamp == m_stamp) return;
    m_warned = true;
    m_warnedStamp = m_stamp;
    g_warning("%s", message.c_str());
}

std::uint32_t KeyStore::save() {
    // What the reader would refuse is never written: the next load would lose every setting.
    if (!fitsKeyDepth(m_root)) return os::ErrorInvalidParameter;
    CFileReplacement::removeStaleTemporaries(m_path, StaleTemporaryAge);
    const std::string text = writeKeyStoreText(m_root);
    if (const std::uint32_t code =
            CFileReplacement::replaceContents(m_path, text.data(), text.size(), 0600))
        return code;
    m_stamp = currentStamp();
    return os::ErrorSuccess;
}

void KeyStore::read(const std::function<void(const KeyNode& root)>& look) {
    std::lock_guard lock(m_mutex);
    refresh();
    look(m_root);
}

std::uint32_t KeyStore::modify(const Change& change) {
    std::lock_guard lock(m_mutex);
    return modifyLocked(&change);
}

std::uint32_t KeyStore::modifyLater(const std::string& name, Change change) {
    std::lock_guard lock(m_mutex);
    const std::uint32_t code = modifyLocked(&change);
    if (code != LockHeldElsewhere) return code;
    refresh();
    if (const std::uint32_t refused = change(m_root)) return refused;
    m_waiting.push_back(Waiting{name, std::move(change)});
    return KeptForLater;
}

std::uint32_t KeyStore::writeWaiting() {
    std::lock_guard lock(m_mutex);
    if (m_waiting.empty()) return os::ErrorSuccess;
    return modifyLocked(nullptr);
}

std::vector<std::string> KeyStore::dropWaiting() {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    for (const Waiting& waiting : m_waiting) {
        if (std::find(names.begin(), names.end(), waiting.name) == names.end())
            names.push_back(waiting.name);
    }
    m_waiting.clear();
    load();
    return names;
}

bool KeyStore::hasWaiting() {
    std::lock_guard lock(m_mutex);
    return !m_waiting.empty();
}

std::uint32_t KeyStore::modifyLocked(const Change* change) {
    if (!m_writable) return os::ErrorAccessDenied;
    if (std::uint32_t code = makeFolders(folderOf(m_path))) return code;
    const os::Result<os::FileLock> fileLock = os::FileLock::tryAcquire(m_path + ".lock");
    if (!fileLock.ok()) return fileLock.code();
    // Always re-read under the file lock: a stamp can miss a change that another program made
    // within one timestamp tick, and a lost update would drop that program's settings.
    load();
    // A file that exists but cannot be read would be replaced by the change alone.
    if (m_unreadable) return os::ErrorAccessDenied;
    const std::uint32_t refused = change ? (*change)(m_root) : os::ErrorSuccess;
    if (refused && m_waiting.empty()) return refused;
    if (const std::uint32_t code = save()) {
        load();
        return code;
    }
    m_waiting.clear();
    return refused;
}

const KeyNode* KeyStore::find(const KeyNode& root, const std::string& keyPath) {
    return find(const_cast<KeyNode&>(root), keyPath);
}

KeyNode* KeyStore::find(KeyNode& root, const std::string& keyPath) {
    KeyNode* node = &root;
    std::size_t start = 0;
    while (node && start <= keyPath.size()) {
        std::size_t end = keyPath.find('\\', start);
        if (end == std::string::npos) end = keyPath.size();
        if (end > start) {
            auto found = node->children.find(foldKeyName(keyPath.substr(start, end - start)));
            node = found == node->children.end() ? nullptr : found->second.get();
        }
        start = end + 1;
    }
    return node;
}

KeyNode* KeyStore::findOrCreate(KeyNode& root, const std::string& keyPath) {
    if (keyPathDepth(keyPath) > MaxKeyDepth) return nullptr;
    KeyNode* node = &root;
    std::size_t start = 0;
    while (start <= keyPath.size()) {
        std::size_t end = keyPath.find('\\', start);
        if (end == std::string::npos) end = keyPath.size();
        if (end > start) {
            std::string name = keyPath.substr(start, end - start);
            std::unique_ptr<KeyNode>& child = node->children[foldKeyName(name)];
            if (!child) {
                child = std::make_unique<KeyNode>();
                child->name = name;
            }
            node = child.get();
        }
        start = end + 1;
    }
    return node;
}

bool KeyStore::remove(KeyNode& root, const std::string& keyPath) {
    std::size_t end = keyPath.find_last_not_of('\\');
    if (end == std::string::npos) return false;
    std::size_t split = keyPath.rfind('\\', end);
    std::size_t leafStart = split == std::string::npos ? 0 : split + 1;
    KeyNode* parent =
        find(root, split == std::string::npos ? std::string() : keyPath.substr(0, split));
    return parent &&
           parent->children.erase(foldKeyName(keyPath.substr(leafStart, end + 1 - leafStart))) != 0;
}

}  // namespace tolv::settings
