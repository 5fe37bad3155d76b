// The proxy settings of CFreeDBCommand: the environment's http_proxy and no_proxy, the proxy and
// bypass texts, and the wildcard match of bypass entries.
#include <cstdlib>
#include <cstring>
#include <limits>

#include "foundation/core/QueryInterface.h"
#include "media/freedb/CodePoints.h"
#include "media/freedb/FreeDBCommand.h"

namespace freedb {

using tolv::P;
using tolv::String;

namespace {

constexpr char32_t Star = U'*';

// The value of an environment variable, the lower-case name first; null when unset or empty.
String environmentValue(const char* lowerName, const char* upperName) {
    for (const char* name : {lowerName, upperName}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            return tolv::makeUTF8String(value, static_cast<int>(std::strlen(value)));
        }
    }
    return String();
}

// "host:port": the port is the value of the digits the text after the first ':' begins with,
// 0 when there are none (anything after them is ignored).
void parseHostPort(const std::u32string& text, String& host, std::int32_t& port) {
    const std::size_t colon = text.find(U':');
    host = fromCodePoints(text.substr(0, colon));
    port = 0;
    if (colon == std::u32string::npos) return;
    for (std::size_t i = colon + 1; i < text.size() && text[i] >= U'0' && text[i] <= U'9'; ++i) {
        const std::int32_t digit = static_cast<std::int32_t>(text[i] - U'0');
        // A port this large is no port; keep the largest value rather than overflow.
        if (port > (std::numeric_limits<std::int32_t>::max() - digit) / 10) {
            port = std::numeric_limits<std::int32_t>::max();
            return;
        }
        port = port * 10 + digit;
    }
}

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

std::u32string trimmed(const std::u32string& text) {
    std::size_t start = 0;
    std::size_t end = text.size();
    while (start < end && isSpace(text[start])) ++start;
    while (end > start && isSpace(text[end - 1])) --end;
    return text.substr(start, end - start);
}

bool equalsHttp(const std::u32string& scheme) {
    return scheme.size() == 4 && (scheme[0] | 0x20) == U'h' && (scheme[1] | 0x20) == U't' &&
           (scheme[2] | 0x20) == U't' && (scheme[3] | 0x20) == U'p';
}

void appendString(tolv::IArray& array, const String& text) {
    array.add(P<tolv::IBase>(const_cast<tolv::IString*>(text.get())));
}

}  // namespace

void CFreeDBCommand::parseProxyText(const String& text, String& host, std::int32_t& port) {
    host = String::empty();
    port = 0;
    std::u32string chars = codePoints(text);
    chars = chars.substr(0, chars.find(U'\0'));
    std::size_t position = 0;
    while (position < chars.size()) {
        if (chars[position] == U';') {
            ++position;
            continue;
        }
        std::size_t end = chars.find(U';', position);
        if (end == std::u32string::npos) end = chars.size();
        const std::u32string entry = chars.substr(position, end - position);
        position = end;

        const std::size_t equals = entry.find(U'=');
        const std::u32string scheme =
            equals == std::u32string::npos ? std::u32string() : entry.substr(0, equals);
        const std::u32string hostPart =
            equals == std::u32string::npos ? entry : entry.substr(equals + 1);
        if (!scheme.empty() && !equalsHttp(scheme)) continue;
        parseHostPort(hostPart, host, port);
        if (!scheme.empty()) return;
    }
}

P<tolv::IArray> CFreeDBCommand::splitBypassText(const String& text) {
    P<tolv::IArray> pieces = tolv::newArray();
    const std::u32string chars = codePoints(text);
    std::size_t position = 0;
    while (position < chars.size()) {
        std::size_t end = chars.find(U';', position);
        if (end == std::u32string::npos) end = chars.size();
        appendString(*pieces, fromCodePoints(chars.substr(position, end - position)));
        position = end;
        while (position < chars.size() && chars[position] == U';') ++position;
    }
    return pieces;
}

void CFreeDBCommand::parseProxyVariable(const String& value, String& host, std::int32_t& port) {
    host = String::empty();
    port = 0;
    std::u32string text = trimmed(codePoints(value));
    const std::size_t schemeEnd = text.find(U"://");
    if (schemeEnd != std::u32string::npos) {
        // Only a proxy spoken to in plain HTTP can carry this client's requests.
        if (!equalsHttp(text.substr(0, schemeEnd))) return;
        text = text.substr(schemeEnd + 3);
    }
    text = text.substr(0, text.find(U'/'));
    const std::size_t at = text.rfind(U'@');
    if (at != std::u32string::npos) text = text.substr(at + 1);
    parseHostPort(text, host, port);
}

P<tolv::IArray> CFreeDBCommand::parseNoProxyVariable(const String& value) {
    P<tolv::IArray> patterns = tolv::newArray();
    const std::u32string chars = codePoints(value);
    std::size_t position = 0;
    while (position <= chars.size()) {
        std::size_t end = chars.find(U',', position);
        if (end == std::u32string::npos) end = chars.size();
        std::u32string name = trimmed(chars.substr(position, end - position));
        position = end + 1;
        if (name == U"*" || name == U"<local>") {
            appendString(*patterns, fromCodePoints(name));
            continue;
        }
        if (!name.empty() && name[0] == U'.') name.erase(0, 1);
        if (name.empty()) continue;
        appendString(*patterns, fromCodePoints(name));
        appendString(*patterns, fromCodePoints(U"*." + name));
    }
    return patterns;
}

void CFreeDBCommand::readProxySettings() {
    const String value = environmentValue("http_proxy", "HTTP_PROXY");
    if (value->isNull()) return;
    String host;
    std::int32_t port = 0;
    parseProxyVariable(value, host, port);
    if (host->isEmpty()) return;
    proxyHost = host;
    proxyPort = port == 0 ? 80 : port;
    const String bypass = environmentValue("no_proxy", "NO_PROXY");
    if (!bypass->isNull()) proxyBypass = parseNoProxyVariable(bypass);
}

bool CFreeDBCommand::isProxyBypassed(const String& host) const {
    for (std::int32_t i = 0; i < proxyBypass->getCount(); ++i) {
        const P<tolv::IString> entry = tolv::queryInterface<tolv::IString>(proxyBypass->get(i));
        const String pattern = entry ? String(entry) : String();
        if (codePoints(pattern) == U"<local>") {
            if (codePoints(host).find(U'.') == std::u32string::npos) return true;
        } else if (matchWildcard(host, pattern)) {
            return true;
        }
    }
    return false;
}

bool CFreeDBCommand::matchWildcard(const String& text, const String& pattern) {
    const std::u32string t = lowerCodePoints(text);
    const std::u32string p = lowerCodePoints(pattern);
    const std::size_t n = t.size();
    const std::size_t m = p.size();
    // Greedy matching that returns to the latest '*' on a mismatch: the earlier ones can never
    // do better, so the work stays within length times length.
    std::size_t i = 0;
    std::size_t j = 0;
    bool haveStar = false;
    std::size_t starText = 0;
    std::size_t starPattern = 0;
    for (;;) {
        if (j < m && p[j] == Star) {
            std::size_t k = j;
            while (k < m && p[k] == Star) ++k;
            // A single '*' at the end takes the rest of the text; a longer run needs a character
            // left for its first '*', and a later position cannot help either.
            if (k == m) return k - j == 1 || i < n;
            // The rest of the pattern is only ever tried from positions inside the text.
            if (i >= n) return false;
            haveStar = true;
            starText = i;
            starPattern = k;
            j = k;
            continue;
        }
        if (j == m) {
            if (i == n) return true;
        } else if (i < n && (p[j] == t[i] || p[j] == U'?')) {
            ++i;
            ++j;
            continue;
        }
        if (!haveStar || ++starText >= n) return false;
        i = starText;
        j = starPattern;
    }
}

}  // namespace freedb
