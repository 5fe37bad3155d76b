// The writing side of a package: every rich text and picture that an element writer hands over
// goes into the zip stream as the next numbered entry ("text%d.xml", "image%d.png" or
// "image%d.jpg", one sequence for both), and the element's XML gets a child that names it.
// Pictures are stored as they are encoded, the XML deflated at the stream's level.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include <cstdint>
#include <vector>

#include "foundation/core/Object.h"
#include "model/IdGenerator.h"
#include "model/ZipStore.h"

class wxRichTextBuffer;
class wxXmlNode;

namespace jek {

class CZipResources : public tolv::CObject {
public:
    // The stream stays the caller's: it makes it, closes it and deletes it.
    explicit CZipResources(wxZipOutputStream* stream);
    static tolv::P<CZipResources> NewInstance(wxZipOutputStream* stream);

    // Writes the buffer as rich-text XML and names the entry in a new last child of node.
    void AddRichText(wxXmlNode* node, const wxString& childName, const wxRichTextBuffer& buffer);
    // Encodes the bitmap: as PNG when every image goes as PNG or the bitmap has an alpha
    // channel or a mask, as JPEG otherwise.
    void AddBitmap(const wxBitmap& bitmap, wxXmlNode* node, const wxString& childName);
    // Writes the PNG or JPEG bytes the bitmap was decoded from as they are, so that a picture
    // kept unchanged never loses quality from saving; bytes of another kind, and JPEG bytes when
    // every image goes as PNG, are ignored and the bitmap is encoded.
    void AddBitmap(const wxBitmap& bitmap, wxXmlNode* node, const wxString& childName,
                   const std::vector<std::uint8_t>& encoded);

    // Lossless packages (themes) set it right after making the store.
    void SetAllImagesAsPng(bool allAsPng) { m_allImagesAsPng = allAsPng; }
    bool GetAllImagesAsPng() const { return m_allImagesAsPng; }

protected:
    ~CZipResources() override;

private:
    void PutImage(const std::vector<std::uint8_t>& bytes, const char* extension, wxXmlNode* node,
                  const wxString& childName);

    wxZipOutputStream* m_stream;
    tolv::P<CIdGenerator> m_ids;
    bool m_allImagesAsPng = false;
};

}  // namespace jek
