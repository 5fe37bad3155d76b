/*
 * Checks conversions between encodings against two independent yardsticks. Valid random text is
 * compared with what iconv produces and is then converted back and across. Arbitrary bytes are
 * compared with a plain loop that decodes one character at a time through the encoding objects and
 * encodes it again. The random engines have fixed seeds, so a failing round can be repeated.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "foundation/core/StringKinds.h"

namespace tolv {
namespace {

using Bytes = std::vector<Byte>;

// Copies the text's bytes without a terminator, as the byte size does not count it.
Bytes bytesOf(const String& s) {
    return Bytes(s->getData(), s->getData() + s->getByteSize());
}

// Naming the byte order in the encoding keeps iconv from expecting or writing a byte order mark.
// It also means that the char32_t data is read as little-endian.
Bytes iconvBytes(const std::u32string& text, const char* to) {
    iconv_t cd = iconv_open(to, "UTF-32LE");
    char* in = reinterpret_cast<char*>(const_cast<char32_t*>(text.data()));
    std::size_t inLeft = text.size() * 4;
    // Four bytes per character suffice, since neither UTF-8 nor UTF-16 needs more for one code
    // point; the 8 are spare.
    Bytes out(text.size() * 4 + 8);
    char* o = reinterpret_cast<char*>(out.data());
    std::size_t outLeft = out.size();
    const std::size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    EXPECT_NE(rc, static_cast<std::size_t>(-1)) << to;
    // iconv counts outLeft down as it writes, so the difference is the number of bytes produced.
    out.resize(out.size() - outLeft);
    return out;
}

// Random valid code points of every plane, surrogates excluded.
std::u32string randomText(std::mt19937& random, std::size_t n) {
    std::uniform_int_distribution<int> plane(0, 16);
    std::uniform_int_distribution<std::uint32_t> low(0, 0xFFFF);
    std::u32string text;
    while (text.size() < n) {
        // Plane 16 with low bits 0xFFFF gives 0x10FFFF, the last code point, so nothing beyond
        // Unicode can arise.
        const char32_t cp = static_cast<char32_t>((plane(random) << 16) | low(random));
        // Zero is dropped too, because the text is later passed as a terminated string and would
        // end there.
        if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) continue;
        text.push_back(cp);
    }
    return text;
}

TEST(StringConversionTest, EveryKindAgreesWithIconvOnEveryPlane) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        const std::u32string text = randomText(random, 1 + round % 40);
        const String utf32 = makeUTF32String(text.c_str());
        const String utf8 = toUTF8String(utf32);
        const String utf16 = toUTF16String(utf32);
        ASSERT_EQ(bytesOf(utf8), iconvBytes(text, "UTF-8"));
        ASSERT_EQ(bytesOf(utf16), iconvBytes(text, "UTF-16LE"));
        ASSERT_EQ(bytesOf(toCPString(utf16)), bytesOf(utf8));
        EXPECT_EQ(utf8->getLength(), static_cast<int>(text.size()));
        EXPECT_EQ(utf16->getLength(), static_cast<int>(text.size()));
        // And back from each kind to UTF-32 and across.
        EXPECT_EQ(bytesOf(toUTF32String(utf8)), bytesOf(utf32));
        EXPECT_EQ(bytesOf(toUTF32String(utf16)), bytesOf(utf32));
        EXPECT_EQ(bytesOf(toUTF8String(utf16)), bytesOf(utf8));
        EXPECT_EQ(bytesOf(toUTF16String(utf8)), bytesOf(utf16));
        // Holds where wchar_t has four bytes, so that a wide string has the bytes of UTF-32.
        EXPECT_EQ(bytesOf(toWCharString(utf8)), bytesOf(utf32));
    }
}

// What a conversion must give: the source's lenient walk, each character encoded by the target
// where it can be (Latin-1 writes "?").
Bytes reference(const Bytes& source, const ICharEncoding& from, const ICharEncoding& to,
                int& length) {
    Bytes out;
    length = 0;
    const int size = static_cast<int>(source.size());
    int offset = 0;
    std::int32_t cp = 0;
    // decodeNext returns the offset behind the character it read, or -1 when only bytes without a
    // character remain. The assignment in the condition serves both as step and as end test.
    while (offset < size && (offset = from.decodeNext(cp, source.data(), size, offset)) != -1) {
        const int n = to.getEncodedSize(cp);
        // A character the target cannot hold is left out and not counted in the length.
        if (n == 0) continue;
        Byte unit[8];
        to.encode(cp, unit, 8, 0);
        out.insert(out.end(), unit, unit + n);
        ++length;
    }
    return out;
}

TEST(StringConversionTest, RandomBytesConvertLikeTheEncodingsWalk) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> tricky(0, 9);
    const Byte interesting[] = {0x00, 0x7F, 0x80, 0xBF, 0xC0, 0xC3, 0xE2, 0xED, 0xF0, 0xF4,
                                0xF8, 0xD8, 0xDC, 0xFF};
    struct Kind {
        P<ICharEncoding> encoding;
        String (*make)(const Bytes&);
    };
    auto utf8 = [](const Bytes& b) {
        return makeUTF8String(reinterpret_cast<const char*>(b.data()), static_cast<int>(b.size()));
    };
    auto utf16 = [](const Bytes& b) {
        auto* buffer = new char16_t[b.size() / 2 + 1];
        // An odd last byte is dropped: 5 bytes give a buffer of 3 units, of which 2 are filled.
        // The guard avoids a memcpy from an empty vector, whose data() may be null.
        if (b.size() >= 2) std::memcpy(buffer, b.data(), b.size() / 2 * 2);
        return adoptUTF16String(buffer, static_cast<int>(b.size() / 2 * 2));
    };
    auto latin1 = [](const Bytes& b) {
        return makeLatin1String(reinterpret_cast<const char*>(b.data()), static_cast<int>(b.size()));
    };
    const Kind sources[] = {{utf8Encoding(), utf8}, {utf16Encoding(), utf16},
                            {latin1Encoding(), latin1}};
    String (*const targets[])(const String&) = {toUTF8String, toUTF16String, toUTF32String,
                                                toLatin1String, toCPString};
    std::uniform_int_distribution<int> stray(0, 49);
    for (int round = 0; round < 500; ++round) {
        // Every short length, then longer texts for the conversions that take ASCII in blocks:
        // ASCII both as bytes and as UTF-16 units (every other byte 0), with a stray byte now
        // and then inside or at the edges of a block.
        const bool runs = round >= 300;
        // The first 300 rounds cover lengths 0 to 23, the later ones 24 to 173.
        Bytes raw(static_cast<std::size_t>(runs ? 24 + round % 150 : round % 24));
        for (std::size_t i = 0; i < raw.size(); ++i) {
            Byte& b = raw[i];
            // In 49 of 50 cases the byte is plain; the rest fall through to the mix below.
            if (runs && stray(random) != 0) {
                b = i % 2 == 1 ? 0 : static_cast<Byte>(byte(random) & 0x7F);
                continue;
            }
            // Four in ten bytes come from the list of lead, continuation and surrogate bytes, so
            // that broken and cut sequences turn up often.
            b = tricky(random) < 4 ? interesting[byte(random) % std::size(interesting)]
                                   : static_cast<Byte>(byte(random) < 200 ? byte(random) & 0x7F
                                                                          : byte(random));
        }
        for (const Kind& kind : sources) {
            const String source = kind.make(raw);
            // The bytes are read back from the string, not taken from raw, as the UTF-16 source
            // may be one byte shorter.
            const Bytes sourceBytes = bytesOf(source);
            for (auto target : targets) {
                const String converted = target(source);
                // With the encoding unchanged there is no conversion to compare.
                if (converted->getEncodingId() == source->getEncodingId()) continue;
                int length = 0;
                const Bytes expected = reference(sourceBytes, *kind.encoding,
                                                 *converted->getEncoding(), length);
                ASSERT_EQ(bytesOf(converted), expected)
                    << "round " << round << " from " << toStdString(kind.encoding->getName())
                    << " to " << toStdString(converted->getEncoding()->getName());
                EXPECT_EQ(converted->getLength(), length);
                EXPECT_TRUE(converted->isTerminated());
            }
        }
    }
}

}  // namespace
}  // namespace tolv
