// The errors of the stream operations. Their texts are fixed English; they are not translated.
#pragma once

#include "foundation/platform/URIError.h"

namespace tolv {

// The common base of the stream errors; built like a CURIError. Nothing raises it plainly.
class CStreamError : public CURIError {
public:
    CStreamError(const String& message, PFrail<IURI> uri);
    P<CException> clone() const override;
};

// The data ended before the bytes a caller required.
class CEndOfStreamError : public CStreamError {
public:
    // With a URI the message names it and the error keeps a copy of it.
    explicit CEndOfStreamError(PFrail<IURI> uri = PFrail<IURI>());
    P<CException> clone() const override;
};

// An operation on a stream that has been closed.
class CStreamClosedError : public CStreamError {
public:
    CStreamClosedError();
    P<CException> clone() const override;
};

}  // namespace tolv
