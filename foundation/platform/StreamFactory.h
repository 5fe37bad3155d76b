// Opening streams by URI. The stream manager is itself a factory that asks the factories
// registered with it, so callers never name a platform class.
#pragma once

#include <cstdint>

#include "foundation/platform/Stream.h"

namespace tolv {

class IURI;

// Share flags: what other openers of the same resource may do while the stream is open. 0 opens
// exclusively; other bits are ignored.
inline constexpr std::int32_t ShareRead = 1;
inline constexpr std::int32_t ShareWrite = 2;

// Creation modes of the writing kinds; any other value raises CInvalidArgError. No mode
// appends: every stream starts at position 0. An input stream always opens an existing resource.
inline constexpr std::int32_t OpenExisting = 1;
inline constexpr std::int32_t CreateOrTruncate = 2;
inline constexpr std::int32_t OpenOrCreate = 3;

// Every kind comes as a pair. The try form answers null when the factory does not serve the
// URI, and raises the opening error when it serves the URI but cannot open it. The must form
// raises CFileNotFoundError for the URI where the try form answers null; that is the same for
// every factory, so the interface implements it once over the try form.
//
// The caller keeps the URI; a stream that needs it later keeps its own copy.
class IStreamFactory : public virtual IBase {
public:
    virtual P<IInStream> tryOpenInStream(const IURI& uri, std::int32_t shareFlags) = 0;
    virtual P<IInStream> openInStream(const IURI& uri, std::int32_t shareFlags);
    virtual P<IResetableInStream> tryOpenResetableInStream(const IURI& uri,
                                                           std::int32_t shareFlags) = 0;
    virtual P<IResetableInStream> openResetableInStream(const IURI& uri, std::int32_t shareFlags);
    virtual P<ISeekableInStream> tryOpenSeekableInStream(const IURI& uri,
                                                         std::int32_t shareFlags) = 0;
    virtual P<ISeekableInStream> openSeekableInStream(const IURI& uri, std::int32_t shareFlags);

    virtual P<IOutStream> tryOpenOutStream(const IURI& uri, std::int32_t shareFlags,
                                           std::int32_t creationMode) = 0;
    virtual P<IOutStream> openOutStream(const IURI& uri, std::int32_t shareFlags,
                                        std::int32_t creationMode);
    virtual P<IResetableOutStream> tryOpenResetableOutStream(const IURI& uri,
                                                             std::int32_t shareFlags,
                                                             std::int32_t creationMode) = 0;
    virtual P<IResetableOutStream> openResetableOutStream(const IURI& uri, std::int32_t shareFlags,
                                                          std::int32_t creationMode);
    virtual P<ISeekableOutStream> tryOpenSeekableOutStream(const IURI& uri, std::int32_t shareFlags,
                                                           std::int32_t creationMode) = 0;
    virtual P<ISeekableOutStream> openSeekableOutStream(const IURI& uri, std::int32_t shareFlags,
                                                        std::int32_t creationMode);

    virtual P<IIOStream> tryOpenIOStream(const IURI& uri, std::int32_t shareFlags,
                                         std::int32_t creationMode) = 0;
    virtual P<IIOStream> openIOStream(const IURI& uri, std::int32_t shareFlags,
                                      std::int32_t creationMode);
    virtual P<IResetableIOStream> tryOpenResetableIOStream(const IURI& uri, std::int32_t shareFlags,
                                                           std::int32_t creationMode) = 0;
    virtual P<IResetableIOStream> openResetableIOStream(const IURI& uri, std::int32_t shareFlags,
                                                        std::int32_t creationMode);
    virtual P<ISeekableIOStream> tryOpenSeekableIOStream(const IURI& uri, std::int32_t shareFlags,
                                                         std::int32_t creationMode) = 0;
    virtual P<ISeekableIOStream> openSeekableIOStream(const IURI& uri, std::int32_t shareFlags,
                                                      std::int32_t creationMode);
};

}  // namespace tolv
