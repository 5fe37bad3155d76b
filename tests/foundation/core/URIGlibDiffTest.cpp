// Compares the URI parser and resolver with GLib's (g_uri_parse, g_uri_resolve_relative), which
// follow RFC 3986. On URIs where both grammars agree every component must match; the places where
// they differ on purpose are listed below with the reason, and checked to still differ, so that
// the list stays true.
#include <gtest/gtest.h>

#include "foundation/core/URI.h"
#include "foundation/core/URIEscaping.h"

#ifdef VELLUMOR_HAVE_GLIB

#include <glib.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace tolv {
namespace {

// A null string and an empty one both give "", as do a null pointer and an empty text in the
// overload below. Where the difference matters, the tests compare hasHost, hasQuery and
// hasFragment separately.
std::string str(const String& s) {
    return s->isNull() ? std::string() : toStdString(s);
}

// GLib returns a null pointer for a component that the URI does not have.
std::string str(const char* s) {
    return s ? std::string(s) : std::string();
}

// GLib writes escapes with upper-case digits, this library with lower-case ones.
std::string upperEscapes(std::string s) {
    // The bound makes sure that two characters follow the '%', so a cut-off escape at the end is
    // left alone. Letters outside escapes keep their case: "a%2fb" becomes "a%2Fb".
    for (std::size_t i = 0; i + 2 < s.size(); ++i) {
        if (s[i] != '%') continue;
        // The cast to unsigned char is required because toupper is undefined for negative values,
        // which a plain char can have in non-ASCII text.
        s[i + 1] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i + 1])));
        s[i + 2] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i + 2])));
    }
    return s;
}

// An escaped component of ours as GLib would write it: escapes of non-ASCII characters instead
// of the characters (the text constructor decodes those), and upper-case digits.
std::string asGlibEscaped(const String& s) {
    // The order matters: escapeNonASCII writes lower-case digits, so the upper-casing has to come
    // last. A path holding U+00E9 goes to "%c3%a9" and then to "%C3%A9".
    return upperEscapes(str(escapeNonASCII(s)));
}

// A GUri is reference counted, so it is released with g_uri_unref and not with g_free.
struct GUriDeleter {
    void operator()(GUri* uri) const { g_uri_unref(uri); }
};
using GUriPtr = std::unique_ptr<GUri, GUriDeleter>;

// The error detail is not requested; a null result alone tells that GLib refused the text.
GUriPtr glibParse(const std::string& text, GUriFlags flags) {
    return GUriPtr(g_uri_parse(text.c_str(), flags, nullptr));
}

std::string glibResolve(const std::string& base, const std::string& relative) {
    GError* error = nullptr;
    // The encoded flag keeps the escapes in the result, so it can be compared with the escaped
    // text of toString.
    char* resolved =
        g_uri_resolve_relative(base.c_str(), relative.c_str(), G_URI_FLAGS_ENCODED, &error);
    if (!resolved) {
        // The message belongs to the error, so it is copied before the error is freed. Returned as
        // text, a refusal shows up in the failed comparison.
        std::string message = error->message;
        g_error_free(error);
        return "error: " + message;
    }
    std::string result = resolved;
    g_free(resolved);
    return result;
}

// Every URI built from these pieces lies where both grammars agree: an authority or a path that
// begins with '/' after the scheme, hosts without escapes or brackets, ports that are numbers,
// and escapes only of characters that GLib keeps escaped.
std::vector<std::string> agreedURIs() {
    const char* schemes[] = {"s", "http", "file"};
    // The empty text means no authority, while "//" is an authority with an empty host. The last
    // entry has empty user info and port 0, which must not be taken for a missing port.
    const char* authorities[] = {"",   "//h",   "//h:8080", "//u:p@h", "//u%20x;y@host.example:1",
                                 "//", "//@h:0"};
    const char* paths[] = {
        "",           "/",           "/a/b.txt", "/a%20b/c%2Fd", "/%C3%A9t%C3%A9/x",
        "/x;p=1/@:/", "/a/./b/../c", "/a/b/..",  "//x"};
    // A missing query and an empty one ("?") are separate cases, and the fragments below follow
    // the same pattern.
    const char* queries[] = {"", "?", "?a=1&b=%26", "?x/?y"};
    const char* fragments[] = {"", "#", "#f%23g", "#/?:@"};
    std::vector<std::string> uris;
    for (const char* scheme : schemes) {
        for (const char* authority : authorities) {
            for (const char* path : paths) {
                // Without an authority, "s:" must be followed by '/' or the URI is opaque here;
                // a path beginning "//" would be read as an authority.
                const bool noAuthority = *authority == '\0';
                // The second character is read only when the first is '/', so the empty path is
                // not read past its end. Of the nine paths this drops "" and "//x".
                if (noAuthority && (path[0] != '/' || path[1] == '/')) continue;
                for (const char* query : queries) {
                    for (const char* fragment : fragments) {
                        uris.push_back(std::string(scheme) + ":" + authority + path + query +
                                       fragment);
                    }
                }
            }
        }
    }
    return uris;
}

TEST(URIGlibDiffTest, ComponentsAgreeWithGlib) {
    const std::vector<std::string> uris = agreedURIs();
    // The lists give 3 * (6 * 9 + 7) * 4 * 4 = 2928 texts. The lower bound guards against a loop
    // that passes because it has almost nothing to compare.
    ASSERT_GT(uris.size(), 1000u);
    for (const std::string& text : uris) {
        SCOPED_TRACE(text);
        const P<IURI> ours =
            newURIFromText(makeUTF8String(text.data(), static_cast<int>(text.size())));
        // Two parses are needed: the encoded one is the counterpart of the raw getters, the
        // decoded one of the others.
        const GUriPtr encoded = glibParse(text, G_URI_FLAGS_ENCODED);
        const GUriPtr decoded = glibParse(text, G_URI_FLAGS_NONE);
        // A null result has to stop the test here, since the getters below use the pointer.
        ASSERT_TRUE(encoded);
        ASSERT_TRUE(decoded);

        EXPECT_TRUE(ours->isScheme(makeUTF8String(g_uri_get_scheme(encoded.get()), -1)));
        EXPECT_FALSE(ours->isRelative());
        EXPECT_EQ(str(ours->getUserInfoRaw()), str(g_uri_get_userinfo(encoded.get())));
        EXPECT_EQ(str(ours->getUserInfo()), str(g_uri_get_userinfo(decoded.get())));
        EXPECT_EQ(ours->hasHost(), g_uri_get_host(encoded.get()) != nullptr);
        EXPECT_EQ(str(ours->getHost()), str(g_uri_get_host(encoded.get())));
        // GLib reports a missing port as -1, so getPort has to use the same value.
        EXPECT_EQ(ours->getPort(), g_uri_get_port(encoded.get()));
        // GLib removes dot segments from the path it parses; here only the decoded path loses
        // them, the escaped one stays as written.
        EXPECT_EQ(str(ours->getPath()), str(g_uri_get_path(decoded.get())));
        // For "/a/./b/../c" the decoded path is "/a/c", but decoding the raw path keeps the dots,
        // so the two differ. GLib's encoded path is already "/a/c" then, and neither the raw path
        // nor the whole text can match.
        const bool dotSegmentsRemoved =
            str(ours->getPath()) != str(percentDecode(ours->getPathRaw(), 0));
        if (!dotSegmentsRemoved) {
            EXPECT_EQ(asGlibEscaped(ours->getPathRaw()), str(g_uri_get_path(encoded.get())));
            // The caller owns the text that g_uri_to_string returns, hence the g_free below.
            char* glibText = g_uri_to_string(encoded.get());
            EXPECT_EQ(asGlibEscaped(ours->toString()), glibText);
            g_free(glibText);
        }
        EXPECT_EQ(ours->hasQuery(), g_uri_get_query(encoded.get()) != nullptr);
        EXPECT_EQ(str(ours->getQueryRaw()), str(g_uri_get_query(encoded.get())));
        EXPECT_EQ(str(ours->getQuery()), str(g_uri_get_query(decoded.get())));
        EXPECT_EQ(ours->hasFragment(), g_uri_get_fragment(encoded.get()) != nullptr);
        EXPECT_EQ(str(ours->getFragmentRaw()), str(g_uri_get_fragment(encoded.get())));
        EXPECT_EQ(str(ours->getFragment()), str(g_uri_get_fragment(decoded.get())));
    }
}

// Names the component whose values must differ. GlibRefuses stands for texts that GLib does not
// parse at all, so there is no component to compare.
enum class Differs { Scheme, Host, PathRaw, Query, QueryRaw, GlibRefuses };

// The reason is printed with a failure, so a row that has begun to agree with GLib explains what
// it was recording.
struct KnownDifference {
    const char* text;
    Differs what;
    const char* reason;
};

// Where the two grammars part, and why this library keeps its own rule.
const KnownDifference knownDifferences[] = {
    {"x:a?b", Differs::Query,
     "an absolute URI whose rest does not begin with '/' is opaque: '?' and '#' stay in the "
     "path (RFC 2396); GLib splits off a query"},
    {"s:?q", Differs::Query, "the same opaque rule for an empty path"},
    {"HTTP://h/", Differs::Scheme, "the scheme is kept as written; GLib lower-cases it"},
    {"s://H%41/x", Differs::Host, "a host is kept as written and never decoded"},
    {"s://[::1]:80/x", Differs::Host, "an IPv6 host keeps its brackets"},
    {"s://h:/x", Differs::Host,
     "an empty port text is no number, so host, user info and port are dropped; GLib reads an "
     "empty port as none"},
    {"s://h:80a/x", Differs::GlibRefuses,
     "parsing never fails: a port that is no number is absorbed (host dropped)"},
    {"s://h:65536/", Differs::GlibRefuses, "the same for a port out of range"},
    {"s://h/a/./b/../c", Differs::PathRaw,
     "the escaped path keeps the text as written; only the decoded path loses dot segments"},
    {"s://h/?%41", Differs::QueryRaw,
     "escaped components are kept as written; GLib decodes escapes of unreserved characters"},
    {"s://h/%e9", Differs::GlibRefuses,
     "an escaped byte that is not UTF-8 is read as Latin-1 (U+00E9); GLib refuses the URI"},
    {"s://h/b%00.jpg", Differs::GlibRefuses,
     "%00 decodes to NUL (refused only where the path becomes an operating-system path)"},
};

TEST(URIGlibDiffTest, KnownDifferencesStillDiffer) {
    for (const KnownDifference& d : knownDifferences) {
        SCOPED_TRACE(std::string(d.text) + ": " + d.reason);
        const P<IURI> ours = newURIFromText(makeUTF8String(d.text, -1));
        const GUriPtr encoded = glibParse(d.text, G_URI_FLAGS_ENCODED);
        const GUriPtr decoded = glibParse(d.text, G_URI_FLAGS_NONE);
        // Refusals are handled before the two assertions below, which would fail on a null parse.
        // Only the decoded parse is judged here.
        if (d.what == Differs::GlibRefuses) {
            EXPECT_FALSE(decoded);
            EXPECT_TRUE(ours->hasPath());  // a URI all the same
            continue;
        }
        ASSERT_TRUE(encoded);
        ASSERT_TRUE(decoded);
        switch (d.what) {
            case Differs::Scheme:
                EXPECT_NE(str(ours->getScheme()), str(g_uri_get_scheme(encoded.get())));
                break;
            case Differs::Host:
                EXPECT_NE(str(ours->getHost()), str(g_uri_get_host(encoded.get())));
                break;
            case Differs::PathRaw:
                EXPECT_NE(str(ours->getPathRaw()), str(g_uri_get_path(encoded.get())));
                // The difference is confined to the raw form; once decoded, both sides give
                // "/a/c".
                EXPECT_EQ(str(ours->getPath()), str(g_uri_get_path(decoded.get())));
                break;
            case Differs::Query:
                // In "x:a?b" the '?' belongs to our path, while GLib reports the query "b".
                EXPECT_FALSE(ours->hasQuery());
                EXPECT_NE(g_uri_get_query(encoded.get()), nullptr);
                break;
            case Differs::QueryRaw:
                // For "?%41" the raw query stays "%41" here and is "A" in GLib; decoded, both are
                // "A".
                EXPECT_NE(str(ours->getQueryRaw()), str(g_uri_get_query(encoded.get())));
                EXPECT_EQ(str(ours->getQuery()), str(g_uri_get_query(decoded.get())));
                break;
            // Not reached, because these rows left the loop body above; the case keeps the switch
            // complete over the enum.
            case Differs::GlibRefuses:
                break;
        }
    }
}

struct ResolveCase {
    const char* base;
    const char* relative;
};

TEST(URIGlibDiffTest, ResolutionAgreesWithGlib) {
    // The bases cover a path ending in a file name, one ending in '/', an empty host, and an
    // escape with a parameter in the last segment.
    const char* bases[] = {"s://h/a/b/c?q#f", "http://u:p@h:81/a/b/", "file:///x/y.txt",
                           "s://h/a/b%20c/d;p?q"};
    const char* relatives[] = {"d",       "../d",  "/d",  "#z",        "//g/x",      "d#z",
                               "",        ".",     "..",  "./g/.",     "g;x=1/../y", "d/./e/../f?k",
                               "g?y/./x", "%2F/b", "t:x", "../e%20f#g"};
    for (const char* base : bases) {
        for (const char* relative : relatives) {
            SCOPED_TRACE(std::string(base) + " + " + relative);
            const P<IURI> uri = newURIFromText(makeUTF8String(relative, -1));
            uri->resolve(*newURIFromText(makeUTF8String(base, -1)));
            EXPECT_EQ(upperEscapes(str(uri->toString())), glibResolve(base, relative));
        }
    }
}

TEST(URIGlibDiffTest, KnownResolutionDifferencesStillDiffer) {
    // Holds the exact text expected from this library, so a row fails both when our result changes
    // and when GLib's begins to match it.
    struct Difference {
        const char* relative;
        const char* ours;
        const char* reason;
    };
    const Difference differences[] = {
        {"?y", "s://h/a/b/?y",
         "RFC 2396: a query alone replaces the base's file name too (RFC 3986 keeps it)"},
        {"../../../g", "s://h/../g", "a \"..\" above the root stays in the path"},
    };
    const char* base = "s://h/a/b/c?q#f";
    for (const Difference& d : differences) {
        SCOPED_TRACE(std::string(d.relative) + ": " + d.reason);
        const P<IURI> uri = newURIFromText(makeUTF8String(d.relative, -1));
        uri->resolve(*newURIFromText(makeUTF8String(base, -1)));
        EXPECT_EQ(str(uri->toString()), d.ours);
        EXPECT_NE(str(uri->toString()), glibResolve(base, d.relative));
    }
}

}  // namespace
}  // namespace tolv

#else

// Without GLib this placeholder reports a skipped test, so the absent comparison shows in the
// results.
TEST(URIGlibDiffTest, NeedsGlib) {
    GTEST_SKIP() << "built without GLib: include URIGlibDiffTest.cmake to compare with GLib";
}

#endif
