// The skin's start-up cost and its labels: creating the skin and painting the header band beside
// loading the same PNG files with wxImage, and drawing a new styled label beside drawing its text
// once through a wxGCDC. Runs on a display; without one it starts itself again under xvfb-run.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/shell/ZindarexApp.h"
#include "app/skin/SkinManager.h"
#include "app/wizard/HeaderWindow.h"
#include "bench/GuiBenchMain.h"

namespace {

using namespace jek;

const char* const Pictures[] = {"16x16_dvdcase.png",  "16x16_Booklet.png",
                                "16x16_SlimCase.png", "16x16_JewelCaseButton.png",
                                "16x16_Disc.png",     "16x16_blue_ray_button.png",
                                "title.png",          "title_fixed.png"};

wxFileName SkinFolder() {
    return CZindarexApp::GetInstance()->GetSkinFolder();
}

// A new skin (its item icons, key caps and style sheet), the header pictures from it, and one
// paint of the header band at a new width.
void BM_SkinCreationAndHeaderPaint(benchmark::State& state) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("bench"));
    auto* header = new CHeaderWindow(frame, wxS("panel"));
    wxBitmap target(1200, 72, 24);
    int width = 900;
    for (auto _ : state) {
        tolv::P<CSkinManager> skin = CSkinManager::NewInstance(SkinFolder());
        benchmark::DoNotOptimize(skin->GetBitmap(wxS("title.png")));
        benchmark::DoNotOptimize(skin->GetBitmap(wxS("title_fixed.png")));
        width = width == 900 ? 901 : 900;
        header->SetSize(width, 72);
        wxMemoryDC dc(target);
        header->Draw(dc);
    }
    frame->Destroy();
}
BENCHMARK(BM_SkinCreationAndHeaderPaint)->Unit(benchmark::kMillisecond);

// The same PNG files loaded with wxImage and made into bitmaps.
void BM_LoadSkinPngsWithWxImage(benchmark::State& state) {
    std::vector<wxString> paths;
    for (const char* name : Pictures) {
        paths.push_back(wxFileName(SkinFolder().GetPath(), wxString::FromUTF8(name)).GetFullPath());
    }
    for (auto _ : state) {
        for (const wxString& path : paths) {
            wxImage image(path, wxBITMAP_TYPE_PNG);
            wxBitmap bitmap(image);
            benchmark::DoNotOptimize(bitmap);
        }
    }
}
BENCHMARK(BM_LoadSkinPngsWithWxImage)->Unit(benchmark::kMillisecond);
// A share, not a peer: loading the same PNG files alone.
BENCH_RATIO(BM_SkinCreationAndHeaderPaint, BM_LoadSkinPngsWithWxImage);

// A label never drawn before: measured, shrunk as needed, drawn twice and masked.
void BM_StyledTextCold(benchmark::State& state) {
    tolv::P<CSkinManager> skin = CSkinManager::NewInstance(SkinFolder());
    int serial = 0;
    for (auto _ : state) {
        const wxString text = wxString::Format(wxS("Click to add the title %d"), ++serial);
        benchmark::DoNotOptimize(skin->GetStyledText(text, 1, 220));
    }
}
BENCHMARK(BM_StyledTextCold)->Unit(benchmark::kMicrosecond);

// The same text drawn once through a wxGCDC into a new bitmap.
void BM_PlainGCDCText(benchmark::State& state) {
    const wxFont font(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                      wxS("Arial"));
    int serial = 0;
    for (auto _ : state) {
        const wxString text = wxString::Format(wxS("Click to add the title %d"), ++serial);
        wxBitmap bitmap(220, 16, 32);
        wxMemoryDC memory(bitmap);
        wxGCDC dc(memory);
        dc.SetFont(font);
        dc.DrawText(text, 0, 0);
    }
}
BENCHMARK(BM_PlainGCDCText)->Unit(benchmark::kMicrosecond);
// The same text drawn once into the same kind of context.
BENCH_RATIO(BM_StyledTextCold, BM_PlainGCDCText);

}  // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
