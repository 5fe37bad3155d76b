// A URI whose text does not follow the form its scheme requires.
#pragma once

#include "foundation/platform/URIError.h"

namespace tolv {

class CURIFormatError : public CURIError {
public:
    // With a URI the message names it; without one it is a general text.
    explicit CURIFormatError(PFrail<IURI> uri);
    P<CException> clone() const override;
};

}  // namespace tolv
