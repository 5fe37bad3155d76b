/*
 * Turns files, file names and theme names into small integers that stand for GIO icons, and turns
 * such an integer back into the icon's text form. The lookups build or query a GIcon, adjust it
 * for an open folder or a link, and pass it to indexOf, which finds or adds its text in one
 * process-wide list. Entries are only ever appended, so an index stays valid once it is handed
 * out. A mutex in the list covers each access, and -1 stands for no icon.
 */
#include "foundation/platform/win32/SystemImageList.h"

#include <gio/gio.h>

#include <mutex>
#include <unordered_map>
#include <vector>

#include "foundation/platform/os/FileInfo.h"

namespace tolv::win32 {

namespace {

// Icons are described by many threads' objects but the list is one for the process.
struct ImageList {
    std::mutex mutex;
    std::vector<std::string> icons;
    std::unordered_map<std::string, std::int32_t> indexes;
};

// Built on the first call; C++ makes the initialisation of a local static safe when several
// threads arrive at once.
ImageList& imageList() {
    static ImageList list;
    return list;
}

std::int32_t indexOf(GIcon* icon) {
    if (!icon) return -1;
    os::GCharPtr text(g_icon_to_string(icon));
    if (!text) return -1;
    ImageList& list = imageList();
    std::lock_guard<std::mutex> lock(list.mutex);
    // The size is read before anything is added, so it is the position the new text will take.
    // With three icons listed, a new text gets 3 and is appended there; the same text later finds
    // its entry and returns 3 again. The map and the vector must change under one lock to stay in
    // step.
    auto [entry, added] =
        list.indexes.try_emplace(text.get(), static_cast<std::int32_t>(list.icons.size()));
    if (added) list.icons.emplace_back(text.get());
    return entry->second;
}

// The open state of a folder shows the theme's open folder, the folder's own icon behind it for
// themes without one.
os::GObjectPtr<GIcon> openFolderIcon(GIcon* closed) {
    // These pointers are borrowed from the closed icon, which must live until the new icon has
    // copied the names.
    std::vector<const char*> names{"folder-open"};
    if (G_IS_THEMED_ICON(closed)) {
        for (const gchar* const* name = g_themed_icon_get_names(G_THEMED_ICON(closed)); *name;
             ++name) {
            names.push_back(*name);
        }
    }
    return os::GObjectPtr<GIcon>(
        g_themed_icon_new_from_names(const_cast<char**>(names.data()), int(names.size())));
}

// The icon's attributes; null when the path names nothing that can be read, which has no icon.
os::GObjectPtr<GFileInfo> queryIcon(const std::string& path) {
    // Callers read the type and the link flag as well as the icon, so all three attributes have to
    // be requested here.
    return os::queryFileInfo(path, G_FILE_ATTRIBUTE_STANDARD_ICON
                             "," G_FILE_ATTRIBUTE_STANDARD_TYPE
                             "," G_FILE_ATTRIBUTE_STANDARD_IS_SYMLINK)
        .valueOr(nullptr);
}

}  // namespace

String getSystemImageListIcon(std::int32_t index) {
    ImageList& list = imageList();
    // Held until the text is copied out, since an append on another thread may move the vector's
    // strings.
    std::lock_guard<std::mutex> lock(list.mutex);
    if (index < 0 || static_cast<std::size_t>(index) >= list.icons.size()) return String();
    const std::string& text = list.icons[static_cast<std::size_t>(index)];
    return makeUTF8String(text.data(), static_cast<int>(text.size()));
}

std::int32_t systemIconIndexOfPath(const std::string& path, bool open, bool overlays) {
    os::GObjectPtr<GFileInfo> info = queryIcon(path);
    if (!info) return -1;
    GIcon* icon = g_file_info_get_icon(info.get());
    if (!icon) return -1;
    // The file info keeps its own reference to the icon, so another is taken for this pointer to
    // release.
    os::GObjectPtr<GIcon> shown(G_ICON(g_object_ref(icon)));
    if (open && g_file_info_get_file_type(info.get()) == G_FILE_TYPE_DIRECTORY)
        shown = openFolderIcon(shown.get());
    // Comes after the open-folder step: an emblemed icon is not a themed one, and openFolderIcon
    // would lose the folder's own names.
    if (overlays && g_file_info_get_is_symlink(info.get())) {
        os::GObjectPtr<GIcon> emblemIcon(g_themed_icon_new("emblem-symbolic-link"));
        os::GObjectPtr<GEmblem> emblem(g_emblem_new(emblemIcon.get()));
        shown.reset(g_emblemed_icon_new(shown.get(), emblem.get()));
    }
    return indexOf(shown.get());
}

std::int32_t systemIconIndexOfName(const std::string& name, bool folder, bool open) {
    // The fixed type is duplicated so that both branches give a string that the pointer can free.
    os::GCharPtr type(folder ? g_strdup("inode/directory")
                             : g_content_type_guess(name.c_str(), nullptr, 0, nullptr));
    if (!type) return -1;
    os::GObjectPtr<GIcon> icon(g_content_type_get_icon(type.get()));
    if (folder && open) icon = openFolderIcon(icon.get());
    return indexOf(icon.get());
}

std::int32_t systemIconIndexOfThemeIcon(const char* iconName) {
    os::GObjectPtr<GIcon> icon(g_themed_icon_new(iconName));
    return indexOf(icon.get());
}

std::string iconFileOfPath(const std::string& path) {
    os::GObjectPtr<GFileInfo> info = queryIcon(path);
    GIcon* icon = info ? g_file_info_get_icon(info.get()) : nullptr;
    if (!icon || !G_IS_FILE_ICON(icon)) return std::string();
    // Null for an image without a local path, which gives the empty string too.
    os::GCharPtr file(g_file_get_path(g_file_icon_get_file(G_FILE_ICON(icon))));
    return file ? std::string(file.get()) : std::string();
}

}  // namespace tolv::win32
