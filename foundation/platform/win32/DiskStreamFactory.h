// Opens the disk streams: serves "file" URIs (the scheme compared without case) and URIs without a
// scheme, and leaves every other URI to the other factories of the stream manager.
#pragma once

#include "foundation/platform/StreamFactory.h"

namespace tolv::win32 {

// Input streams open existing files; output and input/output streams open as the creation mode
// says. Holds no state between calls.
class CDiskStreamFactory : public CObject, public IStreamFactory {
public:
    P<IInStream> tryOpenInStream(const IURI& uri, std::int32_t shareFlags) override;
    P<IResetableInStream> tryOpenResetableInStream(const IURI& uri,
                                                   std::int32_t shareFlags) override;
    P<ISeekableInStream> tryOpenSeekableInStream(const IURI& uri, std::int32_t shareFlags) override;
    P<IOutStream> tryOpenOutStream(const IURI& uri, std::int32_t shareFlags,
                                   std::int32_t creationMode) override;
    P<IResetableOutStream> tryOpenResetableOutStream(const IURI& uri, std::int32_t shareFlags,
                                                     std::int32_t creationMode) override;
    P<ISeekableOutStream> tryOpenSeekableOutStream(const IURI& uri, std::int32_t shareFlags,
                                                   std::int32_t creationMode) override;
    P<IIOStream> tryOpenIOStream(const IURI& uri, std::int32_t shareFlags,
                                 std::int32_t creationMode) override;
    P<IResetableIOStream> tryOpenResetableIOStream(const IURI& uri, std::int32_t shareFlags,
                                                   std::int32_t creationMode) override;
    P<ISeekableIOStream> tryOpenSeekableIOStream(const IURI& uri, std::int32_t shareFlags,
                                                 std::int32_t creationMode) override;
};

}  // namespace tolv::win32
