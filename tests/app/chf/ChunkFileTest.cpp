/*
 * Checks reading, stepping and editing of chunk files on a real file. Each test builds its bytes
 * with the language-file writer, and the fixture's Open writes them to a temporary folder and
 * opens them through the foundation's global stream manager, so the platform package must be
 * loaded first. The chunk file steps through its list and hands out streams and nested iterators
 * on the current chunk. Tests that edit keep all these objects in an inner block and read the file
 * back only after it, because sizes in the headers may be written as late as on release.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "app/chf/ChunkFile.h"
#include "app/chf/Ref.h"
#include "app/chf/WinFileStream.h"
#include "foundation/platform/StreamManager.h"
#include "tests/PlatformPackages.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/LanguageFileWriter.h"

namespace {

using chf::CChunkFile;
using chf::CChunkIterator;
using chf::CChunkStream;
using chf::TRef;
using testlang::Chunk;
using testlang::ChunkFile;
using testlang::UInt64;

// The folder is a member, so it is made before SetUp and removed only after TearDown, when the
// packages are already unloaded.
class ChunkFileTest : public testing::Test {
protected:
    void SetUp() override { testsupport::LoadPlatformPackages(); }
    void TearDown() override { testsupport::UnloadPlatformPackages(); }

    // Writes the bytes and opens them read-write as a chunk file.
    TRef<CChunkFile> Open(const std::string& bytes) {
        // Replaces whatever an earlier Open in the same test wrote, as all of them share one path.
        testlang::WriteFile(m_path, bytes);
        const tolv::P<tolv::ISeekableIOStream> file =
            tolv::IStreamManager::global->openSeekableIOStream(
                *tolv::newURIFromText(tolv::makeUTF8String(m_path.data(), int(m_path.size()))),
                tolv::ShareRead, tolv::OpenExisting);
        // Both local references end with this function, so the chunk file has to hold on to the
        // stream itself.
        const TRef<chf::CWinFileStream> stream(new chf::CWinFileStream(file.get()));
        return TRef<CChunkFile>(CChunkFile::open(stream.get()));
    }

    // Reads the raw bytes past the chunk classes, so a wrong header cannot be hidden by the code
    // that wrote it.
    std::string FileBytes() const {
        std::ifstream in(m_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The result has the asked length whatever was read; a short read shows as an exception from
    // the stream, not as a shorter string.
    static std::string Read(CChunkStream& stream, size_t count) {
        std::string out(count, '\0');
        stream.read(out.data(), count);
        return out;
    }

    // Must stay before m_path, whose initial value is a path inside this folder.
    testsupport::TemporaryFolder m_folder{"jek-test"};
    std::string m_path = m_folder.path("test.chf");
};

TEST_F(ChunkFileTest, ReadsTypeAndStepsThroughTheChunks) {
    const TRef<CChunkFile> file =
        Open(ChunkFile("TYPE", Chunk("abcd", "12345") + Chunk("efgh", "") + Chunk("abcd", "x")));
    EXPECT_STREQ(file->getType(), "TYPE");
    ASSERT_TRUE(file->next());
    EXPECT_EQ(file->getTag(), "abcd");
    EXPECT_EQ(file->getChunkSize(), 5u);
    {
        const TRef<CChunkStream> data(file->openStream());
        EXPECT_EQ(Read(*data, 5), "12345");
    }
    ASSERT_TRUE(file->next());
    EXPECT_EQ(file->getTag(), "efgh");
    // The search goes on after the current chunk; a rewind finds the first one again.
    ASSERT_TRUE(file->find("abcd"));
    EXPECT_EQ(file->getChunkSize(), 1u);
    EXPECT_FALSE(file->find("abcd"));
    // A failed search leaves no current chunk, and the tag then reads as four zero bytes, not as
    // an empty string.
    EXPECT_EQ(file->getTag(), std::string(4, '\0'));
    file->rewind();
    ASSERT_TRUE(file->find("abcd"));
    EXPECT_EQ(file->getChunkSize(), 5u);
}

// A chunk header takes 12 bytes, 4 for the tag and 8 for the size, so 11 are one too few. The
// repeated call checks that the end stays the end.
TEST_F(ChunkFileTest, ElevenBytesLeftAreNoChunk) {
    const TRef<CChunkFile> file = Open(ChunkFile("T", Chunk("abcd", "") + std::string(11, 'z')));
    EXPECT_TRUE(file->next());
    EXPECT_FALSE(file->next());
    EXPECT_FALSE(file->next());
}

// The list holds 28 bytes, yet its first chunk claims 1000. The size is handed out as written, and
// "efgh" is not reached although its bytes follow directly.
TEST_F(ChunkFileTest, ASizePastTheListIsReportedAndTheNextStepEnds) {
    const TRef<CChunkFile> file =
        Open(ChunkFile("T", Chunk("abcd", "1234", 1000) + Chunk("efgh", "")));
    ASSERT_TRUE(file->next());
    EXPECT_EQ(file->getChunkSize(), 1000u);
    EXPECT_FALSE(file->next());
}

// The first chunk starts at file offset 16 and its data at 28, so a plain step goes to 28 + size,
// modulo 2^64. That gives 27 for UINT64_MAX, 16 (the same chunk again) for UINT64_MAX - 11, and 0
// for UINT64_MAX - 27.
TEST_F(ChunkFileTest, SizesThatWrapEndTheListInsteadOfLooping) {
    // A step by such a size would wrap around to an earlier position (or this one).
    for (const std::uint64_t size : {UINT64_MAX, UINT64_MAX - 11, UINT64_MAX - 27}) {
        SCOPED_TRACE(size);
        const std::string chunks = Chunk("abcd", "", size) + Chunk("abcd", "");
        // With a region this long the last of the sizes still fits in the list, and only adding
        // the list's own offset in the file wraps. A check against the length alone would let it
        // through.
        const TRef<CChunkFile> file = Open(ChunkFile("T", chunks, UINT64_MAX - 1));
        ASSERT_TRUE(file->next());
        EXPECT_EQ(file->getChunkSize(), size);
        EXPECT_FALSE(file->next());
        EXPECT_FALSE(file->next());
        file->rewind();
        EXPECT_TRUE(file->find("abcd"));
        // A search for a missing tag has to walk to the end, so it would hang here if the step
        // looped.
        EXPECT_FALSE(file->find("none"));
    }
}

// From position 4 only four bytes of the chunk are left. The other six come from the bytes behind
// it, yet the position ends at 8, the chunk's size, and not at 14.
TEST_F(ChunkFileTest, AReadIsNotCutAtTheChunkEndButThePositionStopsThere) {
    const TRef<CChunkFile> file = Open(ChunkFile("T", Chunk("abcd", "01234567") + "ABCDEFGHIJKL"));
    ASSERT_TRUE(file->next());
    const TRef<CChunkStream> data(file->openStream());
    data->seek(4);
    EXPECT_EQ(Read(*data, 10), "4567ABCDEF");
    EXPECT_EQ(data->getPosition(), 8u);
}

TEST_F(ChunkFileTest, ReadingPastTheFileEndFails) {
    // The chunk claims 100 bytes but the file ends after 4, so the limit met here is the file's
    // and not the chunk's.
    const TRef<CChunkFile> file = Open(ChunkFile("T", Chunk("abcd", "0123", 100)));
    ASSERT_TRUE(file->next());
    const TRef<CChunkStream> data(file->openStream());
    std::string buffer(10, '\0');
    EXPECT_THROW(data->read(buffer.data(), buffer.size()), std::exception);
    // Six bytes are less than the 16 of the file header, so opening itself fails.
    EXPECT_THROW(Open("URESFI"), std::exception);
}

// Four bytes written at the end of "innr" push everything behind them back. The sizes become 12
// instead of 8 for "innr", 38 instead of 34 for "outr" and 66 instead of 62 for the whole list.
TEST_F(ChunkFileTest, WritingPastANestedChunkGrowsEveryEnclosingSize) {
    const std::string inner = Chunk("innr", "01234567");
    const std::string outer = Chunk("outr", inner + Chunk("next", "nn"));
    const std::string later = Chunk("late", "LATE");
    {
        const TRef<CChunkFile> file = Open(ChunkFile("T", outer + later));
        ASSERT_TRUE(file->find("late"));
        // Opened before the change: it must still read its own bytes afterwards.
        const TRef<CChunkStream> sibling(file->openStream());
        file->rewind();
        ASSERT_TRUE(file->find("outr"));
        const TRef<CChunkIterator> nested(file->openIterator());
        ASSERT_TRUE(nested->find("innr"));
        {
            const TRef<CChunkStream> data(nested->openStream());
            // Position 8 is the end of the data, so the write overwrites nothing and has to make
            // room for all four bytes.
            data->seek(8);
            data->write("WXYZ", 4);
            EXPECT_EQ(data->getSize(), 12u);
            // The nested list sees the grown chunk and still finds the one behind it.
            EXPECT_EQ(nested->getChunkSize(), 12u);
        }
        EXPECT_TRUE(nested->find("next"));
        // The data of "late" now lies four bytes further back in the file, so a stream that kept
        // its old offset would read part of the header.
        EXPECT_EQ(Read(*sibling, 4), "LATE");
        EXPECT_EQ(file->getSize(), outer.size() + later.size() + 4);
    }
    const std::string grownInner = Chunk("innr", "01234567WXYZ");
    const std::string expected =
        ChunkFile("T", Chunk("outr", grownInner + Chunk("next", "nn")) + later);
    // The expected bytes are built with true sizes, so this also proves that each enclosing header
    // on disk has grown.
    EXPECT_EQ(FileBytes(), expected);
}

TEST_F(ChunkFileTest, AChunkListStepsOverAChildThatGrew) {
    {
        const TRef<CChunkFile> file =
            Open(ChunkFile("T", Chunk("aaaa", "12") + Chunk("bbbb", "3")));
        ASSERT_TRUE(file->next());
        const TRef<CChunkStream> data(file->openStream());
        data->seek(2);
        data->write("grown", 5);
        // Rewound, the list takes the open stream's length over the stale header.
        file->rewind();
        ASSERT_TRUE(file->next());
        // The step to "bbbb" depends on this size: 12 + 7 leads to its header, while the old 12 +
        // 2 would land on the first byte of "grown".
        EXPECT_EQ(file->getChunkSize(), 7u);
        ASSERT_TRUE(file->next());
        EXPECT_EQ(file->getTag(), "bbbb");
    }
    // With the stream and the list released, the header on disk carries the new size too.
    EXPECT_EQ(FileBytes(), ChunkFile("T", Chunk("aaaa", "12grown") + Chunk("bbbb", "3")));
}

TEST_F(ChunkFileTest, ARemovedChunkWritesNoSize) {
    const std::string first = Chunk("aaaa", "1111");
    const std::string second = Chunk("bbbb", "2222");
    {
        const TRef<CChunkFile> file = Open(ChunkFile("T", first + second));
        ASSERT_TRUE(file->find("bbbb"));
        const TRef<CChunkStream> doomed(file->openStream());
        // The whole chunk, header and data, goes from the root list.
        file->seek(first.size());
        file->removeSpace(second.size());
        EXPECT_TRUE(doomed->isRemoved());
        // Had it written its size on release, the file would have grown again behind the
        // first chunk.
    }
    EXPECT_EQ(FileBytes(), ChunkFile("T", first));
}

TEST_F(ChunkFileTest, InsertingAndRemovingSpaceMovesTheFileInBlocks) {
    std::string bytes(200000, '\0');
    // Without the i / 251 the pattern would repeat every 256 bytes, and a block moved to a wrong
    // multiple of 256 would go unnoticed.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    const std::string chunk = Chunk("big ", bytes);
    {
        const TRef<CChunkFile> file = Open(ChunkFile("T", chunk));
        ASSERT_TRUE(file->next());
        const TRef<CChunkStream> data(file->openStream());
        data->seek(5);
        data->insertSpace(70000);
        // Only this stream hears of it: the enclosing list keeps its size.
        EXPECT_EQ(data->getSize(), bytes.size() + 70000);
        // Removing at the place of the insertion takes out just the new bytes, so the file must
        // end up as it began.
        data->seek(5);
        data->removeSpace(70000);
        EXPECT_EQ(data->getSize(), bytes.size());
    }
    EXPECT_EQ(FileBytes(), ChunkFile("T", chunk));
    {
        const TRef<CChunkFile> file = Open(ChunkFile("T", chunk));
        ASSERT_TRUE(file->next());
        const TRef<CChunkStream> data(file->openStream());
        data->seek(3);
        data->insertSpace(2);
        data->seek(3);
        // Fills the gap made just before. The stream already counts these two bytes, so the write
        // makes no further room.
        data->write("++", 2);
    }
    const std::string grown = FileBytes();
    // The 16 bytes of the file header and the 12 of the chunk's. The test compares only the data
    // behind them, not the sizes in the headers.
    const size_t dataStart = 16 + 12;
    EXPECT_EQ(grown.substr(dataStart, 3), bytes.substr(0, 3));
    EXPECT_EQ(grown.substr(dataStart + 3, 2), "++");
    // Runs to the end of the file, so it also shows that the move neither lost bytes nor left
    // extra ones.
    EXPECT_EQ(grown.substr(dataStart + 5), bytes.substr(3));
}

}  // namespace
