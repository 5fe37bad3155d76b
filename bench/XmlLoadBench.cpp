// Reading outside XML: documents of 1, 4 and 16 MB whose bulk is one attribute, text in lines,
// or small elements, through the program's reader and, up to 4 MB, through the toolkit's, which
// feeds expat a kilobyte at a time and so rescans an unfinished token for every kilobyte. The
// program's time per byte stays the same from 1 to 16 MB; the toolkit's grows with the size for
// a long token. The last ones time refusing what a limit stops: a million nested elements and
// 100,000 attributes. BM_Hostile times every reader of outside XML on the documents made to hurt
// a reader (tests/HostileXml.h): the loader, the rich-text reader, the clipboard's design payload,
// the formats manager starting with a hostile formats.xml and a project package whose project.xml
// is hostile; each ends in a refusal or a load, and should in well under 2 s.
// BM_SharedTextPackageLoad loads texts that all name one large rich-text document of a package and
// counts how far the load raises the peak resident memory (peak_MiB). Memory a run frees stays with
// the process and serves the next run, so only a process's first run measures it: run one case per
// process (--benchmark_filter) without repetitions.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchRatios.h"
#include "formats/FormatsManager.h"
#include "model/DataObjectGraphicDocument.h"
#include "model/GraphicDocument.h"
#include "model/GraphicText.h"
#include "model/RichTextXMLHandler.h"
#include "model/XmlLoad.h"
#include "model/ZipCatalogue.h"
#include "project/Project.h"
#include "tests/HostileXml.h"
#include "tests/PeakMemory.h"
#include "wxutil/WXError.h"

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

void BM_LoadAttribute(benchmark::State& state) {
    Ours(state, Attribute);
}
void BM_LoadLines(benchmark::State& state) {
    Ours(state, Lines);
}
void BM_LoadElements(benchmark::State& state) {
    Ours(state, Elements);
}
void BM_ToolkitLoadAttribute(benchmark::State& state) {
    Toolkits(state, Attribute);
}
void BM_ToolkitLoadLines(benchmark::State& state) {
    Toolkits(state, Lines);
}
void BM_ToolkitLoadElements(benchmark::State& state) {
    Toolkits(state, Elements);
}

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

// One package entry holding the document, as the clipboard and project files carry it.
std::string Packed(const wxString& entry, const std::string& document) {
    wxMemoryOutputStream memory;
    {
        wxZipOutputStream zip(memory);
        zip.PutNextEntry(entry);
        zip.Write(document.data(), document.size());
        zip.Close();
    }
    std::string bytes(memory.GetLength(), '\0');
    memory.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

// Each reader of outside XML: how it is handed one document (prepare, untimed) and reads it.
struct SReader {
    const char* name;
    const char* root;
    std::function<std::string(const std::string&)> prepare;
    std::function<void(const std::string&)> read;
};

std::vector<SReader> Readers(const std::filesystem::path& folder) {
    const std::filesystem::path user = folder / "user";
    const std::filesystem::path project = folder / "hostile.jekprj";
    const auto same = [](const std::string& text) { return text; };
    return {
        {"loader", "richtext", same,
         [](const std::string& text) {
             wxXmlDocument document;
             wxString reason;
             benchmark::DoNotOptimize(LoadXml(document, text.data(), text.size(), reason));
         }},
        {"richtext", "richtext", same,
         [](const std::string& text) {
             wxRichTextBuffer buffer;
             wxMemoryInputStream in(text.data(), text.size());
             CRichTextXMLHandler handler;
             benchmark::DoNotOptimize(handler.LoadFile(&buffer, in));
         }},
        {"clipboard", "project",
         [](const std::string& text) { return Packed(wxS("graphic-document.xml"), text); },
         [](const std::string& bytes) {
             CDataObjectGraphicDocument payload;
             payload.SetData(bytes.size(), bytes.data());
             const tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
             benchmark::DoNotOptimize(payload.GetDocument(*document));
         }},
        {"formats", "formats",
         [user](const std::string& text) {
             std::filesystem::remove_all(user);
             std::filesystem::create_directories(user);
             WriteBytes(user / "formats.xml", text);
             return std::string();
         },
         [user](const std::string&) {
             const auto manager = CFormatsManager::Create();
             manager->Init(wxS(VELLUMOR_SOURCE_DIR "/resources/data"),
                           wxString::FromUTF8(user.string()));
             benchmark::DoNotOptimize(manager->GetFormatCount());
         }},
        {"project", "project",
         [project](const std::string& text) {
             WriteBytes(project, Packed(wxS("project.xml"), text));
             return std::string();
         },
         [project](const std::string&) {
             try {
                 CProject::NewInstance()->Load(wxString::FromUTF8(project.string()));
             } catch (const wxutil::CWXError&) {
             }
         }},
    };
}

// A package whose texts all name one rich-text document of that many MiB at most, and never
// more than a package's text entry may unpack to (CZipCatalogue::MaxRichTextBytes): the load's
// time and how far it raises the process's peak resident memory (the elements share one buffer,
// so one text or four cost the same).
std::string SharedTextPackage(std::size_t mebibytes) {
    const std::size_t size = std::min(mebibytes * MiB, CZipCatalogue::MaxRichTextBytes);
    std::string document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<richtext version=\"1.0.0.0\" "
        "xmlns=\"http://www.wxwidgets.org\"><paragraphlayout>\n";
    const std::string tail = "</paragraphlayout></richtext>\n";
    for (int i = 0;; ++i) {
        const std::string line =
            "<paragraph><text>Line " + std::to_string(i) +
            " of a long text that every element of the package names</text></paragraph>\n";
        if (document.size() + line.size() + tail.size() > size) break;
        document += line;
    }
    document += tail;
    return Packed(wxS("shared.xml"), document);
}

void BM_SharedTextPackageLoad(benchmark::State& state) {
    const std::string package = SharedTextPackage(static_cast<std::size_t>(state.range(0)));
    const auto texts = static_cast<int>(state.range(1));
    wxXmlNode node(wxXML_ELEMENT_NODE, wxS("element"));
    auto* child = new wxXmlNode(&node, wxXML_ELEMENT_NODE, wxS("attachment-richtextbuffer"));
    child->AddAttribute(wxS("name"), wxS("shared.xml"));
    long growth = 0;
    for (auto _ : state) {
        testsupport::ResetPeak();
        const long before = testsupport::PeakKiB();
        wxMemoryInputStream in(package.data(), package.size());
        wxZipInputStream zip(in);
        const tolv::P<CZipCatalogue> catalogue = CZipCatalogue::NewInstance(&zip);
        std::vector<tolv::P<CGraphicText>> loaded;
        try {
            for (int i = 0; i < texts; ++i) {
                loaded.push_back(CGraphicText::NewInstance());
                loaded.back()->FromXml(&node, &zip, catalogue.get());
            }
        } catch (const wxutil::CWXError& error) {
            state.SkipWithError(
                ("the package was refused: " + error.GetWxMessage().utf8_string()).c_str());
            break;
        }
        growth = std::max(growth, testsupport::PeakKiB() - before);
        state.PauseTiming();
        loaded.clear();
        state.ResumeTiming();
    }
    state.counters["peak_MiB"] = double(growth) / 1024;
}
BENCHMARK(BM_SharedTextPackageLoad)
    ->Args({1, 1})
    ->Args({4, 1})
    ->Args({4, 4})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void RegisterHostile(const std::filesystem::path& folder) {
    for (const SReader& reader : Readers(folder)) {
        const auto cases = std::make_shared<std::vector<testsupport::HostileXml>>(
            testsupport::HostileXmlCases(reader.root));
        for (std::size_t i = 0; i < cases->size(); ++i) {
            const std::string name =
                std::string("BM_Hostile/") + reader.name + "/" + (*cases)[i].name;
            benchmark::RegisterBenchmark(name.c_str(),
                                         [reader, cases, i](benchmark::State& state) {
                                             for (auto _ : state) {
                                                 state.PauseTiming();
                                                 const std::string input =
                                                     reader.prepare((*cases)[i].text);
                                                 state.ResumeTiming();
                                                 reader.read(input);
                                             }
                                         })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    wxInitializer toolkit;
    wxLogNull quiet;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("XmlLoadBench-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(folder);
    RegisterHostile(folder);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RunBenchmarksAndRatios();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
