// Feeds arbitrary bytes to the program's XML reader and what it reads to the formats manager as
// a formats file. Reading never fails on content; every format then shows its name and size,
// answers the lookups, draws its preview and its items' shapes, and writes out to a file that
// reads back to the same bytes.

#include <wx/init.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/FormatsManager.h"
#include "fuzz/FormatsFuzzInput.h"
#include "fuzz/FuzzCheck.h"
#include "model/GraphicControls.h"
#include "model/GraphicDocument.h"

namespace {

using namespace jek;

constexpr std::size_t maximumInput = 64 * 1024;

constexpr fuzzcheck::Checker check("formats");

std::string Written(const CFormatsManager& manager) {
    wxXmlDocument document;
    document.SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, wxS("formats")));
    manager.ToXml(document.GetRoot());
    wxStringOutputStream out(nullptr, wxConvUTF8);
    check(document.Save(out, 1), "saved");
    fuzzxml::DeleteTree(document.DetachRoot());
    return std::string(out.GetString().utf8_str().data());
}

tolv::P<CFormatsManager> Reread(const std::string& text) {
    tolv::P<CFormatsManager> manager = fuzzxml::ReadFormatsFile(text);
    check(manager != nullptr, "what was written loads");
    return manager;
}

void Exercise(const CDocumentFormat& format) {
    format.GetDisplayName();
    format.GetSizeText();
    for (std::int32_t target = -1; target <= 6; ++target) format.SupportsTarget(target);
    const auto preview = CGraphicDocument::NewInstance();
    format.AddPreview(*preview);
    for (const auto& sheet : format.m_sheets) {
        for (const auto& item : sheet->m_items) {
            const auto shapes = CGraphicDocument::NewInstance();
            item->AddPreview(*shapes, 1);
            item->AddOutline(*shapes, 0);
            item->AddBackgroundFill(*shapes, 0);
            item->AddCutMarks(*shapes);
            item->AddBoundingRect(*shapes);
            check(shapes->GetUpdateCount() == 0, "no update left open");
            std::vector<CHotspotArea> areas;
            item->GetHotspotAreas(areas);
            check(!areas.empty() && areas.front().name == wxS("background"), "a background area");
            for (int i = 0; i < item->HasFold(); ++i) item->GetFoldRect(i);
            item->GetDisplayName();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static wxInitializer toolkit;
    if (size > maximumInput) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    wxLogNull quiet;
    const tolv::P<CFormatsManager> manager = fuzzxml::ReadFormatsFile(text);
    if (!manager) return 0;

    for (std::int32_t i = 0; i < manager->GetFormatCount(); ++i) Exercise(*manager->GetFormat(i));
    for (std::int32_t target = 0; target <= 5; ++target) {
        for (const std::int32_t paper : {0, 1, 3}) manager->FindDefaultFormat(target, paper);
    }
    manager->FindFormatForItems({ItemDisc, ItemBooklet}, {false, true});
    check(!manager->FindFormat(manager->NewFormatId()), "a new id is free");

    // What was read writes out, and that reads back to the same formats and the same bytes.
    const std::string first = Written(*manager);
    const auto again = Reread(first);
    check(again->GetFormatCount() == manager->GetFormatCount(), "as many formats read back");
    check(Written(*again) == first, "the same bytes written again");
    return 0;
}
