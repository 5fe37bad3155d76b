// What the open project tells those who change paper formats: which formats its designs are made
// on, which of its designs an edit of one would leave without a place, and that a format it uses
// was changed. The formats manager never changes nor drops a format in use under the project (it
// keeps it as the project's own temporary copy); the user's own edit asks before designs go.
#pragma once

#include <wx/string.h>

#include <functional>
#include <vector>

#include "formats/DocumentFormat.h"

namespace jek {

class IFormatsInUse {
public:
    // Whether a design of the project is made on that very format object.
    virtual bool UsesFormat(const CDocumentFormat& format) const = 0;
    // The names of the project's designs on the format that the edited one has no item for.
    virtual std::vector<wxString> DesignsLostBy(const CDocumentFormat& format,
                                                const CDocumentFormat& edited) const = 0;
    // The format, which the project uses, was changed: the designs follow it, and the pages
    // are built anew.
    virtual void FormatChanged(const CDocumentFormat& format) = 0;

protected:
    ~IFormatsInUse() = default;
};

// Answers whether the designs named may go; true lets the edit take them away.
using AskDesignsGo = std::function<bool(const std::vector<wxString>& designs)>;

// The user's edit of the format: the format takes the edited one's id, name, vendor, printer
// name, media type and sheets. Where the open project uses the format and the edit leaves
// designs without a place, the user is asked first, naming them; a No leaves the format as it
// was. Whether the edit was applied; the project follows an applied one.
bool ApplyFormatEdit(CDocumentFormat& format, const CDocumentFormat& edited, IFormatsInUse* inUse,
                     const AskDesignsGo& ask);

}  // namespace jek
