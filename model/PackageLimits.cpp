#include "model/PackageLimits.h"

#include <wx/richtext/richtextbuffer.h>
#include <wx/stream.h>

#include <vector>

#include "model/GraphicContainer.h"
#include "model/GraphicElement.h"
#include "model/GraphicText.h"
#include "model/RichTextXMLHandler.h"
#include "model/ZipCatalogue.h"
#include "wxutil/Placeholders.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// Texts are named by at most this many characters of their start.
constexpr std::size_t NameLength = 40;

wxString MiB(std::uint64_t bytes) {
    return wxString::Format(wxS("%llu"), static_cast<unsigned long long>(bytes >> 20));
}

// The start of the text's plain text, each line break one blank, cut with an ellipsis.
wxString TextName(const wxRichTextBuffer& text) {
    wxString plain = text.GetTextForRange(text.GetOwnRange());
    if (plain.length() > NameLength) plain = plain.Left(NameLength) + wxString(wxUniChar(0x2026));
    return CGraphicText::NameOfText(plain).Strip(wxString::both);
}

// The message with the limit in its "%LIMIT%", and the value in the other key's place; the
// error also names the limit alone, in the words of `passed` with the limit in its "%LIMIT%".
[[noreturn]] void Refuse(const wxString& message, const wxString& limit, const wxString& passed,
                         const wxString& key = wxString(), const wxString& value = wxString()) {
    const wxString text = SubstKey(message, wxS("LIMIT"), limit);
    throw CPackageLimitError(key.empty() ? text : SubstKey(text, key, value),
                             SubstKey(passed, wxS("LIMIT"), limit));
}

// Appends what is written to the bytes, which grow as a vector does: the rich-text writer hands
// over many small pieces.
class CBytesOutputStream : public wxOutputStream {
public:
    explicit CBytesOutputStream(std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override {
        const auto* from = static_cast<const std::uint8_t*>(buffer);
        m_bytes.insert(m_bytes.end(), from, from + size);
        return size;
    }
    wxFileOffset OnSysTell() const override { return static_cast<wxFileOffset>(m_bytes.size()); }

private:
    std::vector<std::uint8_t>& m_bytes;
};

void SaveRichText(const wxRichTextBuffer& text, wxOutputStream& stream) {
    // The handler's interface takes a mutable buffer; writing never changes it.
    CRichTextXMLHandler handler;
    handler.SaveFile(const_cast<wxRichTextBuffer*>(&text), stream);
}

wxString EntriesLimitWords() {
    return TranslateToWx("jek.PackageLimits.EntriesLimit",
                         "%LIMIT% texts, table cells and pictures in one file");
}

}  // namespace

wxString PackageEntriesLimit() {
    return SubstKey(EntriesLimitWords(), wxS("LIMIT"),
                    wxString::Format(wxS("%zu"), CZipCatalogue::MaxEntries - 1));
}

void CPackageBudget::AddText(std::uint64_t bytes, const wxRichTextBuffer& text) {
    if (bytes > CZipCatalogue::MaxRichTextBytes) {
        Refuse(TranslateToWx("jek.PackageLimits.TextTooLarge",
                             "The text \"%TEXT%\" would take more than %LIMIT% MiB in "
                             "the file, more than one text may take. Shorten it or "
                             "divide it among several texts."),
               MiB(CZipCatalogue::MaxRichTextBytes),
               TranslateToWx("jek.PackageLimits.TextLimit", "%LIMIT% MiB in one text"), wxS("TEXT"),
               TextName(text));
    }
    if (m_textBytes + bytes > CZipCatalogue::MaxPackageTextBytes) {
        Refuse(TranslateToWx("jek.PackageLimits.TextsTooLarge",
                             "The texts would take more than %LIMIT% MiB in the file "
                             "together, more than the texts of one file may take "
                             "(passed with the text \"%TEXT%\"). Shorten or remove "
                             "some of them."),
               MiB(CZipCatalogue::MaxPackageTextBytes),
               TranslateToWx("jek.PackageLimits.TextsLimit", "%LIMIT% MiB of texts in one file"),
               wxS("TEXT"), TextName(text));
    }
    AddEntry(bytes);
    m_textBytes += bytes;
}

void CPackageBudget::AddPicture(std::uint64_t bytes) {
    if (bytes > CZipCatalogue::MaxImageBytes) {
        Refuse(TranslateToWx("jek.PackageLimits.PictureTooLarge",
                             "A picture would take more than %LIMIT% MiB in the file, "
                             "more than one picture may take. Use a smaller picture."),
               MiB(CZipCatalogue::MaxImageBytes),
               TranslateToWx("jek.PackageLimits.PictureLimit", "%LIMIT% MiB in one picture"));
    }
    AddEntry(bytes);
}

void CPackageBudget::AddXml(std::uint64_t bytes, const wxString& entry) {
    if (bytes > CZipCatalogue::MaxXmlBytes) {
        Refuse(TranslateToWx("jek.PackageLimits.XmlTooLarge",
                             "The file's \"%ENTRY%\" would take more than %LIMIT% MiB, "
                             "more than one file may hold. Remove some elements or "
                             "table cells."),
               MiB(CZipCatalogue::MaxXmlBytes),
               TranslateToWx("jek.PackageLimits.XmlLimit", "%LIMIT% MiB in the file's XML"),
               wxS("ENTRY"), entry);
    }
    // The XML is the last entry, the one AddEntry leaves room for.
    AddBytes(bytes);
}

void CPackageBudget::AddEntry(std::uint64_t bytes) {
    // An open reads MaxEntries entries, the package's XML the last of them.
    if (m_entries + 1 > CZipCatalogue::MaxEntries - 1) {
        Refuse(TranslateToWx("jek.PackageLimits.TooManyEntries",
                             "The file would hold more than %LIMIT% texts, table cells "
                             "and pictures, more than one file may hold. Remove some of "
                             "them."),
               wxString::Format(wxS("%zu"), CZipCatalogue::MaxEntries - 1), EntriesLimitWords());
    }
    AddBytes(bytes);
    ++m_entries;
}

void CPackageBudget::AddBytes(std::uint64_t bytes) {
    if (m_bytes + bytes > CZipCatalogue::MaxPackageBytes) {
        Refuse(TranslateToWx("jek.PackageLimits.PackageTooLarge",
                             "The texts and pictures would take more than %LIMIT% MiB in "
                             "the file together, more than one file may hold. Remove "
                             "some pictures."),
               MiB(CZipCatalogue::MaxPackageBytes),
               TranslateToWx("jek.PackageLimits.PackageLimit", "%LIMIT% MiB in one file"));
    }
    m_bytes += bytes;
}

CSharedRichText::Bytes RichTextEntry(const wxRichTextBuffer& text) {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    CBytesOutputStream stream(*bytes);
    SaveRichText(text, stream);
    return bytes;
}

CSharedRichText::Bytes RichTextEntry(const CSharedRichText& text) {
    if (CSharedRichText::Bytes source = text.GetSource()) return source;
    return RichTextEntry(*text.Get());
}

std::uint64_t RichTextEntrySize(const CSharedRichText& text) {
    if (const CSharedRichText::Bytes source = text.GetSource()) return source->size();
    wxCountingOutputStream counted;
    SaveRichText(*text.Get(), counted);
    return static_cast<std::uint64_t>(counted.GetLength());
}

void CPackageTexts::Add(const CGraphicElement& element) {
    element.ForEachText([this](const CSharedRichText& text) {
        if (!text || !m_counted.insert(text.GetIdentity()).second) return;
        m_budget.AddText(RichTextEntrySize(text), *text.Get());
    });
}

void CPackageTexts::Add(const CGraphicContainer& design) {
    for (std::int32_t i = 0; i < design.GetCount(); ++i) Add(*design.GetElement(i));
}

}  // namespace jek
