/*
 * Makes up to two GIO queries, one through links and one on the name itself, and reports only the
 * second one's error.
 */
#include "foundation/platform/os/FileInfo.h"

namespace tolv::os {

Result<GObjectPtr<GFileInfo>> queryFileInfo(const std::string& path, const char* attributes) {
    GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
    GObjectPtr<GFileInfo> info(
        g_file_query_info(file.get(), attributes, G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
    // No error is collected from the first query, because a second one follows.
    if (info) return info;
    GError* error = nullptr;
    info.reset(g_file_query_info(file.get(), attributes, G_FILE_QUERY_INFO_NOFOLLOW_SYMLINKS,
                                 nullptr, &error));
    const GErrorPtr owned(error);
    if (info) return info;
    return failure(systemCodeOfGioError(error ? error->code : G_IO_ERROR_FAILED));
}

}  // namespace tolv::os
