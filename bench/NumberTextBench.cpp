// Number text beside the standard library: integer and double parsing and formatting with
// tolv's functions, std::from_chars/std::to_chars and the C library (strtol/strtod, snprintf).
// tolv's results are heap strings; "to_chars_wstring" adds building an owned wide string to
// to_chars, the same work tolv's formatting does.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "foundation/core/NumberText.h"

namespace {

constexpr int Count = 1024;

// Integers of every length from 1 to 10 digits, about a third negative.
const std::vector<std::int32_t>& integers() {
    static const std::vector<std::int32_t> values = [] {
        std::vector<std::int32_t> out;
        std::mt19937 random(1);
        for (int k = 0; k < Count; ++k) {
            const int digits = 1 + k % 10;
            const auto limit = static_cast<std::int64_t>(std::pow(10.0, digits - 1));
            auto v = static_cast<std::int32_t>(limit + random() % (9 * limit));
            out.push_back(random() % 3 == 0 ? -v : v);
        }
        return out;
    }();
    return values;
}

// Doubles as an XML file holds them: a few decimals, some with exponents.
const std::vector<double>& doubles() {
    static const std::vector<double> values = [] {
        std::vector<double> out;
        std::mt19937 random(2);
        std::uniform_real_distribution<double> mantissa(-1000.0, 1000.0);
        for (int k = 0; k < Count; ++k) {
            const double v = mantissa(random);
            out.push_back(k % 4 == 3 ? v * std::pow(10.0, int(random() % 40) - 20) : v);
        }
        return out;
    }();
    return values;
}

template <class T, class Format>
std::vector<std::string> texts(const std::vector<T>& values, Format format) {
    std::vector<std::string> out;
    for (T v : values) {
        char buffer[64];
        const auto end = format(buffer, v);
        out.emplace_back(buffer, end);
    }
    return out;
}

const std::vector<std::string>& integerTexts() {
    static const auto out =
        texts(integers(), [](char* b, std::int32_t v) { return std::to_chars(b, b + 64, v).ptr; });
    return out;
}

// The "%g" form of the value.
char* generalSix(char* buffer, std::size_t size, double v) {
    return std::to_chars(buffer, buffer + size, v, std::chars_format::general, 6).ptr;
}

const std::vector<std::string>& doubleTexts() {
    static const auto out =
        texts(doubles(), [](char* b, double v) { return generalSix(b, 64, v); });
    return out;
}

std::vector<tolv::String> asStrings(const std::vector<std::string>& in, bool wide) {
    std::vector<tolv::String> out;
    for (const std::string& s : in) {
        if (wide) {
            const std::wstring w(s.begin(), s.end());
            out.push_back(tolv::makeWCharString(w.data(), int(w.size())));
        } else {
            out.push_back(tolv::makeLatin1String(s.data(), int(s.size())));
        }
    }
    return out;
}

// Runs `work` on every input and keeps each result.
template <class Input, class Work>
void run(benchmark::State& state, const std::vector<Input>& inputs, Work work) {
    for (auto _ : state) {
        for (const Input& input : inputs) benchmark::DoNotOptimize(work(input));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(inputs.size()));
}

template <class T>
T fromChars(const std::string& s) {
    T value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value;
}

// "wide" 0: Latin-1 strings, 1: wide strings.
void BM_ParseInt_tolv(benchmark::State& state) {
    run(state, asStrings(integerTexts(), state.range(0) != 0),
        [](const tolv::String& s) { return tolv::parseInt(s); });
}
void BM_ParseInt_from_chars(benchmark::State& state) {
    run(state, integerTexts(), fromChars<std::int32_t>);
}
// from_chars straight on the bytes of the same Latin-1 strings: what is left of tolv's time is
// the cost of the string object itself.
template <class T>
T fromCharsOnString(const tolv::String& s) {
    const auto* data = reinterpret_cast<const char*>(s->getData());
    T value = 0;
    std::from_chars(data, data + s->getByteSize(), value);
    return value;
}
void BM_ParseInt_from_chars_on_string(benchmark::State& state) {
    run(state, asStrings(integerTexts(), false), fromCharsOnString<std::int32_t>);
}
void BM_ParseInt_strtol(benchmark::State& state) {
    run(state, integerTexts(),
        [](const std::string& s) { return std::strtol(s.c_str(), nullptr, 10); });
}

void BM_FormatInt_tolv(benchmark::State& state) {
    run(state, integers(), tolv::intToString);
}
void BM_FormatInt_to_chars(benchmark::State& state) {
    char buffer[16];
    run(state, integers(),
        [&](std::int32_t v) { return std::to_chars(buffer, buffer + sizeof buffer, v).ptr; });
}
void BM_FormatInt_to_chars_wstring(benchmark::State& state) {
    char buffer[16];
    run(state, integers(), [&](std::int32_t v) {
        const char* end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
        return std::wstring(static_cast<const char*>(buffer), end);
    });
}
void BM_FormatInt_snprintf(benchmark::State& state) {
    char buffer[16];
    run(state, integers(),
        [&](std::int32_t v) { return std::snprintf(buffer, sizeof buffer, "%d", v); });
}

void BM_ParseDouble_tolv(benchmark::State& state) {
    run(state, asStrings(doubleTexts(), state.range(0) != 0),
        [](const tolv::String& s) { return tolv::parseDouble(s); });
}
void BM_ParseDouble_from_chars(benchmark::State& state) {
    run(state, doubleTexts(), fromChars<double>);
}
void BM_ParseDouble_from_chars_on_string(benchmark::State& state) {
    run(state, asStrings(doubleTexts(), false), fromCharsOnString<double>);
}
void BM_ParseDouble_strtod(benchmark::State& state) {
    run(state, doubleTexts(), [](const std::string& s) { return std::strtod(s.c_str(), nullptr); });
}

void BM_FormatDouble_tolv(benchmark::State& state) {
    run(state, doubles(), tolv::doubleToString);
}
void BM_FormatDouble_to_chars(benchmark::State& state) {
    char buffer[32];
    run(state, doubles(), [&](double v) { return generalSix(buffer, sizeof buffer, v); });
}
void BM_FormatDouble_to_chars_wstring(benchmark::State& state) {
    char buffer[32];
    run(state, doubles(), [&](double v) {
        const char* end = generalSix(buffer, sizeof buffer, v);
        return std::wstring(static_cast<const char*>(buffer), end);
    });
}
void BM_FormatDouble_snprintf(benchmark::State& state) {
    char buffer[32];
    run(state, doubles(), [&](double v) { return std::snprintf(buffer, sizeof buffer, "%g", v); });
}

BENCHMARK(BM_ParseInt_tolv)->ArgName("wide")->Arg(0)->Arg(1);
BENCHMARK(BM_ParseInt_from_chars);
BENCHMARK(BM_ParseInt_from_chars_on_string);
// The same texts read from owned strings on each side.
BENCH_RATIO(BM_ParseInt_tolv, BM_ParseInt_from_chars_on_string);
BENCHMARK(BM_ParseInt_strtol);
BENCHMARK(BM_FormatInt_tolv);
BENCHMARK(BM_FormatInt_to_chars);
BENCHMARK(BM_FormatInt_to_chars_wstring);
// The same numbers made into owned wide strings on each side.
BENCH_RATIO(BM_FormatInt_tolv, BM_FormatInt_to_chars_wstring);
BENCHMARK(BM_FormatInt_snprintf);
BENCHMARK(BM_ParseDouble_tolv)->ArgName("wide")->Arg(0)->Arg(1);
BENCHMARK(BM_ParseDouble_from_chars);
BENCHMARK(BM_ParseDouble_from_chars_on_string);
// The same texts read from owned strings on each side.
BENCH_RATIO(BM_ParseDouble_tolv, BM_ParseDouble_from_chars_on_string);
BENCHMARK(BM_ParseDouble_strtod);
BENCHMARK(BM_FormatDouble_tolv);
BENCHMARK(BM_FormatDouble_to_chars);
BENCHMARK(BM_FormatDouble_to_chars_wstring);
// The same numbers made into owned wide strings on each side.
BENCH_RATIO(BM_FormatDouble_tolv, BM_FormatDouble_to_chars_wstring);
BENCHMARK(BM_FormatDouble_snprintf);

}  // namespace

int main(int argc, char** argv) {
    return RunPlainBenchmarks(argc, argv);
}
