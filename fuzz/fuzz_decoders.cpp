// Reads arbitrary bytes with every encoding's decoders and checks that all ways of reading
// find the same characters: one by one forwards, in runs, counted, indexed, and backwards.
// The bytes are copied into buffers of exactly the size handed to the decoders, so any read
// past the end is caught by AddressSanitizer.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/core/CharEncoding.h"
#include "fuzz/FuzzCheck.h"

namespace {

using tolv::Byte;
using tolv::ICharEncoding;

// The bytes from start up to but not including end, and the character they decode to. Bytes that
// decode to nothing lie in the gap between one end and the next start.
struct Char {
    int start;
    int end;
    std::int32_t codePoint;
};

constexpr fuzzcheck::Checker check("decoder");

int sizeOf(const std::vector<Byte>& bytes) {
    return static_cast<int>(bytes.size());
}

// One character at a time with decodeNext, each confirmed by the strict operations.
std::vector<Char> readOneByOne(const ICharEncoding& encoding, const std::vector<Byte>& bytes) {
    const Byte* data = bytes.data();
    const int size = sizeOf(bytes);
    std::vector<Char> chars;
    for (int offset = 0;;) {
        const int start = encoding.findValidOffset(data, size, offset);
        std::int32_t codePoint = 0;
        const int end = encoding.decodeNext(codePoint, data, size, offset);
        if (end < 0) {
            // Both searches must give up at the same place: once decodeNext finds nothing more,
            // findValidOffset has to answer -1 for the same offset.
            check(start == -1, "findValidOffset finds a character decodeNext does not");
            return chars;
        }
        // The start may lie past the offset where undecodable bytes were skipped. Because start <
        // end, each round moves the offset forward, so the loop ends.
        check(start >= offset && start < end && end <= size, "character outside the data");
        std::int32_t strict = 0;
        check(encoding.decodeStrict(strict, data, size, start) == end && strict == codePoint,
              "decodeStrict disagrees with decodeNext");
        check(encoding.getCharSize(data, size, start) == end - start,
              "getCharSize disagrees with decodeNext");
        chars.push_back({start, end, codePoint});
        offset = end;
    }
}

// Holds counting, indexing and reading in runs against the list that readOneByOne made of the same
// bytes.
void checkForwards(const ICharEncoding& encoding, const std::vector<Byte>& bytes,
                   const std::vector<Char>& chars) {
    const Byte* data = bytes.data();
    const int size = sizeOf(bytes);
    const int n = static_cast<int>(chars.size());

    check(encoding.countChars(data, size, 0) == n, "countChars disagrees with the walk");
    if (n > 0) {
        // With 5 characters this counts from the start of number 2 and expects 5 - 2 = 3.
        check(encoding.countChars(data, size, chars[n / 2].start) == n - n / 2,
              "countChars from the middle disagrees with the walk");
    }
    // The first, second, middle and last index and the end. Short inputs make some of these repeat
    // or fall outside: for n = 0 the values 1 and -1 are skipped and 0 is tested.
    for (int index : {0, 1, n / 2, n - 1, n}) {
        if (index < 0 || index > n) continue;
        // A character's offset is the end of the one before it, not its own start, so skipped
        // bytes count as lying after that offset. With characters at 0-1 and 3-4, index 1 is
        // expected at 1, not 3.
        const int expected = index == 0 ? 0 : chars[index - 1].end;
        check(encoding.getOffsetOfChar(data, size, index) == expected,
              "getOffsetOfChar disagrees with the walk");
    }
    check(encoding.getOffsetOfChar(data, size, n + 1) == -1,
          "getOffsetOfChar finds a character past the last");

    constexpr int batch = 16;
    std::int32_t codePoints[batch];
    int offsets[batch];
    int read = 0;
    for (int offset = 0;;) {
        int count = -1;
        const int next = encoding.decodeRun(codePoints, batch, count, data, size, offset, offsets);
        // The bound on read + count is checked before the loop below uses read as an index into
        // chars.
        check(count >= 0 && count <= batch && read + count <= n, "decodeRun count");
        for (int i = 0; i < count; ++i, ++read) {
            check(offsets[i] == chars[read].start && codePoints[i] == chars[read].codePoint,
                  "decodeRun disagrees with the walk");
        }
        // A run ends right behind its last character, and an empty run leaves the offset where it
        // was.
        check(next == (count == 0 ? offset : chars[read - 1].end), "decodeRun end offset");
        // A run that is not full means the data is used up. 40 characters come as 16, 16 and 8; 32
        // come as 16, 16 and an empty run.
        if (count < batch) break;
        offset = next;
    }
    check(read == n, "decodeRun stops early");
}

void checkBackwards(const ICharEncoding& encoding, const std::vector<Byte>& bytes,
                    const std::vector<Char>& chars) {
    const Byte* data = bytes.data();
    const int size = sizeOf(bytes);
    // Counts down from the number of characters found forwards; i is the index of the character
    // last matched, so it must reach 0 exactly when decodePrevious finds no more.
    int i = static_cast<int>(chars.size());
    for (int offset = size;;) {
        std::int32_t codePoint = 0;
        const int start = encoding.decodePrevious(codePoint, data, size, offset);
        check(encoding.findPreviousOffset(data, size, offset) == start,
              "findPreviousOffset disagrees with decodePrevious");
        if (start < 0) break;
        --i;
        check(i >= 0 && chars[i].start == start && chars[i].codePoint == codePoint,
              "decodePrevious disagrees with the forward walk");
        std::int32_t strict = 0;
        // The strict form gets the character's exact end rather than the offset, since undecodable
        // bytes may lie between the two.
        check(encoding.decodePreviousStrict(strict, data, size, chars[i].end) == start &&
                  strict == codePoint,
              "decodePreviousStrict misses a character that ends there");
        offset = start;
    }
    check(i == 0, "decodePrevious misses characters");

    constexpr int batch = 16;
    std::int32_t codePoints[batch];
    int offsets[batch];
    i = static_cast<int>(chars.size());
    for (int offset = size;;) {
        int count = -1;
        const int previous =
            encoding.decodeRunBackwards(codePoints, batch, count, data, size, offset, offsets);
        check(count >= 0 && count <= batch && count <= i, "decodeRunBackwards count");
        // Runs read backwards deliver the last character first, so offsets[0] belongs to the
        // highest index and offsets[count - 1] is the lowest start, where the next run goes on.
        for (int k = 0; k < count; ++k) {
            --i;
            check(offsets[k] == chars[i].start && codePoints[k] == chars[i].codePoint,
                  "decodeRunBackwards disagrees with the forward walk");
        }
        check(previous == (count == 0 ? offset : offsets[count - 1]),
              "decodeRunBackwards start offset");
        if (count < batch) break;
        offset = previous;
    }
    check(i == 0, "decodeRunBackwards stops early");
}

// A zero unit is always a character of its own and never part of another, so the terminated
// size is where the first character 0 starts.
void checkTerminatedSize(const ICharEncoding& encoding, std::vector<Byte> bytes,
                         const std::vector<Char>& chars) {
    // Taken before the zeros are appended: without a character 0 in the data, the terminated size
    // is the full original size.
    const int size = sizeOf(bytes);
    int expected = size;
    for (const Char& c : chars) {
        if (c.codePoint == 0) {
            expected = c.start;
            break;
        }
    }
    // Four zero bytes make a whole zero unit even in UTF-32, so the search for a terminator stops
    // inside the buffer. The vector is passed by value because it grows here.
    bytes.resize(bytes.size() + 4, 0);
    check(encoding.getTerminatedSize(bytes.data()) == expected,
          "getTerminatedSize disagrees with the walk");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t inputSize) {
    // The shift binds first, so the limit is 65536 bytes, which keeps the sizes and offsets well
    // within int.
    if (inputSize > 1 << 16) return 0;
    const std::vector<Byte> all(input, input + inputSize);
    std::vector<Char> utf8Chars;
    // UTF-8 has to come before the code page, whose characters are compared with utf8Chars at the
    // end of its round.
    for (auto* accessor : {tolv::utf8Encoding, tolv::cpEncoding, tolv::utf16Encoding,
                           tolv::utf32Encoding, tolv::latin1Encoding}) {
        const ICharEncoding& encoding = *accessor();
        // The forward operations take any size; strings of the wider encodings hold whole
        // units, and the backward operations step from such an end.
        const std::vector<Char> chars = readOneByOne(encoding, all);
        checkForwards(encoding, all, chars);
        const int unit = encoding.getId() == tolv::EncodingUTF16   ? 2
                         : encoding.getId() == tolv::EncodingUTF32 ? 4
                                                                   : 1;
        // Cuts off an incomplete last unit: 7 bytes become 6 for UTF-16 and 4 for UTF-32, while
        // the single-byte units keep all 7.
        const std::vector<Byte> whole(all.begin(), all.end() - all.size() % unit);
        const std::vector<Char> wholeChars =
            whole.size() == all.size() ? chars : readOneByOne(encoding, whole);
        // When nothing was cut off, the forward checks above have already covered these bytes.
        if (whole.size() != all.size()) checkForwards(encoding, whole, wholeChars);
        if (encoding.canStepBack()) checkBackwards(encoding, whole, wholeChars);
        // Needs whole units: zeros appended to a partial unit would complete it instead of
        // standing as a terminator of their own.
        checkTerminatedSize(encoding, whole, wholeChars);

        if (encoding.getId() == tolv::EncodingUTF8) utf8Chars = chars;
        if (encoding.getId() == tolv::EncodingCodePage) {
            // The comparison counts on a process whose code page is UTF-8; under another one,
            // bytes above 0x7F could read differently and fail the check.
            bool same = chars.size() == utf8Chars.size();
            for (std::size_t i = 0; same && i < chars.size(); ++i) {
                same = chars[i].start == utf8Chars[i].start &&
                       chars[i].codePoint == utf8Chars[i].codePoint;
            }
            check(same, "the code page reads differently from UTF-8");
        }
    }
    return 0;
}
