/*
 * Words the error for a malformed URI. The base class gets a null message and stores its own copy
 * of the URI; the text is then built from that copy, or stays general without one.
 */
#include "foundation/platform/URIFormatError.h"

#include "foundation/core/StringLocalizer.h"

namespace tolv {

CURIFormatError::CURIFormatError(PFrail<IURI> uri) : CURIError(String(), uri) {
    if (P<IURI> held = getURI()) {
        setTexts(replaceAll(Translate("tolv.CURIFormatError.Desc",
                                      "The URI ('%URI%') has an invalid format."),
                            "%URI%", held->toString()),
                 getTitle());
    } else {
        setTexts(Translate("tolv.CURIFormatError.GeneralDesc", "The URI has an invalid format."),
                 getTitle());
    }
}

P<CException> CURIFormatError::clone() const {
    return newObject<CURIFormatError>(*this);
}

}  // namespace tolv
