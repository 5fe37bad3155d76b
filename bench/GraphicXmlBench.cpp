// A design of 1,000 shapes with tags and content ids written to XML and read back.
//
// The save is measured beside the toolkit building the same tree and saving it. Why that pair is
// fair: both start from the same elements in memory, read through their public getters, and end
// with the same bytes (checked before timing); both format numbers the same way (the shortest
// "%g" form through std::to_chars) and append children after the last one kept at hand. What the
// ratio shows is the model's own way from an element to its nodes (the virtual calls, replacing
// rather than appending attributes, the checks of names and tags).
//
// Beside them, the toolkit's document doing its part alone on the same bytes: saving a tree
// already built, and loading the bytes without making elements of them. Those are shares of the
// work, not peers: their ratios show how much the model adds to the toolkit's own cost.
#include <benchmark/benchmark.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <charconv>
#include <map>
#include <string>
#include <vector>

#include "bench/GuiBenchMain.h"
#include "model/Enumerations.h"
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

// The peer: the toolkit's nodes made from the elements' getters, in the order the file holds them.
class CToolkitTree {
public:
    explicit CToolkitTree(const tolv::P<CGraphicDocument>& design) : m_design(design) {
        for (std::int32_t i = 0; i < design->GetCount(); ++i) {
            const GraphicType type = design->GetElement(i)->GetType();
            if (!m_typeNames.count(type)) m_typeNames[type] = GraphicTypeToXml(type);
        }
    }

    void Build(wxXmlDocument& xml) const {
        NewRoot(xml);
        wxXmlNode* root = xml.GetRoot();
        wxXmlNode* last = Rect(root, nullptr, wxS("bounding-box"), m_design->GetBoundingBox());
        if (m_design->HasContentBox()) {
            last = Rect(root, last, wxS("content-box"), m_design->GetContentBox());
        }
        for (std::int32_t i = 0; i < m_design->GetCount(); ++i) {
            const tolv::P<CGraphicElement> element = m_design->GetElement(i);
            auto* node = new wxXmlNode(wxXML_ELEMENT_NODE, m_typeNames.at(element->GetType()));
            root->InsertChildAfter(node, last);
            last = node;
            const CDoublePoint center = element->GetCenter();
            wxXmlNode* child = Child(node, nullptr, wxS("center"));
            child->AddAttribute(wxS("x"), Number(center.x));
            child->AddAttribute(wxS("y"), Number(center.y));
            const CDoubleSize size = element->GetSize();
            child = Child(node, child, wxS("size"));
            child->AddAttribute(wxS("width"), Number(size.width));
            child->AddAttribute(wxS("height"), Number(size.height));
            node->AddAttribute(wxS("name"), element->GetOwnName());
            node->AddAttribute(wxS("coloured"), Bool(element->IsColoured()));
            node->AddAttribute(wxS("mirror-x"), Bool(element->GetFlag(FlagMirrorX) != 0));
            node->AddAttribute(wxS("mirror-y"), Bool(element->GetFlag(FlagMirrorY) != 0));
            node->AddAttribute(wxS("rotation"), Number(element->GetRotation()));
            node->AddAttribute(wxS("visible"), Bool(element->GetFlag(FlagVisible) != 0));
            if (element->IsModified()) node->AddAttribute(wxS("modified"), Bool(true));
            if (!element->GetContentId().empty()) {
                node->AddAttribute(wxS("content-id"), element->GetContentId());
            }
            wxXmlNode* tags = nullptr;
            wxXmlNode* lastTag = nullptr;
            for (const wxString& tag : element->GetTags()) {
                if (!tags) tags = Child(node, child, wxS("tags"));
                lastTag = Child(tags, lastTag, tag);
            }
        }
    }

private:
    // A new child after `after`, or the first one.
    static wxXmlNode* Child(wxXmlNode* parent, wxXmlNode* after, const wxString& name) {
        auto* child = new wxXmlNode(wxXML_ELEMENT_NODE, name);
        if (after) {
            parent->InsertChildAfter(child, after);
        } else {
            parent->AddChild(child);
        }
        return child;
    }
    static wxXmlNode* Rect(wxXmlNode* parent, wxXmlNode* after, const wxString& name,
                           const CDoubleRect& rect) {
        wxXmlNode* child = Child(parent, after, name);
        child->AddAttribute(wxS("x"), Number(rect.x));
        child->AddAttribute(wxS("y"), Number(rect.y));
        child->AddAttribute(wxS("width"), Number(rect.width));
        child->AddAttribute(wxS("height"), Number(rect.height));
        return child;
    }
    static wxString Number(double value) {
        char text[32];
        const auto result =
            std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
        return wxString::FromAscii(text, static_cast<size_t>(result.ptr - text));
    }
    static const wxString& Bool(bool value) {
        static const wxString trueText(wxS("true"));
        static const wxString falseText(wxS("false"));
        return value ? trueText : falseText;
    }

    tolv::P<CGraphicDocument> m_design;
    std::map<GraphicType, wxString> m_typeNames;
};

void BM_ToolkitBuildsTreeAndSaves(benchmark::State& state) {
    const tolv::P<CGraphicDocument> design = Design();
    const CToolkitTree tree(design);
    {
        wxXmlDocument ours;
        NewRoot(ours);
        design->ToXml(ours.GetRoot(), nullptr, nullptr);
        wxXmlDocument peer;
        tree.Build(peer);
        if (Save(ours) != Save(peer)) state.SkipWithError("the peer's tree is not the design's");
    }
    for (auto _ : state) {
        wxXmlDocument xml;
        tree.Build(xml);
        benchmark::DoNotOptimize(Save(xml));
    }
    state.SetItemsProcessed(state.iterations() * elementCount);
}
BENCHMARK(BM_ToolkitBuildsTreeAndSaves)->Unit(benchmark::kMillisecond);
BENCH_RATIO(BM_DesignToXmlAndSave, BM_ToolkitBuildsTreeAndSaves);

void BM_WxSaveAlone(benchmark::State& state) {
    wxXmlDocument xml;
    NewRoot(xml);
    Design()->ToXml(xml.GetRoot(), nullptr, nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(Save(xml));
    state.SetItemsProcessed(state.iterations() * elementCount);
}
BENCHMARK(BM_WxSaveAlone)->Unit(benchmark::kMillisecond);

BENCH_RATIO(BM_DesignToXmlAndSave, BM_WxSaveAlone);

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
BENCH_RATIO(BM_LoadAndDesignFromXml, BM_WxLoadAlone);

}  // namespace

int main(int argc, char** argv) {
    return RunToolkitBenchmarks(argc, argv);
}
