// The shell's view of the machine: a namespace of folders named by item-id lists, rooted at the
// desktop. Here the desktop is a virtual folder whose one item is the file system's root (an item
// holding the single byte '/'); every further item holds one name of a path, as raw bytes, so a
// list names exactly one path and names that are not UTF-8 survive the trip.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/platform/win32/ItemIDList.h"

namespace tolv::win32 {

// Attribute bits of getAttributesOf; these are the only bits it answers.
enum ShellAttribute : std::uint32_t {
    ShellAttributeReadOnly = 0x00040000,
    ShellAttributeHidden = 0x00080000,
    ShellAttributeFileSystemAncestor = 0x10000000,
    ShellAttributeFolder = 0x20000000,
    ShellAttributeFileSystem = 0x40000000,
};

// Flags of getDisplayNameOf: the name shown inside the folder, or the path.
enum ShellDisplayName : std::uint32_t {
    ShellDisplayNameInFolder = 0x1,
    ShellDisplayNameForParsing = 0x8000,
};

// The items of one shell folder, each a relative list of one item, in the order a file manager
// shows them (names compared as file names are, numbers by value).
class CShellItemEnumerator : public CObject {
public:
    explicit CShellItemEnumerator(std::vector<std::string> names);
    // The next item; null at the end.
    P<CItemIDList> next();

private:
    std::vector<std::string> m_names;
    std::size_t m_next = 0;
};

// Where the icon of an item is kept when it is an image file of its own; the file is null and
// the index -1 when it is not.
struct ShellIconLocation {
    String file;
    std::int32_t index = -1;
};

class CShellFolder : public CObject {
public:
    // The folder that the absolute list names; the desktop for an empty or null list. A list that
    // names no folder raises CError "Error binding to shell folder.".
    explicit CShellFolder(const CItemIDList& list);

    const CItemIDList& getItemIDList() const { return m_list; }

    // The visible items (hidden ones are not listed). A folder that cannot be read raises CError
    // "Error enumerating shell folder contents.".
    P<CShellItemEnumerator> enumObjects();
    // The ShellAttribute bits of the item that the relative list names; an item that cannot be
    // read raises CError "Error obtaining shell folder item information.".
    std::uint32_t getAttributesOf(const CItemIDList& relative);
    // The item's name as shown in the folder, or its path with ShellDisplayNameForParsing; raises
    // the same error as getAttributesOf.
    String getDisplayNameOf(const CItemIDList& relative, std::uint32_t flags);
    // The relative list of a name in this folder (names joined by '/' reach further down); the
    // desktop takes absolute paths. Raises CError "Error obtaining ITEMIDLIST from path or name."
    // for a text that names no item.
    P<CItemIDList> parseDisplayName(const String& text);
    // The system image list's index of the icon that the item's kind has, told from its name
    // (no file's content is read); -1 when there is none or the item does not exist.
    std::int32_t getIconIndexOf(const CItemIDList& relative, bool open);
    // The image file that is the item's own icon, with index 0.
    ShellIconLocation getIconLocationOf(const CItemIDList& relative, bool open);

private:
    // The path of the item that the relative list names, if it has one.
    std::optional<std::string> pathOf(const CItemIDList& relative) const;

    CItemIDList m_list;
    // None for the desktop.
    std::optional<std::string> m_path;
};

// The path that a list from the desktop names; none for the desktop and for lists that name no
// path.
std::optional<std::string> itemIDListToPath(const CItemIDList& list);
// The list from the desktop of an absolute path, which need not exist. Raises CError "Error
// obtaining ITEMIDLIST from path or name." for a relative path and for a path with "." or ".."
// names.
P<CItemIDList> pathToItemIDList(const String& path);
// The list of a "file" URI (from its path) or of a "shellid" URI; null for another scheme.
P<CItemIDList> itemIDListOfURI(const IURI& uri);
// The desktop's name as shown to the user.
String getDesktopDisplayName();

}  // namespace tolv::win32
