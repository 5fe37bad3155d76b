// The limits an open of a package holds it to (CZipCatalogue's), counted where a package is written
// and where a command makes a design's texts grow, so that every package the program writes opens
// again: entries and bytes, and what costs memory whatever its bytes (the texts' paragraphs and
// runs, the tables' cells, the XML's elements and attributes). Past a limit the writer or the
// command stops with a CPackageLimitError whose message names what passed which limit, and where: a
// text by its first words, and the design being counted when the caller names it.
#pragma once

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/core/Object.h"
#include "model/RichTextCounts.h"
#include "model/SharedRichText.h"
#include "wxutil/WXError.h"

class wxRichTextBuffer;
class wxXmlNode;

namespace jek {

class CGraphicContainer;
class CGraphicElement;
class CZipResources;

class CPackageLimitError : public wxutil::CWXError {
public:
    using CWXError::CWXError;
    // Also the limit passed, in words that follow "more than" ("8 MiB of texts in one file"):
    // what names the limit where the whole message would name the wrong thing.
    CPackageLimitError(const wxString& message, const wxString& limit)
        : CWXError(message), m_limit(limit) {}
    // Empty when not given.
    const wxString& GetLimit() const { return m_limit; }

private:
    wxString m_limit;
};

// The limit of how many table cells one package holds, in the words of
// CPackageLimitError::GetLimit.
wxString PackageCellsLimit();
// The limit of the bytes of the texts one package holds, in the same words.
wxString PackageTextsLimit();
// The limit of how many cells one table holds, in the same words.
wxString PackageTableCellsLimit();

// Refuses, as CPackageBudget::AddText does, a plain text of that many bytes in UTF-8 (named by its
// first characters) that would pass what one text may take: the text's entry in a package holds
// at least its characters' bytes. Nothing where it would not; such a text is counted whole once
// it is made. Asked before a text is made of bytes from outside, which take several times their
// size as a text.
void CheckPlainTextBytes(std::uint64_t bytes, const wxString& start);
// Refuses, as CPackageBudget::AddPicture does, a picture of that many bytes that would pass what
// one picture may take; nothing where it would not.
void CheckPictureBytes(std::uint64_t bytes);

// The entries of one package, added in the order they are written, as an open counts them: each
// Add throws CPackageLimitError once the package passes a limit.
class CPackageBudget {
public:
    // The design whose entries are added next, named in the errors ("Jewel Case Front"); empty
    // for none.
    void SetPlace(const wxString& design) { m_place = design; }
    const wxString& GetPlace() const { return m_place; }
    // The bytes of the texts added so far.
    std::uint64_t GetTextBytes() const { return m_textBytes; }

    // A text entry of that many bytes, whose document has those paragraphs and runs
    // (RichTextEntryCounts); the text names it in the error.
    void AddText(std::uint64_t bytes, const wxRichTextBuffer& text, const CRichTextCounts& counts);
    // The same for a text not made yet, named by its plain text.
    void AddText(std::uint64_t bytes, const wxString& plain, const CRichTextCounts& counts);
    // A picture entry of that many bytes.
    void AddPicture(std::uint64_t bytes);
    // A table of that many cells (rows times columns), before its texts are added.
    void AddCells(std::uint64_t cells);
    // A part of the package's XML just written (the node of an element, or of what is given:
    // "the 5000 items of the data page"): the elements and attributes written before it and in
    // it, in the order an open reads them, counted as an open counts them (XmlElementNodes).
    // Past the limit the error names the part, where the XML passes it; the XML is written in
    // document order, each part right after it is written, so that nothing is counted twice.
    void AddXmlNodes(const wxXmlNode& part, const CGraphicElement& element);
    void AddXmlNodes(const wxXmlNode& part, const wxString& what);
    // The package's XML entry of that name, written last: its bytes and all its elements and
    // attributes (CountXmlNodes), as an open counts them.
    void AddXml(std::uint64_t bytes, const wxString& entry, std::uint64_t nodes);

private:
    // AddText's, the text's name made only for an error.
    void AddNamedText(std::uint64_t bytes, const std::function<wxString()>& name,
                      const CRichTextCounts& counts);
    // One more entry besides the XML.
    void AddEntry(std::uint64_t bytes);
    // The elements and attributes from the node after the last counted (the document's first at
    // the start) to the part's last.
    std::uint64_t CountXmlUpTo(const wxXmlNode& part);
    // Past the elements and attributes an open reads, with the part named.
    [[noreturn]] void RefuseXmlNodes(const wxString& what) const;
    // Unpacked bytes of the whole package.
    void AddBytes(std::uint64_t bytes);
    // The message with the limit in its "%LIMIT%", the text (when given) in "%TEXT%" and the
    // place in "%WHERE%" (" in the design "..."") or "%PASSEDIN%" (" (passed in the design
    // "...")"), thrown.
    // The error names the limit alone in the words of `passed`, with the limit in its
    // "%LIMIT%" (CPackageLimitError::GetLimit).
    // The text's name, when given, goes into "%TEXT%", else what is given into "%WHAT%".
    [[noreturn]] void Refuse(const wxString& message, const wxString& limit, const wxString& passed,
                             const std::function<wxString()>& text = {},
                             const wxString& what = wxString()) const;

    wxString m_place;
    std::uint64_t m_entries = 0;
    std::uint64_t m_textBytes = 0;
    std::uint64_t m_paragraphs = 0;
    std::uint64_t m_runs = 0;
    std::uint64_t m_cells = 0;
    std::uint64_t m_bytes = 0;
    std::uint64_t m_xmlNodes = 0;
    // The last node of the XML counted.
    const wxXmlNode* m_xmlCounted = nullptr;
};

// What a text's entry in a package takes: the document a package holds for the text (the bytes it
// was read from while it is unchanged, else what the rich-text writer makes of it), its
// paragraphs and runs as an open counts them, and a hash of the document.
struct CTextEntry {
    CSharedRichText::Bytes document;
    CRichTextCounts counts;
    std::size_t hash = 0;
};

// Text entries by their documents: entries of the same document are one.
struct CSameTextDocument {
    std::size_t operator()(const std::shared_ptr<const CTextEntry>& entry) const {
        return entry->hash;
    }
    bool operator()(const std::shared_ptr<const CTextEntry>& a,
                    const std::shared_ptr<const CTextEntry>& b) const {
        return a->hash == b->hash && *a->document == *b->document;
    }
};

// The entry of a text that is not empty, worked out once for each version of the text: kept with
// the text until a holder changes it (CSharedRichText::KeepEntry), so that the checks of a
// package's limits and its saves write and count only the texts changed since.
std::shared_ptr<const CTextEntry> TextEntryOf(const CSharedRichText& text);
// The entry of that document, whose paragraphs and runs are those counts, with its hash.
std::shared_ptr<const CTextEntry> NewTextEntry(CSharedRichText::Bytes document,
                                               const CRichTextCounts& counts);

// The document a package holds for the text: the bytes it was read from while it is unchanged,
// else what the rich-text writer makes of it (TextEntryOf's).
CSharedRichText::Bytes RichTextEntry(const CSharedRichText& text);
CSharedRichText::Bytes RichTextEntry(const wxRichTextBuffer& text);
// Its size.
std::uint64_t RichTextEntrySize(const CSharedRichText& text);
// Its paragraphs and runs, as an open counts them: the bytes read's as the open that read them
// counted them, else those of what the writer makes (CountRichText) (TextEntryOf's).
CRichTextCounts RichTextEntryCounts(const CSharedRichText& text);

// Elements a command is about to add to a design, counted on top of a package's texts before
// anything is made, so that a command a save could not write is refused without being tried:
// new elements no design holds, or copies to be made of elements of the design through the
// clipboard's package (their tables' cells counted again; their texts as texts of their own, but
// a cell's text as its original's document, which the save names again).
struct CPackageAdditions {
    std::vector<const CGraphicElement*> elements;
    bool copies = false;
};

// The texts of designs counted by the save's own writer (CZipResources::NewTextCounting): every
// text entry and byte a save would write of them, without writing or compressing (each text once
// however many elements hold it, a table's cell text once with every cell text of the same
// document, in whatever order and whether read from a file or not), and the tables' cells. Each
// Add throws CPackageLimitError where a save of the same would stop.
class CPackageTexts {
public:
    CPackageTexts();
    ~CPackageTexts();
    CPackageTexts(const CPackageTexts&) = delete;
    CPackageTexts& operator=(const CPackageTexts&) = delete;

    // A table's cells count too.
    void Add(const CGraphicElement& element);
    // Every element of the container, in order; the errors name the design when a name is given.
    void Add(const CGraphicContainer& design, const wxString& name = wxString());
    // The elements, in order; copies as CPackageAdditions says.
    void Add(const CPackageAdditions& added);
    // The design whose texts are added next (AddNewCellText's), named in the errors; empty for
    // none.
    void SetDesign(const wxString& name);
    // A table's new cell text not made yet, by the entry a save would write for it (its plain
    // text names it in the errors): counted as the save counts it.
    void AddNewCellText(const std::shared_ptr<const CTextEntry>& entry, const wxString& plain);
    // The bytes of the texts counted so far.
    std::uint64_t GetTextBytes() const;

private:
    // The element's cells and texts, as a copy of it to be made when copy is set.
    void Add(const CGraphicElement& element, bool copy);

    tolv::P<CZipResources> m_writer;
};

}  // namespace jek
