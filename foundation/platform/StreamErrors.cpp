#include "foundation/platform/StreamErrors.h"

namespace tolv {

CStreamError::CStreamError(const String& message, PFrail<IURI> uri) : CURIError(message, uri) {}

P<CException> CStreamError::clone() const {
    return newObject<CStreamError>(*this);
}

CEndOfStreamError::CEndOfStreamError(PFrail<IURI> uri)
    : CStreamError("Unexpected end of data stream.", uri) {
    // The URI's own text (without its password), not the file path other resource errors show.
    if (P<IURI> held = getURI()) {
        setTexts("Unexpected end of data stream (uri: '" + held->toDisplayString() + "').",
                 getTitle());
    }
}

P<CException> CEndOfStreamError::clone() const {
    return newObject<CEndOfStreamError>(*this);
}

CStreamClosedError::CStreamClosedError()
    : CStreamError("The stream has been closed.", PFrail<IURI>()) {}

P<CException> CStreamClosedError::clone() const {
    return newObject<CStreamClosedError>(*this);
}

}  // namespace tolv
