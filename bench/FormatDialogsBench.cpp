// The formats dialog and the format editor as the user waits for them. Opening the dialog on
// 500 user formats (filling and sorting the list, the first preview painted), beside a plain
// report list filled with the same 500 names and sorted by SortItems. One keystroke in a
// measures field of the editor (both previews rebuilt and painted), beside painting the same two
// previews already built. Runs under xvfb-run when there is no display.
#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchWindows.h"
#include "bench/GuiBenchMain.h"
#include "dialogs/FormatEditorMeasuresPanel.h"
#include "dialogs/FormatEditorWizard.h"
#include "dialogs/FormatsDialog.h"
#include "editor/ViewXmlHandler.h"
#include "formats/FormatsManager.h"
#include "model/GraphicDocument.h"

namespace {

using namespace jek;

constexpr int formatCount = 500;

void LoadResources() {
    static bool loaded = false;
    if (loaded) return;
    wxXmlResource::Get()->AddHandler(new CViewXmlHandler());
    LoadBenchResources();
    loaded = true;
}

// A name per format in no order: "Format 0317 a", ...
wxString NameOf(int i) {
    return wxString::Format(wxS("Format %04d %c"), (i * 7919) % formatCount, 'a' + i % 26);
}

// 500 user formats of one DVD case each.
tolv::P<CFormatsManager> ManyFormats() {
    tolv::P<CFormatsManager> manager = CFormatsManager::Create();
    for (int i = 0; i < formatCount; ++i) {
        const tolv::P<CDocumentFormat> format = CDocumentFormat::Create();
        format->m_id = wxString::Format(wxS("bench.%d"), i);
        format->m_name = NameOf(i);
        format->GetSheet(0)->AddItem(CSheetItemFormat::NewInstance(ItemDVDCase));
        manager->AddFormat(format);
    }
    return manager;
}

void BM_OpenFormatsDialog(benchmark::State& state) {
    LoadResources();
    const tolv::P<CFormatsManager> manager = ManyFormats();
    auto* dialog = new CFormatsDialog(nullptr, TargetDVDCase, nullptr, manager.get());
    dialog->Show();
    for (auto _ : state) {
        dialog->FillList();
        dialog->GetList()->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                        wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        dialog->UpdatePreview();
        dialog->GetView()->Update();
        dialog->GetList()->Update();
    }
    if (dialog->GetList()->GetItemCount() != formatCount) state.SkipWithError("rows missing");
    dialog->Destroy();
}
BENCHMARK(BM_OpenFormatsDialog)->Unit(benchmark::kMillisecond)->UseRealTime();

int wxCALLBACK CompareNames(wxIntPtr first, wxIntPtr second, wxIntPtr names) {
    const auto& all = *reinterpret_cast<const std::vector<wxString>*>(names);
    return all[static_cast<std::size_t>(first)].compare(all[static_cast<std::size_t>(second)]);
}

void BM_PlainListFillAndSort(benchmark::State& state) {
    std::vector<wxString> names;
    for (int i = 0; i < formatCount; ++i) names.push_back(NameOf(i));
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("list"), wxDefaultPosition, wxSize(700, 400));
    auto* list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxLC_REPORT | wxLC_SINGLE_SEL);
    list->InsertColumn(0, wxS("Name"), wxLIST_FORMAT_LEFT, 300);
    list->InsertColumn(1, wxS("Paper size"), wxLIST_FORMAT_LEFT, 150);
    frame->Show();
    for (auto _ : state) {
        list->DeleteAllItems();
        list->Freeze();
        for (int i = 0; i < formatCount; ++i) {
            const long row = list->InsertItem(i, names[static_cast<std::size_t>(i)]);
            list->SetItemData(row, i);
            list->SetItem(row, 1, wxS("210.00 x 297.00"));
        }
        list->SortItems(CompareNames, reinterpret_cast<wxIntPtr>(&names));
        list->Thaw();
        list->Update();
    }
    frame->Destroy();
}
BENCHMARK(BM_PlainListFillAndSort)->Unit(benchmark::kMillisecond)->UseRealTime();
// The same 500 names filled and sorted; the dialog also paints its first preview.
BENCH_RATIO(BM_OpenFormatsDialog, BM_PlainListFillAndSort);

// Runs the timing loop on the measures page of the second of two DVD cases, inside the editor's
// modal loop; keystroke types into the left-distance field, otherwise the previews are painted
// as they stand.
void RunOnMeasuresPage(benchmark::State& state, bool keystroke) {
    LoadResources();
    const tolv::P<CFormatsManager> manager = CFormatsManager::Create();
    auto* wizard = new CFormatEditorWizard(nullptr, TargetDVDCase, manager.get());
    const tolv::P<CDocumentFormat> format = CDocumentFormat::Create();
    format->m_name = wxS("Bench");
    format->GetSheet(0)->m_orientation = OrientationLandscape;
    for (int i = 0; i < 2; ++i) {
        const tolv::P<CSheetItemFormat> item =
            format->GetSheet(0)->AddItem(CSheetItemFormat::NewInstance(ItemDVDCase));
        item->m_height = 90;
        item->m_topDistance = 10 + 100 * i;
        item->m_leftDistance = 10;
    }
    wizard->CallAfter([&] {
        wizard->SetPage(3);
        auto* page = dynamic_cast<CFormatEditorMeasuresPanel*>(wizard->GetPages()[3]);
        wxTextCtrl* field = page->GetField(CFormatEditorMeasuresPanel::FieldLeft);
        field->SetFocus();
        CView* preview = wizard->GetPreviewView();
        CView* detail = page->GetDetailView();
        int n = 0;
        for (auto _ : state) {
            if (keystroke) {
                field->SetValue(wxString::Format(wxS("%d"), 10 + (n++ % 5)));
            } else {
                preview->Refresh(false);
                detail->Refresh(false);
            }
            preview->Update();
            detail->Update();
        }
        wizard->EndModal(wxID_CANCEL);
    });
    wizard->Edit(format, false);
    wizard->Destroy();
}

void BM_MeasuresKeystroke(benchmark::State& state) {
    RunOnMeasuresPage(state, true);
}
BENCHMARK(BM_MeasuresKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MeasuresPaintOnly(benchmark::State& state) {
    RunOnMeasuresPage(state, false);
}
BENCHMARK(BM_MeasuresPaintOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
// A share, not a peer: painting the two previews the keystroke also rebuilds.
BENCH_RATIO(BM_MeasuresKeystroke, BM_MeasuresPaintOnly);

}  // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv, "-screen 0 1280x1024x24");
}
