// Any bytes as the picture file the user chose: the reader either refuses them (a null picture)
// or gives a picture with pixels, within the limits a package holds and scaled down to fit
// 3000 pixels a side, as an element's picture is; bytes it keeps to save are the file's own.

#include <unistd.h>
#include <wx/debug.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzCheck.h"
#include "model/EncodedImage.h"
#include "model/GifTiffHeader.h"
#include "model/PictureFile.h"

namespace {

using namespace jek;

constexpr std::size_t maximumInput = 256 * 1024;
constexpr int maxSide = 3000;
// Pictures the reader would decode are decoded only when small: big ones are slow, not more
// interesting. Those it refuses unread still come through.
constexpr std::int64_t fuzzSide = 4096;
constexpr std::int64_t fuzzPixels = std::int64_t{1} << 20;

constexpr fuzzcheck::Checker check("picture file");

wxString chosenFile;

void AbortOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                   const wxString& msg) {
    std::fprintf(stderr, "toolkit assertion %s:%d %s: %s %s\n", file.utf8_str().data(), line,
                 func.utf8_str().data(), cond.utf8_str().data(), msg.utf8_str().data());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (!wxInitialize(*argc, *argv)) std::exit(1);
    wxSetAssertHandler(AbortOnAssert);
    chosenFile = wxFileName::CreateTempFileName(wxS("fuzz-picture-file"));
    std::atexit([] { wxRemoveFile(chosenFile); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > maximumInput) return 0;
    if (ClaimsTooMuch(data, size, fuzzSide, fuzzPixels) && !ClaimsTooMuch(data, size)) return 0;
    if (GifOrTiffRefused(data, size, fuzzSide, fuzzPixels) && !GifOrTiffRefused(data, size))
        return 0;
    {
        wxLogNull quiet;
        wxFile file(chosenFile, wxFile::write);
        check(file.IsOpened(), "the chosen file is written");
        check(file.Write(data, size) == size, "all bytes written");
    }
    const CChosenPicture chosen = ReadPictureFile(chosenFile, maxSide);
    const wxImage& picture = chosen.image;
    check(picture.IsOk() || chosen.encoded.empty(), "a refused file keeps no bytes");
    if (!picture.IsOk()) return 0;
    check(picture.GetWidth() > 0 && picture.GetHeight() > 0, "a read picture has pixels");
    check(picture.GetWidth() <= maxSide && picture.GetHeight() <= maxSide, "scaled to fit");
    check(!ClaimsTooMuch(data, size) && !GifOrTiffRefused(data, size),
          "only what a package may hold is decoded");
    // Kept bytes are the file's own, a PNG or a JPEG, and give the picture at its own size.
    if (!chosen.encoded.empty()) {
        const EncodedImageKind kind = DetectImageKind(data, size);
        check(chosen.encoded.size() == size &&
                  std::equal(chosen.encoded.begin(), chosen.encoded.end(), data),
              "the kept bytes are the file's");
        check(kind == EncodedImageKind::Png || kind == EncodedImageKind::Jpeg,
              "only a PNG's or a JPEG's bytes are kept");
        check(DecodePicture(data, size, 0).GetSize() == picture.GetSize(),
              "kept bytes go with a picture at its own size");
    }
    // The same bytes decoded smaller, as screens keep them (a JPEG reduced while it decodes):
    // each side of the whole picture scaled and rounded, at least one pixel.
    const wxImage whole = DecodePicture(data, size, 0);
    for (const double scale : {0.5, 0.3, 0.1}) {
        const wxImage smaller = DecodePictureScaled(data, size, scale);
        if (!smaller.IsOk() || !whole.IsOk()) continue;
        check(smaller.GetWidth() == std::max(1, int(std::lround(whole.GetWidth() * scale))) &&
                  smaller.GetHeight() == std::max(1, int(std::lround(whole.GetHeight() * scale))),
              "a smaller picture is the whole one's size scaled");
    }
    return 0;
}
