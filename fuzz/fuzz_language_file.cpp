// Reads the input as a language file, whole and as a language description. A file is read or
// rejected with an exception; sizes and counts never make it read past its chunks, allocate
// without bound, hang or crash.

#include <unistd.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/chf/LanguageFile.h"
#include "app/chf/LanguageInfo.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/MemoryFile.h"
#include "tests/PlatformPackages.h"

namespace {

constexpr fuzzcheck::Checker check("language file");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Language files are opened through the foundation's stream manager.
    [[maybe_unused]] static const bool platformLoaded =
        (testsupport::LoadPlatformPackages(), true);
    const int handle = makeMemoryFile("language-file", data, size);
    const wxString path = wxString::Format(wxS("/proc/self/fd/%d"), handle);

    wxutil::CLanguageFile file;
    try {
        wxutil::ReadLanguageFile(path, file);
        const wxutil::CStringTable& table = file.table;
        std::uint32_t seen = 0;
        for (std::uint32_t bucket = 0; bucket < table.GetBucketCount(); ++bucket) {
            for (const auto* entry = table.GetBucket(bucket); entry; entry = entry->next) {
                check(entry->hash == wxutil::CStringTable::Hash(entry->key),
                      "the hash is the key's");
                check(entry->hash % table.GetBucketCount() == bucket, "an entry is in its bucket");
                ++seen;
            }
        }
        check(seen == table.GetCount(), "the count is the number of entries");
        check(table.GetBucketCount() * 0.8 >= table.GetCount(),
              "the buckets are at most 80 % full");
        // Every string of the table came out of the input.
        check(table.GetCount() <= size / 20, "each entry takes 20 bytes at least");
    } catch (const std::exception&) {
    }
    try {
        const tolv::P<wxutil::CLanguageInfo> info = tolv::newObject<wxutil::CLanguageInfo>(path);
        check(info->GetPath() == path, "the path is kept");
    } catch (const std::exception&) {
    }
    close(handle);
    return 0;
}
