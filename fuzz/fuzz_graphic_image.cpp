// Reads an image element from its XML node and a package in memory whose one entry holds
// arbitrary bytes under a picture's name ("png", "jpg" or "bmp"). The element either stays empty
// and keeps no bytes, or holds a picture within the size limits that it keeps the entry's bytes
// for; either way it renders, answers hit tests, and saves and reads back to a picture of the same
// size. Bitmaps need a display: without one the target runs itself again under xvfb-run, so one
// X server serves the whole run.
//
// Input: one byte choosing the entry's name, two bytes (little-endian) giving the XML's length,
// the XML, then the entry's bytes.

#include <unistd.h>
#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/XmlFuzzInput.h"
#include "model/DrawContext.h"
#include "model/EncodedImage.h"
#include "model/GraphicBase.h"
#include "model/GraphicImage.h"
#include "model/Matrix.h"
#include "model/ZipCatalogue.h"
#include "model/ZipResources.h"

namespace {

using namespace jek;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t maximumInput = 256 * 1024;
// Pictures that would be decoded are decoded only when small: big ones are slow, not more
// interesting. Those the store refuses unread still come through.
constexpr std::int64_t fuzzSide = 4096;
constexpr std::int64_t fuzzPixels = std::int64_t{1} << 20;

const wxString entryNames[] = {wxS("picture.png"), wxS("picture.jpg"), wxS("picture.bmp"),
                               wxS("PICTURE.PNG")};

constexpr fuzzcheck::Checker check("graphic image");

// A toolkit assertion is a finding, not a dialog waiting for a click.
void AbortOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                   const wxString& msg) {
    std::fprintf(stderr, "toolkit assertion %s:%d %s: %s %s\n", file.utf8_str().data(), line,
                 func.utf8_str().data(), cond.utf8_str().data(), msg.utf8_str().data());
    std::abort();
}

Bytes Contents(const wxMemoryOutputStream& out) {
    Bytes bytes(out.GetLength());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

Bytes Package(const wxString& name, const std::uint8_t* data, std::size_t size) {
    wxMemoryOutputStream out;
    {
        wxZipOutputStream zip(out, -1, wxConvUTF8);
        check(zip.PutNextEntry(name), "entry started");
        zip.Write(data, size);
        check(zip.Close(), "package closed");
    }
    return Contents(out);
}

// The element read from the node over the package.
tolv::P<CGraphicImage> Read(const wxXmlNode* node, const Bytes& package) {
    wxMemoryInputStream in(package.data(), package.size());
    wxZipInputStream zip(in, wxConvUTF8);
    const tolv::P<CZipCatalogue> catalogue = CZipCatalogue::NewInstance(&zip);
    tolv::P<CGraphicImage> image = CGraphicImage::NewInstance();
    image->FromXml(node, &zip, catalogue.get());
    return image;
}

void CheckPicture(CGraphicImage& image) {
    const wxBitmap* bitmap = image.GetBitmap();
    check(bitmap->IsOk(), "a held picture is valid");
    check(bitmap->GetWidth() > 0 && bitmap->GetHeight() > 0, "a held picture has pixels");
    check(bitmap->GetWidth() <= MaxImageSide && bitmap->GetHeight() <= MaxImageSide,
          "within the side limit");
    check(std::int64_t{bitmap->GetWidth()} * bitmap->GetHeight() <= MaxImagePixels,
          "within the pixel limit");

    // Renders and answers hit tests through the cache, also turned, mirrored and grey.
    image.SetSize({8, 6});
    image.SetCenter({4, 3});
    CDrawContext context;
    context.matrix = ttm::CMatrix::Scale(2, 2);
    context.deviceRect = {0, 0, 16, 12};
    image.IsTransparentAt(2, 2, context);
    image.SetRotation(90);
    image.SetFlag(FlagMirrorX, 1);
    image.SetColoured(false);
    const wxBitmap& rendering = image.Render(nullptr, false, 7, 9);
    check(rendering.IsOk() && rendering.GetWidth() == 7 && rendering.GetHeight() == 9,
          "renders at the asked size");
    image.IsTransparentAt(3, 1, context);
}

// Saved to a package of its own and read back, the picture keeps its size, and kept PNG or JPEG
// bytes come back as they were.
void CheckRoundTrip(const CGraphicImage& image) {
    wxXmlNode node(wxXML_ELEMENT_NODE, wxS("element"));
    wxMemoryOutputStream out;
    {
        wxZipOutputStream zip(out, -1, wxConvUTF8);
        {
            const tolv::P<CZipResources> resources = CZipResources::NewInstance(&zip);
            image.ToXml(&node, &zip, resources.get());
        }
        check(zip.Close(), "saved package closed");
    }
    const tolv::P<CGraphicImage> again = Read(&node, Contents(out));
    check(!again->IsEmpty(), "a saved picture reads back");
    check(again->GetBitmap()->GetSize() == image.GetBitmap()->GetSize(), "same size read back");
    const Bytes& kept = image.GetEncoded();
    const EncodedImageKind kind = DetectImageKind(kept.data(), kept.size());
    if (kind == EncodedImageKind::Png || kind == EncodedImageKind::Jpeg)
        check(again->GetEncoded() == kept, "kept bytes saved as they were");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (!std::getenv("DISPLAY")) {
        std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a")};
        for (int i = 0; i < *argc; ++i) args.push_back((*argv)[i]);
        args.push_back(nullptr);
        execvp("xvfb-run", args.data());
        std::perror("fuzz_graphic_image: xvfb-run");
        std::exit(1);
    }
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(*argc, *argv)) std::exit(1);
    wxTheApp->CallOnInit();
    wxSetAssertHandler(AbortOnAssert);
    delete wxLog::SetActiveTarget(new wxLogStderr());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3 || size > maximumInput) return 0;
    const wxString& name = entryNames[data[0] % std::size(entryNames)];
    const std::size_t xmlLength = std::min<std::size_t>(data[1] | data[2] << 8, size - 3);
    const std::uint8_t* xmlBytes = data + 3;
    const std::uint8_t* entry = xmlBytes + xmlLength;
    const std::size_t entrySize = size - 3 - xmlLength;

    if (ClaimsTooMuch(entry, entrySize, fuzzSide, fuzzPixels) && !ClaimsTooMuch(entry, entrySize)) {
        return 0;
    }

    wxLogNull quiet;
    wxXmlNode* root =
        fuzzxml::ReadRoot(std::string_view(reinterpret_cast<const char*>(xmlBytes), xmlLength));
    if (!root) return 0;

    const tolv::P<CGraphicImage> image = Read(root, Package(name, entry, entrySize));
    fuzzxml::DeleteTree(root);
    if (image->IsEmpty()) {
        check(image->GetEncoded().empty(), "an empty image keeps no bytes");
        return 0;
    }
    check(image->GetEncoded() == Bytes(entry, entry + entrySize), "the kept bytes are the entry's");
    const wxSize claimed = image->GetPictureSize();
    check(claimed.GetWidth() > 0 && claimed.GetHeight() > 0, "a kept picture has a size");
    if (!image->GetBitmap()) {
        // Bytes whose header reads but whose pixels do not decode draw nothing.
        image->SetSize({8, 6});
        CDrawContext context;
        context.deviceRect = {0, 0, 16, 12};
        check(!image->IsTransparentAt(2, 2, context), "no pixels, no transparency");
        return 0;
    }
    CheckRoundTrip(*image);
    CheckPicture(*image);
    return 0;
}
