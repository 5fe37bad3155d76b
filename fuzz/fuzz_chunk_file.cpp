// Opens the input as a chunk file (through a memory file, as a file on disk is read) and walks
// every list: each chunk is read whole and opened as a nested list in turn. Broken sizes may
// fail a read with the file's exception, but never hang a walk, crash or overrun memory.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "app/chf/ChunkFile.h"
#include "app/chf/Ref.h"
#include "app/chf/WinFileStream.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/MemoryFile.h"
#include "tests/PlatformPackages.h"

namespace {

using chf::CChunkIterator;
using chf::TRef;

// Lists that reach past their parent's end are walked again at each level; these bound the
// work per input, not the library.
constexpr int MaxDepth = 32;
constexpr int MaxChunks = 4096;

constexpr fuzzcheck::Checker check("chunk file");

void walk(CChunkIterator& list, int depth, int& budget) {
    while (budget-- > 0) {
        try {
            if (!list.next()) {
                check(!list.isPositioned(), "a finished list has no current chunk");
                check(list.getChunkSize() == 0, "a finished list has no size");
                return;
            }
        } catch (const std::exception&) {
            return;
        }
        check(list.isPositioned(), "a found chunk is current");
        try {
            const TRef<chf::CChunkStream> data(list.openStream());
            check(data->getSize() == list.getChunkSize(), "a stream has its chunk's size");
            unsigned char block[512];
            for (std::uint64_t left = data->getSize(); left > 0;) {
                const std::size_t part =
                    left < sizeof block ? static_cast<std::size_t>(left) : sizeof block;
                data->read(block, part);
                left -= part;
                check(data->getPosition() <= data->getSize(), "the position stays inside");
            }
        } catch (const std::exception&) {
        }
        if (depth < MaxDepth) {
            try {
                const TRef<CChunkIterator> nested(list.openIterator());
                walk(*nested, depth + 1, budget);
            } catch (const std::exception&) {
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Files are opened through the foundation's stream manager.
    [[maybe_unused]] static const bool platformLoaded =
        (testsupport::LoadPlatformPackages(), true);
    const int handle = makeMemoryFile("chunk-file", data, size);
    int budget = MaxChunks;
    try {
        const TRef<chf::CWinFileStream> stream =
            chf::openFileForReading("/proc/self/fd/" + std::to_string(handle), "chunk file");
        const TRef<chf::CChunkFile> file(chf::CChunkFile::open(stream.get()));
        walk(*file, 0, budget);
        // A second walk after a rewind finds the same first chunk.
        file->rewind();
        if (file->next()) {
            const std::string_view tag = file->getTag();
            file->rewind();
            check(file->find(tag), "a rewound list finds its first chunk again");
        }
    } catch (const std::exception&) {
    }
    close(handle);
    return 0;
}
