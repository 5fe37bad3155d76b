/*
 * Opens disk streams for the stream manager. Three helpers, one for each direction, test the URI's
 * scheme and build the stream, and the factory methods pass their arguments to the helper that
 * fits and hand out its result under the interface asked for. A null answer means that the URI is
 * not for this factory; a file that cannot be opened raises from the stream's constructor instead.
 */
#include "foundation/platform/win32/DiskStreamFactory.h"

#include "foundation/core/URI.h"
#include "foundation/platform/win32/DiskStream.h"

namespace tolv::win32 {

namespace {

// A URI with the scheme "http" gives null, while a "file" URI to a missing file raises
// CFileNotFoundError. Keep the two apart: null would tell the caller that the URI belongs
// elsewhere.
P<CDiskInStream> inStream(const IURI& uri, std::int32_t shareFlags) {
    return CDiskIOStream::isFileURI(uri) ? newObject<CDiskInStream>(uri, shareFlags)
                                         : P<CDiskInStream>();
}

// The creation mode is not looked at for a foreign URI, so a wrong mode raises only once the
// scheme fits.
P<CDiskOutStream> outStream(const IURI& uri, std::int32_t shareFlags, std::int32_t creationMode) {
    return CDiskIOStream::isFileURI(uri) ? newObject<CDiskOutStream>(uri, shareFlags, creationMode)
                                         : P<CDiskOutStream>();
}

// Builds CDiskIOStream itself, with both access flags, so a file that may be read but not written
// fails to open here.
P<CDiskIOStream> ioStream(const IURI& uri, std::int32_t shareFlags, std::int32_t creationMode) {
    return CDiskIOStream::isFileURI(uri)
               ? newObject<CDiskIOStream>(uri, shareFlags, creationMode,
                                          CDiskIOStream::AccessRead | CDiskIOStream::AccessWrite)
               : P<CDiskIOStream>();
}

}  // namespace

P<IInStream> CDiskStreamFactory::tryOpenInStream(const IURI& uri, std::int32_t shareFlags) {
    return inStream(uri, shareFlags);
}

P<IResetableInStream> CDiskStreamFactory::tryOpenResetableInStream(const IURI& uri,
                                                                   std::int32_t shareFlags) {
    // The same seekable stream serves the plain, resetable and seekable requests; just the
    // interface in the answer differs.
    return inStream(uri, shareFlags);
}

P<ISeekableInStream> CDiskStreamFactory::tryOpenSeekableInStream(const IURI& uri,
                                                                 std::int32_t shareFlags) {
    return inStream(uri, shareFlags);
}

P<IOutStream> CDiskStreamFactory::tryOpenOutStream(const IURI& uri, std::int32_t shareFlags,
                                                   std::int32_t creationMode) {
    return outStream(uri, shareFlags, creationMode);
}

P<IResetableOutStream> CDiskStreamFactory::tryOpenResetableOutStream(const IURI& uri,
                                                                     std::int32_t shareFlags,
                                                                     std::int32_t creationMode) {
    // A null from the helper passes through the pointer conversion as null, so the scheme needs no
    // second test here.
    return outStream(uri, shareFlags, creationMode);
}

P<ISeekableOutStream> CDiskStreamFactory::tryOpenSeekableOutStream(const IURI& uri,
                                                                   std::int32_t shareFlags,
                                                                   std::int32_t creationMode) {
    return outStream(uri, shareFlags, creationMode);
}

P<IIOStream> CDiskStreamFactory::tryOpenIOStream(const IURI& uri, std::int32_t shareFlags,
                                                 std::int32_t creationMode) {
    return ioStream(uri, shareFlags, creationMode);
}

P<IResetableIOStream> CDiskStreamFactory::tryOpenResetableIOStream(const IURI& uri,
                                                                   std::int32_t shareFlags,
                                                                   std::int32_t creationMode) {
    // The creation mode goes on unchanged: with CreateOrTruncate an existing file is emptied,
    // whichever interface was asked for.
    return ioStream(uri, shareFlags, creationMode);
}

P<ISeekableIOStream> CDiskStreamFactory::tryOpenSeekableIOStream(const IURI& uri,
                                                                 std::int32_t shareFlags,
                                                                 std::int32_t creationMode) {
    return ioStream(uri, shareFlags, creationMode);
}

}  // namespace tolv::win32
