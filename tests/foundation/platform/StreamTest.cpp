#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "foundation/core/URI.h"
#include "foundation/platform/Stream.h"
#include "foundation/platform/StreamErrors.h"
#include "foundation/platform/StreamFactory.h"
#include "tests/foundation/platform/ScriptedStream.h"

namespace tolv {
namespace {

std::string utf8(const String& s) {
    return toStdString(s);
}

TEST(StreamTest, ErrorTextsAndURIs) {
    P<IURI> secret = newURIFromText("http://ann:hunter2@example.org/data");
    P<IURI> file = newURIFromText("file:///tmp/a.txt");
    struct Case {
        const char* name;
        P<CURIError> error;
        std::string message;
        std::string uri;  // empty: no URI
    };
    const Case cases[] = {
        {"end of stream without URI", newObject<CEndOfStreamError>(),
         "Unexpected end of data stream.", ""},
        {"end of stream names the URI as text, not as a path", newObject<CEndOfStreamError>(file),
         "Unexpected end of data stream (uri: 'file:///tmp/a.txt').", "file:///tmp/a.txt"},
        {"end of stream hides the password", newObject<CEndOfStreamError>(secret),
         "Unexpected end of data stream (uri: 'http://ann@example.org/data').",
         "http://ann:hunter2@example.org/data"},
        {"stream closed", newObject<CStreamClosedError>(), "The stream has been closed.", ""},
        {"stream error as a URI error", newObject<CStreamError>("Lost %URI%.", file),
         "Lost /tmp/a.txt.", "file:///tmp/a.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const P<CException>& error : {P<CException>(c.error), c.error->clone()}) {
            const CException& copy = *error;
            const CException& original = *c.error;
            EXPECT_EQ(typeid(copy), typeid(original));
            EXPECT_EQ(utf8(error->getTitle()), "Error");
            EXPECT_EQ(utf8(error->getMessage()), c.message);
            EXPECT_EQ(std::string(error->what()), c.message);
            auto* uriError = dynamic_cast<CURIError*>(error.get());
            ASSERT_NE(uriError, nullptr);
            P<IURI> uri = uriError->getURI();
            EXPECT_EQ(uri ? utf8(uri->toString()) : std::string(), c.uri);
            // The error holds its own copy, never the caller's object.
            EXPECT_NE(uri.get(), secret.get());
            EXPECT_NE(uri.get(), file.get());
        }
    }
}

// Serves "mem:" URIs with scripted input streams; an output stream with a bad creation mode
// fails the way a real factory fails to open what it serves.
class MemoryFactory : public scripted::CNullStreamFactory {
public:
    P<IInStream> tryOpenInStream(const IURI& uri, std::int32_t) override {
        if (!uri.isScheme("mem")) return nullptr;
        return newObject<scripted::CScriptedInStream>(toStdString(uri.getPath()));
    }
    P<IOutStream> tryOpenOutStream(const IURI& uri, std::int32_t,
                                   std::int32_t creationMode) override {
        if (!uri.isScheme("mem")) return nullptr;
        if (creationMode < OpenExisting || creationMode > OpenOrCreate) {
            throw CInvalidArgError("creation mode", "tryOpenOutStream");
        }
        return newObject<scripted::CScriptedOutStream>();
    }
};

TEST(StreamTest, MustFormsRaiseFileNotFoundWhereTheTryFormsGiveNothing) {
    P<MemoryFactory> factory = newObject<MemoryFactory>();
    P<IURI> unserved = newURIFromText("file:///nowhere/x.bin");
    const std::function<void()> mustForms[] = {
        [&] { factory->openInStream(*unserved, ShareRead); },
        [&] { factory->openResetableInStream(*unserved, ShareRead); },
        [&] { factory->openSeekableInStream(*unserved, ShareRead); },
        [&] { factory->openOutStream(*unserved, 0, CreateOrTruncate); },
        [&] { factory->openResetableOutStream(*unserved, 0, CreateOrTruncate); },
        [&] { factory->openSeekableOutStream(*unserved, 0, CreateOrTruncate); },
        [&] { factory->openIOStream(*unserved, ShareRead | ShareWrite, OpenOrCreate); },
        [&] { factory->openResetableIOStream(*unserved, ShareRead, OpenExisting); },
        [&] { factory->openSeekableIOStream(*unserved, ShareRead, OpenExisting); },
    };
    int slot = 0;
    for (const auto& open : mustForms) {
        SCOPED_TRACE(++slot);
        try {
            open();
            ADD_FAILURE() << "no error";
        } catch (const CFileNotFoundError& error) {
            ASSERT_TRUE(error.getURI());
            EXPECT_NE(error.getURI().get(), unserved.get());
            EXPECT_EQ(utf8(error.getURI()->toString()), "file:///nowhere/x.bin");
            EXPECT_EQ(utf8(error.getMessage()), "The file '/nowhere/x.bin' was not found.");
        }
    }
    EXPECT_FALSE(factory->tryOpenInStream(*unserved, ShareRead));
}

TEST(StreamTest, MustFormsPassOnWhatTheTryFormsOpenOrRaise) {
    P<MemoryFactory> factory = newObject<MemoryFactory>();
    P<IURI> served = newURIFromText("mem:abc");
    P<IInStream> in = factory->openInStream(*served, ShareRead);
    ASSERT_TRUE(in);
    char bytes[4] = {};
    EXPECT_EQ(in->read(bytes, 4), 3);
    EXPECT_EQ(std::string(bytes, 3), "abc");
    EXPECT_TRUE(factory->openOutStream(*served, 0, OpenOrCreate));
    // An opening error of a served URI is not turned into "not found".
    for (std::int32_t mode : {0, 4}) {
        SCOPED_TRACE(mode);
        EXPECT_THROW(factory->openOutStream(*served, 0, mode), CInvalidArgError);
    }
}

// The disk-stream shape: both a seekable read-write stream and a seekable output stream.
class BothKinds : public CObject, public ISeekableIOStream, public ISeekableOutStream {
public:
    std::string bytes;
    std::int64_t position = 0;

    std::int64_t getPosition() override { return position; }
    std::int64_t getSize() override { return static_cast<std::int64_t>(bytes.size()); }
    bool isClosed() const override { return false; }
    void close() override {}
    P<IURI> getURI() const override { return nullptr; }
    void readExactly(void*, std::int32_t) override {}
    std::int32_t read(void*, std::int32_t) override { return 0; }
    std::int32_t readSome(void*, std::int32_t) override { return 0; }
    void skipExactly(std::int32_t) override {}
    std::int32_t skip(std::int32_t) override { return 0; }
    std::int32_t skipSome(std::int32_t) override { return 0; }
    bool isEndOfStream() override { return true; }
    void write(const void* data, std::int32_t count) override {
        bytes.append(static_cast<const char*>(data), static_cast<std::size_t>(count));
        position += count;
    }
    std::int32_t writeSome(const void* data, std::int32_t count) override {
        write(data, count);
        return count;
    }
    void flush() override {}
    P<IStreamMarker> createMarker() override { return nullptr; }
    void resetToMarker(IStreamMarker*) override {}
    void seekFromBegin(std::int64_t offset) override { position = offset; }
    void seekFromEnd(std::int64_t offset) override { position = getSize() + offset; }
    void seekFromCurrent(std::int64_t distance) override { position += distance; }
    void setSize(std::int64_t size) override { bytes.resize(static_cast<std::size_t>(size)); }
};

TEST(StreamTest, AnObjectOfSeveralStreamKindsHasOneStreamBase) {
    P<BothKinds> stream = newObject<BothKinds>();
    IOutStream& out = *stream;
    IIOStream& io = *stream;
    EXPECT_EQ(static_cast<IStreamBase*>(&out), static_cast<IStreamBase*>(&io));
    EXPECT_EQ(static_cast<IBase*>(&out), static_cast<IBase*>(static_cast<IInStream*>(&io)));
    out.write("ab", 2);
    io.write("cd", 2);
    static_cast<ISeekableOutStream&>(*stream).seekFromEnd(-1);
    EXPECT_EQ(stream->bytes, "abcd");
    EXPECT_EQ(static_cast<ISeekableIOStream&>(*stream).getPosition(), 3);
}

}  // namespace
}  // namespace tolv
