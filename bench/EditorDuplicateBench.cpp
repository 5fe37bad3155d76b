// Duplicate of 100 selected elements (texts, images with their pictures, shapes, tables) in a
// 200-element design, undone outside the timing, beside the clipboard format's own write and read
// of the same 100 elements: what the command adds to the copy it makes through that format (the
// free place, the recorded step, the selection) is the difference. Needs a display: without one it
// starts itself again under xvfb-run.
#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/richtext/richtextbuffer.h>

#include "bench/GuiBenchMain.h"
#include "editor/Editor.h"
#include "model/DataObjectGraphicDocument.h"
#include "model/GraphicDocument.h"
#include "model/GraphicImage.h"
#include "model/GraphicRectangle.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"

namespace {

using namespace jek;

// Element i of the design: a text, a 64 x 64 picture, a rectangle or a table, in turn.
tolv::P<CGraphicElement> Element(int i, const wxBitmap& picture) {
    tolv::P<CGraphicElement> element;
    switch (i % 4) {
        case 0: {
            const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
            wxRichTextBuffer buffer;
            buffer.AddParagraph(wxString::Format(wxS("Track %03d of the disc"), i));
            text->SetRichTextBuffer(buffer);
            element = text;
            break;
        }
        case 1: {
            const tolv::P<CGraphicImage> image = CGraphicImage::NewInstance();
            image->SetBitmap(picture);
            element = image;
            break;
        }
        case 2:
            element = CGraphicRectangle::NewInstance();
            break;
        default: {
            const tolv::P<CGraphicTable> table = CGraphicTable::NewInstance();
            table->Init(2, 3);
            element = table;
            break;
        }
    }
    element->SetSize({30, 12});
    element->SetCenter({5 + (i % 20) * 12.5, 5 + (i / 20) * 13.0});
    return element;
}

struct Fixture {
    Fixture() {
        wxImage image(64, 64);
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) image.SetRGB(x, y, 4 * x, 4 * y, 2 * (x + y));
        }
        const wxBitmap picture(image);
        document = CGraphicDocument::NewInstance();
        document->SetContentBox({0, 0, 260, 140});
        for (int i = 0; i < 200; ++i) document->Add(Element(i, picture));
        frame = new wxFrame(nullptr, wxID_ANY, wxS("bench"), wxPoint(0, 0), wxSize(800, 600));
        editor = new CEditor(new wxPanel(frame));
        editor->SetSize(800, 600);
        frame->Show();
        wxTheApp->Yield(true);
        editor->SetReadOnly(false);
        editor->SetDocument(document);
        for (int i = 0; i < 100; ++i) selected.push_back(document->GetElement(2 * i));
    }
    ~Fixture() { frame->Destroy(); }
    void Select() {
        editor->ClearSelection(false);
        for (const tolv::P<CGraphicElement>& element : selected) editor->AddToSelection(element, false);
    }
    tolv::P<CGraphicDocument> document;
    std::vector<tolv::P<CGraphicElement>> selected;
    wxFrame* frame = nullptr;
    CEditor* editor = nullptr;
};

void BM_Duplicate100(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        state.PauseTiming();
        fixture.Select();
        state.ResumeTiming();
        fixture.editor->Duplicate();
        state.PauseTiming();
        if (fixture.document->GetCount() != 300) state.SkipWithError("not duplicated");
        fixture.editor->Undo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Duplicate100)->Unit(benchmark::kMillisecond);

void BM_ClipboardFormatWriteRead100(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        const tolv::P<CGraphicDocument> group = CGraphicDocument::NewInstance();
        for (const tolv::P<CGraphicElement>& element : fixture.selected) group->Add(element);
        CDataObjectGraphicDocument data;
        data.SetDocument(*group);
        group->DetachAll();
        const tolv::P<CGraphicDocument> copies = CGraphicDocument::NewInstance();
        if (!data.GetDocument(*copies) || copies->GetCount() != 100) state.SkipWithError("not read");
    }
}
BENCHMARK(BM_ClipboardFormatWriteRead100)->Unit(benchmark::kMillisecond);
// A share, not a peer: the copy through the clipboard format that the command also makes.
BENCH_RATIO(BM_Duplicate100, BM_ClipboardFormatWriteRead100);

}  // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
