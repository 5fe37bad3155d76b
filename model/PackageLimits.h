// The limits an open of a package holds it to (CZipCatalogue's), counted where a package is written
// and where a command makes a design's texts grow, so that every package the program writes opens
// again. Past a limit the writer or the command stops with a CPackageLimitError whose message
// names what passed which limit; a text is named by its first words.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <set>

#include "model/SharedRichText.h"
#include "wxutil/WXError.h"

class wxRichTextBuffer;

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

// The limit of how many texts, table cells and pictures one package holds, in the words of
// CPackageLimitError::GetLimit.
wxString PackageEntriesLimit();

// The entries of one package, added in the order they are written, as an open counts them: each
// Add throws CPackageLimitError once the package passes a limit.
class CPackageBudget {
public:
    // A text entry of that many bytes; the text names it in the error.
    void AddText(std::uint64_t bytes, const wxRichTextBuffer& text);
    // A picture entry of that many bytes.
    void AddPicture(std::uint64_t bytes);
    // The package's XML entry of that name, written last.
    void AddXml(std::uint64_t bytes, const wxString& entry);

private:
    // One more entry besides the XML.
    void AddEntry(std::uint64_t bytes);
    // Unpacked bytes of the whole package.
    void AddBytes(std::uint64_t bytes);

    std::uint64_t m_entries = 0;
    std::uint64_t m_textBytes = 0;
    std::uint64_t m_bytes = 0;
};

// The document a package holds for the text: the bytes it was read from while it is unchanged,
// else what the rich-text writer makes of it.
CSharedRichText::Bytes RichTextEntry(const CSharedRichText& text);
CSharedRichText::Bytes RichTextEntry(const wxRichTextBuffer& text);
// Its size, without holding the document.
std::uint64_t RichTextEntrySize(const CSharedRichText& text);

// The texts of designs as a package holds them: each once however many elements share it, at the
// size of its entry. Each Add throws CPackageLimitError once they pass what a package may hold.
class CPackageTexts {
public:
    void Add(const CGraphicElement& element);
    // Every element of the container, in order.
    void Add(const CGraphicContainer& design);

private:
    CPackageBudget m_budget;
    std::set<const void*> m_counted;
};

}  // namespace jek
