// A 1000 x 1000 picture with graded alpha drawn in mask mode through the effect context, beside
// the same picture drawn plainly through the toolkit's graphics context, in one run.

#include <benchmark/benchmark.h>
#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "bench/GuiBenchMain.h"
#include "model/EffectDC.h"

namespace {

constexpr int side = 1000;

wxBitmap GradedAlphaPicture() {
    wxImage image(side, side);
    image.InitAlpha();
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            image.SetRGB(x, y, x % 256, y % 256, 90);
            image.SetAlpha(x, y, static_cast<unsigned char>((x + y) % 256));
        }
    }
    return wxBitmap(image, 32);
}

void BM_MaskModeBitmap(benchmark::State& state) {
    const wxBitmap picture = GradedAlphaPicture();
    wxBitmap target(side, side, 24);
    for (auto _ : state) {
        jek::CEffectBitmapDC dc(target);
        dc.SetMaskMode(true);
        dc.DrawBitmap(picture, 0, 0, true);
    }
}
BENCHMARK(BM_MaskModeBitmap)->Unit(benchmark::kMillisecond);

void BM_PlainGCDCBitmap(benchmark::State& state) {
    const wxBitmap picture = GradedAlphaPicture();
    wxBitmap target(side, side, 24);
    for (auto _ : state) {
        wxMemoryDC memory(target);
        wxGCDC dc(memory);
        dc.DrawBitmap(picture, 0, 0, true);
    }
}
BENCHMARK(BM_PlainGCDCBitmap)->Unit(benchmark::kMillisecond);
// The same picture at the same place through the same graphics context.
BENCH_RATIO(BM_MaskModeBitmap, BM_PlainGCDCBitmap);

}  // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
