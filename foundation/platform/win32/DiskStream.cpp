/*
 * Carries out disk streams over os::File and turns failed system calls into exceptions. Both
 * constructors of CDiskIOStream first keep a URI for error reports and then call open, which
 * translates the mode and flags, opens the file and creates the lock. Later operations reach the
 * file through whileOpen, which takes that lock and refuses a closed stream, and they raise the
 * error of a failed result. The input and output streams fix the access flags, and the input
 * stream also the creation mode, before handing over to a CDiskIOStream they hold.
 */
#include "foundation/platform/win32/DiskStream.h"

#include "foundation/core/NumberText.h"
#include "foundation/core/QueryInterface.h"
#include "foundation/core/StringLocalizer.h"
#include "foundation/platform/FilePath.h"
#include "foundation/platform/StreamErrors.h"
#include "foundation/platform/StreamFactory.h"
#include "foundation/platform/URIError.h"
#include "foundation/platform/Win32Error.h"

namespace tolv::win32 {

namespace {

// Raises on a mode outside the three. Since open calls this before it touches the disk, a wrong
// mode neither creates nor truncates a file.
os::File::Creation creationOf(std::int32_t creationMode) {
    switch (creationMode) {
        case OpenExisting:
            return os::File::Creation::OpenExisting;
        case CreateOrTruncate:
            return os::File::Creation::CreateOrTruncate;
        case OpenOrCreate:
            return os::File::Creation::OpenOrCreate;
        default:
            throw CInvalidArgError(String(), String());
    }
}

// Counts come as signed 32-bit numbers; a negative one would become a huge unsigned length.
std::size_t lengthOf(std::int32_t count, const char* method) {
    if (count < 0) throw CInvalidArgError("count", method);
    return static_cast<std::size_t>(count);
}

// The value of a file operation, or its failure raised.
template <class T>
T check(os::Result<T> result) {
    if (!result.ok()) ThrowWin32Error(result.code());
    return std::move(result).value();
}

// An os::Result<void> fits the template above as well; the compiler prefers this plain function,
// so the template's value() is not used where there is no value.
void check(const os::Result<void>& result) {
    if (!result.ok()) ThrowWin32Error(result.code());
}

}  // namespace

CDiskIOStream::CDiskIOStream(const IURI& uri, std::int32_t shareFlags, std::int32_t creationMode,
                             std::int32_t accessFlags)
    : m_uri(uri.clone()) {
    // A path holding a NUL has no path form: no file can have that name.
    const auto path = localPathOfURI(uri);
    if (!uri.hasPath() || !path) throw CFileNotFoundError(m_uri);
    open(*path, shareFlags, creationMode, accessFlags);
}

CDiskIOStream::CDiskIOStream(const std::string& path, const IURI& named, std::int32_t shareFlags,
                             std::int32_t creationMode, std::int32_t accessFlags)
    : m_uri(named.clone()) {
    // An empty path or one with a NUL inside is refused here, because the system would read the
    // name only up to the NUL and could open a different file.
    if (path.empty() || path.find('\0') != std::string::npos) throw CFileNotFoundError(m_uri);
    open(path, shareFlags, creationMode, accessFlags);
}

void CDiskIOStream::open(const std::string& path, std::int32_t shareFlags,
                         std::int32_t creationMode, std::int32_t accessFlags) {
    const os::File::Creation creation = creationOf(creationMode);
    // Flags are translated bit by bit: AccessRead | AccessWrite is 3 and sets both os::File bits.
    // Bits other than the ones tested here and below are dropped without an error.
    int access = 0;
    if (accessFlags & AccessRead) access |= os::File::Read;
    if (accessFlags & AccessWrite) access |= os::File::Write;
    int share = 0;
    if (shareFlags & ShareRead) share |= os::File::ShareRead;
    if (shareFlags & ShareWrite) share |= os::File::ShareWrite;
    // Codes 2 and 3 find the URI in the context and name it in CFileNotFoundError.
    if (const os::Result<void> opened = m_file.open(path, access, share, creation); !opened.ok()) {
        ThrowWin32Error(opened.code(), String(), m_uri.get());
    }
    // Comes last, once the file is open. Both constructors end with open, so a stream that was
    // built has its lock, and a failed open leaves none behind.
    m_mutex = createMutex();
}

template <class Call>
auto CDiskIOStream::whileOpen(Call call) {
    // The lock is taken before the test, so a close from another thread comes either before it,
    // and raises here, or after the call has finished.
    CMutexLock lock(m_mutex.get());
    if (!m_file.isOpen()) throw CStreamClosedError();
    return call();
}

std::int64_t CDiskIOStream::getPosition() {
    return whileOpen([this] { return check(m_file.getPosition()); });
}

std::int64_t CDiskIOStream::getSize() {
    return whileOpen([this] { return check(m_file.getSize()); });
}

void CDiskIOStream::close() {
    // Goes past whileOpen on purpose of its contract: closing a stream that is already closed must
    // not raise CStreamClosedError.
    CMutexLock lock(m_mutex.get());
    m_file.close();
}

std::int32_t CDiskIOStream::read(void* buffer, std::int32_t count) {
    return whileOpen([&] {
        // lengthOf runs inside the call, so a closed stream raises CStreamClosedError even when
        // the count is negative too. The bytes read do not exceed count, so the cast back to 32
        // bits loses nothing.
        return static_cast<std::int32_t>(check(m_file.read(buffer, lengthOf(count, "read"))));
    });
}

void CDiskIOStream::readExactly(void* buffer, std::int32_t count) {
    // On a short read the bytes found are already in the buffer and the position has moved past
    // them; the error does not undo that.
    if (read(buffer, count) != count) throw CEndOfStreamError();
}

std::int32_t CDiskIOStream::skip(std::int32_t count) {
    // Held over size, position and seek so that no other thread moves the position in between.
    // Those calls lock again, so the mutex must let the thread that holds it enter once more.
    CMutexLock lock(m_mutex.get());
    const std::int64_t size = getSize();
    const std::int64_t position = getPosition();
    // With size 100 and position 90, a count of 20 gives 110, past the end, so n is 10. From
    // position 120 the same count gives n = -20. The sum is made in 64 bits.
    const std::int32_t n =
        position + count <= size ? count : static_cast<std::int32_t>(size - position);
    seekFromCurrent(n);
    return n;
}

std::int32_t CDiskIOStream::writeSome(const void* buffer, std::int32_t count, bool whole) {
    return whileOpen([&] {
        std::size_t done = 0;
        const os::Result<void> written = m_file.write(buffer, lengthOf(count, "write"), done);
        // Here the two public forms part: after a partial write, writeSome answers the bytes done,
        // while write goes on to raise.
        if (written.ok() || (!whole && done > 0)) return static_cast<std::int32_t>(done);
        if (done == 0) ThrowWin32Error(written.code());
        // The bytes that reached the file stay there and the position stands after them; the
        // caller learns how many, so it can cut the file back or go on from there.
        const String message = replaceAll(
            replaceAll(Translate("tolv.win32.CDiskIOStream.ShortWrite",
                                 "Only %DONE% of %COUNT% bytes were written: %ERRORDESC%"),
                       String("%DONE%"), int64ToString(static_cast<std::int64_t>(done))),
            String("%COUNT%"), int64ToString(count));
        // For 10 of 64 bytes the text begins "Only 10 of 64 bytes were written"; %ERRORDESC% is
        // still in it when it is passed on with the error code.
        ThrowWin32Error(written.code(), message);
    });
}

void CDiskIOStream::write(const void* buffer, std::int32_t count) {
    writeSome(buffer, count, true);
}

std::int32_t CDiskIOStream::writeSome(const void* buffer, std::int32_t count) {
    return writeSome(buffer, count, false);
}

void CDiskIOStream::flush() {
    whileOpen([this] { check(m_file.sync()); });
}

P<IStreamMarker> CDiskIOStream::createMarker() {
    return newObject<CMarker>(getPosition());
}

void CDiskIOStream::resetToMarker(IStreamMarker* marker) {
    // The marker is asked for the IMarker interface, not for this stream's identity, and its
    // position counts from the start of the file.
    P<IMarker> diskMarker = queryInterface<IMarker>(marker);
    if (!diskMarker) throw CCastError(typeid(IMarker), marker);
    seekFromBegin(diskMarker->getPosition());
}

void CDiskIOStream::seek(std::int64_t distance, os::File::Origin origin) {
    whileOpen([&] { check(m_file.seek(distance, origin)); });
}

void CDiskIOStream::seekFromBegin(std::int64_t offset) {
    seek(offset, os::File::Origin::Begin);
}

void CDiskIOStream::seekFromEnd(std::int64_t offset) {
    seek(offset, os::File::Origin::End);
}

void CDiskIOStream::seekFromCurrent(std::int64_t distance) {
    seek(distance, os::File::Origin::Current);
}

void CDiskIOStream::setSize(std::int64_t size) {
    whileOpen([&] { check(m_file.truncate(size)); });
}

// Fixing OpenExisting means that opening for input cannot create or empty a file.
CDiskInStream::CDiskInStream(const IURI& uri, std::int32_t shareFlags)
    : TDiskStreamFront(uri, shareFlags, OpenExisting, CDiskIOStream::AccessRead) {}

CDiskInStream::CDiskInStream(const std::string& path, const IURI& named, std::int32_t shareFlags)
    : TDiskStreamFront(path, named, shareFlags, OpenExisting, CDiskIOStream::AccessRead) {}

CDiskOutStream::CDiskOutStream(const IURI& uri, std::int32_t shareFlags, std::int32_t creationMode)
    : TDiskStreamFront(uri, shareFlags, creationMode, CDiskIOStream::AccessWrite) {}

}  // namespace tolv::win32

namespace tolv {

// Hands the stream out by its interface, so callers need not know the win32 class.
P<ISeekableInStream> openLocalFileForReading(const std::string& path, const IURI& named,
                                             std::int32_t shareFlags) {
    return newObject<win32::CDiskInStream>(path, named, shareFlags);
}

}  // namespace tolv
