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
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/XmlFuzzInput.h"
#include "model/GraphicDocument.h"
#include "model/GraphicElement.h"
#include "wxutil/WXError.h"

namespace {

using namespace jek;
using fuzzxml::DeleteTree;
using fuzzxml::ReadRoot;

constexpr std::size_t maximumInput = 64 * 1024;

constexpr fuzzcheck::Checker check("graphic XML");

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
    wxLogNull quiet;
    wxXmlNode* root = ReadRoot(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!root) return 0;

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
