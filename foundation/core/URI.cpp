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

// The path without its dot segments; null when that is the path itself.
Component withoutDotSegmentsOrNull(const IString& path) {
    const URIText chars(path);
    return chars.visit([&](const auto* s, int n) -> Component {
        using Ch = std::remove_cv_t<std::remove_pointer_t<decltype(s)>>;
        if (!hasDotSegment(s, n)) return chars.replacement();
        std::vector<Ch> out;
        removeDotSegmentsInto(s, n, out);
        return detail::makeURIString(out.data(), static_cast<int>(out.size()));
    });
}

// The path without its dot segments; the path itself when it has none.
Component withoutDotSegments(Component path) {
    if (!path) return path;
    Component changed = withoutDotSegmentsOrNull(*path);
    return changed ? changed : path;
}

// The decoded path without its dot segments, as a change of the escaped path `raw` (null when
// it is `raw` itself), from the decoding's change of it.
Component dotlessPathChange(Component decodedChange, const Component& raw) {
    if (!raw) return decodedChange;
    Component dotless = withoutDotSegmentsOrNull(decodedChange ? *decodedChange : *raw);
    return dotless ? dotless : decodedChange;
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

// What decoding changes in an escaped component: null when it has no escapes.
Component decodedChange(const Component& raw) {
    return raw ? detail::decodedOrNull(*raw, 0) : Component();
}

// The decoded twin of an escaped component: the same string when it has no escapes.
Component decoded(const Component& raw) {
    Component changed = decodedChange(raw);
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

void CURI::Twin::setRaw(Component raw) {
    if (m_decodedIsRaw) {
        m_decoded = std::move(m_raw);
        m_decodedIsRaw = false;
    }
    m_raw = std::move(raw);
}

void CURI::Twin::setDecoded(const Component& decoded) {
    m_decodedIsRaw = decoded == m_raw;
    if (m_decodedIsRaw) {
        m_decoded.reset();
    } else {
        m_decoded = decoded;
    }
}

void CURI::Twin::setDecodedChange(Component changed) {
    m_decodedIsRaw = !changed;
    m_decoded = std::move(changed);
}

CURI::CURI() = default;

CURI::CURI(const String& text) {
    // One layout of the text serves the decoding and, when that changes nothing, the parsing.
    const URIText chars(*text);
    const Component decodedText = detail::decodedOrNull(chars, 128);
    if (decodedText) {
        parse(URIText(*decodedText));
    } else {
        parse(chars);
    }
}

CURI::CURI(const String& scheme, const String& path, const String& host, const String& portText,
           const String& userInfo, const String& query, const String& fragment) {
    m_scheme = componentOf(scheme);
    m_relative = !m_scheme;
    m_hierarchical = true;
    m_userInfo.setRaw(escaped(userInfo, UserInfoAllowedChars));
    m_host = componentOf(host);
    m_portText = componentOf(portText);
    if (m_portText) m_port = requirePortNumber(String(m_portText));
    if (m_userInfo.raw() || m_host || m_portText) {
        detail::TextJoiner authority;
        if (m_userInfo.raw()) {
            authority.add(m_userInfo.raw());
            authority.add("@");
        }
        authority.add(m_host);
        authority.add(":", m_portText);
        m_authority.setRaw(authority.finish());
    }
    if (!path->isNull()) {
        // With a host, the path must begin with '/' or the text would run host and path together.
        const String rooted =
            m_host && !startsWithSlash(*path) ? String(detail::joinText({"/", *path})) : path;
        m_path.setRaw(withoutDotSegments(escaped(rooted, PathAllowedChars)));
        splitPath();
    }
    m_query.setRaw(escaped(query, QueryAllowedChars));
    m_fragment.setRaw(escaped(fragment, FragmentAllowedChars));
    composeSchemeSpecificPart();
    decodeComponents();
}

CURI::CURI(const IURI& other) {
    assign(other);
}

CURI::CURI(const CURI& other) = default;

CURI::~CURI() = default;

void CURI::parse(const URIText& chars) {
    Cutter cut(chars);
    DecodedRanges at;
    chars.visit([&](const auto* s, int n) {
        const TextRanges r = parseRanges(s, n);
        m_scheme = cut(r.scheme);
        m_ssp.setRaw(cut(r.ssp));
        m_authority.setRaw(cut(r.authority));
        m_path.setRaw(cut(r.path));
        m_query.setRaw(cut(r.query));
        m_fragment.setRaw(cut(r.fragment));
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
    auto change = [&](const Twin& component, Range range) {
        return component.raw() ? decoding.changedForm(range.begin, range.end) : Component();
    };
    m_ssp.setDecodedChange(change(m_ssp, at.ssp));
    m_authority.setDecodedChange(change(m_authority, at.authority));
    m_userInfo.setDecodedChange(change(m_userInfo, at.userInfo));
    // A path without escapes and dot segments is its own decoded form: the text at hand tells,
    // without a new view of the cut.
    Component pathChange = change(m_path, at.path);
    const bool plainPath = m_path.raw() && !pathChange && chars.visit([&](const auto* s, int) {
        return !hasDotSegment(s + at.path.begin, at.path.end - at.path.begin);
    });
    m_path.setDecodedChange(plainPath ? Component()
                                      : dotlessPathChange(std::move(pathChange), m_path.raw()));
    m_fileName.setDecodedChange(change(m_fileName, at.fileName));
    if (m_name.raw() == m_fileName.raw()) {
        m_name.setDecoded(m_fileName.decoded());
    } else {
        m_name.setDecodedChange(change(m_name, at.name));
    }
    m_extension.setDecodedChange(change(m_extension, at.extension));
    m_folder.setDecodedChange(change(m_folder, at.folder));
    m_query.setDecodedChange(change(m_query, at.query));
    m_fragment.setDecodedChange(change(m_fragment, at.fragment));
}

template <class Cut, class Ranges>
void CURI::setAuthorityParts(Cut& cut, const Ranges& parts) {
    m_userInfo.setRaw(cut(parts.userInfo));
    m_host = cut(parts.host);
    m_portText = cut(parts.portText);
    m_port = -1;
    if (!m_portText) return;
    m_port = portNumberOf(String(m_portText));
    if (m_port < 0) {
        m_userInfo.setRaw(Component());
        m_host.reset();
        m_portText.reset();
    }
}

template <class Cut, class Ranges>
void CURI::setPathParts(Cut& cut, const Ranges& parts) {
    m_fileName.setRaw(cut(parts.fileName));
    m_name.setRaw(cut(parts.name));
    m_extension.setRaw(cut(parts.extension));
    m_folder.setRaw(cut(parts.folder));
}

void CURI::parseAuthority() {
    m_userInfo.setRaw(Component());
    m_host.reset();
    m_portText.reset();
    m_port = -1;
    if (!m_authority.raw()) return;
    const URIText chars(*m_authority.raw());
    Cutter cut(chars);
    chars.visit([&](const auto* s, int n) { setAuthorityParts(cut, splitAuthority(s, n)); });
}

void CURI::splitPath() {
    m_fileName.setRaw(Component());
    m_name.setRaw(Component());
    m_extension.setRaw(Component());
    m_folder.setRaw(Component());
    if (!m_path.raw()) return;
    const URIText chars(*m_path.raw());
    Cutter cut(chars);
    chars.visit([&](const auto* s, int n) { setPathParts(cut, splitPathRanges(s, n)); });
}

void CURI::decodeComponents() {
    m_ssp.setDecodedChange(decodedChange(m_ssp.raw()));
    m_authority.setDecodedChange(decodedChange(m_authority.raw()));
    m_userInfo.setDecodedChange(decodedChange(m_userInfo.raw()));
    // Escaped dots ("%2E%2E") become segments only once decoded, so the decoded path loses its
    // dot segments after decoding.
    m_path.setDecodedChange(dotlessPathChange(decodedChange(m_path.raw()), m_path.raw()));
    m_fileName.setDecodedChange(decodedChange(m_fileName.raw()));
    if (m_name.raw() == m_fileName.raw()) {
        m_name.setDecoded(m_fileName.decoded());
    } else {
        m_name.setDecodedChange(decodedChange(m_name.raw()));
    }
    m_extension.setDecodedChange(decodedChange(m_extension.raw()));
    m_folder.setDecodedChange(decodedChange(m_folder.raw()));
    m_query.setDecodedChange(decodedChange(m_query.raw()));
    m_fragment.setDecodedChange(decodedChange(m_fragment.raw()));
}

void CURI::composeSchemeSpecificPart() {
    detail::TextJoiner ssp;
    ssp.add("//", m_authority.raw());
    ssp.add(m_path.raw());
    ssp.add("?", m_query.raw());
    ssp.add("#", m_fragment.raw());
    m_ssp.setRaw(ssp.finish());
}

void CURI::assign(const IURI& other) {
    m_scheme = componentOf(other.getScheme());
    m_ssp.setRaw(componentOf(other.getSchemeSpecificPartRaw()));
    m_ssp.setDecoded(componentOf(other.getSchemeSpecificPart()));
    m_authority.setRaw(componentOf(other.getAuthorityRaw()));
    m_authority.setDecoded(componentOf(other.getAuthority()));
    m_userInfo.setRaw(componentOf(other.getUserInfoRaw()));
    m_userInfo.setDecoded(componentOf(other.getUserInfo()));
    m_host = componentOf(other.getHost());
    m_portText = componentOf(other.getPortText());
    m_port = other.getPort();
    m_path.setRaw(componentOf(other.getPathRaw()));
    m_path.setDecoded(componentOf(other.getPath()));
    m_fileName.setRaw(componentOf(other.getFileNameRaw()));
    m_fileName.setDecoded(componentOf(other.getFileName()));
    m_name.setRaw(componentOf(other.getNameRaw()));
    m_name.setDecoded(componentOf(other.getName()));
    m_extension.setRaw(componentOf(other.getFileExtensionRaw()));
    m_extension.setDecoded(componentOf(other.getFileExtension()));
    m_folder.setRaw(componentOf(other.getFolderRaw()));
    m_folder.setDecoded(componentOf(other.getFolder()));
    m_query.setRaw(componentOf(other.getQueryRaw()));
    m_query.setDecoded(componentOf(other.getQuery()));
    m_fragment.setRaw(componentOf(other.getFragmentRaw()));
    m_fragment.setDecoded(componentOf(other.getFragment()));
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
    text.add(m_path.raw());
    text.add("?", m_query.raw());
    text.add("#", m_fragment.raw());
    return String(text.finish());
}

String CURI::toString() const {
    return composeText(m_authority.raw());
}

String CURI::toASCIIString() const {
    const String text = toString();
    Component ascii = detail::asciiEscapedOrNull(*text);
    return ascii ? String(std::move(ascii)) : text;
}

String CURI::toDisplayString() const {
    if (!m_authority.raw()) return toString();
    // Cut from the authority as written: a URI whose port was rejected has no user info
    // component, yet its authority still holds the password.
    const URIText chars(*m_authority.raw());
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
    return !m_scheme && !m_userInfo.raw() && !m_host && !m_portText && !m_query.raw() &&
           !m_fragment.raw() && (!m_path.raw() || m_path.raw()->isEmpty());
}

bool CURI::isFolder() const {
    const Component& path = m_path.decoded();
    return path && endsWithSlash(*path);
}

bool CURI::isScheme(const String& name) const {
    return m_scheme && m_scheme->equalsIgnoreCase(*name, 0, -1);
}

bool CURI::isExtension(const String& name) const {
    const Component& extension = m_extension.decoded();
    if (!extension) return name->isEmpty();
    return extension->equalsIgnoreCase(*name, 0, -1);
}

P<IURI> CURI::getParent() const {
    if (!m_folder.decoded()) return P<IURI>();
    return newObject<CURI>(String(m_scheme), String(m_folder.decoded()), String(m_host),
                           String(m_portText), String(m_userInfo.decoded()), String(), String());
}

// Parameters are split on the query as written and then decoded, once: an escaped '&' or '='
// belongs to the name or value it stands in, and "%2525" gives "%25", not "%".
String CURI::getQueryParameter(const String& name) const {
    if (!m_query.raw()) return String();
    const URIText chars(*m_query.raw());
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
    if (!m_scheme && !m_authority.decoded() && !m_path.decoded() && !m_query.decoded()) {
        // Only a fragment, or nothing: the base with this fragment (or none).
        Twin fragment = m_fragment;
        assign(base);
        m_fragment = std::move(fragment);
        composeSchemeSpecificPart();
        m_ssp.setDecodedChange(decodedChange(m_ssp.raw()));
        return;
    }
    if (base.hasScheme()) m_scheme = componentOf(base.getScheme());
    if (!m_authority.raw()) {
        if (Component baseAuthority = componentOf(base.getAuthorityRaw())) {
            m_authority.setRaw(std::move(baseAuthority));
        }
        if (!m_path.raw() || !startsWithSlash(*m_path.raw())) {
            m_path.setRaw(mergePaths(componentOf(base.getPathRaw()), m_path.raw()));
            // Under an authority a path must begin with '/': "d" against s://h is s://h/d,
            // not s://hd.
            if (m_authority.raw() && m_path.raw() && !startsWithSlash(*m_path.raw())) {
                m_path.setRaw(withoutDotSegments(detail::joinText({"/", *m_path.raw()})));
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
