/*
 * Implements the raising forms of stream opening once for every factory. Each one calls the
 * virtual try form of the same kind with the caller's arguments unchanged, then hands the answer
 * and the URI to `found`, which turns null into CFileNotFoundError. Nothing here catches, so an
 * error raised by a try form reaches the caller as it is.
 */
#include "foundation/platform/StreamFactory.h"

#include "foundation/core/URI.h"
#include "foundation/platform/URIError.h"

namespace tolv {

namespace {

// Stream is deduced from the try form's answer, so the caller gets back the same interface type.
// The const_cast only lets PFrail hold the address; the URI is not changed here.
template <class Stream>
P<Stream> found(P<Stream> stream, const IURI& uri) {
    // The error clones the URI, so lending it without a reference is enough.
    if (!stream) throw CFileNotFoundError(PFrail<IURI>(const_cast<IURI*>(&uri), false));
    return stream;
}

}  // namespace

P<IInStream> IStreamFactory::openInStream(const IURI& uri, std::int32_t shareFlags) {
    // The call is virtual: on a CStreamManager it asks the registered factories, so null here
    // means that none of them serves the URI.
    return found(tryOpenInStream(uri, shareFlags), uri);
}

P<IResetableInStream> IStreamFactory::openResetableInStream(const IURI& uri,
                                                            std::int32_t shareFlags) {
    return found(tryOpenResetableInStream(uri, shareFlags), uri);
}

P<ISeekableInStream> IStreamFactory::openSeekableInStream(const IURI& uri,
                                                          std::int32_t shareFlags) {
    return found(tryOpenSeekableInStream(uri, shareFlags), uri);
}

P<IOutStream> IStreamFactory::openOutStream(const IURI& uri, std::int32_t shareFlags,
                                            std::int32_t creationMode) {
    // Even with CreateOrTruncate a null answer raises CFileNotFoundError, because null says that
    // the URI is not served, not that a file is missing.
    return found(tryOpenOutStream(uri, shareFlags, creationMode), uri);
}

P<IResetableOutStream> IStreamFactory::openResetableOutStream(const IURI& uri,
                                                              std::int32_t shareFlags,
                                                              std::int32_t creationMode) {
    return found(tryOpenResetableOutStream(uri, shareFlags, creationMode), uri);
}

P<ISeekableOutStream> IStreamFactory::openSeekableOutStream(const IURI& uri,
                                                            std::int32_t shareFlags,
                                                            std::int32_t creationMode) {
    return found(tryOpenSeekableOutStream(uri, shareFlags, creationMode), uri);
}

P<IIOStream> IStreamFactory::openIOStream(const IURI& uri, std::int32_t shareFlags,
                                          std::int32_t creationMode) {
    return found(tryOpenIOStream(uri, shareFlags, creationMode), uri);
}

P<IResetableIOStream> IStreamFactory::openResetableIOStream(const IURI& uri,
                                                            std::int32_t shareFlags,
                                                            std::int32_t creationMode) {
    return found(tryOpenResetableIOStream(uri, shareFlags, creationMode), uri);
}

P<ISeekableIOStream> IStreamFactory::openSeekableIOStream(const IURI& uri, std::int32_t shareFlags,
                                                          std::int32_t creationMode) {
    return found(tryOpenSeekableIOStream(uri, shareFlags, creationMode), uri);
}

}  // namespace tolv
