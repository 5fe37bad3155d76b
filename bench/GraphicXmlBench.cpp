// A design of 1,000 shapes with tags and content ids written to XML and read back, each beside
// the toolkit's XML document doing its part alone on the same bytes: saving the tree the design
// wrote, and loading the bytes without making elements of them. The pairs show what the model
// adds to the toolkit's own cost.
#include <benchmark/benchmark.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <string>
#include <vector>

#include "bench/GuiBenchMain.h"
#include "model/GraphicArrow.h"
#include "model/GraphicCircle.h"
#include "model/GraphicDimension.h"
#include "model/GraphicDocument.h"
#include "model/GraphicLine.h"
#include "model/GraphicPaper.h"
#include "model/GraphicRectangle.h"

namespace {

using namespace jek;

constexpr int elementCount = 1000;

tolv::P<CGraphicElement> Shape(int i) {
    const double x = i % 40 * 3.25;
    const double y = i / 40 * 4.5;
    switch (i % 6) {
        case 0:
            return tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxBLACK_BRUSH, x, y, 12.5,
                                                      7.25);
        case 1:
            return tolv::newObject<CGraphicCircle>(*wxBLACK_PEN, *wxBLACK_BRUSH, CDoublePoint{x, y},
                                                   11.75);
        case 2:
            return tolv::newObject<CGraphicLine>(*wxBLACK_PEN, x, y, x + 20.125, y + 0.5);
        case 3:
            return tolv::newObject<CGraphicArrow>(*wxBLACK_PEN, *wxBLACK_BRUSH, x, y, x - 5, y + 5);
        case 4: {
            const auto dimension = CGraphicDimension::NewInstance();
            dimension->SetPoints(x, y, x, y + 33.3);
            return dimension;
        }
        default: {
            const auto paper = CGraphicPaper::Create();
            paper->SetSize({120.5, 119.75});
            paper->SetCenter({x, y});
            return paper;
        }
    }
}

tolv::P<CGraphicDocument> Design() {
    const auto document = CGraphicDocument::NewInstance();
    document->SetContentBox({0, 0, 183, 273.5});
    for (int i = 0; i < elementCount; ++i) {
        const tolv::P<CGraphicElement> element = Shape(i);
        element->SetRotation(i % 4 * 90);
        element->SetName(wxString::Format(wxS("Shape %d"), i));
        if (i % 3 == 0) element->SetContentId(wxS("$title"));
        element->SetTag(wxS("theme"));
        if (i % 2 == 0) element->SetTag(wxS("front"));
        document->Add(tolv::P<CGraphicBase>(element));
    }
    return document;
}

std::vector<char> Save(wxXmlDocument& xml) {
    wxMemoryOutputStream out;
    xml.Save(out);
    std::vector<char> bytes(out.GetLength());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

void NewRoot(wxXmlDocument& xml) {
    xml.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, wxS("project")));
}

void BM_DesignToXmlAndSave(benchmark::State& state) {
    const tolv::P<CGraphicDocument> design = Design();
    for (auto _ : state) {
        wxXmlDocument xml;
        NewRoot(xml);
        design->ToXml(xml.GetRoot(), nullptr, nullptr);
        benchmark::DoNotOptimize(Save(xml));
    }
    state.SetItemsProcessed(state.iterations() * elementCount);
}
BENCHMARK(BM_DesignToXmlAndSave)->Unit(benchmark::kMillisecond);

void BM_WxSaveAlone(benchmark::State& state) {
    wxXmlDocument xml;
    NewRoot(xml);
    Design()->ToXml(xml.GetRoot(), nullptr, nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(Save(xml));
    state.SetItemsProcessed(state.iterations() * elementCount);
}
BENCHMARK(BM_WxSaveAlone)->Unit(benchmark::kMillisecond);

std::vector<char> DesignBytes() {
    wxXmlDocument xml;
    NewRoot(xml);
    Design()->ToXml(xml.GetRoot(), nullptr, nullptr);
    return Save(xml);
}

void BM_LoadAndDesignFromXml(benchmark::State& state) {
    const std::vector<char> bytes = DesignBytes();
    for (auto _ : state) {
        wxMemoryInputStream in(bytes.data(), bytes.size());
        wxXmlDocument xml;
        xml.Load(in);
        const tolv::P<CGraphicDocument> design = CGraphicDocument::NewInstance();
        design->FromXml(xml.GetRoot(), nullptr, nullptr);
        benchmark::DoNotOptimize(design->GetCount());
    }
    state.SetItemsProcessed(state.iterations() * elementCount);
}
BENCHMARK(BM_LoadAndDesignFromXml)->Unit(benchmark::kMillisecond);

void BM_WxLoadAlone(benchmark::State& state) {
    const std::vector<char> bytes = DesignBytes();
    for (auto _ : state) {
        wxMemoryInputStream in(bytes.data(), bytes.size());
        wxXmlDocument xml;
        xml.Load(in);
        benchmark::DoNotOptimize(xml.GetRoot());
    }
    state.SetItemsProcessed(state.iterations() * elementCount);
}
BENCHMARK(BM_WxLoadAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunToolkitBenchmarks(argc, argv);
}
