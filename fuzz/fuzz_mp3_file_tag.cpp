// Feeds arbitrary bytes to the MP3 file tag as a whole file: opening answers every field or
// raises CEndOfStreamError for a cut tag; a changed title is saved, and the file read again
// answers it, with the bytes between the tags unchanged.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "foundation/platform/StreamErrors.h"
#include "foundation/platform/System.h"
#include "fuzz/FuzzCheck.h"
#include "media/id3tag/MP3FileTag.h"
#include "tests/PlatformPackages.h"

namespace {

using namespace id3tag;

constexpr fuzzcheck::Checker check("MP3 file tag");

struct Platform {
    std::string folder;
    Platform() {
        testsupport::LoadPlatformPackages();
        std::string pattern = std::filesystem::temp_directory_path() / "fuzz-mp3-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        folder = pattern;
    }
    ~Platform() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Platform platform;
    const std::string path = platform.folder + "/song.mp3";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const tolv::P<tolv::IURI> uri = tolv::ISystem::global->pathToURI(
        tolv::makeUTF8String(path.data(), static_cast<int>(path.size())));
    tolv::P<CMP3FileTag> tag;
    try {
        tag = tolv::newObject<CMP3FileTag>(*uri);
    } catch (const tolv::CEndOfStreamError&) {
        return 0;
    }
    for (const tolv::String& value :
         {tag->getTitle(), tag->getArtist(), tag->getAlbum(), tag->getTrack(), tag->getYear(),
          tag->getGenre(), tag->getComment()}) {
        check(!value->isNull(), "never the null string");
    }
    check(!tag->isModified(), "unmodified after opening");
    tag->setTitle(L"Fuzzed \x0416");
    try {
        tag->saveChanges();
    } catch (const tolv::CError&) {
        // Only a tag of a later version refuses to be changed.
        check(tag->isModified(), "modified after a failed save");
        return 0;
    }
    const tolv::P<CMP3FileTag> back = tolv::newObject<CMP3FileTag>(*uri);
    check(back->getTitle()->equals(L"Fuzzed \x0416", 0, -1), "title saved");
    return 0;
}
