// Reading outside XML: documents of 1, 4 and 16 MB whose bulk is one attribute, text in lines,
// or small elements, through the program's reader and, up to 4 MB, through the toolkit's, which
// feeds expat a kilobyte at a time and so rescans an unfinished token for every kilobyte. The
// program's time per byte stays the same from 1 to 16 MB; the toolkit's grows with the size for
// a long token. The last ones time refusing what a limit stops: a million nested elements and
// 100,000 attributes.
#include <benchmark/benchmark.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <cstddef>
#include <string>

#include "bench/BenchRatios.h"
#include "model/XmlLoad.h"

namespace {

using namespace jek;

constexpr std::size_t MiB = std::size_t{1} << 20;

enum Shape { Attribute, Lines, Elements };

std::string Document(Shape shape, std::size_t bytes) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    text.reserve(bytes + 64);
    switch (shape) {
        case Attribute:
            text += "<a long=\"" + std::string(bytes, 'x') + "\"/>";
            break;
        case Lines:
            text += "<a>";
            while (text.size() < bytes) text += std::string(63, 't') + "\n";
            text += "</a>";
            break;
        case Elements:
            text += "<a>";
            while (text.size() < bytes) text += "<item id=\"12\" name=\"sample\">text</item>\n";
            text += "</a>";
            break;
    }
    return text;
}

void Ours(benchmark::State& state, Shape shape) {
    const std::string text = Document(shape, static_cast<std::size_t>(state.range(0)) * MiB);
    for (auto _ : state) {
        wxXmlDocument document;
        wxString reason;
        benchmark::DoNotOptimize(LoadXml(document, text.data(), text.size(), reason));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void Toolkits(benchmark::State& state, Shape shape) {
    const std::string text = Document(shape, static_cast<std::size_t>(state.range(0)) * MiB);
    for (auto _ : state) {
        wxXmlDocument document;
        wxMemoryInputStream in(text.data(), text.size());
        benchmark::DoNotOptimize(document.Load(in));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_LoadAttribute(benchmark::State& state) { Ours(state, Attribute); }
void BM_LoadLines(benchmark::State& state) { Ours(state, Lines); }
void BM_LoadElements(benchmark::State& state) { Ours(state, Elements); }
void BM_ToolkitLoadAttribute(benchmark::State& state) { Toolkits(state, Attribute); }
void BM_ToolkitLoadLines(benchmark::State& state) { Toolkits(state, Lines); }
void BM_ToolkitLoadElements(benchmark::State& state) { Toolkits(state, Elements); }

void Refuse(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        wxXmlDocument document;
        wxString reason;
        benchmark::DoNotOptimize(LoadXml(document, text.data(), text.size(), reason));
    }
}

void BM_RefuseMillionNested(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 1'000'000; ++i) text += "<a>";
    for (int i = 0; i < 1'000'000; ++i) text += "</a>";
    Refuse(state, text);
}

void BM_RefuseHundredThousandAttributes(benchmark::State& state) {
    std::string text = "<a";
    for (int i = 0; i < 100'000; ++i) text += " a" + std::to_string(i) + "=\"1\"";
    Refuse(state, text + "/>");
}

BENCHMARK(BM_LoadAttribute)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLines)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadElements)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToolkitLoadAttribute)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
// The same bytes into a document tree on each side.
BENCH_RATIO(BM_LoadAttribute, BM_ToolkitLoadAttribute);
BENCHMARK(BM_ToolkitLoadLines)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCH_RATIO(BM_LoadLines, BM_ToolkitLoadLines);
BENCHMARK(BM_ToolkitLoadElements)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCH_RATIO(BM_LoadElements, BM_ToolkitLoadElements);
BENCHMARK(BM_RefuseMillionNested)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseHundredThousandAttributes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    wxInitializer toolkit;
    wxLogNull quiet;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RunBenchmarksAndRatios();
    benchmark::Shutdown();
    return 0;
}
