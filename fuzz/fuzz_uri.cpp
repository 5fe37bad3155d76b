// Feeds arbitrary text to the URI parser, resolver and escaping, read as UTF-8 and as Latin-1.
// A parsed URI's text parses into the same URI again; resolving one input line against another
// never crashes and gives an absolute URI when the base has a scheme; decoding undoes escaping
// with every component's rules. Every getter and derived text is taken once, so a fault anywhere
// in them shows under the sanitizers.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "foundation/core/URI.h"
#include "foundation/core/URIEscaping.h"

namespace {

using namespace tolv;

void check(bool condition, const char* what, const String& text) {
    if (condition) return;
    std::fprintf(stderr, "URI check failed: %s (text: %s)\n", what, toStdString(text).c_str());
    std::abort();
}

// Null and empty told apart, then the characters.
std::string form(const String& s) {
    return s->isNull() ? std::string("<null>") : "=" + toStdString(s);
}

// Every component of a URI in one string, for comparing two URIs.
std::string components(const IURI& uri) {
    std::string all;
    for (const String& s : {uri.getScheme(),
                            uri.getSchemeSpecificPartRaw(),
                            uri.getSchemeSpecificPart(),
                            uri.getAuthorityRaw(),
                            uri.getAuthority(),
                            uri.getUserInfoRaw(),
                            uri.getUserInfo(),
                            uri.getHost(),
                            uri.getPortText(),
                            uri.getPathRaw(),
                            uri.getPath(),
                            uri.getFileNameRaw(),
                            uri.getFileName(),
                            uri.getNameRaw(),
                            uri.getName(),
                            uri.getFileExtensionRaw(),
                            uri.getFileExtension(),
                            uri.getFolderRaw(),
                            uri.getFolder(),
                            uri.getQueryRaw(),
                            uri.getQuery(),
                            uri.getFragmentRaw(),
                            uri.getFragment()}) {
        all += form(s);
        all += '\x01';
    }
    all += std::to_string(uri.getPort());
    all += uri.isRelative() ? 'r' : 'a';
    all += uri.isHierarchical() ? 'h' : 'o';
    return all;
}

// The derived operations, for the sanitizers; the ones with a contract are checked.
void exercise(const IURI& uri, const String& text) {
    if (const P<IURI> parent = uri.getParent()) {
        check(!parent->hasQuery() && !parent->hasFragment(), "parent keeps no query", text);
    }
    uri.getQueryParameter("a");
    uri.isExtension(".txt");
    uri.isFolder();
    uri.isEmpty();
    uri.isScheme("file");
    const String ascii = uri.toASCIIString();
    for (int i = 0; i < ascii->getByteSize(); ++i) {
        check(ascii->getData()[i] < 0x80, "toASCIIString is ASCII", text);
    }
    const std::string display = toStdString(uri.toDisplayString());
    check(display.size() <= toStdString(uri.toString()).size(), "display text is no longer", text);
    if (const auto path = uriPathToPOSIXPath(uri)) {
        check(path->find('\0') == std::string::npos, "no NUL in a POSIX path", text);
    }
}

void checkParse(const String& text) {
    const P<IURI> uri = newURIFromText(text);
    const String written = uri->toString();
    const P<IURI> again = newURIFromText(written);
    check(toStdString(again->toString()) == toStdString(written), "text is stable", text);
    check(components(*again) == components(*uri), "components are stable", text);
    // Parsing decodes the whole text once and cuts the decoded components from it; resolving a
    // relative URI without authority decodes every component on its own. Resolving against the
    // empty URI changes nothing else, so both ways must give the same components.
    if (uri->isRelative() && !uri->hasAuthority() && (uri->hasPath() || uri->hasQuery())) {
        const P<IURI> resolved = newURIFromText(text);
        resolved->resolve(*newObject<CURI>());
        check(components(*resolved) == components(*uri), "decoding routes agree", text);
    }
    exercise(*uri, text);
}

void checkResolve(const String& baseText, const String& relativeText) {
    const P<IURI> base = newURIFromText(baseText);
    const P<IURI> uri = newURIFromText(relativeText);
    const bool wasRelative = uri->isRelative();
    uri->resolve(*base);
    if (wasRelative && base->hasScheme()) {
        check(!uri->isRelative(), "absolute after resolve", relativeText);
    }
    if (!wasRelative) {
        check(components(*uri) == components(*newURIFromText(relativeText)),
              "an absolute URI is not changed", relativeText);
    }
    // A URI without authority takes the base's, split and decoded anew.
    const P<IURI> original = newURIFromText(relativeText);
    if (wasRelative && !original->hasAuthority() && (original->hasPath() || original->hasQuery())) {
        for (auto get : {&IURI::getAuthorityRaw, &IURI::getAuthority, &IURI::getUserInfoRaw,
                         &IURI::getUserInfo, &IURI::getHost, &IURI::getPortText}) {
            check(form(((*uri).*get)()) == form(((*base).*get)()), "authority from the base",
                  relativeText);
        }
        check(uri->getPort() == base->getPort(), "port from the base", relativeText);
    }
    exercise(*uri, relativeText);
}

// The characters of a text; bytes of UTF-8 text that form no character are not part of it.
std::string characters(const String& s) {
    return toStdString(toUTF32String(s));
}

void checkEscaping(const String& text) {
    for (const char* allowed :
         {"", UserInfoAllowedChars, PathAllowedChars, QueryAllowedChars, FragmentAllowedChars}) {
        const String escaped = escapeComponent(text, allowed);
        check(characters(percentDecode(escaped, 0)) == characters(text), "decode(escape(x)) == x",
              text);
    }
    const String ascii = escapeNonASCII(text);
    for (int i = 0; i < ascii->getByteSize(); ++i) {
        check(ascii->getData()[i] < 0x80, "escapeNonASCII is ASCII", text);
    }
    percentDecode(text, 128);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    const int length = static_cast<int>(size);
    for (const String& text : {makeUTF8String(bytes, length), makeLatin1String(bytes, length)}) {
        checkParse(text);
        checkEscaping(text);
    }
    // Two lines: a base and a URI to resolve against it.
    std::size_t split = 0;
    while (split < size && data[split] != '\n') ++split;
    const String base = makeUTF8String(bytes, static_cast<int>(split));
    const String relative =
        split < size ? makeUTF8String(bytes + split + 1, length - static_cast<int>(split) - 1)
                     : String::empty();
    checkResolve(base, relative);
    checkResolve(relative, base);
    return 0;
}
