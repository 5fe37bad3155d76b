// Loading paper formats files: the shipped standard file and a user file of 500 formats, each
// through the formats manager beside the toolkit's XML document loading the same file alone.
// The pairs show what making formats of the XML adds to the toolkit's own cost.
// Saving the user's formats (13 and 1,000 of them) through the manager's atomic save beside a peer
// that does the same work with the toolkit alone: it builds the same XML tree (through ToXml),
// writes it through a 64 KiB buffered file stream into a temporary file in the same folder,
// flushes it to the disk, renames it over the file and syncs the folder. Equal tree, bytes and
// durability steps, so the ratio shows only what the program's save stream adds. Read the CPU
// column: the syncs' waits for the disk are the same on both sides and vary with the machine.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/BenchRatios.h"
#include "formats/FormatsManager.h"

namespace {

using namespace jek;

const wxString StandardFile = wxS(VELLUMOR_SOURCE_DIR "/resources/data/formats.xml");
constexpr int userFormatCount = 500;

// `count` copies of the standard formats under ids of their own, saved as a user file there.
void SaveUserFile(int count, const wxString& file) {
    const auto standard = CFormatsManager::Create();
    standard->Load(StandardFile, true);
    const auto user = CFormatsManager::Create();
    for (int i = 0; i < count; ++i) {
        const auto format = CDocumentFormat::Create();
        format->CopyFrom(*standard->GetFormat(i % standard->GetFormatCount()));
        format->m_id = wxString::Format(wxS("user.%d"), i);
        user->AddFormat(format);
    }
    wxXmlDocument document;
    document.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, wxS("formats")));
    user->ToXml(document.GetRoot());
    document.Save(file, 1);
}

// 500 user formats in a temporary file.
wxString MakeUserFile() {
    const wxString file = wxFileName::CreateTempFileName(wxS("formats-bench"));
    SaveUserFile(userFormatCount, file);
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

// A user folder whose formats.xml holds `count` user formats, copies of the standard ones.
struct SUserFolder {
    explicit SUserFolder(int count) {
        char pattern[] = "/tmp/formats-save-XXXXXX";
        folder = mkdtemp(pattern);
        SaveUserFile(count, wxString::FromUTF8(folder + "/formats.xml"));
        manager = CFormatsManager::Create();
        // No data folder: only the user's formats are held, all of them saved.
        manager->Init(wxString::FromUTF8(folder + "/none"), wxString::FromUTF8(folder));
    }
    ~SUserFolder() { std::filesystem::remove_all(folder); }
    std::string folder;
    tolv::P<CFormatsManager> manager;
};

void SaveThroughManager(benchmark::State& state) {
    const SUserFolder user(int(state.range(0)));
    for (auto _ : state) user.manager->Save();
    state.SetBytesProcessed(state.iterations() *
                            std::int64_t(std::filesystem::file_size(user.folder + "/formats.xml")));
}

void SaveThroughToolkit(benchmark::State& state) {
    const SUserFolder user(int(state.range(0)));
    const std::string target = user.folder + "/formats.xml";
    const std::string temporary = user.folder + "/formats.xml.~peer";
    for (auto _ : state) {
        wxXmlDocument document;
        auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("formats"));
        document.SetRoot(root);
        user.manager->ToXml(root);
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        {
            wxFileOutputStream file(fd);
            wxBufferedOutputStream buffered(file, 64 * 1024);
            document.Save(buffered, 1);
            buffered.Sync();
            // The stream closes the descriptor when it goes.
            fsync(fd);
        }
        rename(temporary.c_str(), target.c_str());
        const int folder = open(user.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        fsync(folder);
        close(folder);
    }
    state.SetBytesProcessed(state.iterations() *
                            std::int64_t(std::filesystem::file_size(target)));
}

void BM_SaveFormats(benchmark::State& state) {
    SaveThroughManager(state);
}
void BM_SaveFormatsToolkitPeer(benchmark::State& state) {
    SaveThroughToolkit(state);
}
BENCHMARK(BM_SaveFormats)->Arg(13)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveFormatsToolkitPeer)->Arg(13)->Arg(1000)->Unit(benchmark::kMicrosecond);
// Equal tree, bytes and durability steps (see above).
BENCH_RATIO(BM_SaveFormats, BM_SaveFormatsToolkitPeer);

BENCHMARK(BM_LoadStandardFormats)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadStandardXmlAlone)->Unit(benchmark::kMicrosecond);
// Shares, not peers: the toolkit's load of the same file that the manager also does.
BENCH_RATIO(BM_LoadStandardFormats, BM_LoadStandardXmlAlone);
BENCHMARK(BM_Load500UserFormats)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load500UserXmlAlone)->Unit(benchmark::kMillisecond);
BENCH_RATIO(BM_Load500UserFormats, BM_Load500UserXmlAlone);

}  // namespace

int main(int argc, char** argv) {
    wxInitializer toolkit;
    UserFile() = MakeUserFile();
    benchmark::Initialize(&argc, argv);
    RunBenchmarksAndRatios();
    benchmark::Shutdown();
    std::remove(UserFile().fn_str());
    return 0;
}
