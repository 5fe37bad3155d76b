#include "formats/FormatsInUse.h"

namespace jek {

bool ApplyFormatEdit(CDocumentFormat& format, const CDocumentFormat& edited, IFormatsInUse* inUse,
                     const AskDesignsGo& ask) {
    const bool used = inUse && inUse->UsesFormat(format);
    if (used) {
        const std::vector<wxString> lost = inUse->DesignsLostBy(format, edited);
        if (!lost.empty() && !(ask && ask(lost))) return false;
    }
    format.CopyFrom(edited);
    // The project's items hold the sheet items the format had: they take the new ones, so
    // that the pages show what the print places and the save writes.
    if (used) inUse->FormatChanged(format);
    return true;
}

}  // namespace jek
