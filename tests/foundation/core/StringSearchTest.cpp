/*
 * Checks the searching and counting operations of IString on strings held in different encodings.
 * Tables of receivers, sought texts and expected character indexes are run through the kinds of
 * string and the forms in which a sought text can be passed, so one row covers many overloads.
 * expectAt turns an expected index into the receiver's own position, which ties index and byte
 * offset together. Further tests cover bytes that hold no character, starts outside the string,
 * and random texts compared with std::u32string.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "StringTestKinds.h"
#include "foundation/core/UnicodeTables.h"

namespace tolv {
namespace {

using testing::allKinds;
using testing::Kind;
using testing::kindName;
using testing::makeIn;

// A found position must name the character with that index by this string's offset.
void expectAt(const IString& receiver, StringPosition found, int index) {
    // A negative expected index means nothing found, which the searches report as
    // StringPosition::end() and not as the position behind the last character.
    if (index < 0) {
        EXPECT_EQ(found, StringPosition::end());
    } else {
        EXPECT_EQ(found, receiver.getPosition(index));
    }
}

// Calls f(formName, sought) with every text form, and with the character form for one
// character.
template <class F>
void forEachSoughtForm(const std::u32string& sought, F&& f) {
    testing::forEachForm(sought, f);
    // The character overloads take a single std::int32_t, so an empty or longer text has no such
    // form.
    if (sought.size() == 1) f("character", static_cast<std::int32_t>(sought[0]));
}

std::string describe(const std::u32string& receiver, const std::u32string& sought, Kind kind,
                     const char* form) {
    return "'" + testing::utf8Bytes(sought) + "' in '" + testing::utf8Bytes(receiver) + "', " +
           kindName(kind) + ", " + form;
}

// Indexes count characters, not bytes, and -1 as a result means nothing found. The same start
// serves both directions: a forward search looks at places from start on, a backward search at
// places up to and including it.
struct SearchCase {
    std::u32string receiver;
    std::u32string sought;
    int start;  // -1: the end
    int first;
    int firstIgnoringCase;
    int last;
    int lastIgnoringCase;
};

// From the end, even an empty text is not found forwards, yet backwards it is found at 3 in "abc".
// A start of 9 in "a/b/c" finds nothing forwards, while backwards it acts like the end and gives
// 3. In the last rows the dotted U+0130 matches "i" when case is ignored, but the dotless U+0131
// at index 9 does not, so the backward search gives 0.
const SearchCase searchCases[] = {
    {U"abcb", U"b", 0, 1, 1, -1, -1},
    {U"abcb", U"b", 2, 3, 3, 1, 1},
    {U"abcb", U"b", 4, -1, -1, 3, 3},
    {U"abcb", U"b", -1, -1, -1, 3, 3},
    {U"abc", U"abcd", 0, -1, -1, -1, -1},
    {U"abc", U"cd", 0, -1, -1, -1, -1},
    {U"abc", U"", 2, 2, 2, 2, 2},
    {U"abc", U"", -1, -1, -1, 3, 3},
    {U"abc", U"", 1, 1, 1, 1, 1},
    {U"a\u00e9\u00e9", U"\u00e9", 0, 1, 1, -1, -1},
    {U"a\u00e9\u00e9", U"\u00e9", 2, 2, 2, 2, 2},
    {U"abc", U"B", 0, -1, 1, -1, -1},
    {U"aaa", U"aa", -1, -1, -1, 1, 1},
    {U"aaa", U"aa", 0, 0, 0, 0, 0},
    {U"aaa", U"aaaa", -1, -1, -1, -1, -1},
    {U"a/b/c", U"/", -1, -1, -1, 3, 3},
    {U"a/b/c", U"/", 2, 3, 3, 1, 1},
    {U"a/b/c", U"/", 3, 3, 3, 3, 3},
    {U"a/b/c", U"/", 9, -1, -1, 3, 3},
    {U"xAbaB\u00c9", U"ab", 0, -1, 1, -1, -1},
    {U"xAbaB\u00c9", U"ab", -1, -1, -1, -1, 3},
    {U"xAbaB\u00c9", U"b\u00e9", 4, -1, 4, -1, 4},
    {U"\u20ac\U0001F600\u20ac\U0001F600!", U"\U0001F600", 2, 3, 3, 1, 1},
    {U"\u20ac\U0001F600\u20ac\U0001F600!", U"\u20ac\U0001F600!", 0, 2, 2, -1, -1},
    {U"\u0130stanbul \u0131", U"i", 0, -1, 0, -1, 0},
    {U"\u0130stanbul \u0131", U"I", -1, -1, -1, -1, 0},
};

TEST(StringSearchTest, FindFirstAndLastInEveryKindAndForm) {
    for (const SearchCase& c : searchCases) {
        for (Kind kind : allKinds) {
            const std::optional<String> made = makeIn(kind, c.receiver);
            // Where makeIn gives no string for this kind, the row is left out for it; mustMake is
            // used further down where the kind has to deliver.
            if (!made) continue;
            const IString& receiver = **made;
            const StringPosition start = receiver.getPosition(c.start);
            forEachSoughtForm(c.sought, [&](const char* form, const auto& sought) {
                SCOPED_TRACE(describe(c.receiver, c.sought, kind, form) + " from " +
                             std::to_string(c.start));
                expectAt(receiver, receiver.find(sought, c.start), c.first);
                expectAt(receiver, receiver.find(sought, start), c.first);
                expectAt(receiver, receiver.findIgnoreCase(sought, c.start), c.firstIgnoringCase);
                expectAt(receiver, receiver.findLast(sought, c.start), c.last);
                expectAt(receiver, receiver.findLast(sought, start), c.last);
                expectAt(receiver, receiver.findLastIgnoreCase(sought, c.start),
                         c.lastIgnoringCase);
            });
        }
    }
}

// The which fields hold the index in members of the one that was found, or -1 for none. Forward
// and backward searches have starts of their own here, unlike in SearchCase.
struct AnyOfCase {
    std::u32string receiver;
    std::vector<std::u32string> members;  // one character each, for sets as well as lists
    int firstStart;
    int first;
    int firstWhich;
    int lastStart;
    int last;
    int lastWhich;
    bool ignoringCase;
};

const AnyOfCase anyOfCases[] = {
    {U"file://x", {U":", U"/", U"?", U"#"}, 0, 4, 0, -1, 6, 1, false},
    {U"abc", {U":", U"/", U"?", U"#"}, 0, -1, -1, -1, -1, -1, false},
    {U"a.b/c", {U".", U"/"}, 0, 1, 0, -1, 3, 1, false},
    {U"a.b/c", {U".", U"/"}, 2, 3, 1, 2, 1, 0, false},
    {U"a.b/c", {U".", U"/"}, -1, -1, -1, 0, -1, -1, false},
    {U"Stra\u00dfe", {U"S", U"\u00df"}, 1, 4, 1, -1, 4, 1, false},
    {U"xA\u00c9", {U"\u00e9", U"a"}, 0, 1, 1, -1, 2, 0, true},
    {U"xA\u00c9", {U"\u00e9", U"a"}, 0, -1, -1, -1, -1, -1, false},
    {U"\u20ac \U0001F600", {U"\U0001F600", U"\u20ac"}, 0, 0, 1, -1, 2, 0, false},
    {U"", {U"a"}, 0, -1, -1, -1, -1, -1, false},
};

template <class Set>
void checkAnyOf(const IString& receiver, const AnyOfCase& c, const Set& set) {
    // No row expects 99, so the first search has to write which even when it finds nothing, where
    // -1 is due.
    std::int32_t which = 99;
    const auto first = [&](StringPosition from) {
        return c.ignoringCase ? receiver.findFirstOfIgnoreCase(set, from, &which)
                              : receiver.findFirstOf(set, from, &which);
    };
    const auto last = [&](StringPosition from) {
        return c.ignoringCase ? receiver.findLastOfIgnoreCase(set, from, &which)
                              : receiver.findLastOf(set, from, &which);
    };
    expectAt(receiver, first(receiver.getPosition(c.firstStart)), c.first);
    EXPECT_EQ(which, c.firstWhich);
    expectAt(receiver, last(receiver.getPosition(c.lastStart)), c.last);
    EXPECT_EQ(which, c.lastWhich);
    // The index overloads, and no place to put the member.
    expectAt(receiver,
             c.ignoringCase ? receiver.findFirstOfIgnoreCase(set, c.firstStart, nullptr)
                            : receiver.findFirstOf(set, c.firstStart, nullptr),
             c.first);
    expectAt(receiver,
             c.ignoringCase ? receiver.findLastOfIgnoreCase(set, c.lastStart, nullptr)
                            : receiver.findLastOf(set, c.lastStart, nullptr),
             c.last);
}

TEST(StringSearchTest, FindFirstAndLastOfSetsAndListsInEveryKindAndForm) {
    for (const AnyOfCase& c : anyOfCases) {
        // Joining the members keeps their order, so a member's place in the set equals its index
        // in the list and one expected which serves both. This holds only while each member is a
        // single character.
        std::u32string setMembers;
        for (const std::u32string& m : c.members) setMembers += m;
        for (Kind kind : allKinds) {
            const std::optional<String> made = makeIn(kind, c.receiver);
            if (!made) continue;
            const IString& receiver = **made;
            const auto check = [&](const char* form, const auto& set) {
                SCOPED_TRACE(describe(c.receiver, setMembers, kind, form));
                checkAnyOf(receiver, c, set);
            };
            testing::forEachSetForm(setMembers, check);
            testing::forEachListForm(c.members, check);
        }
    }
}

// Members of several characters, and members found at the same place: the earlier one wins.
TEST(StringSearchTest, ListMembersOfSeveralCharacters) {
    struct Case {
        std::u32string receiver;
        std::vector<std::u32string> members;
        int firstStart;
        int first;
        int firstWhich;
        int lastStart;
        int last;
        int lastWhich;
    };
    // The place counts before the order of members: in "abcd" with "cd" and "b", the forward
    // search gives "b" at 1, member 1, and the backward one "cd" at 2, member 0. An empty member
    // matches at the start itself, so "x" and "" from 1 give place 1 and member 1.
    const Case cases[] = {
        {U"abcd", {U"cd", U"b"}, 0, 1, 1, -1, 2, 0},
        {U"abcd", {U"bc", U"b"}, 0, 1, 0, -1, 1, 0},
        {U"abcd", {U"b", U"bc"}, 0, 1, 0, -1, 1, 0},
        {U"abcabc", {U"ca", U"abc"}, 0, 0, 1, -1, 3, 1},
        {U"abcabc", {U"ca", U"abc"}, 1, 2, 0, 1, 0, 1},
        {U"abc", {U"x", U""}, 1, 1, 1, 1, 1, 1},
        {U"abc", {U"b", U""}, 1, 1, 0, 1, 1, 0},
        {U"abc", {U"", U"x"}, -1, -1, -1, -1, 3, 0},
        {U"a\u20ac\U0001F600b", {U"\U0001F600b", U"\u20ac\U0001F600b!"}, 0, 2, 0, -1, 2, 0},
    };
    for (const Case& c : cases) {
        for (Kind kind : allKinds) {
            const std::optional<String> made = makeIn(kind, c.receiver);
            if (!made) continue;
            const IString& receiver = **made;
            testing::forEachListForm(c.members, [&](const char* form, const auto& list) {
                SCOPED_TRACE(describe(c.receiver, c.members[0], kind, form));
                std::int32_t which = 99;
                expectAt(receiver, receiver.findFirstOf(list, c.firstStart, &which), c.first);
                EXPECT_EQ(which, c.firstWhich);
                expectAt(receiver, receiver.findLastOf(list, c.lastStart, &which), c.last);
                EXPECT_EQ(which, c.lastWhich);
            });
        }
    }
}

TEST(StringSearchTest, CountsWithoutOverlapInEveryKindAndForm) {
    struct Case {
        std::u32string receiver;
        std::u32string sought;
        int count;
        int countIgnoringCase;
    };
    // After a hit the search goes on behind it: "aa" in "aaaa" is found at 0 and 2, not at 1,
    // which makes 2. An empty text counts 0, although find does find it.
    const Case cases[] = {
        {U"aaaa", U"aa", 2, 2},
        {U"aaaa", U"a", 4, 4},
        {U"aAa", U"A", 1, 3},
        {U"a %T% b %T%", U"%T%", 2, 2},
        {U"abc", U"", 0, 0},
        {U"", U"a", 0, 0},
        {U"\u00c9t\u00e9", U"\u00e9", 1, 2},
        {U"\U0001F600\U0001F600x\U0001F600", U"\U0001F600", 3, 3},
    };
    for (const Case& c : cases) {
        for (Kind kind : allKinds) {
            const std::optional<String> made = makeIn(kind, c.receiver);
            if (!made) continue;
            forEachSoughtForm(c.sought, [&](const char* form, const auto& sought) {
                SCOPED_TRACE(describe(c.receiver, c.sought, kind, form));
                EXPECT_EQ((*made)->count(sought), c.count);
                EXPECT_EQ((*made)->countIgnoreCase(sought), c.countIgnoringCase);
            });
        }
    }
}

TEST(StringSearchTest, CountsSetAndListMembers) {
    struct Case {
        std::u32string receiver;
        std::vector<std::u32string> members;
        int count;
        int countIgnoringCase;
    };
    const Case setCases[] = {
        {U"abcab", {U"a", U"b"}, 4, 4},
        {U"AbcaB", {U"a", U"b"}, 2, 4},
        {U"", {U"a"}, 0, 0},
        {U"abc", {}, 0, 0},
    };
    for (const Case& c : setCases) {
        std::u32string members;
        for (const std::u32string& m : c.members) members += m;
        for (Kind kind : allKinds) {
            const String receiver = testing::mustMake(kind, c.receiver);
            testing::forEachSetForm(members, [&](const char* form, const auto& set) {
                SCOPED_TRACE(describe(c.receiver, members, kind, form));
                EXPECT_EQ(receiver->countOf(set), c.count);
                EXPECT_EQ(receiver->countOfIgnoreCase(set), c.countIgnoringCase);
            });
        }
    }
    // In "aXabxab" the members "xa" and "b" are found at 3, 4 and 6; ignoring case adds "Xa" at 1,
    // which makes 4. In "aaaa" both members match at 0, the earlier "aa" is taken and two
    // characters are passed, giving 2.
    const Case listCases[] = {
        {U"abcab", {U"ab", U"c"}, 3, 3},
        {U"aXabxab", {U"xa", U"b"}, 3, 4},
        {U"aaaa", {U"aa", U"a"}, 2, 2},
        // An empty member would be found everywhere without moving on: nothing is counted.
        {U"abcab", {U"ab", U""}, 0, 0},
    };
    for (const Case& c : listCases) {
        for (Kind kind : allKinds) {
            const String receiver = testing::mustMake(kind, c.receiver);
            testing::forEachListForm(c.members, [&](const char* form, const auto& list) {
                SCOPED_TRACE(describe(c.receiver, c.members[0], kind, form));
                EXPECT_EQ(receiver->countOf(list), c.count);
                EXPECT_EQ(receiver->countOfIgnoreCase(list), c.countIgnoringCase);
            });
        }
    }
}

// Bytes that hold no character take no part in a search, whichever way it is made.
TEST(StringSearchTest, BytesThatHoldNoCharacterAreSkipped) {
    const char16_t loneSurrogate[] = {u'a', 0xDC00, u'b', u'c', 0xD800, u'b', u'c'};
    // The literals are broken after the escapes because b and c are hexadecimal digits and would
    // be read as part of \xff or \xc3. Each receiver holds the characters abcbc, with something
    // unreadable after the a and after the first c.
    const String receivers[] = {
        makeUTF8String("a\xff"
                       "bc\xc3"
                       "bc",
                       -1),
        makeUTF16String(loneSurrogate, 7),
        makeCPString("a\x80"
                     "bc\xe2\x82"
                     "bc"),
    };
    for (const String& receiver : receivers) {
        SCOPED_TRACE(toStdString(receiver->getEncoding()->getName()));
        ASSERT_EQ(testing::chars(receiver), U"abcbc");
        // The unary plus turns each lambda into a plain function pointer, giving both the one type
        // that a braced list needs.
        for (const auto find :
             {+[](const IString&s, const char*t, int from) { return s.find(t, from); },
              +[](const IString&s, const char*t, int from) { return s.findIgnoreCase(t, from); }}) {
            EXPECT_EQ(find(*receiver, "ab", 0).index, 0);
            EXPECT_EQ(find(*receiver, "cb", 0).index, 2);
            const StringPosition second = find(*receiver, "bc", 2);
            EXPECT_EQ(second.index, 3);
            // Only the index and the character read there are checked, since the offset depends on
            // the encoding: this b lies at byte 5, 10 or 6 in the three receivers.
            EXPECT_EQ(receiver->getCharAt(second), U'b');
            EXPECT_EQ(find(*receiver, "bcbc", 0).index, 1);
            EXPECT_EQ(find(*receiver, "cbd", 0).index, -1);
        }
        EXPECT_EQ(receiver->findLast("bc", -1).index, 3);
        EXPECT_EQ(receiver->count("bc"), 2);
        EXPECT_EQ(receiver->findLast(U'a', -1), StringPosition(0, 0));
    }
}

// Long byte texts are searched many places at a time: a candidate anywhere in a block or at its
// edges, behind a near miss, or split by a stray byte is found where a short text finds it.
TEST(StringSearchTest, LongByteTextsFindEveryCandidate) {
    // Lengthening the lead from 0 to 39 moves the candidate through forty offsets, and the
    // expected indexes move along with before.
    for (int before = 0; before < 40; ++before) {
        SCOPED_TRACE(before);
        const std::string lead(static_cast<std::size_t>(before), 'x');
        const std::string tail(20, 'y');
        const std::string stray = lead + "a\xff" + "bc" + tail;
        for (const String& receiver :
             {makeUTF8String(stray.c_str(), -1), makeCPString(stray.c_str())}) {
            // The stray byte counts as no character: a is at before and b at before + 1, although
            // b is two bytes on. So "ab" and "abc" are found across it.
            EXPECT_EQ(receiver->find("ab", 0).index, before);
            EXPECT_EQ(receiver->find("bc", 0).index, before + 1);
            EXPECT_EQ(receiver->find("abc", 0).index, before);
            EXPECT_EQ(receiver->find("ay", 0).index, -1);
        }
        const std::string nearMiss = lead + "acab" + tail;
        const std::string latin1 = lead +
                                   "a\xe9"
                                   "a\xe8" +
                                   tail;
        const String narrow = makeLatin1String(latin1.data(), static_cast<int>(latin1.size()));
        for (const String& receiver :
             {makeUTF8String(nearMiss.c_str(), -1), makeCPString(nearMiss.c_str()),
              makeLatin1String(nearMiss.data(), static_cast<int>(nearMiss.size()))}) {
            // The a at before is followed by c, so the match is the second a, at before + 2. The
            // twenty y fill before + 4 to before + 23, so from before + 22 only two are left for
            // "yyy".
            EXPECT_EQ(receiver->find("ab", 0).index, before + 2);
            EXPECT_EQ(receiver->find("ab", before + 3).index, -1);
            EXPECT_EQ(receiver->find("yy", 0).index, before + 4);
            EXPECT_EQ(receiver->find("yyy", before + 22).index, -1);
        }
        EXPECT_EQ(narrow->find("a\xe8", 0).index, before + 2);
        EXPECT_EQ(narrow->find("\xe8y", 0).index, before + 3);
    }
}

// A byte of the sought character inside another character is no place a character begins: in
// UTF-16 the second half of a surrogate pair may hold the same low byte as the sought unit.
TEST(StringSearchTest, BytesInsideACharacterAreNoCandidates) {
    // 0xD801 and 0xDC61 form the pair for U+10461, and 0xDC61 ends in the byte 0x61, which is a.
    // The last 0xDC61 has no partner and holds no character, so the string has three.
    const char16_t units[] = {0xD801, 0xDC61, u'x', u'a', 0xDC61};
    const String utf16 = makeUTF16String(units, 5);
    ASSERT_EQ(testing::chars(utf16), std::u32string(U"\U00010461xa"));
    // The pair takes bytes 0 to 3 and x takes 4 and 5, so a is character 2 at byte 6. A match on
    // the low byte alone would have answered inside the pair.
    EXPECT_EQ(utf16->find("a", 0), StringPosition(2, 6));
    EXPECT_EQ(utf16->find(U'x', 0), StringPosition(1, 4));
    EXPECT_EQ(utf16->count(U'a'), 1);
    const char32_t wide[] = {0x6100, 0x61, 0};
    const String utf32 = makeUTF32String(wide);
    EXPECT_EQ(utf32->find("a", 0), StringPosition(1, 4));
}

// A start beyond the string, or a position of another string, finds nothing and reads nothing
// outside the data.
TEST(StringSearchTest, StartsOutsideTheStringFindNothing) {
    const String longer = makeUTF8String("0123456789 and much more text than the other one", -1);
    for (Kind kind : allKinds) {
        SCOPED_TRACE(kindName(kind));
        const String text = testing::mustMake(kind, U"abcab");
        // The positions are wrong in different ways: an index past the five characters, a
        // plausible index with an offset outside the data, and a negative index with a good
        // offset.
        for (const StringPosition foreign :
             {longer->getPosition(30), StringPosition{2, 5000}, StringPosition{2, -3},
              StringPosition{-4, 0}, text->getPosition(6)}) {
            std::int32_t which = 7;
            EXPECT_EQ(text->find("b", foreign), StringPosition::end());
            EXPECT_EQ(text->find(U'b', foreign), StringPosition::end());
            EXPECT_EQ(text->findIgnoreCase("B", foreign), StringPosition::end());
            EXPECT_EQ(text->find("", foreign), StringPosition::end());
            EXPECT_EQ(text->findFirstOf(Latin1CharSet("b"), foreign, &which),
                      StringPosition::end());
            // A failed search has to write -1 and may not leave the 7 that was there before.
            EXPECT_EQ(which, -1);
            const char* const members[] = {"b", ""};
            EXPECT_EQ(text->findFirstOf(NarrowStringList(members, 2), foreign, nullptr),
                      StringPosition::end());
            // From beyond the end the last occurrence is searched from the end; from a position
            // inside the length but outside the data nothing is found.
            const StringPosition last = text->findLast("b", foreign);
            EXPECT_TRUE(last == StringPosition::end() || last == text->getPosition(4));
        }
        EXPECT_EQ(text->findLast("b", text->getPosition(17)), text->getPosition(4));
        EXPECT_EQ(text->findLast(U'b', 17), text->getPosition(4));
    }
}

// Seeded random texts against std::u32string: every search in every kind gives the model's
// answer, case-sensitive and folded.
TEST(StringSearchTest, AgreesWithAPlainModelOnRandomTexts) {
    // The alphabet has two pairs of upper and lower case, and characters of one, two, three and
    // four bytes in UTF-8; U+1F600 also needs two units in UTF-16. So few letters make matches and
    // near misses frequent.
    const char32_t alphabet[] = {U'a', U'b', U'A', U'\u00e9', U'\u00c9', U'\u20ac', U'\U0001F600'};
    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 random(1234);
    const auto randomText = [&](int maxLength) {
        std::u32string text(random() % (maxLength + 1), U'a');
        for (char32_t& c : text) c = alphabet[random() % std::size(alphabet)];
        return text;
    };
    // Folding replaces one character by one, so an index in the folded text is also the index in
    // the original and the model can search the folded copies.
    const auto folded = [](std::u32string text) {
        for (char32_t& c : text)
            c = static_cast<char32_t>(UnicodeToLower(static_cast<std::int32_t>(c)));
        return text;
    };
    const auto modelFind = [](const std::u32string& text, const std::u32string& sought, int from) {
        const std::size_t at = text.find(sought, static_cast<std::size_t>(from));
        return at == std::u32string::npos ? -1 : static_cast<int>(at);
    };
    const auto modelFindLast = [](const std::u32string& text, const std::u32string& sought,
                                  int start) {
        // last is the greatest place where sought still fits, lowered to start when start is
        // smaller. For five characters and a sought text of two it is 3: starts -1 and 4 both
        // search from 3, start 1 from 1. It is negative when sought is longer, which is answered
        // before the cast to an unsigned type.
        int last = static_cast<int>(text.size()) - static_cast<int>(sought.size());
        if (start != -1 && start < last) last = start;
        if (last < 0) return -1;
        const std::size_t at = text.rfind(sought, static_cast<std::size_t>(last));
        return at == std::u32string::npos ? -1 : static_cast<int>(at);
    };
    const auto modelCount = [](const std::u32string& text, const std::u32string& sought) {
        // An empty text would be found again at the same place forever, since adding a size of 0
        // does not move on, so it is answered before the loop.
        if (sought.empty()) return 0;
        int n = 0;
        for (std::size_t at = text.find(sought); at != std::u32string::npos;
             at = text.find(sought, at + sought.size())) {
            ++n;
        }
        return n;
    };
    for (int round = 0; round < 300; ++round) {
        const std::u32string text = randomText(40);
        const std::u32string sought = randomText(3);
        const int from = static_cast<int>(random() % (text.size() + 1));
        const int lastStart =
            random() % 4 == 0 ? -1 : static_cast<int>(random() % (text.size() + 1));
        for (Kind kind : {Kind::UTF8, Kind::UTF16, Kind::UTF32, Kind::CodePage}) {
            const String receiver = testing::mustMake(kind, text);
            const String pattern = testing::mustMake(Kind::UTF16, sought);
            SCOPED_TRACE(describe(text, sought, kind, "UTF-16 string"));
            expectAt(*receiver, receiver->find(*pattern, from), modelFind(text, sought, from));
            expectAt(*receiver, receiver->findIgnoreCase(*pattern, from),
                     modelFind(folded(text), folded(sought), from));
            expectAt(*receiver, receiver->findLast(*pattern, lastStart),
                     modelFindLast(text, sought, lastStart));
            expectAt(*receiver, receiver->findLastIgnoreCase(*pattern, lastStart),
                     modelFindLast(folded(text), folded(sought), lastStart));
            EXPECT_EQ(receiver->count(*pattern), modelCount(text, sought));
            EXPECT_EQ(receiver->countIgnoreCase(*pattern),
                      modelCount(folded(text), folded(sought)));
        }
    }
}

TEST(StringSearchTest, StringHelpersForwardToTheOperations) {
    const String text = makeUTF8String(u8"a\u00e9b/c//", -1);
    // The bytes are a at 0, U+00E9 at 1 and 2, b at 3 and the slash at 4, so the first slash is
    // character 3 at byte 4.
    const StringPosition slash = text.findChar(U'/', {0, 0});
    EXPECT_EQ(slash, StringPosition(3, 4));
    EXPECT_EQ(text.find("//", slash), StringPosition(5, 6));
    EXPECT_EQ(text.find("//", text.advance(slash, 3)), StringPosition::end());
    EXPECT_TRUE(text.startsWithAt("/c", slash));
    EXPECT_FALSE(text.startsWithAt("/c", {0, 0}));
    EXPECT_EQ(text.charAt(text.advance({0, 0}, 1)), 0xE9);
    // Going back two characters passes b and both bytes of U+00E9: three bytes, from 4 to 1.
    EXPECT_EQ(text.advance(slash, -2), StringPosition(1, 1));
    EXPECT_EQ(text.charAt(StringPosition::end()), 0);
}

}  // namespace
}  // namespace tolv
