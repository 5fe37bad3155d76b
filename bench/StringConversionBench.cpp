// UTF-8 <-> UTF-16 and UTF-8 -> wide (UTF-32) conversion and character counting of the string
// kinds, beside glibc iconv and ICU doing the same work on the same bytes.
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <random>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "foundation/core/String.h"

namespace {

using tolv::String;

// About 64 KB of text: mostly ASCII with a few accented letters, or a mix of scripts and planes.
std::u32string makeText(bool mixed) {
    // The fixed seed makes every call with the same argument return the same text, so benchmarks
    // that build their input separately still work on identical bytes.
    std::mt19937 random(42);
    std::u32string text;
    const char32_t asciiHeavy[] = {U'e', U't', U' ', U'a', U'n', U'\u00e9', U'r', U'.'};
    // In UTF-8 these eight take 1, 2, 2, 3, 4, 1, 2 and 1 bytes, 16 in all, so mixed text averages
    // two bytes a character. U+1F600 lies outside the BMP and needs a surrogate pair in UTF-16.
    const char32_t mixedSet[] = {U'a', U'\u00e9', U'\u0416', U'\u4e2d', U'\U0001F600', U' ',
                                 U'\u05d0', U'z'};
    // Both bounds are inclusive, so 0 to 7 covers exactly the eight entries of either array; a set
    // of another size needs this range changed too.
    std::uniform_int_distribution<int> pick(0, 7);
    std::uniform_int_distribution<int> rare(0, 15);
    // The limit counts code points, not bytes: ASCII-heavy text comes to slightly over 65536 bytes
    // of UTF-8, mixed text to about twice that.
    while (text.size() < 65536) {
        if (mixed) {
            text.push_back(mixedSet[pick(random)]);
        } else {
            const int i = pick(random);
            // Index 5 is the accented letter, kept in one of 16 cases and otherwise replaced by a
            // plain e: 1/8 * 1/16 = 1/128, or about 512 of the 65536 characters.
            text.push_back(i == 5 && rare(random) != 0 ? U'e' : asciiHeavy[i]);
        }
    }
    return text;
}

String utf8Of(bool mixed) {
    const std::u32string text = makeText(mixed);
    return tolv::toUTF8String(tolv::makeUTF32String(text.c_str()));
}

void setBytes(benchmark::State& state, std::size_t bytes) {
    // Takes the input size of one iteration, so rates are per byte read, whatever the size of the
    // output.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void OursUTF8ToUTF16(benchmark::State& state) {
    const String source = utf8Of(state.range(0) != 0);
    // The returned String is made and released inside the timed loop, so its allocation counts
    // towards the result.
    for (auto _ : state) benchmark::DoNotOptimize(tolv::toUTF16String(source));
    setBytes(state, static_cast<std::size_t>(source->getByteSize()));
}

void OursUTF16ToUTF8(benchmark::State& state) {
    const String source = tolv::toUTF16String(utf8Of(state.range(0) != 0));
    for (auto _ : state) benchmark::DoNotOptimize(tolv::toUTF8String(source));
    // The source is UTF-16 here, so ASCII-heavy text counts about two bytes a character; compare
    // this rate only with others that read UTF-16.
    setBytes(state, static_cast<std::size_t>(source->getByteSize()));
}

void OursUTF8ToWide(benchmark::State& state) {
    const String source = utf8Of(state.range(0) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(tolv::toWCharString(source));
    setBytes(state, static_cast<std::size_t>(source->getByteSize()));
}

void OursCountUTF8(benchmark::State& state) {
    const String source = utf8Of(state.range(0) != 0);
    const auto& encoding = *tolv::utf8Encoding();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            encoding.countChars(source->getData(), source->getByteSize(), 0));
    }
    setBytes(state, static_cast<std::size_t>(source->getByteSize()));
}

void IconvConvert(benchmark::State& state, const char* to, const char* from, bool toUTF8) {
    const String utf8 = utf8Of(state.range(0) != 0);
    // The source must be in the encoding that `from` names, so toUTF8 has to be true exactly when
    // `from` is UTF-16LE.
    const String source = toUTF8 ? tolv::toUTF16String(utf8) : utf8;
    // Room for the largest result: UTF-32 from ASCII takes four bytes for one.
    std::vector<char> out(static_cast<std::size_t>(source->getByteSize()) * 4 + 16);
    iconv_t cd = iconv_open(to, from);
    for (auto _ : state) {
        // iconv advances both pointers and lowers both counts as it converts, so all four are set
        // afresh each iteration; otherwise the second pass would find no input left. The cast only
        // satisfies its non-const parameter.
        char* in = const_cast<char*>(reinterpret_cast<const char*>(source->getData()));
        std::size_t inLeft = static_cast<std::size_t>(source->getByteSize());
        char* o = out.data();
        std::size_t outLeft = out.size();
        iconv(cd, &in, &inLeft, &o, &outLeft);
        benchmark::DoNotOptimize(o);
    }
    iconv_close(cd);
    setBytes(state, static_cast<std::size_t>(source->getByteSize()));
}

void IconvUTF8ToUTF16(benchmark::State& state) {
    // Naming the byte order keeps glibc from writing a byte order mark ahead of the text.
    IconvConvert(state, "UTF-16LE", "UTF-8", false);
}
void IconvUTF16ToUTF8(benchmark::State& state) {
    IconvConvert(state, "UTF-8", "UTF-16LE", true);
}

void IconvUTF8ToWide(benchmark::State& state) {
    IconvConvert(state, "UTF-32LE", "UTF-8", false);
}

void IcuUTF8ToUTF16(benchmark::State& state) {
    const String source = utf8Of(state.range(0) != 0);
    // One UTF-16 unit per UTF-8 byte is enough: sequences of 1, 2 or 3 bytes give one unit, and
    // those of 4 bytes give two.
    std::vector<UChar> out(static_cast<std::size_t>(source->getByteSize()) + 16);
    for (auto _ : state) {
        // ICU functions return at once when the status passed in already holds an error, so each
        // iteration starts from a fresh one.
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        u_strFromUTF8(out.data(), static_cast<int32_t>(out.size()), &length,
                      reinterpret_cast<const char*>(source->getData()), source->getByteSize(),
                      &status);
        benchmark::DoNotOptimize(length);
    }
    setBytes(state, static_cast<std::size_t>(source->getByteSize()));
}

void IcuUTF16ToUTF8(benchmark::State& state) {
    const String source = tolv::toUTF16String(utf8Of(state.range(0) != 0));
    // A two-byte unit becomes at most three bytes of UTF-8 and a four-byte surrogate pair becomes
    // four, so twice the source size holds any result.
    std::vector<char> out(static_cast<std::size_t>(source->getByteSize()) * 2 + 16);
    for (auto _ : state) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t length = 0;
        // ICU takes the source length in UTF-16 units, hence the byte size halved.
        u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &length,
                    reinterpret_cast<const UChar*>(source->getData()), source->getByteSize() / 2,
                    &status);
        benchmark::DoNotOptimize(length);
    }
    setBytes(state, static_cast<std::size_t>(source->getByteSize()));
}

void IcuCountUTF8(benchmark::State& state) {
    const String source = utf8Of(state.range(0) != 0);
    const auto* bytes = reinterpret_cast<const uint8_t*>(source->getData());
    const int32_t size = source->getByteSize();
    for (auto _ : state) {
        int32_t i = 0;
        int32_t count = 0;
        while (i < size) {
            UChar32 c;
            // Moves i past one whole sequence, so the loop runs once per character, not per byte;
            // the decoded c is not used.
            U8_NEXT(bytes, i, size, c);
            ++count;
        }
        benchmark::DoNotOptimize(count);
    }
    setBytes(state, static_cast<std::size_t>(size));
}

// Argument 0: ASCII-heavy text; 1: mixed scripts and planes.
BENCHMARK(OursUTF8ToUTF16)->Arg(0)->Arg(1);
BENCHMARK(IconvUTF8ToUTF16)->Arg(0)->Arg(1);
// The same bytes converted into owned strings on each side.
BENCH_RATIO(OursUTF8ToUTF16, IconvUTF8ToUTF16);
BENCHMARK(IcuUTF8ToUTF16)->Arg(0)->Arg(1);
BENCH_RATIO(OursUTF8ToUTF16, IcuUTF8ToUTF16);
BENCHMARK(OursUTF16ToUTF8)->Arg(0)->Arg(1);
BENCHMARK(IconvUTF16ToUTF8)->Arg(0)->Arg(1);
BENCH_RATIO(OursUTF16ToUTF8, IconvUTF16ToUTF8);
BENCHMARK(IcuUTF16ToUTF8)->Arg(0)->Arg(1);
BENCH_RATIO(OursUTF16ToUTF8, IcuUTF16ToUTF8);
BENCHMARK(OursUTF8ToWide)->Arg(0)->Arg(1);
BENCHMARK(IconvUTF8ToWide)->Arg(0)->Arg(1);
BENCH_RATIO(OursUTF8ToWide, IconvUTF8ToWide);
BENCHMARK(OursCountUTF8)->Arg(0)->Arg(1);
BENCHMARK(IcuCountUTF8)->Arg(0)->Arg(1);
BENCH_RATIO(OursCountUTF8, IcuCountUTF8);

}  // namespace

int main(int argc, char** argv) {
    return RunPlainBenchmarks(argc, argv);
}
