// Feeds arbitrary bytes to the clipboard format's reader as a payload from another program:
// either it finds no readable document and leaves the container untouched, or it reads one whose
// elements write back into a payload that reads again to as many elements; a child that names no
// element fails with its error and keeps nothing. Nothing crashes, hangs or reads unbounded.

#include <wx/init.h>
#include <wx/log.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzCheck.h"
#include "model/DataObjectGraphicDocument.h"
#include "model/GraphicDocument.h"
#include "model/GraphicElement.h"
#include "wxutil/WXError.h"

namespace {

using namespace jek;

constexpr std::size_t maximumInput = 1 << 20;

constexpr fuzzcheck::Checker check("graphic document payload");

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static wxInitializer toolkit;
    if (size > maximumInput) return 0;
    wxLogNull quiet;

    CDataObjectGraphicDocument payload;
    payload.SetData(size, data);
    const tolv::P<CGraphicDocument> document = CGraphicDocument::NewInstance();
    bool read = false;
    try {
        read = payload.GetDocument(*document);
    } catch (const wxutil::CWXError&) {
        check(document->GetCount() == 0, "a failed read keeps nothing");
    }
    check(document->GetUpdateCount() == 0, "no update left open");
    if (!read) {
        check(document->GetCount() == 0, "an unreadable payload leaves the container untouched");
        return 0;
    }

    // What was read goes out again and comes back as the same kinds.
    CDataObjectGraphicDocument again;
    again.SetDocument(*document);
    const tolv::P<CGraphicDocument> reread = CGraphicDocument::NewInstance();
    check(again.GetDocument(*reread), "a written payload reads");
    check(reread->GetCount() == document->GetCount(), "as many elements read back");
    for (std::int32_t i = 0; i < reread->GetCount(); ++i) {
        check(reread->GetElement(i)->GetType() == document->GetElement(i)->GetType(),
              "same kinds read back");
    }
    return 0;
}
