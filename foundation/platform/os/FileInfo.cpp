#include "foundation/platform/os/FileInfo.h"

namespace tolv::os {

GObjectPtr<GFileInfo> queryFileInfo(const std::string& path, const char* attributes) {
    GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
    GObjectPtr<GFileInfo> info(
        g_file_query_info(file.get(), attributes, G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    if (!info) {
        info.reset(g_file_query_info(file.get(), attributes, G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS,
                                     nullptr, nullptr));
    }
    return info;
}

}  // namespace tolv::os
