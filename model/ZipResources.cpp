/*
 * Turns texts and pictures into numbered zip entries and ties each to the element that holds it
 * through a child naming the entry. A shared text is looked up by identity, a table's cell text
 * also by its document, and only one not found gets an entry. Pictures go in with their own bytes
 * where those may be kept, otherwise encoded from the bitmap. With no stream the same calls only
 * hand out names, so a dry run follows the same path as a save. The budget is charged before an
 * entry is numbered or opened, so a refused one leaves no trace in the stream or the XML.
 */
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

// A null node names nothing: a count of the texts alone.
void AddReference(wxXmlNode* node, const wxString& childName, const wxString& entryName) {
    if (!node) return;
    // With childName "Text" and entryName "text3.xml", the node gains a child Text whose "name"
    // attribute is text3.xml.
    SetXmlAttrText(AddXmlChild(node, childName), wxS("name"), entryName);
}

}  // namespace

// One generator serves texts and pictures alike, so a number is never used twice in a package,
// even with different prefixes. A null stream is what makes the store a counting one.
CZipResources::CZipResources(wxZipOutputStream* stream)
    : m_stream(stream), m_ids(CIdGenerator::NewInstance()) {}

CZipResources::~CZipResources() = default;

tolv::P<CZipResources> CZipResources::NewInstance(wxZipOutputStream* stream) {
    return tolv::newObject<CZipResources>(stream);
}

// Replaces the generator the constructor made, so this must happen before any name is taken. The
// number is narrowed to 32 bits, so firstEntry has to fit a signed 32-bit integer.
tolv::P<CZipResources> CZipResources::NewCounting(std::uint64_t firstEntry) {
    const tolv::P<CZipResources> store = tolv::newObject<CZipResources>(nullptr);
    store->m_ids = CIdGenerator::NewInstance(static_cast<std::int32_t>(firstEntry));
    return store;
}

// The flag lets PutTextEntry charge the budget although there is no stream; pictures stay out of
// the budget here as in any counting store.
tolv::P<CZipResources> CZipResources::NewTextCounting() {
    const tolv::P<CZipResources> store = NewCounting();
    store->m_countsTexts = true;
    return store;
}

// Takes its number from the same sequence a save uses, so names have as many digits as the saved
// ones and the XML comes out equally long.
wxString CZipResources::CountedName(bool text) {
    ++m_countedEntries;
    const std::int32_t id = m_ids->TakeId();
    return text ? wxString::Format(wxS("text%d.xml"), id)
                : wxString::Format(wxS("image%d.png"), id);
}

// An unshared buffer is looked up nowhere: handing over the same one twice makes two entries. The
// entry is put before the child is added, so an error from the budget leaves the node unchanged.
void CZipResources::AddRichText(wxXmlNode* node, const wxString& childName,
                                const wxRichTextBuffer& buffer) {
    AddReference(
        node, childName,
        PutTextEntry(*NewTextEntry(RichTextEntry(buffer), CountRichText(buffer)), &buffer));
}

void CZipResources::AddRichText(wxXmlNode* node, const wxString& childName,
                                const CSharedRichText& text, bool byDocument) {
    // Tested before the check for an empty text, so that an unreadable one cannot be passed over
    // as having nothing to write.
    if (const std::shared_ptr<const CUnreadableEntry>& unreadable = text.GetUnreadable()) {
        // A text that could not be read stops the save; counted, it takes the entry it had.
        if (IsCounting()) {
            AddReference(node, childName, CountedName(true));
            return;
        }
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
    // An empty text gets no entry, no child and no number.
    if (!text) return;
    AddReference(node, childName, NameText(text, byDocument, m_texts));
}

// Takes no node, since only the count matters. For example, a text already counted and then copied
// to three elements that share the copy makes two entries in all; as a cell text it makes one,
// because the lookup in m_texts finds the original.
void CZipResources::AddRichTextCopy(const CSharedRichText& text, bool byDocument) {
    wxASSERT(IsCounting());
    if (!text) return;
    // A copy's cell text is its original's document; any other text of a copy is a text of its
    // own, once however many of the copies share it.
    NameText(text, byDocument, byDocument ? m_texts : m_copies);
}

void CZipResources::AddTextEntry(wxXmlNode* node, const wxString& childName,
                                 const std::shared_ptr<const CTextEntry>& entry,
                                 const wxString& plain) {
    wxASSERT(IsCounting());
    AddReference(node, childName, PutDocumentEntry(entry, nullptr, plain));
}

// Identity is tried first because it spares building the text's document. A text found that way
// keeps its entry whatever byDocument says now. One first named without byDocument is not entered
// in m_documents, so a different text with an equal document still gets an entry of its own.
wxString CZipResources::NameText(const CSharedRichText& text, bool byDocument, HeldTexts& held) {
    const auto known = held.find(text.GetIdentity());
    if (known != held.end()) return known->second.second;
    const std::shared_ptr<const CTextEntry> entry = TextEntryOf(text);
    const wxString name =
        byDocument ? PutDocumentEntry(entry, text.Get()) : PutTextEntry(*entry, text.Get());
    held.emplace(text.GetIdentity(), std::make_pair(text, name));
    return name;
}

wxString CZipResources::PutDocumentEntry(const std::shared_ptr<const CTextEntry>& entry,
                                         const wxRichTextBuffer* text, const wxString& plain) {
    // Whichever table holds it, in whatever order, read from a file or made: one entry.
    const auto written = m_documents.find(entry);
    if (written != m_documents.end()) return written->second;
    const wxString name = PutTextEntry(*entry, text, plain);
    // Recorded only after the entry has been put: if the budget throws, no name is left behind for
    // an entry that does not exist.
    m_documents.emplace(entry, name);
    return name;
}

wxString CZipResources::PutTextEntry(const CTextEntry& entry, const wxRichTextBuffer* text,
                                     const wxString& plain) {
    const CSharedRichText::Bytes& bytes = entry.document;
    // A save charges every text entry; a counting store does so only when made by NewTextCounting.
    // The buffer, or the plain text when there is no buffer yet, goes along so that an error can
    // tell which text it was.
    if (!IsCounting() || m_countsTexts) {
        if (text)
            m_budget.AddText(bytes->size(), *text, entry.counts);
        else
            m_budget.AddText(bytes->size(), plain, entry.counts);
    }
    if (IsCounting()) return CountedName(true);
    const wxString name = wxString::Format(wxS("text%d.xml"), m_ids->TakeId());
    auto* zipEntry = new wxZipEntry(name);
    zipEntry->SetMethod(wxZIP_METHOD_DEFLATE);
    // The stream takes ownership of the entry object and finishes the entry before it, so each
    // entry's bytes must be written before the next one is put.
    m_stream->PutNextEntry(zipEntry);
    if (!bytes->empty()) m_stream->Write(bytes->data(), bytes->size());
    return name;
}

// JPEG can hold neither an alpha channel nor a mask, so a bitmap with either goes as PNG even when
// the store allows JPEG. The extension handed back points to a string literal and needs no
// freeing.
std::vector<std::uint8_t> CZipResources::Encode(const wxBitmap& bitmap,
                                                const char*& extension) const {
    const wxImage image = bitmap.ConvertToImage();
    const bool png = m_allImagesAsPng || image.HasAlpha() || image.HasMask();
    const wxBitmapType type = png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_JPEG;
    // wxImage can save only in a format whose handler is registered.
    EnsureImageHandler(type);
    wxMemoryOutputStream encoded;
    image.SaveFile(encoded, type);
    std::vector<std::uint8_t> bytes(encoded.GetLength());
    if (!bytes.empty()) encoded.CopyTo(bytes.data(), bytes.size());
    extension = png ? "png" : "jpg";
    return bytes;
}

void CZipResources::AddBitmap(const wxBitmap& bitmap, wxXmlNode* node, const wxString& childName) {
    // Checked before Encode, so counting costs no conversion of the bitmap.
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
    // Bytes that came from no package entry have nothing to be remembered under.
    if (!source.GetEntry()) {
        PutPicture(bitmap, node, childName, encoded, nullptr);
        return;
    }
    std::optional<std::vector<std::uint8_t>> encodedAnew;
    const wxString name = PutPicture(bitmap, node, childName, encoded, &encodedAnew);
    // The size and checksum remembered must be those of the bytes now in the new entry. For a JPEG
    // in a store that keeps everything as PNG, those are the newly encoded PNG's, not the ones
    // read from the source.
    Remember(source, name, encodedAnew ? *encodedAnew : encoded);
}

void CZipResources::AddUnchanged(wxXmlNode* node, const wxString& childName,
                                 const std::vector<std::uint8_t>& encoded,
                                 const CPictureBytes& source) {
    if (IsCounting()) {
        AddCountedPicture(source, node, childName);
        return;
    }
    // The extension follows the bytes themselves, because an open picks its decoder by the entry
    // name's extension.
    const EncodedImageKind kind = DetectImageKind(encoded.data(), encoded.size());
    const char* extension = kind == EncodedImageKind::Jpeg  ? "jpg"
                            : kind == EncodedImageKind::Bmp ? "bmp"
                                                            : "png";
    Remember(source, PutImage(encoded, extension, node, childName), encoded);
}

void CZipResources::Remember(const CPictureBytes& source, const wxString& name,
                             const std::vector<std::uint8_t>& written) {
    const std::shared_ptr<const CPackageEntry>& entry = source.GetSharedEntry();
    // The key is a bare pointer; the shared pointer kept in the value holds the object alive, so
    // its address cannot pass to another entry while the record stands. Remembering the same
    // source again replaces the earlier record.
    if (entry) m_written[entry.get()] = {entry, name, written.size(), ChecksumOf(written)};
}

void CZipResources::AddCountedPicture(const CPictureBytes& source, wxXmlNode* node,
                                      const wxString& childName) {
    const std::shared_ptr<const CPackageEntry>& entry = source.GetSharedEntry();
    if (!entry) {
        AddReference(node, childName, CountedName(false));
        return;
    }
    // The empty name is a placeholder, filled only on first sight. Three elements naming one
    // package entry thus take one number and get three children with the same name.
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
    // The AddBitmap and AddUnchanged calls do not look here themselves, so a caller must ask this
    // first to avoid a second entry for the same picture. False means nothing was added and the
    // picture is still to be written.
    const auto known = m_written.find(source.GetEntry());
    if (known == m_written.end()) return false;
    AddReference(node, childName, known->second.name);
    return true;
}

wxString CZipResources::PutPicture(const wxBitmap& bitmap, wxXmlNode* node,
                                   const wxString& childName,
                                   const std::vector<std::uint8_t>& encoded,
                                   std::optional<std::vector<std::uint8_t>>* encodedAnew) {
    // The kind is read from the bytes, not from a name. BMP and unknown bytes fall to the default
    // and are encoded from the bitmap.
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
    // Moved out only after PutImage has written them.
    if (encodedAnew) *encodedAnew = std::move(bytes);
    return name;
}

wxString CZipResources::PutImage(const std::vector<std::uint8_t>& bytes, const char* extension,
                                 wxXmlNode* node, const wxString& childName) {
    // Charged first, so that a picture past a limit throws before a number is taken or an entry
    // opened.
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
