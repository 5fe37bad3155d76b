// Reads arbitrary text as the client's proxy settings: the proxy text, the bypass text and the
// environment's http_proxy and no_proxy forms, and as a host name and a bypass pattern for the
// wildcard match, which must agree with a memoised form of the rule's plain recursion.
//
// Input: UTF-8 text (bytes that hold no character are skipped); a NUL byte separates the host
// name from the pattern.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/core/QueryInterface.h"
#include "foundation/core/UnicodeTables.h"
#include "fuzz/FuzzCheck.h"
#include "media/freedb/FreeDBCommand.h"

namespace {

using namespace tolv;
using freedb::CFreeDBCommand;

constexpr fuzzcheck::Checker check("CD-database proxy");

std::u32string lowered(const String& text) {
    std::u32string result;
    StringPosition position;
    for (int i = 0; i < text->getLength(); ++i) {
        result.push_back(static_cast<char32_t>(UnicodeToLower(text->nextChar(position))));
    }
    return result;
}

// The rule's recursion with each (text position, pattern position) answered once.
class Reference {
public:
    Reference(std::u32string text, std::u32string pattern)
        : t(std::move(text)), p(std::move(pattern)), memo((t.size() + 1) * (p.size() + 1), -1) {}

    bool match(std::size_t i, std::size_t j) {
        signed char& known = memo[i * (p.size() + 1) + j];
        if (known < 0) known = compute(i, j) ? 1 : 0;
        return known == 1;
    }

private:
    bool compute(std::size_t i, std::size_t j) {
        if (j == p.size()) return i == t.size();
        if (p[j] != U'*') {
            return i < t.size() && (p[j] == t[i] || p[j] == U'?') && match(i + 1, j + 1);
        }
        if (j + 1 == p.size()) return true;
        for (std::size_t k = i; k < t.size(); ++k) {
            if (match(k, j + 1)) return true;
        }
        return false;
    }

    std::u32string t;
    std::u32string p;
    std::vector<signed char> memo;
};

bool holdsNoSemicolon(const String& text) {
    return toStdString(text).find(';') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const String text = makeUTF8String(bytes.data(), static_cast<int>(bytes.size()));

    String host;
    std::int32_t port = -1;
    CFreeDBCommand::parseProxyText(text, host, port);
    check(port >= 0, "a proxy text's port is not negative");
    check(holdsNoSemicolon(host), "a proxy host holds no ';'");
    CFreeDBCommand::parseProxyVariable(text, host, port);
    check(port >= 0, "a variable's port is not negative");
    check(toStdString(host).find_first_of("@/") == std::string::npos, "a bare host name");

    const P<IArray> pieces = CFreeDBCommand::splitBypassText(text);
    for (std::int32_t i = 0; i < pieces->getCount(); ++i) {
        const P<IString> piece = queryInterface<IString>(pieces->get(i));
        check(piece && holdsNoSemicolon(String(piece)), "bypass pieces are strings without ';'");
    }
    const P<IArray> patterns = CFreeDBCommand::parseNoProxyVariable(text);
    for (std::int32_t i = 0; i < patterns->getCount(); ++i) {
        const P<IString> pattern = queryInterface<IString>(patterns->get(i));
        check(pattern && !pattern->isEmpty(), "no_proxy patterns are not empty");
        check(toStdString(String(pattern)).find(',') == std::string::npos, "no ',' in a pattern");
    }

    const std::size_t split = bytes.find('\0');
    if (split == std::string::npos) return 0;
    const String name = makeUTF8String(bytes.data(), static_cast<int>(split));
    const String pattern =
        makeUTF8String(bytes.data() + split + 1, static_cast<int>(bytes.size() - split - 1));
    Reference reference(lowered(name), lowered(pattern));
    check(CFreeDBCommand::matchWildcard(name, pattern) == reference.match(0, 0),
          "the wildcard match follows the rule");
    return 0;
}
