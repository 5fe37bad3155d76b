// Feeds arbitrary bytes to the ID3v1 trailer as the end of a file: reading keeps the position,
// and a trailer that was read is written back so that it reads the same again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzCheck.h"
#include "media/id3tag/ID3v1Tag.h"
#include "tests/media/id3tag/MemoryStreams.h"

namespace {

using namespace id3tag;

constexpr fuzzcheck::Checker check("ID3v1");

bool same(const tolv::String& a, const tolv::String& b) {
    return a->equals(*b, 0, -1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testing::CMemoryInStream stream(data, size);
    const std::int64_t position = static_cast<std::int64_t>(size / 2);
    stream.seekFromBegin(position);
    CID3v1Tag tag;
    const bool present = tag.load(stream);
    check(stream.getPosition() == position, "position kept");
    check(present == (size >= 128 && data[size - 128] == 'T' && data[size - 127] == 'A' &&
                      data[size - 126] == 'G'),
          "present only with the mark");
    if (!present) return 0;
    testing::CMemoryOutStream out;
    tag.store(out);
    check(out.bytes.size() == 128, "128 bytes");
    testing::CMemoryInStream again(out.bytes);
    CID3v1Tag back;
    check(back.load(again), "written trailer read");
    // The comment loses what lay beyond 28 bytes; everything else reads back.
    check(same(back.title, tag.title) && same(back.artist, tag.artist) &&
              same(back.album, tag.album) && same(back.year, tag.year) && back.genre == tag.genre &&
              back.track == tag.track,
          "fields read back");
    check(tag.comment->startsWith(*back.comment, 0), "comment kept up to 28 bytes");
    return 0;
}
