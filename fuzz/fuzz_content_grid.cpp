// Types texts into every column of the content grid's table for every content type, as a user
// types them into the cells: each line of the input is one cell's text. The rows are stored into
// a content and loaded into a new table again. Nothing crashes, the sizes and durations the
// parsers let through stay within their bounds, the texts arrive as typed, storing and loading
// keeps every value the cells show, and what the table keeps counted of its rows' XML (told before
// each value is set) is what the writer makes of the content stored.

#include <wx/init.h>
#include <wx/log.h>
#include <wx/textfile.h>
#include <wx/tokenzr.h>

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzCheck.h"
#include "fuzz/TextFuzzInput.h"
#include "model/PackageFile.h"
#include "pages/ContentGridTable.h"
#include "project/Content.h"
#include "project/Project.h"

namespace {

using namespace jek;

constexpr std::size_t maximumInput = 16 * 1024;
// The parsers take at most 9999 of a unit: gigabytes, and minutes with seconds.
constexpr double largestSize = 9999.0 * 1073741824.0;
constexpr double largestDuration = 9999.0 * 60.0 + 9999.0;

constexpr fuzzcheck::Checker check("content grid");

void CheckBounds(const CContentItem& item) {
    if (item.IsPresent(DataSize)) {
        check(item.GetSize() >= 0 && static_cast<double>(item.GetSize()) <= largestSize,
              "a typed size lies within the parser's bounds");
    } else {
        check(item.GetSize() == 0, "an unparsed size is 0");
    }
    if (item.IsPresent(DataDuration)) {
        check(item.GetDuration() >= 0 && item.GetDuration() <= largestDuration,
              "a typed duration lies within the parser's bounds");
    } else {
        check(item.GetDuration() == 0, "an unparsed duration is 0");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static wxInitializer toolkit;
    if (size > maximumInput) return 0;
    wxLogNull quiet;
    const wxArrayString texts =
        wxStringTokenize(InputText(data, size), wxS("\n"), wxTOKEN_RET_EMPTY_ALL);

    for (int type = ContentAudio; type <= ContentBackup; ++type) {
        CContentGridTable table;
        table.SetColumnsForType(type);
        const int cols = table.GetNumberCols();
        if (cols == 0) continue;
        const int rows = static_cast<int>((texts.size() + static_cast<std::size_t>(cols) - 1) /
                                          static_cast<std::size_t>(cols));
        table.AppendRows(static_cast<std::size_t>(rows));
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const int row = static_cast<int>(i) / cols;
            const int col = static_cast<int>(i) % cols;
            const CXmlCost told = table.GetItemsXmlCostWith(row, col, texts[i]);
            table.SetValue(row, col, texts[i]);
            check(table.GetItemsXmlCost() == told, "the count told for a value is the one kept");
            const DataType field = table.GetColumnType(col);
            const CContentItem& item = *table.GetRowItem(row);
            CheckBounds(item);
            if (field == DataTitle || field == DataDisplayFilename) {
                // Other systems' line ends are kept as plain line ends.
                check(table.GetValue(row, col) ==
                          wxTextFile::Translate(texts[i], wxTextFileType_Unix),
                      "a text cell shows what was typed");
            }
            check(table.IsEmptyCell(row, col) != item.IsPresent(field),
                  "a cell is empty exactly when its field is absent");
        }

        const tolv::P<CContent> content = CContent::NewInstance();
        table.StoreInto(*content);
        check(content->GetItemCount() == rows, "every row is stored");
        const tolv::P<CProject> project = CProject::NewInstance();
        project->GetContent()->CopyFrom(*content);
        const CXmlCost written =
            CountPackageXml(wxS("project"), [&](wxXmlNode* root, CZipResources& resources) {
                project->ToXml(root, nullptr, &resources);
            });
        check(project->GetXmlCostBesideContent() +
                      CContent::XmlCost(wxString(), wxString(), ContentAudio,
                                        table.GetItemsXmlCost(), rows > 0) ==
                  written,
              "the rows' XML counted is the XML written");
        CContentGridTable loaded;
        loaded.LoadFrom(*content);
        loaded.SetColumnsForType(type);
        check(loaded.GetNumberRows() == rows, "every item is loaded");
        for (int row = 0; row < rows; ++row) {
            CheckBounds(*loaded.GetRowItem(row));
            for (int col = 0; col < cols; ++col) {
                const DataType field = table.GetColumnType(col);
                // A display name may also become the title; the shown fields stay as they were.
                if (field == DataTitle && !table.GetRowItem(row)->GetTitle().empty()) {
                    check(loaded.GetValue(row, col) == table.GetValue(row, col),
                          "a stored title loads again");
                }
                if (field != DataTitle) {
                    check(loaded.GetValue(row, col) == table.GetValue(row, col),
                          "a stored cell loads again");
                }
            }
        }
    }
    return 0;
}
