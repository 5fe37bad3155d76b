/*
 * Tests the disk streams and their factory against real files: opening, access and share modes,
 * positions, markers, partial writes and failures. Files are prepared and checked through the
 * standard C++ streams, so the code under test does not vouch for itself. Expected failures run
 * through raisedBy, which hands back the error for a look at its exact type and message. Some
 * tests change the process's file-size limit and signal handling and put them back before they
 * check results; others fork a child to act as another user or another process.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/core/QueryInterface.h"
#include "foundation/platform/StreamErrors.h"
#include "foundation/platform/Win32Error.h"
#include "foundation/platform/win32/DiskStream.h"
#include "foundation/platform/win32/DiskStreamFactory.h"
#include "tests/TemporaryFolder.h"
#include "tests/foundation/platform/RaisedError.h"

namespace tolv {
namespace {

using win32::CDiskInStream;
using win32::CDiskIOStream;
using win32::CDiskOutStream;
using win32::CDiskStreamFactory;

std::string utf8(const String& s) {
    return toStdString(s);
}

P<IURI> uriOf(const std::string& text) {
    return newURIFromText(makeUTF8String(text.data(), static_cast<int>(text.size())));
}

class DiskStreamTest : public ::testing::Test {
protected:
    // The stream factory below is a member and so is built before this runs and destroyed after
    // TearDown; its own construction cannot count on the mutex factory.
    void SetUp() override { IMutexFactory::global = newObject<win32::CMutexFactory>(); }
    void TearDown() override { IMutexFactory::global = nullptr; }

    std::string path(const std::string& name) const { return m_folder + "/" + name; }
    // Relies on the folder's path being absolute: its leading slash leaves the host part of the
    // URI empty.
    P<IURI> uri(const std::string& name) const { return uriOf("file://" + path(name)); }

    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before a test opens it. An existing file is replaced.
    void put(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string contents(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

    // The default share of 0 keeps out further openers while the stream is open, so tests with two
    // streams on a file must pass a share mode.
    P<CDiskIOStream> openIO(const std::string& name, std::int32_t mode = OpenOrCreate,
                            std::int32_t share = 0) const {
        return newObject<CDiskIOStream>(*uri(name), share, mode,
                                        CDiskIOStream::AccessRead | CDiskIOStream::AccessWrite);
    }

    // Makes a single read and shrinks the text to the number of bytes it answered; fewer than
    // count come back near the end of the file.
    std::string readAll(IInStream& stream, std::int32_t count) {
        std::string bytes(static_cast<std::size_t>(count), '\0');
        bytes.resize(static_cast<std::size_t>(stream.read(bytes.data(), count)));
        return bytes;
    }

    P<CDiskStreamFactory> factory = newObject<CDiskStreamFactory>();
    testsupport::TemporaryFolder m_temporary{"diskstream"};
    // Taken from m_temporary, so it must be declared after it.
    std::string m_folder = m_temporary.path();
};

TEST_F(DiskStreamTest, MissingFilesRaiseFileNotFoundNamingTheURI) {
    // Needed by two cases below, which go through this file as a folder or hide its name before a
    // NUL.
    put("file.txt", "x");
    struct Case {
        const char* name;
        std::string uriText;
        std::function<void(const IURI&)> open;
    };
    const std::string folder = "file://" + m_folder;
    auto in = [this](const IURI& u) { factory->openInStream(u, ShareRead); };
    auto out = [this](const IURI& u) { factory->openOutStream(u, 0, OpenExisting); };
    auto created = [this](const IURI& u) { factory->openIOStream(u, 0, CreateOrTruncate); };
    // The modes that may create a file must still fail when the folder is missing. In the NUL case
    // a path cut at %00 would name the existing file.txt, so the open must fail instead of reading
    // the wrong file.
    const Case cases[] = {
        {"missing file for input", folder + "/missing.txt", in},
        {"missing file, existing output only", folder + "/missing.txt", out},
        {"through a missing folder", folder + "/nowhere/missing.txt", created},
        {"through a file as folder", folder + "/file.txt/x", created},
        {"a NUL in the path", folder + "/file.txt%00.png", in},
        {"a scheme no disk stream serves", "registry:/HKEY_CURRENT_USER/Software", in},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P<IURI> target = uriOf(c.uriText);
        P<CException> error = raisedBy<CFileNotFoundError>([&] { c.open(*target); });
        auto* notFound = dynamic_cast<CFileNotFoundError*>(error.get());
        ASSERT_NE(notFound, nullptr);
        ASSERT_TRUE(notFound->getURI());
        // Compared as text, since the error need not hold the same URI object.
        EXPECT_EQ(utf8(notFound->getURI()->toString()), utf8(target->toString()));
    }
    // The failed opens must leave neither a folder nor a file behind.
    EXPECT_FALSE(exists("nowhere"));
    EXPECT_FALSE(exists("missing.txt"));
}

TEST_F(DiskStreamTest, TheFactoryServesFileURIsAndURIsWithoutScheme) {
    put("a.txt", "abc");
    // The scheme is compared without regard to case, and a bare path counts as a file.
    const std::string uris[] = {"file://" + path("a.txt"), "FILE://" + path("a.txt"),
                                path("a.txt")};
    for (const std::string& text : uris) {
        SCOPED_TRACE(text);
        P<IInStream> stream = factory->tryOpenInStream(*uriOf(text), ShareRead);
        ASSERT_TRUE(stream);
        EXPECT_EQ(readAll(*stream, 10), "abc");
    }
    P<IURI> registry = uriOf("registry:/HKEY_CURRENT_USER/Software");
    // The try calls answer null for a scheme they do not serve, where openInStream in the test
    // above raises an error.
    EXPECT_FALSE(factory->tryOpenInStream(*registry, ShareRead));
    EXPECT_FALSE(factory->tryOpenSeekableOutStream(*registry, 0, CreateOrTruncate));
    EXPECT_FALSE(factory->tryOpenResetableIOStream(*registry, 0, CreateOrTruncate));
}

TEST_F(DiskStreamTest, EachKindOfStreamHasItsAccess) {
    put("a.txt", "abc");
    P<IURI> a = uri("a.txt");
    // Three streams hold the file at once, so each must share both reading and writing.
    P<ISeekableInStream> in = factory->openSeekableInStream(*a, ShareRead | ShareWrite);
    P<ISeekableOutStream> out =
        factory->openSeekableOutStream(*a, ShareRead | ShareWrite, OpenExisting);
    P<ISeekableIOStream> io =
        factory->openSeekableIOStream(*a, ShareRead | ShareWrite, OpenExisting);
    EXPECT_NE(dynamic_cast<CDiskInStream*>(in.get()), nullptr);
    EXPECT_NE(dynamic_cast<CDiskOutStream*>(out.get()), nullptr);
    EXPECT_NE(dynamic_cast<CDiskIOStream*>(io.get()), nullptr);
    // The input stream is no output stream, nor the other way round.
    EXPECT_FALSE(queryInterface<IOutStream>(in.get()));
    EXPECT_FALSE(queryInterface<IInStream>(out.get()));
    EXPECT_TRUE(queryInterface<IOutStream>(io.get()));

    // The input stream must see these bytes at once, without a flush or close: "abc" becomes
    // "XYc".
    out->write("XY", 2);
    EXPECT_EQ(readAll(*in, 10), "XYc");
    // The output stream has moved the end of nothing so far; appending here makes four bytes, and
    // the stream reads its own write back after the seek.
    io->seekFromEnd(0);
    io->write("d", 1);
    io->seekFromBegin(0);
    EXPECT_EQ(readAll(*io, 10), "XYcd");
    EXPECT_EQ(utf8(in->getURI()->toString()), utf8(a->toString()));
    // The stream answers with a URI object of its own, equal in text to the one it was opened
    // with.
    EXPECT_NE(in->getURI().get(), a.get());
}

TEST_F(DiskStreamTest, AFolderIsNoFile) {
    std::filesystem::create_directory(path("folder"));
    P<IURI> folder = uri("folder");
    // Covers reading as well as the two modes that could create or truncate, which must not touch
    // the folder either.
    const std::function<void()> opens[] = {
        [&] { factory->openInStream(*folder, ShareRead); },
        [&] { factory->openOutStream(*folder, 0, OpenOrCreate); },
        [&] { factory->openIOStream(*folder, 0, CreateOrTruncate); },
    };
    for (const auto& open : opens) {
        P<CException> error = raisedBy<CError>(open);
        ASSERT_TRUE(error);
        // typeid looks at the object's real type through this reference. It must be CError
        // exactly, because a derived class such as CFileNotFoundError would send callers down the
        // wrong path.
        const CException& raisedError = *error;
        EXPECT_EQ(typeid(raisedError), typeid(CError));
        EXPECT_EQ(utf8(error->getMessage()), std::strerror(EISDIR));
    }
    EXPECT_TRUE(std::filesystem::is_directory(path("folder")));
}

TEST_F(DiskStreamTest, CreationModes) {
    put("truncated", "0123456789");
    put("kept", "0123456789");
    {
        P<CDiskIOStream> stream = openIO("truncated", CreateOrTruncate);
        EXPECT_EQ(stream->getSize(), 0);
    }
    EXPECT_EQ(contents("truncated"), "");
    {
        P<CDiskIOStream> stream = openIO("kept", OpenOrCreate);
        EXPECT_EQ(stream->getPosition(), 0);
        // OpenOrCreate keeps the data and starts at 0, so three bytes overwrite "012" and the size
        // stays 10.
        stream->write("abc", 3);
        EXPECT_EQ(stream->getSize(), 10);
        EXPECT_EQ(stream->getPosition(), 3);
    }
    EXPECT_EQ(contents("kept"), "abc3456789");
    // The stream returned is dropped at once, which closes it; the empty file remains.
    openIO("new", OpenOrCreate);
    EXPECT_EQ(contents("new"), "");
    // Values that are no creation mode are refused before the file is touched: "other" is not
    // created and "kept" keeps its bytes.
    for (std::int32_t mode : {0, 4, -1}) {
        SCOPED_TRACE(mode);
        raisedBy<CInvalidArgError>([&] { openIO("kept", mode); });
        raisedBy<CInvalidArgError>([&] { factory->openOutStream(*uri("other"), 0, mode); });
    }
    EXPECT_FALSE(exists("other"));
    EXPECT_EQ(contents("kept"), "abc3456789");
}

TEST_F(DiskStreamTest, WritingAndSeeking) {
    put("f", "0123456789");
    P<CDiskIOStream> stream = openIO("f");
    stream->seekFromEnd(0);
    EXPECT_EQ(stream->getPosition(), 10);
    // Written at the end, the bytes lengthen the file: 10 + 2 gives both position and size 12.
    stream->write("ab", 2);
    EXPECT_EQ(stream->getPosition(), 12);
    EXPECT_EQ(stream->getSize(), 12);
    EXPECT_EQ(stream->writeSome("cd", 2), 2);
    EXPECT_EQ(stream->getSize(), 14);

    // A position past the end is allowed and does not change the size by itself. A read there
    // answers 0 bytes instead of raising an error.
    stream->seekFromBegin(20);
    EXPECT_EQ(stream->getPosition(), 20);
    char byte = 0;
    EXPECT_EQ(stream->read(&byte, 1), 0);
    EXPECT_TRUE(stream->isEndOfStream());
    // Now the file grows: the byte lands at 20, the size becomes 21, and the gap from 14 to 19
    // reads as six zero bytes.
    stream->write("z", 1);
    EXPECT_EQ(stream->getSize(), 21);
    EXPECT_EQ(contents("f"), std::string("0123456789abcd") + std::string(6, '\0') + "z");

    // Counted from the size of 21, this gives 18; the next seek goes back 8 to 10.
    stream->seekFromEnd(-3);
    EXPECT_EQ(stream->getPosition(), 18);
    EXPECT_FALSE(stream->isEndOfStream());
    stream->seekFromCurrent(-8);
    EXPECT_EQ(stream->getPosition(), 10);

    // 10 - 11 would be -1. The refused seek leaves the position as it was and the stream open.
    P<CException> error = raisedBy<CError>([&] { stream->seekFromCurrent(-11); });
    ASSERT_TRUE(error);
    const CException& raisedError = *error;
    EXPECT_EQ(typeid(raisedError), typeid(CError));
    EXPECT_EQ(utf8(error->getMessage()), std::strerror(EINVAL));
    EXPECT_EQ(stream->getPosition(), 10);
    EXPECT_FALSE(stream->isClosed());
}

// skip and skipSome move at most to the end and answer the signed distance moved, which can be
// negative.
TEST_F(DiskStreamTest, SkipStopsAtTheEnd) {
    put("f", "0123456789");
    P<CDiskIOStream> stream = openIO("f");
    struct Case {
        const char* name;
        std::int64_t from;
        std::int32_t count;
        std::int32_t skipped;
        std::int64_t to;
    };
    // With ten bytes, a skip of 10 from 6 stops at 10 and answers 4. From 15, beyond the end, a
    // skip of 3 goes back to 10 and answers -5.
    const Case cases[] = {
        {"inside", 2, 3, 3, 5},
        {"up to the end", 6, 4, 4, 10},
        {"past the end", 6, 10, 4, 10},
        {"at the end", 10, 5, 0, 10},
        {"back from beyond the end", 15, 3, -5, 10},
        {"backwards", 8, -3, -3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stream->seekFromBegin(c.from);
        EXPECT_EQ(stream->skip(c.count), c.skipped);
        EXPECT_EQ(stream->getPosition(), c.to);
        // Goes back to the same start so that skipSome faces the same case as skip.
        stream->seekFromBegin(c.from);
        EXPECT_EQ(stream->skipSome(c.count), c.skipped);
    }
    stream->seekFromBegin(8);
    // Unlike skip, skipExactly does not stop at the end: 8 + 10 leaves the position at 18 in a
    // file of 10 bytes.
    stream->skipExactly(10);
    EXPECT_EQ(stream->getPosition(), 18);
}

TEST_F(DiskStreamTest, ReadExactlyConsumesWhatThereIsAndRaises) {
    put("f", "0123456789");
    P<ISeekableInStream> stream = factory->openSeekableInStream(*uri("f"), ShareRead);
    // Four bytes are left, so a demand for ten must fail after delivering those four.
    stream->seekFromBegin(6);
    char buffer[10] = {};
    P<CException> error = raisedBy<CEndOfStreamError>([&] { stream->readExactly(buffer, 10); });
    ASSERT_TRUE(error);
    EXPECT_EQ(utf8(error->getMessage()), "Unexpected end of data stream.");
    EXPECT_FALSE(dynamic_cast<CEndOfStreamError*>(error.get())->getURI());
    // The bytes read before the failure are in the buffer and are consumed, so a caller who wants
    // to retry must seek back.
    EXPECT_EQ(std::string(buffer, 4), "6789");
    EXPECT_EQ(stream->getPosition(), 10);
    // A demand for zero bytes succeeds even at the end, and readSome reports the end as 0 instead
    // of raising.
    stream->readExactly(buffer, 0);
    EXPECT_EQ(stream->readSome(buffer, 10), 0);

    stream->seekFromBegin(1);
    stream->readExactly(buffer, 3);
    EXPECT_EQ(std::string(buffer, 3), "123");
    raisedBy<CInvalidArgError>([&] { stream->read(buffer, -1); });
}

TEST_F(DiskStreamTest, MarkersReturnToTheirPosition) {
    put("f", "0123456789");
    const std::int32_t both = ShareRead | ShareWrite;
    P<ISeekableInStream> first = factory->openSeekableInStream(*uri("f"), both);
    P<ISeekableIOStream> second = factory->openSeekableIOStream(*uri("f"), both, OpenExisting);
    // The marker is taken at 3. Reading four bytes moves on to 7, and the reset makes the next two
    // bytes "34" again.
    first->skip(3);
    P<IStreamMarker> marker = first->createMarker();
    readAll(*first, 4);
    first->resetToMarker(marker.get());
    EXPECT_EQ(readAll(*first, 2), "34");
    // Any disk stream's marker will do.
    second->resetToMarker(marker.get());
    EXPECT_EQ(second->getPosition(), 3);
    // Discarding does not invalidate the marker; it still leads back to 3.
    marker->discard();
    first->resetToMarker(marker.get());
    EXPECT_EQ(first->getPosition(), 3);

    // A marker of another class carries no position that a disk stream could use, so it is refused
    // by type and the position stays.
    class CForeignMarker : public CObject, public IStreamMarker {
    public:
        void discard() override {}
    };
    P<IStreamMarker> foreign = newObject<CForeignMarker>();
    raisedBy<CCastError>([&] { first->resetToMarker(foreign.get()); });
    EXPECT_EQ(first->getPosition(), 3);
}

TEST_F(DiskStreamTest, AClosedStreamRaisesExceptForItsState) {
    put("f", "0123456789");
    P<IURI> f = uri("f");
    P<CDiskIOStream> io = openIO("f", OpenExisting, ShareRead | ShareWrite);
    P<ISeekableInStream> in = factory->openSeekableInStream(*f, ShareRead | ShareWrite);
    // Taken while the stream is open, because createMarker itself fails afterwards. The marker is
    // good, so the reset below can fail for no reason but the closed stream.
    P<IStreamMarker> marker = io->createMarker();
    io->close();
    in->close();
    char buffer[4] = {};
    // Even calls that would change nothing, such as seeking by 0, must report the closed stream.
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"getPosition", [&] { io->getPosition(); }},
        {"getSize", [&] { io->getSize(); }},
        {"read", [&] { io->read(buffer, 4); }},
        {"readExactly", [&] { io->readExactly(buffer, 4); }},
        {"readSome", [&] { io->readSome(buffer, 4); }},
        {"skip", [&] { io->skip(1); }},
        {"skipSome", [&] { io->skipSome(1); }},
        {"skipExactly", [&] { io->skipExactly(1); }},
        {"isEndOfStream", [&] { io->isEndOfStream(); }},
        {"write", [&] { io->write("x", 1); }},
        {"writeSome", [&] { io->writeSome("x", 1); }},
        {"flush", [&] { io->flush(); }},
        {"createMarker", [&] { io->createMarker(); }},
        {"resetToMarker", [&] { io->resetToMarker(marker.get()); }},
        {"seekFromBegin", [&] { io->seekFromBegin(0); }},
        {"seekFromEnd", [&] { io->seekFromEnd(0); }},
        {"seekFromCurrent", [&] { io->seekFromCurrent(0); }},
        {"input read", [&] { in->read(buffer, 4); }},
        {"input seek", [&] { in->seekFromBegin(0); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        raisedBy<CStreamClosedError>(operation);
    }
    // State and URI can still be asked for after closing, and a second close is accepted without
    // an error.
    EXPECT_TRUE(io->isClosed());
    EXPECT_TRUE(in->isClosed());
    EXPECT_EQ(utf8(io->getURI()->toString()), utf8(f->toString()));
    EXPECT_EQ(utf8(in->getURI()->toString()), utf8(f->toString()));
    io->close();
    EXPECT_TRUE(io->isClosed());
    // The attempted write on the closed stream has left no trace.
    EXPECT_EQ(contents("f"), "0123456789");
}

TEST_F(DiskStreamTest, PositionsBeyondFourGiBKeepTheirHighHalf) {
    P<CDiskIOStream> stream = openIO("sparse", CreateOrTruncate);
    // 9 * 2^30 + 7 is 9663676423, which is 2 in the high 32 bits and 1073741831 in the low ones;
    // losing the high half would change it visibly.
    const std::int64_t far = (std::int64_t{9} << 30) + 7;
    // A position whose low 32 bits are all ones is a position, not a failure.
    const std::int64_t allOnes = 0x1FFFFFFFF;
    // The smaller position comes first, so the size after each write is that position plus one.
    // Writing leaves a gap before each byte, which most file systems store without using disk
    // space.
    for (std::int64_t position : {allOnes, far}) {
        SCOPED_TRACE(position);
        stream->seekFromBegin(position);
        EXPECT_EQ(stream->getPosition(), position);
        stream->write("x", 1);
        EXPECT_EQ(stream->getPosition(), position + 1);
        EXPECT_EQ(stream->getSize(), position + 1);
    }
    // The first byte must still be there after the write farther on, which a position cut to 32
    // bits would not guarantee.
    stream->seekFromBegin(allOnes);
    char byte = 0;
    EXPECT_EQ(stream->read(&byte, 1), 1);
    EXPECT_EQ(byte, 'x');
    stream->seekFromEnd(-1);
    EXPECT_EQ(stream->getPosition(), far);
    P<IStreamMarker> marker = stream->createMarker();
    stream->seekFromBegin(0);
    stream->resetToMarker(marker.get());
    EXPECT_EQ(stream->getPosition(), far);
    // One byte, the one at far, lies between the marker and the end, so a skip of 100 answers 1.
    EXPECT_EQ(stream->skip(100), 1);
    EXPECT_EQ(std::filesystem::file_size(path("sparse")), static_cast<std::uintmax_t>(far + 1));
}

// Which stream a share mode lets a second opener have while the first is open.
TEST_F(DiskStreamTest, ShareModesDecideWhoElseMayOpen) {
    enum Kind { In, Out, IO };
    struct Case {
        Kind firstKind;
        std::int32_t firstShare;
        Kind secondKind;
        std::int32_t secondShare;
        bool opens;
    };
    const std::int32_t both = ShareRead | ShareWrite;
    // Both sides must agree: each opener's share mode has to permit the access the other one uses.
    // A writer sharing reads is not enough for a reader that shares only reads, since that reader
    // excludes the writer. Likewise a second stream that shares only writing is refused while the
    // first one reads.
    const Case cases[] = {
        {Out, 0, In, both, false},
        {Out, ShareRead, In, ShareRead, false},
        {Out, ShareRead, In, both, true},
        {Out, ShareRead, Out, both, false},
        {In, ShareRead, In, ShareRead, true},
        {In, ShareRead, Out, both, false},
        {In, both, Out, ShareRead, true},
        {In, 0, In, both, false},
        {In, ShareWrite, In, both, false},
        {IO, both, IO, both, true},
        {IO, ShareRead, In, both, true},
        {IO, ShareRead, IO, both, false},
        {In, ShareRead, IO, both, false},
        {In, both, IO, ShareWrite, false},
    };
    // Existing files are opened without truncation, so the content check at the end holds for all
    // cases.
    auto open = [this](Kind kind, std::int32_t share) -> P<IStreamBase> {
        P<IURI> f = uri("f");
        switch (kind) {
            case In:
                return factory->openInStream(*f, share);
            case Out:
                return factory->openOutStream(*f, share, OpenExisting);
            default:
                return factory->openIOStream(*f, share, OpenExisting);
        }
    };
    put("f", "0123456789");
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index++);
        P<IStreamBase> first = open(c.firstKind, c.firstShare);
        if (c.opens) {
            // The second stream is a temporary and closes at once; the first closes at the end of
            // the loop body, so the next case starts with the file free.
            EXPECT_TRUE(open(c.secondKind, c.secondShare));
            continue;
        }
        P<CException> error = raisedBy<CError>([&] { open(c.secondKind, c.secondShare); });
        ASSERT_TRUE(error);
        const CException& raisedError = *error;
        EXPECT_EQ(typeid(raisedError), typeid(CError));
        // A share refusal carries the text of Win32 error 32, where the folder test above expects
        // a system error text.
        EXPECT_EQ(utf8(error->getMessage()), utf8(FormatWin32Error(32)));
        // Once the first is closed, the second opens.
        first->close();
        EXPECT_TRUE(open(c.secondKind, c.secondShare));
    }
    // Neither the granted nor the refused opens may alter the data.
    EXPECT_EQ(contents("f"), "0123456789");
}

TEST_F(DiskStreamTest, AWriteOnlyFileSharedWithNobodyOpensOnce) {
    // A file its owner may only write: the share mode must hold for it too. Root may read any
    // file, so the check runs as an ordinary user where the test is root.
    put("w", "0123456789");
    ASSERT_EQ(chmod(path("w").c_str(), 0200), 0);
    // Answers 0 if the second open is refused with the sharing message, 1 if it succeeds and 2 for
    // another error. The numbers double as the child's exit code.
    const auto check = [&] {
        P<IOutStream> first = factory->openOutStream(*uri("w"), 0, OpenExisting);
        try {
            factory->openOutStream(*uri("w"), 0, OpenExisting);
        } catch (const CError& error) {
            return utf8(error.getMessage()) == utf8(FormatWin32Error(32)) ? 0 : 2;
        }
        return 1;
    };
    if (geteuid() != 0) {
        EXPECT_EQ(check(), 0);
        return;
    }
    // The child must own the file for the owner's write permission to apply, and must be able to
    // pass through the folder, hence the changes of owner and mode.
    const uid_t nobody = 65534;
    ASSERT_EQ(chown(path("w").c_str(), nobody, nobody), 0);
    ASSERT_EQ(chmod(m_folder.c_str(), 0755), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user is changed, the process no longer has the right to
        // change its group.
        if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(3);
        // Only a write-only descriptor can be had now.
        if (::open(path("w").c_str(), O_RDWR) >= 0) _exit(4);
        // _exit skips destructors and the test framework's own ending, so the child does not
        // delete the parent's temporary folder.
        _exit(check());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Exit codes 3 and 4 tell a failed setup in the child apart from the results of the check.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(DiskStreamTest, AFileURIOfAnotherHostNamesNoFile) {
    // The same path on this machine exists; the URI still names another machine's file.
    put("f", "local");
    for (const char* host : {"server", "example.org"}) {
        SCOPED_TRACE(host);
        const P<IURI> remote = uriOf(std::string("file://") + host + path("f"));
        EXPECT_TRUE(
            raisedBy<CFileNotFoundError>([&] { factory->openInStream(*remote, ShareRead); }));
        // CreateOrTruncate makes a mistake visible: if the host were ignored, the local file would
        // be emptied, and the content check below would fail.
        EXPECT_TRUE(raisedBy<CFileNotFoundError>(
            [&] { factory->openOutStream(*remote, ShareRead, CreateOrTruncate); }));
    }
    EXPECT_EQ(contents("f"), "local");
    // This machine's own names still reach it.
    for (const char* host : {"", "localhost", "LocalHost"}) {
        SCOPED_TRACE(host);
        // The stream is a temporary that lives to the end of the whole expression, long enough for
        // readAll.
        EXPECT_EQ(readAll(*factory->openInStream(*uriOf(std::string("file://") + host + path("f")),
                                                 ShareRead),
                          10),
                  "local");
    }
}

TEST_F(DiskStreamTest, ARefusedTruncationKeepsTheData) {
    put("f", "0123456789");
    P<IInStream> reader = factory->openInStream(*uri("f"), ShareRead);
    // The writer would share everything, but the reader shares only reading. The refusal must come
    // before the file is cut, or the data would be gone although the open failed.
    raisedBy<CError>(
        [&] { factory->openOutStream(*uri("f"), ShareRead | ShareWrite, CreateOrTruncate); });
    EXPECT_EQ(contents("f"), "0123456789");
    EXPECT_EQ(readAll(*reader, 20), "0123456789");
}

TEST_F(DiskStreamTest, AnExclusiveOpenKeepsOutOtherProcesses) {
    put("f", "0123456789");
    P<IOutStream> exclusive = factory->openOutStream(*uri("f"), 0, OpenExisting);
    // Tells whether another process can open the file. The child reports through its exit code,
    // and anything but a normal exit with 0 counts as not opened.
    auto childOpens = [this](std::int32_t share) {
        // The child inherits the parent's open stream, yet its own open must be treated as a
        // stranger's.
        const pid_t child = fork();
        if (child == 0) {
            int result = 0;
            try {
                factory->openInStream(*uri("f"), share);
            } catch (const CError&) {
                result = 1;
            }
            _exit(result);
        }
        int status = 0;
        // Waiting also makes sure that the child's inherited copy of the open file is gone before
        // the parent closes its own and tries again.
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    EXPECT_FALSE(childOpens(ShareRead | ShareWrite));
    exclusive->close();
    EXPECT_TRUE(childOpens(ShareRead | ShareWrite));
}

TEST_F(DiskStreamTest, AWriteTheSystemTakesOnlyInPartFailsWithTheCountWritten) {
    // The file-size limit makes the system take only the part of a write below the limit, and
    // refuse the rest.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process; when it is ignored, the write fails with EFBIG instead.
    void (*savedHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    P<CDiskOutStream> stream = newObject<CDiskOutStream>(*uri("limited"), 0, CreateOrTruncate);
    const std::string data(10000, 'x');
    struct rlimit limited = saved;
    // Only the soft limit is lowered, so the process may raise it again without special rights.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    P<CException> error = raisedBy<CError>([&] { stream->write(data.data(), 10000); });
    // The limit and the handler are restored before any result is checked, because a failed ASSERT
    // leaves the test at once and would pass the limit on to later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, savedHandler);
    ASSERT_TRUE(error);
    EXPECT_EQ(utf8(error->getMessage()),
              std::string("Only 4096 of 10000 bytes were written: ") + std::strerror(EFBIG));
    // The position stands where the file ends.
    EXPECT_EQ(stream->getPosition(), 4096);
    EXPECT_EQ(stream->getSize(), 4096);
}

TEST_F(DiskStreamTest, WriteSomeAnswersTheShortCountAndRaisesOnlyWhenNothingWasWritten) {
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    void (*savedHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    P<CDiskOutStream> stream = newObject<CDiskOutStream>(*uri("some"), 0, CreateOrTruncate);
    const std::string data(10000, 'x');
    struct rlimit limited = saved;
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The first call writes 4096 bytes up to the limit and answers that count instead of raising.
    // The second starts at the limit, can write nothing and must raise.
    const std::int32_t first = stream->writeSome(data.data(), 10000);
    P<CException> error = raisedBy<CError>([&] { stream->writeSome(data.data(), 10000); });
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, savedHandler);
    EXPECT_EQ(first, 4096);
    ASSERT_TRUE(error);
    // Nothing was written, so the message is the system's text alone, without the counts that
    // write reports.
    EXPECT_EQ(utf8(error->getMessage()), std::strerror(EFBIG));
    EXPECT_EQ(stream->getPosition(), 4096);
}

TEST_F(DiskStreamTest, AWriteToAFullDeviceFails) {
    // On Linux this device can be opened like a file but refuses each write with ENOSPC. The error
    // must surface in the write itself, without waiting for a flush or close.
    P<IOutStream> full =
        factory->openOutStream(*uriOf("file:///dev/full"), ShareRead | ShareWrite, OpenExisting);
    P<CException> error = raisedBy<CError>([&] { full->write("x", 1); });
    ASSERT_TRUE(error);
    EXPECT_EQ(utf8(error->getMessage()), std::strerror(ENOSPC));
}


TEST_F(DiskStreamTest, SetSizeCutsOrExtendsTheFileAndKeepsThePosition) {
    struct Case {
        const char* name;
        std::int64_t size;
        std::string after;
    };
    const Case cases[] = {
        {"shrink", 4, "0123"},
        {"shrink to nothing", 0, ""},
        {"same size", 10, "0123456789"},
        {"grow with zero bytes", 13, std::string("0123456789") + std::string(3, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put("f", "0123456789");
        P<ISeekableIOStream> stream = factory->openSeekableIOStream(*uri("f"), 0, OpenExisting);
        // Position 6 lies beyond the new end in the two shrinking cases, and must still be kept.
        stream->seekFromBegin(6);
        stream->setSize(c.size);
        EXPECT_EQ(stream->getSize(), c.size);
        EXPECT_EQ(stream->getPosition(), 6);
        stream->close();
        EXPECT_EQ(contents("f"), c.after);
    }
}

TEST_F(DiskStreamTest, SetSizeFailsWithoutWriteAccessOrForANegativeSize) {
    struct Case {
        const char* name;
        std::int32_t access;
        std::int64_t size;
    };
    const Case cases[] = {
        {"read-only", CDiskIOStream::AccessRead, 4},
        {"negative", CDiskIOStream::AccessRead | CDiskIOStream::AccessWrite, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put("f", "0123456789");
        // Built directly because the factory's open calls take no access argument, and the first
        // case needs a stream of this class without write access.
        P<CDiskIOStream> stream = newObject<CDiskIOStream>(*uri("f"), 0, OpenExisting, c.access);
        P<CException> error = raisedBy<CError>([&] { stream->setSize(c.size); });
        ASSERT_TRUE(error);
        // Linux refuses to cut a file opened for reading with EINVAL; some systems say EBADF.
        const std::string message = utf8(error->getMessage());
        EXPECT_TRUE(message == std::strerror(EINVAL) || message == std::strerror(EBADF))
            << message;
        // A refused change leaves the size alone; the contents are checked again after closing.
        EXPECT_EQ(stream->getSize(), 10);
        stream->close();
        EXPECT_EQ(contents("f"), "0123456789");
    }
    P<CDiskIOStream> closed = openIO("f");
    closed->close();
    // A closed stream reports that it is closed, not the system's error for a bad descriptor.
    EXPECT_TRUE(raisedBy<CStreamClosedError>([&] { closed->setSize(0); }));
}

}  // namespace
}  // namespace tolv
