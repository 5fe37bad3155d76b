// Owning pointers for GLib objects and strings, so that every way out of a function releases
// them.
#pragma once

#include <glib-object.h>

#include <memory>

#include "foundation/platform/os/Layer.h"

namespace tolv::os {

struct GObjectDeleter {
    void operator()(gpointer object) const { g_object_unref(object); }
};

// Takes over one reference of the object.
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectDeleter>;

struct GFreeDeleter {
    void operator()(gpointer block) const { g_free(block); }
};

// Takes over a block that g_free releases.
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

struct GErrorDeleter {
    void operator()(GError* error) const { g_error_free(error); }
};

using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

}  // namespace tolv::os
