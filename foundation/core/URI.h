// URIs: the names of every resource (files and folders, registry keys, shell items, volumes,
// network endpoints, HTTP resources). A URI is split once, when it is made, into its components,
// each kept escaped (as written in the URI text) and decoded (escapes replaced by characters).
// The grammar is RFC 2396 in outline; parsing never fails: any text gives a URI.
// A parsed URI keeps its text and where each component lies in it; a component's string is made
// the first time it is asked for (and then kept), so parsing makes no string per component.
#pragma once

#include <atomic>
#include <cstddef>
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
    bool hasScheme() const override;
    bool isScheme(const String& name) const override;
    String getScheme() const override;
    String getSchemeSpecificPart() const override;
    String getSchemeSpecificPartRaw() const override;
    bool hasAuthority() const override;
    String getAuthority() const override;
    String getAuthorityRaw() const override;
    bool hasUserInfo() const override;
    String getUserInfo() const override;
    String getUserInfoRaw() const override;
    bool hasHost() const override;
    String getHost() const override;
    bool hasPort() const override;
    String getPortText() const override;
    std::int32_t getPort() const override { return m_port; }
    bool hasPath() const override;
    String getPath() const override;
    String getPathRaw() const override;
    bool hasFileName() const override;
    String getFileName() const override;
    String getFileNameRaw() const override;
    bool hasName() const override;
    String getName() const override;
    String getNameRaw() const override;
    bool isExtension(const String& name) const override;
    bool hasFileExtension() const override;
    String getFileExtension() const override;
    String getFileExtensionRaw() const override;
    bool hasFolder() const override;
    String getFolder() const override;
    String getFolderRaw() const override;
    P<IURI> getParent() const override;
    bool hasQuery() const override;
    String getQuery() const override;
    String getQueryRaw() const override;
    String getQueryParameter(const String& name) const override;
    bool hasFragment() const override;
    String getFragment() const override;
    String getFragmentRaw() const override;
    void resolve(const IURI& base) override;
    P<IURI> clone() const override;
    String toASCIIString() const override;
    String toDisplayString() const override;

protected:
    ~CURI() override;

private:
    using Component = P<const IString>;

    // Where a component lies in the parsed text: its characters [begin, end) and their bytes.
    struct Cut {
        int begin = -1;  // -1: not a cut
        int end = -1;
        int beginByte = 0;
        int endByte = 0;

        bool present() const { return begin >= 0; }
    };

    // One reference to a string that readers may fill in once, several at the same time: the
    // first string kept wins and the others are dropped. Copies hold their own reference.
    class Held {
    public:
        Held() = default;
        Held(const Held& other);
        Held& operator=(const Held& other);
        ~Held();

        // Held in place of a string to say that another form's string serves; it is no string
        // and holds no reference.
        static const IString* sameMark() { return reinterpret_cast<const IString*>(&s_mark); }

        const IString* peek() const { return m_string.load(std::memory_order_acquire); }
        // Keeps `made` unless a string is held already; answers the string held.
        Component publish(Component made) const;
        // Keeps the mark unless something is held already.
        void publishSameMark() const;
        void reset(Component string);
        void clear() {
            if (peek()) reset(Component());
        }

    private:
        static bool holdsReference(const IString* string) { return string && string != sameMark(); }

        alignas(std::max_align_t) inline static const char s_mark = 0;
        mutable std::atomic<const IString*> m_string{nullptr};
    };

    // One form of a component: absent, a string, or a cut of the parsed text that becomes a
    // string when it is first asked for.
    class Form {
    public:
        bool present() const { return m_cut.present() || m_held.peek() != nullptr; }
        const Cut& cut() const { return m_cut; }
        Component get(const Component& text) const;
        void setRaw(Component string);
        void setCut(Cut cut) {
            m_held.clear();
            m_cut = cut;
        }

    private:
        Held m_held;
        Cut m_cut;
    };

    // How a component's decoded form follows from its escaped one.
    enum class Decoding : std::uint8_t {
        Plain,  // escapes replaced
        Path,   // escapes replaced, then "." and ".." segments removed
    };

    // A component in its escaped and decoded forms. The decoded form is made from the escaped
    // one when first asked for (the same string when decoding changes nothing), unless it was
    // given as it is.
    class Twin {
    public:
        explicit Twin(Decoding decoding = Decoding::Plain) : m_decoding(decoding) {}

        bool hasRaw() const { return m_raw.present(); }
        bool hasDecoded() const { return m_decodedGiven ? m_decoded.peek() != nullptr : hasRaw(); }
        Component raw(const Component& text) const { return m_raw.get(text); }
        // `textBytes`: the bytes of the text when each character is one byte, else null.
        Component decoded(const Component& text, const Byte* textBytes) const;
        // A new escaped form, whose decoded form is made from it.
        void setRaw(Component raw);
        void setCut(Cut cut);
        // The decoded form as given, whatever the escaped one is.
        void setDecoded(Component decoded);
        // The decoded form made from the escaped one again.
        void decodeFromRaw();

    private:
        Form m_raw;
        Held m_decoded;
        bool m_decodedGiven = false;
        Decoding m_decoding;
    };

    Component get(const Form& form) const { return form.get(m_text); }
    Component raw(const Twin& twin) const { return twin.raw(m_text); }
    Component decoded(const Twin& twin) const {
        return twin.decoded(m_text, m_textIsBytes ? m_text->getData() : nullptr);
    }

    void parse(const detail::URIText& chars);
    // Splits the escaped authority into user info, host and port; a port text that is not a
    // port number leaves host, user info and port text absent (the authority stays).
    void parseAuthority();
    // The escaped file name, name, extension and folder from the escaped path.
    void splitPath();
    // Every decoded component made from its escaped twin again.
    void decodeComponents();
    // User info, host and port from their ranges in the authority's characters s, each put into
    // its form by place(form, range); a port text that is not a port number leaves them absent.
    template <class Ch, class Ranges, class Place>
    void setAuthorityParts(const Ch* s, const Ranges& parts, Place&& place);
    template <class Ranges, class Place>
    void setPathParts(const Ranges& parts, Place&& place);
    // The escaped scheme-specific part from the escaped authority, path, query and fragment.
    void composeSchemeSpecificPart();
    String composeText(const Component& authorityRaw) const;

    // The text the URI was parsed from; the cuts lie in it.
    Component m_text;
    // Nothing changed since parsing, so m_text is also the URI's text.
    bool m_textIsURI = false;
    // Each character of m_text is one byte.
    bool m_textIsBytes = false;
    Form m_scheme;
    Twin m_ssp;
    Twin m_authority;
    Twin m_userInfo;
    Form m_host;
    Form m_portText;
    std::int32_t m_port = -1;
    Twin m_path{Decoding::Path};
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
