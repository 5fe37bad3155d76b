// One frame of a move drag in the editing view (the controller's step, the handles, a full
// PaintTo into a bitmap) for 20 selected elements of a 200-element design of texts, images,
// shapes and tables of contents, with the snap guides built, beside a full PaintTo of the same
// design without a drag. Runs on a 1920 x 1080 display; without one it starts itself again under
// xvfb-run.
#include <benchmark/benchmark.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/richtext/richtextbuffer.h>

#include <cmath>
#include <vector>

#include "bench/BenchWindows.h"
#include "bench/GuiBenchMain.h"
#include "editor/DragMoveController.h"
#include "editor/Editor.h"
#include "model/GraphicCircle.h"
#include "model/GraphicDocument.h"
#include "model/GraphicImage.h"
#include "model/GraphicRectangle.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"

namespace {

using namespace jek;

constexpr int Width = 1920;
constexpr int Height = 1080;

wxBitmap Picture() {
    wxImage image(256, 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) image.SetRGB(x, y, x, y, (x + y) / 2);
    }
    return wxBitmap(image);
}

// 60 texts, 20 images, 110 shapes and 10 tables of contents spread over a 500 x 280 mm page.
tolv::P<CGraphicDocument> Design(const wxBitmap& picture) {
    tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
    document->SetContentBox({0, 0, 500, 280});
    int n = 0;
    auto place = [&](const tolv::P<CGraphicElement>& element, double w, double h) {
        const double x = std::fmod(n * 37.3, 500 - w);
        const double y = std::fmod(n * 23.9, 280 - h);
        ++n;
        element->SetSize({w, h});
        element->SetCenter({x + w / 2, y + h / 2});
        document->Add(element);
    };
    for (int i = 0; i < 60; ++i) {
        tolv::P<CGraphicText> text = CGraphicText::NewInstance();
        wxRichTextBuffer buffer;
        buffer.AddParagraph(wxString::Format(wxS("Track %02d - A title of some length"), i));
        text->SetRichTextBuffer(buffer);
        place(text, 60, 8);
    }
    for (int i = 0; i < 20; ++i) {
        tolv::P<CGraphicImage> image = CGraphicImage::NewInstance();
        image->SetBitmap(picture);
        place(image, 40, 40);
    }
    for (int i = 0; i < 55; ++i) place(CGraphicRectangle::NewInstance(), 30, 20);
    for (int i = 0; i < 55; ++i) place(CGraphicCircle::NewInstance(), 25, 25);
    for (int i = 0; i < 10; ++i) place(CGraphicTableContent::NewInstance(), 80, 60);
    return document;
}

struct Fixture {
    Fixture() : picture(Picture()), target(Width, Height) {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("bench"), wxPoint(0, 0), wxSize(Width, Height));
        panel = new wxPanel(frame);
        editor = new CEditor(panel);
        editor->SetSize(Width, Height);
        frame->Show();
        // A drag takes the mouse, which only a window on the screen can.
        shown = WaitUntilShown(*editor);
        editor->SetReadOnly(false);
        editor->SetDocument(Design(picture));
        Paint();
    }
    ~Fixture() { frame->Destroy(); }
    void Paint() {
        wxMemoryDC dc(target);
        editor->PaintTo(dc);
    }
    wxBitmap picture;
    wxBitmap target;
    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    CEditor* editor = nullptr;
    bool shown = false;
};

void BM_FullRepaint(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) fixture.Paint();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

void BM_MoveDragFrame(benchmark::State& state) {
    Fixture fixture;
    if (!fixture.shown) {
        state.SkipWithError("the editor did not show");
        return;
    }
    CEditor& editor = *fixture.editor;
    const tolv::P<CGraphicDocument> document = editor.GetDocument();
    // Every tenth element: texts, images, shapes and tables of contents among them.
    for (std::int32_t i = 0; i < document->GetCount(); i += 10) {
        editor.AddToSelection(document->GetElement(i), false);
    }
    editor.RebuildHandles();
    const ttm::CMatrix matrix = editor.GetViewMatrix();
    const CDoublePoint start =
        ttm::CMatrix::TransformPoint(matrix, editor.GetSelected(0)->GetCenter());
    const int x = int(start.x);
    const int y = int(start.y);
    editor.StartDrag(CDragMoveController::NewInstance(editor.BuildDragInfos(), x, y, matrix));
    const tolv::P<CDragController> controller = editor.GetDragController();
    state.counters["guides"] = controller->GetDragInfos()->GetGuideCount();
    // The first paint makes the drag cache; the frames after it are what a drag costs.
    controller->Drag(x + 40, y + 10, matrix);
    fixture.Paint();
    int step = 0;
    for (auto _ : state) {
        ++step;
        controller->Drag(x + 40 + (step % 2) * 7, y + 10 + (step % 3) * 5, matrix);
        editor.UpdateHandles();
        fixture.Paint();
    }
    state.counters["image"] = editor.HasDragImage();
    editor.EndDrag(true);
}
BENCHMARK(BM_MoveDragFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv, "-screen 0 1920x1080x24");
}
