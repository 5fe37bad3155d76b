#include "foundation/core/URI.h"

#include <utility>
#include <vector>

#include "foundation/core/Exception.h"
#include "foundation/core/NumberText.h"
#include "foundation/core/URIEscaping.h"

namespace tolv {

namespace {

using detail::Component;
using detail::URIText;

// A cut of a text as character indexes; absent while begin is -1.
struct Range {
    int begin = -1;
    int end = -1;

    bool present() const { return begin >= 0; }
    friend bool operator==(const Range&, const Range&) = default;
};

template <class Ch>
int findFirst(const Ch* s, int from, int to, char32_t c) {
    for (int i = from; i < to; ++i) {
        if (s[i] == c) return i;
    }
    return -1;
}

template <class Ch>
int findLast(const Ch* s, int from, int to, char32_t c) {
    for (int i = to - 1; i >= from; --i) {
        if (s[i] == c) return i;
    }
    return -1;
}

// The first index at or after `from` whose character is one of the three, or n.
template <class Ch>
int findAnyOf(const Ch* s, int from, int n, char32_t a, char32_t b, char32_t c) {
    int i = from;
    while (i < n && s[i] != a && s[i] != b && s[i] != c) ++i;
    return i;
}

struct TextRanges {
    Range scheme;
    Range ssp;
    Range authority;
    Range path;
    Range query;
    Range fragment;
    bool relative = true;
    bool hierarchical = true;
};

// The split of a whole URI text. A position past the end reads as no character.
template <class Ch>
TextRanges parseRanges(const Ch* s, int n) {
    TextRanges r;
    int p = 0;
    while (p < n && s[p] != ':' && s[p] != '/' && s[p] != '?' && s[p] != '#') ++p;
    if (p < n && s[p] == ':') {
        r.scheme = {0, p};
        r.relative = false;
        ++p;
    } else {
        p = 0;
    }
    r.ssp = {p, n};
    const bool startsWithSlash = p < n && s[p] == '/';

    // An absolute URI whose rest does not begin with '/' is opaque: all of it is the path.
    if (!startsWithSlash && !r.relative) {
        r.hierarchical = false;
        r.path = {p, n};
        return r;
    }

    bool pathHere = false;
    if (startsWithSlash && p + 1 < n && s[p + 1] == '/') {
        const int end = findAnyOf(s, p + 2, n, '/', '?', '#');
        r.authority = {p + 2, end};
        p = end;
    } else if (r.relative && !startsWithSlash) {
        pathHere = true;  // a relative path starts at once, whatever character is there
    }
    if (pathHere || (p < n && s[p] == '/')) {
        const int end = findAnyOf(s, p, n, '?', '#', '#');
        if (end > p) r.path = {p, end};  // an empty path is absent
        p = end;
    }
    if (p < n && s[p] == '?') {
        const int end = findAnyOf(s, p + 1, n, '#', '#', '#');
        r.query = {p + 1, end};
        p = end;
    }
    if (p < n && s[p] == '#') r.fragment = {p + 1, n};
    return r;
}

struct AuthorityRanges {
    Range userInfo;
    Range host;
    Range portText;
};

template <class Ch>
AuthorityRanges splitAuthority(const Ch* s, int n) {
    AuthorityRanges r;
    int hostBegin = 0;
    const int at = findFirst(s, 0, n, '@');
    if (at >= 0) {
        r.userInfo = {0, at};
        hostBegin = at + 1;
    }
    // The port follows the last ':' unless a ']' closes an IPv6 host after it: [::1] has no
    // port, [::1]:80 has 80.
    int mark = n - 1;
    while (mark >= 0 && s[mark] != ':' && s[mark] != ']') --mark;
    if (mark < hostBegin || s[mark] == ']') {
        r.host = {hostBegin, n};
    } else {
        r.host = {hostBegin, mark};
        r.portText = {mark + 1, n};
    }
    return r;
}

struct PathRanges {
    Range fileName;
    Range name;
    Range extension;
    Range folder;
};

template <class Ch>
PathRanges splitPathRanges(const Ch* s, int n) {
    PathRanges r;
    if (n == 0 || s[n - 1] != '/') {
        const int slash = findLast(s, 0, n, '/');
        r.fileName = {slash + 1, n};
        r.name = r.fileName;
        const int dot = findLast(s, slash + 1, n, '.');
        if (dot >= 0) r.extension = {dot, n};
        if (slash >= 0) r.folder = {0, slash + 1};
    } else if (n >= 2) {
        const int slash = findLast(s, 0, n - 1, '/');
        if (slash >= 0) {
            r.name = {slash + 1, n - 1};
            r.folder = {0, slash + 1};
        }
    } else {
        r.folder = {0, n};
    }
    return r;
}

// Cuts the components of one text, sharing one string between components that cover the same
// characters (a host that is the whole authority, a path that is all after the scheme). It keeps
// no reference: the components it cut live in the URI while it is used.
class Cutter {
public:
    explicit Cutter(const URIText& chars) : m_chars(chars) {}

    Component operator()(Range range) {
        if (!range.present()) return Component();
        for (int i = 0; i < m_count; ++i) {
            if (m_cuts[i].range == range) return Component(m_cuts[i].text);
        }
        Component text = m_chars.slice(range.begin, range.end);
        if (m_count < Capacity) m_cuts[m_count++] = {range, text.get()};
        return text;
    }

private:
    static constexpr int Capacity = 12;  // a URI text has at most 12 different cuts
    struct Cut {
        Range range;
        const IString* text = nullptr;
    };
    const URIText& m_chars;
    Cut m_cuts[Capacity];
    int m_count = 0;
};

Range shifted(Range range, int by) {
    return range.present() ? Range{range.begin + by, range.end + by} : range;
}

// Where the components that have a decoded form lie in a parsed text.
struct DecodedRanges {
    Range ssp;
    Range authority;
    Range userInfo;
    Range path;
    Range fileName;
    Range name;
    Range extension;
    Range folder;
    Range query;
    Range fragment;
};

// Whether a "." or ".." segment (between slashes or the ends) occurs.
template <class Ch>
bool hasDotSegment(const Ch* s, int n) {
    for (int k = 0; k < n; ++k) {
        if (s[k] != '.' || (k > 0 && s[k - 1] != '/')) continue;
        int end = k + 1;
        if (end < n && s[end] == '.') ++end;
        if (end == n || s[end] == '/') return true;
    }
    return false;
}

// Removes the "." segments (each with the '/' after it), then resolves the ".." segments
// against the segment before them. A leading ".." and a ".." right after the root cannot be
// resolved and stay, and so does everything before them. Written as two linear passes: each
// segment is looked at once, so a long path of outside data costs no more than its length.
template <class Ch>
void removeDotSegmentsInto(const Ch* in, int n, std::vector<Ch>& out) {
    std::vector<Ch> plain;
    plain.reserve(static_cast<std::size_t>(n));
    for (int k = 0; k < n;) {
        const bool segmentStart = plain.empty() || plain.back() == '/';
        if (segmentStart && in[k] == '.' && (k + 1 == n || in[k + 1] == '/')) {
            k += k + 1 == n ? 1 : 2;
            continue;
        }
        plain.push_back(in[k++]);
    }

    const int m = static_cast<int>(plain.size());
    out.clear();
    out.reserve(plain.size());
    std::size_t kept = 0;  // nothing before this index of `out` can be removed any more
    for (int k = 0; k < m;) {
        const bool segmentStart = out.empty() || out.back() == '/';
        if (!segmentStart || k + 1 >= m || plain[k] != '.' || plain[k + 1] != '.' ||
            (k + 2 < m && plain[k + 2] != '/')) {
            out.push_back(plain[k++]);
            continue;
        }
        const std::size_t at = out.size();
        if (at == kept || at == kept + 1) {
            // Nothing to go back over, or only the root '/': the ".." stays.
            out.push_back('.');
            out.push_back('.');
            k += 2;
            kept = at + 2;
            continue;
        }
        // The segment before begins after the last '/' at least two characters before the
        // "..", or at the kept start; it goes with its '/', the ".." and the '/' after it.
        std::size_t segmentBegin = kept;
        for (std::size_t t = at - 2;; --t) {
            if (out[t] == '/') {
                segmentBegin = t + 1;
                break;
            }
            if (t == kept) break;
        }
        out.resize(segmentBegin);
        k += 2;
        if (k < m && plain[k] == '/') ++k;
    }
}

// The path without its dot segments; the path itself when it has none.
Component withoutDotSegments(Component path) {
    if (!path) return path;
    const URIText chars(*path);
    Component changed = chars.visit([&](const auto* s, int n) -> Component {
        using Ch = std::remove_cv_t<std::remove_pointer_t<decltype(s)>>;
        if (!hasDotSegment(s, n)) return chars.replacement();
        std::vector<Ch> out;
        removeDotSegmentsInto(s, n, out);
        return detail::makeURIString(out.data(), static_cast<int>(out.size()));
    });
    return changed ? changed : path;
}

template <class F>
auto withFirstAndLast(const IString& text, F&& f) {
    const URIText chars(text);
    return chars.visit([&](const auto* s, int n) {
        return f(n > 0 ? static_cast<char32_t>(s[0]) : U'\0',
                 n > 0 ? static_cast<char32_t>(s[n - 1]) : U'\0');
    });
}

bool startsWithSlash(const IString& text) {
    return withFirstAndLast(text, [](char32_t first, char32_t) { return first == U'/'; });
}

bool endsWithSlash(const IString& text) {
    return withFirstAndLast(text, [](char32_t, char32_t last) { return last == U'/'; });
}

// The base path up to and including its last '/', followed by the relative path, without dot
// segments; the relative path as it is when there is no base path.
Component mergePaths(const Component& basePath, const Component& relativePath) {
    if (!basePath) return relativePath;
    const URIText base(*basePath);
    const int slash = base.visit([](const auto* s, int n) { return findLast(s, 0, n, '/'); });
    const Component folder = base.slice(0, slash + 1);
    detail::TextJoiner merged;
    merged.add(folder);
    merged.add(relativePath);
    return withoutDotSegments(merged.finish());
}

constexpr std::uint32_t MaxPort = 65535;

// A port number: decimal digits only, at least one, and a value a port can have. -1 otherwise,
// so that neither a wrapped value nor an out-of-range number ever names a port.
std::int32_t portNumberOf(const String& portText) {
    try {
        const std::uint32_t value = parseUInt(portText);
        return value <= MaxPort ? static_cast<std::int32_t>(value) : -1;
    } catch (const CParseError&) {
        return -1;
    }
}

// The same rule for a port given as a part: not a port number raises CParseError.
std::int32_t requirePortNumber(const String& portText) {
    const std::uint32_t value = parseUInt(portText);
    if (value > MaxPort) throw CParseError(String("Port number out of range."));
    return static_cast<std::int32_t>(value);
}

// The decoded twin of an escaped component: the same string when it has no escapes.
Component decoded(const Component& raw) {
    if (!raw) return raw;
    Component changed = detail::decodedOrNull(*raw, 0);
    return changed ? changed : raw;
}

// A component given by a caller as a String: null when absent, and without bytes that form no
// character.
Component componentOf(const String& text) {
    if (text->isNull()) return Component();
    const URIText chars(*text);
    return chars.replacement() ? chars.replacement() : text.ptr();
}

Component escaped(const String& text, const char* allowed) {
    if (text->isNull()) return Component();
    Component changed = detail::escapedOrNull(*text, allowed);
    return changed ? changed : text.ptr();
}

}  // namespace

CURI::CURI() = default;

CURI::CURI(const String& text) {
    const Component decodedText = detail::decodedOrNull(*text, 128);
    parse(decodedText ? *decodedText : *text);
}

CURI::CURI(const String& scheme, const String& path, const String& host, const String& portText,
           const String& userInfo, const String& query, const String& fragment) {
    m_scheme = componentOf(scheme);
    m_relative = !m_scheme;
    m_hierarchical = true;
    m_userInfoRaw = escaped(userInfo, UserInfoAllowedChars);
    m_host = componentOf(host);
    m_portText = componentOf(portText);
    if (m_portText) m_port = requirePortNumber(String(m_portText));
    if (m_userInfoRaw || m_host || m_portText) {
        detail::TextJoiner authority;
        if (m_userInfoRaw) {
            authority.add(m_userInfoRaw);
            authority.add("@");
        }
        authority.add(m_host);
        authority.add(":", m_portText);
        m_authorityRaw = authority.finish();
    }
    if (!path->isNull()) {
        // With a host, the path must begin with '/' or the text would run host and path together.
        const String rooted =
            m_host && !startsWithSlash(*path) ? String(detail::joinText({"/", *path})) : path;
        m_pathRaw = withoutDotSegments(escaped(rooted, PathAllowedChars));
        splitPath();
    }
    m_queryRaw = escaped(query, QueryAllowedChars);
    m_fragmentRaw = escaped(fragment, FragmentAllowedChars);
    composeSchemeSpecificPart();
    decodeComponents();
}

CURI::CURI(const IURI& other) {
    assign(other);
}

CURI::CURI(const CURI& other) = default;

CURI::~CURI() = default;

void CURI::parse(const IString& text) {
    const URIText chars(text);
    Cutter cut(chars);
    DecodedRanges at;
    chars.visit([&](const auto* s, int n) {
        const TextRanges r = parseRanges(s, n);
        m_scheme = cut(r.scheme);
        m_sspRaw = cut(r.ssp);
        m_authorityRaw = cut(r.authority);
        m_pathRaw = cut(r.path);
        m_queryRaw = cut(r.query);
        m_fragmentRaw = cut(r.fragment);
        m_relative = r.relative;
        m_hierarchical = r.hierarchical;
        at.ssp = r.ssp;
        at.authority = r.authority;
        at.path = r.path;
        at.query = r.query;
        at.fragment = r.fragment;
        // The parts of authority and path are cut from the whole text too, so that their decoded
        // forms come from one decoding of it.
        if (r.authority.present()) {
            const int from = r.authority.begin;
            const AuthorityRanges a = splitAuthority(s + from, r.authority.end - from);
            const AuthorityRanges parts = {shifted(a.userInfo, from), shifted(a.host, from),
                                           shifted(a.portText, from)};
            setAuthorityParts(cut, parts);
            at.userInfo = parts.userInfo;
        }
        if (r.path.present()) {
            const int from = r.path.begin;
            const PathRanges p = splitPathRanges(s + from, r.path.end - from);
            const PathRanges parts = {shifted(p.fileName, from), shifted(p.name, from),
                                      shifted(p.extension, from), shifted(p.folder, from)};
            setPathParts(cut, parts);
            at.fileName = parts.fileName;
            at.name = parts.name;
            at.extension = parts.extension;
            at.folder = parts.folder;
        }
    });
    const detail::URIDecoding decoding(chars);
    auto twin = [&](const Component& raw, Range range) {
        return decoding.decodedForm(raw, range.begin, range.end);
    };
    m_ssp = twin(m_sspRaw, at.ssp);
    m_authority = twin(m_authorityRaw, at.authority);
    m_userInfo = twin(m_userInfoRaw, at.userInfo);
    m_path = withoutDotSegments(twin(m_pathRaw, at.path));
    m_fileName = twin(m_fileNameRaw, at.fileName);
    m_name = m_nameRaw == m_fileNameRaw ? m_fileName : twin(m_nameRaw, at.name);
    m_extension = twin(m_extensionRaw, at.extension);
    m_folder = twin(m_folderRaw, at.folder);
    m_query = twin(m_queryRaw, at.query);
    m_fragment = twin(m_fragmentRaw, at.fragment);
}

template <class Cut, class Ranges>
void CURI::setAuthorityParts(Cut& cut, const Ranges& parts) {
    m_userInfoRaw = cut(parts.userInfo);
    m_host = cut(parts.host);
    m_portText = cut(parts.portText);
    m_port = -1;
    if (!m_portText) return;
    m_port = portNumberOf(String(m_portText));
    if (m_port < 0) {
        m_userInfoRaw.reset();
        m_host.reset();
        m_portText.reset();
    }
}

template <class Cut, class Ranges>
void CURI::setPathParts(Cut& cut, const Ranges& parts) {
    m_fileNameRaw = cut(parts.fileName);
    m_nameRaw = cut(parts.name);
    m_extensionRaw = cut(parts.extension);
    m_folderRaw = cut(parts.folder);
}

void CURI::parseAuthority() {
    m_userInfoRaw.reset();
    m_host.reset();
    m_portText.reset();
    m_port = -1;
    if (!m_authorityRaw) return;
    const URIText chars(*m_authorityRaw);
    Cutter cut(chars);
    chars.visit([&](const auto* s, int n) { setAuthorityParts(cut, splitAuthority(s, n)); });
}

void CURI::splitPath() {
    m_fileNameRaw.reset();
    m_nameRaw.reset();
    m_extensionRaw.reset();
    m_folderRaw.reset();
    if (!m_pathRaw) return;
    const URIText chars(*m_pathRaw);
    Cutter cut(chars);
    chars.visit([&](const auto* s, int n) { setPathParts(cut, splitPathRanges(s, n)); });
}

void CURI::decodeComponents() {
    m_ssp = decoded(m_sspRaw);
    m_authority = decoded(m_authorityRaw);
    m_userInfo = decoded(m_userInfoRaw);
    // Escaped dots ("%2E%2E") become segments only once decoded, so the decoded path loses its
    // dot segments after decoding.
    m_path = withoutDotSegments(decoded(m_pathRaw));
    m_fileName = decoded(m_fileNameRaw);
    m_name = m_nameRaw == m_fileNameRaw ? m_fileName : decoded(m_nameRaw);
    m_extension = decoded(m_extensionRaw);
    m_folder = decoded(m_folderRaw);
    m_query = decoded(m_queryRaw);
    m_fragment = decoded(m_fragmentRaw);
}

void CURI::composeSchemeSpecificPart() {
    detail::TextJoiner ssp;
    ssp.add("//", m_authorityRaw);
    ssp.add(m_pathRaw);
    ssp.add("?", m_queryRaw);
    ssp.add("#", m_fragmentRaw);
    m_sspRaw = ssp.finish();
}

void CURI::assign(const IURI& other) {
    m_scheme = componentOf(other.getScheme());
    m_sspRaw = componentOf(other.getSchemeSpecificPartRaw());
    m_ssp = componentOf(other.getSchemeSpecificPart());
    m_authorityRaw = componentOf(other.getAuthorityRaw());
    m_authority = componentOf(other.getAuthority());
    m_userInfoRaw = componentOf(other.getUserInfoRaw());
    m_userInfo = componentOf(other.getUserInfo());
    m_host = componentOf(other.getHost());
    m_portText = componentOf(other.getPortText());
    m_port = other.getPort();
    m_pathRaw = componentOf(other.getPathRaw());
    m_path = componentOf(other.getPath());
    m_fileNameRaw = componentOf(other.getFileNameRaw());
    m_fileName = componentOf(other.getFileName());
    m_nameRaw = componentOf(other.getNameRaw());
    m_name = componentOf(other.getName());
    m_extensionRaw = componentOf(other.getFileExtensionRaw());
    m_extension = componentOf(other.getFileExtension());
    m_folderRaw = componentOf(other.getFolderRaw());
    m_folder = componentOf(other.getFolder());
    m_queryRaw = componentOf(other.getQueryRaw());
    m_query = componentOf(other.getQuery());
    m_fragmentRaw = componentOf(other.getFragmentRaw());
    m_fragment = componentOf(other.getFragment());
    m_relative = other.isRelative();
    m_hierarchical = other.isHierarchical();
}

String CURI::composeText(const Component& authorityRaw) const {
    detail::TextJoiner text;
    if (m_scheme) {
        text.add(m_scheme);
        text.add(":");
    }
    text.add("//", authorityRaw);
    text.add(m_pathRaw);
    text.add("?", m_queryRaw);
    text.add("#", m_fragmentRaw);
    return String(text.finish());
}

String CURI::toString() const {
    return composeText(m_authorityRaw);
}

String CURI::toASCIIString() const {
    const String text = toString();
    Component ascii = detail::asciiEscapedOrNull(*text);
    return ascii ? String(std::move(ascii)) : text;
}

String CURI::toDisplayString() const {
    if (!m_authorityRaw) return toString();
    // Cut from the authority as written: a URI whose port was rejected has no user info
    // component, yet its authority still holds the password.
    const URIText chars(*m_authorityRaw);
    const auto [colon, at] = chars.visit([](const auto* s, int n) {
        const int at = findFirst(s, 0, n, '@');
        return std::pair{at < 0 ? -1 : findFirst(s, 0, at, ':'), at};
    });
    if (colon < 0) return toString();
    const Component user = chars.slice(0, colon);
    const Component host = chars.slice(at, chars.size());
    return composeText(detail::joinText({*user, *host}));
}

bool CURI::isEmpty() const {
    return !m_scheme && !m_userInfoRaw && !m_host && !m_portText && !m_queryRaw && !m_fragmentRaw &&
           (!m_pathRaw || m_pathRaw->isEmpty());
}

bool CURI::isFolder() const {
    return m_path && endsWithSlash(*m_path);
}

bool CURI::isScheme(const String& name) const {
    return m_scheme && m_scheme->equalsIgnoreCase(*name, 0, -1);
}

bool CURI::isExtension(const String& name) const {
    if (!m_extension) return name->isEmpty();
    return m_extension->equalsIgnoreCase(*name, 0, -1);
}

P<IURI> CURI::getParent() const {
    if (!m_folder) return P<IURI>();
    return newObject<CURI>(String(m_scheme), String(m_folder), String(m_host), String(m_portText),
                           String(m_userInfo), String(), String());
}

// Parameters are split on the query as written and then decoded, once: an escaped '&' or '='
// belongs to the name or value it stands in, and "%2525" gives "%25", not "%".
String CURI::getQueryParameter(const String& name) const {
    if (!m_queryRaw) return String();
    const URIText chars(*m_queryRaw);
    return chars.visit([&](const auto* s, int n) -> String {
        for (int begin = 0; begin <= n;) {
            int end = findFirst(s, begin, n, '&');
            if (end < 0) end = n;
            const int equals = findFirst(s, begin, end, '=');
            if (equals >= 0 &&
                decoded(chars.slice(begin, equals))->equalsIgnoreCase(*name, 0, -1)) {
                return String(decoded(chars.slice(equals + 1, end)));
            }
            begin = end + 1;
        }
        return String();
    });
}

void CURI::resolve(const IURI& base) {
    if (!m_relative) return;
    if (!m_scheme && !m_authority && !m_path && !m_query) {
        // Only a fragment, or nothing: the base with this fragment (or none).
        Component fragmentRaw = m_fragmentRaw;
        Component fragment = m_fragment;
        assign(base);
        m_fragmentRaw = std::move(fragmentRaw);
        m_fragment = std::move(fragment);
        composeSchemeSpecificPart();
        m_ssp = decoded(m_sspRaw);
        return;
    }
    if (base.hasScheme()) m_scheme = componentOf(base.getScheme());
    if (!m_authorityRaw) {
        if (Component baseAuthority = componentOf(base.getAuthorityRaw())) {
            m_authorityRaw = std::move(baseAuthority);
        }
        if (!m_pathRaw || !startsWithSlash(*m_pathRaw)) {
            m_pathRaw = mergePaths(componentOf(base.getPathRaw()), m_pathRaw);
            // Under an authority a path must begin with '/': "d" against s://h is s://h/d,
            // not s://hd.
            if (m_authorityRaw && m_pathRaw && !startsWithSlash(*m_pathRaw)) {
                m_pathRaw = withoutDotSegments(detail::joinText({"/", *m_pathRaw}));
            }
            splitPath();
        }
        composeSchemeSpecificPart();
        parseAuthority();
        decodeComponents();
    }
    if (m_scheme) m_relative = false;
}

P<IURI> CURI::clone() const {
    return newObject<CURI>(*this);
}

P<IURI> newURIFromText(const String& text) {
    return newObject<CURI>(text);
}

P<IURI> newURI(const String& path) {
    return newObject<CURI>(String(), path, String(), String(), String(), String(), String());
}

std::optional<std::string> uriPathToPOSIXPath(const IURI& uri) {
    // An escaped "/" would become a separator the URI did not have, and name another file.
    if (uri.getPathRaw()->findIgnoreCase("%2F", 0).index != -1) return std::nullopt;
    std::string path = toStdString(uri.getPath());
    if (path.find('\0') != std::string::npos) return std::nullopt;
    return path;
}

}  // namespace tolv
