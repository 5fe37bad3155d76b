/*
 * Finds the icon of a shell object and expresses it as a URI. The lookup by absolute list comes
 * first; for an item in a folder, the folder's own answers serve as fallbacks. An index of -1
 * means "not found" throughout and becomes a null URI or leads to the next source.
 */
#include "foundation/platform/win32/ShellIcons.h"

#include "foundation/core/NumberText.h"
#include "foundation/core/StringFormat.h"
#include "foundation/platform/System.h"
#include "foundation/platform/win32/ShellFileObject.h"
#include "foundation/platform/win32/SystemImageList.h"

namespace tolv::win32 {

P<IURI> makeSystemIconURI(std::int32_t index) {
    return newURIFromText(CStringFormat("winsysicon:%d").pushInt(index).result());
}

P<IURI> makeIconFileURI(const String& file, std::int32_t index) {
    P<IURI> fileURI = ISystem::global->pathToURI(file);
    return newObject<CURI>(String("iconfile"), fileURI->getPath(), fileURI->getHost(), String(),
                           String(), String(), intToString(index));
}

P<IURI> getSystemIcon(const CItemIDList& list, bool open) {
    std::int32_t index = -1;
    // The desktop has no path, so it must be handled before the conversion, which would find none.
    if (list.isEmpty()) {
        index = systemIconIndexOfThemeIcon("user-desktop");
    } else if (std::optional<std::string> path = itemIDListToPath(list)) {
        index = systemIconIndexOfPath(*path, open, true);
    }
    return index == -1 ? P<IURI>() : makeSystemIconURI(index);
}

P<IURI> getItemIcon(CShellFolder& folder, const CItemIDList& relative, bool open) {
    // The lookup needs a list from the desktop, so the relative items are appended to a local one.
    CItemIDList absolute(folder.getItemIDList());
    absolute.append(relative);
    if (P<IURI> icon = getSystemIcon(absolute, open)) return icon;
    const std::int32_t index = folder.getIconIndexOf(relative, open);
    if (index != -1) return makeSystemIconURI(index);
    const ShellIconLocation location = folder.getIconLocationOf(relative, open);
    if (location.index != -1) return makeIconFileURI(location.file, location.index);
    return P<IURI>();
}

P<IURI> getPathIcon(const IURI& uri, bool open) {
    // Covers parsing and binding alike: a URI without an absolute path, or one whose parent folder
    // does not exist, ends as a null icon.
    try {
        P<CItemIDList> list = pathToItemIDList(ISystem::global->uriToPath(uri, false));
        ItemIDListSplit split = splitItemIDList(*list);
        if (!split.parent) return newObject<CDesktopFileObject>()->getIcon(open);
        CShellFolder folder(*split.parent);
        return getItemIcon(folder, *split.last, open);
    } catch (const CException&) {
        return P<IURI>();
    }
}

}  // namespace tolv::win32
