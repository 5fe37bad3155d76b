// Category and case lookups of the Unicode character tables beside ICU's
// u_charType, u_tolower and u_toupper, over four mixes of code points.
#include <benchmark/benchmark.h>
#include <unicode/uchar.h>

#include <array>
#include <cstdint>
#include <random>
#include <string_view>
#include <vector>

#include "bench/BenchRatios.h"
#include "foundation/core/UnicodeTables.h"

namespace {

// Times single code point lookups from two libraries over identical inputs. Each benchmark passes
// a lambda to run, which takes the mix number from the benchmark argument, fetches the matching
// vector from codePoints and sums the lookup's results over it. The enumerators double as array
// indices and benchmark arguments, so their order and the array size of 4 must stay in step.
enum Mix { Ascii, Latin, Bmp, All };

// 4096 code points: English text, Western European text, random BMP, random 0..0x10FFFF.
const std::vector<std::int32_t>& codePoints(Mix mix) {
    // Built once, on the first call, then shared by the benchmarks, so both sides of a pair read
    // the same vectors.
    static const std::array<std::vector<std::int32_t>, 4> sets = [] {
        std::array<std::vector<std::int32_t>, 4> out;
        // The fixed seed repeats the same points in every run. The three random mixes draw in turn
        // from this one generator, so adding or removing a draw changes them all.
        std::mt19937 random(20240601);
        const std::string_view text = "The Quick Brown Fox Jumps Over The Lazy Dog, 1234567890! ";
        const std::int32_t latin[] = {0x41, 0x62, 0xE9, 0xC4, 0xDF, 0x20, 0x153, 0x110, 0x6F, 0xFC};
        for (int k = 0; k < 4096; ++k) {
            out[Ascii].push_back(static_cast<unsigned char>(text[k % text.size()]));
            out[Latin].push_back(latin[random() % std::size(latin)]);
            // The range takes in surrogates and unassigned code points too.
            out[Bmp].push_back(static_cast<std::int32_t>(random() % 0x10000));
            out[All].push_back(static_cast<std::int32_t>(random() % 0x110000));
        }
        return out;
    }();
    return sets[mix];
}

template <class Lookup>
void run(benchmark::State& state, Lookup lookup) {
    // Fetched before the timed loop, which keeps building the sets out of the measurement.
    const auto& input = codePoints(static_cast<Mix>(state.range(0)));
    for (auto _ : state) {
        // 64 bits are needed: 4096 results of up to 0x10FFFF can reach about 4.56 billion, beyond
        // a 32-bit integer.
        std::int64_t sum = 0;
        for (std::int32_t c : input) {
            sum += lookup(c);
        }
        // Without a use of the sum the compiler could drop the lookups.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(input.size()));
}

void BM_Category_tolv(benchmark::State& state) {
    run(state, [](std::int32_t c) { return tolv::UnicodeCharCategory(c); });
}
void BM_Category_icu(benchmark::State& state) {
    run(state, [](std::int32_t c) { return u_charType(c); });
}
void BM_ToLower_tolv(benchmark::State& state) {
    run(state, [](std::int32_t c) { return tolv::UnicodeToLower(c); });
}
void BM_ToLower_icu(benchmark::State& state) {
    run(state, [](std::int32_t c) { return u_tolower(c); });
}
void BM_ToUpper_tolv(benchmark::State& state) {
    run(state, [](std::int32_t c) { return tolv::UnicodeToUpper(c); });
}
void BM_ToUpper_icu(benchmark::State& state) {
    run(state, [](std::int32_t c) { return u_toupper(c); });
}
// Case-insensitive comparison folds both sides: equal after UnicodeToLower.
void BM_FoldEqual_tolv(benchmark::State& state) {
    // Three lookups count as one item here, and each match adds 1 to the sum.
    run(state, [](std::int32_t c) {
        return tolv::UnicodeToLower(c) == tolv::UnicodeToLower(tolv::UnicodeToUpper(c));
    });
}
void BM_FoldEqual_icu(benchmark::State& state) {
    run(state, [](std::int32_t c) { return u_tolower(c) == u_tolower(u_toupper(c)); });
}

void mixes(benchmark::internal::Benchmark* b) {
    b->ArgName("mix");  // 0 ASCII text, 1 Latin text, 2 random BMP, 3 random 0..0x10FFFF
    for (int mix : {Ascii, Latin, Bmp, All}) {
        b->Arg(mix);
    }
}

BENCHMARK(BM_Category_tolv)->Apply(mixes);
BENCHMARK(BM_Category_icu)->Apply(mixes);
// The same code points looked up on each side.
BENCH_RATIO(BM_Category_tolv, BM_Category_icu);
BENCHMARK(BM_ToLower_tolv)->Apply(mixes);
BENCHMARK(BM_ToLower_icu)->Apply(mixes);
BENCH_RATIO(BM_ToLower_tolv, BM_ToLower_icu);
BENCHMARK(BM_ToUpper_tolv)->Apply(mixes);
BENCHMARK(BM_ToUpper_icu)->Apply(mixes);
BENCH_RATIO(BM_ToUpper_tolv, BM_ToUpper_icu);
BENCHMARK(BM_FoldEqual_tolv)->Apply(mixes);
BENCHMARK(BM_FoldEqual_icu)->Apply(mixes);
BENCH_RATIO(BM_FoldEqual_tolv, BM_FoldEqual_icu);

}  // namespace

int main(int argc, char** argv) {
    return RunPlainBenchmarks(argc, argv);
}
