#include "model/ZipResources.h"

#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <optional>

#include "model/EncodedImage.h"
#include "model/RichTextXMLHandler.h"
#include "model/XmlHelpers.h"
#include "wxutil/Placeholders.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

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

tolv::P<CZipResources> CZipResources::NewCounting(std::uint64_t firstEntry) {
    const tolv::P<CZipResources> store = tolv::newObject<CZipResources>(nullptr);
    store->m_ids = CIdGenerator::NewInstance(static_cast<std::int32_t>(firstEntry));
    return store;
}

wxString CZipResources::CountedName(bool text) {
    ++m_countedEntries;
    const std::int32_t id = m_ids->TakeId();
    return text ? wxString::Format(wxS("text%d.xml"), id)
                : wxString::Format(wxS("image%d.png"), id);
}

void CZipResources::AddRichText(wxXmlNode* node, const wxString& childName,
                                const wxRichTextBuffer& buffer) {
    if (IsCounting()) {
        AddReference(node, childName, CountedName(true));
        return;
    }
    PutRichText(*RichTextEntry(buffer), buffer, CountRichText(buffer), node, childName, false,
                false);
}

wxString CZipResources::PutRichText(const std::vector<std::uint8_t>& bytes,
                                    const wxRichTextBuffer& text, const CRichTextCounts& counts,
                                    wxXmlNode* node, const wxString& childName, bool byDocument,
                                    bool nameWritten) {
    if (!byDocument) return PutRichTextEntry(bytes, text, counts, node, childName);
    std::string document(bytes.begin(), bytes.end());
    if (nameWritten) {
        const auto written = m_documents.find(document);
        if (written != m_documents.end()) {
            AddReference(node, childName, written->second);
            return written->second;
        }
    }
    const wxString name = PutRichTextEntry(bytes, text, counts, node, childName);
    m_documents.emplace(std::move(document), name);
    return name;
}

void CZipResources::AddRichText(wxXmlNode* node, const wxString& childName,
                                const CSharedRichText& text, bool byDocument) {
    if (IsCounting()) {
        // A text that could not be read stops the save; counted, it takes the entry it had.
        if (text.GetUnreadable()) {
            AddReference(node, childName, CountedName(true));
            return;
        }
        if (!text) return;
        // Named again where a save names an entry again: the same text, or a table's new cell
        // text of a document named before by document.
        const auto known = m_texts.find(text.GetIdentity());
        if (known != m_texts.end()) {
            AddReference(node, childName, known->second.second);
            return;
        }
        wxString name;
        if (byDocument) {
            const std::shared_ptr<const CTextEntry> entry = TextEntryOf(text);
            const auto written =
                text.GetSource() ? m_countedDocuments.end() : m_countedDocuments.find(entry);
            if (written != m_countedDocuments.end()) {
                name = written->second;
            } else {
                name = CountedName(true);
                m_countedDocuments.emplace(entry, name);
            }
        } else {
            name = CountedName(true);
        }
        m_texts.emplace(text.GetIdentity(), std::make_pair(text, name));
        AddReference(node, childName, name);
        return;
    }
    if (const std::shared_ptr<const CUnreadableEntry>& unreadable = text.GetUnreadable()) {
        // Written as nothing, the text would be lost with the file it could not be read from.
        const wxString message =
            SubstKey(TranslateToWx("jek.CZipResources.TextUnreadable",
                                   "The text \"%ENTRY%\" could not be read from \"%FILENAME%\" "
                                   "(%ERRORDESC%): the file is damaged. Type that text anew or "
                                   "delete it to save."),
                     wxS("ERRORDESC"), unreadable->reason);
        throw wxutil::CWXError(SubstKeys(message, wxS("ENTRY"), unreadable->name, wxS("FILENAME"),
                                         unreadable->packagePath));
    }
    if (!text) return;
    const auto known = m_texts.find(text.GetIdentity());
    if (known != m_texts.end()) {
        AddReference(node, childName, known->second.second);
        return;
    }
    const wxString name =
        // A text read from a package keeps an entry of its own, so that a package saved
        // unchanged is the same; a new one may name it.
        PutRichText(*RichTextEntry(text), *text.Get(), RichTextEntryCounts(text), node, childName,
                    byDocument, byDocument && !text.GetSource());
    m_texts.emplace(text.GetIdentity(), std::make_pair(text, name));
}

wxString CZipResources::PutRichTextEntry(const std::vector<std::uint8_t>& bytes,
                                         const wxRichTextBuffer& text,
                                         const CRichTextCounts& counts, wxXmlNode* node,
                                         const wxString& childName) {
    m_budget.AddText(bytes.size(), text, counts);
    const wxString name = wxString::Format(wxS("text%d.xml"), m_ids->TakeId());
    auto* entry = new wxZipEntry(name);
    entry->SetMethod(wxZIP_METHOD_DEFLATE);
    m_stream->PutNextEntry(entry);
    AddReference(node, childName, name);
    if (!bytes.empty()) m_stream->Write(bytes.data(), bytes.size());
    return name;
}

std::vector<std::uint8_t> CZipResources::Encode(const wxBitmap& bitmap,
                                                const char*& extension) const {
    const wxImage image = bitmap.ConvertToImage();
    const bool png = m_allImagesAsPng || image.HasAlpha() || image.HasMask();
    const wxBitmapType type = png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_JPEG;
    EnsureImageHandler(type);
    wxMemoryOutputStream encoded;
    image.SaveFile(encoded, type);
    std::vector<std::uint8_t> bytes(encoded.GetLength());
    if (!bytes.empty()) encoded.CopyTo(bytes.data(), bytes.size());
    extension = png ? "png" : "jpg";
    return bytes;
}

void CZipResources::AddBitmap(const wxBitmap& bitmap, wxXmlNode* node, const wxString& childName) {
    if (IsCounting()) {
        AddReference(node, childName, CountedName(false));
        return;
    }
    const char* extension = nullptr;
    const std::vector<std::uint8_t> bytes = Encode(bitmap, extension);
    PutImage(bytes, extension, node, childName);
}

void CZipResources::AddBitmap(const wxBitmap& bitmap, wxXmlNode* node, const wxString& childName,
                              const std::vector<std::uint8_t>& encoded) {
    if (IsCounting()) {
        AddReference(node, childName, CountedName(false));
        return;
    }
    PutPicture(bitmap, node, childName, encoded, nullptr);
}

void CZipResources::AddBitmap(const wxBitmap& bitmap, wxXmlNode* node, const wxString& childName,
                              const std::vector<std::uint8_t>& encoded,
                              const CPictureBytes& source) {
    if (IsCounting()) {
        AddCountedPicture(source, node, childName);
        return;
    }
    if (!source.GetEntry()) {
        PutPicture(bitmap, node, childName, encoded, nullptr);
        return;
    }
    std::optional<std::vector<std::uint8_t>> encodedAnew;
    const wxString name = PutPicture(bitmap, node, childName, encoded, &encodedAnew);
    Remember(source, name, encodedAnew ? *encodedAnew : encoded);
}

void CZipResources::AddUnchanged(wxXmlNode* node, const wxString& childName,
                                 const std::vector<std::uint8_t>& encoded,
                                 const CPictureBytes& source) {
    if (IsCounting()) {
        AddCountedPicture(source, node, childName);
        return;
    }
    const EncodedImageKind kind = DetectImageKind(encoded.data(), encoded.size());
    const char* extension = kind == EncodedImageKind::Jpeg  ? "jpg"
                            : kind == EncodedImageKind::Bmp ? "bmp"
                                                            : "png";
    Remember(source, PutImage(encoded, extension, node, childName), encoded);
}

void CZipResources::Remember(const CPictureBytes& source, const wxString& name,
                             const std::vector<std::uint8_t>& written) {
    const std::shared_ptr<const CPackageEntry>& entry = source.GetSharedEntry();
    if (entry) m_written[entry.get()] = {entry, name, written.size(), ChecksumOf(written)};
}

void CZipResources::AddCountedPicture(const CPictureBytes& source, wxXmlNode* node,
                                      const wxString& childName) {
    const std::shared_ptr<const CPackageEntry>& entry = source.GetSharedEntry();
    if (!entry) {
        AddReference(node, childName, CountedName(false));
        return;
    }
    const auto [named, isNew] = m_countedPictures.emplace(entry, wxString());
    if (isNew) named->second = CountedName(false);
    AddReference(node, childName, named->second);
}

bool CZipResources::AddWrittenBefore(const CPictureBytes& source, wxXmlNode* node,
                                     const wxString& childName) {
    if (IsCounting()) {
        // Named here whether or not it was before, so that nothing is read for the count: a
        // save writes a picture's entry once, where its first holder is written.
        AddCountedPicture(source, node, childName);
        return true;
    }
    if (!source.GetEntry()) return false;
    const auto known = m_written.find(source.GetEntry());
    if (known == m_written.end()) return false;
    AddReference(node, childName, known->second.name);
    return true;
}

wxString CZipResources::PutPicture(const wxBitmap& bitmap, wxXmlNode* node,
                                   const wxString& childName,
                                   const std::vector<std::uint8_t>& encoded,
                                   std::optional<std::vector<std::uint8_t>>* encodedAnew) {
    switch (DetectImageKind(encoded.data(), encoded.size())) {
        case EncodedImageKind::Png:
            return PutImage(encoded, "png", node, childName);
        case EncodedImageKind::Jpeg:
            // A store that keeps every picture lossless encodes the decoded bitmap instead.
            if (m_allImagesAsPng) break;
            return PutImage(encoded, "jpg", node, childName);
        default:
            break;
    }
    const char* extension = nullptr;
    std::vector<std::uint8_t> bytes = Encode(bitmap, extension);
    const wxString name = PutImage(bytes, extension, node, childName);
    if (encodedAnew) *encodedAnew = std::move(bytes);
    return name;
}

wxString CZipResources::PutImage(const std::vector<std::uint8_t>& bytes, const char* extension,
                                 wxXmlNode* node, const wxString& childName) {
    m_budget.AddPicture(bytes.size());
    const wxString name = wxString::Format(wxS("image%d.%s"), m_ids->TakeId(), extension);
    // Pictures are compressed already: stored, they are written and read at the disk's speed.
    auto* entry = new wxZipEntry(name, wxDateTime::Now(), static_cast<wxFileOffset>(bytes.size()));
    entry->SetMethod(wxZIP_METHOD_STORE);
    m_stream->PutNextEntry(entry);
    AddReference(node, childName, name);
    if (!bytes.empty()) m_stream->Write(bytes.data(), bytes.size());
    return name;
}

}  // namespace jek
