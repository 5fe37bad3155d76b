// Copying a page of 10 pictures of 1500 x 1000 pixels and 20 texts to the system clipboard,
// beside encoding the same pictures with the toolkit's PNG handler alone: the copy encodes every
// picture as PNG as well, so the ratio shows what the payload, its zip archive and the clipboard
// add. Runs under xvfb-run when there is no display.
#include <benchmark/benchmark.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>

#include <vector>

#include "bench/GuiBenchMain.h"
#include "bench/NoisyPicture.h"
#include "model/Clipboard.h"
#include "model/GraphicDocument.h"
#include "model/GraphicImage.h"
#include "model/GraphicText.h"

namespace {

using namespace jek;

constexpr int pictureCount = 10;
constexpr int textCount = 20;

// A gradient with some noise: about as hard to compress as a scanned cover.
wxImage MakePicture(int index) {
    const unsigned tint = static_cast<unsigned>(index) * 20;
    return NoisyPicture(1500, 1000, static_cast<unsigned>(index),
                        [tint](int x, int y, unsigned noise) {
                            return NoisyColour{x / 6 + (noise & 0x0F),
                                               y / 4 + ((noise >> 8) & 0x0F), (x + y) / 10 + tint};
                        });
}

struct Page {
    Page() {
        for (int i = 0; i < pictureCount; ++i) {
            pictures.push_back(MakePicture(i));
            const auto image = CGraphicImage::NewInstance();
            image->SetSize({60, 40});
            image->SetCenter({40.0 + i, 40.0 + i});
            image->SetBitmap(wxBitmap(pictures.back()));
            document->Add(image);
        }
        for (int i = 0; i < textCount; ++i) {
            wxRichTextBuffer buffer;
            buffer.AddParagraph(wxString::Format(wxS("Track %d: a title of a usual length"), i));
            const auto text = CGraphicText::NewInstance();
            text->SetSize({80, 8});
            text->SetCenter({60, 10.0 + 8 * i});
            text->SetRichTextBuffer(buffer);
            document->Add(text);
        }
    }
    std::vector<wxImage> pictures;
    tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
};

Page& ThePage() {
    static Page page;
    return page;
}

void BM_CopyPage(benchmark::State& state) {
    Page& page = ThePage();
    for (auto _ : state) {
        if (!CClipboard::GetInstance().Copy(*page.document)) state.SkipWithError("copy failed");
    }
}
BENCHMARK(BM_CopyPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EncodePicturesAsPngOnly(benchmark::State& state) {
    Page& page = ThePage();
    for (auto _ : state) {
        for (const wxImage& picture : page.pictures) {
            wxMemoryOutputStream out;
            picture.SaveFile(out, wxBITMAP_TYPE_PNG);
            benchmark::DoNotOptimize(out.GetLength());
        }
    }
}
BENCHMARK(BM_EncodePicturesAsPngOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
// A share, not a peer: the PNG encoding of the same pictures that the copy also does.
BENCH_RATIO(BM_CopyPage, BM_EncodePicturesAsPngOnly);

}  // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
