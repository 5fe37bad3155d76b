// The icons of file objects. An icon is not an image but a URI that names where the image is:
// "winsysicon:" and an index of the system image list, or "iconfile" with the icon file's host and
// path and the icon's index as fragment.
#pragma once

#include "foundation/platform/win32/ShellFolder.h"

namespace tolv::win32 {

// "winsysicon:" followed by the index.
P<IURI> makeSystemIconURI(std::int32_t index);
// "iconfile" with the host and path of the file's "file" URI and the index as fragment.
P<IURI> makeIconFileURI(const String& file, std::int32_t index);

// The icon of the object that the absolute list names; null when it has none.
P<IURI> getSystemIcon(const CItemIDList& list, bool open);
// The icon of the item that the relative list names in the folder: its system icon, else the
// icon of its kind, else its own icon file; null when none is found.
P<IURI> getItemIcon(CShellFolder& folder, const CItemIDList& relative, bool open);
// The icon of the object of a "file" URI; null when it has none or cannot be told.
P<IURI> getPathIcon(const IURI& uri, bool open);

}  // namespace tolv::win32
