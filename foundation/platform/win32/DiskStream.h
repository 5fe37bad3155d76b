// Files as streams. Nothing is buffered: every read, write, seek, position and size request is one
// request to the operating system, made under the stream's own lock, so the position and the size
// always reflect what was done through the stream. Callers read and write in blocks.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/core/Mutex.h"
#include "foundation/core/URI.h"
#include "foundation/platform/FilePath.h"
#include "foundation/platform/Stream.h"
#include "foundation/platform/os/File.h"

namespace tolv::win32 {

// Reads and writes one file, and serves as every kind of disk stream: the input and output
// streams below hold one of these and forward to it.
class CDiskIOStream : public CObject,
                      public ISeekableIOStream,
                      public ISeekableInStream,
                      public ISeekableOutStream,
                      public ISeekableStream {
public:
    static constexpr std::int32_t AccessRead = 1;
    static constexpr std::int32_t AccessWrite = 2;

    class IMarker : public virtual IStreamMarker {
    public:
        virtual std::int64_t getPosition() const = 0;
    };

    // Remembers a position only; it keeps no stream alive, and any disk stream can go back to it.
    class CMarker : public CObject, public IMarker {
    public:
        explicit CMarker(std::int64_t position) : m_position(position) {}
        void discard() override {}
        std::int64_t getPosition() const override { return m_position; }

    private:
        std::int64_t m_position;
    };

    // Opens the file of a "file" URI (or one without a scheme) with the share flags (ShareRead,
    // ShareWrite), the creation mode (OpenExisting, CreateOrTruncate, OpenOrCreate) and the
    // access flags. A missing file or folder raises CFileNotFoundError for the URI, a creation
    // mode outside the three CInvalidArgError, any other refusal a CError with the system's
    // description. The position starts at 0; nothing appends.
    CDiskIOStream(const IURI& uri, std::int32_t shareFlags, std::int32_t creationMode,
                  std::int32_t accessFlags);
    // The same for the file at the local path, its bytes as they stand: a name that is no UTF-8
    // text (a Latin-1 name copied from an old disc) has no URI. The URI given names the file in
    // errors and answers getURI.
    CDiskIOStream(const std::string& path, const IURI& named, std::int32_t shareFlags,
                  std::int32_t creationMode, std::int32_t accessFlags);
    // Whether the URI can name a file: its scheme is "file", compared without case, or it has none.
    static bool isFileURI(const IURI& uri) { return isFileSchemeURI(uri); }

    // Public, since the input and output streams hold one by value.
    ~CDiskIOStream() override = default;

    // After close, every operation but isClosed, close and getURI raises CStreamClosedError.
    std::int64_t getPosition() override;
    std::int64_t getSize() override;
    bool isClosed() const override { return !m_file.isOpen(); }
    void close() override;
    P<IURI> getURI() const override { return m_uri; }

    // Fewer bytes than asked only at the end of the file.
    std::int32_t read(void* buffer, std::int32_t count) override;
    void readExactly(void* buffer, std::int32_t count) override;
    std::int32_t readSome(void* buffer, std::int32_t count) override { return read(buffer, count); }
    // Moves by `count` towards the end without passing it; from beyond the end it moves back to
    // the end and answers the (negative) distance.
    std::int32_t skip(std::int32_t count) override;
    std::int32_t skipSome(std::int32_t count) override { return skip(count); }
    // Moves by `count`, past the end if need be.
    void skipExactly(std::int32_t count) override { seekFromCurrent(count); }
    bool isEndOfStream() override { return getPosition() >= getSize(); }

    // Writes every byte or raises; writing past the end extends the file. When the disk takes
    // only part of the bytes, the error tells how many it took, and the position stands after
    // them, where the file ends.
    void write(const void* buffer, std::int32_t count) override;
    // Answers the bytes written when the disk took some of them; raises when it took none.
    std::int32_t writeSome(const void* buffer, std::int32_t count) override;
    // Pushes what was written to the disk.
    void flush() override;

    P<IStreamMarker> createMarker() override;
    // A marker of any disk stream; any other marker raises CCastError.
    void resetToMarker(IStreamMarker* marker) override;

    // A position beyond the end is allowed; one before the start raises a CError.
    void seekFromBegin(std::int64_t offset) override;
    void seekFromEnd(std::int64_t offset) override;
    void seekFromCurrent(std::int64_t distance) override;

    // A stream opened without write access, or a negative size, raises a CError with the
    // system's description.
    void setSize(std::int64_t size) override;

private:
    void open(const std::string& path, std::int32_t shareFlags, std::int32_t creationMode,
              std::int32_t accessFlags);
    std::int32_t writeSome(const void* buffer, std::int32_t count, bool whole);
    void seek(std::int64_t distance, os::File::Origin origin);
    // Runs the call under the stream's lock; a closed stream raises CStreamClosedError instead.
    template <class Call>
    auto whileOpen(Call call);

    os::File m_file;
    P<IMutex> m_mutex;
    P<IURI> m_uri;
};

// The operations that the input and the output stream forward alike.
template <class... Interfaces>
class TDiskStreamFront : public CObject, public Interfaces... {
public:
    std::int64_t getPosition() override { return m_stream.getPosition(); }
    std::int64_t getSize() override { return m_stream.getSize(); }
    bool isClosed() const override { return m_stream.isClosed(); }
    void close() override { m_stream.close(); }
    P<IURI> getURI() const override { return m_stream.getURI(); }
    P<IStreamMarker> createMarker() override { return m_stream.createMarker(); }
    void resetToMarker(IStreamMarker* marker) override { m_stream.resetToMarker(marker); }
    void seekFromBegin(std::int64_t offset) override { m_stream.seekFromBegin(offset); }
    void seekFromEnd(std::int64_t offset) override { m_stream.seekFromEnd(offset); }
    void seekFromCurrent(std::int64_t distance) override { m_stream.seekFromCurrent(distance); }

protected:
    TDiskStreamFront(const IURI& uri, std::int32_t shareFlags, std::int32_t creationMode,
                     std::int32_t accessFlags)
        : m_stream(uri, shareFlags, creationMode, accessFlags) {}
    TDiskStreamFront(const std::string& path, const IURI& named, std::int32_t shareFlags,
                     std::int32_t creationMode, std::int32_t accessFlags)
        : m_stream(path, named, shareFlags, creationMode, accessFlags) {}

    // Held by value: its reference count is never used, and it closes the file with this object.
    CDiskIOStream m_stream;
};

// Reads an existing file.
class CDiskInStream : public TDiskStreamFront<ISeekableInStream, ISeekableStream> {
public:
    CDiskInStream(const IURI& uri, std::int32_t shareFlags);
    // The file at the local path's exact bytes, named in errors by the URI.
    CDiskInStream(const std::string& path, const IURI& named, std::int32_t shareFlags);

    std::int32_t read(void* buffer, std::int32_t count) override {
        return m_stream.read(buffer, count);
    }
    void readExactly(void* buffer, std::int32_t count) override {
        m_stream.readExactly(buffer, count);
    }
    std::int32_t readSome(void* buffer, std::int32_t count) override {
        return m_stream.readSome(buffer, count);
    }
    std::int32_t skip(std::int32_t count) override { return m_stream.skip(count); }
    std::int32_t skipSome(std::int32_t count) override { return m_stream.skipSome(count); }
    void skipExactly(std::int32_t count) override { m_stream.skipExactly(count); }
    bool isEndOfStream() override { return m_stream.isEndOfStream(); }
};

// Writes a file, opened or created as the creation mode says.
class CDiskOutStream : public TDiskStreamFront<ISeekableOutStream, ISeekableStream> {
public:
    CDiskOutStream(const IURI& uri, std::int32_t shareFlags, std::int32_t creationMode);

    void write(const void* buffer, std::int32_t count) override { m_stream.write(buffer, count); }
    std::int32_t writeSome(const void* buffer, std::int32_t count) override {
        return m_stream.writeSome(buffer, count);
    }
    void flush() override { m_stream.flush(); }
};

}  // namespace tolv::win32
