// A file as a whole stream, on the platform's seekable disk stream. The file is opened through the
// foundation's stream manager, so the platform package must be loaded.
#pragma once

#include <string>

#include "app/chf/BaseStream.h"
#include "app/chf/Ref.h"
#include "foundation/platform/Stream.h"

namespace chf {

class CWinFileStream;

// Opens the file of the UTF-8 path read-only. A file that cannot be opened raises the chunk error
// "<what> \"<path>\": <the system's reason>"; a name that stands for no regular file (a FIFO, a
// device) is not opened, and the reason says what it is.
TRef<CWinFileStream> openFileForReading(const std::string& path, const std::string& what);

class CWinFileStream : public CBaseStream {
public:
    // Reads, writes and resizes through the stream, and closes it when this stream goes.
    explicit CWinFileStream(tolv::ISeekableIOStream* stream);
    // Reads only: writing or resizing fails.
    explicit CWinFileStream(tolv::ISeekableInStream* stream);

    std::uint64_t getPosition() override;
    std::uint64_t getSize() override;
    void seek(std::uint64_t position) override;
    void write(const void* buffer, std::size_t count) override;
    void read(void* buffer, std::size_t count) override;

    enum Operation { OpPosition, OpSize, OpSeek, OpWrite, OpRead, OpSetLength, OpExtend };
    // Every failure of the file ends here: the chunk error, naming the step and the reason (none
    // when the file ended or took nothing).
    [[noreturn]] virtual void fail(int operation, const std::string& reason = std::string());

protected:
    ~CWinFileStream() override;
    void setLength(std::uint64_t size) override;
    void extendTo(std::uint64_t size) override;

private:
    void resize(std::uint64_t size, int operation);
    // Runs the call on the platform stream; a platform error fails the operation with its reason.
    template <class Call>
    auto attempt(int operation, Call call);

    // Both name the same stream when it can write; only the reader is set when it cannot.
    tolv::P<tolv::ISeekableIOStream> m_io;
    tolv::P<tolv::ISeekableInStream> m_reader;
};

}  // namespace chf
