// Feeds arbitrary bytes to the ID3v2 tag as the start of a file: reading never fails but with
// CEndOfStreamError for a short body, every frame reads as a text or as absent, and a text set
// on an interpreted tag survives writing and reading the tag again, as does a tag written twice.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/platform/StreamErrors.h"
#include "fuzz/FuzzCheck.h"
#include "media/id3tag/ID3v2Tag.h"
#include "tests/media/id3tag/MemoryStreams.h"

namespace {

using namespace id3tag;
using id3tag::testing::CMemoryInStream;
using id3tag::testing::CMemoryOutStream;

constexpr fuzzcheck::Checker check("ID3v2");

const char* const frameIds[] = {"TIT2", "TPE1", "TALB", "TRCK", "TYER", "TCON",
                                "TIT3", "COMM", "APIC", "TXXX", "TSSE", "TLEN"};

std::vector<std::uint8_t> store(CID3v2Tag& tag) {
    CMemoryOutStream out;
    tag.store(out);
    return out.bytes;
}

bool load(CID3v2Tag& tag, const std::vector<std::uint8_t>& bytes) {
    CMemoryInStream stream(bytes);
    return tag.load(stream);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CID3v2Tag tag;
    CMemoryInStream stream(data, size);
    try {
        tag.load(stream);
    } catch (const tolv::CEndOfStreamError&) {
        return 0;
    }
    for (const char* id : frameIds) tag.getText(id);
    tag.getComment();
    if (!tag.isEditable()) {
        // A later version is written back as it was read.
        const std::vector<std::uint8_t> written = store(tag);
        check(written.size() <= size && std::equal(written.begin(), written.end(), data),
              "later version written back unchanged");
        return 0;
    }

    // A value made from the input's last bytes: Latin-1, or UTF-16 beyond it.
    const std::size_t take = std::min<std::size_t>(size, 24);
    std::u16string units;
    for (std::size_t i = size - take; i + 1 < size; i += 2) {
        const char16_t unit = static_cast<char16_t>(data[i] | data[i + 1] << 8);
        // Whole characters only: a lone surrogate has no text form to compare.
        if (unit != 0 && (unit < 0xD800 || unit > 0xDFFF)) units.push_back(unit);
    }
    const tolv::String value = tolv::makeUTF16String(units.data(), static_cast<int>(units.size()));
    tag.setText("TIT2", value);
    tag.setComment(value);
    check(tag.getText("TIT2")->equals(*value, 0, -1), "text as set");

    const std::vector<std::uint8_t> first = store(tag);
    check(store(tag) == first, "second store the same");
    CID3v2Tag back;
    check(load(back, first), "written tag found");
    check(back.getText("TIT2")->equals(*value, 0, -1), "text read back");
    check(back.getComment()->equals(*value, 0, -1), "comment read back");
    check(back.getVersion() == tag.getVersion(), "version kept");
    return 0;
}
