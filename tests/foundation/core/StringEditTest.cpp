/*
 * Runs the editing operations over tables of cases: slicing, replacing, splitting into tokens,
 * trimming and case mapping. Each receiver is made in the kinds that can hold it and each argument
 * is passed in several forms, while expectations are code points, so that one row serves every
 * encoding. Results end in one of three checks: a new terminated string, a slice that shares the
 * receiver's bytes, or the receiver itself. Replacing by pattern and case mapping return the
 * receiver when nothing changes, and their tables mark this by an empty expected text. Splitting
 * keeps its state in a position that the caller passes from call to call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StringTestKinds.h"
#include "foundation/core/Exception.h"

namespace tolv {
namespace {

using testing::allKinds;
using testing::chars;
using testing::Kind;
using testing::kindName;
using testing::makeIn;

// Builds the trace text that tells a failing row apart by argument, receiver, kind and form; both
// texts are shown as UTF-8, whatever the kind under test.
std::string describe(const std::u32string& receiver, const std::u32string& what, Kind kind,
                     const char* form) {
    return "'" + testing::utf8Bytes(what) + "' on '" + testing::utf8Bytes(receiver) + "', " +
           kindName(kind) + ", " + form;
}

// A built string: new, terminated, with the length of its characters.
void expectBuilt(const P<IString>& result, const std::u32string& expected, std::uint32_t encoding) {
    // The assertion leaves only this helper, not the calling test; it is here so that a null
    // result is not dereferenced below.
    ASSERT_TRUE(result);
    EXPECT_EQ(chars(*result), expected);
    EXPECT_EQ(result->getLength(), static_cast<int>(expected.size()));
    EXPECT_EQ(result->getEncodingId(), encoding);
    EXPECT_TRUE(result->isTerminated());
    // The terminator is as wide as a coded zero in the result's encoding, for instance four bytes
    // in UTF-32. It lies directly behind the counted bytes, so these reads are valid only for a
    // terminated string.
    const int terminator = result->getEncoding()->getEncodedSize(0);
    for (int i = 0; i < terminator; ++i) EXPECT_EQ(result->getData()[result->getByteSize() + i], 0);
}

// Where `expected` is empty nothing changes and the receiver itself comes back; otherwise a new
// string is built.
void expectBuiltOrSame(const P<IString>& result, const IString& receiver,
                       const std::u32string& expected, std::uint32_t encoding) {
    // Because the empty text is taken as the mark for "unchanged", a case whose true result is
    // empty cannot be checked through this helper.
    if (expected.empty()) {
        EXPECT_EQ(result.get(), &receiver);
    } else {
        expectBuilt(result, expected, encoding);
    }
}

// A slice: the receiver's own bytes, not terminated.
void expectSlice(const P<IString>& result, const IString& receiver,
                 const std::u32string& expected) {
    ASSERT_TRUE(result);
    EXPECT_EQ(chars(*result), expected);
    EXPECT_EQ(result->getLength(), static_cast<int>(expected.size()));
    EXPECT_EQ(result->getEncodingId(), receiver.getEncodingId());
    EXPECT_FALSE(result->isTerminated());
    // Both ends of the slice must lie within the receiver's data, which shows that the bytes are
    // shared and not copied. An empty slice may sit at either edge.
    EXPECT_GE(result->getData(), receiver.getData());
    EXPECT_LE(result->getData() + result->getByteSize(),
              receiver.getData() + receiver.getByteSize());
}

TEST(StringEditTest, SubstringsAreSlicesOfTheReceiver) {
    struct Case {
        int start;
        int end;
        std::u32string expected;
    };
    // The characters take 1, 2, 3, 4 and 1 bytes in UTF-8, so index 3 lies at offset 6. An
    // operation that mixed up index and offset would cut in the wrong place.
    const std::u32string text = U"a\u00e9\u20ac\U0001F600e";
    for (Kind kind : allKinds) {
        const std::optional<String> made = makeIn(kind, text);
        if (!made) continue;
        SCOPED_TRACE(kindName(kind));
        const IString& receiver = **made;
        // An end of -1 means the end of the text, and so does a start of -1; with both at -1 the
        // slice is empty.
        for (const Case& c : {Case{1, 3, U"\u00e9\u20ac"}, Case{2, -1, U"\u20ac\U0001F600e"},
                              Case{0, 0, U""}, Case{0, -1, text}, Case{-1, -1, U""}}) {
            expectSlice(receiver.substring(c.start, c.end), receiver, c.expected);
            expectSlice(
                receiver.substring(receiver.getPosition(c.start), receiver.getPosition(c.end)),
                receiver, c.expected);
        }
        // A start behind the end, or positions outside the string, are refused.
        EXPECT_THROW(receiver.substring(3, 1), CInvalidArgError);
        // The text has five characters, so an end of 9 is refused and not cut to the length,
        // unlike the count of replaceRange.
        EXPECT_THROW(receiver.substring(1, 9), CInvalidArgError);
        EXPECT_THROW(receiver.substring(StringPosition{1, 900}, StringPosition::end()),
                     CInvalidArgError);
        // The offset 0 would be valid, but the negative index alone is enough for the position to
        // be refused.
        EXPECT_THROW(receiver.substring(StringPosition{-3, 0}, StringPosition{1, 1}),
                     CInvalidArgError);
    }
    const String abcde = makeLatin1StringCopy("abcde");
    const P<IString> bc = abcde->substring(1, 3);
    EXPECT_EQ(bc->getByteSize(), 2);
    // The slice begins one byte into the original buffer, as a Latin-1 character takes one byte,
    // and no copy was made.
    EXPECT_EQ(bc->getData(), abcde->getData() + 1);
}

TEST(StringEditTest, ReplacingARangeInEveryKindAndForm) {
    struct Case {
        std::u32string receiver;
        int start;
        int count;
        std::u32string text;
        std::u32string expected;
    };
    // A count of -1 reaches to the end, so replacing from 1 in "abcde" leaves "aXYZ", and a count
    // of 99 is cut to the two characters left behind index 3. A count of 0 inserts. A start equal
    // to the length, or -1, appends.
    const Case cases[] = {
        {U"abcde", 1, 2, U"XYZ", U"aXYZde"},
        {U"abcde", 1, 0, U"XYZ", U"aXYZbcde"},
        {U"abcde", 1, -1, U"XYZ", U"aXYZ"},
        {U"abcde", 1, 2, U"", U"ade"},
        {U"abcde", 5, 0, U"!", U"abcde!"},
        {U"abcde", -1, 0, U"!", U"abcde!"},
        {U"abcde", 3, 99, U"", U"abc"},
        {U"", 0, 0, U"", U""},
        {U"a\u00e9\u20ac\U0001F600b", 1, 2, U"\u00c4", U"a\u00c4\U0001F600b"},
        {U"a\u00e9b", 0, 1, U"\u00ff\u00e0", U"\u00ff\u00e0\u00e9b"},
    };
    for (const Case& c : cases) {
        for (Kind kind : allKinds) {
            const std::optional<String> made = makeIn(kind, c.receiver);
            if (!made) continue;
            const IString& receiver = **made;
            testing::forEachForm(c.text, [&](const char* form, const auto& text) {
                SCOPED_TRACE(describe(c.receiver, c.text, kind, form));
                // The result keeps the receiver's encoding in each row, because the replacement
                // texts contain no character above 0xFF and so fit even Latin-1.
                const std::uint32_t id = receiver.getEncodingId();
                expectBuilt(receiver.replaceRange(c.start, c.count, text), c.expected, id);
                expectBuilt(receiver.replaceRange(receiver.getPosition(c.start), c.count, text),
                            c.expected, id);
                // Even an empty edit yields a new string.
                EXPECT_NE(receiver.replaceRange(c.start, c.count, text).get(), &receiver);
            });
        }
    }
}

TEST(StringEditTest, AppendAndPrependInEveryKindAndForm) {
    for (Kind kind : allKinds) {
        // Receiver and argument both fit Latin-1, so each kind can be made and none has to change
        // its encoding.
        const String receiver = testing::mustMake(kind, U"abc");
        testing::forEachForm(U"d\u00e9", [&](const char* form, const auto& text) {
            SCOPED_TRACE(std::string(kindName(kind)) + ", " + form);
            expectBuilt(receiver->append(text), U"abcd\u00e9", receiver->getEncodingId());
            expectBuilt(receiver->prepend(text), U"d\u00e9abc", receiver->getEncodingId());
        });
        // Both edits built new strings; the receiver must still hold its old text.
        EXPECT_EQ(chars(receiver), U"abc");
    }
}

// Where the receiver's encoding cannot hold a character to be written, the result is UTF-8 with
// every character; what no encoding holds is left out.
TEST(StringEditTest, EditsMoveToUTF8OnlyForCharactersTheEncodingCannotHold) {
    // Three Latin-1 characters in three bytes. The edits below bring in characters above 0xFF
    // through an append, a range and a single code point, and each must carry the accented letters
    // over to UTF-8 unharmed.
    const String latin = makeLatin1StringCopy("\xe9t\xe9");
    expectBuilt(latin->append(L"\u20ac"), U"\u00e9t\u00e9\u20ac", EncodingUTF8);
    expectBuilt(latin->replaceRange(1, 1, *makeUTF8String(u8"\u0141", -1)), U"\u00e9\u0141\u00e9",
                EncodingUTF8);
    expectBuilt(latin->replaceAll(U't', 0x1F600), U"\u00e9\U0001F600\u00e9", EncodingUTF8);
    // The narrow byte is read as the Latin-1 character U+00FF, which the receiver can hold, so the
    // encoding stays.
    expectBuilt(latin->append("\xff"), U"\u00e9t\u00e9\u00ff", EncodingLatin1);

    // The code page is UTF-8 here and holds every character UTF-8 does.
    const String cp = makeCPString("x");
    expectBuilt(cp->append(L"\U0001F600"), U"x\U0001F600", EncodingCodePage);

    // Surrogates and values beyond Unicode: UTF-16 and UTF-8 hold neither, UTF-32 holds both.
    const String utf16 = testing::mustMake(Kind::UTF16, U"ab");
    // The replacement cannot be written in UTF-16 and vanishes: 'b' is removed, nothing takes its
    // place, and the length becomes 1.
    expectBuilt(utf16->replaceAll(U'b', 0xD800), U"a", EncodingUTF16);
    expectBuilt(utf16->append(*testing::mustMake(Kind::UTF32,
                                                 U"\x110000"
                                                 U"c")),
                U"abc", EncodingUTF16);
    const String utf32 = testing::mustMake(Kind::UTF32, U"ab");
    expectBuilt(utf32->replaceAll(U'b', 0xD800), U"a\xD800", EncodingUTF32);

    // The start of an edit must lie within the string.
    const String abc = makeUTF8String("abc", -1);
    // Index 3 would be the end and allowed for an insertion; 4 lies behind it and is refused, even
    // with a count of 0.
    EXPECT_THROW(abc->replaceRange(4, 0, "x"), CInvalidArgError);
    EXPECT_THROW(abc->replaceRange(StringPosition{1, 70}, 0, "x"), CInvalidArgError);
    // The index is valid, but the negative offset is not; both parts of a position count.
    EXPECT_THROW(abc->replaceRange(StringPosition{2, -1}, 1, "x"), CInvalidArgError);
}

// Removing what separated bytes that hold no character can make them one character: the
// result still counts the characters it really holds.
TEST(StringEditTest, RemovalsBetweenStrayBytesKeepTheLengthTrue) {
    // The two halves around 'b' would form U+1F600 if they stood side by side. Removing 'b' joins
    // them, so the result has three characters, although the text read before was only "abc" and
    // one of its letters is gone.
    const char16_t strayHalves[] = {u'a', 0xD83D, u'b', 0xDE00, u'c'};
    const String receivers[] = {
        makeUTF8String("a\xe2"
                       "b\x82\xac"
                       "c",
                       -1),
        makeUTF16String(strayHalves, 5),
        makeCPString("a\xe2"
                     "b\x82\xac"
                     "c"),
    };
    for (const String& receiver : receivers) {
        SCOPED_TRACE(toStdString(receiver->getEncoding()->getName()));
        ASSERT_EQ(chars(receiver), U"abc");
        for (const P<IString>& edited :
             {receiver->replaceAll("b", ""), receiver->replaceRange(1, 1, L""),
              receiver->replaceAny(Latin1CharSet("b"), *String::empty())}) {
            // The expected length is counted afresh from the result's bytes. Subtracting the
            // removed character from the old length would give 2, while 'a', the newly formed
            // character and 'c' make 3.
            EXPECT_EQ(edited->getLength(), edited->getEncoding()->countChars(
                                               edited->getData(), edited->getByteSize(), 0));
        }
        // Inserted characters never join with stray bytes: the length is known as built.
        EXPECT_EQ(chars(*receiver->replaceAll("b", "x")), U"axc");
    }
}

// One way to split a text, with the tokens in order. A text with n separators gives n + 1 tokens,
// empty ones included.
struct TokenCase {
    std::u32string receiver;
    std::u32string separator;
    bool ignoringCase;
    std::vector<std::u32string> tokens;
};

// Matches are taken from the left without overlap: "a---b" split at "--" gives "a" and "-b". A
// separator at the end leaves an empty last token, and the empty text is a single empty token, not
// none.
const TokenCase tokenCases[] = {
    {U"a,,b", U",", false, {U"a", U"", U"b"}},
    {U"a,b", U",", false, {U"a", U"b"}},
    {U"a,", U",", false, {U"a", U""}},
    {U",a", U",", false, {U"", U"a"}},
    {U"", U",", false, {U""}},
    {U"a--b", U"--", false, {U"a", U"b"}},
    {U"a---b", U"--", false, {U"a", U"-b"}},
    {U"aXbxc", U"x", true, {U"a", U"b", U"c"}},
    {U"aXbxc", U"x", false, {U"aXb", U"c"}},
    {U"\u00e9\u20ac\U0001F600\u20ac", U"\u20ac", false, {U"\u00e9", U"\U0001F600", U""}},
    // An empty separator would split nowhere without moving on: the rest is one token.
    {U"abc", U"", false, {U"abc"}},
};

TEST(StringEditTest, TokensInEveryKindAndForm) {
    for (const TokenCase& c : tokenCases) {
        std::vector<std::u32string> fromSets;
        for (Kind kind : allKinds) {
            const std::optional<String> made = makeIn(kind, c.receiver);
            if (!made) continue;
            const IString& receiver = **made;
            const auto split = [&](const char* form, const auto& separator) {
                SCOPED_TRACE(describe(c.receiver, c.separator, kind, form));
                // The position belongs to one pass over the text. Each call starts where the last
                // one stopped, so every form needs a fresh one.
                StringPosition position{0, 0};
                std::vector<std::u32string> tokens;
                // Each call returns the next token and moves the position behind the separator.
                // The last token sets it to end(), and the call after that returns null, which
                // ends the loop. For "a," the position after the first token is not yet end(), as
                // the empty token is still to come.
                for (P<IString> token;
                     (token = c.ignoringCase ? receiver.nextTokenIgnoreCase(position, separator)
                                             : receiver.nextToken(position, separator));) {
                    // The token is compared with its own characters, so this checks only that it
                    // is a proper slice; the text itself is compared with the table after the
                    // loop.
                    expectSlice(token, receiver, token ? chars(*token) : U"");
                    tokens.push_back(chars(*token));
                    // No row has more than ten tokens. The limit ends the loop if a position fails
                    // to move on.
                    ASSERT_LE(tokens.size(), 10u);
                }
                EXPECT_EQ(tokens, c.tokens);
                EXPECT_EQ(position, StringPosition::end());
            };
            testing::forEachForm(c.separator, split);
            // A separator of one character can also be passed as a code point; longer ones and the
            // empty one have no such form.
            if (c.separator.size() == 1)
                split("character", static_cast<std::int32_t>(c.separator[0]));
        }
    }
}

TEST(StringEditTest, TokensSeparatedByAnyOfASetOrList) {
    struct Case {
        std::u32string receiver;
        std::vector<std::u32string> separators;
        bool ignoringCase;
        std::vector<std::u32string> tokens;
        // For each token the index of the separator that ended it, or -1 for the last token, which
        // ends with the text.
        std::vector<int> which;
    };
    // In the last row the first and third characters are the same letter in different case.
    // Ignoring case both match member 1, and the one between them matches member 0, so the indexes
    // run 1, 0, 1 with an empty token before each separator and one behind the last.
    const Case cases[] = {
        {U"a;b,c", {U";", U","}, false, {U"a", U"b", U"c"}, {0, 1, -1}},
        {U"a;b,c", {U";", U","}, true, {U"a", U"b", U"c"}, {0, 1, -1}},
        {U"aXbxc", {U"x"}, true, {U"a", U"b", U"c"}, {0, 0, -1}},
        {U";", {U";", U","}, false, {U"", U""}, {0, -1}},
        {U"\u00e9\U0001F600\u00c9",
         {U"\U0001F600", U"\u00e9"},
         true,
         {U"", U"", U"", U""},
         {1, 0, 1, -1}},
    };
    for (const Case& c : cases) {
        // Joined into one text, the separators can also serve as a character set. Each is one
        // character long, so its index in the set is the same as in the list and one expected row
        // fits both.
        std::u32string members;
        for (const std::u32string& m : c.separators) members += m;
        for (Kind kind : allKinds) {
            const std::optional<String> made = makeIn(kind, c.receiver);
            if (!made) continue;
            const IString& receiver = **made;
            const auto split = [&](const char* form, const auto& separators) {
                SCOPED_TRACE(describe(c.receiver, members, kind, form));
                StringPosition position{0, 0};
                std::vector<std::u32string> tokens;
                std::vector<int> which;
                // No row expects 99, so an index that is never written shows up in the comparison.
                std::int32_t member = 99;
                for (P<IString> token;
                     (token = c.ignoringCase
                                  ? receiver.nextTokenOfIgnoreCase(position, separators, &member)
                                  : receiver.nextTokenOf(position, separators, &member));) {
                    tokens.push_back(chars(*token));
                    which.push_back(member);
                    ASSERT_LE(tokens.size(), 10u);
                }
                EXPECT_EQ(tokens, c.tokens);
                EXPECT_EQ(which, c.which);
                // Once the text is used up the index stays at -1 and does not fall back to the
                // last separator found.
                EXPECT_EQ(member, -1);
            };
            testing::forEachSetForm(members, split);
            testing::forEachListForm(c.separators, split);
        }
    }
    // Members of several characters, and a list with an empty member (the rest is one token).
    const String text = makeUTF8String("a::b:c", -1);
    // The longer separator comes first. At the first colon of "a::b:c" both members match and the
    // listed order decides: index 0 and a jump over two characters. With ":" first there would be
    // an empty token between the colons.
    const char* const twoColons[] = {"::", ":"};
    StringPosition position{0, 0};
    std::int32_t which = 0;
    // The list is built anew for each call; only the position carries the state from one call to
    // the next.
    EXPECT_EQ(chars(*text->nextTokenOf(position, NarrowStringList(twoColons, 2), &which)), U"a");
    EXPECT_EQ(which, 0);
    EXPECT_EQ(chars(*text->nextTokenOf(position, NarrowStringList(twoColons, 2), &which)), U"b");
    EXPECT_EQ(which, 1);
    const char* const withEmpty[] = {":", ""};
    EXPECT_EQ(chars(*text->nextTokenOf(position, NarrowStringList(withEmpty, 2), &which)), U"c");
    EXPECT_EQ(position, StringPosition::end());
    // The position is already end(), so the call gives null. An empty member must not produce
    // tokens without end.
    EXPECT_FALSE(text->nextTokenOf(position, NarrowStringList(withEmpty, 2), &which));
    // A position behind the end is refused like a slice behind the end.
    StringPosition behind{9, 9};
    EXPECT_THROW(text->nextToken(position = behind, ","), CInvalidArgError);
}

// Trims from both ends, from the start and from the end, taking the characters to strip as a set
// or as a single code point.
TEST(StringEditTest, TrimmingInEveryKindAndForm) {
    struct Case {
        std::u32string receiver;
        std::u32string strip;
        bool ignoringCase;
        std::u32string both;
        std::u32string start;
        std::u32string end;
    };
    // Stripping stops at the first character outside the set: "XxaXx" with "x" keeps its whole
    // start, because 'X' differs when case counts, and loses only the last letter. Ignoring case,
    // just "a" is left. Blanks within the text, as in "a b", stay.
    const Case cases[] = {
        {U"  ab  ", U" ", false, U"ab", U"ab  ", U"  ab"},
        {U"   ", U" ", false, U"", U"", U""},
        {U"", U" ", false, U"", U"", U""},
        {U"ab", U" ", false, U"ab", U"ab", U"ab"},
        {U"message\n", U" \n\t", false, U"message", U"message\n", U"message"},
        {U"\t a b\n ", U" \n\t", false, U"a b", U"a b\n ", U"\t a b"},
        {U"XxaXx", U"x", true, U"a", U"aXx", U"Xxa"},
        {U"XxaXx", U"x", false, U"XxaX", U"XxaXx", U"XxaX"},
        {U"\u00e9\u00c9\u20ac\U0001F600\u00e9", U"\u00e9", true, U"\u20ac\U0001F600",
         U"\u20ac\U0001F600\u00e9", U"\u00e9\u00c9\u20ac\U0001F600"},
        {U"\U0001F600x\U0001F600", U"\U0001F600\u20ac", false, U"x", U"x\U0001F600",
         U"\U0001F600x"},
    };
    for (const Case& c : cases) {
        for (Kind kind : allKinds) {
            const std::optional<String> made = makeIn(kind, c.receiver);
            if (!made) continue;
            const IString& receiver = **made;
            const auto check = [&](const P<IString>& result, const std::u32string& expected) {
                // An empty expected text means here that everything was stripped, not that the
                // receiver comes back as in the replacement tables.
                if (expected.empty()) {
                    // Nothing left: an empty Latin-1 string that is not the null string.
                    ASSERT_TRUE(result);
                    EXPECT_TRUE(result->isEmpty());
                    EXPECT_FALSE(result->isNull());
                    EXPECT_FALSE(result->isTerminated());
                    EXPECT_EQ(result->getEncodingId(), EncodingLatin1);
                } else {
                    // Even where there was nothing to strip the result is checked as a slice, so
                    // callers may not count on a terminator.
                    expectSlice(result, receiver, expected);
                }
            };
            const auto trim = [&](const char* form, const auto& strip) {
                SCOPED_TRACE(describe(c.receiver, c.strip, kind, form));
                if (c.ignoringCase) {
                    check(receiver.trimIgnoreCase(strip), c.both);
                    check(receiver.trimStartIgnoreCase(strip), c.start);
                    check(receiver.trimEndIgnoreCase(strip), c.end);
                } else {
                    check(receiver.trim(strip), c.both);
                    check(receiver.trimStart(strip), c.start);
                    check(receiver.trimEnd(strip), c.end);
                }
            };
            testing::forEachSetForm(c.strip, trim);
            if (c.strip.size() == 1) trim("character", static_cast<std::int32_t>(c.strip[0]));
        }
    }
    // The free function trims with a Latin-1 set, case-sensitively.
    EXPECT_EQ(toStdString(trim(makeUTF8String(" \tlog line\n", -1), Latin1CharSet(" \t\n"))),
              "log line");
    EXPECT_EQ(toStdString(trim(String("xXx"), Latin1CharSet("x"))), "X");
}

// One replacement of a pattern throughout a text, with the outcome for exact matching and for
// matching without regard to case.
struct ReplaceCase {
    std::u32string receiver;
    std::u32string pattern;
    std::u32string replacement;
    std::u32string expected;  // empty: the receiver itself comes back
    std::u32string expectedIgnoringCase;
};

// Matching goes from left to right and continues behind each match: in "aaa" the pattern "aa"
// matches at 0, the search goes on at 2, and the single 'a' left there stays, which gives "ba".
// What was inserted is not searched again.
const ReplaceCase replaceCases[] = {
    {U"a %TEXT% b %TEXT%", U"%TEXT%", U"hi", U"a hi b hi", U"a hi b hi"},
    {U"nothing here", U"%URI%", U"x", U"", U""},
    {U"aaa", U"aa", U"b", U"ba", U"ba"},
    {U"XxX", U"x", U"y", U"XyX", U"yyy"},
    {U"XxX", U"q", U"y", U"", U""},
    {U"a.b.c", U".", U"/", U"a/b/c", U"a/b/c"},
    {U"\u00e9t\u00c9", U"\u00e9", U"\u20ac", U"\u20act\u00c9", U"\u20act\u20ac"},
    {U"x\U0001F600y\U0001F600", U"\U0001F600", U"-", U"x-y-", U"x-y-"},
    {U"abc", U"b", U"", U"ac", U"ac"},
    // An empty pattern would match everywhere without moving on: nothing is replaced.
    {U"abc", U"", U"x", U"", U""},
};

// Calls f(form, pattern, replacement) with both in each form: wide, narrow, string, character.
template <class F>
void forEachReplaceForm(const std::u32string& pattern, const std::u32string& replacement, F&& f) {
    // Each code point becomes one wchar_t, which needs a wchar_t wide enough for U+1F600.
    const std::wstring widePattern(pattern.begin(), pattern.end());
    const std::wstring wideReplacement(replacement.begin(), replacement.end());
    f("wide", widePattern.c_str(), wideReplacement.c_str());
    // Pattern and replacement are passed in the same form, so the narrow one needs both of them to
    // fit Latin-1.
    if (testing::fitsLatin1(pattern) && testing::fitsLatin1(replacement)) {
        const std::string narrowPattern = testing::latin1Bytes(pattern);
        const std::string narrowReplacement = testing::latin1Bytes(replacement);
        f("narrow", narrowPattern.c_str(), narrowReplacement.c_str());
    }
    // The two strings have different encodings on purpose, and mostly differ from the receiver's
    // as well, so the operation has to work across kinds. They are temporaries that last only
    // until f returns, so f must not keep references to them.
    f("strings", *testing::mustMake(Kind::UTF16, pattern),
      *testing::mustMake(Kind::UTF8, replacement));
    // Code points can stand in only where both texts are one character long; an empty replacement
    // has no such form.
    if (pattern.size() == 1 && replacement.size() == 1) {
        f("characters", static_cast<std::int32_t>(pattern[0]),
          static_cast<std::int32_t>(replacement[0]));
    }
}

TEST(StringEditTest, ReplacingEveryOccurrenceInEveryKindAndForm) {
    for (const ReplaceCase& c : replaceCases) {
        for (Kind kind : allKinds) {
            const std::optional<String> made = makeIn(kind, c.receiver);
            if (!made) continue;
            const IString& receiver = **made;
            forEachReplaceForm(
                c.pattern, c.replacement,
                [&](const char* form, const auto& pattern, const auto& replacement) {
                    SCOPED_TRACE(describe(c.receiver, c.pattern, kind, form));
                    // The receiver's own encoding, unless it cannot hold the replacement.
                    const bool moves = kind == Kind::Latin1 && !testing::fitsLatin1(c.replacement);
                    const auto check = [&](const P<IString>& result,
                                           const std::u32string& expected) {
                        // Only a Latin-1 receiver can be forced to another encoding here, namely
                        // UTF-8. Where the receiver itself is expected back, the encoding passed
                        // on is not looked at.
                        expectBuiltOrSame(result, receiver, expected,
                                          moves ? EncodingUTF8 : receiver.getEncodingId());
                    };
                    check(receiver.replaceAll(pattern, replacement), c.expected);
                    check(receiver.replaceAllIgnoreCase(pattern, replacement),
                          c.expectedIgnoringCase);
                });
        }
    }
}

TEST(StringEditTest, ReplacingAnyMemberOfASetOrList) {
    struct Case {
        std::u32string receiver;
        std::vector<std::u32string> members;
        std::u32string replacement;  // one character, so that it also serves as a character
        std::u32string expected;     // empty: the receiver itself comes back
        std::u32string expectedIgnoringCase;
    };
    // Each character in the set is replaced on its own, so "aab" becomes three dashes and not one
    // for the whole run. In "AaB" only the small letter matches when case counts.
    const Case setCases[] = {
        {U"aab", {U"a", U"b"}, U"-", U"---", U"---"},
        {U"AaB", {U"a", U"b"}, U"-", U"A-B", U"---"},
        {U"xyz", {U"a", U"b"}, U"-", U"", U""},
        {U"\u00e9\u20ac\U0001F600",
         {U"\u20ac", U"\U0001F600"},
         U"\u00e9",
         U"\u00e9\u00e9\u00e9",
         U"\u00e9\u00e9\u00e9"},
    };
    for (const Case& c : setCases) {
        std::u32string members;
        for (const std::u32string& m : c.members) members += m;
        for (Kind kind : allKinds) {
            const std::optional<String> made = makeIn(kind, c.receiver);
            if (!made) continue;
            const IString& receiver = **made;
            // Held in a variable so that it outlives the calls below, which take it by reference
            // in each set form.
            const String replacement = testing::mustMake(Kind::UTF8, c.replacement);
            const auto check = [&](const P<IString>& result, const std::u32string& expected) {
                // The replacements in this table fit Latin-1, so the encoding never has to change.
                expectBuiltOrSame(result, receiver, expected, receiver.getEncodingId());
            };
            testing::forEachSetForm(members, [&](const char* form, const auto& set) {
                SCOPED_TRACE(describe(c.receiver, members, kind, form));
                // The same replacement as a code point; it must give the same result as the
                // string.
                const auto character = static_cast<std::int32_t>(c.replacement[0]);
                check(receiver.replaceAny(set, *replacement), c.expected);
                check(receiver.replaceAny(set, character), c.expected);
                check(receiver.replaceAnyIgnoreCase(set, *replacement), c.expectedIgnoringCase);
                check(receiver.replaceAnyIgnoreCase(set, character), c.expectedIgnoringCase);
            });
        }
    }
    // At each place the members are tried in listed order. In "aab" the member "ab" fails at 0, so
    // "a" is replaced; at 1 "ab" matches and is replaced whole, which gives "--". With "aAb" and
    // exact case only the first letter matches, leaving "-Ab".
    const Case listCases[] = {
        {U"aab", {U"ab", U"a"}, U"-", U"--", U"--"},
        {U"aAb", {U"ab", U"a"}, U"-", U"-Ab", U"--"},
        {U"a::b:c", {U"::", U":"}, U"/", U"a/b/c", U"a/b/c"},
        // A list with an empty member would match everywhere: nothing is replaced.
        {U"aab", {U"a", U""}, U"-", U"", U""},
    };
    for (const Case& c : listCases) {
        const std::wstring wideReplacement(c.replacement.begin(), c.replacement.end());
        const std::string narrowReplacement = testing::latin1Bytes(c.replacement);
        const String stringReplacement = testing::mustMake(Kind::UTF8, c.replacement);
        for (Kind kind : allKinds) {
            // The receivers in this table are plain ASCII, so each kind can hold them and there is
            // nothing to skip.
            const String made = testing::mustMake(kind, c.receiver);
            const IString& receiver = *made;
            testing::forEachListForm(c.members, [&](const char* form, const auto& list) {
                SCOPED_TRACE(describe(c.receiver, c.members[0], kind, form));
                // The replacement comes in the list's own form.
                using List = std::decay_t<decltype(list)>;
                // The lambda picks the type that matches the list, and if constexpr drops the
                // other branches, so their return types need not agree. With decltype(auto) a
                // reference from *stringReplacement stays a reference, where plain auto would try
                // to copy the string object.
                decltype(auto) replacement = [&]() -> decltype(auto) {
                    if constexpr (std::is_same_v<List, WideStringList>) {
                        return wideReplacement.c_str();
                    } else if constexpr (std::is_same_v<List, NarrowStringList>) {
                        return narrowReplacement.c_str();
                    } else {
                        return *stringReplacement;
                    }
                }();
                expectBuiltOrSame(receiver.replaceAny(list, replacement), receiver, c.expected,
                                  receiver.getEncodingId());
                expectBuiltOrSame(receiver.replaceAnyIgnoreCase(list, replacement), receiver,
                                  c.expectedIgnoringCase, receiver.getEncodingId());
            });
        }
    }
}

TEST(StringEditTest, CaseMappingInEveryKind) {
    struct Case {
        std::u32string text;
        std::u32string lower;  // empty: the string itself comes back
        // Follows the same rule as the lower case: empty when mapping changes nothing.
        std::u32string upper;
    };
    // The titlecase letter U+01C5 changes in both directions. The row with U+212A, U+2126 and
    // U+0130 shrinks in UTF-8 from 3 + 3 + 1 + 2 = 9 bytes to 1 + 2 + 1 + 1 = 5, so the result's
    // size cannot be taken from the source. The last row has a pair outside the BMP, which takes
    // surrogates in UTF-16.
    const Case cases[] = {
        {U"abc", U"", U"ABC"},
        {U"ABC", U"abc", U""},
        {U"", U"", U""},
        {U"123 !", U"", U""},
        // Simple one-to-one mappings only: the sharp s stays.
        {U"\u00df", U"", U""},
        {U"Stra\u00dfe", U"stra\u00dfe", U"STRA\u00dfE"},
        {U"\u0130", U"i", U""},
        {U"\u0131", U"", U"I"},
        {U"\u01c5", U"\u01c6", U"\u01c4"},
        // Shorter in UTF-8 once mapped.
        {U"\u212a\u2126 \u0130", U"k\u03c9 i", U""},
        {U"\u00c9t\u00e9 \u20ac \U00010400\U00010428", U"\u00e9t\u00e9 \u20ac \U00010428\U00010428",
         U"\u00c9T\u00c9 \u20ac \U00010400\U00010400"},
    };
    for (const Case& c : cases) {
        for (Kind kind : allKinds) {
            const std::optional<String> made = makeIn(kind, c.text);
            if (!made) continue;
            const IString& receiver = **made;
            SCOPED_TRACE(describe(c.text, U"", kind, "case"));
            const auto check = [&](const P<IString>& result, const std::u32string& expected) {
                // The receiver's encoding is expected throughout, because for the rows that
                // Latin-1 can hold the mapped text fits it as well.
                expectBuiltOrSame(result, receiver, expected, receiver.getEncodingId());
            };
            check(receiver.toLowerCase(), c.lower);
            check(receiver.toUpperCase(), c.upper);
        }
    }
    // Bytes that hold no character are not carried into the mapped string.
    const String stray = makeUTF8String(
        "a\xff"
        "b\xc3",
        -1);
    const P<IString> upper = stray->toUpperCase();
    expectBuilt(upper, U"AB", EncodingUTF8);
    // Of the four source bytes the two letters remain; 0xFF and the cut-off 0xC3 are gone.
    EXPECT_EQ(upper->getByteSize(), 2);
    // A null string has nothing to map and returns itself, so it stays the null string and does
    // not become an ordinary empty one.
    EXPECT_EQ(String()->toUpperCase().get(), nullString().get());
    EXPECT_EQ(String(latin1NullString())->toLowerCase().get(), latin1NullString().get());
}

// Latin-1 cannot hold the upper case of 0xFF (U+0178) or of 0xB5 (U+039C): the result moves
// to UTF-8 rather than writing "?".
TEST(StringEditTest, CaseMappingMovesLatin1ToUTF8WhenNeeded) {
    // Two of the four characters have an upper case outside Latin-1. The other two map within it
    // and must still come out right after the move to UTF-8.
    const String latin = makeLatin1StringCopy("\xff\xb5x\xe0");
    const P<IString> upper = latin->toUpperCase();
    expectBuilt(upper, U"\u0178\u039cX\u00c0", EncodingUTF8);
    expectBuilt(latin->toLowerCase(), U"\u00ff\u00b5x\u00e0", EncodingLatin1);
    // The text is already in lower case, so the Latin-1 string itself comes back; the move to
    // UTF-8 depends on the mapped characters and not on the source.
    EXPECT_EQ(latin->toLowerCase().get(), latin.get());
    // The literal is split because 'B' is a hex digit and would otherwise be read as part of the
    // escape. Both lower-case letters fit Latin-1, so the encoding stays.
    expectBuilt(makeLatin1StringCopy("\xc0"
                                     "B")
                    ->toLowerCase(),
                U"\u00e0b", EncodingLatin1);
}

}  // namespace
}  // namespace tolv
