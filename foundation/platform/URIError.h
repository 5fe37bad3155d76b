// Errors about a resource: each carries a copy of the resource's URI, so that a caller can tell
// the user which file or object failed.
#pragma once

#include "foundation/core/Exception.h"
#include "foundation/core/URI.h"

namespace tolv {

class CURIError : public CError {
public:
    // Every "%URI%" in the message becomes the resource's text (a "file" URI shown as its
    // path), or "<uri unknown>" without a URI. A null message keeps "Unspecified error".
    CURIError(const String& message, PFrail<IURI> uri);
    P<CException> clone() const override;
    // A copy of the URI given to the constructor; null when none was.
    virtual P<IURI> getURI() const { return m_uri; }

protected:
    // The text that stands for the URI in messages.
    String uriText() const;

private:
    P<IURI> m_uri;
};

class CURITypeNotSupportedError : public CURIError {
public:
    explicit CURITypeNotSupportedError(PFrail<IURI> uri);
    P<CException> clone() const override;
};

class CFileError : public CURIError {
public:
    CFileError(const String& message, PFrail<IURI> uri);
    P<CException> clone() const override;
};

class CFileNotFoundError : public CFileError {
public:
    CFileNotFoundError();
    explicit CFileNotFoundError(PFrail<IURI> uri);
    P<CException> clone() const override;
};

class CInvalidVolumeIDError : public CError {
public:
    explicit CInvalidVolumeIDError(const String& id);
    P<CException> clone() const override;
};

// The text of a URI as messages show it: a "file" URI as its operating-system path, any other
// (with textWhenNoFile) as its text. Passwords never appear. Without textWhenNoFile a URI that
// names no file gives the null string.
String toWindowsPath(const IURI& uri, bool textWhenNoFile);

// The system object converts URIs to paths once it exists; until then (and in programs that do
// not load it) toWindowsPath uses the plain POSIX mapping. The system object installs itself
// here.
using UriToPathFunction = String (*)(const IURI& uri, bool textWhenNoFile);
void setUriToPathFunction(UriToPathFunction function);

}  // namespace tolv
