// The reading side of a package: finds entries by name and gives back new rich-text buffers and
// bitmaps from the entries an element's XML names. Entry names are only looked up, never used as
// paths. Every entry is read in full and checked against its declared size and checksum before
// anything is made of it; what fails is a null answer and a line in the log.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/core/Object.h"
#include "model/ZipStore.h"

class wxRichTextBuffer;
class wxXmlNode;
class wxZipEntry;

namespace jek {

class CZipCatalogue : public tolv::CObject {
public:
    // The stream stays the caller's; it must be able to go back to earlier entries (a file).
    explicit CZipCatalogue(wxZipInputStream* stream);
    static tolv::P<CZipCatalogue> NewInstance(wxZipInputStream* stream);

    // The entry of that name, or null. The first call reads the archive's entry list.
    const wxZipEntry* FindEntry(const wxString& name);

    // A new buffer read from the entry that the child of that name names, or null. A damaged
    // document still gives a buffer, empty or partly filled.
    std::unique_ptr<wxRichTextBuffer> LoadRichText(const wxXmlNode* node,
                                                   const wxString& childName);
    // When the child names an entry the archive does not hold: one log line naming it, and true.
    bool LogMissingAttachment(const wxXmlNode* node, const wxString& childName);
    // A new bitmap from the entry the child names, by the name's extension ("png", "jpg", "bmp"
    // in any letter case), or null. When encoded is given it receives the entry's bytes.
    std::unique_ptr<wxBitmap> LoadBitmap(const wxXmlNode* node, const wxString& childName,
                                         std::vector<std::uint8_t>* encoded = nullptr);
    // A new bitmap at the screen's depth decoded from the entry, or null.
    std::unique_ptr<wxBitmap> LoadImage(const wxString& name, wxBitmapType type,
                                        std::vector<std::uint8_t>* encoded = nullptr);
    // The decoding step of LoadImage, which needs no display.
    std::optional<wxImage> DecodeImage(const wxString& name, wxBitmapType type,
                                       std::vector<std::uint8_t>* encoded = nullptr);

    // The entry's bytes when it holds at most limit bytes, exactly as many as it declares, and
    // they match its checksum; otherwise nothing (and a log line).
    std::optional<std::vector<std::uint8_t>> ReadEntry(const wxString& name, std::size_t limit);

    // A requested name in the archive's form: backslashes become slashes; leading "/" and "./"
    // and a trailing "/" go; "." and ".." become empty.
    static wxString NormalizeName(const wxString& name);

    static constexpr std::size_t MaxEntries = 65535;
    static constexpr std::size_t MaxXmlBytes = std::size_t{64} << 20;
    static constexpr std::size_t MaxImageBytes = std::size_t{256} << 20;

protected:
    ~CZipCatalogue() override;

private:
    void Fill();

    wxZipInputStream* m_stream;
    std::map<wxString, std::unique_ptr<wxZipEntry>> m_entries;
    bool m_filled = false;
};

}  // namespace jek
