#include "model/ZipCatalogue.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>
#include <zlib.h>

#include "foundation/platform/LogManager.h"
#include "model/EncodedImage.h"
#include "model/RichTextXMLHandler.h"
#include "model/XmlHelpers.h"
#include "wxutil/SkinServices.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

void LogUnreadable(const wxString& name, const char* reason) {
    if (!tolv::ILogManager::global) return;
    tolv::ILogManager::global->warning(
        tolv::String("jek"),
        FromWxString(wxS("Package entry '") + name + wxS("' not read: ") + reason));
}

bool HasParentPart(const wxString& name) {
    size_t from = 0;
    for (;;) {
        const size_t end = name.find_first_of(wxS("/\\"), from);
        if (name.substr(from, end == wxString::npos ? wxString::npos : end - from) == wxS("..")) {
            return true;
        }
        if (end == wxString::npos) return false;
        from = end + 1;
    }
}

}  // namespace

CZipCatalogue::CZipCatalogue(wxZipInputStream* stream) : m_stream(stream) {}

CZipCatalogue::~CZipCatalogue() = default;

tolv::P<CZipCatalogue> CZipCatalogue::NewInstance(wxZipInputStream* stream) {
    return tolv::newObject<CZipCatalogue>(stream);
}

wxString CZipCatalogue::NormalizeName(const wxString& name) {
    wxString forward = name;
    forward.Replace(wxS("\\"), wxS("/"));
    return wxZipEntry::GetInternalName(forward, wxPATH_UNIX);
}

void CZipCatalogue::Fill() {
    m_filled = true;
    // The toolkit reports damaged archives through its own log, which would show dialogs.
    wxLogNull quiet;
    for (std::size_t read = 0; read < MaxEntries; ++read) {
        std::unique_ptr<wxZipEntry> entry(m_stream->GetNextEntry());
        if (!entry) break;
        const wxString name = entry->GetInternalName();
        if (HasParentPart(name)) continue;
        // A later entry of the same name replaces an earlier one.
        m_entries[name] = std::move(entry);
    }
}

const wxZipEntry* CZipCatalogue::FindEntry(const wxString& name) {
    if (!m_filled) Fill();
    const wxString key = NormalizeName(name);
    if (key.empty() || HasParentPart(key)) return nullptr;
    const auto found = m_entries.find(key);
    return found == m_entries.end() ? nullptr : found->second.get();
}

std::optional<std::vector<std::uint8_t>> CZipCatalogue::ReadEntry(const wxString& name,
                                                                  std::size_t limit) {
    const wxZipEntry* found = FindEntry(name);
    if (!found) return std::nullopt;
    const wxFileOffset declared = found->GetSize();
    if (declared < 0 || static_cast<std::uint64_t>(declared) > limit) {
        LogUnreadable(name, "too large");
        return std::nullopt;
    }
    wxLogNull quiet;
    wxZipEntry entry(*found);
    if (!m_stream->OpenEntry(entry)) {
        LogUnreadable(name, "cannot be opened");
        return std::nullopt;
    }
    // Read in pieces, so that memory follows what is really there, never what a header claims.
    const auto size = static_cast<std::size_t>(declared);
    std::vector<std::uint8_t> bytes;
    constexpr std::size_t piece = std::size_t{1} << 20;
    while (bytes.size() < size) {
        const std::size_t at = bytes.size();
        bytes.resize(at + std::min(piece, size - at));
        m_stream->Read(bytes.data() + at, bytes.size() - at);
        const std::size_t got = m_stream->LastRead();
        bytes.resize(at + got);
        if (got == 0) break;
    }
    std::uint8_t extra = 0;
    const bool shorter = bytes.size() < size;
    const bool longer = !shorter && m_stream->Read(&extra, 1).LastRead() > 0;
    m_stream->CloseEntry();
    if (shorter || longer) {
        LogUnreadable(name, shorter ? "shorter than declared" : "longer than declared");
        return std::nullopt;
    }
    uLong crc = crc32(0L, Z_NULL, 0);
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        crc = crc32(crc, bytes.data() + at, static_cast<uInt>(std::min(piece, bytes.size() - at)));
    }
    if (crc != found->GetCrc()) {
        LogUnreadable(name, "checksum mismatch");
        return std::nullopt;
    }
    return bytes;
}

std::unique_ptr<wxRichTextBuffer> CZipCatalogue::LoadRichText(const wxXmlNode* node,
                                                              const wxString& childName) {
    const wxXmlNode* child = FindXmlChild(node, childName);
    if (!child) return nullptr;
    std::optional<std::vector<std::uint8_t>> bytes =
        ReadEntry(child->GetAttribute(wxS("name"), wxEmptyString), MaxXmlBytes);
    if (!bytes) return nullptr;
    std::unique_ptr<wxRichTextBuffer> buffer = NewSkinRichTextBuffer(nullptr);
    wxMemoryInputStream in(bytes->data(), bytes->size());
    CRichTextXMLHandler handler;
    handler.LoadFile(buffer.get(), in);
    buffer->Invalidate(wxRICHTEXT_ALL);
    return buffer;
}

bool CZipCatalogue::LogMissingAttachment(const wxXmlNode* node, const wxString& childName) {
    const wxXmlNode* child = FindXmlChild(node, childName);
    if (!child) return false;
    const wxString name = child->GetAttribute(wxS("name"), wxEmptyString);
    if (FindEntry(name)) return false;
    LogUnreadable(name, "missing");
    return true;
}

std::unique_ptr<wxBitmap> CZipCatalogue::LoadBitmap(const wxXmlNode* node,
                                                    const wxString& childName,
                                                    std::vector<std::uint8_t>* encoded) {
    const wxXmlNode* child = FindXmlChild(node, childName);
    if (!child) return nullptr;
    const wxString name = child->GetAttribute(wxS("name"), wxEmptyString);
    const wxString extension = name.AfterLast('.').Lower();
    wxBitmapType type;
    if (extension == wxS("png")) {
        type = wxBITMAP_TYPE_PNG;
    } else if (extension == wxS("jpg")) {
        type = wxBITMAP_TYPE_JPEG;
    } else if (extension == wxS("bmp")) {
        type = wxBITMAP_TYPE_BMP;
    } else {
        LogUnreadable(name, "not a picture");
        return nullptr;
    }
    return LoadImage(name, type, encoded);
}

std::unique_ptr<wxBitmap> CZipCatalogue::LoadImage(const wxString& name, wxBitmapType type,
                                                   std::vector<std::uint8_t>* encoded) {
    const std::optional<wxImage> image = DecodeImage(name, type, encoded);
    if (!image) return nullptr;
    return std::make_unique<wxBitmap>(*image);
}

std::optional<wxImage> CZipCatalogue::DecodeImage(const wxString& name, wxBitmapType type,
                                                  std::vector<std::uint8_t>* encoded) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadEntry(name, MaxImageBytes);
    if (!bytes) return std::nullopt;
    if (ClaimsTooMuch(bytes->data(), bytes->size())) {
        LogUnreadable(name, "picture too large or malformed");
        return std::nullopt;
    }
    EnsureImageHandler(type);
    wxLogNull quiet;
    wxMemoryInputStream in(bytes->data(), bytes->size());
    wxImage image;
    if (!image.LoadFile(in, type) || !image.IsOk()) {
        LogUnreadable(name, "cannot be decoded");
        return std::nullopt;
    }
    if (encoded) *encoded = std::move(*bytes);
    return image;
}

}  // namespace jek
