// Loading paper formats files: the shipped standard file and a user file of 500 formats, each
// through the formats manager beside the toolkit's XML document loading the same file alone.
// The pairs show what making formats of the XML adds to the toolkit's own cost.
#include <benchmark/benchmark.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/xml/xml.h>

#include <cstdio>
#include <string>

#include "formats/FormatsManager.h"

namespace {

using namespace jek;

const wxString StandardFile = wxS(VELLUMOR_SOURCE_DIR "/resources/data/formats.xml");
constexpr int userFormatCount = 500;

// 500 copies of the standard formats under ids of their own, saved as a user file.
wxString MakeUserFile() {
    const auto standard = CFormatsManager::Create();
    standard->Load(StandardFile, true);
    const auto user = CFormatsManager::Create();
    for (int i = 0; i < userFormatCount; ++i) {
        const auto format = CDocumentFormat::Create();
        format->CopyFrom(*standard->GetFormat(i % standard->GetFormatCount()));
        format->m_id = wxString::Format(wxS("user.%d"), i);
        user->AddFormat(format);
    }
    wxXmlDocument document;
    document.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, wxS("formats")));
    user->ToXml(document.GetRoot());
    const wxString file = wxFileName::CreateTempFileName(wxS("formats-bench"));
    document.Save(file, 1);
    return file;
}

wxString& UserFile() {
    static wxString file;
    return file;
}

void LoadFormats(benchmark::State& state, const wxString& file) {
    for (auto _ : state) {
        const auto manager = CFormatsManager::Create();
        benchmark::DoNotOptimize(manager->Load(file, false));
        benchmark::DoNotOptimize(manager->GetFormatCount());
    }
}

void LoadXml(benchmark::State& state, const wxString& file) {
    for (auto _ : state) {
        wxXmlDocument document;
        benchmark::DoNotOptimize(document.Load(file, wxS("UTF-8")));
    }
}

void BM_LoadStandardFormats(benchmark::State& state) {
    LoadFormats(state, StandardFile);
}
void BM_LoadStandardXmlAlone(benchmark::State& state) {
    LoadXml(state, StandardFile);
}
void BM_Load500UserFormats(benchmark::State& state) {
    LoadFormats(state, UserFile());
}
void BM_Load500UserXmlAlone(benchmark::State& state) {
    LoadXml(state, UserFile());
}

BENCHMARK(BM_LoadStandardFormats)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadStandardXmlAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Load500UserFormats)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load500UserXmlAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    wxInitializer toolkit;
    UserFile() = MakeUserFile();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(UserFile().fn_str());
    return 0;
}
