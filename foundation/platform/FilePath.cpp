/*
 * Rules out other schemes and hosts before uriPathToPOSIXPath converts the path, since that call's
 * result says nothing of the machine meant.
 */
#include "foundation/platform/FilePath.h"

namespace tolv {

bool isFileSchemeURI(const IURI& uri) {
    return !uri.hasScheme() || uri.isScheme("file");
}

std::optional<std::string> localPathOfURI(const IURI& uri) {
    if (!isFileSchemeURI(uri)) return std::nullopt;
    if (uri.hasHost()) {
        const String host = uri.getHost();
        if (!host->isEmpty() && !host->equalsIgnoreCase("localhost", 0, -1)) return std::nullopt;
    }
    return uriPathToPOSIXPath(uri);
}

}  // namespace tolv
