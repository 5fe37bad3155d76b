// Checks find, findLast, count, replaceAll, the trims and case mapping against a plain
// std::u32string model, on receivers of every kind, with patterns in every argument form.
// Receivers are made either from characters or from raw bytes (which may hold no valid
// character); the model is then the characters the receiver reads as.
//
// Input: six header bytes, then the pattern, the replacement, the trim set and the receiver.
//   0: receiver kind (bits 0-2), raw bytes (bit 3), pattern form (bits 4-5), ignore case (bit 6)
//   1: pattern length, 2: replacement length, 3: set size (each small)
//   4: start of find, 5: start of findLast (255 for the end)
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/core/CharReader.h"
#include "foundation/core/StringKinds.h"
#include "foundation/core/UnicodeTables.h"
#include "tests/foundation/core/StringTestKinds.h"

namespace {

using namespace tolv;

// Few characters, so that occurrences are frequent: case pairs, Latin-1, the BMP beyond it and
// beyond the BMP.
constexpr char32_t alphabet[] = {U'a',      U'b',          U'A',          U'B',         U' ',
                                 U'\u00e9', U'\u00c9',     U'\u00ff',     U'\u0130',    U'i',
                                 U'\u20ac', U'\U0001F600', U'\U00010400', U'\U00010428'};
constexpr int latin1Letters = 8;  // the first eight fit Latin-1

using testing::Kind;
// The kind bits are taken modulo this count, so a kind added to allKinds joins in by itself, as
// long as the list stays within the eight values that three bits can give.
constexpr int KindCount = static_cast<int>(std::size(testing::allKinds));

// Aborting is what makes a disagreement count as a crash for the fuzzer, which then keeps the
// input; a plain return would let the run go on as if the strings agreed.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "string operations disagree with the model: %s\n", what);
    std::abort();
}

void check(bool ok, const char* what) {
    if (!ok) fail(what);
}

// Cursor over the fuzzer's bytes. Header, pattern, replacement and trim set are taken through it
// in turn, and `at` then marks where the receiver's bytes begin.
struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;

    // Past the end this gives 0 and leaves `at` alone, so `at` never exceeds `size`. Short inputs
    // thus need no special case, and `size - at` cannot wrap around.
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    std::u32string chars(int count, bool latin1Only) {
        std::u32string out;
        for (int i = 0; i < count; ++i) {
            // One input byte makes one character. Byte 9 gives 'i' from the whole alphabet (9 % 14
            // = 9) but 'b' among the Latin-1 letters (9 % 8 = 1). This relies on the Latin-1
            // letters standing first in the alphabet.
            const int n = latin1Only ? latin1Letters : static_cast<int>(std::size(alphabet));
            out += alphabet[byte() % n];
        }
        return out;
    }
};

// Raw bytes as a receiver of the kind; UTF-16 and UTF-32 take whole units only.
String makeRaw(Kind kind, const std::uint8_t* bytes, std::size_t size) {
    const int n = static_cast<int>(size);
    switch (kind) {
        case Kind::UTF16: {
            // The division drops an incomplete last unit: 5 bytes make two units and the fifth
            // byte is left out. The bytes are copied because the input need not be aligned for
            // char16_t.
            std::u16string units(size / 2, u'\0');
            std::memcpy(units.data(), bytes, units.size() * 2);
            return makeUTF16String(units.data(), static_cast<int>(units.size()));
        }
        case Kind::UTF32: {
            std::u32string units(size / 4, U'\0');
            std::memcpy(units.data(), bytes, units.size() * 4);
            return testing::mustMake(Kind::UTF32, units);
        }
        case Kind::Wide: {
            // The unit size follows the platform's wchar_t, so the same input may give a different
            // number of units elsewhere.
            std::wstring units(size / sizeof(wchar_t), L'\0');
            std::memcpy(units.data(), bytes, units.size() * sizeof(wchar_t));
            return makeWCharString(units.data(), static_cast<int>(units.size()));
        }
        case Kind::Latin1:
            return makeLatin1String(reinterpret_cast<const char*>(bytes), n);
        case Kind::CodePage:
            return String(P<IString>(newObject<CCPString>(bytes, n, -1, false, BufferMode::Copy)));
        // Leaves the switch for the return below it, which also serves any kind that has no case
        // of its own.
        case Kind::UTF8:
            break;
    }
    return makeUTF8String(reinterpret_cast<const char*>(bytes), n);
}

// Maps one character to one character, so the folded text keeps its length. Positions found in it
// are therefore valid in the unfolded text too, which the searches and checkReplaceAll depend on.
std::u32string folded(std::u32string text) {
    for (char32_t& c : text)
        c = static_cast<char32_t>(UnicodeToLower(static_cast<std::int32_t>(c)));
    return text;
}

int modelFind(const std::u32string& text, const std::u32string& sought, int from) {
    // A start equal to the length is allowed: an empty text is found there. A start of -1 or one
    // past the length finds nothing.
    if (from < 0 || from > static_cast<int>(text.size())) return -1;
    const std::size_t at = text.find(sought, static_cast<std::size_t>(from));
    return at == std::u32string::npos ? -1 : static_cast<int>(at);
}

int modelFindLast(const std::u32string& text, const std::u32string& sought, int start) {
    // The last place where the sought text still fits, computed in int so that a sought text
    // longer than the text gives a negative number instead of wrapping. With 5 characters and 2
    // sought this is 3: a start of 4 stays at 3, a start of 1 lowers it to 1, and -1 means no
    // limit.
    int last = static_cast<int>(text.size()) - static_cast<int>(sought.size());
    if (start != -1 && start < last) last = start;
    if (last < 0) return -1;
    const std::size_t at = text.rfind(sought, static_cast<std::size_t>(last));
    return at == std::u32string::npos ? -1 : static_cast<int>(at);
}

// Occurrence starts, left to right without overlap, found in `haystack` (folded or not).
std::vector<std::size_t> modelOccurrences(const std::u32string& haystack,
                                          const std::u32string& sought) {
    std::vector<std::size_t> found;
    // An empty text counts as no occurrence at all, though find does find it. Without this return
    // the loop would also never advance, as its step is the sought length.
    if (sought.empty()) return found;
    // Stepping by the whole sought length keeps occurrences apart: "aa" in "aaa" is found at 0
    // only, since the next search starts at 2.
    for (std::size_t at = haystack.find(sought); at != std::u32string::npos;
         at = haystack.find(sought, at + sought.size())) {
        found.push_back(at);
    }
    return found;
}

// A found position must read as the model's character, and the rest of the string from it as
// the model's rest.
void checkPosition(const IString& receiver, const std::u32string& model, StringPosition found,
                   int expected, const char* what) {
    // Not found is -1 in the model but StringPosition::end() in the library, so the two are
    // matched here before any index is compared.
    if (expected < 0) {
        check(found == StringPosition::end(), what);
        return;
    }
    check(found.index == expected, what);
    // Only an empty sought text can be found at the very end. No character can be read there, so
    // the position is compared with the receiver's full length and byte size instead.
    if (expected == static_cast<int>(model.size())) {
        check(found == StringPosition(receiver.getLength(), receiver.getByteSize()), what);
        return;
    }
    // The index alone would not show a wrong byte offset. Reading the character and the rest of
    // the string through the position does.
    check(receiver.getCharAt(found) == static_cast<std::int32_t>(model[expected]), what);
    check(testing::chars(*receiver.substring(found, StringPosition::end())) == model.substr(expected),
          what);
}

// `sought` is the argument in the form under test (wide, narrow, string object or single
// character), and `soughtModel` is the same text in UTF-32. They must agree, or the model answers
// another question.
template <class Sought>
void checkSearches(const IString& receiver, const std::u32string& model, const Sought& sought,
                   const std::u32string& soughtModel, bool ignoreCase, int from, int lastStart) {
    const std::u32string haystack = ignoreCase ? folded(model) : model;
    const std::u32string needle = ignoreCase ? folded(soughtModel) : soughtModel;
    checkPosition(receiver, model,
                  ignoreCase ? receiver.findIgnoreCase(sought, from) : receiver.find(sought, from),
                  modelFind(haystack, needle, from), "find");
    checkPosition(receiver, model,
                  ignoreCase ? receiver.findLastIgnoreCase(sought, lastStart)
                             : receiver.findLast(sought, lastStart),
                  modelFindLast(haystack, needle, lastStart), "findLast");
    const std::vector<std::size_t> occurrences = modelOccurrences(haystack, needle);
    check((ignoreCase ? receiver.countIgnoreCase(sought) : receiver.count(sought)) ==
              static_cast<int>(occurrences.size()),
          "count");
}

// With raw bytes and nothing inserted, bytes that held no character on both sides of a removal
// may join into one; the result must then still count the characters it holds.
template <class Sought, class Replacement>
void checkReplaceAll(const IString& receiver, const std::u32string& model, const Sought& sought,
                     const std::u32string& soughtModel, const Replacement& replacement,
                     const std::u32string& replacementModel, bool ignoreCase, bool raw) {
    // Occurrences are looked for in the folded text, but the pieces between them are copied from
    // the unfolded model, so untouched characters keep their case. Replacing "a" by "i" in "BaBAB"
    // while ignoring case finds 1 and 3 and gives "BiBiB", not "bibib".
    const std::vector<std::size_t> occurrences = modelOccurrences(
        ignoreCase ? folded(model) : model, ignoreCase ? folded(soughtModel) : soughtModel);
    std::u32string expected;
    std::size_t from = 0;
    for (std::size_t at : occurrences) {
        expected += model.substr(from, at - from) + replacementModel;
        from = at + soughtModel.size();
    }
    expected += model.substr(from);
    const P<IString> result = ignoreCase ? receiver.replaceAllIgnoreCase(sought, replacement)
                                         : receiver.replaceAll(sought, replacement);
    // Compares addresses, not contents: an equal copy would fail here. An empty pattern comes this
    // way too, as the model has no occurrences for it.
    if (occurrences.empty()) {
        check(result.get() == &receiver, "replaceAll without an occurrence gives the receiver");
        return;
    }
    // The length the result reports is compared with a fresh count over its bytes. This comes
    // before the early return below, so it also covers removals from raw bytes.
    check(result->getLength() ==
              result->getEncoding()->countChars(result->getData(), result->getByteSize(), 0),
          "replaceAll length");
    if (raw && replacementModel.empty()) return;
    check(testing::chars(*result) == expected, "replaceAll");
    check(result->isTerminated(), "replaceAll terminator");
}

void checkTrims(const IString& receiver, const std::u32string& model, const std::u32string& set,
                bool ignoreCase) {
    std::vector<unsigned int> units(set.begin(), set.end());
    const UTF32CharSet members(units.data(), static_cast<int>(units.size()));
    // Ignoring case compares lower-case forms on both sides, so it does not matter whether the set
    // or the text holds the capital.
    const auto inSet = [&](char32_t c) {
        for (char32_t m : set) {
            if (m == c || (ignoreCase && UnicodeToLower(static_cast<std::int32_t>(m)) ==
                                             UnicodeToLower(static_cast<std::int32_t>(c)))) {
                return true;
            }
        }
        return false;
    };
    std::size_t first = 0;
    while (first < model.size() && inSet(model[first])) ++first;
    // Stopping at `first` keeps the range valid when every character is in the set: for two spaces
    // and a set with the space, `first` and `end` are both 2 and the result is empty.
    std::size_t end = model.size();
    while (end > first && inSet(model[end - 1])) --end;
    const std::u32string both = model.substr(first, end - first);
    // Holds the end that trimEnd must leave. It is counted down to 0 independently of `first`,
    // because trimEnd may remove characters that trimStart would have taken as well.
    std::size_t startOnly = model.size();
    while (startOnly > 0 && inSet(model[startOnly - 1])) --startOnly;
    const P<IString> trimmed =
        ignoreCase ? receiver.trimIgnoreCase(members) : receiver.trim(members);
    const P<IString> trimmedStart =
        ignoreCase ? receiver.trimStartIgnoreCase(members) : receiver.trimStart(members);
    const P<IString> trimmedEnd =
        ignoreCase ? receiver.trimEndIgnoreCase(members) : receiver.trimEnd(members);
    check(testing::chars(*trimmed) == both && trimmed->getLength() == static_cast<int>(both.size()),
          "trim");
    check(testing::chars(*trimmedStart) == model.substr(first), "trimStart");
    check(testing::chars(*trimmedEnd) == model.substr(0, startOnly), "trimEnd");
}

// Case mapping maps every character on its own; nothing changed gives the receiver itself.
void checkCase(const IString& receiver, const std::u32string& model) {
    for (const bool upper : {false, true}) {
        std::u32string expected = model;
        for (char32_t& c : expected) {
            const auto cp = static_cast<std::int32_t>(c);
            c = static_cast<char32_t>(upper ? UnicodeToUpper(cp) : UnicodeToLower(cp));
        }
        const P<IString> result = upper ? receiver.toUpperCase() : receiver.toLowerCase();
        if (expected == model) {
            check(result.get() == &receiver, "case mapping without a change gives the receiver");
            continue;
        }
        check(testing::chars(*result) == expected, "case mapping");
        // The count uses the result's own encoding, which need not be the receiver's: the capital
        // of U+00FF is U+0178, which Latin-1 cannot hold.
        check(result->getLength() ==
                  result->getEncoding()->countChars(result->getData(), result->getByteSize(), 0),
              "case mapping length");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in{data, size};
    // The order of the reads from here to the receiver is the input format; changing it gives
    // every stored input another meaning. As an example, flags of 88 choose kind 0, raw bytes,
    // form 1 and ignoring case.
    const std::uint8_t flags = in.byte();
    const Kind kind = testing::allKinds[(flags & 7) % KindCount];
    const bool raw = flags & 8;
    const int form = (flags >> 4) & 3;
    const bool ignoreCase = flags & 64;
    // At most four characters of pattern and three each of replacement and set. Zero is possible
    // for each, so empty arguments are tried as well.
    const int patternLength = in.byte() % 5;
    const int replacementLength = in.byte() % 4;
    const int setSize = in.byte() % 4;
    const std::uint8_t findStart = in.byte();
    const std::uint8_t lastStart = in.byte();
    const bool latin1Only = form == 1;  // narrow texts hold Latin-1 only
    const std::u32string pattern = in.chars(patternLength, latin1Only);
    const std::u32string replacement = in.chars(replacementLength, latin1Only);
    const std::u32string set = in.chars(setSize, false);

    // The receiver takes all bytes that are left, possibly none. Unless raw, each byte makes one
    // character, and a Latin-1 receiver gets only letters that it can hold.
    const String receiver =
        raw ? makeRaw(kind, data + in.at, size - in.at)
            : testing::mustMake(kind, in.chars(static_cast<int>(size - in.at), kind == Kind::Latin1));
    // Read back from the receiver and not kept from the generated characters, so every later check
    // compares the operations with what the receiver itself reads as.
    const std::u32string model = testing::chars(*receiver);
    check(receiver->getLength() == static_cast<int>(model.size()), "length");
    // The remainder runs from 0 to one past the length, so starts at the end and just beyond it
    // are tried. For 3 characters, byte 9 gives 9 % 5 = 4, from where find must find nothing.
    const int from = findStart == 255 ? -1 : findStart % (static_cast<int>(model.size()) + 2);
    const int last = lastStart == 255 ? -1 : lastStart % (static_cast<int>(model.size()) + 2);

    const std::wstring widePattern(pattern.begin(), pattern.end());
    const std::wstring wideReplacement(replacement.begin(), replacement.end());
    switch (form) {
        case 0:
            // Passed without a length, so the text ends at its first NUL. The alphabet has none,
            // hence the pattern and its model stay the same length.
            checkSearches(*receiver, model, widePattern.c_str(), pattern, ignoreCase, from, last);
            checkReplaceAll(*receiver, model, widePattern.c_str(), pattern, wideReplacement.c_str(),
                            replacement, ignoreCase, raw);
            break;
        case 1: {
            std::string narrowPattern;
            std::string narrowReplacement;
            for (char32_t c : pattern) narrowPattern += static_cast<char>(c);
            for (char32_t c : replacement) narrowReplacement += static_cast<char>(c);
            checkSearches(*receiver, model, narrowPattern.c_str(), pattern, ignoreCase, from, last);
            checkReplaceAll(*receiver, model, narrowPattern.c_str(), pattern,
                            narrowReplacement.c_str(), replacement, ignoreCase, raw);
            break;
        }
        case 2: {
            // Pattern and replacement differ in kind from each other, so at least one of them
            // always differs from the receiver's kind too.
            const String patternString = testing::mustMake(Kind::UTF16, pattern);
            const String replacementString = testing::mustMake(Kind::UTF8, replacement);
            checkSearches(*receiver, model, *patternString, pattern, ignoreCase, from, last);
            checkReplaceAll(*receiver, model, *patternString, pattern, *replacementString,
                            replacement, ignoreCase, raw);
            break;
        }
        default: {
            // One character sought and written.
            const std::u32string one = pattern.substr(0, 1);
            // This form cannot express an empty replacement, so a character outside the alphabet
            // stands in, and the model text is given the same one.
            const std::u32string other = replacement.empty() ? U"-" : replacement.substr(0, 1);
            // Leaves only the switch: without a character to seek, the searches are skipped, but
            // the trims and case mapping below still run.
            if (one.empty()) break;
            const auto c = static_cast<std::int32_t>(one[0]);
            checkSearches(*receiver, model, c, one, ignoreCase, from, last);
            checkReplaceAll(*receiver, model, c, one, static_cast<std::int32_t>(other[0]), other,
                            ignoreCase, raw);
            break;
        }
    }
    checkTrims(*receiver, model, set, ignoreCase);
    checkCase(*receiver, model);
    return 0;
}
