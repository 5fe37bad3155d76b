/*
 * Serves the toolkit's configuration calls from two key stores. A name is first resolved against
 * the current path into a key path under the base key; reads then ask the user's store before the
 * machine-wide one and stop at the first hit, while listings and counts merge both. Entries and
 * groups sit in maps under their folded names, with the spelling to show kept beside them, so
 * lookups use the folded form and listings the other. Each write is packed as a function on the
 * key tree and handed to change(), which runs it on the user's store alone. That function may
 * outlive the call, so it carries copies of what it needs and never the object itself.
 */
#include "wxutil/RegistryConfig.h"

#include <wx/app.h>

#include <algorithm>
#include <limits>
#include <set>

#include "foundation/platform/SettingsTree.h"
#include "wxutil/SettingsWait.h"

namespace jek {

namespace {

using tolv::settings::KeyNode;
using tolv::settings::KeyStore;
using tolv::settings::KeyValue;

// The buffer may only point into `text`, so the bytes are copied out by length before it goes.
std::string Utf8(const wxString& text) {
    wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

// Bytes that are not valid UTF-8 come back as an empty string, which is how wxString::FromUTF8
// reports them.
wxString FromUtf8(const std::string& text) {
    return wxString::FromUTF8(text.data(), text.size());
}

// Splits at "/" and resolves as it goes: "/a//b/./../c" gives "a", "c", since empty parts and "."
// are skipped and ".." takes back "b". A ".." with nothing left to take back is ignored, so it
// cannot climb above the base key.
std::vector<std::string> PathParts(const wxString& path) {
    std::vector<std::string> parts;
    std::string text = Utf8(path);
    std::size_t start = 0;
    // The bound is inclusive so that empty text, or text ending in "/", still gives its last,
    // empty part, which is then skipped. After the last part `start` is size + 1, which ends the
    // loop.
    while (start <= text.size()) {
        std::size_t end = text.find('/', start);
        if (end == std::string::npos) end = text.size();
        std::string part = text.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return parts;
}

// Adds the folded paths of the groups or entries at and below the key to `names`, each relative
// to the key; a stack of its own walks the tree.
void CollectBelow(const KeyNode& key, bool groups, std::set<std::string>& names) {
    // The walk starts with an empty prefix at the key itself, so the key's own entries count but
    // the key is not among its groups. An entry "x" in its group "a" is recorded as "a\x".
    std::vector<std::pair<const KeyNode*, std::string>> pending{{&key, std::string()}};
    while (!pending.empty()) {
        // Taken by copy: the pop destroys the element, and the pushes below may move the stack's
        // storage.
        auto [node, prefix] = pending.back();
        pending.pop_back();
        if (!groups) {
            for (const auto& entry : node->values) names.insert(prefix + entry.first);
        }
        for (const auto& [folded, child] : node->children) {
            if (groups) names.insert(prefix + folded);
            // A separator that no name holds keeps the paths apart.
            pending.emplace_back(child.get(), prefix + folded + '\\');
        }
    }
}

}  // namespace

// `global` may be null and is then skipped. `local` must be given, since Flush and change use it
// without a check.
CRegistryConfig::CRegistryConfig(std::shared_ptr<KeyStore> local, std::shared_ptr<KeyStore> global,
                                 const wxString& baseKey)
    : m_local(std::move(local)), m_global(std::move(global)), m_baseKey(Utf8(baseKey)) {}

// With the base "Software\V\P" and the current path "/a", the name "../b" becomes "/a/../b" and
// then "Software\V\P\b". An empty name gives the current group, and "/" the base key itself.
std::string CRegistryConfig::keyPathOf(const wxString& configPath) const {
    wxString full = configPath.StartsWith("/") ? configPath : m_path + "/" + configPath;
    std::string keyPath = m_baseKey;
    for (const std::string& part : PathParts(full)) keyPath += "\\" + part;
    return keyPath;
}

// Only the part before the last "/" is resolved as a path; what follows is taken literally as the
// value name, even if it is "..".
void CRegistryConfig::splitEntry(const wxString& key, std::string& keyPath,
                                 std::string& valueName) const {
    int slash = key.Find('/', true);
    if (slash == wxNOT_FOUND) {
        keyPath = keyPathOf(wxString());
        valueName = Utf8(key);
    } else {
        // For "/x" the text before the slash is empty, which keyPathOf would read as the current
        // group; "/" is passed instead to mean the root.
        keyPath = keyPathOf(slash == 0 ? wxString("/") : key.Left(slash));
        valueName = Utf8(key.Mid(slash + 1));
    }
}

// Keeps the path in resolved form without a trailing slash, so the root is the empty string.
// Nothing is looked up or created: a path to a missing group is accepted. The result is built
// apart and assigned last, since `path` may be the very string GetPath returned.
void CRegistryConfig::SetPath(const wxString& path) {
    wxString joined;
    std::vector<std::string> parts = PathParts(path.StartsWith("/") ? path : m_path + "/" + path);
    for (const std::string& part : parts) joined += "/" + FromUtf8(part);
    m_path = joined;
}

// The user's store goes first, so a name held by both is listed once, in the user's spelling, and
// names found only in the machine-wide store follow.
std::vector<std::string> CRegistryConfig::namesAt(const std::string& keyPath, bool groups) const {
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const auto* store : {&m_local, &m_global}) {
        if (!*store) continue;
        (*store)->read([&](const KeyNode& root) {
            const KeyNode* key = KeyStore::find(root, keyPath);
            // Leaves only this store's callback; the loop goes on to the next store.
            if (!key) return;
            if (groups) {
                for (const auto& [folded, child] : key->children)
                    if (seen.insert(folded).second) names.push_back(child->name);
            } else {
                for (const auto& [folded, value] : key->values)
                    if (seen.insert(folded).second) names.push_back(value.name);
            }
        });
    }
    return names;
}

// `index` is a position in a list built afresh at each call, so changes during a listing shift it.
// With a, b, c, deleting "a" after it was returned leaves b, c and index 1, and the next call
// gives "c". At the end `name` and `index` stay as they were.
bool CRegistryConfig::nextName(bool groups, wxString& name, long& index) const {
    std::vector<std::string> names = namesAt(keyPathOf(wxString()), groups);
    if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return false;
    name = FromUtf8(names[static_cast<std::size_t>(index++)]);
    return true;
}

// The recursive count collects paths relative to the current group, so equal names in different
// groups count apart: a group "a" holding a group "b" gives "a" and "a\b", two groups.
std::size_t CRegistryConfig::countNames(bool groups, bool recursive) const {
    if (!recursive) return namesAt(keyPathOf(wxString()), groups).size();
    // Counted as the flat count does: over both stores, a name in both once.
    const std::string keyPath = keyPathOf(wxString());
    std::set<std::string> names;
    for (const auto* store : {&m_local, &m_global}) {
        if (!*store) continue;
        (*store)->read([&](const KeyNode& root) {
            if (const KeyNode* key = KeyStore::find(root, keyPath))
                CollectBelow(*key, groups, names);
        });
    }
    return names.size();
}

bool CRegistryConfig::GetFirstGroup(wxString& name, long& index) const {
    index = 0;
    return nextName(true, name, index);
}

bool CRegistryConfig::GetNextGroup(wxString& name, long& index) const {
    return nextName(true, name, index);
}

bool CRegistryConfig::GetFirstEntry(wxString& name, long& index) const {
    index = 0;
    return nextName(false, name, index);
}

bool CRegistryConfig::GetNextEntry(wxString& name, long& index) const {
    return nextName(false, name, index);
}

size_t CRegistryConfig::GetNumberOfEntries(bool recursive) const {
    return countNames(false, recursive);
}

size_t CRegistryConfig::GetNumberOfGroups(bool recursive) const {
    return countNames(true, recursive);
}

bool CRegistryConfig::HasGroup(const wxString& name) const {
    std::string keyPath = keyPathOf(name);
    bool found = false;
    for (const auto* store : {&m_local, &m_global}) {
        // Without the test of `found`, a miss in the machine-wide store would overwrite a hit in
        // the user's.
        if (*store && !found)
            (*store)->read([&](const KeyNode& root) { found = KeyStore::find(root, keyPath); });
    }
    return found;
}

// True for an entry of whatever kind, so a typed read of the same name can still fail.
bool CRegistryConfig::HasEntry(const wxString& name) const {
    KeyValue value;
    return readValue(name, value);
}

// The argument is ignored, and only the user's store is asked, as nothing here writes to the
// other.
bool CRegistryConfig::Flush(bool) {
    return m_local->writeWaiting() == 0;
}

// The first store that holds the name decides, whatever the kind: a user's binary entry hides a
// machine-wide string, and DoReadString then fails rather than look further. `value` is changed
// only on a hit.
bool CRegistryConfig::readValue(const wxString& key, KeyValue& value) const {
    std::string keyPath, valueName;
    splitEntry(key, keyPath, valueName);
    bool found = false;
    for (const auto* store : {&m_local, &m_global}) {
        if (!*store || found) continue;
        (*store)->read([&](const KeyNode& root) {
            const KeyNode* node = KeyStore::find(root, keyPath);
            if (!node) return;
            auto it = node->values.find(tolv::settings::foldKeyName(valueName));
            if (it == node->values.end()) return;
            // A copy, so the caller's value does not depend on the tree once the read is over.
            value = it->second;
            found = true;
        });
    }
    return found;
}

bool CRegistryConfig::writeValue(const wxString& key, std::uint32_t kind,
                                 std::vector<std::uint8_t> data) {
    std::string keyPath, valueName;
    splitEntry(key, keyPath, valueName);
    // Captured by copy, because change may keep the function for after this call has returned. The
    // key path is already resolved, so a later SetPath does not redirect the write.
    return change(nameOf(keyPath, valueName), [=](KeyNode& root) -> std::uint32_t {
        // A key deeper than the settings file can hold is refused with nothing changed.
        KeyNode* node = KeyStore::findOrCreate(root, keyPath);
        if (!node) return 1;
        std::string folded = tolv::settings::foldKeyName(valueName);
        auto it = node->values.find(folded);
        // An existing entry keeps its first spelling, while its kind and data are both replaced.
        std::string name = it == node->values.end() ? valueName : it->second.name;
        node->values[folded] = KeyValue{name, kind, data};
        return 0;
    });
}

// For messages to the user, not for lookups. With the base "Software\V\P", the key
// "Software\V\P\a\b" and the value "v" give "/a/b/v"; the base key without a value gives "/".
std::string CRegistryConfig::nameOf(const std::string& keyPath,
                                    const std::string& valueName) const {
    // The bound keeps substr from throwing should the key path be shorter than the base.
    std::string name = keyPath.substr(std::min(keyPath.size(), m_baseKey.size()));
    for (char& c : name)
        if (c == '\\') c = '/';
    if (!valueName.empty()) name += "/" + valueName;
    return name.empty() ? std::string("/") : name;
}

bool CRegistryConfig::change(const std::string& name, KeyStore::Change work) {
    // Without the toolkit's windows and loop there is nobody to try the lock again later.
    const wxAppConsole* app = wxAppConsole::GetInstance();
    // Here a change that cannot be written now fails at once instead of being kept.
    if (!app || !app->IsGUI()) return m_local->modify(work) == 0;
    const std::uint32_t code = m_local->modifyLater(name, std::move(work));
    // Tested before the code is read as a result: a kept change is nonzero too, yet counts as
    // made. Other nonzero codes, such as the 1 the functions below return, mean refused.
    if (code != KeyStore::KeptForLater) return code == 0;
    // In effect here from now on; written once the other program lets go of the lock, or the
    // user is told that it was not kept.
    WaitToWriteSettings(m_local);
    return true;
}

// Only entries of the string kind answer: a number written by DoWriteLong is not turned into text.
// On failure `value` is left untouched.
bool CRegistryConfig::DoReadString(const wxString& key, wxString* value) const {
    KeyValue stored;
    if (!readValue(key, stored) || stored.kind != tolv::settings::KindString) return false;
    const std::optional<std::string> text = tolv::settings::textOfValueData(stored.data);
    if (!text) return false;
    *value = FromUtf8(*text);
    return true;
}

bool CRegistryConfig::DoReadLong(const wxString& key, long* value) const {
    wxLongLong_t number = 0;
    if (!DoReadLongLong(key, &number)) return false;
    *value = static_cast<long>(number);
    return true;
}

// Tries both widths, as DoWriteLongLong picks one by the number's size and the reader cannot know
// which.
bool CRegistryConfig::DoReadLongLong(const wxString& key, wxLongLong_t* value) const {
    KeyValue stored;
    if (!readValue(key, stored)) return false;
    if (const std::optional<std::int32_t> number = tolv::settings::int32OfValue(stored)) {
        *value = *number;
        return true;
    }
    if (const std::optional<std::int64_t> number = tolv::settings::int64OfValue(stored)) {
        *value = *number;
        return true;
    }
    return false;
}

bool CRegistryConfig::DoReadDouble(const wxString& key, double* value) const {
    KeyValue stored;
    if (readValue(key, stored)) {
        if (const std::optional<double> number = tolv::settings::doubleOfValue(stored)) {
            *value = *number;
            return true;
        }
    }
    // A number written as text by the toolkit's own conventions.
    return wxConfigBase::DoReadDouble(key, value);
}

bool CRegistryConfig::DoReadBinary(const wxString& key, wxMemoryBuffer* value) const {
    KeyValue stored;
    if (!readValue(key, stored) || stored.kind != tolv::settings::KindBinary) return false;
    // AppendData adds to what the buffer holds, so the caller's old contents must go first.
    value->SetDataLen(0);
    value->AppendData(stored.data.data(), stored.data.size());
    return true;
}

bool CRegistryConfig::DoWriteString(const wxString& key, const wxString& value) {
    return writeValue(key, tolv::settings::KindString,
                      tolv::settings::stringValueData(Utf8(value)));
}

bool CRegistryConfig::DoWriteLong(const wxString& key, long value) {
    return DoWriteLongLong(key, value);
}

// 2147483647 is stored as KindDWord and 2147483648 as KindQWord, so rewriting an entry can change
// its kind.
bool CRegistryConfig::DoWriteLongLong(const wxString& key, wxLongLong_t value) {
    // A number that fits 32 bits is kept as the value stores keep ints (and bools); a larger one
    // as a 64-bit number rather than cut.
    if (value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max())
        return writeValue(key, tolv::settings::KindDWord,
                          tolv::settings::int32ValueData(static_cast<std::int32_t>(value)));
    return writeValue(key, tolv::settings::KindQWord, tolv::settings::int64ValueData(value));
}

// Stored under the same kind as raw bytes, so DoReadBinary also accepts such an entry and returns
// its bytes.
bool CRegistryConfig::DoWriteDouble(const wxString& key, double value) {
    return writeValue(key, tolv::settings::KindBinary, tolv::settings::doubleValueData(value));
}

bool CRegistryConfig::DoWriteBinary(const wxString& key, const wxMemoryBuffer& value) {
    const auto* bytes = static_cast<const std::uint8_t*>(value.GetData());
    return writeValue(key, tolv::settings::KindBinary,
                      std::vector<std::uint8_t>(bytes, bytes + value.GetDataLen()));
}

// Both names are taken literally within the current group, without splitting at "/". Only the
// user's store is changed: an entry found only in the machine-wide one cannot be renamed, and one
// of the old name there shows through afterwards.
bool CRegistryConfig::RenameEntry(const wxString& oldName, const wxString& newName) {
    std::string keyPath = keyPathOf(wxString());
    std::string from = tolv::settings::foldKeyName(Utf8(oldName));
    std::string to = tolv::settings::foldKeyName(Utf8(newName));
    std::string newUtf8 = Utf8(newName);
    return change(nameOf(keyPath, newUtf8), [=](KeyNode& root) -> std::uint32_t {
        KeyNode* node = KeyStore::find(root, keyPath);
        // Everything is checked before the first change, so a refusal leaves the tree as it was.
        // Equal folded names are let through, which allows a change of spelling alone.
        if (!node || !node->values.count(from) || (to != from && node->values.count(to))) return 1;
        KeyValue value = std::move(node->values[from]);
        // Erased before the new name is stored: when both fold alike, erasing afterwards would
        // delete the renamed entry.
        node->values.erase(from);
        value.name = newUtf8;
        node->values[to] = std::move(value);
        return 0;
    });
}

// Works as RenameEntry does, on a child of the current group. The node moves by its pointer, so
// everything below it goes along.
bool CRegistryConfig::RenameGroup(const wxString& oldName, const wxString& newName) {
    std::string keyPath = keyPathOf(wxString());
    std::string from = tolv::settings::foldKeyName(Utf8(oldName));
    std::string to = tolv::settings::foldKeyName(Utf8(newName));
    std::string newUtf8 = Utf8(newName);
    return change(
        nameOf(keyPath + "\\" + newUtf8, std::string()), [=](KeyNode& root) -> std::uint32_t {
            KeyNode* node = KeyStore::find(root, keyPath);
            if (!node || !node->children.count(from) || (to != from && node->children.count(to)))
                return 1;
            std::unique_ptr<KeyNode> child = std::move(node->children[from]);
            node->children.erase(from);
            // The node's own spelling must change with its map key: listings show the one, lookups
            // use the other.
            child->name = newUtf8;
            node->children[to] = std::move(child);
            return 0;
        });
}

bool CRegistryConfig::DeleteEntry(const wxString& key, bool deleteGroupIfEmpty) {
    std::string keyPath, valueName;
    splitEntry(key, keyPath, valueName);
    // A local copy, since naming m_baseKey in the function would capture the object's pointer, and
    // a kept change may run after the object is gone.
    const std::string baseKey = m_baseKey;
    return change(nameOf(keyPath, valueName), [=](KeyNode& root) -> std::uint32_t {
        KeyNode* node = KeyStore::find(root, keyPath);
        if (!node || node->values.erase(tolv::settings::foldKeyName(valueName)) == 0) return 1;
        // Only the entry's own group is removed, not parents left empty by that: deleting the last
        // entry of "/a/b" removes "b" and leaves "a". The base key stays even when empty.
        if (deleteGroupIfEmpty && node->values.empty() && node->children.empty() &&
            keyPath != baseKey)
            KeyStore::remove(root, keyPath);
        return 0;
    });
}

// The name is resolved as a path, so an empty one means the current group and "/" the base key.
// Fails if the user's store has no such key.
bool CRegistryConfig::DeleteGroup(const wxString& key) {
    std::string keyPath = keyPathOf(key);
    return change(nameOf(keyPath, std::string()), [=](KeyNode& root) -> std::uint32_t {
        return KeyStore::remove(root, keyPath) ? 0 : 1;
    });
}

// The current path stays set, and machine-wide values show through from then on.
bool CRegistryConfig::DeleteAll() {
    const std::string baseKey = m_baseKey;
    return change("/", [=](KeyNode& root) -> std::uint32_t {
        KeyStore::remove(root, baseKey);  // nothing to delete is no failure
        return 0;
    });
}

}  // namespace jek
