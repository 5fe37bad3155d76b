// The typed key store that stands in for the registry: one settings file per root, shared by
// every user of that root in the process, so a write through one store is seen by all the others
// at once. Changes are written through at once: under an exclusive lock on a lock file beside the
// settings file, the file is re-read when another program changed it, the change is applied and
// the whole file is replaced atomically (temporary file, flush, rename), private to the user when
// new, with the mode it had otherwise. A settings file that is read-only for its owner is never
// replaced: writes fail with access denied. Codes are the platform's error codes (0 success).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "foundation/platform/SettingsTree.h"

namespace tolv::settings {

class KeyStore {
public:
    enum class Root { CurrentUser, LocalMachine };

    // The store of a root: the current user's in the XDG configuration folder (read and written),
    // the machine's under /etc/xdg (read only, empty when missing). The folder is looked up on
    // each call, so a changed XDG_CONFIG_HOME names another file from then on.
    static std::shared_ptr<KeyStore> forRoot(Root root);
    // The store of a settings file; one object per path in the process, so the writability of
    // the first caller holds while that object lives.
    static std::shared_ptr<KeyStore> forFile(const std::string& path, bool writable);

    explicit KeyStore(std::string path, bool writable);
    KeyStore(const KeyStore&) = delete;
    KeyStore& operator=(const KeyStore&) = delete;

    const std::string& path() const noexcept { return m_path; }
    bool isWritable() const noexcept { return m_writable; }

    // Calls `look` with the current tree, under the store's lock.
    void read(const std::function<void(const KeyNode& root)>& look);
    // Calls `change` with the current tree under the store's lock and the file lock, and writes
    // the file when it answers 0. Answers the change's code or the code of a failed write
    // (access denied for a read-only root, a read-only file or one that exists but cannot be
    // read; invalid parameter for a tree with keys deeper than MaxKeyDepth). Before writing,
    // temporary files that killed writers left beside the file are removed. After a
    // failed write the tree is re-read from the file, so memory never shows what the file does not
    // hold.
    std::uint32_t modify(const std::function<std::uint32_t(KeyNode& root)>& change);

    // The key at a path of names separated by "\" (empty parts are skipped), or null.
    static const KeyNode* find(const KeyNode& root, const std::string& keyPath);
    static KeyNode* find(KeyNode& root, const std::string& keyPath);
    // The key at the path, with every missing level created; null, with nothing created, for a
    // path deeper than MaxKeyDepth.
    static KeyNode* findOrCreate(KeyNode& root, const std::string& keyPath);
    // Removes the key at the path with everything below it; false when there is none (the root
    // itself is never removed).
    static bool remove(KeyNode& root, const std::string& keyPath);

private:
    struct Stamp {
        bool exists = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modified = 0;
        bool operator==(const Stamp&) const = default;
    };

    Stamp currentStamp() const;
    // Re-reads the file when it is not the one last read.
    void refresh();
    void load();
    std::uint32_t save();
    // Warns of the file, once for the file as it stands now.
    void warnOnce(const std::string& message);

    const std::string m_path;
    const bool m_writable;
    std::recursive_mutex m_mutex;
    KeyNode m_root;
    Stamp m_stamp;
    bool m_loaded = false;
    // The file exists but could not be read: it is never written over.
    bool m_unreadable = false;
    // The file last warned of.
    bool m_warned = false;
    Stamp m_warnedStamp;
};

}  // namespace tolv::settings
