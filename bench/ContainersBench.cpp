// The container templates beside the standard library doing the same work: TSimpleHashTable
// beside std::unordered_map (int, string and UTF-16 string keys) and TSimpleArray, which grows by
// ten slots at a time, beside std::vector. Sizes run from the short lists the library keeps to
// large ones, where the fixed growth step shows. Each pair is the same operations on the same
// keys or values on both sides.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/BenchRatios.h"
#include "foundation/core/SimpleArray.h"
#include "foundation/core/SimpleHashTable.h"

namespace {

using tolv::String;
using tolv::TSimpleArray;
using tolv::TSimpleHashTable;

// Times the same fills, lookups, walks and appends on the foundation's containers and on their
// standard counterparts. The key builders feed both halves of a pair, and their fixed shuffle
// gives both halves the same keys in the same order. What a benchmark prepares before its state
// loop is not timed; what it builds inside the loop is, down to the destructor. Each loop hands a
// count, sum or pointer to DoNotOptimize so that the work has a consumer. The registrations at the
// end supply the sizes as state.range(0) and name the pairs to compare.
std::vector<int> shuffledKeys(std::int64_t count) {
    std::vector<int> keys(static_cast<std::size_t>(count));
    std::iota(keys.begin(), keys.end(), 0);
    // The generator is built anew with the same seed on each call, so two calls with one count
    // return the same order. For a count of 8 the result is some order of 0 to 7, without
    // duplicates.
    std::shuffle(keys.begin(), keys.end(), std::mt19937(17));
    return keys;
}

// Key 7 becomes "Header-Name-7". The texts share a 12-character prefix and differ only in the
// digits after it, so comparing two different keys from the front has to pass that prefix first.
std::vector<std::string> textKeys(std::int64_t count) {
    std::vector<std::string> keys;
    for (int key : shuffledKeys(count)) keys.push_back("Header-Name-" + std::to_string(key));
    return keys;
}

void HashInsertInt_Tolv(benchmark::State& state) {
    const auto keys = shuffledKeys(state.range(0));
    for (auto _ : state) {
        // A new table for each iteration puts construction, growth and destruction into the time.
        // The keys are distinct, so each set adds an entry and none overwrites one.
        TSimpleHashTable<int, int> table;
        for (int key : keys) table.set(key, key);
        benchmark::DoNotOptimize(table.getCount());
    }
    // Items are iterations times keys: 1000 iterations over 100 keys count as 100000 items, which
    // makes the rate per item comparable between sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void HashInsertInt_Std(benchmark::State& state) {
    const auto keys = shuffledKeys(state.range(0));
    for (auto _ : state) {
        std::unordered_map<int, int> table;
        // No reserve beforehand, so the rehashes on the way up are timed. For a new key operator[]
        // first creates a zero value and then the assignment fills it.
        for (int key : keys) table[key] = key;
        benchmark::DoNotOptimize(table.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The table is filled once, outside the timing, and then asked for exactly the keys it holds, so
// only hits are measured. With 8 keys each iteration sums 0 to 7, which is 28.
void HashLookupInt_Tolv(benchmark::State& state) {
    const auto keys = shuffledKeys(state.range(0));
    TSimpleHashTable<int, int> table;
    for (int key : keys) table.set(key, key);
    for (auto _ : state) {
        std::int64_t sum = 0;
        int value = 0;
        // The value is added only when get reports a hit; after a miss the variable could still
        // hold the result of an earlier lookup.
        for (int key : keys) sum += table.get(key, value) ? value : 0;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void HashLookupInt_Std(benchmark::State& state) {
    const auto keys = shuffledKeys(state.range(0));
    std::unordered_map<int, int> table;
    for (int key : keys) table[key] = key;
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (int key : keys) {
            // find leaves the table as it is, where operator[] would insert an entry on a miss and
            // change what is being measured.
            auto found = table.find(key);
            sum += found != table.end() ? found->second : 0;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Looked up with other string objects than those stored, as a value list does.
template <class Text, class Make>
void lookUpStrings(benchmark::State& state, const std::vector<Text>& texts, Make make) {
    // The lookup keys are built before the loop and reused by every iteration, so the time covers
    // the lookups without the making of strings. The texts must number state.range(0), because the
    // item count below is taken from there and not from the vector.
    std::vector<String> keys;
    TSimpleHashTable<String, int> table;
    for (const Text& text : texts) {
        table.set(make(text), 1);
        keys.push_back(make(text));
    }
    for (auto _ : state) {
        std::int64_t sum = 0;
        int value = 0;
        for (const String& key : keys) sum += table.get(key, value) ? value : 0;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void HashLookupString_Tolv(benchmark::State& state) {
    lookUpStrings(state, textKeys(state.range(0)),
                  [](const std::string& key) { return tolv::makeUTF8String(key.c_str(), -1); });
}

void HashLookupString_Std(benchmark::State& state) {
    const auto keys = textKeys(state.range(0));
    std::unordered_map<std::string, int> table;
    // The map stores its own copy of each key, so here too the lookups compare separate string
    // objects.
    for (const std::string& key : keys) table[key] = 1;
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const std::string& key : keys) {
            auto found = table.find(key);
            sum += found != table.end() ? found->second : 0;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Lookups as a caller with UTF-16 text at hand makes them: the key is made from the text for each
// lookup, on both sides, so neither gains from a key object that keeps its hash between lookups
// (the foundation's strings may; std::u16string does not). Why the pair is fair: the same texts
// and stored keys, one key made from the same code units and one lookup per text on each side.
std::vector<std::u16string> utf16Keys(std::int64_t count) {
    std::vector<std::u16string> keys;
    // Each char is widened to one UTF-16 code unit without decoding, which is right only because
    // these texts are plain ASCII.
    for (const std::string& key : textKeys(count)) keys.emplace_back(key.begin(), key.end());
    return keys;
}

void HashLookupUTF16String_Tolv(benchmark::State& state) {
    TSimpleHashTable<String, int> table;
    for (const std::u16string& key : utf16Keys(state.range(0))) {
        table.set(tolv::makeUTF16String(key.data(), static_cast<int>(key.size())), 1);
    }
    // A second call gives the same texts again, so each lookup finds an entry stored above.
    const auto texts = utf16Keys(state.range(0));
    for (auto _ : state) {
        std::int64_t sum = 0;
        int value = 0;
        for (const std::u16string& text : texts) {
            // Built inside the loop on purpose: making and destroying the key is part of the time,
            // unlike in HashLookupString_Tolv.
            const String key = tolv::makeUTF16String(text.data(), static_cast<int>(text.size()));
            sum += table.get(key, value) ? value : 0;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void HashLookupUTF16String_Std(benchmark::State& state) {
    std::unordered_map<std::u16string, int> table;
    for (const std::u16string& key : utf16Keys(state.range(0))) table[key] = 1;
    const auto texts = utf16Keys(state.range(0));
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (const std::u16string& text : texts) {
            // Looking up text directly would work but would leave out the key construction that
            // the other half pays for.
            const std::u16string key(text.data(), text.size());
            auto found = table.find(key);
            sum += found != table.end() ? found->second : 0;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void HashIterate_Tolv(benchmark::State& state) {
    TSimpleHashTable<int, int> table;
    for (int key : shuffledKeys(state.range(0))) table.set(key, key);
    for (auto _ : state) {
        std::int64_t sum = 0;
        TSimpleHashTable<int, int>::Cursor cursor(table);
        // The first current() covers an empty table, where the body must not run; after that
        // step() tells whether there is another entry to read.
        for (bool more = cursor.current() != nullptr; more; more = cursor.step()) {
            sum += cursor.current()->value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void HashIterate_Std(benchmark::State& state) {
    std::unordered_map<int, int> table;
    for (int key : shuffledKeys(state.range(0))) table[key] = key;
    for (auto _ : state) {
        std::int64_t sum = 0;
        // The map's order is unspecified, but the sum does not depend on it: 100 keys give 4950 in
        // any order.
        for (const auto& entry : table) sum += entry.second;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ArrayAppend_Tolv(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TSimpleArray<int> array;
        // Starts from an empty array with no size given ahead, so the growth is timed. At ten
        // slots a step, 10000 appends need about a thousand growths.
        for (int i = 0; i < count; ++i) array.add(i);
        benchmark::DoNotOptimize(array.getBuffer());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ArrayAppend_Std(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<int> array;
        for (int i = 0; i < count; ++i) array.push_back(i);
        benchmark::DoNotOptimize(array.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ArrayIndex_Tolv(benchmark::State& state) {
    TSimpleArray<int> array;
    for (int i = 0; i < state.range(0); ++i) array.add(i);
    for (auto _ : state) {
        std::int64_t sum = 0;
        // getCount() is asked before each element, so its cost belongs to the measured loop, as
        // size() does in the other half.
        for (int i = 0; i < array.getCount(); ++i) sum += array[i];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ArrayIndex_Std(benchmark::State& state) {
    std::vector<int> array;
    for (int i = 0; i < state.range(0); ++i) array.push_back(i);
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (std::size_t i = 0; i < array.size(); ++i) sum += array[i];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ArrayIterate_Tolv(benchmark::State& state) {
    TSimpleArray<int> array;
    for (int i = 0; i < state.range(0); ++i) array.add(i);
    for (auto _ : state) {
        std::int64_t sum = 0;
        // The same sum as in ArrayIndex_Tolv, but through the array's own iteration instead of
        // operator[], which shows the two ways of access apart.
        for (int value : array) sum += value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ArrayIterate_Std(benchmark::State& state) {
    std::vector<int> array;
    for (int i = 0; i < state.range(0); ++i) array.push_back(i);
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (int value : array) sum += value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

// Both halves of a pair need the same Arg list, or a size would have no counterpart to be compared
// with.
BENCHMARK(HashInsertInt_Tolv)->Arg(8)->Arg(100)->Arg(10000);
BENCHMARK(HashInsertInt_Std)->Arg(8)->Arg(100)->Arg(10000);
BENCHMARK(HashLookupInt_Tolv)->Arg(8)->Arg(100)->Arg(10000);
BENCHMARK(HashLookupInt_Std)->Arg(8)->Arg(100)->Arg(10000);
BENCHMARK(HashLookupString_Tolv)->Arg(8)->Arg(100)->Arg(10000);
BENCHMARK(HashLookupString_Std)->Arg(8)->Arg(100)->Arg(10000);
BENCHMARK(HashLookupUTF16String_Tolv)->Arg(8)->Arg(100)->Arg(10000);
BENCHMARK(HashLookupUTF16String_Std)->Arg(8)->Arg(100)->Arg(10000);
// The walks and the array reads start at 100; only the fills, lookups and appends also run at 8.
BENCHMARK(HashIterate_Tolv)->Arg(100)->Arg(10000);
BENCHMARK(HashIterate_Std)->Arg(100)->Arg(10000);
BENCHMARK(ArrayAppend_Tolv)->Arg(8)->Arg(100)->Arg(10000);
BENCHMARK(ArrayAppend_Std)->Arg(8)->Arg(100)->Arg(10000);
BENCHMARK(ArrayIndex_Tolv)->Arg(100)->Arg(10000);
BENCHMARK(ArrayIndex_Std)->Arg(100)->Arg(10000);
BENCHMARK(ArrayIterate_Tolv)->Arg(100)->Arg(10000);
BENCHMARK(ArrayIterate_Std)->Arg(100)->Arg(10000);

// The foundation's half comes first and the standard one second in each pair; keep that order when
// adding one.
BENCH_RATIO(HashInsertInt_Tolv, HashInsertInt_Std);
BENCH_RATIO(HashLookupInt_Tolv, HashLookupInt_Std);
BENCH_RATIO(HashLookupString_Tolv, HashLookupString_Std);
BENCH_RATIO(HashLookupUTF16String_Tolv, HashLookupUTF16String_Std);
BENCH_RATIO(HashIterate_Tolv, HashIterate_Std);
BENCH_RATIO(ArrayAppend_Tolv, ArrayAppend_Std);
BENCH_RATIO(ArrayIndex_Tolv, ArrayIndex_Std);
BENCH_RATIO(ArrayIterate_Tolv, ArrayIterate_Std);

// The BENCHMARK lines above register during static initialisation, so the cases are known before
// main runs.
int main(int argc, char** argv) {
    return RunPlainBenchmarks(argc, argv);
}
