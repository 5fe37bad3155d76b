// The limits an open of a package holds it to (CZipCatalogue's), counted where a package is written
// and where a command makes a design's texts grow, so that every package the program writes opens
// again: entries and bytes, and what costs memory whatever its bytes (the texts' paragraphs and
// runs, the tables' cells, the XML's elements and attributes). Past a limit the writer or the
// command stops with a CPackageLimitError whose message names what passed which limit, and where: a
// text by its first words, and the design being counted when the caller names it.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <set>
#include <string>
#include <unordered_set>

#include "model/RichTextCounts.h"
#include "model/SharedRichText.h"
#include "wxutil/WXError.h"

class wxRichTextBuffer;
class wxXmlNode;

namespace jek {

class CGraphicContainer;
class CGraphicElement;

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

// The entries of one package, added in the order they are written, as an open counts them: each
// Add throws CPackageLimitError once the package passes a limit.
class CPackageBudget {
public:
    // The design whose entries are added next, named in the errors ("Jewel Case Front"); empty
    // for none.
    void SetPlace(const wxString& design) { m_place = design; }
    const wxString& GetPlace() const { return m_place; }

    // A text entry of that many bytes, whose document has those paragraphs and runs
    // (RichTextEntryCounts); the text names it in the error.
    void AddText(std::uint64_t bytes, const wxRichTextBuffer& text, const CRichTextCounts& counts);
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
                             const wxRichTextBuffer* text = nullptr,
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

// The document a package holds for the text: the bytes it was read from while it is unchanged,
// else what the rich-text writer makes of it.
CSharedRichText::Bytes RichTextEntry(const CSharedRichText& text);
CSharedRichText::Bytes RichTextEntry(const wxRichTextBuffer& text);
// Its size, without holding the document.
std::uint64_t RichTextEntrySize(const CSharedRichText& text);
// Its paragraphs and runs, as an open counts them: the bytes read's as the open that read them
// counted them, else those of what the writer makes (CountRichText).
CRichTextCounts RichTextEntryCounts(const CSharedRichText& text);

// The texts of designs as a package holds them: each once however many elements share it, and a
// table's new cell text of the same document as another cell's counted before not again, at the
// size of its entry. Each Add
// throws CPackageLimitError once they pass what a package may hold.
class CPackageTexts {
public:
    // A table's cells count too.
    void Add(const CGraphicElement& element);
    // Every element of the container, in order; the errors name the design when a name is given.
    void Add(const CGraphicContainer& design, const wxString& name = wxString());

private:
    CPackageBudget m_budget;
    std::set<const void*> m_counted;
    // The documents of the new cell texts counted.
    std::unordered_set<std::string> m_documents;
};

}  // namespace jek
