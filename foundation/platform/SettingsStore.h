// The typed key store that stands in for the registry: one settings file per root, shared by
// every user of that root in the process, so a write through one store is seen by all the others
// at once. Changes are written through at once: under an exclusive lock on a lock file beside the
// settings file, the file is re-read when another program changed it, the change is applied and
// the whole file is replaced atomically (temporary file, flush, rename), private to the user when
// new, with the mode it had otherwise. A settings file that is read-only for its owner is never
// replaced: writes fail with access denied. Codes are the platform's error codes (0 success).
//
// The file lock is only tried, never waited for: another program that holds it (another copy of
// the program stopped in the middle of its save) would hold this one for as long as it likes. A
// change it keeps from the file is refused, or kept to be written later (modifyLater): the
// caller decides how long to try again (writeWaiting) before it gives the kept changes up.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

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
    // A change of the tree: 0 when it changed it as asked, another code, with the tree left as
    // it was, when it refuses.
    using Change = std::function<std::uint32_t(KeyNode& root)>;
    // The platform's codes of a change that another program's file lock kept from the file:
    // refused (lock violation), or kept to be written later (I/O pending).
    static constexpr std::uint32_t LockHeldElsewhere = 33;
    static constexpr std::uint32_t KeptForLater = 997;

    // Calls `change` with the current tree under the store's lock and the file lock, and writes
    // the file when it answers 0. Answers the change's code or the code of a failed write
    // (access denied for a read-only root, a read-only file or one that exists but cannot be
    // read; invalid parameter for a tree with keys deeper than MaxKeyDepth; LockHeldElsewhere,
    // with nothing changed, while another program holds the file lock). Before writing, temporary
    // files that killed writers left beside the file are removed. After a failed write the tree
    // is re-read from the file, so memory never shows what the file does not hold, besides the
    // changes kept to be written later. Those are written with this change, and are written
    // even when it refuses.
    std::uint32_t modify(const Change& change);
    // As modify, but while another program holds the file lock a change the current tree takes
    // is kept, under its name (what the user is told of should it never be written): the tree
    // in memory shows it from now on, on top of what the file holds whenever it is read again,
    // and the answer is KeptForLater. The change is called again on the tree read under the
    // lock when it is written, and must not depend on anything that is gone by then.
    std::uint32_t modifyLater(const std::string& name, Change change);
    // Tries once to write the changes kept: 0 when none are kept any more, LockHeldElsewhere
    // while another program still holds the file lock; any other code when the write failed, the
    // changes still kept.
    std::uint32_t writeWaiting();
    // Forgets the changes kept, the tree read again from the file; their names, in the order of
    // the changes, each once.
    std::vector<std::string> dropWaiting();
    bool hasWaiting();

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

    struct Waiting {
        std::string name;
        Change change;
    };

    Stamp currentStamp() const;
    // Re-reads the file when it is not the one last read.
    void refresh();
    // Reads the file, and applies the changes kept on top of it.
    void load();
    void loadFile();
    // Under the file lock: the change (none to write the kept changes alone) and the kept
    // changes written.
    std::uint32_t modifyLocked(const Change* change);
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
    // The changes another program's lock kept from the file, in the order they were made.
    std::vector<Waiting> m_waiting;
};

}  // namespace tolv::settings
