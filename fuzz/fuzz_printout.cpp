// Feeds formats read from arbitrary bytes into the printout: an item designed for every
// placement is laid out on sheets of its format and copied, and every slot's printed area is
// given its bitmap divisor at two printer resolutions and several memory sizes. Nothing may hang,
// every item must find a slot of its type and fold, and no bitmap may exceed its bounds.

#include <wx/init.h>
#include <wx/log.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/FormatsManager.h"
#include "fuzz/FormatsFuzzInput.h"
#include "fuzz/FuzzCheck.h"
#include "model/GraphicRectangle.h"
#include "printout/Printout.h"
#include "printout/PrintoutDocument.h"

namespace {

using namespace jek;

constexpr std::size_t maximumInput = 64 * 1024;
// Layout is quadratic in the items of one format; real formats hold a few dozen.
constexpr int maximumItems = 300;

constexpr fuzzcheck::Checker check("printout");

void CheckDivisor(double widthPixels, double heightPixels, std::uint64_t memory) {
    const CBitmapDivisor d = ChooseBitmapDivisor(widthPixels, heightPixels, memory);
    if (d.divisor == 0) {
        check(d.width == 0 && d.height == 0, "nothing drawn has no bitmap");
        return;
    }
    check(d.width >= 1 && d.height >= 1, "at least one pixel");
    check(d.width <= 8000 && d.height <= 8000, "sides within 8000");
    check(d.bytes <= 524288000, "within 500 MiB");
    check(memory == 0 || static_cast<std::uint64_t>(d.bytes) <= memory / 2, "within memory");
}

void CheckSlots(const CPrintoutDocument& document) {
    for (std::int32_t s = 0; s < document.GetSheetCount(); ++s) {
        const tolv::P<CPrintoutSheet> sheet = document.GetSheet(s);
        check(sheet->GetItemCount() == sheet->GetSheetFormat()->GetItemCount(), "a slot each");
        for (std::int32_t i = 0; i < sheet->GetItemCount(); ++i) {
            const tolv::P<CPrintoutItem> slot = sheet->GetItem(i);
            const tolv::P<CSheetItemFormat> placement = slot->GetItemFormat();
            if (const tolv::P<CItemBase> content = slot->GetContent()) {
                check(content->GetFormat()->GetType() == placement->GetType(), "same type");
                check(content->GetFormat()->m_folded == placement->m_folded, "same fold");
            }
            const double o = placement->m_backgroundOverlap;
            for (const double dpi : {600.0, 1200.0}) {
                const double perMm = dpi * 0.03937007874015748;
                for (const std::uint64_t memory :
                     {std::uint64_t{0}, std::uint64_t{1} << 20, std::uint64_t{16} << 30}) {
                    CheckDivisor((placement->m_width + 2 * o) * perMm,
                                 (placement->m_height + 2 * o) * perMm, memory);
                }
            }
        }
    }
}

void Exercise(const tolv::P<CDocumentFormat>& format, int copies) {
    const tolv::P<CPrintoutGenerator> generator = CPrintoutGenerator::NewInstance();
    const tolv::P<CPrintoutDocument> document = CPrintoutDocument::NewInstance();
    int items = 0;
    for (const auto& sheet : format->m_sheets) {
        for (const auto& placement : sheet->m_items) {
            if (items == maximumItems) break;
            ++items;
            const tolv::P<CItem> item = CItem::NewInstance();
            item->SetFormat(placement);
            item->GetGraphicDocument()->Add(tolv::newObject<CGraphicRectangle>());
            generator->PlaceDocument(*document, format, item);
        }
    }
    std::int32_t placed = 0;
    for (std::int32_t s = 0; s < document->GetSheetCount(); ++s) {
        const tolv::P<CPrintoutSheet> sheet = document->GetSheet(s);
        for (std::int32_t i = 0; i < sheet->GetItemCount(); ++i)
            placed += !!sheet->GetItem(i)->GetContent();
        sheet->GetItemsText();
    }
    // Every item came from the format itself, so some sheet of it holds its type and fold.
    check(placed == items, "every item placed");
    CheckSlots(*document);
    if (document->GetSheetCount() > 0) {
        const tolv::P<CPrintoutDocument> copied =
            generator->GenerateCopies(*document->GetSheet(0), copies);
        CheckSlots(*copied);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static wxInitializer toolkit;
    if (size > maximumInput || size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    wxLogNull quiet;
    const tolv::P<CFormatsManager> manager = fuzzxml::ReadFormatsFile(text);
    if (!manager) return 0;

    const int copies = 1 + static_cast<int>(size % 4);
    for (std::int32_t i = 0; i < manager->GetFormatCount(); ++i)
        Exercise(manager->GetFormat(i), copies);
    return 0;
}
