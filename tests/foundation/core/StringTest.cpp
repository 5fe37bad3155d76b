/*
 * Checks String and the string objects behind it: how each factory stores its text, who owns and
 * counts it, and how editing, comparing and converting treat encoding, null and emptiness. A
 * String is a handle to a shared, counted IString, so many tests compare object addresses and
 * reference counts besides the text. Operations that change a text give a new object and leave
 * other holders of the old one alone. The utf8 helper brings results of different encodings to one
 * form for comparison.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/core/Exception.h"
#include "foundation/core/StringKinds.h"
#include "tests/foundation/core/CountingEncoding.h"

namespace tolv {
namespace {

std::string utf8(const String& s) {
    return toStdString(s);
}

struct KindCase {
    const char* name;
    String string;
    // The terminator is left out here, and length counts characters: U+00E9 and a in UTF-8 are 3
    // bytes and 2 characters.
    int byteSize;
    int length;
    bool terminated;
    bool isNull;
    std::uint32_t encoding;
};

// Every kind and storage mode: sizes, terminator and null-ness as each factory promises.
TEST(StringTest, KindAndStorageTable) {
    static const char literal[] = "abc";
    // The wide rows below expect four bytes per wchar_t, 16 for wxyz, and UTF-32 as the encoding,
    // so the table fits platforms with a 32-bit wchar_t.
    wchar_t wide[] = L"wxyz";
    const char32_t utf32[] = U"a\U0001F600";
    // The buffers made with new[] go to the adopt functions further down, which take them over, so
    // nothing here deletes them.
    char16_t* utf16 = new char16_t[3]{u'h', u'i', 0};
    char* latin1 = new char[4]{'x', 'y', 'z', 0};
    wchar_t* adoptedWide = new wchar_t[3]{L'o', L'k', 0};
    // The size given to adoptUTF16String is in bytes: 4 means two units, and the string is
    // expected to be unterminated although the buffer holds a zero behind them. Null strings have
    // an encoding too: a null narrow pointer gives UTF-8, although a narrow literal is Latin-1.
    const KindCase cases[] = {
        {"default", String(), 0, 0, true, true, EncodingUTF8},
        {"empty", String::empty(), 0, 0, true, false, EncodingUTF8},
        {"narrow literal", String(literal), 3, 3, true, false, EncodingLatin1},
        {"null narrow pointer", String(static_cast<const char*>(nullptr)), 0, 0, true, true,
         EncodingUTF8},
        {"null wide pointer", String(static_cast<const wchar_t*>(nullptr)), 0, 0, true, true,
         EncodingUTF32},
        {"wide literal", String(L"wxyz"), 16, 4, true, false, EncodingUTF32},
        {"wide buffer copy", String(wide), 16, 4, true, false, EncodingUTF32},
        {"makeWCharString 2 units", makeWCharString(L"wxyz", 2), 8, 2, true, false, EncodingUTF32},
        {"makeUTF32String", makeUTF32String(utf32), 8, 2, true, false, EncodingUTF32},
        {"makeUTF8String", makeUTF8String(u8"\u00e9a"), 3, 2, true, false, EncodingUTF8},
        {"makeUTF8String sized", makeUTF8String("abcdef", 4), 4, 4, true, false, EncodingUTF8},
        {"makeLatin1String sized", makeLatin1String("abcdef", 2), 2, 2, true, false,
         EncodingLatin1},
        {"makeLatin1StringCopy", makeLatin1StringCopy("\xe9t\xe9"), 3, 3, true, false,
         EncodingLatin1},
        {"makeCPString", makeCPString("\xc3\xa9t\xc3\xa9"), 5, 3, true, false, EncodingCodePage},
        {"adoptUTF16String", adoptUTF16String(utf16, 4), 4, 2, false, false, EncodingUTF16},
        {"adoptLatin1String", adoptLatin1String(latin1), 3, 3, true, false, EncodingLatin1},
        {"adoptWCharString", adoptWCharString(adoptedWide), 8, 2, true, false, EncodingUTF32},
        {"null Latin-1 copy", makeLatin1StringCopy(nullptr), 0, 0, true, true, EncodingLatin1},
        {"null code page", makeCPString(nullptr), 0, 0, true, true, EncodingCodePage},
        {"null UTF-16", makeUTF16String(nullptr, -1), 0, 0, true, true, EncodingUTF16},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.string->getByteSize(), c.byteSize);
        EXPECT_EQ(c.string->getLength(), c.length);
        EXPECT_EQ(c.string->isTerminated(), c.terminated);
        EXPECT_EQ(c.string->isNull(), c.isNull);
        EXPECT_EQ(c.string->getEncodingId(), c.encoding);
        EXPECT_EQ(c.string->isEmpty(), c.length == 0);
        if (c.terminated) {
            // The terminator really is there: the encoding of character 0 behind the data.
            const int unit = c.string->getEncoding()->getEncodedSize(0);
            // unit is the size of a character 0 in this encoding, so four zero bytes are checked
            // behind a UTF-32 text and one behind a Latin-1 text.
            for (int i = 0; i < unit; ++i) EXPECT_EQ(c.string->getData()[c.byteSize + i], 0);
        }
    }
    // A literal is referenced, never copied; a buffer is copied.
    EXPECT_EQ(reinterpret_cast<const char*>(String(literal)->getData()), literal);
    EXPECT_NE(reinterpret_cast<const wchar_t*>(String(wide)->getData()), wide);
}

TEST(StringTest, NullAndEmptyAreEqualButToldApart) {
    EXPECT_EQ(String().get(), nullString().get());
    EXPECT_EQ(String(static_cast<const wchar_t*>(nullptr)).get(), wcharNullString().get());
    EXPECT_EQ(String::empty()->compare(*String(), {0, 0}, -1), 0);
    EXPECT_EQ(String()->compare(*String(L""), {0, 0}, -1), 0);
    EXPECT_TRUE(String()->isNull());
    EXPECT_FALSE(String::empty()->isNull());
}

TEST(StringTest, ANonLiteralNarrowTextIsCopied) {
    String kept;
    {
        std::string temporary = "temporary text";
        kept = String(temporary.c_str());
        // Overwriting the text in place first means that a String which merely pointed at it would
        // read x, even if the freed memory were left as it was.
        temporary.assign(temporary.size(), 'x');
    }
    EXPECT_EQ(utf8(kept), "temporary text");
    char buffer[16];
    std::strcpy(buffer, "buffer");
    String fromBuffer(buffer);
    buffer[0] = 'X';
    EXPECT_EQ(utf8(fromBuffer), "buffer");
}

TEST(StringTest, SliceKeepsItsOwnerAlive) {
    String slice;
    {
        String owner = makeLatin1StringCopy("abcde");
        // The end index is not included, so mid(1, 3) of abcde is bc. The slice points into the
        // owner's bytes, which is why it must keep the owner alive and why it has no terminator: d
        // follows.
        slice = owner.mid(1, 3);
        EXPECT_EQ(slice->getData(), owner->getData() + 1);
    }
    // Under AddressSanitizer a freed owner would make this read fail.
    EXPECT_EQ(slice->getByteSize(), 2);
    EXPECT_EQ(slice->getLength(), 2);
    EXPECT_FALSE(slice->isTerminated());
    EXPECT_EQ(utf8(slice), "bc");
    String terminated(slice->toTerminated());
    EXPECT_TRUE(terminated->isTerminated());
    EXPECT_EQ(terminated->getData()[2], 0);
    EXPECT_EQ(utf8(terminated), "bc");
    // A terminated string is its own terminated form.
    String whole = makeUTF8String("xy", -1);
    EXPECT_EQ(String(whole->toTerminated()).get(), whole.get());
}

std::int32_t countOf(const String& s) {
    // The count is reached through CReferencable, hence the cast. A cast to a reference throws
    // std::bad_cast when the object is not of that class, so a wrong kind fails the test.
    return dynamic_cast<const CReferencable&>(*s).referenceCount();
}

TEST(StringTest, MovesHandOverTheStringAndLeaveTheSourceNull) {
    String text = makeLatin1StringCopy("moved");
    const IString* held = text.get();
    const std::int32_t count = countOf(text);

    String target(std::move(text));
    EXPECT_EQ(target.get(), held);
    EXPECT_EQ(countOf(target), count);  // taken over, not counted again
    // The source is a usable null string: read, copied, assigned to and destroyed as any other.
    EXPECT_TRUE(text->isNull());  // NOLINT(bugprone-use-after-move)
    String copy = text;           // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(copy->isNull());
    text = "again";
    EXPECT_EQ(utf8(text), "again");

    // Moving into a String releases what it held before.
    String other = makeLatin1StringCopy("other");
    String keep = other;
    EXPECT_EQ(countOf(keep), 2);
    other = std::move(target);
    EXPECT_EQ(countOf(keep), 1);
    EXPECT_EQ(other.get(), held);

    // Moving a String onto itself keeps its text.
    String& alias = other;
    // Source and target are one object here, so releasing the old text before taking over the new
    // one would lose it.
    other = std::move(alias);
    EXPECT_EQ(other.get(), held);
    EXPECT_EQ(utf8(other), "moved");
}

TEST(StringTest, TheSharedNullAndEmptyStringsAreNotCounted) {
    for (const String& shared : {String(), String::empty()}) {
        const std::int32_t before = countOf(shared);
        {
            std::vector<String> copies(100, shared);
            EXPECT_EQ(countOf(shared), before);
        }
        EXPECT_EQ(countOf(shared), before);
        EXPECT_TRUE(dynamic_cast<const CReferencable&>(*shared).isImmortal());
    }
}

// The process-wide encodings live as long as the process and are held without a count; an
// encoding made at run time is counted by every string that holds it, whichever way the string
// was made, and released when the last of them goes.
TEST(StringTest, StringsCountAnEncodingMadeAtRunTime) {
    const P<testing::CountingEncoding> made = newObject<testing::CountingEncoding>();
    const P<ICharEncoding> encoding(made);
    const std::int32_t before = made->referenceCount();
    {
        // Four ways to make a string: inline by copying, inline filled by a callback, and a
        // CString that refers to its bytes or copies them. A length of -1 leaves the characters to
        // be counted, as the 2 for zz below shows.
        const String strings[] = {
            String(CInlineString::copy("abc", 3, 3, encoding)),
            String(
                CInlineString::make(2, -1, encoding, [](Byte* text) { text[0] = text[1] = 'z'; })),
            String(P<IString>(
                newObject<CString>("abc", 3, 3, false, encoding, BufferMode::Reference))),
            String(
                P<IString>(newObject<CString>("abc", -1, -1, false, encoding, BufferMode::Copy))),
        };
        EXPECT_EQ(made->referenceCount(), before + 4);
        for (const String& s : strings) {
            EXPECT_EQ(s->getEncoding().get(), encoding.get());
            EXPECT_EQ(made->referenceCount(), before + 4);  // the answer's reference is gone
        }
        EXPECT_EQ(utf8(strings[0]), "abc");
        EXPECT_EQ(utf8(strings[1]), "zz");
        EXPECT_EQ(strings[1]->getLength(), 2);
    }
    EXPECT_EQ(made->referenceCount(), before);

    for (const P<ICharEncoding>* shared :
         {&utf8Encoding(), &utf16Encoding(), &utf32Encoding(), &latin1Encoding(), &cpEncoding()}) {
        const auto& counted = dynamic_cast<const CReferencable&>(**shared);
        EXPECT_TRUE(counted.isImmortal());
        const std::int32_t count = counted.referenceCount();
        const String text(CInlineString::copy("", 0, 0, *shared));
        EXPECT_EQ(counted.referenceCount(), count);
        EXPECT_EQ(text->getEncoding().get(), shared->get());
    }
}

// A string in one allocation with its text is freed by its last holder only: copies made
// before or after others are dropped keep reading it (the address sanitizer sees a freed one).
TEST(StringTest, AnInlineStringLivesUntilItsLastHolderGoes) {
    String first(CInlineString::copy("kept", 4, 4, latin1Encoding()));
    std::vector<String> copies(3, first);
    EXPECT_EQ(countOf(first), 4);
    // There are four holders at first; this assignment leaves three, erasing the first copy leaves
    // two, and dropping the last leaves one, which must still be able to read the text.
    first = String();
    copies.erase(copies.begin());
    EXPECT_EQ(countOf(copies.back()), 2);
    EXPECT_EQ(utf8(copies.front()), "kept");
    copies.pop_back();
    EXPECT_EQ(countOf(copies.front()), 1);
    EXPECT_EQ(utf8(copies.front()), "kept");
}

TEST(StringTest, SubstringOfUTF8TracksBytesAndCharacters) {
    String text = makeUTF8String(u8"a\u00e9\u20acz");
    // The characters begin at bytes 0, 1, 3 and 6, so character 2 is at byte 3. Index 4 is the
    // place behind the last character, at byte 7, and is a real position; -1 gives the end marker
    // instead.
    EXPECT_EQ(text->getPosition(2), StringPosition(2, 3));
    EXPECT_EQ(text->getPosition(4), StringPosition(4, 7));
    EXPECT_EQ(text->getPosition(-1), StringPosition::end());
    String middle = text.mid(1, 3);
    EXPECT_EQ(middle->getByteSize(), 5);
    EXPECT_EQ(utf8(middle), "\u00e9\u20ac");
    EXPECT_EQ(utf8(text.mid(2)), "\u20acz");
    EXPECT_EQ(text.mid(0, 0)->getLength(), 0);
    // A start behind the end, or an end beyond the four characters, is refused and not cut to fit.
    EXPECT_THROW(text.mid(3, 1), CInvalidArgError);
    EXPECT_THROW(text.mid(1, 9), CInvalidArgError);
}

TEST(StringTest, OperatorsBuildNewStringsAndLeaveOperandsAlone) {
    String a = makeLatin1StringCopy("abc");
    String b = makeUTF8String("de", -1);
    const IString* oldA = a.get();
    String sum = a + b;
    EXPECT_EQ(utf8(sum), "abcde");
    EXPECT_EQ(utf8(a), "abc");
    EXPECT_EQ(utf8(b), "de");
    // holder keeps the old object in use, so += must give a new object to a instead of writing
    // into the shared text.
    String holder = a;
    a += b;
    EXPECT_NE(a.get(), oldA);
    EXPECT_EQ(utf8(holder), "abc");
    EXPECT_EQ(holder.get(), oldA);
    EXPECT_EQ(utf8(a), "abcde");
    a += "!";
    EXPECT_EQ(utf8("<" + a + ">"), "<abcde!>");
    EXPECT_EQ(utf8(L"\u00ab" + b), "\u00abde");
    EXPECT_EQ(utf8(concat(b, L"\u00bb")), "de\u00bb");
    // The member puts its argument in front, so x comes before de; the free concat above keeps the
    // order of its arguments.
    EXPECT_EQ(utf8(b.concat(L"x")), "xde");
}

TEST(StringTest, EditsKeepTheEncodingUnlessACharacterDoesNotFit) {
    // A UTF-16 string stays UTF-16 when a Latin-1 character is added.
    String utf16 = toUTF16String(makeUTF8String("ab", -1));
    String withAccent(utf16->append("\xe9"));
    EXPECT_EQ(withAccent->getEncodingId(), EncodingUTF16);
    EXPECT_EQ(utf8(withAccent), "ab\u00e9");

    // Latin-1 cannot hold the euro sign: the result moves to UTF-8 and keeps every character.
    String latin = makeLatin1StringCopy("\xe9t\xe9 ");
    String euro(latin->append(*makeUTF8String(u8"\u20ac")));
    EXPECT_EQ(euro->getEncodingId(), EncodingUTF8);
    EXPECT_EQ(utf8(euro), "\u00e9t\u00e9 \u20ac");
    EXPECT_EQ(euro->getLength(), 5);

    // The code page holds everything here, so it stays itself.
    String cp = makeCPString("x");
    EXPECT_EQ(String(cp->append(L"\U0001F600"))->getEncodingId(), EncodingCodePage);

    String base = makeLatin1StringCopy("abcde");
    struct RangeCase {
        int start;
        int count;
        const char* text;
        const char* expected;
    };
    // A count of -1 reaches to the end and 99 is cut to what is left, but the start is strict: 5,
    // the length, appends, and 6 throws below. With start 1 and count 2, bc gives way to XYZ, so
    // abcde becomes aXYZde.
    for (const RangeCase& c : {RangeCase{1, 2, "XYZ", "aXYZde"}, RangeCase{1, 0, "XYZ", "aXYZbcde"},
                               RangeCase{1, -1, "XYZ", "aXYZ"}, RangeCase{1, 2, "", "ade"},
                               RangeCase{5, 0, "!", "abcde!"}, RangeCase{3, 99, "", "abc"}}) {
        SCOPED_TRACE(c.expected);
        String edited(base->replaceRange(c.start, c.count, c.text));
        EXPECT_EQ(utf8(edited), c.expected);
        EXPECT_EQ(edited->getLength(), static_cast<int>(std::strlen(c.expected)));
        EXPECT_TRUE(edited->isTerminated());
    }
    EXPECT_EQ(utf8(base.removeRange({1, 1}, 3)), "ae");
    EXPECT_THROW(base->replaceRange(6, 0, "x"), CInvalidArgError);
}

TEST(StringTest, ReplaceAllFillsPlaceholders) {
    String text = makeUTF8String("a %TEXT% b %TEXT%", -1);
    EXPECT_EQ(utf8(replaceAll(text, "%TEXT%", "hi")), "a hi b hi");
    String plain = makeUTF8String("nothing here", -1);
    EXPECT_EQ(replaceAll(plain, "%URI%", "x").get(), plain.get());
    // The search goes from left to right without overlap: the first two a become b and the third
    // stays.
    EXPECT_EQ(utf8(replaceAll(makeLatin1StringCopy("aaa"), "aa", "b")), "ba");
    EXPECT_EQ(utf8(replaceAll(text, String(L"%TEXT%"), makeUTF8String(u8"\u20ac"))),
              "a \u20ac b \u20ac");
    // An empty pattern matches nowhere rather than looping.
    EXPECT_EQ(replaceAll(plain, "", "x").get(), plain.get());
    EXPECT_EQ(utf8(String(makeUTF8String("a.b.c", -1)->replaceAll(U'.', U'/'))), "a/b/c");
}

TEST(StringTest, CompareAndHashWorkAcrossKinds) {
    String e9utf8 = makeUTF8String(u8"\u00e9");
    // U+00E9 is two bytes in UTF-8 and one in Latin-1, yet the strings are equal, because
    // characters are compared and not bytes.
    EXPECT_EQ(e9utf8->compare(*String("\xe9"), {0, 0}, -1), 0);
    String abc("abc");
    struct Case {
        const wchar_t* other;
        int expected;
    };
    for (const Case& c : {Case{L"abc", 0}, Case{L"abd", -1}, Case{L"ab", 1}, Case{L"abcd", -1}}) {
        EXPECT_EQ(abc->compare(*String(c.other), {0, 0}, -1), c.expected) << c.expected;
    }
    String xabc("xabc");
    // The position and count choose a part of the receiver only: from 1, two characters are ab and
    // equal, while three are abc, which sorts behind ab.
    EXPECT_EQ(xabc->compare(*String("ab"), xabc->getPosition(1), 2), 0);
    EXPECT_EQ(xabc->compare(*String("ab"), xabc->getPosition(1), 3), 1);
    EXPECT_EQ(String("a")->hashCode(), 97);
    // Strings that compare equal need equal hashes whatever their encoding; the Latin-1 and the
    // UTF-16 form of ab both give 882.
    EXPECT_EQ(String("ab")->hashCode(), 882);
    EXPECT_EQ(toUTF16String(String("ab"))->hashCode(), 882);
    EXPECT_EQ(String()->hashCode(), 0);
    // Anything that is not a string sorts below.
    EXPECT_EQ(abc->compare(static_cast<const IBase&>(*abc)), 0);
    P<CError> error = newObject<CError>();
    EXPECT_EQ(abc->compare(static_cast<const IBase&>(*error)), 1);
}

TEST(StringTest, ConversionsReturnTheSameObjectWhenAlreadyRight) {
    String wide(L"wide");
    EXPECT_EQ(toWCharString(wide).get(), wide.get());
    String wideSlice = wide.mid(1, 3);
    // The slice id is already wide but has no terminator, so a new string is made. The
    // std::wstring below reads up to that terminator.
    String terminatedWide = toWCharString(wideSlice);
    EXPECT_NE(terminatedWide.get(), wideSlice.get());
    EXPECT_TRUE(terminatedWide->isTerminated());
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(terminatedWide->getData())), L"id");
    EXPECT_EQ(toUTF8StringUnterminated(String(makeUTF8String("abc", -1)).mid(1)).get()->getLength(),
              2);
    // Each conversion gives the shared null string of its target encoding, so null stays null and
    // is not turned into an empty text.
    EXPECT_EQ(toUTF8String(String()).get(), nullString().get());
    EXPECT_EQ(toUTF8String(makeLatin1StringCopy(nullptr)).get(), nullString().get());
    EXPECT_EQ(toLatin1String(String()).get(), latin1NullString().get());
    EXPECT_EQ(toWCharString(String()).get(), wcharNullString().get());

    String euro = makeUTF8String(u8"\u20ac");
    EXPECT_EQ(utf8(toLatin1String(euro)), "?");
    EXPECT_EQ(toUTF8String(toWCharString(euro))->getByteSize(), 3);
    // 0xD800 is a lone surrogate and no character. The literal is broken after it because b is a
    // hexadecimal digit. Converting drops the surrogate and leaves ab, which counts as a loss; the
    // euro sign is lost in Latin-1, where it becomes a question mark, but not in UTF-16.
    String surrogate = makeUTF32String(
        U"a\xD800"
        U"b");
    EXPECT_EQ(utf8(toUTF16String(surrogate)), "ab");
    EXPECT_FALSE(convertsWithoutLoss(*surrogate, *utf16Encoding()));
    EXPECT_FALSE(convertsWithoutLoss(*euro, *latin1Encoding()));
    EXPECT_TRUE(convertsWithoutLoss(*euro, *utf16Encoding()));
}

}  // namespace
}  // namespace tolv
