// A package of 20 photographs (about 50 MB of JPEG, generated) and one rich-text entry, written
// through the store with the photographs' own bytes and read back through the catalogue with
// every checksum checked, each beside Info-ZIP doing the same on the same files in the same run
// ("zip -q -n .jpg:.png" stores the pictures as the store does; "unzip -p" reads and checks every
// entry). Decoding the photographs is measured on its own: it is what opening a design adds.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/NoisyPicture.h"
#include "formats/FormatsManager.h"
#include "model/EncodedImage.h"
#include "model/GraphicImage.h"
#include "model/RichTextXMLHandler.h"
#include "model/ZipCatalogue.h"
#include "model/ZipResources.h"
#include "project/Project.h"

namespace {

using namespace jek;
using Bytes = std::vector<std::uint8_t>;

constexpr int photoCount = 20;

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
        NoisyPicture(1920, 1400, static_cast<unsigned>(index), [](int x, int y, unsigned noise) {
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

// The same photographs as the image elements of one project design, saved as a project package
// (through the atomic replacement) and opened again (every picture decoded, as opening a design
// does): beside BM_InfoZipWrite, and beside BM_InfoZipRead plus BM_DecodePhotos.
tolv::P<CProject> PhotoProject(const Photos& photos) {
    CFormatsManager* manager = CFormatsManager::GetInstance();
    if (!manager->FindFormat(wxS("bench.disc"))) {
        wxXmlNode node(wxXML_ELEMENT_NODE, wxS("format"));
        node.AddAttribute(wxS("id"), wxS("bench.disc"));
        auto* sheet = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("sheet"));
        node.AddChild(sheet);
        auto* item = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("item"));
        item->AddAttribute(wxS("type"), wxS("disc"));
        item->AddAttribute(wxS("width"), wxS("120"));
        item->AddAttribute(wxS("height"), wxS("120"));
        sheet->AddChild(item);
        tolv::P<CDocumentFormat> format = CDocumentFormat::Create();
        format->FromXml(&node);
        manager->AddFormat(format);
    }
    tolv::P<CProject> project = CProject::NewInstance();
    const tolv::P<CDocument> disc = project->GetDocument(TargetDisc);
    disc->SetFormat(tolv::P<CDocumentFormat>(manager->FindFormat(wxS("bench.disc"))));
    disc->m_used = true;
    const tolv::P<CGraphicDocument> design = disc->m_items.at(0)->GetGraphicDocument();
    for (const Bytes& jpeg : photos.jpegs) {
        tolv::P<CGraphicImage> image = CGraphicImage::NewInstance();
        image->SetBitmap(wxNullBitmap, jpeg);
        design->Add(image);
    }
    return project;
}

void BM_ProjectSave(benchmark::State& state) {
    const Photos& photos = ThePhotos();
    const tolv::P<CProject> project = PhotoProject(photos);
    const wxString path = wxString::FromUTF8(photos.folder + "/project.jekprj");
    for (auto _ : state) project->Save(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * photos.totalBytes));
}
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProjectOpen(benchmark::State& state) {
    const Photos& photos = ThePhotos();
    const wxString path = wxString::FromUTF8(photos.folder + "/project.jekprj");
    PhotoProject(photos)->Save(path);
    for (auto _ : state) {
        const tolv::P<CProject> project = CProject::NewInstance();
        project->Load(path);
        if (project->GetDocument(TargetDisc)->m_items.at(0)->GetGraphicDocument()->GetCount() !=
            photoCount) {
            state.SkipWithError("pictures missing");
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * photos.totalBytes));
}
BENCHMARK(BM_ProjectOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    wxInitializer toolkit;
    EnsureImageHandler(wxBITMAP_TYPE_JPEG);
    benchmark::Initialize(&argc, argv);
    const Photos& photos = ThePhotos();
    benchmark::AddCustomContext("photos", std::to_string(photos.jpegs.size()) + " JPEG files, " +
                                              std::to_string(photos.totalBytes >> 20) + " MiB");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(photos.folder);
    return 0;
}
