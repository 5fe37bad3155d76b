// A package of 20 photographs (about 50 MB of JPEG, generated) and one rich-text entry, written
// through the store with the photographs' own bytes and read back through the catalogue with
// every checksum checked, each beside Info-ZIP doing the same on the same files in the same run
// ("zip -q -n .jpg:.png" stores the pictures as the store does; "unzip -p" reads and checks every
// entry). Decoding the photographs is measured on its own. Run with --resident instead, it prints
// the resident memory of the project open with every design painted.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <malloc.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/NoisyPicture.h"
#include "formats/FormatsManager.h"
#include "model/EncodedImage.h"
#include "model/Enumerations.h"
#include "model/GraphicDocument.h"
#include "model/GraphicImage.h"
#include "model/PictureFile.h"
#include "model/RichTextXMLHandler.h"
#include "model/ZipCatalogue.h"
#include "model/ZipResources.h"
#include "project/Document.h"
#include "project/Item.h"
#include "project/Project.h"

namespace {

using namespace jek;
using Bytes = std::vector<std::uint8_t>;

constexpr int photoCount = 20;
constexpr int photoPixelsWide = 1920;
constexpr int photoPixelsHigh = 1400;

struct Photos {
    std::string folder;
    std::vector<Bytes> jpegs;
    std::vector<std::string> files;
    std::string storePackage;
    std::string zipPackage;
    std::size_t totalBytes = 0;
};

// Noise with a gradient: it compresses about as badly as a detailed photograph.
Bytes MakePhoto(int index) {
    wxImage image =
        NoisyPicture(photoPixelsWide, photoPixelsHigh, static_cast<unsigned>(index), [](int x, int y, unsigned noise) {
            return NoisyColour{x / 5 + (noise & 0x3F), y / 4 + ((noise >> 8) & 0x3F),
                               (x + y) / 9 + ((noise >> 16) & 0x3F)};
        });
    image.SetOption(wxIMAGE_OPTION_QUALITY, 97);
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_JPEG);
    Bytes bytes(out.GetLength());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

const std::string& RichTextXml() {
    static const std::string xml = [] {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<richtext>";
        for (int i = 0; i < 200; ++i) {
            text += "<paragraph><text fontsize=\"12\">Track " + std::to_string(i) +
                    ", a title of some length</text></paragraph>";
        }
        return text + "</richtext>\n";
    }();
    return xml;
}

Photos* generatedPhotos = nullptr;

Photos& ThePhotos() {
    static Photos photos = [] {
        Photos p;
        char pattern[] = "/tmp/zipstore-bench-XXXXXX";
        p.folder = mkdtemp(pattern);
        for (int i = 0; i < photoCount; ++i) {
            p.jpegs.push_back(MakePhoto(i));
            p.totalBytes += p.jpegs.back().size();
            p.files.push_back("image" + std::to_string(i) + ".jpg");
            std::ofstream out(p.folder + "/" + p.files.back(), std::ios::binary);
            out.write(reinterpret_cast<const char*>(p.jpegs.back().data()),
                      static_cast<std::streamsize>(p.jpegs.back().size()));
        }
        std::ofstream(p.folder + "/text.xml") << RichTextXml();
        p.files.push_back("text.xml");
        p.storePackage = p.folder + "/store.zip";
        p.zipPackage = p.folder + "/infozip.zip";
        return p;
    }();
    generatedPhotos = &photos;
    return photos;
}

void WriteThroughStore(const Photos& photos) {
    wxFileOutputStream file(photos.storePackage);
    wxZipOutputStream zip(file, -1, wxConvUTF8);
    wxXmlNode root(wxXML_ELEMENT_NODE, wxS("project"));
    {
        const tolv::P<CZipResources> store = CZipResources::NewInstance(&zip);
        for (const Bytes& jpeg : photos.jpegs) {
            store->AddBitmap(wxNullBitmap, &root, wxS("attachment-bitmap"), jpeg);
        }
        wxRichTextBuffer buffer;
        wxMemoryInputStream xml(RichTextXml().data(), RichTextXml().size());
        CRichTextXMLHandler handler;
        handler.LoadFile(&buffer, xml);
        store->AddRichText(&root, wxS("attachment-richtextbuffer"), buffer);
    }
    zip.Close();
}

void BM_StoreWrite(benchmark::State& state) {
    const Photos& photos = ThePhotos();
    for (auto _ : state) WriteThroughStore(photos);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * photos.totalBytes));
}
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InfoZipWrite(benchmark::State& state) {
    const Photos& photos = ThePhotos();
    std::string command =
        "cd '" + photos.folder + "' && rm -f infozip.zip && zip -q -n .jpg:.png infozip.zip";
    for (const std::string& name : photos.files) command += " " + name;
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("zip failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * photos.totalBytes));
}
BENCHMARK(BM_InfoZipWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatalogueRead(benchmark::State& state) {
    const Photos& photos = ThePhotos();
    WriteThroughStore(photos);
    for (auto _ : state) {
        wxFileInputStream file(photos.storePackage);
        wxZipInputStream zip(file, wxConvUTF8);
        const tolv::P<CZipCatalogue> catalogue = CZipCatalogue::NewInstance(&zip);
        std::size_t read = 0;
        for (int i = 0; i < photoCount; ++i) {
            const auto bytes = catalogue->ReadEntry(wxString::Format(wxS("image%d.jpg"), i),
                                                    CZipCatalogue::MaxImageBytes);
            read += bytes ? bytes->size() : 0;
        }
        wxXmlNode root(wxXML_ELEMENT_NODE, wxS("project"));
        auto* reference = new wxXmlNode(&root, wxXML_ELEMENT_NODE, wxS("text"));
        reference->AddAttribute(wxS("name"), wxString::Format(wxS("text%d.xml"), photoCount));
        const auto buffer = catalogue->LoadRichText(&root, wxS("text"));
        if (read != photos.totalBytes || !buffer) state.SkipWithError("entries missing");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * photos.totalBytes));
}
BENCHMARK(BM_CatalogueRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InfoZipRead(benchmark::State& state) {
    const Photos& photos = ThePhotos();
    WriteThroughStore(photos);
    const std::string command = "unzip -qq -p '" + photos.storePackage + "' >/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("unzip failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * photos.totalBytes));
}
BENCHMARK(BM_InfoZipRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecodePhotos(benchmark::State& state) {
    const Photos& photos = ThePhotos();
    WriteThroughStore(photos);
    wxFileInputStream file(photos.storePackage);
    wxZipInputStream zip(file, wxConvUTF8);
    const tolv::P<CZipCatalogue> catalogue = CZipCatalogue::NewInstance(&zip);
    for (auto _ : state) {
        for (int i = 0; i < photoCount; ++i) {
            const auto image =
                catalogue->DecodeImage(wxString::Format(wxS("image%d.jpg"), i), wxBITMAP_TYPE_JPEG);
            if (!image) state.SkipWithError("no picture");
        }
    }
}
BENCHMARK(BM_DecodePhotos)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same photographs in a project of seven designs (one item of each kind), three or two to a
// design, saved as a project package (through the atomic replacement) and opened again. Opening
// reads and checks every picture's bytes and decodes none: BM_ProjectOpen beside BM_InfoZipRead.
// What a user waits for is the first design painted: BM_ProjectOpenFirstPage paints the first
// design at the editor's full size (96 dpi), its three pictures decoded for it, beside
// BM_InfoZipRead. BM_ProjectOpenAllPictures paints all seven, every picture decoded into the
// picture kept for screens, beside BM_InfoZipReadDecode: "unzip -p" and the same decoding of the
// same photographs to the same size, one after the other.
constexpr double screenScale = 96 / 25.4;
constexpr double designSide = 120;
constexpr double photoWidth = 60;
constexpr double photoHeight = 44;

CDocumentFormat* BenchFormat(int target) {
    CFormatsManager* manager = CFormatsManager::GetInstance();
    const wxString id = wxString::Format(wxS("bench.target%d"), target);
    if (CDocumentFormat* known = manager->FindFormat(id)) return known;
    wxXmlNode node(wxXML_ELEMENT_NODE, wxS("format"));
    node.AddAttribute(wxS("id"), id);
    auto* sheet = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("sheet"));
    node.AddChild(sheet);
    for (const std::int32_t type : ItemTypesOfTarget(target)) {
        auto* item = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("item"));
        item->AddAttribute(wxS("type"), ItemTypeToXml(type));
        item->AddAttribute(wxS("width"), wxString::Format(wxS("%g"), designSide));
        item->AddAttribute(wxS("height"), wxString::Format(wxS("%g"), designSide));
        sheet->AddChild(item);
    }
    tolv::P<CDocumentFormat> format = CDocumentFormat::Create();
    format->FromXml(&node);
    manager->AddFormat(format);
    return manager->FindFormat(id);
}

// The seven designs, the first one first.
std::vector<tolv::P<CGraphicDocument>> Designs(const CProject& project) {
    std::vector<tolv::P<CGraphicDocument>> designs;
    for (int target = 0; target < CProject::TargetCount; ++target) {
        for (const tolv::P<CItem>& item : project.GetDocument(target)->m_items)
            designs.push_back(item->GetGraphicDocument());
    }
    return designs;
}

tolv::P<CProject> PhotoProject(const Photos& photos) {
    tolv::P<CProject> project = CProject::NewInstance();
    for (int target = 0; target < CProject::TargetCount; ++target) {
        const tolv::P<CDocument> document = project->GetDocument(target);
        document->SetFormat(tolv::P<CDocumentFormat>(BenchFormat(target)));
        document->m_used = true;
    }
    const std::vector<tolv::P<CGraphicDocument>> designs = Designs(*project);
    for (std::size_t i = 0; i < photos.jpegs.size(); ++i) {
        tolv::P<CGraphicImage> image = CGraphicImage::NewInstance();
        image->SetBitmap(wxNullBitmap, photos.jpegs[i]);
        const std::size_t slot = i / designs.size();
        image->SetSize({photoWidth, photoHeight});
        image->SetCenter({photoWidth / 2 + double(slot % 2) * photoWidth,
                          photoHeight / 2 + double(slot) * (photoHeight - 8)});
        designs[i % designs.size()]->Add(image);
    }
    return project;
}

const wxString& ProjectPath() {
    static const wxString path = [] {
        const Photos& photos = ThePhotos();
        const wxString saved = wxString::FromUTF8(photos.folder + "/project.jekprj");
        PhotoProject(photos)->Save(saved);
        return saved;
    }();
    return path;
}

// The design as the editor shows it at full size.
void PaintDesign(CGraphicDocument& design) {
    const int side = int(designSide * screenScale) + 1;
    wxBitmap bitmap(side, side, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    CDrawContext context;
    context.dc = &dc;
    context.matrix = ttm::CMatrix::Scale(screenScale, screenScale);
    context.deviceRect = {0, 0, double(side), double(side)};
    context.viewRect = context.deviceRect;
    design.Paint(context);
}

std::size_t PictureCount(const CProject& project) {
    std::size_t count = 0;
    for (const tolv::P<CGraphicDocument>& design : Designs(project))
        count += static_cast<std::size_t>(design->GetCount());
    return count;
}

void BM_ProjectSave(benchmark::State& state) {
    const Photos& photos = ThePhotos();
    const tolv::P<CProject> project = PhotoProject(photos);
    const wxString path = wxString::FromUTF8(photos.folder + "/saved.jekprj");
    for (auto _ : state) project->Save(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * photos.totalBytes));
}
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// How far an open goes: only the package, the first design painted, or every design painted.
enum class OpenUntil { Read, FirstPage, AllPictures };

void OpenProject(benchmark::State& state, OpenUntil until) {
    const wxString& path = ProjectPath();
    for (auto _ : state) {
        const tolv::P<CProject> project = CProject::NewInstance();
        project->Load(path);
        const std::vector<tolv::P<CGraphicDocument>> designs = Designs(*project);
        if (until == OpenUntil::FirstPage) PaintDesign(*designs.front());
        if (until == OpenUntil::AllPictures) {
            for (const tolv::P<CGraphicDocument>& design : designs) PaintDesign(*design);
        }
        if (PictureCount(*project) != std::size_t(photoCount))
            state.SkipWithError("pictures missing");
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * ThePhotos().totalBytes));
}

void BM_ProjectOpen(benchmark::State& state) {
    OpenProject(state, OpenUntil::Read);
}
BENCHMARK(BM_ProjectOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProjectOpenFirstPage(benchmark::State& state) {
    OpenProject(state, OpenUntil::FirstPage);
}
BENCHMARK(BM_ProjectOpenFirstPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProjectOpenAllPictures(benchmark::State& state) {
    OpenProject(state, OpenUntil::AllPictures);
}
BENCHMARK(BM_ProjectOpenAllPictures)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peer of BM_ProjectOpenAllPictures: the archive read and checked by Info-ZIP, then each
// photograph decoded and scaled down to twice the size the design shows it at, as the element
// keeps it.
void BM_InfoZipReadDecode(benchmark::State& state) {
    const Photos& photos = ThePhotos();
    const std::string command =
        "unzip -qq -p '" + std::string(ProjectPath().utf8_str()) + "' >/dev/null";
    const double scale = std::min(
        1.0, std::max(2.0 * (int(photoWidth * screenScale) + 1) / photoPixelsWide,
                      2.0 * (int(photoHeight * screenScale) + 1) / photoPixelsHigh));
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("unzip failed");
        for (const Bytes& jpeg : photos.jpegs) {
            wxMemoryInputStream in(jpeg.data(), jpeg.size());
            wxImage image(in, wxBITMAP_TYPE_JPEG);
            image.Rescale(int(std::lround(photoPixelsWide * scale)),
                          int(std::lround(photoPixelsHigh * scale)),
                          wxIMAGE_QUALITY_HIGH);
            benchmark::DoNotOptimize(image.GetData());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * photos.totalBytes));
}
BENCHMARK(BM_InfoZipReadDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The process's resident memory, from /proc/self/status, in bytes.
std::uint64_t Resident() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
    }
    return 0;
}

// With --resident: the memory of the open project with its seven designs painted (every picture
// kept for screens), measured in a process that has written the package and let the generated
// photographs go.
int MeasureResident() {
    ProjectPath();
    Photos& photos = ThePhotos();
    const std::size_t photoBytes = photos.totalBytes;
    std::vector<Bytes>().swap(photos.jpegs);
    malloc_trim(0);
    const std::uint64_t before = Resident();
    const tolv::P<CProject> project = CProject::NewInstance();
    project->Load(ProjectPath());
    const std::uint64_t opened = Resident();
    for (const tolv::P<CGraphicDocument>& design : Designs(*project)) PaintDesign(*design);
    CPictureDecoding::StopAll();
    malloc_trim(0);
    const std::uint64_t painted = Resident();
    const double mb = 1e6;
    std::printf("photographs: %d, %.1f MB of JPEG\n", photoCount, photoBytes / mb);
    std::printf("resident before opening: %.1f MB\n", before / mb);
    std::printf("resident with the project open: %.1f MB (+%.1f MB)\n", opened / mb,
                (opened - before) / mb);
    std::printf("resident with every design painted: %.1f MB (+%.1f MB, %.2f MB a photograph)\n",
                painted / mb, (painted - before) / mb, (painted - before) / mb / photoCount);
    return 0;
}

// Prints, after the runs, each pair's ratio of the fastest and of the median repetition.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            m_times[run.run_name.function_name].push_back(run.GetAdjustedRealTime());
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const std::pair<const char*, const char*> pairs[] = {
            {"BM_StoreWrite", "BM_InfoZipWrite"},
            {"BM_CatalogueRead", "BM_InfoZipRead"},
            {"BM_ProjectOpen", "BM_InfoZipRead"},
            {"BM_ProjectOpenFirstPage", "BM_InfoZipRead"},
            {"BM_ProjectOpenAllPictures", "BM_InfoZipReadDecode"},
        };
        for (const auto& [ours, peer] : pairs) {
            std::vector<double> a = m_times[ours];
            std::vector<double> b = m_times[peer];
            if (a.empty() || b.empty()) continue;
            std::sort(a.begin(), a.end());
            std::sort(b.begin(), b.end());
            std::printf("ratio %s / %s: min %.2fx, median %.2fx\n", ours, peer, a.front() / b.front(),
                        a[a.size() / 2] / b[b.size() / 2]);
        }
    }

private:
    std::map<std::string, std::vector<double>> m_times;
};

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a")};
        for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp("xvfb-run", args.data());
        return 1;
    }
    const bool resident = argc > 1 && std::strcmp(argv[1], "--resident") == 0;
    if (!resident) benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp());
    // The toolkit is given no option of this program's.
    int toolkitArgc = resident ? 1 : argc;
    if (!wxEntryStart(toolkitArgc, argv)) return 1;
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
    int result = 0;
    if (resident) {
        result = MeasureResident();
    } else {
        CRatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
    }
    if (generatedPhotos) std::filesystem::remove_all(generatedPhotos->folder);
    wxEntryCleanup();
    return result;
}
