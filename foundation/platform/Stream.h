// The stream interfaces: every byte the library moves (files, TCP connections, HTTP, the log)
// goes through them. Each interface inherits its bases virtually, so an object implementing
// several of them still has one IBase and one IStreamBase.
//
// Byte counts are signed 32-bit; positions, sizes and seek distances signed 64-bit, counted in
// bytes from the start of the stream.
#pragma once

#include <cstdint>

#include "foundation/core/Object.h"

namespace tolv {

class IURI;

// Remembers a position of the stream that created it. A marker is dropped by releasing it;
// `discard` exists for streams that want to be told early, and no caller relies on it.
class IStreamMarker : public virtual IBase {
public:
    virtual void discard() = 0;
};

class IStreamBase : public virtual IBase {
public:
    // A network stream counts the bytes moved so far.
    virtual std::int64_t getPosition() = 0;
    // -1 when the stream cannot know its size (network streams).
    virtual std::int64_t getSize() = 0;
    virtual bool isClosed() const = 0;
    // Releases what the stream holds open; closing a closed stream does nothing.
    virtual void close() = 0;
    // The URI the stream was opened for; null for a stream without one (network streams).
    virtual P<IURI> getURI() const = 0;
};

// Reading comes in three strengths: the ...Exactly forms raise CEndOfStreamError when the data
// ends early; the plain forms wait as long as needed and deliver fewer bytes only at the end;
// the ...Some forms take only what is there without waiting (0 when nothing is). The plain and
// ...Some forms report the end by their count, never by an error.
class IInStream : public virtual IStreamBase {
public:
    virtual void readExactly(void* buffer, std::int32_t count) = 0;
    virtual std::int32_t read(void* buffer, std::int32_t count) = 0;
    virtual std::int32_t readSome(void* buffer, std::int32_t count) = 0;
    // A stream that can seek just moves; one that cannot reads and discards.
    virtual void skipExactly(std::int32_t count) = 0;
    virtual std::int32_t skip(std::int32_t count) = 0;
    virtual std::int32_t skipSome(std::int32_t count) = 0;
    // No further byte can be read.
    virtual bool isEndOfStream() = 0;
};

class IOutStream : public virtual IStreamBase {
public:
    // Writes every byte, waiting as needed.
    virtual void write(const void* buffer, std::int32_t count) = 0;
    // Writes what the stream takes at once; 0 when it takes nothing now.
    virtual std::int32_t writeSome(const void* buffer, std::int32_t count) = 0;
    // Hands what was written to the device; a stream with nothing to flush to raises
    // CMethodNotImplementedError.
    virtual void flush() = 0;
};

// Derives from IInStream only and repeats the writing operations, so a holder of an IIOStream
// reads and writes through one interface. An object that must also serve as an IOutStream
// implements both; one override then answers both declarations.
class IIOStream : public virtual IInStream {
public:
    virtual void write(const void* buffer, std::int32_t count) = 0;
    virtual std::int32_t writeSome(const void* buffer, std::int32_t count) = 0;
    virtual void flush() = 0;
};

// The resetable and seekable variants repeat their operations over each base, so one interface
// gives reading or writing, marking and seeking together. `resetToMarker` takes a marker made
// by a stream of the same kind; any other marker raises CCastError.
class IResetableStream : public virtual IStreamBase {
public:
    virtual P<IStreamMarker> createMarker() = 0;
    virtual void resetToMarker(IStreamMarker* marker) = 0;
};

class IResetableInStream : public virtual IInStream {
public:
    virtual P<IStreamMarker> createMarker() = 0;
    virtual void resetToMarker(IStreamMarker* marker) = 0;
};

class IResetableOutStream : public virtual IOutStream {
public:
    virtual P<IStreamMarker> createMarker() = 0;
    virtual void resetToMarker(IStreamMarker* marker) = 0;
};

class IResetableIOStream : public virtual IIOStream {
public:
    virtual P<IStreamMarker> createMarker() = 0;
    virtual void resetToMarker(IStreamMarker* marker) = 0;
};

// seekFromEnd takes zero or a negative offset to stay inside the data.
class ISeekableStream : public virtual IResetableStream {
public:
    virtual void seekFromBegin(std::int64_t offset) = 0;
    virtual void seekFromEnd(std::int64_t offset) = 0;
    virtual void seekFromCurrent(std::int64_t distance) = 0;
};

class ISeekableInStream : public virtual IResetableInStream {
public:
    virtual void seekFromBegin(std::int64_t offset) = 0;
    virtual void seekFromEnd(std::int64_t offset) = 0;
    virtual void seekFromCurrent(std::int64_t distance) = 0;
};

class ISeekableOutStream : public virtual IResetableOutStream {
public:
    virtual void seekFromBegin(std::int64_t offset) = 0;
    virtual void seekFromEnd(std::int64_t offset) = 0;
    virtual void seekFromCurrent(std::int64_t distance) = 0;
};

class ISeekableIOStream : public virtual IResetableIOStream {
public:
    virtual void seekFromBegin(std::int64_t offset) = 0;
    virtual void seekFromEnd(std::int64_t offset) = 0;
    virtual void seekFromCurrent(std::int64_t distance) = 0;
    // Cuts the data to `size` bytes or extends it with zero bytes; the position stays where it
    // was, even beyond the new end.
    virtual void setSize(std::int64_t size) = 0;
};

}  // namespace tolv
