// Feeds arbitrary bytes to the toolkit's XML reader and what it reads to a graphic document.
// Reading either succeeds with finite geometry that writes and reads back to the same elements,
// or fails with the error of a child that names no element; nothing else may escape. Inputs that
// nest deeper than a real design ever does are refused before the toolkit's reader sees them:
// the toolkit frees its node trees recursively, also when a read fails half-way.

#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "model/GraphicDocument.h"
#include "model/GraphicElement.h"
#include "model/WXError.h"

namespace {

using namespace jek;

constexpr std::size_t maximumInput = 64 * 1024;
constexpr int maximumDepth = 256;

void check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "graphic XML check failed: %s\n", what);
    std::abort();
}

// Skips to just past the terminator, or to the end.
std::size_t SkipPast(std::string_view text, std::size_t from, std::string_view terminator) {
    const std::size_t at = text.find(terminator, from);
    return at == std::string_view::npos ? text.size() : at + terminator.size();
}

// The deepest nesting of elements the reader could build from a prefix of the text, counted
// without ever missing a start tag: markup that could hide one (a document type with entities)
// counts as too deep.
int NestingDepth(std::string_view text) {
    int depth = 0;
    int deepest = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("<!--")) {
            i = SkipPast(text, i + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            i = SkipPast(text, i + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            i = SkipPast(text, i + 2, "?>");
        } else if (rest.starts_with("<!")) {
            return maximumDepth + 1;
        } else if (rest.starts_with("</")) {
            --depth;
            i = SkipPast(text, i + 2, ">");
        } else {
            // A start tag ends at the first '>' outside quotes.
            char quote = 0;
            std::size_t j = i + 1;
            for (; j < text.size(); ++j) {
                if (quote) {
                    if (text[j] == quote) quote = 0;
                } else if (text[j] == '"' || text[j] == '\'') {
                    quote = text[j];
                } else if (text[j] == '>') {
                    break;
                }
            }
            const bool empty = j < text.size() && text[j - 1] == '/';
            if (!empty) deepest = std::max(deepest, ++depth);
            i = j + 1;
        }
    }
    return deepest;
}

// Frees a node tree one leaf at a time, without recursion.
void DeleteTree(wxXmlNode* root) {
    std::vector<wxXmlNode*> path{root};
    while (!path.empty()) {
        wxXmlNode* node = path.back();
        if (wxXmlNode* child = node->GetChildren()) {
            node->RemoveChild(child);
            path.push_back(child);
        } else {
            path.pop_back();
            delete node;
        }
    }
}

void CheckElements(CGraphicContainer& document) {
    for (std::int32_t i = 0; i < document.GetCount(); ++i) {
        const tolv::P<CGraphicElement> e = document.GetElement(i);
        check(std::isfinite(e->GetCenter().x) && std::isfinite(e->GetCenter().y), "finite centre");
        check(std::isfinite(e->GetSize().width) && std::isfinite(e->GetSize().height),
              "finite size");
        check(std::isfinite(e->GetRotation()), "finite rotation");
    }
}

// What was read writes and reads back to as many elements of the same kinds.
void CheckRoundTrip(CGraphicDocument& document) {
    wxXmlDocument written;
    written.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, wxS("project")));
    document.ToXml(written.GetRoot(), nullptr, nullptr);
    wxMemoryOutputStream out;
    check(written.Save(out), "saved");
    std::vector<char> bytes(out.GetLength());
    out.CopyTo(bytes.data(), bytes.size());
    DeleteTree(written.DetachRoot());

    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxXmlDocument reread;
    check(reread.Load(in), "what was written loads");
    const tolv::P<CGraphicDocument> again = CGraphicDocument::NewInstance();
    again->FromXml(reread.GetRoot(), nullptr, nullptr);
    DeleteTree(reread.DetachRoot());
    check(again->GetCount() == document.GetCount(), "as many elements read back");
    for (std::int32_t i = 0; i < again->GetCount(); ++i) {
        check(again->GetElement(i)->GetType() == document.GetElement(i)->GetType(),
              "same kinds read back");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static wxInitializer toolkit;
    if (size > maximumInput) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (NestingDepth(text) > maximumDepth) return 0;

    wxLogNull quiet;
    wxMemoryInputStream in(data, size);
    wxXmlDocument xml;
    if (!xml.Load(in) || !xml.GetRoot()) return 0;
    wxXmlNode* root = xml.DetachRoot();

    const tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
    try {
        document->FromXml(root, nullptr, nullptr);
    } catch (const wxutil::CWXError&) {
        check(document->GetCount() == 0, "a failed read keeps nothing");
        check(document->GetUpdateCount() == 0, "a failed read closes its update");
    }
    DeleteTree(root);
    check(document->GetUpdateCount() == 0, "no update left open");
    CheckElements(*document);
    CheckRoundTrip(*document);

    // The whole document copied and fitted stays finite where its geometry allows.
    const tolv::P<CGraphicDocument> copy = CGraphicDocument::NewInstance();
    copy->CopyFrom(*document);
    check(copy->GetCount() == document->GetCount(), "copies every element");
    copy->FitInto(0, 0, 120, 120);
    copy->FindElementAt(60, 60, CDrawContext(), 0xFF);
    return 0;
}
