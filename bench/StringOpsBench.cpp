// The string operations beside the libraries that do the same work: equalsIgnoreCase and
// toLowerCase of UTF-16 strings beside ICU's u_strcasecmp and u_strToLower on the same UTF-16
// text, and find in a UTF-8 string beside std::string_view::find on the same bytes. Each runs on
// about 1 KB and 1 MB of mixed text (English words with some accented, Greek and Cyrillic ones).
// The String handle itself is moved and copied beside std::shared_ptr, the standard library's
// counted handle, doing the same.
#include <benchmark/benchmark.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchRatios.h"
#include "foundation/core/StringKinds.h"
#include "foundation/core/UnicodeTables.h"

namespace {

using namespace tolv;

constexpr std::int64_t sizes[] = {1 << 10, 1 << 20};

const char16_t* const words[] = {
    u"the",
    u"quick",
    u"brown",
    u"fox",
    u"jumps",
    u"over",
    u"lazy",
    u"dog",
    u"and",
    u"Caf\u00e9",
    u"na\u00efve",
    u"\u00c6r\u00f8",
    u"Stra\u00dfe",
    u"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1",
    u"\u041f\u0440\u0438\u0432\u0435\u0442",
    u"Tolv",
    u"string",
    u"Search",
    u"WITH",
    u"some",
};

// About `units` UTF-16 units of words separated by spaces, the same for every run.
std::u16string mixedText(std::int64_t units) {
    std::mt19937 random(42);
    std::u16string text;
    while (static_cast<std::int64_t>(text.size()) < units) {
        text += words[random() % std::size(words)];
        text += u' ';
    }
    text.resize(static_cast<std::size_t>(units));
    return text;
}

std::u16string mapped(const std::u16string& text, std::int32_t (*map)(std::int32_t)) {
    std::u16string out = text;
    for (char16_t& unit : out) unit = static_cast<char16_t>(map(unit));
    return out;
}

std::string utf8Of(const String& text) {
    return toStdString(text);
}

void BM_EqualsIgnoreCase(benchmark::State& state) {
    const std::u16string text = mixedText(state.range(0));
    const std::u16string upper = mapped(text, &UnicodeToUpper);
    const String a = makeUTF16String(text.c_str(), static_cast<int>(text.size()));
    const String b = makeUTF16String(upper.c_str(), static_cast<int>(upper.size()));
    for (auto _ : state) benchmark::DoNotOptimize(a->equalsIgnoreCase(*b, 0, -1));
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}

void BM_IcuStrCaseCompare(benchmark::State& state) {
    const std::u16string text = mixedText(state.range(0));
    const std::u16string upper = mapped(text, &UnicodeToUpper);
    for (auto _ : state) {
        benchmark::DoNotOptimize(u_strcasecmp(text.c_str(), upper.c_str(), U_FOLD_CASE_DEFAULT));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}

void BM_ToLowerCase(benchmark::State& state) {
    const std::u16string text = mapped(mixedText(state.range(0)), &UnicodeToUpper);
    const String upper = makeUTF16String(text.c_str(), static_cast<int>(text.size()));
    for (auto _ : state) benchmark::DoNotOptimize(upper->toLowerCase());
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}

void BM_IcuStrToLower(benchmark::State& state) {
    const std::u16string text = mapped(mixedText(state.range(0)), &UnicodeToUpper);
    // ICU writes into the caller's buffer; allocating it per call matches the new string the
    // operation makes.
    for (auto _ : state) {
        std::vector<UChar> out(text.size() + 16);
        UErrorCode status = U_ZERO_ERROR;
        benchmark::DoNotOptimize(u_strToLower(out.data(), static_cast<std::int32_t>(out.size()),
                                              text.data(), static_cast<std::int32_t>(text.size()),
                                              "", &status));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}

// The sought text stands once, at the very end, so both searches walk the whole text and
// stop at many candidates on the way (its first letter is a common one).
constexpr std::string_view needle = "needle in the stack";

std::string haystack(std::int64_t size) {
    std::u16string text = mixedText(size);
    std::string bytes = utf8Of(makeUTF16String(text.c_str(), static_cast<int>(text.size())));
    bytes.resize(static_cast<std::size_t>(size) - needle.size());
    // Never cut a character in two.
    while (!bytes.empty() && (static_cast<unsigned char>(bytes.back()) & 0xC0) == 0x80)
        bytes.pop_back();
    if (!bytes.empty() && static_cast<unsigned char>(bytes.back()) >= 0xC0) bytes.pop_back();
    return bytes + std::string(needle);
}

void BM_Find(benchmark::State& state) {
    const std::string bytes = haystack(state.range(0));
    const String text = makeUTF8String(bytes.data(), static_cast<int>(bytes.size()));
    const std::string sought(needle);
    for (auto _ : state) benchmark::DoNotOptimize(text->find(sought.c_str(), 0));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_StringViewFind(benchmark::State& state) {
    const std::string bytes = haystack(state.range(0));
    const std::string_view view(bytes);
    for (auto _ : state) benchmark::DoNotOptimize(view.find(needle));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// A thousand handles of which every tenth is the null string (String) or empty (shared_ptr), as
// in lists of optional texts.
constexpr int HandleCount = 1000;

std::vector<String> stringHandles() {
    std::vector<String> handles;
    for (int i = 0; i < HandleCount; ++i) {
        handles.push_back(i % 10 == 0 ? String() : makeUTF8String("handle", -1));
    }
    return handles;
}

std::vector<std::shared_ptr<const std::string>> sharedHandles() {
    std::vector<std::shared_ptr<const std::string>> handles;
    for (int i = 0; i < HandleCount; ++i) {
        handles.push_back(i % 10 == 0 ? nullptr : std::make_shared<const std::string>("handle"));
    }
    return handles;
}

// Rotating by one swaps every neighbour pair: three moves per handle.
template <class Handle>
void rotateHandles(benchmark::State& state, std::vector<Handle> handles) {
    for (auto _ : state) {
        std::rotate(handles.begin(), handles.begin() + 1, handles.end());
        benchmark::DoNotOptimize(handles.data());
    }
    state.SetItemsProcessed(state.iterations() * HandleCount);
}

// Copy-assigning over other handles: one count up and one down per handle.
template <class Handle>
void copyHandles(benchmark::State& state, const std::vector<Handle>& handles) {
    std::vector<Handle> copies(handles.rbegin(), handles.rend());
    for (auto _ : state) {
        std::copy(handles.begin(), handles.end(), copies.begin());
        std::copy(handles.rbegin(), handles.rend(), copies.begin());
        benchmark::DoNotOptimize(copies.data());
    }
    state.SetItemsProcessed(state.iterations() * 2 * HandleCount);
}

void BM_StringMove(benchmark::State& state) {
    rotateHandles(state, stringHandles());
}

void BM_SharedPtrMove(benchmark::State& state) {
    rotateHandles(state, sharedHandles());
}

void BM_StringCopy(benchmark::State& state) {
    copyHandles(state, stringHandles());
}

void BM_SharedPtrCopy(benchmark::State& state) {
    copyHandles(state, sharedHandles());
}

void sized(benchmark::internal::Benchmark* bench) {
    for (std::int64_t size : sizes) bench->Arg(size);
}

BENCHMARK(BM_EqualsIgnoreCase)->Apply(sized);
BENCHMARK(BM_IcuStrCaseCompare)->Apply(sized);
// The same UTF-16 text on each side.
BENCH_RATIO(BM_EqualsIgnoreCase, BM_IcuStrCaseCompare);
BENCHMARK(BM_ToLowerCase)->Apply(sized);
BENCHMARK(BM_IcuStrToLower)->Apply(sized);
// The same UTF-16 text into a new buffer on each side.
BENCH_RATIO(BM_ToLowerCase, BM_IcuStrToLower);
BENCHMARK(BM_Find)->Apply(sized);
BENCHMARK(BM_StringViewFind)->Apply(sized);
// The same bytes searched on each side.
BENCH_RATIO(BM_Find, BM_StringViewFind);
BENCHMARK(BM_StringMove);
BENCHMARK(BM_SharedPtrMove);
// A counted handle moved or copied on each side.
BENCH_RATIO(BM_StringMove, BM_SharedPtrMove);
BENCHMARK(BM_StringCopy);
BENCHMARK(BM_SharedPtrCopy);
BENCH_RATIO(BM_StringCopy, BM_SharedPtrCopy);

}  // namespace

int main(int argc, char** argv) {
    return RunPlainBenchmarks(argc, argv);
}
