/*
 * Builds the texts of resource errors and turns URIs into the text that messages show. The
 * conversion goes through one process-wide function pointer and falls back to the local path
 * mapping while none is installed. Each URI error clones the URI it is given and words its message
 * from that copy. Subclasses whose wording depends on the URI pass a null message to the base and
 * set their text afterwards, once the copy exists.
 */
#include "foundation/platform/URIError.h"

#include <atomic>

#include "foundation/core/StringLocalizer.h"
#include "foundation/platform/FilePath.h"

namespace tolv {

namespace {

// Null selects plainUriToPath(). Atomic, because the pointer may be set while another thread is
// building a message.
std::atomic<UriToPathFunction> uriToPath{nullptr};

String plainUriToPath(const IURI& uri, bool textWhenNoFile) {
    if (auto path = localPathOfURI(uri)) {
        return makeUTF8String(path->data(), static_cast<int>(path->size()));
    }
    return textWhenNoFile ? uri.toDisplayString() : String();
}

P<IURI> copyOf(const PFrail<IURI>& uri) {
    return uri ? uri->clone() : P<IURI>();
}

}  // namespace

void setUriToPathFunction(UriToPathFunction function) {
    uriToPath.store(function);
}

String toWindowsPath(const IURI& uri, bool textWhenNoFile) {
    // Loaded once, so that the pointer tested is also the pointer called.
    const UriToPathFunction convert = uriToPath.load();
    return convert ? convert(uri, textWhenNoFile) : plainUriToPath(uri, textWhenNoFile);
}

CURIError::CURIError(const String& message, PFrail<IURI> uri) : m_uri(copyOf(uri)) {
    // uriText() reads m_uri, which the initialiser has already filled.
    if (!message->isNull()) setTexts(replaceAll(message, "%URI%", uriText()), getTitle());
}

String CURIError::uriText() const {
    return m_uri ? toWindowsPath(*m_uri, true) : String("<uri unknown>");
}

// Copies through the concrete class, so each subclass needs an override of its own to keep its
// type when cloned.
P<CException> CURIError::clone() const {
    return newObject<CURIError>(*this);
}

CURITypeNotSupportedError::CURITypeNotSupportedError(PFrail<IURI> uri)
    : CURIError(String(), uri) {
    // Goes by the stored copy and takes its display text directly, so an installed path conversion
    // plays no part in this message.
    if (P<IURI> held = getURI()) {
        setTexts(replaceAll(Translate("tolv.CURITypeNotSupportedError.Desc",
                                      "This type of URI ('%URI%') is not supported."),
                            "%URI%", held->toDisplayString()),
                 getTitle());
    } else {
        setTexts(Translate("tolv.CURITypeNotSupportedError.GeneralDesc",
                           "This type URI is not supported."),
                 getTitle());
    }
}

P<CException> CURITypeNotSupportedError::clone() const {
    return newObject<CURITypeNotSupportedError>(*this);
}

CFileError::CFileError(const String& message, PFrail<IURI> uri) : CURIError(message, uri) {}

P<CException> CFileError::clone() const {
    return newObject<CFileError>(*this);
}

CFileNotFoundError::CFileNotFoundError()
    : CFileError(Translate("tolv.CFileNotFoundError.GeneralDesc", "The file was not found."),
                 PFrail<IURI>()) {}

CFileNotFoundError::CFileNotFoundError(PFrail<IURI> uri) : CFileError(String(), uri) {
    // The placeholder here is %FILE%, which the base constructor does not replace.
    setTexts(replaceAll(Translate("tolv.CFileNotFoundError.Desc", "The file '%FILE%' was not found."),
                        "%FILE%", uriText()),
             getTitle());
}

P<CException> CFileNotFoundError::clone() const {
    return newObject<CFileNotFoundError>(*this);
}

CInvalidVolumeIDError::CInvalidVolumeIDError(const String& id)
    : CError("Invalid volume id: " + id, "Invalid Volume ID Error") {}

P<CException> CInvalidVolumeIDError::clone() const {
    return newObject<CInvalidVolumeIDError>(*this);
}

}  // namespace tolv
