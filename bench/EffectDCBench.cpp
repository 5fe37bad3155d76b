// A 1000 x 1000 picture with graded alpha drawn in mask mode through the effect context, beside
// the same picture drawn plainly through the toolkit's graphics context, in one run.

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdlib>
#include <vector>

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

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a")};
        for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp("xvfb-run", args.data());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv)) return 1;
    wxTheApp->CallOnInit();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
