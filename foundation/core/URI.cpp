#include "foundation/core/URI.h"

#include <cstring>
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
Component decodedForm(const Component& raw) {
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

// The port number of the characters: the common short run of ASCII digits is read in place,
// anything else by the full rules.
template <class Ch>
std::int32_t portNumberAt(const Ch* s, int n) {
    if (n >= 1 && n <= 5) {
        std::uint32_t value = 0;
        int i = 0;
        for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i) {
            value = value * 10 + static_cast<std::uint32_t>(s[i] - '0');
        }
        if (i == n) return value <= MaxPort ? static_cast<std::int32_t>(value) : -1;
    }
    return portNumberOf(String(detail::makeURIString(s, n)));
}

bool isLatin1OrUTF8(const IString& text) {
    const int encoding = text.getEncodingId();
    return encoding == EncodingLatin1 || encoding == EncodingUTF8;
}

}  // namespace

CURI::Held::Held(const Held& other) : m_string(other.peek()) {
    if (const IString* string = peek(); holdsReference(string)) string->addRef();
}

CURI::Held& CURI::Held::operator=(const Held& other) {
    if (this == &other) return *this;
    const IString* string = other.peek();
    if (holdsReference(string)) {
        reset(Component(string));
    } else {
        clear();
        m_string.store(string, std::memory_order_release);
    }
    return *this;
}

CURI::Held::~Held() {
    if (const IString* string = peek(); holdsReference(string)) string->release();
}

Component CURI::Held::publish(Component made) const {
    const IString* held = nullptr;
    if (!made) return made;
    if (m_string.compare_exchange_strong(held, made.get(), std::memory_order_acq_rel,
                                         std::memory_order_acquire)) {
        made->addRef();  // the reference that m_string now holds
        return made;
    }
    return Component(held);
}

void CURI::Held::publishSameMark() const {
    const IString* held = nullptr;
    m_string.compare_exchange_strong(held, sameMark(), std::memory_order_acq_rel,
                                     std::memory_order_acquire);
}

// Only a URI's maker changes it, while no one else reads it: no atomic exchange is needed.
void CURI::Held::reset(Component string) {
    const IString* old = m_string.load(std::memory_order_relaxed);
    if (!old && !string) return;
    m_string.store(string.detach(), std::memory_order_release);
    if (holdsReference(old)) old->release();
}

Component CURI::Form::get(const Component& text) const {
    if (const IString* made = m_held.peek()) return Component(made);
    if (!m_cut.present()) return Component();
    return m_held.publish(
        detail::sliceText(*text, m_cut.begin, m_cut.end, m_cut.beginByte, m_cut.endByte));
}

void CURI::Form::setRaw(Component string) {
    m_held.reset(std::move(string));
    m_cut = Cut();
}

Component CURI::Twin::decoded(const Component& text, const Byte* textBytes) const {
    const IString* made = m_decoded.peek();
    if (made == Held::sameMark()) return m_raw.get(text);
    if (made) return Component(made);
    if (m_decodedGiven) return Component();
    // A cut of a text of one-byte characters is decoded from those bytes, without a string of
    // its own; most cuts hold no escape and no dot segment, which tells at once.
    Component raw;
    Component changed;
    if (const Cut& cut = m_raw.cut(); textBytes && cut.present()) {
        const Byte* s = textBytes + cut.beginByte;
        const int n = cut.endByte - cut.beginByte;
        const bool hasEscape = n > 0 && std::memchr(s, '%', static_cast<std::size_t>(n));
        if (!hasEscape && (m_decoding != Decoding::Path || !hasDotSegment(s, n))) {
            m_decoded.publishSameMark();
            return m_raw.get(text);
        }
        if (hasEscape) changed = detail::decodedOrNull(s, n, 0);
    } else {
        raw = m_raw.get(text);
        if (!raw) return raw;
        changed = decodedChange(raw);
    }
    // Escaped dots ("%2E%2E") become segments only once decoded, so the decoded path loses its
    // dot segments after decoding.
    if (m_decoding == Decoding::Path) {
        Component dotless = withoutDotSegmentsOrNull(changed ? *changed : *m_raw.get(text));
        if (dotless) changed = std::move(dotless);
    }
    if (!changed) {
        m_decoded.publishSameMark();
        return m_raw.get(text);
    }
    return m_decoded.publish(std::move(changed));
}

void CURI::Twin::setRaw(Component raw) {
    m_raw.setRaw(std::move(raw));
    decodeFromRaw();
}

void CURI::Twin::setCut(Cut cut) {
    m_raw.setCut(cut);
    decodeFromRaw();
}

void CURI::Twin::setDecoded(Component decoded) {
    m_decoded.reset(std::move(decoded));
    m_decodedGiven = true;
}

void CURI::Twin::decodeFromRaw() {
    m_decoded.clear();
    m_decodedGiven = false;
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
    m_scheme.setRaw(componentOf(scheme));
    m_relative = !m_scheme.present();
    m_hierarchical = true;
    const Component userInfoRaw = escaped(userInfo, UserInfoAllowedChars);
    const Component hostText = componentOf(host);
    const Component port = componentOf(portText);
    if (port) m_port = requirePortNumber(String(port));
    m_userInfo.setRaw(userInfoRaw);
    m_host.setRaw(hostText);
    m_portText.setRaw(port);
    if (userInfoRaw || hostText || port) {
        detail::TextJoiner authority;
        if (userInfoRaw) {
            authority.add(userInfoRaw);
            authority.add("@");
        }
        authority.add(hostText);
        authority.add(":", port);
        m_authority.setRaw(authority.finish());
    }
    if (!path->isNull()) {
        // With a host, the path must begin with '/' or the text would run host and path together.
        const String rooted =
            hostText && !startsWithSlash(*path) ? String(detail::joinText({"/", *path})) : path;
        m_path.setRaw(withoutDotSegments(escaped(rooted, PathAllowedChars)));
        splitPath();
    }
    m_query.setRaw(escaped(query, QueryAllowedChars));
    m_fragment.setRaw(escaped(fragment, FragmentAllowedChars));
    composeSchemeSpecificPart();
}

CURI::CURI(const IURI& other) {
    assign(other);
}

CURI::CURI(const CURI& other) = default;

CURI::~CURI() = default;

// Only finds where each component lies; their strings are made when they are asked for.
void CURI::parse(const URIText& chars) {
    m_text = Component(&chars.text());
    m_textIsURI = true;
    m_textIsBytes = chars.visit([](const auto* s, int) { return sizeof(*s) == 1; });
    chars.visit([&](const auto* s, int n) {
        const TextRanges r = parseRanges(s, n);
        // A range of the characters from `from` on, as a cut of the text.
        auto placeFrom = [&](int from) {
            return [&chars, from](auto& form, Range range) {
                if (!range.present()) return;
                const int begin = range.begin + from;
                const int end = range.end + from;
                form.setCut({begin, end, chars.byteOffset(begin), chars.byteOffset(end)});
            };
        };
        auto place = placeFrom(0);
        place(m_scheme, r.scheme);
        place(m_ssp, r.ssp);
        place(m_authority, r.authority);
        place(m_path, r.path);
        place(m_query, r.query);
        place(m_fragment, r.fragment);
        m_relative = r.relative;
        m_hierarchical = r.hierarchical;
        if (r.authority.present()) {
            const int from = r.authority.begin;
            setAuthorityParts(s + from, splitAuthority(s + from, r.authority.end - from),
                              placeFrom(from));
        }
        if (r.path.present()) {
            const int from = r.path.begin;
            setPathParts(splitPathRanges(s + from, r.path.end - from), placeFrom(from));
        }
    });
}

template <class Ch, class Ranges, class Place>
void CURI::setAuthorityParts(const Ch* s, const Ranges& parts, Place&& place) {
    m_port = -1;
    if (parts.portText.present()) {
        m_port = portNumberAt(s + parts.portText.begin, parts.portText.end - parts.portText.begin);
        if (m_port < 0) return;
    }
    place(m_userInfo, parts.userInfo);
    place(m_host, parts.host);
    place(m_portText, parts.portText);
}

template <class Ranges, class Place>
void CURI::setPathParts(const Ranges& parts, Place&& place) {
    place(m_fileName, parts.fileName);
    // The name of a file is its file name: one string serves both.
    if (parts.name == parts.fileName) {
        m_name = m_fileName;
    } else {
        place(m_name, parts.name);
    }
    place(m_extension, parts.extension);
    place(m_folder, parts.folder);
}

namespace {

// Puts ranges of a laid-out text into forms as strings of their own.
auto placeSlices(const URIText& chars) {
    return [&chars](auto& form, Range range) {
        form.setRaw(range.present() ? chars.slice(range.begin, range.end) : Component());
    };
}

}  // namespace

void CURI::parseAuthority() {
    m_userInfo.setRaw(Component());
    m_host.setRaw(Component());
    m_portText.setRaw(Component());
    m_port = -1;
    const Component authority = raw(m_authority);
    if (!authority) return;
    const URIText chars(*authority);
    chars.visit([&](const auto* s, int n) {
        setAuthorityParts(s, splitAuthority(s, n), placeSlices(chars));
    });
}

void CURI::splitPath() {
    m_fileName.setRaw(Component());
    m_name.setRaw(Component());
    m_extension.setRaw(Component());
    m_folder.setRaw(Component());
    const Component path = raw(m_path);
    if (!path) return;
    const URIText chars(*path);
    chars.visit(
        [&](const auto* s, int n) { setPathParts(splitPathRanges(s, n), placeSlices(chars)); });
}

void CURI::decodeComponents() {
    for (Twin* twin : {&m_ssp, &m_authority, &m_userInfo, &m_path, &m_fileName, &m_name,
                       &m_extension, &m_folder, &m_query, &m_fragment}) {
        twin->decodeFromRaw();
    }
}

void CURI::composeSchemeSpecificPart() {
    const Component authority = raw(m_authority);
    const Component path = raw(m_path);
    const Component query = raw(m_query);
    const Component fragment = raw(m_fragment);
    detail::TextJoiner ssp;
    ssp.add("//", authority);
    ssp.add(path);
    ssp.add("?", query);
    ssp.add("#", fragment);
    m_ssp.setRaw(ssp.finish());
}

void CURI::assign(const IURI& other) {
    // The text parsed last stays: components of it may still be wanted (resolve keeps a
    // fragment across this).
    m_textIsURI = false;
    m_scheme.setRaw(componentOf(other.getScheme()));
    m_ssp.setRaw(componentOf(other.getSchemeSpecificPartRaw()));
    m_ssp.setDecoded(componentOf(other.getSchemeSpecificPart()));
    m_authority.setRaw(componentOf(other.getAuthorityRaw()));
    m_authority.setDecoded(componentOf(other.getAuthority()));
    m_userInfo.setRaw(componentOf(other.getUserInfoRaw()));
    m_userInfo.setDecoded(componentOf(other.getUserInfo()));
    m_host.setRaw(componentOf(other.getHost()));
    m_portText.setRaw(componentOf(other.getPortText()));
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
    const Component scheme = get(m_scheme);
    const Component path = raw(m_path);
    const Component query = raw(m_query);
    const Component fragment = raw(m_fragment);
    detail::TextJoiner text;
    if (scheme) {
        text.add(scheme);
        text.add(":");
    }
    text.add("//", authorityRaw);
    text.add(path);
    text.add("?", query);
    text.add("#", fragment);
    return String(text.finish());
}

String CURI::toString() const {
    // Parsing puts every character of the text into exactly one of the components that make
    // up the URI's text, so an unchanged URI's text is the one it was parsed from.
    if (m_textIsURI && isLatin1OrUTF8(*m_text)) return String(m_text);
    return composeText(raw(m_authority));
}

String CURI::toASCIIString() const {
    const String text = toString();
    Component ascii = detail::asciiEscapedOrNull(*text);
    return ascii ? String(std::move(ascii)) : text;
}

String CURI::toDisplayString() const {
    // Cut from the authority as written: a URI whose port was rejected has no user info
    // component, yet its authority still holds the password.
    const Component authority = raw(m_authority);
    if (!authority) return toString();
    const URIText chars(*authority);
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
    if (m_scheme.present() || m_userInfo.hasRaw() || m_host.present() || m_portText.present() ||
        m_query.hasRaw() || m_fragment.hasRaw()) {
        return false;
    }
    return !m_path.hasRaw() || raw(m_path)->isEmpty();
}

bool CURI::isFolder() const {
    const Component path = decoded(m_path);
    return path && endsWithSlash(*path);
}

bool CURI::isScheme(const String& name) const {
    const Component scheme = get(m_scheme);
    return scheme && scheme->equalsIgnoreCase(*name, 0, -1);
}

bool CURI::isExtension(const String& name) const {
    const Component extension = decoded(m_extension);
    if (!extension) return name->isEmpty();
    return extension->equalsIgnoreCase(*name, 0, -1);
}

bool CURI::hasScheme() const {
    return m_scheme.present();
}

String CURI::getScheme() const {
    return String(get(m_scheme));
}

String CURI::getSchemeSpecificPart() const {
    return String(decoded(m_ssp));
}

String CURI::getSchemeSpecificPartRaw() const {
    return String(raw(m_ssp));
}

bool CURI::hasAuthority() const {
    return m_authority.hasDecoded();
}

String CURI::getAuthority() const {
    return String(decoded(m_authority));
}

String CURI::getAuthorityRaw() const {
    return String(raw(m_authority));
}

bool CURI::hasUserInfo() const {
    return m_userInfo.hasDecoded();
}

String CURI::getUserInfo() const {
    return String(decoded(m_userInfo));
}

String CURI::getUserInfoRaw() const {
    return String(raw(m_userInfo));
}

bool CURI::hasHost() const {
    return m_host.present();
}

String CURI::getHost() const {
    return String(get(m_host));
}

bool CURI::hasPort() const {
    return m_portText.present();
}

String CURI::getPortText() const {
    return String(get(m_portText));
}

bool CURI::hasPath() const {
    return m_path.hasDecoded();
}

String CURI::getPath() const {
    return String(decoded(m_path));
}

String CURI::getPathRaw() const {
    return String(raw(m_path));
}

bool CURI::hasFileName() const {
    return m_fileName.hasDecoded();
}

String CURI::getFileName() const {
    return String(decoded(m_fileName));
}

String CURI::getFileNameRaw() const {
    return String(raw(m_fileName));
}

bool CURI::hasName() const {
    return m_name.hasDecoded();
}

String CURI::getName() const {
    return String(decoded(m_name));
}

String CURI::getNameRaw() const {
    return String(raw(m_name));
}

bool CURI::hasFileExtension() const {
    return m_extension.hasDecoded();
}

String CURI::getFileExtension() const {
    return String(decoded(m_extension));
}

String CURI::getFileExtensionRaw() const {
    return String(raw(m_extension));
}

bool CURI::hasFolder() const {
    return m_folder.hasDecoded();
}

String CURI::getFolder() const {
    return String(decoded(m_folder));
}

String CURI::getFolderRaw() const {
    return String(raw(m_folder));
}

bool CURI::hasQuery() const {
    return m_query.hasDecoded();
}

String CURI::getQuery() const {
    return String(decoded(m_query));
}

String CURI::getQueryRaw() const {
    return String(raw(m_query));
}

bool CURI::hasFragment() const {
    return m_fragment.hasDecoded();
}

String CURI::getFragment() const {
    return String(decoded(m_fragment));
}

String CURI::getFragmentRaw() const {
    return String(raw(m_fragment));
}

P<IURI> CURI::getParent() const {
    if (!m_folder.hasDecoded()) return P<IURI>();
    return newObject<CURI>(String(get(m_scheme)), String(decoded(m_folder)), String(get(m_host)),
                           String(get(m_portText)), String(decoded(m_userInfo)), String(),
                           String());
}

// Parameters are split on the query as written and then decoded, once: an escaped '&' or '='
// belongs to the name or value it stands in, and "%2525" gives "%25", not "%".
String CURI::getQueryParameter(const String& name) const {
    const Component query = raw(m_query);
    if (!query) return String();
    const URIText chars(*query);
    return chars.visit([&](const auto* s, int n) -> String {
        for (int begin = 0; begin <= n;) {
            int end = findFirst(s, begin, n, '&');
            if (end < 0) end = n;
            const int equals = findFirst(s, begin, end, '=');
            if (equals >= 0 &&
                decodedForm(chars.slice(begin, equals))->equalsIgnoreCase(*name, 0, -1)) {
                return String(decodedForm(chars.slice(equals + 1, end)));
            }
            begin = end + 1;
        }
        return String();
    });
}

void CURI::resolve(const IURI& base) {
    if (!m_relative) return;
    m_textIsURI = false;
    if (!m_scheme.present() && !m_authority.hasDecoded() && !m_path.hasDecoded() &&
        !m_query.hasDecoded()) {
        // Only a fragment, or nothing: the base with this fragment (or none).
        const Twin fragment = m_fragment;
        assign(base);
        m_fragment = fragment;
        composeSchemeSpecificPart();
        return;
    }
    if (base.hasScheme()) m_scheme.setRaw(componentOf(base.getScheme()));
    if (!m_authority.hasRaw()) {
        if (Component baseAuthority = componentOf(base.getAuthorityRaw())) {
            m_authority.setRaw(std::move(baseAuthority));
        }
        const Component path = raw(m_path);
        if (!path || !startsWithSlash(*path)) {
            Component merged = mergePaths(componentOf(base.getPathRaw()), path);
            // Under an authority a path must begin with '/': "d" against s://h is s://h/d,
            // not s://hd.
            if (m_authority.hasRaw() && merged && !startsWithSlash(*merged)) {
                merged = withoutDotSegments(detail::joinText({"/", *merged}));
            }
            m_path.setRaw(std::move(merged));
            splitPath();
        }
        composeSchemeSpecificPart();
        parseAuthority();
        decodeComponents();
    }
    if (m_scheme.present()) m_relative = false;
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
