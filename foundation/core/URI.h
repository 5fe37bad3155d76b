// URIs: the names of every resource (files and folders, registry keys, shell items, volumes,
// network endpoints, HTTP resources). A URI is split once, when it is made, into its components,
// each kept escaped (as written in the URI text) and decoded (escapes replaced by characters).
// The grammar is RFC 2396 in outline; parsing never fails: any text gives a URI.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/core/String.h"

namespace tolv {

namespace detail {
class URIText;
}

// The read-only view of a URI. Getters answer the null string for an absent component and the
// empty string for a present but empty one; the ...Raw getters answer the escaped form.
class IURI : public virtual IBase {
public:
    // No scheme, user info, host, port text, query or fragment, and no or an empty path.
    virtual bool isEmpty() const = 0;
    // Without a scheme.
    virtual bool isRelative() const = 0;
    // False only for a URI with a scheme whose remaining text does not begin with '/'.
    virtual bool isHierarchical() const = 0;
    // The decoded path ends with '/'.
    virtual bool isFolder() const = 0;
    virtual bool hasScheme() const = 0;
    // The scheme is present and equals `name`, ignoring case.
    virtual bool isScheme(const String& name) const = 0;
    virtual String getScheme() const = 0;
    // Everything after the scheme's colon, or all of a relative URI.
    virtual String getSchemeSpecificPart() const = 0;
    virtual String getSchemeSpecificPartRaw() const = 0;
    virtual bool hasAuthority() const = 0;
    virtual String getAuthority() const = 0;
    virtual String getAuthorityRaw() const = 0;
    virtual bool hasUserInfo() const = 0;
    virtual String getUserInfo() const = 0;
    virtual String getUserInfoRaw() const = 0;
    virtual bool hasHost() const = 0;
    // As written; a host is never decoded.
    virtual String getHost() const = 0;
    virtual bool hasPort() const = 0;
    virtual String getPortText() const = 0;
    // -1 when there is none.
    virtual std::int32_t getPort() const = 0;
    virtual bool hasPath() const = 0;
    // Decoded, with its "." and ".." segments removed.
    virtual String getPath() const = 0;
    // As written.
    virtual String getPathRaw() const = 0;
    // The last path segment when the path does not end with '/'.
    virtual bool hasFileName() const = 0;
    virtual String getFileName() const = 0;
    virtual String getFileNameRaw() const = 0;
    // The last path segment, also of a folder path (without its trailing '/').
    virtual bool hasName() const = 0;
    virtual String getName() const = 0;
    virtual String getNameRaw() const = 0;
    // Without an extension: whether `name` is empty. Otherwise whether `name` equals the decoded
    // extension ignoring case (".TXT" matches a.txt).
    virtual bool isExtension(const String& name) const = 0;
    // The file name from its last '.' on, the '.' included.
    virtual bool hasFileExtension() const = 0;
    virtual String getFileExtension() const = 0;
    virtual String getFileExtensionRaw() const = 0;
    // The path up to and including the '/' before its last segment.
    virtual bool hasFolder() const = 0;
    virtual String getFolder() const = 0;
    virtual String getFolderRaw() const = 0;
    // The URI of the folder, without query and fragment; null when there is no folder.
    virtual P<IURI> getParent() const = 0;
    virtual bool hasQuery() const = 0;
    virtual String getQuery() const = 0;
    virtual String getQueryRaw() const = 0;
    // The decoded value of the first "name=value" parameter of the query whose decoded name
    // equals `name` ignoring case; the null string when there is none.
    virtual String getQueryParameter(const String& name) const = 0;
    virtual bool hasFragment() const = 0;
    virtual String getFragment() const = 0;
    virtual String getFragmentRaw() const = 0;
    // Makes this relative URI absolute against `base`, in place; an absolute URI stays as it is.
    virtual void resolve(const IURI& base) = 0;
    virtual P<IURI> clone() const = 0;
    // The URI text with every non-ASCII character escaped.
    virtual String toASCIIString() const = 0;
    // The URI text for error messages and the log: like toString, but the password of the user
    // info (from its first ':' on) is left out, so that it never reaches a message or a log file.
    virtual String toDisplayString() const = 0;
};

// The one implementation of IURI. Only resolve and assign change a CURI, and they are meant for
// URIs that their caller has just made; everyone else treats a CURI as immutable.
class CURI : public CObject, public IURI {
public:
    // Relative and hierarchical, every component absent.
    CURI();
    // Parses the text after decoding its escapes of non-ASCII characters.
    explicit CURI(const String& text);
    // Composes a URI from plain-text parts (null strings are absent parts), escaping each by its
    // component's rules. A port text that is not a port number (decimal digits, at most 65535)
    // raises CParseError.
    CURI(const String& scheme, const String& path, const String& host, const String& portText,
         const String& userInfo, const String& query, const String& fragment);
    explicit CURI(const IURI& other);
    CURI(const CURI& other);

    // Copies every component of the other URI through its getters.
    void assign(const IURI& other);

    // The escaped URI text: the scheme and ':', "//" and the authority, the path, '?' and the
    // query, '#' and the fragment, each only when present.
    String toString() const override;

    bool isEmpty() const override;
    bool isRelative() const override { return m_relative; }
    bool isHierarchical() const override { return m_hierarchical; }
    bool isFolder() const override;
    bool hasScheme() const override { return m_scheme != nullptr; }
    bool isScheme(const String& name) const override;
    String getScheme() const override { return String(m_scheme); }
    String getSchemeSpecificPart() const override { return String(m_ssp.decoded()); }
    String getSchemeSpecificPartRaw() const override { return String(m_ssp.raw()); }
    bool hasAuthority() const override { return m_authority.decoded() != nullptr; }
    String getAuthority() const override { return String(m_authority.decoded()); }
    String getAuthorityRaw() const override { return String(m_authority.raw()); }
    bool hasUserInfo() const override { return m_userInfo.decoded() != nullptr; }
    String getUserInfo() const override { return String(m_userInfo.decoded()); }
    String getUserInfoRaw() const override { return String(m_userInfo.raw()); }
    bool hasHost() const override { return m_host != nullptr; }
    String getHost() const override { return String(m_host); }
    bool hasPort() const override { return m_portText != nullptr; }
    String getPortText() const override { return String(m_portText); }
    std::int32_t getPort() const override { return m_port; }
    bool hasPath() const override { return m_path.decoded() != nullptr; }
    String getPath() const override { return String(m_path.decoded()); }
    String getPathRaw() const override { return String(m_path.raw()); }
    bool hasFileName() const override { return m_fileName.decoded() != nullptr; }
    String getFileName() const override { return String(m_fileName.decoded()); }
    String getFileNameRaw() const override { return String(m_fileName.raw()); }
    bool hasName() const override { return m_name.decoded() != nullptr; }
    String getName() const override { return String(m_name.decoded()); }
    String getNameRaw() const override { return String(m_name.raw()); }
    bool isExtension(const String& name) const override;
    bool hasFileExtension() const override { return m_extension.decoded() != nullptr; }
    String getFileExtension() const override { return String(m_extension.decoded()); }
    String getFileExtensionRaw() const override { return String(m_extension.raw()); }
    bool hasFolder() const override { return m_folder.decoded() != nullptr; }
    String getFolder() const override { return String(m_folder.decoded()); }
    String getFolderRaw() const override { return String(m_folder.raw()); }
    P<IURI> getParent() const override;
    bool hasQuery() const override { return m_query.decoded() != nullptr; }
    String getQuery() const override { return String(m_query.decoded()); }
    String getQueryRaw() const override { return String(m_query.raw()); }
    String getQueryParameter(const String& name) const override;
    bool hasFragment() const override { return m_fragment.decoded() != nullptr; }
    String getFragment() const override { return String(m_fragment.decoded()); }
    String getFragmentRaw() const override { return String(m_fragment.raw()); }
    void resolve(const IURI& base) override;
    P<IURI> clone() const override;
    String toASCIIString() const override;
    String toDisplayString() const override;

protected:
    ~CURI() override;

private:
    // Each component is null while absent; a present one may share its string with others
    // (a decoded form without escapes is its escaped form).
    using Component = P<const IString>;

    // A component in its escaped and decoded forms. Most components hold no escape, so their
    // decoded form is the escaped string itself: it is then not held a second time, which
    // spares two atomic updates of the string's count per component.
    class Twin {
    public:
        const Component& raw() const { return m_raw; }
        const Component& decoded() const { return m_decodedIsRaw ? m_raw : m_decoded; }
        // A new escaped form; the decoded form stays what it was.
        void setRaw(Component raw);
        void setDecoded(const Component& decoded);
        // The decoded form given as a change of the escaped one: null when it is the same.
        void setDecodedChange(Component changed);

    private:
        Component m_raw;
        Component m_decoded;  // null while the decoded form is the escaped one
        bool m_decodedIsRaw = true;
    };

    void parse(const detail::URIText& chars);
    // Splits the escaped authority into user info, host and port; a port text that is not a
    // port number leaves host, user info and port text absent (the authority stays).
    void parseAuthority();
    // The escaped file name, name, extension and folder from the escaped path.
    void splitPath();
    // Every decoded component from its escaped twin.
    void decodeComponents();
    // The parts of the authority or the path from their ranges in a text, cut by `cut`; a port
    // text that is not a port number leaves host, user info and port text absent.
    template <class Cut, class Ranges>
    void setAuthorityParts(Cut& cut, const Ranges& parts);
    template <class Cut, class Ranges>
    void setPathParts(Cut& cut, const Ranges& parts);
    // The escaped scheme-specific part from the escaped authority, path, query and fragment.
    void composeSchemeSpecificPart();
    String composeText(const Component& authorityRaw) const;

    Component m_scheme;
    Twin m_ssp;
    Twin m_authority;
    Twin m_userInfo;
    Component m_host;
    Component m_portText;
    std::int32_t m_port = -1;
    Twin m_path;
    Twin m_fileName;
    Twin m_name;
    Twin m_extension;
    Twin m_folder;
    Twin m_query;
    Twin m_fragment;
    bool m_relative = true;
    bool m_hierarchical = true;
};

// A new URI parsed from the text (the text constructor).
P<IURI> newURIFromText(const String& text);
// A new relative URI whose only part is the path, escaped by the path rules.
P<IURI> newURI(const String& path);

// The operating-system path named by the URI's path: the decoded path (its "." and ".." segments
// removed) as UTF-8 bytes; scheme and host are not looked at, and a URI without a path gives the
// empty path. No value when the path holds a NUL character (a "%00" escape) or an escaped "/"
// ("%2F", which would add a separator the URI did not have): the system calls
// would end the name there and act on another file.
std::optional<std::string> uriPathToPOSIXPath(const IURI& uri);

}  // namespace tolv
