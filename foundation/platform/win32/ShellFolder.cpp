/*
 * Answers questions about shell folders and their items by turning item-id lists into POSIX paths
 * and asking the file system, through stat or GIO. A folder keeps the path of its list, and an
 * unset path marks the desktop. Questions about an item join that path with the names in the
 * relative list, refuse names that are not plain, and then read the file system. Parsing goes the
 * other way, from text to list, without looking at the disk, so a list may name something that
 * does not exist.
 */
#include "foundation/platform/win32/ShellFolder.h"

#include <gio/gio.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "foundation/core/Exception.h"
#include "foundation/core/StringLocalizer.h"
#include "foundation/platform/System.h"
#include "foundation/platform/os/FileInfo.h"
#include "foundation/platform/win32/SystemImageList.h"

namespace tolv::win32 {

namespace {

// Holds the separator, so it can never equal a plain name: comparing an item with it tells the
// root from a child.
const char RootItem[] = "/";
// The list of the root alone, and the empty list.
const Byte RootList[] = {3, 0, '/', 0, 0};
// An item starts with its size in two bytes, low byte first, which counts those two bytes too; a
// size of zero ends the list. The root item above is therefore 3: two bytes of size and one of
// data.
const Byte EmptyList[] = {0, 0};

P<CItemIDList> newList(const Byte* items) {
    auto list = newObject<CItemIDList>();
    list->assign(items);
    return list;
}

[[noreturn]] void raiseItemInformationError() {
    throw CError("Error obtaining shell folder item information.");
}

[[noreturn]] void raiseParseError() {
    throw CError("Error obtaining ITEMIDLIST from path or name.");
}

// The data bytes of each item of a list.
std::vector<std::string> itemsOf(const CItemIDList& list) {
    std::vector<std::string> items;
    for (const Byte* item : list.getItems()) {
        // The length is given explicitly, so a NUL among the data bytes is kept and isPlainName
        // can refuse it.
        items.emplace_back(reinterpret_cast<const char*>(item + 2),
                           static_cast<std::size_t>(CItemIDList::itemSize(item) - 2));
    }
    return items;
}

// A name that stands for itself in a path: no separator, no terminator, and no step to the same
// or the parent folder, which would make two lists name one object.
bool isPlainName(const std::string& name) {
    // The set of forbidden characters needs its length of 2, as a plain literal would end before
    // the NUL.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\0", 2)) == std::string::npos &&
           name.size() <= static_cast<std::size_t>(CItemIDList::MaxItemDataSize);
}

// Appends one item per name of the text, which the names are separated in by '/'; false for a
// text that holds a name that is not plain.
bool appendNames(CItemIDList& list, const std::string& text) {
    // "usr//lib/" gives two items, "usr" and "lib". On false, the items before the refused name
    // are already in the list, so a caller that minds must drop it.
    std::string item;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('/', start);
        if (end == std::string::npos) end = text.size();
        const std::string name = text.substr(start, end - start);
        start = end + 1;
        if (name.empty()) continue;  // doubled or final separators
        if (!isPlainName(name)) return false;
        item.assign(2, '\0');
        // The size includes its own two bytes: "usr" is stored as 5, 0, 'u', 's', 'r'.
        item[0] = static_cast<char>((name.size() + 2) & 0xFF);
        item[1] = static_cast<char>((name.size() + 2) >> 8);
        item += name;
        list.appendItem(reinterpret_cast<const Byte*>(item.data()));
    }
    return true;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    // The root already ends with the separator: "/" and "usr" give "/usr", "/usr" and "lib" give
    // "/usr/lib".
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

String textOf(const std::string& bytes) {
    return makeUTF8String(bytes.data(), static_cast<int>(bytes.size()));
}

std::string lastName(const std::string& path) {
    // The text after the last separator would be empty for the root.
    if (path == "/") return path;
    return path.substr(path.rfind('/') + 1);
}

}  // namespace

CShellItemEnumerator::CShellItemEnumerator(std::vector<std::string> names)
    : m_names(std::move(names)) {}

P<CItemIDList> CShellItemEnumerator::next() {
    if (m_next >= m_names.size()) return P<CItemIDList>();
    const std::string& name = m_names[m_next++];
    // The root needs its ready list, because appendNames would take "/" for a mere separator and
    // add nothing.
    P<CItemIDList> item = name == RootItem ? newList(RootList) : newList(EmptyList);
    if (name != RootItem) appendNames(*item, name);
    return item;
}

std::optional<std::string> itemIDListToPath(const CItemIDList& list) {
    const std::vector<std::string> items = itemsOf(list);
    // Only a list that starts at the root has a path. The root alone gives "/"; the items "/",
    // "usr", "lib" give "/usr/lib".
    if (items.empty() || items.front() != RootItem) return std::nullopt;
    std::string path = RootItem;
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (!isPlainName(items[i])) return std::nullopt;
        path = joinPath(path, items[i]);
    }
    return path;
}

P<CItemIDList> itemIDListOfURI(const IURI& uri) {
    if (uri.isScheme("file")) return pathToItemIDList(ISystem::global->uriToPath(uri, false));
    if (uri.isScheme("shellid")) return parseShellIDURI(uri);
    return P<CItemIDList>();
}

P<CItemIDList> pathToItemIDList(const String& path) {
    // An empty list binds to the desktop without touching the file system, and the desktop is the
    // folder that parses absolute paths.
    return CShellFolder(CItemIDList()).parseDisplayName(path);
}

String getDesktopDisplayName() {
    return Translate("tolv.win32.desktopName", "Desktop");
}

CShellFolder::CShellFolder(const CItemIDList& list) : m_list(list) {
    // Leaves m_path unset, which the other methods test to recognise the desktop.
    if (list.isEmpty()) return;
    m_path = itemIDListToPath(list);
    struct stat status {};
    // stat follows symbolic links, so a link to a folder binds like the folder itself.
    if (!m_path || ::stat(m_path->c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        throw CError("Error binding to shell folder.");
}

std::optional<std::string> CShellFolder::pathOf(const CItemIDList& relative) const {
    // Below the desktop, a relative list starts with the root item and so is already absolute. In
    // a folder, an empty relative list gives the folder's own path.
    if (!m_path) return itemIDListToPath(relative);
    std::string path = *m_path;
    for (const std::string& name : itemsOf(relative)) {
        if (!isPlainName(name)) return std::nullopt;
        path = joinPath(path, name);
    }
    return path;
}

P<CShellItemEnumerator> CShellFolder::enumObjects() {
    if (!m_path) return newObject<CShellItemEnumerator>(std::vector<std::string>{RootItem});
    os::GObjectPtr<GFile> folder(g_file_new_for_path(m_path->c_str()));
    os::GObjectPtr<GFileEnumerator> children(g_file_enumerate_children(
        folder.get(), G_FILE_ATTRIBUTE_STANDARD_NAME "," G_FILE_ATTRIBUTE_STANDARD_IS_HIDDEN,
        G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS, nullptr, nullptr));
    if (!children) throw CError("Error enumerating shell folder contents.");
    // Sorted as file managers sort: by the shown name, digits by their value.
    std::vector<std::pair<std::string, std::string>> entries;
    while (GFileInfo* child = g_file_enumerator_next_file(children.get(), nullptr, nullptr)) {
        // Takes over the reference that the enumerator hands out, so it is released for skipped
        // children too.
        os::GObjectPtr<GFileInfo> info(child);
        if (g_file_info_get_is_hidden(child)) continue;
        const char* name = g_file_info_get_name(child);
        // The raw name may not be UTF-8, which the collation key requires, so the key is made from
        // the display form while the raw name goes into the item.
        os::GCharPtr shown(g_filename_display_name(name));
        os::GCharPtr key(g_utf8_collate_key_for_filename(shown.get(), -1));
        // The key comes first in the pair, so it decides the order ("file2" before "file10"); the
        // raw name settles equal keys.
        entries.emplace_back(key.get(), name);
    }
    std::sort(entries.begin(), entries.end());
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (auto& entry : entries) names.push_back(std::move(entry.second));
    return newObject<CShellItemEnumerator>(std::move(names));
}

std::uint32_t CShellFolder::getAttributesOf(const CItemIDList& relative) {
    std::optional<std::string> path = pathOf(relative);
    if (!path) raiseItemInformationError();
    const os::Result<os::GObjectPtr<GFileInfo>> queried = os::queryFileInfo(
        *path, G_FILE_ATTRIBUTE_STANDARD_TYPE "," G_FILE_ATTRIBUTE_STANDARD_IS_HIDDEN
               "," G_FILE_ATTRIBUTE_UNIX_MODE);
    if (!queried.ok()) raiseItemInformationError();
    const os::GObjectPtr<GFileInfo>& info = queried.value();
    std::uint32_t attributes = ShellAttributeFileSystem;
    if (g_file_info_get_file_type(info.get()) == G_FILE_TYPE_DIRECTORY)
        attributes |= ShellAttributeFolder | ShellAttributeFileSystemAncestor;
    if (g_file_info_get_is_hidden(info.get())) attributes |= ShellAttributeHidden;
    // Read-only means what it means for the plain file objects: nobody may write.
    const guint32 mode = g_file_info_get_attribute_uint32(info.get(), G_FILE_ATTRIBUTE_UNIX_MODE);
    // A single write bit of owner, group or others is enough to clear this: 0444 is read-only,
    // 0644 is not.
    if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) attributes |= ShellAttributeReadOnly;
    return attributes;
}

String CShellFolder::getDisplayNameOf(const CItemIDList& relative, std::uint32_t flags) {
    // The desktop itself has a name but no path, so asking for its path is an error.
    if (!m_path && relative.isEmpty()) {
        if (flags & ShellDisplayNameForParsing) raiseItemInformationError();
        return getDesktopDisplayName();
    }
    std::optional<std::string> path = pathOf(relative);
    if (!path) raiseItemInformationError();
    // The path comes from the list alone, so this succeeds for a missing item, while the shown
    // name below needs the item to exist.
    if (flags & ShellDisplayNameForParsing) return textOf(*path);
    const os::Result<os::GObjectPtr<GFileInfo>> info =
        os::queryFileInfo(*path, G_FILE_ATTRIBUTE_STANDARD_DISPLAY_NAME);
    if (!info.ok()) raiseItemInformationError();
    return textOf(g_file_info_get_display_name(info.value().get()));
}

P<CItemIDList> CShellFolder::parseDisplayName(const String& text) {
    const std::string path = toStdString(text);
    // The desktop holds the root, so it reads absolute paths; a folder reads names below it.
    if (m_path ? path.empty() || path.starts_with('/') : !path.starts_with('/'))
        raiseParseError();
    // appendNames skips the leading '/' as an empty name, so the root item must be there
    // beforehand: "/usr/lib" gives three items on the desktop, "usr/lib" two in a folder.
    P<CItemIDList> list = newList(m_path ? EmptyList : RootList);
    if (!appendNames(*list, path)) raiseParseError();
    return list;
}

std::int32_t CShellFolder::getIconIndexOf(const CItemIDList& relative, bool open) {
    std::optional<std::string> path = pathOf(relative);
    if (!path) return -1;
    // An item that is not there has no kind.
    struct stat status {};
    // lstat looks at a link itself, so a link whose target is missing still counts as present.
    if (::lstat(path->c_str(), &status) != 0) return -1;
    // A link is not a directory to lstat, so stat then follows it: a link to a folder gets a
    // folder icon, a broken one is treated as a file.
    const bool folder = S_ISDIR(status.st_mode) ||
                        (::stat(path->c_str(), &status) == 0 && S_ISDIR(status.st_mode));
    return systemIconIndexOfName(lastName(*path), folder, open);
}

ShellIconLocation CShellFolder::getIconLocationOf(const CItemIDList& relative, bool) {
    ShellIconLocation location;
    std::optional<std::string> path = pathOf(relative);
    // The untouched location, with index -1, is the answer for no icon file.
    if (!path) return location;
    const std::string file = iconFileOfPath(*path);
    if (file.empty()) return location;
    location.file = textOf(file);
    location.index = 0;
    return location;
}

}  // namespace tolv::win32
