// The design page and the theme editor. Listing a design of 500 elements in the page's element
// list (RefreshElementList), beside filling a plain report list with the same 500 rows, texts
// and images; and opening a shipped theme in the theme editor (the package read in full and the
// ten design pages built). Runs under xvfb-run when there is no display.
#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>

#include "bench/GuiBenchMain.h"
#include "editor/Editor.h"
#include "formats/SheetItemFormat.h"
#include "model/GraphicRectangle.h"
#include "pages/EditorPanel.h"
#include "pages/ThemeFrame.h"
#include "project/Item.h"

namespace {

using namespace jek;

constexpr int elementCount = 500;

// Follows the /proc/self/exe link to the running program and drops two path parts, the file name
// and its folder: /x/bin/bench gives /x. The skins and themes folders are looked up from there, so
// the working directory does not matter. It relies on Linux's /proc.
std::filesystem::path RunLayout() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

bool LoadResources() {
    // The static runs the lambda on the first call only. Later benchmarks get the stored result, a
    // failure included, and the handlers are not registered twice.
    static const bool loaded = [] {
        wxXmlResource::Get()->InitAllHandlers();
        return wxXmlResource::Get()->Load(
            wxString::FromUTF8((RunLayout() / "skins/vellumor/jek.xrc").string()));
    }();
    return loaded;
}

tolv::P<CItem> DesignOf500() {
    const tolv::P<CItem> item = CItem::NewInstance();
    item->SetFormat(CSheetItemFormat::NewInstance(ItemBooklet));
    for (int i = 0; i < elementCount; ++i) {
        // i / 5 divides as integers before the conversion, so five neighbours share a value: i = 7
        // gives 7 and 1, i = 499 gives 99 and 99.
        const auto box = tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxRED_BRUSH,
                                                            double(i % 100), double(i / 5), 5.0,
                                                            5.0);
        // Tags 0, 3, 6 up to 498, which is 167 of the 500 elements; BM_PlainListCtrl greys the
        // rows of these.
        if (i % 3 == 0) box->SetTag(wxS("theme"));
        item->GetGraphicDocument()->Add(box);
    }
    return item;
}

void BM_RefreshElementList(benchmark::State& state) {
    if (!LoadResources()) {
        state.SkipWithError("no resources");
        return;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("design"), wxDefaultPosition,
                              wxSize(1000, 700));
    auto* page = new CEditorPanel(0, frame);
    page->Create();
    page->ShowItem(DesignOf500());
    frame->Show();
    // Page, design and frame are set up before this loop, so only the refresh is timed.
    for (auto _ : state) page->RefreshElementList(false);
    state.SetItemsProcessed(state.iterations() * elementCount);
    frame->Destroy();
}
BENCHMARK(BM_RefreshElementList)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainListCtrl(benchmark::State& state) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("plain"), wxDefaultPosition,
                              wxSize(1000, 700));
    auto* list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(200, 600),
                                wxLC_REPORT);
    list->InsertColumn(0, wxS("Objects"), wxLIST_FORMAT_RIGHT, 170);
    wxImageList images(16, 16, true, 1);
    for (int i = 0; i < 13; ++i) images.Add(wxBitmap(16, 16));
    list->SetImageList(&images, wxIMAGE_LIST_SMALL);
    frame->Show();
    const tolv::P<CItem> item = DesignOf500();
    const tolv::P<CGraphicDocument> design = item->GetGraphicDocument();
    for (auto _ : state) {
        // Each pass has to start from an empty list, or the second would end with 1000 rows.
        list->DeleteAllItems();
        for (int i = 0; i < elementCount; ++i) {
            const tolv::P<CGraphicElement> element = design->GetElement(i);
            // The element's type serves as the index into the image list.
            const long row = list->InsertItem(i, element->GetName(), int(element->GetType()));
            list->SetItemData(row, i);
            if (element->HasTag(wxS("theme"))) list->SetItemTextColour(row, wxColour(128, 128, 128));
        }
    }
    state.SetItemsProcessed(state.iterations() * elementCount);
    // The list does not own the image list, which is a local object. Destroy may delete the frame
    // and its list only after this function has returned, so the pointer is cleared first.
    list->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
    frame->Destroy();
}
BENCHMARK(BM_PlainListCtrl)->Unit(benchmark::kMillisecond)->UseRealTime();
// The same 500 rows, texts and images in a report list on each side.
BENCH_RATIO(BM_RefreshElementList, BM_PlainListCtrl);

void BM_OpenShippedThemeInTheEditor(benchmark::State& state) {
    if (!LoadResources()) {
        state.SkipWithError("no resources");
        return;
    }
    const wxString path = wxString::FromUTF8((RunLayout() / "themes/music.jektheme").string());
    auto* frame = new CThemeFrame;
    frame->Show();
    // One frame serves all passes, so its construction is not timed and later passes open the
    // theme where it is already open.
    for (auto _ : state) {
        if (!frame->Open(path)) {
            state.SkipWithError("the theme did not open");
            // SkipWithError does not leave the loop by itself; after the break the frame is still
            // destroyed below.
            break;
        }
    }
    frame->Destroy();
}
BENCHMARK(BM_OpenShippedThemeInTheEditor)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv, "-screen 0 1600x1200x24"); }
