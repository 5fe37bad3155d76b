#include "model/ZipResources.h"

#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "model/EncodedImage.h"
#include "model/RichTextXMLHandler.h"
#include "model/XmlHelpers.h"

namespace jek {

namespace {

void AddReference(wxXmlNode* node, const wxString& childName, const wxString& entryName) {
    SetXmlAttrText(AddXmlChild(node, childName), wxS("name"), entryName);
}

}  // namespace

CZipResources::CZipResources(wxZipOutputStream* stream)
    : m_stream(stream), m_ids(CIdGenerator::NewInstance()) {}

CZipResources::~CZipResources() = default;

tolv::P<CZipResources> CZipResources::NewInstance(wxZipOutputStream* stream) {
    return tolv::newObject<CZipResources>(stream);
}

void CZipResources::AddRichText(wxXmlNode* node, const wxString& childName,
                                const wxRichTextBuffer& buffer) {
    const wxString name = wxString::Format(wxS("text%d.xml"), m_ids->TakeId());
    auto* entry = new wxZipEntry(name);
    entry->SetMethod(wxZIP_METHOD_DEFLATE);
    m_stream->PutNextEntry(entry);
    AddReference(node, childName, name);
    // The handler's interface takes a mutable buffer; writing never changes it.
    CRichTextXMLHandler handler;
    handler.SaveFile(const_cast<wxRichTextBuffer*>(&buffer), *m_stream);
}

void CZipResources::AddBitmap(const wxBitmap& bitmap, wxXmlNode* node, const wxString& childName) {
    const wxImage image = bitmap.ConvertToImage();
    const bool png = m_allImagesAsPng || image.HasAlpha() || image.HasMask();
    const wxBitmapType type = png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_JPEG;
    EnsureImageHandler(type);
    wxMemoryOutputStream encoded;
    image.SaveFile(encoded, type);
    std::vector<std::uint8_t> bytes(encoded.GetLength());
    if (!bytes.empty()) encoded.CopyTo(bytes.data(), bytes.size());
    PutImage(bytes, png ? "png" : "jpg", node, childName);
}

void CZipResources::AddBitmap(const wxBitmap& bitmap, wxXmlNode* node, const wxString& childName,
                              const std::vector<std::uint8_t>& encoded) {
    switch (DetectImageKind(encoded.data(), encoded.size())) {
        case EncodedImageKind::Png:
            PutImage(encoded, "png", node, childName);
            return;
        case EncodedImageKind::Jpeg:
            // A store that keeps every picture lossless encodes the decoded bitmap instead.
            if (m_allImagesAsPng) break;
            PutImage(encoded, "jpg", node, childName);
            return;
        default:
            break;
    }
    AddBitmap(bitmap, node, childName);
}

void CZipResources::PutImage(const std::vector<std::uint8_t>& bytes, const char* extension,
                             wxXmlNode* node, const wxString& childName) {
    const wxString name = wxString::Format(wxS("image%d.%s"), m_ids->TakeId(), extension);
    // Pictures are compressed already: stored, they are written and read at the disk's speed.
    auto* entry = new wxZipEntry(name, wxDateTime::Now(), static_cast<wxFileOffset>(bytes.size()));
    entry->SetMethod(wxZIP_METHOD_STORE);
    m_stream->PutNextEntry(entry);
    AddReference(node, childName, name);
    if (!bytes.empty()) m_stream->Write(bytes.data(), bytes.size());
}

}  // namespace jek
