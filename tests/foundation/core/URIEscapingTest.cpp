/*
 * Checks the escaping of URI components and the decoding of percent escapes, in both directions.
 * Tables fix the exact output for chosen texts and repeat most of it for UTF-8, UTF-16 and wide
 * strings, a loop tries each character below 256 against a list written by hand, and random texts
 * are escaped and decoded again. Results are compared as UTF-8 bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "foundation/core/StringKinds.h"
#include "foundation/core/URIEscaping.h"

namespace tolv {
namespace {

// The size is passed along, so a text with a zero byte inside, such as "a\0b", arrives whole.
String utf8(const std::string& s) {
    return makeUTF8String(s.data(), static_cast<int>(s.size()));
}

std::string out(const String& s) {
    return toStdString(s);
}

// The escapable class as listed for URIs, written out character by character.
bool listedEscapable(int c) {
    static const char listed[] = " \"#$%&+,/:;<=>?@[\\]^`{|}";
    // The length leaves out the array's closing zero, so character 0 is not found in the list and
    // counts as not escapable.
    return (c >= 1 && c < 32) || c == 127 ||
           (c > 0 && std::memchr(listed, c, sizeof listed - 1) != nullptr);
}

TEST(URIEscapingTest, EscapesExactlyTheEscapableClass) {
    for (int c = 0; c < 256; ++c) {
        SCOPED_TRACE(c);
        const char32_t one[] = {static_cast<char32_t>(c)};
        // The length of 1 is given explicitly, so that character 0 also makes a string of one
        // character.
        const String single(P<IString>(newObject<CUTF32String>(one, 1)));
        const String escaped = escapeComponent(single, "");
        if (listedEscapable(c)) {
            const char hex[] = "0123456789abcdef";
            // The two digits are the high and low half of the code, in lower case: '/' is 47,
            // which is 2 * 16 + 15 and gives "%2f".
            EXPECT_EQ(out(escaped), std::string({'%', hex[c / 16], hex[c % 16]}));
        } else {
            EXPECT_EQ(out(escaped), out(single));
        }
    }
}

// The allowed characters are those left as they are although they belong to the escapable class:
// with the path set '/' stays, while with the user info set it becomes "%2f".
struct EscapeCase {
    const char* text;
    const char* allowed;
    const char* escaped;
};

TEST(URIEscapingTest, ComponentTable) {
    const EscapeCase cases[] = {
        {"a b%/c", PathAllowedChars, "a%20b%25/c"},
        {"u:p;,&=+$/?@#", UserInfoAllowedChars, "u:p;,&=+$%2f%3f%40%23"},
        {"/p:@;,&=+$?#", PathAllowedChars, "/p:@;,&=+$%3f%23"},
        {"q/?@:&=#", QueryAllowedChars, "q/?@:&=%23"},
        {"f/?@#", FragmentAllowedChars, "f/?@%23"},
        {"AZaz09-_.!~*'()", "", "AZaz09-_.!~*'()"},
        {"\"<>[\\]^`{|}\x7f\t", PathAllowedChars, "%22%3c%3e%5b%5c%5d%5e%60%7b%7c%7d%7f%09"},
        {"caf\xc3\xa9 \xf0\x9f\x98\x80", PathAllowedChars, "caf\xc3\xa9%20\xf0\x9f\x98\x80"},
        {"", PathAllowedChars, ""},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(out(escapeComponent(utf8(c.text), c.allowed)), c.escaped);
        // Every kind of string escapes alike.
        EXPECT_EQ(out(escapeComponent(toUTF16String(utf8(c.text)), c.allowed)), c.escaped);
        EXPECT_EQ(out(escapeComponent(toWCharString(utf8(c.text)), c.allowed)), c.escaped);
    }
    // NUL is not escaped.
    EXPECT_EQ(out(escapeComponent(utf8(std::string("a\0b", 3)), "")), std::string("a\0b", 3));
    // A null string stays null and does not turn into an empty one.
    EXPECT_TRUE(escapeComponent(String(), "")->isNull());
}

TEST(URIEscapingTest, PercentDecodeTable) {
    const std::pair<const char*, std::string> cases[] = {
        {"%41%42", "AB"},
        {"%c3%a9", "\xc3\xa9"},
        {"%C3%A9", "\xc3\xa9"},
        {"%e9", "\xc3\xa9"},  // not UTF-8: the byte is read as Latin-1
        {"%2541", "%41"},     // a decoded '%' is not decoded again
        {"%", "%"},
        {"a%", "a%"},
        {"%4", "%4"},
        {"%g1%1g", "%g1%1g"},
        {"%C3", "\xc3\x83"},
        {"%C3%41",
         "\xc3\x83"
         "A"},
        {"%C3%a9%41",
         "\xc3\xa9"
         "A"},
        {"%E2%82%AC", "\xe2\x82\xac"},
        {"%F0%9F%98%80!", "\xf0\x9f\x98\x80!"},
        {"%E2%82", "\xc3\xa2\xc2\x82"},                        // one escape short
        {"%E2%82x%AC", "\xc3\xa2\xc2\x82x\xc2\xac"},           // a gap ends the sequence
        {"%C0%80", "\xc3\x80\xc2\x80"},                        // overlong form
        {"%ED%A0%80", "\xc3\xad\xc2\xa0\xc2\x80"},             // a surrogate
        {"%F4%90%80%80", "\xc3\xb4\xc2\x90\xc2\x80\xc2\x80"},  // beyond U+10FFFF
        {"%F8%FF", "\xc3\xb8\xc3\xbf"},
        {"%00x", std::string("\0x", 2)},
        {"\xc3\xa9%20", "\xc3\xa9 "},
    };
    for (const auto& [escaped, decoded] : cases) {
        SCOPED_TRACE(escaped);
        // The second argument is the lowest byte value to decode, so 0 decodes every well-formed
        // escape.
        EXPECT_EQ(out(percentDecode(utf8(escaped), 0)), decoded);
        EXPECT_EQ(out(percentDecode(toUTF16String(utf8(escaped)), 0)), decoded);
        EXPECT_EQ(out(percentDecode(toWCharString(utf8(escaped)), 0)), decoded);
    }
    // With 128 as the limit "%41" and "%2F" stay as written. "%c3%a9" joins into one character,
    // and the lone "%e9" gives the same character by way of Latin-1.
    EXPECT_EQ(out(percentDecode(String("%41%c3%a9%2F%e9"), 128)), "%41\xc3\xa9%2F\xc3\xa9");
    // The limit lies between these two: 0x7f is still ASCII and stays escaped, while 0x80 is
    // decoded and, standing alone, is read as U+0080.
    EXPECT_EQ(out(decodeNonASCIIEscapes(String("%7f%80"))), "%7f\xc2\x80");
    EXPECT_TRUE(percentDecode(String(), 0)->isNull());
    EXPECT_FALSE(percentDecode(String::empty(), 0)->isNull());
}

TEST(URIEscapingTest, EscapeNonASCII) {
    // Each character is escaped as its UTF-8 bytes whatever kind of string holds it, so the
    // Latin-1 byte 0xe9 becomes "%c3%a9". ASCII passes through, including a '%' that is already
    // there.
    const std::pair<String, const char*> cases[] = {
        {utf8("\xc3\xa9"), "%c3%a9"},
        {utf8("a %20\xc3\xa9\xf0\x9f\x98\x80~"), "a %20%c3%a9%f0%9f%98%80~"},
        {String("plain %41 text"), "plain %41 text"},
        {makeLatin1StringCopy("\xe9\xff"), "%c3%a9%c3%bf"},
        {String(L"\u20ac"), "%e2%82%ac"},
    };
    for (const auto& [text, escaped] : cases) {
        SCOPED_TRACE(escaped);
        EXPECT_EQ(out(escapeNonASCII(text)), escaped);
    }
}

// Text of random characters, weighted toward the ones the rules treat specially.
std::u32string randomText(std::mt19937& random) {
    // With '%' and hex digits in the list, some texts contain escapes of their own. 0xd7ff is the
    // last code before the surrogates; none of the ranges used here yields a surrogate, which
    // could not pass through UTF-8 and back.
    static const char32_t special[] = {0,      '%',    '2',     '5',  'a',  'F',  'g',  '/',
                                       '?',    '#',    '@',     ' ',  '.',  ':',  0x7f, 0xe9,
                                       0x20ac, 0xd7ff, 0x1f600, 0x80, 0xff, 0xc3, 0xa9, 0x10ffff};
    // Lengths run from 0 to 23, so the empty text occurs as well.
    std::u32string text(random() % 24, U'\0');
    for (char32_t& c : text) {
        switch (random() % 4) {
            case 0:
                c = static_cast<char32_t>(random() % 128);
                break;
            case 1:
                c = static_cast<char32_t>(random() % 0x800);
                break;
            default:
                c = special[random() % std::size(special)];
                break;
        }
    }
    return text;
}

String kindOf(const std::u32string& text, int kind) {
    // The counted UTF-32 string comes first because the text may contain zeros, which would end a
    // terminated string early.
    const String utf32(
        P<IString>(newObject<CUTF32String>(text.data(), static_cast<int>(text.size()))));
    switch (kind) {
        case 0:
            return toUTF8String(utf32);
        case 1:
            return toUTF16String(utf32);
        default:
            return utf32;
    }
}

TEST(URIEscapingTest, DecodingUndoesEscaping) {
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(20240611);
    const char* sets[] = {"", UserInfoAllowedChars, PathAllowedChars, QueryAllowedChars};
    for (int round = 0; round < 3000; ++round) {
        const std::u32string plain = randomText(random);
        const String text = kindOf(plain, round % 3);
        for (const char* allowed : sets) {
            const String escaped = escapeComponent(text, allowed);
            // This holds only because '%' is escaped under each of these sets. If it were left
            // alone, the text "%41" would come back as "A".
            ASSERT_EQ(out(percentDecode(escaped, 0)), out(text)) << "escaped: " << out(escaped);
        }
        // Without '%' in the text, the non-ASCII escapes come back as the characters.
        if (plain.find(U'%') == std::u32string::npos) {
            // A '%' is left alone here, so a text that already contained "%c3%a9" would come back
            // changed; that is why such texts are passed over.
            const String ascii = escapeNonASCII(text);
            for (int i = 0; i < ascii->getByteSize(); ++i) ASSERT_LT(ascii->getData()[i], 0x80);
            ASSERT_EQ(out(decodeNonASCIIEscapes(ascii)), out(text));
        }
    }
}

}  // namespace
}  // namespace tolv
