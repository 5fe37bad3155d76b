// The reading side of a package: finds entries by name and gives back new rich-text buffers and
// bitmaps from the entries an element's XML names. Entry names are only looked up, never used as
// paths. Every entry is read in full and checked against its declared size and checksum before
// anything is made of it; what fails is a null answer and a line in the log, and the entries
// read after it are read as if it had never been. Given the package file to keep open, the
// catalogue hands out picture entries to be read (and checked) when they are first needed.
//
// An entry is read once per load however many elements name it: its bytes, and the picture or
// rich text made from them, are shared (bitmaps share their pixels; elements share one rich-text
// buffer until one of them changes its text, see SharedRichText.h). The bytes the load unpacks
// count towards the package's total, and its texts' bytes towards a smaller total of their own
// (a text costs many times its bytes in memory), and what costs memory whatever its bytes (the
// texts' paragraphs and runs, the tables' cells) is counted too; past any limit the load stops with
// an error naming the package, what grew and the limit.
#pragma once

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/core/Object.h"
#include "model/PackageEntry.h"
#include "model/RichTextXMLHandler.h"
#include "model/SharedRichText.h"
#include "model/XmlLoad.h"
#include "model/ZipStore.h"

class wxRichTextBuffer;
class wxXmlNode;
class wxZipEntry;

namespace jek {

class CZipCatalogue : public tolv::CObject {
public:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    // The stream stays the caller's; it must be able to go back to earlier entries (a file).
    // The source names the package in errors: a path, or what the bytes came from.
    explicit CZipCatalogue(wxZipInputStream* stream, const wxString& source = wxString());
    static tolv::P<CZipCatalogue> NewInstance(wxZipInputStream* stream,
                                              const wxString& source = wxString());

    // Unpacked bytes one load may hand out; MaxPackageBytes unless set otherwise.
    void SetTotalLimit(std::uint64_t limit) { m_totalLimit = limit; }

    // The entry of that name, or null. The first call reads the archive's entry list.
    const wxZipEntry* FindEntry(const wxString& name);

    // A new buffer read from the entry that the child of that name names, or null. A damaged
    // document still gives a buffer, empty or partly filled. An entry that unpacks to more than
    // MaxRichTextBytes throws wxutil::CWXError naming it and the limit, and one that takes the
    // load's texts past MaxPackageTextBytes throws naming the package and that limit, before it is
    // unpacked.
    std::unique_ptr<wxRichTextBuffer> LoadRichText(const wxXmlNode* node,
                                                   const wxString& childName);
    // The same text as a buffer shared with every holder loaded from the same entry while one
    // of them still holds it, keeping the entry's bytes as its source; empty where LoadRichText
    // gives null, except that with a kept package (one opened to be changed and written back) an
    // entry that cannot be read whole (damaged, cut short, or declaring another size than it
    // unpacks to) comes back unreadable, so that a save stops rather than lose it.
    CSharedRichText LoadSharedRichText(const wxXmlNode* node, const wxString& childName);
    // When the child names an entry the archive does not hold: one log line naming it, and true.
    bool LogMissingAttachment(const wxXmlNode* node, const wxString& childName);
    // A new bitmap from the entry the child names, by the name's extension ("png", "jpg", "bmp"
    // in any letter case), or null. When encoded is given it receives the entry's bytes.
    std::unique_ptr<wxBitmap> LoadBitmap(const wxXmlNode* node, const wxString& childName,
                                         std::vector<std::uint8_t>* encoded = nullptr);
    // LoadBitmap's picture, refused before anything is decoded when its header claims more than
    // maxSide pixels on a side (refused then receives the claimed size). With a size given it
    // comes at exactly that size and is never held at its own: a JPEG is reduced by its decoder
    // while decoding, another kind is decoded, scaled and let go at once. Not shared with the
    // catalogue's other bitmaps.
    std::unique_ptr<wxBitmap> LoadBoundedBitmap(const wxXmlNode* node, const wxString& childName,
                                                int maxSide, const wxSize& size, wxSize* refused);
    // The bytes of the picture entry the child names (by the name's extension, as LoadBitmap),
    // shared with every other reader of the entry, for decoding when the picture is first
    // needed; null when the entry is missing, damaged, of another kind or claims too large a
    // picture (with a log line).
    Bytes ReadPicture(const wxXmlNode* node, const wxString& childName);
    // The package file this catalogue reads, kept open for reading pictures when they are first
    // needed (PictureOnNeed); without it every picture is read at once.
    void KeepPackage(std::shared_ptr<const CKeptPackage> package) { m_kept = std::move(package); }
    // Once the load is done: the entries handed out to be read on need read from a copy of their
    // data that is the program's own from now on (CPackageEntry::KeepPrivately), whatever happens
    // to the package file. False, with a log line, when no copy could be made; they then read
    // the kept package file.
    bool KeepEntriesPrivately();
    // The picture entry the child names, as ReadPicture checks it: with a kept package, the entry
    // itself, its bytes read and checked when first needed (its declared size counts towards the
    // load's total now); otherwise, or when the entry cannot be read by offsets, its bytes now.
    // Empty where ReadPicture gives null, except that with a kept package nothing named by a
    // picture's name is left out: bytes read intact that ReadPicture refuses come back as they
    // are, and an entry whose bytes cannot be read (damaged, cut short, or declaring more than
    // MaxImageBytes) comes back unreadable, so that a save writes the one back and stops rather
    // than lose the other.
    CPictureBytes PictureOnNeed(const wxXmlNode* node, const wxString& childName);
    // A new bitmap at the screen's depth decoded from the entry, or null.
    std::unique_ptr<wxBitmap> LoadImage(const wxString& name, wxBitmapType type,
                                        std::vector<std::uint8_t>* encoded = nullptr);
    // The decoding step of LoadImage, which needs no display.
    std::optional<wxImage> DecodeImage(const wxString& name, wxBitmapType type,
                                       std::vector<std::uint8_t>* encoded = nullptr);

    // The entry's bytes when it holds at most limit bytes, exactly as many as it declares, and
    // they match its checksum; otherwise null (and a log line). Throws wxutil::CWXError naming
    // the package when the bytes would take the load past its total.
    Bytes ReadEntry(const wxString& name, std::size_t limit);

    // A requested name in the archive's form: backslashes become slashes; leading "/" and "./"
    // and a trailing "/" go; "." and ".." become empty.
    static wxString NormalizeName(const wxString& name);

    // Adds the cells of one more table to those of the tables the load made; throws
    // wxutil::CWXError naming the package and the limit past MaxTableCells for the one table or
    // past MaxPackageCells for them all, before the table's cells are made.
    void SpendOnCells(std::uint64_t cells);

    // The limits below keep what one open makes in memory under 2 GB at the worst, whatever the
    // package (bench/LongContentBench measures the densest packages they let through), while the
    // largest project the program's own commands make from a long disc content opens: tables of
    // contents of 5,000 items on all seven covers of a project, 175,035 cells whose texts (one
    // paragraph and one run each, in the skin's style) come to some 10,600 different documents,
    // an entry each, of 8.8 MiB together, and a project.xml of 28 MB, 1.2 million elements and
    // attributes.
    static constexpr std::size_t MaxEntries = 65535;
    static constexpr std::size_t MaxXmlBytes = XmlLoadLimits().maxBytes;
    // The elements and attributes of the package's XML together.
    static constexpr std::uint64_t MaxXmlNodes = XmlLoadLimits().maxNodes;
    static constexpr std::size_t MaxImageBytes = std::size_t{256} << 20;
    // A rich-text document's unpacked bytes: hundreds of times any cover's text.
    static constexpr std::size_t MaxRichTextBytes = std::size_t{4} << 20;
    // The unpacked bytes of all the texts one load makes (the elements that name one entry
    // share one text, made once).
    static constexpr std::size_t MaxPackageTextBytes = std::size_t{12} << 20;
    // The paragraphs and the runs of all the texts one load makes: the toolkit's buffer takes
    // some 1.6 KiB for a paragraph and as much again for a run, whatever its bytes.
    static constexpr std::uint64_t MaxPackageParagraphs = 150000;
    static constexpr std::uint64_t MaxPackageRuns = 150000;
    // The cells of one table, and of all the tables one load makes.
    static constexpr std::uint64_t MaxTableCells = 1000000;
    static constexpr std::uint64_t MaxPackageCells = 250000;
    // The unpacked bytes one load of a package hands out, shared entries counted once.
    static constexpr std::uint64_t MaxPackageBytes = std::uint64_t{1} << 30;

protected:
    ~CZipCatalogue() override;

private:
    void Fill();
    Bytes ReadFromStream(const wxString& name, const wxZipEntry& found, std::size_t size);
    // Logs the entry as not read and remembers why; null.
    Bytes Unreadable(const wxString& name, const char* reason);
    // PictureOnNeed's answer when the entry is read at once.
    CPictureBytes PictureReadNow(const wxXmlNode* node, const wxString& childName);
    // Adds the bytes to the load's total; throws past it.
    void Spend(std::uint64_t bytes);
    // Adds a text's bytes to those of the texts the load made; throws past their limit.
    void SpendOnText(std::uint64_t bytes);
    // Adds a text's paragraphs and runs to those of the texts the load made; throws naming the
    // entry past their limits.
    void SpendOnTextCounts(const wxString& name, const CRichTextCounts& counts);
    // The error that refuses the package: the message's "%FILENAME%" the package, "%LIMIT%" the
    // limit.
    [[noreturn]] void Refuse(const wxString& message, std::uint64_t limit) const;
    // The entry's bytes into encoded, when given, for a picture decoded before.
    void CopyEncoded(const wxString& name, std::vector<std::uint8_t>* encoded);
    std::optional<wxImage> Decode(const wxString& name, wxBitmapType type,
                                  std::vector<std::uint8_t>* encoded);
    // The normalised name of the entry the child names, or empty.
    static wxString NamedEntry(const wxXmlNode* node, const wxString& childName);
    // The entry's text; source, when given, receives the bytes it was read from, and counts what
    // the load counted of them.
    std::unique_ptr<wxRichTextBuffer> ParseRichText(const wxString& name, Bytes* source = nullptr,
                                                    CRichTextCounts* counts = nullptr);

    wxZipInputStream* m_stream;
    wxString m_source;
    std::map<wxString, std::unique_ptr<wxZipEntry>> m_entries;
    bool m_filled = false;
    // By normalised entry name; a null value for an entry found damaged.
    std::map<wxString, Bytes> m_read;
    // Why each entry found damaged could not be read, by normalised name.
    std::map<wxString, wxString> m_damaged;
    std::map<std::pair<wxString, int>, wxImage> m_images;
    std::map<std::pair<wxString, int>, wxBitmap> m_bitmaps;
    std::map<wxString, CSharedRichText::CWatch> m_texts;
    std::shared_ptr<const CKeptPackage> m_kept;
    // The entries handed out to be read on need, by normalised name.
    std::map<wxString, std::shared_ptr<const CPackageEntry>> m_onNeed;
    std::uint64_t m_totalLimit = MaxPackageBytes;
    std::uint64_t m_total = 0;
    std::uint64_t m_textTotal = 0;
    CRichTextCounts m_textCounts;
    std::uint64_t m_cells = 0;
};

}  // namespace jek
