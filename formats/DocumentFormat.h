// A paper format: one printable product (a sheet of paper, a label or insert sheet, a printable
// disc) with its sheets in print order. The formats manager keeps them; projects refer to them.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

#include "formats/SheetFormat.h"

namespace jek {

class CDocumentFormat : public tolv::CObject {
public:
    // A format with one default sheet.
    static tolv::P<CDocumentFormat> Create();

    std::int32_t GetSheetCount() const { return static_cast<std::int32_t>(m_sheets.size()); }
    // The index must be below the count.
    tolv::P<CSheetFormat> GetSheet(std::int32_t index) const;
    // Appends default sheets, or drops sheets from the end, until there are n.
    void SetSheetCount(std::int32_t n);
    wxString GetVendor() const { return m_vendor; }

    // Id, name, vendor, printer name, media type and the sheets; the four flags stay.
    void CopyFrom(const CDocumentFormat& other);

    // The vendor and a blank when there is one, the name with its tokens translated, then
    // " (Temporary) " for a temporary format and a blank and "(Print direct on CD)" for discs.
    wxString GetDisplayName() const;
    // The first sheet's width and height in the chosen unit, "%s x %s"; empty without sheets.
    wxString GetSizeText() const;

    // Through the sheets and their items in order; none when no item answers.
    tolv::P<CSheetItemFormat> GetFirstItemOfType(std::int32_t type) const;
    tolv::P<CSheetItemFormat> FindItem(std::int32_t type, bool folded) const;
    // Whether FindItem answers every position of the two lists; lists of unequal length never
    // match, empty ones always do.
    bool HasItems(const std::vector<std::int32_t>& types, const std::vector<bool>& folded) const;
    // Whether an item serves the cover target; the jewel case takes its front or its back.
    bool SupportsTarget(std::int32_t target) const;
    // The paper id of the first sheet, or -1 without sheets.
    std::int32_t GetFirstPaperId() const;

    // Reads the attributes present and replaces the sheets by one per element child, whatever
    // its name. "true" counts in any case; an unknown media type is paper.
    void FromXml(const wxXmlNode* node);
    // "id", "name", "media-type", "default" and "standard" when set, "vendor" and "printer-name"
    // when not empty, then a "sheet" child per sheet. The temporary and read-only flags are never
    // written.
    void ToXml(wxXmlNode* node) const;

    // Every sheet's paper with its items, the sheets stacked 10 mm apart from the top. An item
    // shows the skin's pictures of its areas, each over its area, or its preview shape when the
    // skin has none of them.
    bool AddPreview(CGraphicContainer& container, int unused = 0) const;

    wxString m_id;
    // May hold "%word" tokens, translated for display.
    wxString m_name;
    wxString m_vendor;
    wxString m_printerName;
    bool m_standard = false;
    bool m_default = false;
    // Came with an opened project whose id the manager did not hold; never stored.
    bool m_temporary = false;
    // Came from the standard file; never stored.
    bool m_readOnly = false;
    MediaType m_mediaType = MediaPaper;
    std::vector<tolv::P<CSheetFormat>> m_sheets;

    CDocumentFormat();

protected:
    ~CDocumentFormat() override = default;
};

}  // namespace jek
