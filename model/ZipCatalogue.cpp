/*
 * Finds the entries of a zip package by name and turns them into bytes, rich texts and pictures.
 * The archive is indexed at the first lookup, and unpacked bytes, decoded pictures and live texts
 * are then kept under the normalized name, so repeated requests share the work. Sizes and counts
 * are charged against budgets for the whole package, and passing one throws and so ends the load.
 * An entry that is merely missing or damaged gives an empty result instead, with the reason for
 * damage remembered for callers that must report it.
 */
#include "model/ZipCatalogue.h"

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include "foundation/platform/LogManager.h"
#include "model/EncodedImage.h"
#include "model/PictureFile.h"
#include "model/RichTextXMLHandler.h"
#include "model/XmlHelpers.h"
#include "wxutil/Placeholders.h"
#include "wxutil/SkinServices.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

void LogUnreadable(const wxString& name, const char* reason) {
    if (!tolv::ILogManager::global) return;
    tolv::ILogManager::global->warning(
        tolv::String("jek"),
        FromWxString(wxS("Package entry '") + name + wxS("' not read: ") + reason));
}

// True when a whole part between slashes of either kind is "..". In "a/../b" the parts tried are
// "a" and then "..", which matches; "a..b" is one part and does not.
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

CZipCatalogue::CZipCatalogue(wxZipInputStream* stream, const wxString& source)
    : m_stream(stream), m_source(source) {}

CZipCatalogue::~CZipCatalogue() = default;

tolv::P<CZipCatalogue> CZipCatalogue::NewInstance(wxZipInputStream* stream,
                                                  const wxString& source) {
    return tolv::newObject<CZipCatalogue>(stream, source);
}

// The key under which the maps of this class are searched. Backslashes are turned first, because
// the Unix form of the name would take them for ordinary characters: "a\b.png" and "a/b.png" give
// one key.
wxString CZipCatalogue::NormalizeName(const wxString& name) {
    wxString forward = name;
    forward.Replace(wxS("\\"), wxS("/"));
    return wxZipEntry::GetInternalName(forward, wxPATH_UNIX);
}

void CZipCatalogue::Fill() {
    // Set before reading, so an archive that breaks off early is not walked again at each lookup;
    // the entries found up to that point stay usable.
    m_filled = true;
    // The toolkit reports damaged archives through its own log, which would show dialogs.
    wxLogNull quiet;
    // Entries skipped below count towards MaxEntries too, so the walk is bounded whatever the
    // names are.
    for (std::size_t read = 0; read < MaxEntries; ++read) {
        std::unique_ptr<wxZipEntry> entry(m_stream->GetNextEntry());
        if (!entry) break;
        const wxString name = entry->GetInternalName();
        if (HasParentPart(name)) continue;
        // A later entry of the same name replaces an earlier one.
        m_entries[name] = std::move(entry);
    }
}

// The entry stays owned by m_entries, so the pointer must not outlive the catalogue. An empty
// name, or one with a ".." part, finds nothing.
const wxZipEntry* CZipCatalogue::FindEntry(const wxString& name) {
    if (!m_filled) Fill();
    const wxString key = NormalizeName(name);
    if (key.empty() || HasParentPart(key)) return nullptr;
    const auto found = m_entries.find(key);
    return found == m_entries.end() ? nullptr : found->second.get();
}

// Returns the entry's unpacked bytes, shared with the cache, or null when it is missing, too large
// or damaged. Only the first read of a key unpacks anything and is charged to the package's total.
CZipCatalogue::Bytes CZipCatalogue::ReadEntry(const wxString& name, std::size_t limit) {
    const wxZipEntry* found = FindEntry(name);
    if (!found) return nullptr;
    const wxFileOffset declared = found->GetSize();
    const wxString key = NormalizeName(name);
    // Checked before the cache, as callers pass different limits: bytes read earlier under a
    // larger limit are still refused to a caller with a smaller one. A negative size means the
    // archive gives none.
    if (declared < 0 || static_cast<std::uint64_t>(declared) > limit) {
        LogUnreadable(name, "too large");
        // Kept as damaged: a picture the load leaves unread for its size is no picture to drop.
        m_damaged[key] = SubstKey(
            TranslateToWx("jek.CZipCatalogue.EntryTooLarge", "it unpacks to more than %LIMIT% MiB"),
            wxS("LIMIT"), wxString::Format(wxS("%zu"), limit >> 20));
        return nullptr;
    }
    // A null result is kept as well, so a damaged entry is unpacked, charged and logged once.
    const auto known = m_read.find(key);
    if (known != m_read.end()) return known->second;
    const auto size = static_cast<std::size_t>(declared);
    // Charged by the declared size before unpacking, so a package over its total is stopped
    // without the work; ReadFromStream never keeps more than that size.
    Spend(size);
    Bytes bytes = ReadFromStream(name, *found, size);
    m_read.emplace(key, bytes);
    return bytes;
}

void CZipCatalogue::Spend(std::uint64_t bytes) {
    // Compared by subtraction, since adding first could wrap. With a limit of 100 and 70 spent, 30
    // more is accepted and 31 refused. The first test keeps the subtraction itself from going
    // below zero. A refused charge leaves m_total as it was.
    if (bytes <= m_totalLimit && m_total <= m_totalLimit - bytes) {
        m_total += bytes;
        return;
    }
    const wxString source = m_source.empty() ? wxString(wxS("the package")) : m_source;
    throw wxutil::CWXError(
        wxString::Format(wxS("\"%s\" was not read: its entries unpack to more than %llu MiB"),
                         source, static_cast<unsigned long long>(m_totalLimit >> 20)));
}

// Always leaves by exception; the budget checks rely on that, as they go on to add the charge
// after the call. The limit must already be in the unit the message names: MiB for sizes, a plain
// number for counts.
void CZipCatalogue::Refuse(const wxString& message, std::uint64_t limit) const {
    const wxString source = m_source.empty() ? wxString(wxS("the package")) : m_source;
    throw wxutil::CWXError(
        SubstKeys(message, wxS("FILENAME"), source, wxS("LIMIT"),
                  wxString::Format(wxS("%llu"), static_cast<unsigned long long>(limit))));
}

// A budget for texts alone, on top of the total that Spend keeps. ParseRichText charges it each
// time it parses, even when the bytes come from the cache, because every parse builds another
// buffer.
void CZipCatalogue::SpendOnText(std::uint64_t bytes) {
    if (bytes <= MaxPackageTextBytes && m_textTotal <= MaxPackageTextBytes - bytes) {
        m_textTotal += bytes;
        return;
    }
    Refuse(TranslateToWx("jek.CZipCatalogue.TextsTooLarge",
                         "\"%FILENAME%\" was not read: its texts unpack to more than %LIMIT% MiB"),
           MaxPackageTextBytes >> 20);
}

void CZipCatalogue::SpendOnTextCounts(const wxString& name, const CRichTextCounts& counts) {
    // Each count of one text stays below its limit, so the sums cannot wrap.
    const auto refuse = [&](const char* key, const char* text, std::uint64_t limit) {
        Refuse(SubstKey(TranslateToWx(key, text), wxS("ENTRY"), NormalizeName(name)), limit);
    };
    // The sums kept never pass their limits, so these subtractions cannot wrap. Both counts are
    // checked before either is added, so a refusal changes neither.
    if (counts.paragraphs > MaxPackageParagraphs - m_textCounts.paragraphs) {
        refuse("jek.CZipCatalogue.TooManyParagraphs",
               "\"%FILENAME%\" was not read: its texts hold more than %LIMIT% paragraphs "
               "(passed in \"%ENTRY%\")",
               MaxPackageParagraphs);
    }
    if (counts.runs > MaxPackageRuns - m_textCounts.runs) {
        refuse("jek.CZipCatalogue.TooManyRuns",
               "\"%FILENAME%\" was not read: its texts hold more than %LIMIT% runs of text "
               "(passed in \"%ENTRY%\")",
               MaxPackageRuns);
    }
    m_textCounts.paragraphs += counts.paragraphs;
    m_textCounts.runs += counts.runs;
}

void CZipCatalogue::SpendOnCells(std::uint64_t cells) {
    // One table is measured against its own limit first, then against what is left for the whole
    // package: with 100 allowed in all and 90 spent, a table of 10 cells passes and one of 11 is
    // refused.
    if (cells > MaxTableCells) {
        Refuse(TranslateToWx("jek.CZipCatalogue.TableTooLarge",
                             "\"%FILENAME%\" was not read: a table of it has more than %LIMIT% "
                             "cells"),
               MaxTableCells);
    }
    if (cells > MaxPackageCells - m_cells) {
        Refuse(TranslateToWx("jek.CZipCatalogue.TooManyCells",
                             "\"%FILENAME%\" was not read: its tables have more than %LIMIT% "
                             "cells together"),
               MaxPackageCells);
    }
    m_cells += cells;
}

// Unpacks one entry and returns it only when its length and checksum both agree with the archive's
// directory; otherwise the reason is recorded and null returned. The size must already have been
// checked and charged by the caller.
CZipCatalogue::Bytes CZipCatalogue::ReadFromStream(const wxString& name, const wxZipEntry& found,
                                                   std::size_t size) {
    wxLogNull quiet;
    // A damaged entry read before leaves the stream in its error state, in which it reads
    // nothing more: every entry starts from a clean one.
    m_stream->Reset();
    // OpenEntry takes an entry it may change, so it gets a copy and the index stays as it was.
    wxZipEntry entry(found);
    if (!m_stream->OpenEntry(entry)) {
        return Unreadable(name, "cannot be opened");
    }
    // Read in pieces, so that memory follows what is really there, never what a header claims.
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    constexpr std::size_t piece = std::size_t{1} << 20;
    // The buffer grows by one piece, then is cut back to what arrived. For 2.5 MiB the pieces are
    // 1, 1 and 0.5 MiB; a read that brings nothing ends the loop early.
    while (bytes->size() < size) {
        const std::size_t at = bytes->size();
        bytes->resize(at + std::min(piece, size - at));
        m_stream->Read(bytes->data() + at, bytes->size() - at);
        const std::size_t got = m_stream->LastRead();
        bytes->resize(at + got);
        if (got == 0) break;
    }
    // One byte past the declared size is asked for, and only when all the declared bytes came:
    // getting it shows that the entry is longer than it says. This also covers an entry declared
    // as empty, for which the loop above never runs.
    std::uint8_t extra = 0;
    const bool shorter = bytes->size() < size;
    const bool longer = !shorter && m_stream->Read(&extra, 1).LastRead() > 0;
    m_stream->CloseEntry();
    if (shorter || longer)
        return Unreadable(name, shorter ? "shorter than declared" : "longer than declared");
    if (ChecksumOf(*bytes) != found.GetCrc()) return Unreadable(name, "checksum mismatch");
    return bytes;
}

// Records the reason under the normalized name, where LoadSharedRichText and PictureReadNow look
// for it, and returns null so that a failing read can return this call directly.
CZipCatalogue::Bytes CZipCatalogue::Unreadable(const wxString& name, const char* reason) {
    LogUnreadable(name, reason);
    m_damaged[NormalizeName(name)] = wxString::FromUTF8(reason);
    return nullptr;
}

// Empty both when there is no such child and when the child has no name attribute.
wxString CZipCatalogue::NamedEntry(const wxXmlNode* node, const wxString& childName) {
    const wxXmlNode* child = FindXmlChild(node, childName);
    return child ? child->GetAttribute(wxS("name"), wxEmptyString) : wxString();
}

std::unique_ptr<wxRichTextBuffer> CZipCatalogue::LoadRichText(const wxXmlNode* node,
                                                              const wxString& childName) {
    return ParseRichText(NamedEntry(node, childName));
}

// Gives the same text to everyone who asks for it while somebody still holds it. m_texts only
// watches the texts, so one that has been let go is parsed again and its watch replaced.
CSharedRichText CZipCatalogue::LoadSharedRichText(const wxXmlNode* node,
                                                  const wxString& childName) {
    const wxString name = NamedEntry(node, childName);
    const wxString key = NormalizeName(name);
    if (key.empty()) return {};
    const auto known = m_texts.find(key);
    if (known != m_texts.end()) {
        if (CSharedRichText text = known->second.Lock()) return text;
    }
    Bytes source;
    CRichTextCounts counts;
    std::unique_ptr<wxRichTextBuffer> buffer = ParseRichText(name, &source, &counts);
    CSharedRichText text(std::move(buffer), std::move(source), counts);
    if (text) {
        // Without m_kept a damaged text is simply an empty result; with it the caller gets a
        // marker carrying the entry's name, the package and the reason.
        m_texts[key] = text.Watch();
    } else if (const auto damaged = m_damaged.find(key); m_kept && damaged != m_damaged.end()) {
        return CSharedRichText::Unreadable(std::make_shared<const CUnreadableEntry>(
            CUnreadableEntry{damaged->first, m_source, damaged->second}));
    }
    return text;
}

std::unique_ptr<wxRichTextBuffer> CZipCatalogue::ParseRichText(const wxString& name, Bytes* source,
                                                               CRichTextCounts* counts) {
    // An empty name is an absent text, not an error. A missing or damaged entry also gives null,
    // while a text over a limit throws.
    if (name.empty()) return nullptr;
    // The archive declares the unpacked size, and ReadEntry never reads past it: a text too large
    // to open is refused before a byte of it is inflated.
    const wxZipEntry* found = FindEntry(name);
    if (found && found->GetSize() > static_cast<wxFileOffset>(MaxRichTextBytes)) {
        Refuse(SubstKey(TranslateToWx("jek.CZipCatalogue.TextTooLarge",
                                      "\"%FILENAME%\" was not read: its text \"%ENTRY%\" unpacks "
                                      "to more than %LIMIT% MiB"),
                        wxS("ENTRY"), NormalizeName(name)),
               MaxRichTextBytes >> 20);
    }
    // Charged before ReadEntry, so a package whose texts are too many together is refused before
    // this one is unpacked.
    if (found && found->GetSize() >= 0) SpendOnText(static_cast<std::uint64_t>(found->GetSize()));
    const Bytes bytes = ReadEntry(name, MaxRichTextBytes);
    if (!bytes) return nullptr;
    std::unique_ptr<wxRichTextBuffer> buffer = NewSkinRichTextBuffer(nullptr);
    // The counts are known only to the reader of the document, which reports them through this
    // callback; there they are charged to the package and passed on to the caller.
    LoadRichTextDocument(*buffer, reinterpret_cast<const char*>(bytes->data()), bytes->size(),
                         [&](const CRichTextCounts& counted) {
                             SpendOnTextCounts(name, counted);
                             if (counts) *counts = counted;
                         });
    // The whole buffer is marked as needing layout, since its content was just filled in.
    buffer->Invalidate(wxRICHTEXT_ALL);
    if (source) *source = bytes;
    return buffer;
}

// True only when the element names an entry that the package does not hold. A damaged entry counts
// as present here, because only the index is asked and nothing is unpacked.
bool CZipCatalogue::LogMissingAttachment(const wxXmlNode* node, const wxString& childName) {
    const wxXmlNode* child = FindXmlChild(node, childName);
    if (!child) return false;
    const wxString name = child->GetAttribute(wxS("name"), wxEmptyString);
    if (FindEntry(name)) return false;
    LogUnreadable(name, "missing");
    return true;
}

namespace {

// The picture type an entry's name gives by its extension ("png", "jpg", "bmp" in any letter
// case); wxBITMAP_TYPE_INVALID (and a log line) for another.
wxBitmapType PictureTypeOf(const wxString& name) {
    const wxString extension = name.AfterLast('.').Lower();
    if (extension == wxS("png")) return wxBITMAP_TYPE_PNG;
    if (extension == wxS("jpg")) return wxBITMAP_TYPE_JPEG;
    if (extension == wxS("bmp")) return wxBITMAP_TYPE_BMP;
    LogUnreadable(name, "not a picture");
    return wxBITMAP_TYPE_INVALID;
}

}  // namespace

std::unique_ptr<wxBitmap> CZipCatalogue::LoadBitmap(const wxXmlNode* node,
                                                    const wxString& childName,
                                                    std::vector<std::uint8_t>* encoded) {
    const wxXmlNode* child = FindXmlChild(node, childName);
    if (!child) return nullptr;
    const wxString name = child->GetAttribute(wxS("name"), wxEmptyString);
    // The type comes from the name alone, so an entry with another extension is turned away before
    // it is unpacked.
    const wxBitmapType type = PictureTypeOf(name);
    if (type == wxBITMAP_TYPE_INVALID) return nullptr;
    return LoadImage(name, type, encoded);
}

// Returns the picture's encoded bytes after checking what their header claims; pixels are decoded
// only where the header leaves the size open.
CZipCatalogue::Bytes CZipCatalogue::ReadPicture(const wxXmlNode* node, const wxString& childName) {
    const wxXmlNode* child = FindXmlChild(node, childName);
    if (!child) return nullptr;
    const wxString name = child->GetAttribute(wxS("name"), wxEmptyString);
    if (PictureTypeOf(name) == wxBITMAP_TYPE_INVALID) return nullptr;
    Bytes bytes = ReadEntry(name, MaxImageBytes);
    if (!bytes) return nullptr;
    if (ClaimsTooMuch(bytes->data(), bytes->size())) {
        LogUnreadable(name, "picture too large or malformed");
        return nullptr;
    }
    // Bytes of no picture kind, or whose header gives no size, are tried now (the rare header
    // without a size is decoded again by its element); only a sized header waits for its pixels.
    if (DetectImageKind(bytes->data(), bytes->size()) == EncodedImageKind::Unknown ||
        (!ClaimedSize(bytes->data(), bytes->size()) &&
         !DecodePicture(bytes->data(), bytes->size(), 0).IsOk())) {
        LogUnreadable(name, "cannot be decoded");
        return nullptr;
    }
    return bytes;
}

// Defers unpacking: the result refers to the entry in the kept package, and its bytes are not read
// here. It falls back to PictureReadNow when there is no kept package, the entry is missing, of
// another type, too large or already unpacked, or m_kept has no match for it.
CPictureBytes CZipCatalogue::PictureOnNeed(const wxXmlNode* node, const wxString& childName) {
    const wxXmlNode* child = FindXmlChild(node, childName);
    if (!child) return {};
    const wxString name = child->GetAttribute(wxS("name"), wxEmptyString);
    const wxZipEntry* found = m_kept ? FindEntry(name) : nullptr;
    if (!found || PictureTypeOf(name) == wxBITMAP_TYPE_INVALID)
        return PictureReadNow(node, childName);
    const wxString key = NormalizeName(name);
    const auto known = m_onNeed.find(key);
    if (known != m_onNeed.end()) return CPictureBytes(known->second);
    const wxFileOffset declared = found->GetSize();
    std::shared_ptr<const CPackageEntry> entry;
    if (declared >= 0 && static_cast<std::uint64_t>(declared) <= MaxImageBytes &&
        !m_read.count(key))
        entry = CPackageEntry::Find(m_kept, *found);
    if (!entry) return PictureReadNow(node, childName);
    // Charged now although nothing is unpacked yet, so that the package's total covers deferred
    // pictures too. Later requests for the key are answered from m_onNeed and not charged again.
    Spend(static_cast<std::uint64_t>(declared));
    m_onNeed.emplace(key, entry);
    return CPictureBytes(entry);
}

// Asks for a private copy of every entry handed out by PictureOnNeed so far, so it belongs after
// the pictures have been loaded. Failure is not fatal: it is logged, and the pictures go on being
// read from the file itself.
bool CZipCatalogue::KeepEntriesPrivately() {
    std::vector<std::shared_ptr<const CPackageEntry>> entries;
    for (const auto& [name, entry] : m_onNeed) entries.push_back(entry);
    if (CPackageEntry::KeepPrivately(entries)) return true;
    if (tolv::ILogManager::global) {
        tolv::ILogManager::global->warning(
            tolv::String("jek"),
            FromWxString(wxS("Pictures of '") + m_source +
                         wxS("' read from the file itself: no copy of them could be made")));
    }
    return false;
}

// Tries the picture first. When that fails and the package is kept, it returns the intact bytes
// that show no picture, or else a marker with the reason for the damage, so that the entry is not
// mistaken for an absent one.
CPictureBytes CZipCatalogue::PictureReadNow(const wxXmlNode* node, const wxString& childName) {
    if (Bytes bytes = ReadPicture(node, childName)) return CPictureBytes(std::move(bytes));
    if (!m_kept) return {};
    const wxString key = NormalizeName(NamedEntry(node, childName));
    // Bytes read whole and intact that show no picture are the file's all the same.
    const auto read = m_read.find(key);
    // The second test is needed because m_read also holds null for entries that failed to unpack.
    if (read != m_read.end() && read->second) return CPictureBytes(read->second);
    const auto damaged = m_damaged.find(key);
    if (damaged == m_damaged.end()) return {};
    return CPictureBytes::Unreadable(damaged->first, m_source, damaged->second);
}

namespace {

// The picture of the bytes at exactly the target size, when they are of the kind the entry's name
// gives; a JPEG is reduced while it decodes, never made at its own size.
wxImage DecodeToSize(const std::uint8_t* data, std::size_t size, wxBitmapType type,
                     const wxSize& target) {
    // The content decides, not the name: a PNG stored as "a.jpg" gives an invalid image, which the
    // caller reports as undecodable.
    const EncodedImageKind kind = DetectImageKind(data, size);
    const bool named = (type == wxBITMAP_TYPE_JPEG && kind == EncodedImageKind::Jpeg) ||
                       (type == wxBITMAP_TYPE_PNG && kind == EncodedImageKind::Png) ||
                       (type == wxBITMAP_TYPE_BMP && kind == EncodedImageKind::Bmp);
    return named ? DecodePictureSized(data, size, target) : wxImage();
}

}  // namespace

// Loads a picture whose sides, as its header claims them, are at most maxSide, scaled to size when
// both sides of that are positive. The result is not kept in the bitmap cache. refused is written
// only when maxSide is what turned the picture down.
std::unique_ptr<wxBitmap> CZipCatalogue::LoadBoundedBitmap(const wxXmlNode* node,
                                                           const wxString& childName, int maxSide,
                                                           const wxSize& size, wxSize* refused) {
    const wxXmlNode* child = FindXmlChild(node, childName);
    if (!child) return nullptr;
    const wxString name = child->GetAttribute(wxS("name"), wxEmptyString);
    const wxBitmapType type = PictureTypeOf(name);
    if (type == wxBITMAP_TYPE_INVALID) return nullptr;
    const Bytes bytes = ReadEntry(name, MaxImageBytes);
    if (!bytes) return nullptr;
    const std::optional<wxSize> claimed = ClaimedSize(bytes->data(), bytes->size());
    if (!claimed || ClaimsTooMuch(bytes->data(), bytes->size())) {
        LogUnreadable(name, "picture too large or malformed");
        return nullptr;
    }
    // Judged from the header, before any pixels are made: with maxSide 512 a picture of 600 by 100
    // is refused, and one of 512 by 512 passes.
    if (claimed->x > maxSide || claimed->y > maxSide) {
        if (refused) *refused = *claimed;
        return nullptr;
    }
    if (size.x <= 0 || size.y <= 0) {
        // No target size means the picture's own size. Decode asks for the bytes again, but they
        // come from m_read.
        const std::optional<wxImage> whole = Decode(name, type, nullptr);
        return whole ? std::make_unique<wxBitmap>(*whole) : nullptr;
    }
    const wxImage image = DecodeToSize(bytes->data(), bytes->size(), type, size);
    if (!image.IsOk()) {
        LogUnreadable(name, "cannot be decoded");
        return nullptr;
    }
    return std::make_unique<wxBitmap>(image);
}

// On a hit in a picture cache the pixels are at hand but the encoded bytes are not, so they are
// taken from ReadEntry. The output is left untouched when they cannot be read.
void CZipCatalogue::CopyEncoded(const wxString& name, std::vector<std::uint8_t>* encoded) {
    if (!encoded) return;
    const Bytes bytes = ReadEntry(name, MaxImageBytes);
    if (bytes) *encoded = *bytes;
}

std::unique_ptr<wxBitmap> CZipCatalogue::LoadImage(const wxString& name, wxBitmapType type,
                                                   std::vector<std::uint8_t>* encoded) {
    // The type is part of the key, so one entry asked for as two types is decoded for each.
    // Failures are not kept here and are tried again at the next request.
    const auto key = std::make_pair(NormalizeName(name), static_cast<int>(type));
    const auto known = m_bitmaps.find(key);
    if (known != m_bitmaps.end()) {
        CopyEncoded(name, encoded);
        return std::make_unique<wxBitmap>(known->second);
    }
    const std::optional<wxImage> image = Decode(name, type, encoded);
    if (!image) return nullptr;
    const wxBitmap& bitmap = m_bitmaps.emplace(key, wxBitmap(*image)).first->second;
    return std::make_unique<wxBitmap>(bitmap);
}

// Like LoadImage but for images, with a cache of its own: an entry asked for in both forms is
// decoded once for each.
std::optional<wxImage> CZipCatalogue::DecodeImage(const wxString& name, wxBitmapType type,
                                                  std::vector<std::uint8_t>* encoded) {
    const auto key = std::make_pair(NormalizeName(name), static_cast<int>(type));
    const auto known = m_images.find(key);
    if (known != m_images.end()) {
        CopyEncoded(name, encoded);
        return known->second;
    }
    std::optional<wxImage> image = Decode(name, type, encoded);
    if (image) m_images.emplace(key, *image);
    return image;
}

std::optional<wxImage> CZipCatalogue::Decode(const wxString& name, wxBitmapType type,
                                             std::vector<std::uint8_t>* encoded) {
    const Bytes bytes = ReadEntry(name, MaxImageBytes);
    if (!bytes) return std::nullopt;
    // The header is checked before LoadFile, which would otherwise set aside memory for whatever
    // size it claims.
    if (ClaimsTooMuch(bytes->data(), bytes->size())) {
        LogUnreadable(name, "picture too large or malformed");
        return std::nullopt;
    }
    // wxImage can load a type only once a handler for it is registered, so this must come before
    // LoadFile.
    EnsureImageHandler(type);
    wxLogNull quiet;
    wxMemoryInputStream in(bytes->data(), bytes->size());
    wxImage image;
    if (!image.LoadFile(in, type) || !image.IsOk()) {
        LogUnreadable(name, "cannot be decoded");
        return std::nullopt;
    }
    // Filled only after decoding has succeeded, so a caller never gets the bytes of a picture that
    // failed.
    if (encoded) *encoded = *bytes;
    return image;
}

}  // namespace jek
