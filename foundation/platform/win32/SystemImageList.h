// The system image list: the icons that the shell objects hand out as "winsysicon:" URIs, each
// kept once for the life of the process under a fixed index. An icon is a GIO icon: theme icon
// names in the order of preference, an image file, or one of those with an emblem; its text form
// (g_icon_new_for_string reads it back) is what a view loads the image from.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/core/String.h"

namespace tolv::win32 {

// The icon's text form for an index of the list; null for an index the list does not have.
String getSystemImageListIcon(std::int32_t index);

// The index of the icon of the object at the path, the object of a link being described, with the
// theme's open-folder icon first for an open folder and, with `overlays`, a link emblem on a
// link; -1 when the object cannot be read.
std::int32_t systemIconIndexOfPath(const std::string& path, bool open, bool overlays);
// The index of the icon of the kind of object the name suggests (no file is read); a folder when
// `folder`.
std::int32_t systemIconIndexOfName(const std::string& name, bool folder, bool open);
// The index of a theme icon.
std::int32_t systemIconIndexOfThemeIcon(const char* iconName);
// The image file that the object at the path has as its own icon; empty when its icon is a theme
// icon or the object cannot be read.
std::string iconFileOfPath(const std::string& path);

}  // namespace tolv::win32
