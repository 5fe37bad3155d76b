// Outside texts the platform layer reads: "shellid" URIs (from projects and the command line) and
// the mount table. The first byte chooses the reader.
// A shellid list written back as a URI reads as the same bytes; a list that names a path turns
// into the same list from that path; mount entries keep the invariants that the volume code
// relies on, and the lookup of a mount point finds a mount at exactly that point.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/core/Exception.h"
#include "foundation/core/URI.h"
#include "foundation/platform/os/MountTable.h"
#include "foundation/platform/win32/ShellFolder.h"
#include "fuzz/FuzzCheck.h"

namespace {

using namespace tolv;

constexpr fuzzcheck::Checker check("platform text");

bool sameBytes(const win32::CItemIDList& a, const win32::CItemIDList& b) {
    return a.getSize() == b.getSize() &&
           (a.getSize() == 0 ||
            std::memcmp(a.getList(), b.getList(), static_cast<std::size_t>(a.getSize())) == 0);
}

void shellID(const std::string& text) {
    P<win32::CItemIDList> list;
    try {
        list = win32::parseShellIDURI(*newURIFromText(makeUTF8String(
            text.data(), static_cast<int>(text.size()))));
    } catch (const CException&) {
        return;
    }
    // A last item without data is written as a final '/', which reads as a folder's mark: such
    // lists (which no path makes) do not survive the trip.
    const std::vector<const Byte*> items = list->getItems();
    const bool lastEmpty = !items.empty() && win32::CItemIDList::itemSize(items.back()) == 2;
    for (bool folder : {false, true}) {
        if (lastEmpty) break;
        P<win32::CItemIDList> again = win32::parseShellIDURI(*win32::makeShellIDURI(*list, folder));
        check(sameBytes(*list, *again), "shellid round trip");
    }
    if (std::optional<std::string> path = win32::itemIDListToPath(*list)) {
        check(path->starts_with('/'), "paths are absolute");
        P<win32::CItemIDList> fromPath = win32::pathToItemIDList(
            makeUTF8String(path->data(), static_cast<int>(path->size())));
        check(sameBytes(*list, *fromPath), "path round trip");
    }
}

void mountTable(const std::string& text) {
    const std::vector<os::MountEntry> entries = os::parseMountInfo(text);
    for (const os::MountEntry& entry : entries) {
        check(entry.mountPoint == "/" || !entry.mountPoint.ends_with('/'),
              "mount points without a final '/'");
        const os::MountEntry* owner = os::mountOfPath(entries, entry.mountPoint);
        check(owner && owner->mountPoint == entry.mountPoint, "a mount point is found as itself");
    }
    os::volumeMountPoints(entries);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        mountTable(text);
    } else {
        shellID("shellid:" + text);
    }
    return 0;
}
