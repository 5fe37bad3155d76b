// Feeds arbitrary bytes to the table reader as a package: the input is split at every line "--";
// the first part is the table's XML (a "table" or a "table-content"), the others become the
// package's rich-text entries "text0.xml", "text1.xml", ... that cells name. Reading either
// succeeds or fails with the toolkit error; either way the grid is rectangular and numbered,
// and what was read writes into a package and reads back to the same grid.

#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "fuzz/XmlFuzzInput.h"
#include "model/GraphicTable.h"
#include "model/ZipCatalogue.h"
#include "model/ZipResources.h"
#include "wxutil/WXError.h"

namespace {

using namespace jek;
using fuzzxml::DeleteTree;
using fuzzxml::maximumDepth;
using fuzzxml::NestingDepth;
using fuzzxml::ReadRoot;

// Small enough that no input declares a grid that is slow rather than interesting.
constexpr std::size_t maximumInput = 8 * 1024;

constexpr fuzzcheck::Checker check("table");

std::vector<std::string_view> SplitParts(std::string_view text) {
    std::vector<std::string_view> parts;
    const std::string_view separator = "\n--\n";
    for (;;) {
        const std::size_t at = text.find(separator);
        if (at == std::string_view::npos) break;
        parts.push_back(text.substr(0, at));
        text.remove_prefix(at + separator.size());
    }
    parts.push_back(text);
    return parts;
}

std::vector<char> Bytes(wxMemoryOutputStream& out) {
    std::vector<char> bytes(out.GetLength());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

void CheckGrid(const CGraphicTable& table) {
    check(std::int64_t{table.GetRowCount()} * table.GetColCount() <= CGraphicTable::MaxCells,
          "at most the cell limit");
    for (int r = 0; r < table.GetRowCount(); ++r) {
        check(table.GetRow(r)->GetIndex() == r, "row index");
        for (int c = 0; c < table.GetColCount(); ++c) {
            const tolv::P<CGraphicTable::CCell> cell = table.GetCell(r, c);
            check(cell && cell->GetRowIndex() == r && cell->GetColIndex() == c, "cell index");
        }
    }
    for (int c = 0; c < table.GetColCount(); ++c)
        check(table.GetCol(c)->GetIndex() == c, "column index");
}

tolv::P<CGraphicTable> NewTable(bool content) {
    if (content) return CGraphicTableContent::NewInstance();
    return CGraphicTable::NewInstance();
}

// Writes the table into a package of its own and reads it back.
void CheckRoundTrip(const CGraphicTable& table, bool content) {
    wxXmlNode node(wxXML_ELEMENT_NODE, content ? wxS("table-content") : wxS("table"));
    wxMemoryOutputStream out;
    {
        wxZipOutputStream zip(out, -1, wxConvUTF8);
        {
            const tolv::P<CZipResources> resources = CZipResources::NewInstance(&zip);
            table.ToXml(&node, &zip, resources.get());
        }
        check(zip.Close(), "package closed");
    }
    const std::vector<char> bytes = Bytes(out);
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxZipInputStream zip(in, wxConvUTF8);
    const tolv::P<CZipCatalogue> catalogue = CZipCatalogue::NewInstance(&zip);
    const tolv::P<CGraphicTable> again = NewTable(content);
    again->FromXml(&node, &zip, catalogue.get());
    check(again->GetType() == table.GetType(), "same kind read back");
    check(again->GetRowCount() == table.GetRowCount(), "same rows read back");
    check(again->GetColCount() == table.GetColCount(), "same columns read back");
    for (int r = 0; r < table.GetRowCount(); ++r) {
        for (int c = 0; c < table.GetColCount(); ++c) {
            check((again->GetCell(r, c)->GetText() == nullptr) ==
                      (table.GetCell(r, c)->GetText() == nullptr),
                  "texts read back");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static wxInitializer toolkit;
    if (size > maximumInput) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The cell texts are XML as well: the guard covers every part.
    if (NestingDepth(text) > maximumDepth) return 0;
    wxLogNull quiet;

    const std::vector<std::string_view> parts = SplitParts(text);
    wxMemoryOutputStream packageOut;
    {
        wxZipOutputStream zip(packageOut, -1, wxConvUTF8);
        for (std::size_t i = 1; i < parts.size(); ++i) {
            zip.PutNextEntry(wxString::Format(wxS("text%d.xml"), int(i - 1)));
            zip.Write(parts[i].data(), parts[i].size());
        }
        check(zip.Close(), "input package closed");
    }
    const std::vector<char> package = Bytes(packageOut);

    wxXmlNode* root = ReadRoot(parts[0]);
    if (!root) return 0;
    const bool content = root->GetName() == wxS("table-content");

    wxMemoryInputStream packageIn(package.data(), package.size());
    wxZipInputStream zip(packageIn, wxConvUTF8);
    const tolv::P<CZipCatalogue> catalogue = CZipCatalogue::NewInstance(&zip);
    const tolv::P<CGraphicTable> table = NewTable(content);
    try {
        table->FromXml(root, &zip, catalogue.get());
    } catch (const wxutil::CWXError&) {
    }
    DeleteTree(root);
    CheckGrid(*table);
    CheckRoundTrip(*table, content);

    // A copy has the same grid; sizes stay finite.
    const tolv::P<CGraphicTable> copy = NewTable(content);
    copy->CopyFrom(*table);
    CheckGrid(*copy);
    check(copy->GetRowCount() == table->GetRowCount(), "copied rows");
    check(copy->GetColCount() == table->GetColCount(), "copied columns");
    for (const double width : {0.0, 1e-9, 80.0, -3.0, 1e300}) {
        copy->SetSize({width, 20});
        for (int c = 0; c < copy->GetColCount(); ++c)
            check(std::isfinite(copy->GetCol(c)->GetWidth()), "finite column width");
    }
    return 0;
}
