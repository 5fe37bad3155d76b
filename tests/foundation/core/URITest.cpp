/*
 * Checks how URIs are parsed, composed from parts, resolved, copied and shown, seen through their
 * getters. Most tests walk a table of C strings, turn each row into a URI with parse or fromParts,
 * and compare the getters' results as optional strings, so that an absent component and an empty
 * one stay different. Two checks recur: expectDecodedTwins ties decoded getters to their raw ones,
 * and a fresh parse of toString must give the same components again. The later tests use
 * allComponents to ask for the components in a chosen order, from several threads and from several
 * kinds of string, because none of that may show in the results.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/core/Exception.h"
#include "foundation/core/StringKinds.h"
#include "foundation/core/URI.h"
#include "foundation/core/URIEscaping.h"

namespace tolv {
namespace {

// A component as the test sees it: no value for an absent (null) string.
std::optional<std::string> text(const String& s) {
    if (s->isNull()) return std::nullopt;
    return toStdString(s);
}

// The counterpart of text() for table entries: a row written with absent matches a null String,
// and "" matches an empty one. The null check has to come first, since a std::string must not be
// built from a null pointer.
std::optional<std::string> expected(const char* s) {
    if (!s) return std::nullopt;
    return std::string(s);
}

constexpr const char* absent = nullptr;

// The text goes in without a length, so it ends at its first NUL. A URI with a real NUL inside has
// to be built another way, as the last test does.
P<IURI> parse(const char* utf8) {
    return newURIFromText(makeUTF8String(utf8, -1));
}

// Every decoded component is the decoding of its escaped twin (the path also loses its dot
// segments, which none of the texts checked this way has in decoded form).
void expectDecodedTwins(const IURI& uri) {
    const std::pair<String, String> twins[] = {
        {uri.getSchemeSpecificPartRaw(), uri.getSchemeSpecificPart()},
        {uri.getAuthorityRaw(), uri.getAuthority()},
        {uri.getUserInfoRaw(), uri.getUserInfo()},
        {uri.getFileNameRaw(), uri.getFileName()},
        {uri.getNameRaw(), uri.getName()},
        {uri.getFileExtensionRaw(), uri.getFileExtension()},
        {uri.getFolderRaw(), uri.getFolder()},
        {uri.getQueryRaw(), uri.getQuery()},
        {uri.getFragmentRaw(), uri.getFragment()},
    };
    // Absence is compared too: a null raw part must decode to null and have a null twin. The
    // message after << is built only when the comparison fails.
    for (const auto& [raw, decoded] : twins) {
        EXPECT_EQ(text(percentDecode(raw, 0)), text(decoded)) << "raw: " << toStdString(raw);
    }
}

// Most of the escapes hide a delimiter, such as %2F in a path, %26 in a query and %23 in a
// fragment, so a getter that decoded before splitting would differ from its twin. The bytes %E9
// and %C3 that complete no UTF-8 character, and a lone '%', must also be treated alike on both
// sides.
TEST(URITest, DecodedFormsAreTheDecodingsOfTheEscapedForms) {
    for (const char* uriText :
         {"s://u%20s%3Ap@h%41:1/a%2Fb/c%20d.t%78t?q=%26%3D#f%23%C3%A9", "x:a%20b/c%2e%2Ed?e%25f#g",
          "a%20b/%C3%A9%E9%C3/?%41#%", "s://h/%F0%9F%98%80/%e2%82%ac%/"}) {
        SCOPED_TRACE(uriText);
        expectDecodedTwins(*parse(uriText));
    }
}

struct ParseCase {
    const char* text;
    const char* scheme;
    const char* authority;
    const char* userInfo;
    const char* host;
    const char* portText;
    std::int32_t port;
    const char* pathRaw;
    const char* path;
    const char* query;
    const char* fragment;
    bool relative;
    bool hierarchical;
};

TEST(URITest, ParseTable) {
    const ParseCase cases[] = {
        {"s://u:p@h:8080/a/b.txt?x=1#top", "s", "u:p@h:8080", "u:p", "h", "8080", 8080, "/a/b.txt",
         "/a/b.txt", "x=1", "top", false, true},
        // Opaque: everything after the scheme is the path, '?' and '#' included.
        {"x:a?b", "x", absent, absent, absent, absent, -1, "a?b", "a?b", absent, absent, false,
         false},
        {"x:a?b#c", "x", absent, absent, absent, absent, -1, "a?b#c", "a?b#c", absent, absent,
         false, false},
        {"a/b?x#y", absent, absent, absent, absent, absent, -1, "a/b", "a/b", "x", "y", true, true},
        {"c:/dir/f.txt", "c", absent, absent, absent, absent, -1, "/dir/f.txt", "/dir/f.txt",
         absent, absent, false, true},
        {"file:///c:/x", "file", "", absent, "", absent, -1, "/c:/x", "/c:/x", absent, absent,
         false, true},
        {"s://h", "s", "h", absent, "h", absent, -1, absent, absent, absent, absent, false, true},
        {"s://h/", "s", "h", absent, "h", absent, -1, "/", "/", absent, absent, false, true},
        // A port text that is no port number drops host, user info and port; the authority stays.
        {"s://h:/x", "s", "h:", absent, absent, absent, -1, "/x", "/x", absent, absent, false,
         true},
        {"s://u@h:80a/x", "s", "u@h:80a", absent, absent, absent, -1, "/x", "/x", absent, absent,
         false, true},
        {"s://h:65535/", "s", "h:65535", absent, "h", "65535", 65535, "/", "/", absent, absent,
         false, true},
        {"s://h:00080", "s", "h:00080", absent, "h", "00080", 80, absent, absent, absent, absent,
         false, true},
        // Out of range, and digits that would wrap around to 80 in 32 bits: no port either.
        {"s://h:65536/", "s", "h:65536", absent, absent, absent, -1, "/", "/", absent, absent,
         false, true},
        {"s://h:4294967376/", "s", "h:4294967376", absent, absent, absent, -1, "/", "/", absent,
         absent, false, true},
        {"s://h:-1/", "s", "h:-1", absent, absent, absent, -1, "/", "/", absent, absent, false,
         true},
        {"s://[::1]:80/x", "s", "[::1]:80", absent, "[::1]", "80", 80, "/x", "/x", absent, absent,
         false, true},
        {"s://[::1]/x", "s", "[::1]", absent, "[::1]", absent, -1, "/x", "/x", absent, absent,
         false, true},
        {"s://u:p@h/x", "s", "u:p@h", "u:p", "h", absent, -1, "/x", "/x", absent, absent, false,
         true},
        {"#frag", absent, absent, absent, absent, absent, -1, absent, absent, absent, "frag", true,
         true},
        {"?q", absent, absent, absent, absent, absent, -1, absent, absent, "q", absent, true, true},
        {"//h/p", absent, "h", absent, "h", absent, -1, "/p", "/p", absent, absent, true, true},
        {"file:///a/./b/../c", "file", "", absent, "", absent, -1, "/a/./b/../c", "/a/c", absent,
         absent, false, true},
        // Escapes: the raw forms keep them, the decoded forms do not; escaped dots become
        // segments once decoded and are removed from the decoded path.
        {"s://h/a%20b/c%2Fd?q=%41#%23", "s", "h", absent, "h", absent, -1, "/a%20b/c%2Fd",
         "/a b/c/d", "q=A", "#", false, true},
        {"s://h/a/%2E%2E/b", "s", "h", absent, "h", absent, -1, "/a/%2E%2E/b", "/b", absent, absent,
         false, true},
        {"s://h/?#", "s", "h", absent, "h", absent, -1, "/", "/", "", "", false, true},
        {"s:", "s", absent, absent, absent, absent, -1, "", "", absent, absent, false, false},
        {":x", "", absent, absent, absent, absent, -1, "x", "x", absent, absent, false, false},
        {"", absent, absent, absent, absent, absent, -1, absent, absent, absent, absent, true,
         true},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        const P<IURI> uri = parse(c.text);
        EXPECT_EQ(text(uri->getScheme()), expected(c.scheme));
        EXPECT_EQ(text(uri->getAuthorityRaw()), expected(c.authority));
        EXPECT_EQ(text(uri->getUserInfoRaw()), expected(c.userInfo));
        EXPECT_EQ(text(uri->getHost()), expected(c.host));
        EXPECT_EQ(text(uri->getPortText()), expected(c.portText));
        EXPECT_EQ(uri->getPort(), c.port);
        EXPECT_EQ(text(uri->getPathRaw()), expected(c.pathRaw));
        EXPECT_EQ(text(uri->getPath()), expected(c.path));
        EXPECT_EQ(text(uri->getQuery()), expected(c.query));
        EXPECT_EQ(text(uri->getFragment()), expected(c.fragment));
        EXPECT_EQ(uri->isRelative(), c.relative);
        EXPECT_EQ(uri->isHierarchical(), c.hierarchical);
        EXPECT_EQ(uri->hasPort(), c.portText != nullptr);
        EXPECT_EQ(uri->hasHost(), c.host != nullptr);
        EXPECT_EQ(uri->hasAuthority(), c.authority != nullptr);
        // A parsed text always comes back as it was written.
        EXPECT_EQ(toStdString(uri->toString()), c.text);
        expectDecodedTwins(*uri);
    }
}

TEST(URITest, SchemeSpecificPartIsEverythingAfterTheScheme) {
    const P<IURI> uri = parse("s://u%40x@h/a%20b?c#d");
    EXPECT_EQ(text(uri->getSchemeSpecificPartRaw()), "//u%40x@h/a%20b?c#d");
    // The decoded whole can no longer be split correctly: %40 has become a second '@'. The user
    // info must therefore come from the raw text, where "u%40x" ends at the one real '@' and then
    // decodes to "u@x".
    EXPECT_EQ(text(uri->getSchemeSpecificPart()), "//u@x@h/a b?c#d");
    EXPECT_EQ(text(uri->getUserInfo()), "u@x");
    // Without a scheme the part is the whole text. For an empty text it is "" and not absent,
    // unlike the path, which is absent there.
    EXPECT_EQ(text(parse("a/b#c")->getSchemeSpecificPartRaw()), "a/b#c");
    EXPECT_EQ(text(parse("")->getSchemeSpecificPartRaw()), "");
}

// A path and its parts. The file name is what follows the last '/', and is absent if nothing does;
// the name then falls back to the last folder, so "/a/b/" has no file name, the name "b" and the
// folder "/a/".
struct SplitCase {
    const char* path;
    const char* fileName;
    const char* name;
    const char* extension;
    const char* folder;
};

TEST(URITest, PathPartsTable) {
    // When a path ends in '/', its name lies between the last two slashes, so "a//" has the name
    // "" in the folder "a/". "x/" has a single slash and gets neither name nor folder, while "/"
    // is its own folder. The extension runs from the last '.' of the file name, dot included:
    // ".profile" is all extension, and the dot in "/a.d/b" does not count.
    const SplitCase cases[] = {
        {"/a/b.txt", "b.txt", "b.txt", ".txt", "/a/"},
        {"/a/b/", absent, "b", absent, "/a/"},
        {"b.txt", "b.txt", "b.txt", ".txt", absent},
        {"/a/.profile", ".profile", ".profile", ".profile", "/a/"},
        {"/", absent, absent, absent, "/"},
        {"x/", absent, absent, absent, absent},
        {"/a/b.tar.gz", "b.tar.gz", "b.tar.gz", ".gz", "/a/"},
        {"/a.d/b", "b", "b", absent, "/a.d/"},
        {"a//", absent, "", absent, "a/"},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.path);
        const P<IURI> uri = parse(c.path);
        // These paths hold no escapes, so the raw and decoded getters must agree and one column
        // serves both.
        EXPECT_EQ(text(uri->getFileNameRaw()), expected(c.fileName));
        EXPECT_EQ(text(uri->getFileName()), expected(c.fileName));
        EXPECT_EQ(text(uri->getNameRaw()), expected(c.name));
        EXPECT_EQ(text(uri->getName()), expected(c.name));
        EXPECT_EQ(text(uri->getFileExtensionRaw()), expected(c.extension));
        EXPECT_EQ(text(uri->getFolderRaw()), expected(c.folder));
        EXPECT_EQ(text(uri->getFolder()), expected(c.folder));
    }
    // The parts of a path with escapes are decoded from their own escaped forms.
    const P<IURI> uri = parse("s://h/d%20x/f%2Fg%2Etxt");
    EXPECT_EQ(text(uri->getFileNameRaw()), "f%2Fg%2Etxt");
    EXPECT_EQ(text(uri->getFileName()), "f/g.txt");
    // %2E is not a dot at the time of splitting, so there is no extension, although the decoded
    // file name reads "f/g.txt". In the same way %2F does not end the folder.
    EXPECT_EQ(text(uri->getFileExtensionRaw()), std::nullopt);
    EXPECT_EQ(text(uri->getFolder()), "/d x/");
    // An opaque URI's path is split like any other.
    EXPECT_EQ(text(parse("x:a?b")->getFileName()), "a?b");
}

TEST(URITest, DotSegmentTable) {
    // A "." segment vanishes and a ".." takes the segment before it along; with nothing left to
    // take, it stays. In "/a/b/../../../c" two of them use up b and a, and the third remains:
    // "/../c". An empty segment can be taken too, so "a//../b" gives "a/b". A dot segment at the
    // end leaves the '/' before it, as in "/a/", and names such as "..b" or "..." are ordinary
    // segments.
    const std::pair<const char*, const char*> cases[] = {
        {"/a/./b/../c", "/a/c"},
        {"/a/b/..", "/a/"},
        {"/a/.", "/a/"},
        {"../x", "../x"},
        {"/../x", "/../x"},
        {"a/../../b", "../b"},
        {"a/b/../../c", "c"},
        {".", ""},
        {"./a/./b/.", "a/b/"},
        {"../../x/..", "../../"},
        {"/a/b/../../../c", "/../c"},
        {"a/..", ""},
        {"/a/..b/.b/c", "/a/..b/.b/c"},
        {"...", "..."},
        {"a//../b", "a/b"},
    };
    for (const auto& [path, result] : cases) {
        SCOPED_TRACE(path);
        const P<IURI> uri = parse(path);
        // The result is compared as a plain string, so an absent path fails even where "" is
        // expected: a path reduced to nothing, as in "a/..", is still there.
        EXPECT_EQ(text(uri->getPath()), result);
        // The raw path keeps its dot segments, since a parsed text must come back from toString as
        // it was written.
        EXPECT_EQ(text(uri->getPathRaw()), path);
    }
}

struct ResolveCase {
    const char* relative;
    const char* result;
};

TEST(URITest, ResolveTable) {
    // A relative path replaces the base's file name before dot segments go: "../d" becomes
    // "/a/b/../d" and then "/a/d". A reference without path and query, such as "#z" or "", keeps
    // the base's path and query but not its fragment. "//g/x" brings its own authority and takes
    // just the scheme.
    const ResolveCase cases[] = {
        {"d", "s://h/a/b/d"},
        {"../d", "s://h/a/d"},
        {"/d", "s://h/d"},
        {"?y", "s://h/a/b/?y"},  // RFC 2396: the base's file name goes
        {"#z", "s://h/a/b/c?q#z"},
        {"//g/x", "s://g/x"},
        {"d#z", "s://h/a/b/d#z"},
        {"", "s://h/a/b/c?q"},
        {".", "s://h/a/b/"},
        {"..", "s://h/a/"},
        {"../../../g", "s://h/../g"},  // a ".." above the root stays
        {"d/./e/../f?k", "s://h/a/b/d/f?k"},
        {"t:x", "t:x"},  // absolute: unchanged
    };
    const P<IURI> base = parse("s://h/a/b/c?q#f");
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.relative);
        // resolve rewrites the URI it is called on, so each row parses its own, while the one base
        // serves them all.
        const P<IURI> uri = parse(c.relative);
        uri->resolve(*base);
        EXPECT_EQ(toStdString(uri->toString()), c.result);
        expectDecodedTwins(*uri);
        EXPECT_FALSE(uri->isRelative());
        // Every component agrees with a parse of the resolved text.
        const P<IURI> reparsed = newURIFromText(uri->toString());
        // This catches values left over from before the resolve: a getter that still gave the old
        // host or folder would differ from a URI that never had one.
        EXPECT_EQ(text(uri->getSchemeSpecificPartRaw()),
                  text(reparsed->getSchemeSpecificPartRaw()));
        EXPECT_EQ(text(uri->getHost()), text(reparsed->getHost()));
        EXPECT_EQ(text(uri->getPath()), text(reparsed->getPath()));
        EXPECT_EQ(text(uri->getFileName()), text(reparsed->getFileName()));
        EXPECT_EQ(text(uri->getFolder()), text(reparsed->getFolder()));
        EXPECT_EQ(text(uri->getQuery()), text(reparsed->getQuery()));
        EXPECT_EQ(text(uri->getFragment()), text(reparsed->getFragment()));
    }
}

TEST(URITest, ResolveTakesAuthorityAndDecodesAgain) {
    const P<IURI> base = parse("s://u:p@h:81/a/b");
    const P<IURI> uri = parse("c%20d?k=%41");
    // "c%20d" takes the place of the file name "b" in "/a/b". The authority comes over whole, so
    // user info, host and port must now be found on a URI that had none of them.
    uri->resolve(*base);
    EXPECT_EQ(toStdString(uri->toString()), "s://u:p@h:81/a/c%20d?k=%41");
    EXPECT_EQ(text(uri->getUserInfo()), "u:p");
    EXPECT_EQ(text(uri->getHost()), "h");
    EXPECT_EQ(uri->getPort(), 81);
    EXPECT_EQ(text(uri->getPath()), "/a/c d");
    EXPECT_EQ(text(uri->getFileName()), "c d");
    EXPECT_EQ(text(uri->getQuery()), "k=A");
    EXPECT_EQ(text(uri->getSchemeSpecificPart()), "//u:p@h:81/a/c d?k=A");

    // A base with an authority and no path: the path still begins with '/'.
    const P<IURI> bare = parse("d");
    bare->resolve(*parse("s://h"));
    EXPECT_EQ(toStdString(bare->toString()), "s://h/d");
    EXPECT_EQ(text(bare->getHost()), "h");

    // A relative base leaves the result relative.
    const P<IURI> relative = parse("x");
    // The base has no scheme to hand over; its folder "a/" is all that "x" takes from it.
    relative->resolve(*parse("a/b"));
    EXPECT_TRUE(relative->isRelative());
    EXPECT_EQ(text(relative->getPathRaw()), "a/x");
}

// Names match without regard to case but must match in full, so "a" is not found in "ab=1". A
// parameter with nothing after '=' gives "", a missing one gives null. Values are decoded a single
// time: "%2525" gives "%25", where a second pass would give "%".
TEST(URITest, QueryParameters) {
    const P<IURI> uri = parse("s://h/?a=1&b=2&Name=x&e=");
    EXPECT_EQ(text(uri->getQueryParameter("A")), "1");
    EXPECT_EQ(text(uri->getQueryParameter("b")), "2");
    EXPECT_EQ(text(uri->getQueryParameter("name")), "x");
    EXPECT_EQ(text(uri->getQueryParameter("e")), "");
    EXPECT_EQ(text(uri->getQueryParameter("c")), std::nullopt);
    EXPECT_EQ(text(parse("s:///?ab=1")->getQueryParameter("a")), std::nullopt);
    EXPECT_EQ(text(parse("s:///p")->getQueryParameter("a")), std::nullopt);
    // Decoded once, after splitting: an escaped '&' or '%' is part of the value.
    EXPECT_EQ(text(parse("s:///?p=%2525")->getQueryParameter("p")), "%25");
    // The query is split at '&' and '=' before decoding, so "q=a%26b%3Dc" stays one parameter with
    // the value "a&b=c", and no parameter b may turn up. Names are decoded too, which is how "%61"
    // is found as "a".
    const P<IURI> escaped = parse("s:///?q=a%26b%3Dc&x=1&%61=y");
    EXPECT_EQ(text(escaped->getQueryParameter("q")), "a&b=c");
    EXPECT_EQ(text(escaped->getQueryParameter("x")), "1");
    EXPECT_EQ(text(escaped->getQueryParameter("b")), std::nullopt);
    EXPECT_EQ(text(escaped->getQueryParameter("a")), "y");
}

TEST(URITest, SchemeExtensionFolderAndEmptiness) {
    EXPECT_TRUE(parse("HtTp://h/")->isScheme("http"));
    EXPECT_FALSE(parse("http://h/")->isScheme("https"));
    // Absence is treated differently for the two: a URI without a scheme does not match "", but a
    // path without an extension matches both "" and a null string.
    EXPECT_FALSE(parse("/x")->isScheme(""));
    EXPECT_TRUE(parse("/x/a.txt")->isExtension(".TXT"));
    EXPECT_FALSE(parse("/x/a.txt")->isExtension(".tx"));
    EXPECT_TRUE(parse("/x/a")->isExtension(""));
    EXPECT_TRUE(parse("/x/a")->isExtension(String()));
    EXPECT_FALSE(parse("/x/a.txt")->isExtension(""));
    // An escaped '/' at the end makes a folder as well, although %2F does not divide segments when
    // a path is split.
    EXPECT_TRUE(parse("s://h/a%2F")->isFolder());
    EXPECT_FALSE(parse("s://h/a")->isFolder());
    // Empty means that no component is there, not that the components are empty: "s:" has a scheme
    // and "#" has a fragment, if an empty one.
    EXPECT_TRUE(parse("")->isEmpty());
    EXPECT_TRUE(newObject<CURI>()->isEmpty());
    EXPECT_FALSE(parse("a")->isEmpty());
    EXPECT_FALSE(parse("s:")->isEmpty());
    EXPECT_FALSE(parse("//")->isEmpty());  // an empty host is still a host
    EXPECT_FALSE(parse("#")->isEmpty());
}

// Unescaped parts and the text they must compose to. The columns follow the order of the CURI
// constructor's arguments, with the path before the host. They are all plain C strings, so two
// swapped columns would still compile.
struct PartsCase {
    const char* scheme;
    const char* path;
    const char* host;
    const char* portText;
    const char* userInfo;
    const char* query;
    const char* fragment;
    const char* text;
};

String part(const char* s) {
    return s ? makeUTF8String(s, -1) : String();
}

// The text column is not read here, so callers that expect no particular text can leave it "".
P<CURI> fromParts(const PartsCase& c) {
    return newObject<CURI>(part(c.scheme), part(c.path), part(c.host), part(c.portText),
                           part(c.userInfo), part(c.query), part(c.fragment));
}

TEST(URITest, ComposeFromPartsTable) {
    const PartsCase cases[] = {
        {"file", "/c:/x", absent, absent, absent, absent, absent, "file:/c:/x"},
        {"file", "/c:/x", "", absent, absent, absent, absent, "file:///c:/x"},
        {"s", "a/b", "h", absent, absent, absent, absent, "s://h/a/b"},
        {"s", "/p", "h", "81", "a b@c", "x=1&y=a b", "f#g",
         "s://a%20b%40c@h:81/p?x=1&y=a%20b#f%23g"},
        {absent, "a?b c%", absent, absent, absent, absent, absent, "a%3fb%20c%25"},
        {"s", "/a/./b/../c", absent, absent, absent, absent, absent, "s:/a/c"},
        {"s", "/caf\xc3\xa9", absent, absent, absent, "\xc3\xa9", absent,
         "s:/caf\xc3\xa9?\xc3\xa9"},
        {absent, absent, absent, absent, absent, absent, absent, ""},
    };
    for (const PartsCase& c : cases) {
        SCOPED_TRACE(c.text);
        const P<CURI> uri = fromParts(c);
        EXPECT_EQ(toStdString(uri->toString()), c.text);
        EXPECT_EQ(uri->isRelative(), c.scheme == nullptr);
        EXPECT_TRUE(uri->isHierarchical());
        // The decoded forms give the parts back (less dot segments).
        EXPECT_EQ(text(uri->getUserInfo()), expected(c.userInfo));
        EXPECT_EQ(text(uri->getQuery()), expected(c.query));
        EXPECT_EQ(text(uri->getFragment()), expected(c.fragment));
        // The composed text parses into the same components.
        const P<IURI> reparsed = newURIFromText(uri->toString());
        // A delimiter left unescaped would move text into another component on the second parse:
        // with a bare '?', the path "a?b c%" would come back as the path "a" and a query.
        EXPECT_EQ(text(uri->getSchemeSpecificPartRaw()),
                  text(reparsed->getSchemeSpecificPartRaw()));
        EXPECT_EQ(text(uri->getAuthority()), text(reparsed->getAuthority()));
        EXPECT_EQ(text(uri->getPath()), text(reparsed->getPath()));
        EXPECT_EQ(text(uri->getQuery()), text(reparsed->getQuery()));
        EXPECT_EQ(text(uri->getFragment()), text(reparsed->getFragment()));
    }
    // Composing removes dot segments from the raw path too, whereas a parsed URI keeps them there.
    const P<CURI> dots =
        fromParts({"s", "/a/./b/../c", absent, absent, absent, absent, absent, ""});
    EXPECT_EQ(text(dots->getPathRaw()), "/a/c");
    EXPECT_EQ(text(dots->getPath()), "/a/c");
    // An absent path adds nothing, so the text ends at the port. The '@' of "a b@c" is written
    // %40, which leaves one '@' to mark where the host begins.
    const P<CURI> user = fromParts({"s", absent, "h", "8080", "a b@c", absent, absent, ""});
    EXPECT_EQ(text(user->getUserInfoRaw()), "a%20b%40c");
    EXPECT_EQ(text(user->getUserInfo()), "a b@c");
    EXPECT_EQ(user->getPort(), 8080);
    EXPECT_EQ(text(user->getSchemeSpecificPartRaw()), "//a%20b%40c@h:8080");
}

TEST(URITest, ComposeRejectsPortsThatAreNoPortNumbers) {
    // A port is made of digits alone and goes up to 65535. 4294967376 is 2^32 + 80, so a sum kept
    // in 32 bits would wrap to 80 and let it through. An empty text is refused as well, unlike an
    // absent one, which means no port.
    for (const char* port : {"80a", "", "65536", "4294967376", "+80", " 80"}) {
        SCOPED_TRACE(port);
        EXPECT_THROW(fromParts({"s", "/", "h", port, absent, absent, absent, ""}), CParseError);
    }
    // Zero is a valid port and must stay distinct from -1, which stands for none.
    EXPECT_EQ(fromParts({"s", "/", "h", "0", absent, absent, absent, ""})->getPort(), 0);
    // The same port inside a parsed text is absorbed, not raised.
    EXPECT_EQ(parse("s://h:80a/")->getPort(), -1);
}

TEST(URITest, NewURIMakesARelativePathURI) {
    // The string is taken as a path and is not parsed: '#' becomes %23 instead of starting a
    // fragment, and the decoded file name gives the original characters back.
    const P<IURI> uri = newURI("dir/a b#1.txt");
    EXPECT_TRUE(uri->isRelative());
    EXPECT_FALSE(uri->hasAuthority());
    EXPECT_EQ(text(uri->getPathRaw()), "dir/a%20b%231.txt");
    EXPECT_EQ(text(uri->getFileName()), "a b#1.txt");
    EXPECT_EQ(text(uri->getFileExtension()), ".txt");
    EXPECT_FALSE(uri->hasFragment());
}

TEST(URITest, ParentIsTheFolderWithoutQueryAndFragment) {
    // The parent is the folder that holds the name, so a folder's own parent lies one level up:
    // "/a/b%20c/d.txt" leads to "/a/b%20c/", and that to "/a/".
    const P<IURI> parent = parse("s://u:p@h:1/a/b%20c/d.txt?q#f")->getParent();
    // getParent may give null, so the test has to stop here before the pointer is used.
    ASSERT_TRUE(parent);
    EXPECT_EQ(toStdString(parent->toString()), "s://u:p@h:1/a/b%20c/");
    EXPECT_EQ(text(parent->getName()), "b c");
    const P<IURI> grandParent = parent->getParent();
    ASSERT_TRUE(grandParent);
    EXPECT_EQ(toStdString(grandParent->toString()), "s://u:p@h:1/a/");
    EXPECT_FALSE(parse("s://h")->getParent());
    EXPECT_FALSE(parse("x/")->getParent());
    const P<IURI> relative = parse("a/b")->getParent();
    ASSERT_TRUE(relative);
    EXPECT_TRUE(relative->isRelative());
    EXPECT_EQ(toStdString(relative->toString()), "a/");
}

TEST(URITest, CloneAndAssignCopyEveryComponent) {
    const P<IURI> original = parse("s://u@h:2/a/b.c?q=1#f");
    const P<IURI> copy = original->clone();
    const P<CURI> assigned = newObject<CURI>(*original);
    // Both ways of copying go through the same checks; the CURI pointer is converted so that the
    // two fit into one list.
    for (const P<IURI>& other : {copy, P<IURI>(assigned)}) {
        // If this were the same object, the comparisons below would prove nothing, and resolving
        // one URI would change the other.
        EXPECT_NE(other.get(), original.get());
        EXPECT_EQ(toStdString(other->toString()), toStdString(original->toString()));
        EXPECT_EQ(text(other->getSchemeSpecificPart()), text(original->getSchemeSpecificPart()));
        EXPECT_EQ(text(other->getUserInfo()), "u");
        EXPECT_EQ(other->getPort(), 2);
        EXPECT_EQ(text(other->getFileExtension()), ".c");
        EXPECT_EQ(text(other->getFolder()), "/a/");
        EXPECT_EQ(other->isRelative(), original->isRelative());
        EXPECT_EQ(other->isHierarchical(), original->isHierarchical());
    }
    // Resolving a copy leaves the original alone.
    const P<IURI> relative = parse("x#y");
    const P<IURI> relativeCopy = relative->clone();
    // "x" replaces "b.c" in the base's folder "/a/" and keeps its own fragment. The base's query
    // is not taken, because the reference has a path.
    relativeCopy->resolve(*original);
    EXPECT_EQ(toStdString(relative->toString()), "x#y");
    EXPECT_EQ(toStdString(relativeCopy->toString()), "s://u@h:2/a/x#y");
    // Resolving against itself is harmless.
    relative->resolve(*relative);
    // As its own base, "x#y" has neither a scheme nor a folder to hand over, so the text stays the
    // same. resolve must not lose parts that it still has to read from the same object.
    EXPECT_EQ(toStdString(relative->toString()), "x#y");
}

// In which order allComponents asks for the components.
enum class AskOrder { EscapedFirst, DecodedFirst };

// Every component, each made by its getter, and the URI's text, listed in one order whichever
// order they were asked for in.
std::vector<String> allComponents(const IURI& uri, AskOrder order = AskOrder::EscapedFirst) {
    using Getter = String (IURI::*)() const;
    // Where a component has two forms, the raw getter stands right before the decoded one, and
    // walking the list backwards relies on that. Positions matter elsewhere too: the thread test
    // reads getPath as want[10], so an entry added before it shifts that index.
    static constexpr Getter getters[] = {&IURI::getScheme,
                                         &IURI::getSchemeSpecificPartRaw,
                                         &IURI::getSchemeSpecificPart,
                                         &IURI::getAuthorityRaw,
                                         &IURI::getAuthority,
                                         &IURI::getUserInfoRaw,
                                         &IURI::getUserInfo,
                                         &IURI::getHost,
                                         &IURI::getPortText,
                                         &IURI::getPathRaw,
                                         &IURI::getPath,
                                         &IURI::getFileNameRaw,
                                         &IURI::getFileName,
                                         &IURI::getNameRaw,
                                         &IURI::getName,
                                         &IURI::getFileExtensionRaw,
                                         &IURI::getFileExtension,
                                         &IURI::getFolderRaw,
                                         &IURI::getFolder,
                                         &IURI::getQueryRaw,
                                         &IURI::getQuery,
                                         &IURI::getFragmentRaw,
                                         &IURI::getFragment};
    constexpr std::size_t count = std::size(getters);
    // Sized in advance so that each result can go to its getter's own position. Backwards, k = 0
    // asks for entry 22, the decoded fragment, and k = 1 for entry 21, its raw form.
    std::vector<String> all(count);
    for (std::size_t k = 0; k < count; ++k) {
        // Backwards, every decoded form comes before its escaped twin.
        const std::size_t at = order == AskOrder::EscapedFirst ? k : count - 1 - k;
        all[at] = (uri.*getters[at])();
    }
    // The text is asked for last in either order, so it also shows that making the components has
    // not changed it.
    all.push_back(uri.toString());
    return all;
}

// A parsed URI makes a component's string when it is first asked for; readers on several
// threads asking at once must all get one and the same string, with the right text.
TEST(URITest, ReadersOnSeveralThreadsGetTheSameComponents) {
    const char* uriText = "http://u%20s:p@h.example:8080/a/./b%20c/../d%C3%A9.t%78t?q=%26#f%23";
    // Read by one thread and kept apart from the shared URIs, so it gives the right answers
    // without making any component of theirs in advance.
    const P<IURI> reference = parse(uriText);
    const std::vector<String> want = allComponents(*reference);
    EXPECT_EQ(text(want[10]), "/a/d\xc3\xa9.txt");  // the decoded path
    constexpr int Threads = 4;
    for (int round = 0; round < 25; ++round) {
        // A new URI each round: once its components are made, later readers would find them ready
        // and there would be nothing left to race for.
        const P<IURI> shared = parse(uriText);
        // One slot per thread, all there before the threads start, so each reader writes to its
        // own element and needs no lock.
        std::vector<std::vector<String>> seen(Threads);
        std::vector<std::thread> readers;
        for (int t = 0; t < Threads; ++t) {
            // t is captured by value because the loop goes on changing it while the thread runs.
            // shared and seen can be captured by reference, since the threads are joined before
            // the round ends.
            readers.emplace_back([&, t] { seen[t] = allComponents(*shared); });
        }
        // The results may be read only after the joins, which also make the readers' writes
        // visible to this thread.
        for (std::thread& reader : readers) reader.join();
        for (int t = 0; t < Threads; ++t) {
            ASSERT_EQ(seen[t].size(), want.size());
            for (std::size_t k = 0; k < want.size(); ++k) {
                EXPECT_EQ(text(seen[t][k]), text(want[k])) << "component " << k;
                // Equal text is not enough here. Two threads that each made a string and kept
                // their own would pass the line above, but the pointers would differ from those of
                // thread 0. The last entry holds toString to the same rule.
                EXPECT_EQ(seen[t][k].get(), seen[0][k].get()) << "component " << k;
            }
        }
        // A copy made after the components were made reads the same.
        const std::vector<String> copied = allComponents(*shared->clone());
        for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(text(copied[k]), text(want[k]));
    }
}

// Components are made when first asked for, each decoded form from its escaped twin or straight
// from the text: either way round, and for any kind of string, they come out the same.
TEST(URITest, ComponentsAreTheSameWhicheverIsAskedForFirst) {
    const char* const texts[] = {
        "http://u%20s:p@h.example:8080/a/./b%20c/../d%C3%A9.t%78t?q=%26#f%23",
        "file:///home/a%2Fb/c%2e%2E/d/.%2e/e.txt",
        "x:op%41que?q#f",
        "../a/%zz%4/b.c%",
        "s://h:99999/p?%",
        "//h/a%20b/",
        "r%C3%A9l/%e9t%E9/x.y"};
    for (const char* uriText : texts) {
        SCOPED_TRACE(uriText);
        const String utf8 = makeUTF8String(uriText, -1);
        // The expected values come from UTF-8 with the escaped forms asked for first. The same
        // UTF-8 string is parsed again below with the decoded forms first, so a difference due to
        // order alone shows up apart from one due to the kind of string.
        const std::vector<String> want = allComponents(*newURIFromText(utf8));
        const String latin1 = makeLatin1String(uriText, -1);
        // Widening char by char is right because the texts are pure ASCII and write anything
        // beyond it as escapes. The same holds for using the same bytes as both UTF-8 and Latin-1.
        const std::u16string wide(uriText, uriText + std::strlen(uriText));
        const String utf16 = makeUTF16String(wide.c_str(), static_cast<int>(wide.size()));
        for (const String& given : {utf8, latin1, utf16}) {
            const std::vector<String> got =
                allComponents(*newURIFromText(given), AskOrder::DecodedFirst);
            ASSERT_EQ(got.size(), want.size());
            for (std::size_t k = 0; k < want.size(); ++k) {
                EXPECT_EQ(text(got[k]), text(want[k])) << "component " << k;
            }
        }
    }
}

TEST(URITest, NonASCIIEscapesAreDecodedBeforeParsing) {
    // %C3%A9 is the UTF-8 form of U+00E9. The single %e9 forms no UTF-8 sequence and is read as
    // the same character. Both stand decoded even in the raw path, while the ASCII escapes %20 and
    // %41 stay; toASCIIString then writes both characters as %c3%a9.
    const P<IURI> uri = parse("s://h/caf%C3%A9%20%e9?%41");
    EXPECT_EQ(text(uri->getPathRaw()), "/caf\xc3\xa9%20\xc3\xa9");
    EXPECT_EQ(text(uri->getPath()), "/caf\xc3\xa9 \xc3\xa9");
    EXPECT_EQ(toStdString(uri->toString()), "s://h/caf\xc3\xa9%20\xc3\xa9?%41");
    EXPECT_EQ(toStdString(uri->toASCIIString()), "s://h/caf%c3%a9%20%c3%a9?%41");
    // Any kind of string is parsed alike.
    const P<IURI> wide = newURIFromText(L"s://h/\u00e9/x?y");
    EXPECT_EQ(text(wide->getPath()), "/\xc3\xa9/x");
    EXPECT_EQ(text(wide->getFileName()), "x");
    EXPECT_EQ(toStdString(wide->toString()), "s://h/\xc3\xa9/x?y");
    // U+1F600 takes two UTF-16 units, a surrogate pair, and must come out as one UTF-8 sequence of
    // four bytes.
    const P<IURI> utf16 = newURIFromText(makeUTF16String(u"s://h/\u00e9\U0001F600/x", -1));
    EXPECT_EQ(text(utf16->getFolder()), "/\xc3\xa9\xf0\x9f\x98\x80/");
}

// Such bytes are dropped without a replacement: \xc3 before 'a' lacks its second byte, and
// \xe9\xff completes nothing. The literal is cut into pieces because a hex escape takes in all hex
// digits that follow, so "\xc3a" would be read as one number.
TEST(URITest, BytesThatFormNoCharacterDoNotReachTheText) {
    // UTF-8 text from outside with a stray lead byte and a byte that can never occur.
    const P<IURI> uri = parse(
        "s://h/\xc3"
        "a/\xe9\xff"
        "b?\xc3\xa9");
    // A bare \xe9 is left out, unlike the escape %e9, which is read as a character. The valid pair
    // in the query is kept.
    EXPECT_EQ(toStdString(uri->toString()), "s://h/a/b?\xc3\xa9");
    EXPECT_EQ(toStdString(uri->toASCIIString()), "s://h/a/b?%c3%a9");
    EXPECT_EQ(text(uri->getFileNameRaw()), "b");
}

TEST(URITest, DisplayTextLeavesOutThePassword) {
    const std::pair<const char*, const char*> cases[] = {
        {"s://u:secret@h:8080/p?q#f", "s://u@h:8080/p?q#f"},
        {"s://u:secret@h:80a/p", "s://u@h:80a/p"},  // port rejected: still no password
        {"s://:secret@h/", "s://@h/"},
        {"s://u@h/", "s://u@h/"},
        {"s://h:1/p", "s://h:1/p"},
        {"x:u:p@h", "x:u:p@h"},
        {"a/b", "a/b"},
    };
    for (const auto& [uriText, display] : cases) {
        SCOPED_TRACE(uriText);
        const P<IURI> uri = parse(uriText);
        EXPECT_EQ(toStdString(uri->toDisplayString()), display);
        EXPECT_EQ(toStdString(uri->toString()), uriText);  // the real text keeps it
    }
}

TEST(URITest, POSIXPathRefusesNul) {
    EXPECT_EQ(uriPathToPOSIXPath(*parse("file:///tmp/a%20b/./c/../d")), "/tmp/a b/d");
    EXPECT_EQ(uriPathToPOSIXPath(*parse("file:///tmp/%C3%A9")), "/tmp/\xc3\xa9");
    // An absent path gives an empty string, which differs from the nullopt of a refused one.
    EXPECT_EQ(uriPathToPOSIXPath(*parse("file://server")), "");
    // %00 decodes to a NUL, at which a C function would stop reading, so "/tmp/b" would be used in
    // place of the full name.
    EXPECT_EQ(uriPathToPOSIXPath(*parse("file:///tmp/b%00.jpg")), std::nullopt);
    // In the raw path "..%2F..%2fetc" is a single segment; decoded, it would turn into several,
    // two of them "..". The result is nullopt.
    EXPECT_EQ(uriPathToPOSIXPath(*parse("file:///tmp/..%2F..%2fetc")), std::nullopt);
    // newURI takes its string as a path, so the NUL goes in directly and not as an escape. The
    // length 4 has to be given, because the literal would otherwise seem to end after "/a".
    EXPECT_EQ(uriPathToPOSIXPath(*newURI(String(P<IString>(newObject<CUTF32String>(U"/a\0b", 4))))),
              std::nullopt);
}

}  // namespace
}  // namespace tolv
