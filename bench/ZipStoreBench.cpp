// A package of 20 photographs (about 50 MB of JPEG, generated) and one rich-text entry, written
// through the store with the photographs' own bytes and read back through the catalogue with
// every checksum checked, each beside Info-ZIP doing the same on the same files in the same run
// ("zip -q -n .jpg:.png" stores the pictures as the store does; "unzip -p" reads and checks every
// entry). Decoding the photographs is measured on its own. Run with --resident instead, it prints
// the resident memory of the project open with every design painted; with --shared-picture, what
// showing a design costs whose image elements all name one large picture entry.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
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
#include <chrono>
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

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include "bench/BenchRatios.h"
#include "bench/NoisyPicture.h"
#include "formats/FormatsManager.h"
#include "model/EncodedImage.h"
#include "model/Enumerations.h"
#include "model/GraphicDocument.h"
#include "model/GraphicImage.h"
#include "model/PictureFile.h"
#include "model/RichTextXMLHandler.h"
#include "model/XmlHelpers.h"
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

Bytes JpegOf(wxImage image, int quality) {
    image.SetOption(wxIMAGE_OPTION_QUALITY, quality);
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_JPEG);
    Bytes bytes(out.GetLength());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Noise with a gradient: it compresses about as badly as a detailed photograph.
Bytes MakePhoto(int index) {
    return JpegOf(NoisyPicture(photoPixelsWide, photoPixelsHigh, static_cast<unsigned>(index),
                               [](int x, int y, unsigned noise) {
                                   return NoisyColour{x / 5 + (noise & 0x3F),
                                                      y / 4 + ((noise >> 8) & 0x3F),
                                                      (x + y) / 9 + ((noise >> 16) & 0x3F)};
                               }),
                  97);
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

// The photographs in a project of seven designs (one item of each kind), three or two to a design
// at 20 photographs, saved as a project package (through the atomic replacement) and opened again,
// at 5, 20 and 80 photographs. Opening reads only the pictures' headers, and copies the pictures'
// bytes into a file of the program's own (which keeps the work safe from the package file being
// overwritten): BM_ProjectOpen beside BM_InfoZipReadProject, "unzip -p" of the same package, and
// beside BM_CpPackage, "cp" of the package (the copy alone). What a user waits for is the first
// design painted: BM_ProjectOpenFirstPage paints the first design at the editor's full size (96
// dpi), the pictures it shows read and decoded for it, beside BM_InfoZipReadProject and beside
// BM_InfoZipReadFirstPage: "unzip -p" plus the same decoding of the same pictures to the same size,
// one after the other. BM_ProjectOpenAllPictures paints all seven, every picture decoded into the
// picture kept for screens, beside BM_InfoZipReadDecode: "unzip -p" and the same decoding of every
// photograph. The peers decode with libjpeg reduced in the DCT as ours does, and scale the rest
// of the way with the toolkit's box filter, as the element keeps its picture. Real time is the
// measure: the decoding runs on worker threads and "unzip" in a process of its own.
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

// Photograph i goes to design i % designs, in its slot i / designs down the design (slots from
// the fourth on lie below the design, outside its view).
struct Placement {
    std::size_t design;
    std::size_t slot;
};

Placement PlaceOf(std::size_t index, std::size_t designs) {
    return {index % designs, index / designs};
}

bool InsideDesign(std::size_t slot) {
    return double(slot) * (photoHeight - 8) < designSide;
}

// The first count photographs (and any made before for more), made once each.
const std::vector<Bytes>& Jpegs(int count) {
    static std::vector<Bytes> jpegs;
    const Photos& photos = ThePhotos();
    for (int i = int(jpegs.size()); i < count; ++i)
        jpegs.push_back(i < photoCount ? photos.jpegs[std::size_t(i)] : MakePhoto(i));
    return jpegs;
}

tolv::P<CProject> PhotoProject(int count) {
    tolv::P<CProject> project = CProject::NewInstance();
    for (int target = 0; target < CProject::TargetCount; ++target) {
        const tolv::P<CDocument> document = project->GetDocument(target);
        document->SetFormat(tolv::P<CDocumentFormat>(BenchFormat(target)));
        document->m_used = true;
    }
    const std::vector<tolv::P<CGraphicDocument>> designs = Designs(*project);
    const std::vector<Bytes>& jpegs = Jpegs(count);
    for (std::size_t i = 0; i < std::size_t(count); ++i) {
        tolv::P<CGraphicImage> image = CGraphicImage::NewInstance();
        image->SetBitmap(wxNullBitmap, jpegs[i]);
        const Placement place = PlaceOf(i, designs.size());
        image->SetSize({photoWidth, photoHeight});
        image->SetCenter({photoWidth / 2 + double(place.slot % 2) * photoWidth,
                          photoHeight / 2 + double(place.slot) * (photoHeight - 8)});
        designs[place.design]->Add(image);
    }
    return project;
}

std::size_t DesignCount() {
    static const std::size_t count = Designs(*PhotoProject(0)).size();
    return count;
}

const wxString& ProjectPath(int count) {
    static std::map<int, wxString> paths;
    auto known = paths.find(count);
    if (known == paths.end()) {
        const wxString saved =
            wxString::FromUTF8(ThePhotos().folder + "/project" + std::to_string(count) + ".jekprj");
        PhotoProject(count)->Save(saved);
        known = paths.emplace(count, saved).first;
    }
    return known->second;
}

std::size_t JpegBytes(int count) {
    std::size_t total = 0;
    const std::vector<Bytes>& jpegs = Jpegs(count);
    for (std::size_t i = 0; i < std::size_t(count); ++i) total += jpegs[i].size();
    return total;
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

// Whether every picture inside the painted designs' views was decoded for them.
bool ShownPicturesKept(const std::vector<tolv::P<CGraphicDocument>>& designs, bool firstOnly) {
    for (std::size_t d = 0; d < (firstOnly ? 1 : designs.size()); ++d) {
        for (std::int32_t i = 0; i < designs[d]->GetCount(); ++i) {
            const auto* image = dynamic_cast<const CGraphicImage*>(designs[d]->GetElement(i).get());
            if (image && InsideDesign(std::size_t(i)) && image->GetKeptSize() == wxSize())
                return false;
        }
    }
    return true;
}

void BM_ProjectSave(benchmark::State& state) {
    const Photos& photos = ThePhotos();
    const tolv::P<CProject> project = PhotoProject(photoCount);
    const wxString path = wxString::FromUTF8(photos.folder + "/saved.jekprj");
    for (auto _ : state) project->Save(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * photos.totalBytes));
}
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond)->UseRealTime();

// How far an open goes: only the package, the first design painted, or every design painted.
enum class OpenUntil { Read, FirstPage, AllPictures };

void OpenProject(benchmark::State& state, OpenUntil until) {
    const int count = int(state.range(0));
    const wxString& path = ProjectPath(count);
    for (auto _ : state) {
        const tolv::P<CProject> project = CProject::NewInstance();
        project->Load(path);
        const std::vector<tolv::P<CGraphicDocument>> designs = Designs(*project);
        if (until == OpenUntil::FirstPage) PaintDesign(*designs.front());
        if (until == OpenUntil::AllPictures) {
            for (const tolv::P<CGraphicDocument>& design : designs) PaintDesign(*design);
        }
        if (PictureCount(*project) != std::size_t(count)) state.SkipWithError("pictures missing");
        if (until != OpenUntil::Read && !ShownPicturesKept(designs, until == OpenUntil::FirstPage))
            state.SkipWithError("a shown picture was not decoded");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * JpegBytes(count)));
}

void PhotoCounts(benchmark::internal::Benchmark* b) {
    b->Arg(5)->Arg(20)->Arg(80)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void BM_ProjectOpen(benchmark::State& state) {
    OpenProject(state, OpenUntil::Read);
}
BENCHMARK(BM_ProjectOpen)->Apply(PhotoCounts);

void BM_ProjectOpenFirstPage(benchmark::State& state) {
    OpenProject(state, OpenUntil::FirstPage);
}
BENCHMARK(BM_ProjectOpenFirstPage)->Apply(PhotoCounts);

void BM_ProjectOpenAllPictures(benchmark::State& state) {
    OpenProject(state, OpenUntil::AllPictures);
}
BENCHMARK(BM_ProjectOpenAllPictures)->Apply(PhotoCounts);

// The peer's decoding: libjpeg asked for the reduction, each row written where it belongs in an
// image that is not cleared first, as the program's decoder does.
wxImage LibjpegDecode(const Bytes& jpeg, int reduction) {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned>(reduction);
    jpeg_start_decompress(&info);
    wxImage image(int(info.output_width), int(info.output_height), false);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.GetData() + std::size_t(info.output_scanline) * info.output_width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return image;
}

// "unzip -p" of the project package, then the photographs the filter picks decoded as the
// element keeps them: at twice the size the design shows them (at most their own), by libjpeg
// reduced by the largest of 1/2, 1/4 or 1/8 that divides the sides and still covers that size,
// then scaled the rest of the way with the toolkit's box filter.
void InfoZipThenDecode(benchmark::State& state, bool (*decoded)(std::size_t index)) {
    const int count = int(state.range(0));
    const std::string command =
        "unzip -qq -p '" + std::string(ProjectPath(count).utf8_str()) + "' >/dev/null";
    const std::vector<Bytes>& jpegs = Jpegs(count);
    const double scale =
        std::min(1.0, std::max(2.0 * (int(photoWidth * screenScale) + 1) / photoPixelsWide,
                               2.0 * (int(photoHeight * screenScale) + 1) / photoPixelsHigh));
    const wxSize target(int(std::lround(photoPixelsWide * scale)),
                        int(std::lround(photoPixelsHigh * scale)));
    int reduction = 1;
    while (reduction < 8 && photoPixelsWide % (reduction * 2) == 0 &&
           photoPixelsHigh % (reduction * 2) == 0 &&
           photoPixelsWide / (reduction * 2) >= target.x &&
           photoPixelsHigh / (reduction * 2) >= target.y)
        reduction *= 2;
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("unzip failed");
        for (std::size_t i = 0; i < std::size_t(count); ++i) {
            if (!decoded(i)) continue;
            wxImage image = LibjpegDecode(jpegs[i], reduction);
            if (image.GetSize() != target) image.Rescale(target.x, target.y, wxIMAGE_QUALITY_HIGH);
            benchmark::DoNotOptimize(image.GetData());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * JpegBytes(count)));
}

void BM_InfoZipReadProject(benchmark::State& state) {
    InfoZipThenDecode(state, [](std::size_t) { return false; });
}
BENCHMARK(BM_InfoZipReadProject)->Apply(PhotoCounts);

// The first design's pictures inside its view: the ones its painting decodes.
void BM_InfoZipReadFirstPage(benchmark::State& state) {
    InfoZipThenDecode(state, [](std::size_t i) {
        const Placement place = PlaceOf(i, DesignCount());
        return place.design == 0 && InsideDesign(place.slot);
    });
}
BENCHMARK(BM_InfoZipReadFirstPage)->Apply(PhotoCounts);

// Every picture inside its design's view.
void BM_InfoZipReadDecode(benchmark::State& state) {
    InfoZipThenDecode(state,
                      [](std::size_t i) { return InsideDesign(PlaceOf(i, DesignCount()).slot); });
}
BENCHMARK(BM_InfoZipReadDecode)->Apply(PhotoCounts);

// The first design painted in a fresh process (this program again, with --open-first-page): the
// toolkit started, the package opened, the design painted, the process ended, beside "unzip -p"
// in a process of its own, and beside that plus the same decoding.
void BM_ProjectOpenFirstPageFresh(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "'" + self + "' --open-first-page '" +
                                std::string(ProjectPath(count).utf8_str()) + "' " +
                                std::to_string(count);
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("the open failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * JpegBytes(count)));
}
BENCHMARK(BM_ProjectOpenFirstPageFresh)->Apply(PhotoCounts);

// "cp" of the project package within its folder, as the tool copies where the file system does not
// clone.
void BM_CpPackage(benchmark::State& state) {
    const int count = int(state.range(0));
    const std::string package(ProjectPath(count).utf8_str());
    const std::string command =
        "cp --reflink=auto '" + package + "' '" + package + ".copy' && rm '" + package + ".copy'";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("cp failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * JpegBytes(count)));
}
BENCHMARK(BM_CpPackage)->Apply(PhotoCounts);

BENCH_RATIO(BM_StoreWrite, BM_InfoZipWrite);
BENCH_RATIO(BM_ProjectOpen, BM_CpPackage);
BENCH_RATIO(BM_CatalogueRead, BM_InfoZipRead);
BENCH_RATIO(BM_ProjectOpen, BM_InfoZipReadProject);
BENCH_RATIO(BM_ProjectOpenFirstPage, BM_InfoZipReadProject);
BENCH_RATIO(BM_ProjectOpenFirstPage, BM_InfoZipReadFirstPage);
BENCH_RATIO(BM_ProjectOpenAllPictures, BM_InfoZipReadDecode);
BENCH_RATIO(BM_ProjectOpenFirstPageFresh, BM_InfoZipReadProject);
BENCH_RATIO(BM_ProjectOpenFirstPageFresh, BM_InfoZipReadFirstPage);

// The process's memory from /proc/self/status, in bytes: resident now (VmRSS) or at its peak
// (VmHWM).
std::uint64_t Memory(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) return std::stoull(line.substr(key.size())) * 1024;
    }
    return 0;
}

// With --resident COUNT: the memory of opening the project of that many photographs, its first
// design painted, then all seven (every picture kept for screens), measured in a fresh process
// (this program again, with --open-package) so that making the photographs counts for nothing.
int MeasureResident(int count) {
    const wxString& path = ProjectPath(count);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "'" + self + "' --open-package '" + std::string(path.utf8_str()) +
                                "' " + std::to_string(count);
    std::printf("photographs: %d, %.1f MB of JPEG\n", count, JpegBytes(count) / 1e6);
    std::fflush(stdout);
    return std::system(command.c_str()) == 0 ? 0 : 1;
}

int OpenFirstPage(const char* file, int count) {
    for (int target = 0; target < CProject::TargetCount; ++target) BenchFormat(target);
    const tolv::P<CProject> project = CProject::NewInstance();
    project->Load(wxString::FromUTF8(file));
    PaintDesign(*Designs(*project).front());
    return PictureCount(*project) == std::size_t(count) ? 0 : 1;
}

int OpenPackage(const char* file, int count) {
    for (int target = 0; target < CProject::TargetCount; ++target) BenchFormat(target);
    const double mb = 1e6;
    const std::uint64_t before = Memory("VmRSS");
    const tolv::P<CProject> project = CProject::NewInstance();
    project->Load(wxString::FromUTF8(file));
    const std::uint64_t opened = Memory("VmRSS");
    const std::vector<tolv::P<CGraphicDocument>> designs = Designs(*project);
    PaintDesign(*designs.front());
    const std::uint64_t firstPeak = Memory("VmHWM");
    for (const tolv::P<CGraphicDocument>& design : designs) PaintDesign(*design);
    CPictureDecoding::StopAll();
    const std::uint64_t allPeak = Memory("VmHWM");
    malloc_trim(0);
    const std::uint64_t painted = Memory("VmRSS");
    std::printf("resident before opening: %.1f MB\n", before / mb);
    std::printf("resident with the project open: %.1f MB (+%.1f MB)\n", opened / mb,
                (opened - before) / mb);
    std::printf("peak with the first design painted: %.1f MB\n", firstPeak / mb);
    std::printf("peak with every design painted: %.1f MB\n", allPeak / mb);
    std::printf("resident with every design painted: %.1f MB (+%.1f MB, %.2f MB a photograph)\n",
                painted / mb, (painted - before) / mb, (painted - before) / mb / count);
    return PictureCount(*project) == std::size_t(count) ? 0 : 1;
}

// With --shared-picture COUNT: the first design holding COUNT image elements (24 x 14 mm, four to
// a row) that all name one picture entry of about 200 MB, a JPEG of noise at 10000 x 10000 pixels.
// The package is made once by hand (the elements copied in its XML, the entry stored once) and
// opened in a fresh process (this program again, with --open-shared), where the design is painted
// as the editor shows it; that process prints how far the showing took the peak resident memory
// over the open project, and the CPU and real time it took.
constexpr int sharedPixelsWide = 10000;
constexpr int sharedPixelsHigh = 10000;

const Bytes& SharedPicture() {
    static const Bytes jpeg =
        JpegOf(NoisyPicture(sharedPixelsWide, sharedPixelsHigh, 7,
                            [](int, int, unsigned noise) {
                                return NoisyColour{noise, noise >> 8, noise >> 16};
                            }),
               100);
    return jpeg;
}

// The element of the design that names a picture entry.
wxXmlNode* PictureElement(wxXmlNode* node) {
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetName() == wxS("attachment-bitmap")) return node;
        if (wxXmlNode* found = PictureElement(child)) return found;
    }
    return nullptr;
}

wxString SharedPicturePackage(int count) {
    const std::string folder = ThePhotos().folder;
    const tolv::P<CProject> project = PhotoProject(0);
    const tolv::P<CGraphicImage> image = CGraphicImage::NewInstance();
    image->SetBitmap(wxNullBitmap, SharedPicture());
    Designs(*project).front()->Add(image);
    const wxString single = wxString::FromUTF8(folder + "/single.jekprj");
    project->Save(single);
    wxXmlDocument document;
    {
        wxFileInputStream file(single);
        wxZipInputStream zip(file, wxConvUTF8);
        for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry;
             entry.reset(zip.GetNextEntry())) {
            if (entry->GetName() == wxS("project.xml")) document.Load(zip);
        }
    }
    wxXmlNode* element = document.GetRoot() ? PictureElement(document.GetRoot()) : nullptr;
    if (!element) return wxString();
    const wxString entry =
        FindXmlChild(element, wxS("attachment-bitmap"))->GetAttribute(wxS("name"));
    for (int i = count - 1; i >= 0; --i) {
        wxXmlNode* copy = i == 0 ? element : new wxXmlNode(*element);
        SetXmlAttrDouble(FindXmlChild(copy, wxS("size")), wxS("width"), 24);
        SetXmlAttrDouble(FindXmlChild(copy, wxS("size")), wxS("height"), 14);
        SetXmlAttrDouble(FindXmlChild(copy, wxS("center")), wxS("x"), 15 + 30 * (i % 4));
        SetXmlAttrDouble(FindXmlChild(copy, wxS("center")), wxS("y"), 7.5 + 15 * (i / 4));
        if (copy != element) element->GetParent()->InsertChildAfter(copy, element);
    }
    const wxString path =
        wxString::FromUTF8(folder + "/shared" + std::to_string(count) + ".jekprj");
    wxFileOutputStream file(path);
    wxZipOutputStream zip(file, -1, wxConvUTF8);
    auto* picture = new wxZipEntry(entry);
    picture->SetMethod(wxZIP_METHOD_STORE);
    zip.PutNextEntry(picture);
    zip.Write(SharedPicture().data(), SharedPicture().size());
    zip.PutNextEntry(wxS("project.xml"));
    document.Save(zip, 1);
    return zip.Close() ? path : wxString();
}

int MeasureSharedPicture(int count) {
    const wxString path = SharedPicturePackage(count);
    if (path.empty()) return 1;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "'" + self + "' --open-shared '" + std::string(path.utf8_str()) +
                                "' " + std::to_string(count);
    std::printf("elements: %d, one entry of %.1f MB (%d x %d pixels)\n", count,
                SharedPicture().size() / 1e6, sharedPixelsWide, sharedPixelsHigh);
    std::fflush(stdout);
    return std::system(command.c_str()) == 0 ? 0 : 1;
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int OpenShared(const char* file, int count) {
    for (int target = 0; target < CProject::TargetCount; ++target) BenchFormat(target);
    const tolv::P<CProject> project = CProject::NewInstance();
    project->Load(wxString::FromUTF8(file));
    const tolv::P<CGraphicDocument> design = Designs(*project).front();
    if (design->GetCount() != count) return 1;
    const double mb = 1e6;
    const std::uint64_t opened = Memory("VmRSS");
    std::ofstream("/proc/self/clear_refs") << "5";
    const double cpu = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    PaintDesign(*design);
    CPictureDecoding::StopAll();
    const double real =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::uint64_t peak = Memory("VmHWM");
    std::printf("resident with the project open: %.1f MB\n", opened / mb);
    std::printf("peak showing the design: %.1f MB (+%.1f MB)\n", peak / mb, (peak - opened) / mb);
    std::printf("CPU time: %.2f s, real time: %.2f s\n", CpuSeconds() - cpu, real);
    for (std::int32_t i = 0; i < design->GetCount(); ++i) {
        const auto* image = dynamic_cast<const CGraphicImage*>(design->GetElement(i).get());
        if (!image || image->GetKeptSize() == wxSize()) return 1;
    }
    return 0;
}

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
    const bool sharedPicture = argc > 2 && std::strcmp(argv[1], "--shared-picture") == 0;
    const bool openPackage = argc > 3 && std::strcmp(argv[1], "--open-package") == 0;
    const bool openFirstPage = argc > 3 && std::strcmp(argv[1], "--open-first-page") == 0;
    const bool openShared = argc > 3 && std::strcmp(argv[1], "--open-shared") == 0;
    const bool child = openPackage || openFirstPage || openShared;
    const bool measure = resident || sharedPicture;
    if (!measure && !child) benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp());
    // The toolkit is given no option of this program's.
    int toolkitArgc = measure || child ? 1 : argc;
    if (!wxEntryStart(toolkitArgc, argv)) return 1;
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();
    int result = 0;
    if (openPackage) {
        result = OpenPackage(argv[2], std::atoi(argv[3]));
    } else if (openFirstPage) {
        result = OpenFirstPage(argv[2], std::atoi(argv[3]));
    } else if (openShared) {
        result = OpenShared(argv[2], std::atoi(argv[3]));
    } else if (sharedPicture) {
        result = MeasureSharedPicture(std::atoi(argv[2]));
    } else if (resident) {
        result = MeasureResident(argc > 2 ? std::atoi(argv[2]) : photoCount);
    } else {
        RunBenchmarksAndRatios();
        benchmark::Shutdown();
    }
    if (generatedPhotos) std::filesystem::remove_all(generatedPhotos->folder);
    wxEntryCleanup();
    return result;
}
