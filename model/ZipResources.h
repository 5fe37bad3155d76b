// The writing side of a package: every rich text and picture that an element writer hands over
// goes into the zip stream as the next numbered entry ("text%d.xml", "image%d.png" or
// "image%d.jpg", one sequence for both), and the element's XML gets a child that names it.
// Pictures are stored as they are encoded, the XML deflated at the stream's level. A picture read
// from an entry of a kept package is written once however many elements name that entry, and the
// store remembers what it wrote for each such entry, so that the entries can read the new file
// once it is in place (PackageFile.h). A text shared by several elements is written once too, as
// the bytes it was read from while it is unchanged (SharedRichText.h), and a table's cell text
// whose document is the same byte for byte as another cell's names that entry, in whatever order
// and whether either was read from a file. Every entry is counted against what an open of the
// package reads: one past a limit throws CPackageLimitError before it is written
// (PackageLimits.h). The checks of a package's texts count with the same store, writing nothing
// (NewTextCounting), so that a count and a save cannot differ.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/core/Object.h"
#include "model/IdGenerator.h"
#include "model/PackageEntry.h"
#include "model/PackageLimits.h"
#include "model/SharedRichText.h"
#include "model/ZipStore.h"

class wxRichTextBuffer;
class wxXmlNode;

namespace jek {

// The entry written for a picture read from a package entry: its name, unpacked size and checksum.
struct CWrittenEntry {
    std::shared_ptr<const CPackageEntry> source;
    wxString name;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};
using WrittenEntries = std::map<const CPackageEntry*, CWrittenEntry>;

class CZipResources : public tolv::CObject {
public:
    // The stream stays the caller's: it makes it, closes it and deletes it.
    explicit CZipResources(wxZipOutputStream* stream);
    static tolv::P<CZipResources> NewInstance(wxZipOutputStream* stream);
    // A store that writes nothing: every text and picture handed to it is only named in a child
    // of its node, by the name a save gives its entry (a picture's extension as ".png": every
    // extension has three letters), the entries numbered from firstEntry, so that the XML comes
    // out with the elements, attributes and bytes a save writes. A text or picture whose entry a
    // save writes once is named once. Its budget counts the tables' cells and the XML, not the
    // entries. No picture is read or encoded for it.
    static tolv::P<CZipResources> NewCounting(std::uint64_t firstEntry = 0);
    // A store that writes nothing and counts every text entry a save writes, its bytes,
    // paragraphs and runs, in its budget as the save does: what the checks of a package's texts
    // count with (CPackageTexts). A node may be null: nothing is named then.
    static tolv::P<CZipResources> NewTextCounting();
    bool IsCounting() const { return m_stream == nullptr; }
    // The entries a counting store has named so far.
    std::uint64_t GetCountedEntries() const { return m_countedEntries; }

    // Writes the buffer as rich-text XML and names the entry in a new last child of node.
    void AddRichText(wxXmlNode* node, const wxString& childName, const wxRichTextBuffer& buffer);
    // The same for a text elements may share: its entry is written once (RichTextEntry), and every
    // later holder of the same text names that entry. A text that could not be read from its
    // package throws wxutil::CWXError naming its entry, its file and the reason.
    // With byDocument (a table's cell text), a text whose document is the same byte for byte as
    // another written by document names that entry, whichever was written first and whether or
    // not either was read from a file: the cells of tables filled from one content hold the same
    // texts over and over, and an open then makes each of them once.
    void AddRichText(wxXmlNode* node, const wxString& childName, const CSharedRichText& text,
                     bool byDocument = false);
    // Counts the text of a copy to be made through the clipboard's package: a cell text
    // (byDocument) as its original's document, any other as a text of its own, once however many
    // copies share it. Only of a counting store.
    void AddRichTextCopy(const CSharedRichText& text, bool byDocument);
    // A table's new cell text not made yet, by the entry a save would write for it, named in the
    // errors by its plain text: counted, and named in a child of node when given, as AddRichText
    // by document would the text once made. Only of a counting store.
    void AddTextEntry(wxXmlNode* node, const wxString& childName,
                      const std::shared_ptr<const CTextEntry>& entry, const wxString& plain);
    // Encodes the bitmap: as PNG when every image goes as PNG or the bitmap has an alpha
    // channel or a mask, as JPEG otherwise.
    void AddBitmap(const wxBitmap& bitmap, wxXmlNode* node, const wxString& childName);
    // Writes the PNG or JPEG bytes the bitmap was decoded from as they are, so that a picture
    // kept unchanged never loses quality from saving; bytes of another kind, and JPEG bytes when
    // every image goes as PNG, are ignored and the bitmap is encoded.
    void AddBitmap(const wxBitmap& bitmap, wxXmlNode* node, const wxString& childName,
                   const std::vector<std::uint8_t>& encoded);
    // The same for the bytes read from source; when that is a package entry, what is written for
    // it is remembered (GetWrittenEntries).
    void AddBitmap(const wxBitmap& bitmap, wxXmlNode* node, const wxString& childName,
                   const std::vector<std::uint8_t>& encoded, const CPictureBytes& source);
    // Writes the bytes as they are, whatever kinds the store keeps otherwise, named by their kind
    // ("png" for bytes of no picture kind, which an open reads as a picture again): a picture
    // that cannot be decoded has nothing else to be written as. What is written for a package
    // entry is remembered as AddBitmap does.
    void AddUnchanged(wxXmlNode* node, const wxString& childName,
                      const std::vector<std::uint8_t>& encoded, const CPictureBytes& source);
    // When the source is a package entry already written in this store: names that entry written
    // in a new last child of node (true), so that the picture is neither read nor written again.
    // A counting store names every picture so, whatever its source, a new entry where a save
    // writes one.
    bool AddWrittenBefore(const CPictureBytes& source, wxXmlNode* node, const wxString& childName);
    // For each package entry a picture was read from, the entry written for it.
    const WrittenEntries& GetWrittenEntries() const { return m_written; }

    // The entries written so far, as an open counts them; the package writer adds its XML.
    CPackageBudget& GetBudget() { return m_budget; }

    // Lossless packages (themes) set it right after making the store.
    void SetAllImagesAsPng(bool allAsPng) { m_allImagesAsPng = allAsPng; }
    bool GetAllImagesAsPng() const { return m_allImagesAsPng; }

protected:
    ~CZipResources() override;

private:
    // The texts named, by identity, with their entries' names; held, so that no identity is
    // taken by another text while the store lives.
    using HeldTexts = std::unordered_map<const void*, std::pair<CSharedRichText, wxString>>;
    // The name of the text's entry: the one named for it before in held, else the entry by
    // document (PutDocumentEntry) or a new one.
    wxString NameText(const CSharedRichText& text, bool byDocument, HeldTexts& held);
    // The entry written before by document of the same document, else a new one.
    wxString PutDocumentEntry(const std::shared_ptr<const CTextEntry>& entry,
                              const wxRichTextBuffer* text, const wxString& plain = wxString());
    // A new entry of the document, counted in the budget and written; its name. The errors name
    // the text, else the plain text.
    wxString PutTextEntry(const CTextEntry& entry, const wxRichTextBuffer* text,
                          const wxString& plain = wxString());
    // Remembers what was written for the source, when that is a package entry.
    void Remember(const CPictureBytes& source, const wxString& name,
                  const std::vector<std::uint8_t>& written);
    // A counting store's name of its next entry, of that kind ("text" or "image").
    wxString CountedName(bool text);
    // A counting store's child naming the picture read from the source: the entry of a package
    // entry named before, else a new one.
    void AddCountedPicture(const CPictureBytes& source, wxXmlNode* node, const wxString& childName);
    // The entry's name.
    wxString PutImage(const std::vector<std::uint8_t>& bytes, const char* extension,
                      wxXmlNode* node, const wxString& childName);
    // Writes the bytes when they may go as they are, otherwise the bitmap encoded (those bytes
    // into encodedAnew when given); the entry's name.
    wxString PutPicture(const wxBitmap& bitmap, wxXmlNode* node, const wxString& childName,
                        const std::vector<std::uint8_t>& encoded,
                        std::optional<std::vector<std::uint8_t>>* encodedAnew);
    // The bitmap's bytes as PNG or JPEG (AddBitmap without bytes), with their extension.
    std::vector<std::uint8_t> Encode(const wxBitmap& bitmap, const char*& extension) const;

    wxZipOutputStream* m_stream;
    tolv::P<CIdGenerator> m_ids;
    bool m_allImagesAsPng = false;
    WrittenEntries m_written;
    HeldTexts m_texts;
    // Of a counting store: the texts of copies to be made, by their originals' identities.
    HeldTexts m_copies;
    // The names of the text entries written by document, by their documents.
    std::unordered_map<std::shared_ptr<const CTextEntry>, wxString, CSameTextDocument,
                       CSameTextDocument>
        m_documents;
    CPackageBudget m_budget;
    // Of a counting store: whether its budget counts the text entries (NewTextCounting).
    bool m_countsTexts = false;
    std::uint64_t m_countedEntries = 0;
    // Of a counting store: the names of the package entries of the pictures named.
    std::map<std::shared_ptr<const CPackageEntry>, wxString> m_countedPictures;
};

}  // namespace jek
