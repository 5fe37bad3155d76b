// A file as a whole stream, on a POSIX descriptor. Reads and writes go to the file at the
// stream's own position (pread/pwrite), so nothing else moves it.
#pragma once

#include "app/chf/BaseStream.h"

namespace chf {

// Opens the file of the UTF-8 path read-only; -1 when it cannot be opened.
int openFileForReading(const char* path);

class CWinFileStream : public CBaseStream {
public:
    // Takes over the descriptor and closes it when the stream goes.
    explicit CWinFileStream(int handle);

    std::uint64_t getPosition() override;
    std::uint64_t getSize() override;
    void seek(std::uint64_t position) override;
    void write(const void* buffer, std::size_t count) override;
    void read(void* buffer, std::size_t count) override;

    enum Operation { OpPosition, OpSize, OpSeek, OpWrite, OpRead, OpSetLength, OpExtend };
    // Every failure of the file ends here: the chunk error, naming the step and the system's
    // reason.
    [[noreturn]] virtual void fail(int operation);

protected:
    ~CWinFileStream() override;
    void setLength(std::uint64_t size) override;
    void extendTo(std::uint64_t size) override;

private:
    void resize(std::uint64_t size, int operation);
    // Fails for a reason that no system call gave (0 for none: the file ended or took nothing).
    [[noreturn]] void failWithout(int operation, int reason);

    int m_handle;
    std::uint64_t m_position = 0;
};

}  // namespace chf
