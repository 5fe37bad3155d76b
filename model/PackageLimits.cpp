/*
 * Adds up what a package takes as its parts are handed over and refuses, by throwing
 * CPackageLimitError, the part that would take a total past a CZipCatalogue limit, so that a save
 * stops before it writes a file that an open would turn down. The running totals live in
 * CPackageBudget: a text or picture passes its own limit first, then the totals of its kind, then
 * AddEntry and AddBytes, which the kinds share. The XML is charged last, through AddXml.
 * CPackageTexts runs elements through the same budget by way of a CZipResources that only counts,
 * in the order a table's writer uses. The rich text documents measured for this are kept with
 * their texts, so that later calls need not write them again.
 */
#include "model/PackageLimits.h"

#include <wx/richtext/richtextbuffer.h>
#include <wx/stream.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "model/BytesOutputStream.h"
#include "model/Enumerations.h"
#include "model/GraphicContainer.h"
#include "model/GraphicElement.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "model/RichTextXMLHandler.h"
#include "model/XmlLoad.h"
#include "model/ZipCatalogue.h"
#include "model/ZipResources.h"
#include "wxutil/Placeholders.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// Texts are named by at most this many characters of their start.
constexpr std::size_t NameLength = 40;

// Whole mebibytes, rounded down: 1,572,864 bytes give "1". The cast makes the argument fit %llu on
// platforms where std::uint64_t is unsigned long.
wxString MiB(std::uint64_t bytes) {
    return wxString::Format(wxS("%llu"), static_cast<unsigned long long>(bytes >> 20));
}

// The start of the plain text, each line break one blank, cut with an ellipsis.
wxString TextName(wxString plain) {
    // The cut comes before NameOfText, so that function never gets more than 41 characters: a name
    // of 41 characters becomes its first 40 and the ellipsis.
    if (plain.length() > NameLength) plain = plain.Left(NameLength) + wxString(wxUniChar(0x2026));
    return CGraphicText::NameOfText(plain).Strip(wxString::both);
}

// The same of the text's plain text. Only as much of the text is taken as the name needs: a text
// of megabytes is named at once.
wxString TextName(const wxRichTextBuffer& text) {
    // Each position of the text gives at most one character of its plain text, so the plain
    // text of the first positions starts the whole one.
    const long end = text.GetOwnRange().GetEnd();
    wxString plain;
    // Positions may give no character, so the range doubles (40, 80, 160 and so on) until the text
    // taken is longer than NameLength or the end is reached. It must be longer, not just as long:
    // the extra character tells the other TextName that something was cut and an ellipsis is due.
    for (long upTo = long(NameLength);; upTo *= 2) {
        plain = text.GetTextForRange(
            wxRichTextRange(text.GetOwnRange().GetStart(), std::min(upTo, end)));
        if (plain.length() > NameLength || upTo >= end) break;
    }
    return TextName(plain);
}

wxString Count(std::uint64_t count) {
    return wxString::Format(wxS("%llu"), static_cast<unsigned long long>(count));
}

void SaveRichText(const wxRichTextBuffer& text, wxOutputStream& stream) {
    // The handler's interface takes a mutable buffer; writing never changes it.
    CRichTextXMLHandler handler;
    handler.SaveFile(const_cast<wxRichTextBuffer*>(&text), stream);
}

// The words of the limits leave %LIMIT% open. Refuse fills it in for the error and
// PackageTextsLimit for other callers, so that both give the same wording; the functions for cells
// work alike.
wxString TextsLimitWords() {
    return TranslateToWx("jek.PackageLimits.TextsLimit", "%LIMIT% MiB of texts in one file");
}

wxString CellsLimitWords() {
    return TranslateToWx("jek.PackageLimits.CellsLimit", "%LIMIT% table cells in one file");
}

wxString XmlNodesLimitWords() {
    return TranslateToWx("jek.PackageLimits.XmlNodesLimit",
                         "%LIMIT% elements and attributes in the file's XML");
}

// The element by its kind and, when it has one, the start of its name.
wxString ElementWords(const CGraphicElement& element) {
    // Cut before it is cleaned up, as in TextName, since a name may be as long as a whole text. A
    // name of blanks only ends up empty, and the element is then named by its kind alone.
    wxString name = element.GetOwnName();
    if (name.length() > NameLength) name = name.Left(NameLength) + wxString(wxUniChar(0x2026));
    name = CGraphicText::NameOfText(name).Strip(wxString::both);
    const wxString kind = GraphicTypeToStr(element.GetType());
    if (name.empty())
        return SubstKey(TranslateToWx("jek.PackageLimits.Element", "the %KIND%"), wxS("KIND"),
                        kind);
    // The user's name last, so that nothing in it is taken for a key.
    return SubstKey(
        SubstKey(TranslateToWx("jek.PackageLimits.ElementNamed", "the %KIND% \"%NAME%\""),
                 wxS("KIND"), kind),
        wxS("NAME"), name);
}

wxString TableCellsLimitWords() {
    return TranslateToWx("jek.PackageLimits.TableCellsLimit", "%LIMIT% cells in one table");
}

}  // namespace

wxString PackageCellsLimit() {
    return SubstKey(CellsLimitWords(), wxS("LIMIT"), Count(CZipCatalogue::MaxPackageCells));
}

wxString PackageTableCellsLimit() {
    return SubstKey(TableCellsLimitWords(), wxS("LIMIT"), Count(CZipCatalogue::MaxTableCells));
}

wxString PackageTextsLimit() {
    return SubstKey(TextsLimitWords(), wxS("LIMIT"), MiB(CZipCatalogue::MaxPackageTextBytes));
}

// Throws in every case, and callers rely on that: the code after a check adds to the totals
// without testing again. The error gets two wordings, the full message and the short name of the
// limit passed, both with the number filled in. The text function is called only here, so that
// naming a text costs nothing while the limits hold; when it is set, what is not used.
void CPackageBudget::Refuse(const wxString& message, const wxString& limit, const wxString& passed,
                            const std::function<wxString()>& text, const wxString& what) const {
    // The words bring their own leading blank, so that the message reads well without them: "A
    // picture%WHERE% would" becomes "A picture would" when no design is set.
    const wxString where =
        m_place.empty()
            ? wxString()
            : SubstKey(TranslateToWx("jek.PackageLimits.InDesign", " in the design \"%DESIGN%\""),
                       wxS("DESIGN"), m_place);
    const wxString passedIn = m_place.empty()
                                  ? wxString()
                                  : SubstKey(TranslateToWx("jek.PackageLimits.PassedInDesign",
                                                           " (passed in the design \"%DESIGN%\")"),
                                             wxS("DESIGN"), m_place);
    // The user's text last, so that nothing in it is taken for a key.
    const wxString filled = SubstKey(SubstKeys(message, wxS("LIMIT"), limit, wxS("WHERE"), where),
                                     wxS("PASSEDIN"), passedIn);
    throw CPackageLimitError(text            ? SubstKey(filled, wxS("TEXT"), text())
                             : !what.empty() ? SubstKey(filled, wxS("WHAT"), what)
                                             : filled,
                             SubstKey(passed, wxS("LIMIT"), limit));
}

// The text is captured by reference, which holds because AddNamedText calls the function, if at
// all, before it returns.
void CPackageBudget::AddText(std::uint64_t bytes, const wxRichTextBuffer& text,
                             const CRichTextCounts& counts) {
    AddNamedText(
        bytes, [&text] { return TextName(text); }, counts);
}

// Checks one text alone, against a budget that has counted nothing yet, so the first check in
// AddNamedText is the one that refuses it. Exactly MaxRichTextBytes passes. The start is needed
// only to name the text in the message.
void CheckPlainTextBytes(std::uint64_t bytes, const wxString& start) {
    if (bytes <= CZipCatalogue::MaxRichTextBytes) return;
    CPackageBudget().AddText(bytes, start, CRichTextCounts());
}

void CheckPictureBytes(std::uint64_t bytes) {
    if (bytes <= CZipCatalogue::MaxImageBytes) return;
    CPackageBudget().AddPicture(bytes);
}

void CPackageBudget::AddText(std::uint64_t bytes, const wxString& plain,
                             const CRichTextCounts& counts) {
    AddNamedText(
        bytes, [&plain] { return TextName(plain); }, counts);
}

// All checks come before any total changes, so a refused text leaves the totals as they were. The
// limit for one text comes first: a single huge text is then reported as such, not as too many
// texts together.
void CPackageBudget::AddNamedText(std::uint64_t bytes, const std::function<wxString()>& text,
                                  const CRichTextCounts& counts) {
    if (bytes > CZipCatalogue::MaxRichTextBytes) {
        Refuse(TranslateToWx("jek.PackageLimits.TextTooLarge",
                             "The text \"%TEXT%\"%WHERE% would take more than %LIMIT% MiB in "
                             "the file, more than one text may take. Shorten it or divide it "
                             "among several texts."),
               MiB(CZipCatalogue::MaxRichTextBytes),
               TranslateToWx("jek.PackageLimits.TextLimit", "%LIMIT% MiB in one text"), text);
    }
    // By now bytes is at most MaxRichTextBytes, so a huge size cannot wrap the sum round and slip
    // under the limit.
    if (m_textBytes + bytes > CZipCatalogue::MaxPackageTextBytes) {
        Refuse(TranslateToWx("jek.PackageLimits.TextsTooLarge",
                             "The texts would take more than %LIMIT% MiB in the file "
                             "together, more than the texts of one file may take "
                             "(passed with the text \"%TEXT%\"%WHERE%). Shorten or remove "
                             "some of them."),
               MiB(CZipCatalogue::MaxPackageTextBytes), TextsLimitWords(), text);
    }
    if (m_paragraphs + counts.paragraphs > CZipCatalogue::MaxPackageParagraphs) {
        Refuse(TranslateToWx("jek.PackageLimits.TooManyParagraphs",
                             "The texts would hold more than %LIMIT% paragraphs together, more "
                             "than the texts of one file may hold (passed with the text "
                             "\"%TEXT%\"%WHERE%). Shorten or remove some of them."),
               Count(CZipCatalogue::MaxPackageParagraphs),
               TranslateToWx("jek.PackageLimits.ParagraphsLimit",
                             "%LIMIT% paragraphs of text in one file"),
               text);
    }
    if (m_runs + counts.runs > CZipCatalogue::MaxPackageRuns) {
        Refuse(TranslateToWx("jek.PackageLimits.TooManyRuns",
                             "The texts would hold more than %LIMIT% runs of text (pieces "
                             "formatted alike) together, more than the texts of one file may "
                             "hold (passed with the text \"%TEXT%\"%WHERE%). Shorten or remove "
                             "some of them."),
               Count(CZipCatalogue::MaxPackageRuns),
               TranslateToWx("jek.PackageLimits.RunsLimit", "%LIMIT% runs of text in one file"),
               text);
    }
    // May refuse as well, for the entries or the bytes of the whole package, so it has to run
    // before the text totals are raised.
    AddEntry(bytes);
    m_textBytes += bytes;
    m_paragraphs += counts.paragraphs;
    m_runs += counts.runs;
}

void CPackageBudget::AddPicture(std::uint64_t bytes) {
    if (bytes > CZipCatalogue::MaxImageBytes) {
        Refuse(TranslateToWx("jek.PackageLimits.PictureTooLarge",
                             "A picture%WHERE% would take more than %LIMIT% MiB in the file, "
                             "more than one picture may take. Use a smaller picture."),
               MiB(CZipCatalogue::MaxImageBytes),
               TranslateToWx("jek.PackageLimits.PictureLimit", "%LIMIT% MiB in one picture"));
    }
    AddEntry(bytes);
}

// Counts cells only, neither entries nor bytes: the texts in the cells are charged one by one
// through AddText. The limit of one table is checked first, so that a table too large by itself is
// named as the cause.
void CPackageBudget::AddCells(std::uint64_t cells) {
    if (cells > CZipCatalogue::MaxTableCells) {
        Refuse(TranslateToWx("jek.PackageLimits.TableTooLarge",
                             "A table%WHERE% would have more than %LIMIT% cells, more than one "
                             "table may have. Remove some of its rows or columns."),
               Count(CZipCatalogue::MaxTableCells), TableCellsLimitWords());
    }
    if (m_cells + cells > CZipCatalogue::MaxPackageCells) {
        Refuse(TranslateToWx("jek.PackageLimits.TooManyCells",
                             "The tables would have more than %LIMIT% cells together, more than "
                             "the tables of one file may have (passed with a table%WHERE%). "
                             "Remove some rows or columns."),
               Count(CZipCatalogue::MaxPackageCells), CellsLimitWords());
    }
    m_cells += cells;
}

// Charges everything in the tree since the last part counted up to the end of this one, so the
// elements between two parts count too, with the later part.
void CPackageBudget::AddXmlNodes(const wxXmlNode& part, const CGraphicElement& element) {
    // Named only when refused: a text's name may be as long as its text.
    const std::uint64_t nodes = CountXmlUpTo(part);
    if (m_xmlNodes + nodes > CZipCatalogue::MaxXmlNodes) RefuseXmlNodes(ElementWords(element));
    m_xmlNodes += nodes;
}

void CPackageBudget::AddXmlNodes(const wxXmlNode& part, const wxString& what) {
    const std::uint64_t nodes = CountXmlUpTo(part);
    if (m_xmlNodes + nodes > CZipCatalogue::MaxXmlNodes) RefuseXmlNodes(what);
    m_xmlNodes += nodes;
}

// Counts the nodes from the one after m_xmlCounted to the last one inside part, then remembers
// that last node. With a root holding A, which holds a, and then B, adding A counts the root, A
// and a; adding B starts after a and counts B alone. So no node is counted twice, and the work for
// a whole document grows with its size, not with its size times its parts. Parts must come in
// document order, each complete when it is added, and the remembered node must stay in the tree,
// as the next call goes on from it.
std::uint64_t CPackageBudget::CountXmlUpTo(const wxXmlNode& part) {
    const wxXmlNode* last = &part;
    // Goes to the last child on each level until a node has none: that is the last node of part in
    // document order, or part itself when it is empty.
    while (const wxXmlNode* child = last->GetChildren()) {
        while (child->GetNext()) child = child->GetNext();
        last = child;
    }
    const wxXmlNode* node = m_xmlCounted ? NextXmlNode(*m_xmlCounted) : &part;
    if (!m_xmlCounted) {
        // The first call starts at the root element, so that the elements around the first part
        // are counted. The climb stops below the document node, which wxXmlDocument keeps above
        // the root and which is no element.
        while (node->GetParent() && node->GetParent()->GetType() == wxXML_ELEMENT_NODE)
            node = node->GetParent();
    }
    std::uint64_t nodes = 0;
    for (; node; node = NextXmlNode(*node)) {
        nodes += XmlElementNodes(*node);
        if (node == last) break;
    }
    m_xmlCounted = last;
    return nodes;
}

// The empty function given for the text makes Refuse fill in %WHAT% instead.
void CPackageBudget::RefuseXmlNodes(const wxString& what) const {
    Refuse(TranslateToWx("jek.PackageLimits.TooManyXmlNodes",
                         "The file's XML would hold more than %LIMIT% elements and "
                         "attributes, more than one file may hold (passed with "
                         "%WHAT%%WHERE%). Remove some items of the data page, rows of "
                         "tables or elements."),
           Count(CZipCatalogue::MaxXmlNodes), XmlNodesLimitWords(), {}, what);
}

// Takes the count of the whole document and compares it with the limit by itself: adding it to
// m_xmlNodes would count the parts twice. WritePackageFile calls this once the XML has gone
// through its counting stream, when the bytes are known, and before the file is replaced.
void CPackageBudget::AddXml(std::uint64_t bytes, const wxString& entry, std::uint64_t nodes) {
    // What the parts added left out (the elements around the designs and the content) may take
    // the whole past the limit where no part did.
    if (nodes > CZipCatalogue::MaxXmlNodes) {
        Refuse(SubstKey(TranslateToWx("jek.PackageLimits.XmlTooManyNodes",
                                      "The file's \"%ENTRY%\" would hold more than %LIMIT% "
                                      "elements and attributes, more than one file may hold. "
                                      "Remove some items of the data page, rows of tables or "
                                      "elements."),
                        wxS("ENTRY"), entry),
               Count(CZipCatalogue::MaxXmlNodes), XmlNodesLimitWords());
    }
    if (bytes > CZipCatalogue::MaxXmlBytes) {
        Refuse(SubstKey(TranslateToWx("jek.PackageLimits.XmlTooLarge",
                                      "The file's \"%ENTRY%\" would take more than %LIMIT% MiB, "
                                      "more than one file may hold. Remove some elements or "
                                      "table cells."),
                        wxS("ENTRY"), entry),
               MiB(CZipCatalogue::MaxXmlBytes),
               TranslateToWx("jek.PackageLimits.XmlLimit", "%LIMIT% MiB in the file's XML"));
    }
    // The XML is the last entry, the one AddEntry leaves room for.
    AddBytes(bytes);
}

// One entry is held back for the XML. Were MaxEntries 10, the ninth text or picture would still
// pass (8 + 1 is not above 9) and the tenth would be refused.
void CPackageBudget::AddEntry(std::uint64_t bytes) {
    // An open reads MaxEntries entries, the package's XML the last of them.
    if (m_entries + 1 > CZipCatalogue::MaxEntries - 1) {
        Refuse(TranslateToWx("jek.PackageLimits.TooManyEntries",
                             "The file would hold more than %LIMIT% texts, table cells "
                             "and pictures, more than one file may hold%PASSEDIN%. Remove "
                             "some of them."),
               Count(CZipCatalogue::MaxEntries - 1),
               TranslateToWx("jek.PackageLimits.EntriesLimit",
                             "%LIMIT% texts, table cells and pictures in one file"));
    }
    // Before the entry is counted, since it may throw: a refused entry then raises neither total.
    AddBytes(bytes);
    ++m_entries;
}

void CPackageBudget::AddBytes(std::uint64_t bytes) {
    if (m_bytes + bytes > CZipCatalogue::MaxPackageBytes) {
        Refuse(TranslateToWx("jek.PackageLimits.PackageTooLarge",
                             "The texts and pictures would take more than %LIMIT% MiB in "
                             "the file together, more than one file may hold%PASSEDIN%. "
                             "Remove some pictures."),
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

// The hash covers the document's bytes, so equal documents have equal hashes, but different ones
// may share one: equality needs the bytes compared. A std::hash value is good only within the
// running process and must not be stored in a file.
std::shared_ptr<const CTextEntry> NewTextEntry(CSharedRichText::Bytes document,
                                               const CRichTextCounts& counts) {
    auto entry = std::make_shared<CTextEntry>();
    // Taken before the document is moved into the entry, after which the pointer is empty.
    entry->hash = std::hash<std::string_view>()(
        std::string_view(reinterpret_cast<const char*>(document->data()), document->size()));
    entry->document = std::move(document);
    entry->counts = counts;
    return entry;
}

// Gives the entry kept with the text, or makes and keeps it on first use. A text that still has
// its source document uses those bytes and counts as they are; only one without a source is
// written out, which is the costly case.
std::shared_ptr<const CTextEntry> TextEntryOf(const CSharedRichText& text) {
    if (const std::shared_ptr<const CTextEntry>& kept = text.GetKeptEntry()) return kept;
    // As an open counts them: a document read as the open that read it counted it.
    std::shared_ptr<const CTextEntry> entry =
        text.GetSource() ? NewTextEntry(text.GetSource(), text.GetSourceCounts())
                         : NewTextEntry(RichTextEntry(*text.Get()), CountRichText(*text.Get()));
    text.KeepEntry(entry);
    return entry;
}

CSharedRichText::Bytes RichTextEntry(const CSharedRichText& text) {
    return TextEntryOf(text)->document;
}

// An empty text gives default counts. RichTextEntry and RichTextEntrySize make no such test and
// need a text that is there.
CRichTextCounts RichTextEntryCounts(const CSharedRichText& text) {
    return text ? TextEntryOf(text)->counts : CRichTextCounts();
}

std::uint64_t RichTextEntrySize(const CSharedRichText& text) {
    return TextEntryOf(text)->document->size();
}

CPackageTexts::CPackageTexts() : m_writer(CZipResources::NewTextCounting()) {}

CPackageTexts::~CPackageTexts() = default;

void CPackageTexts::Add(const CGraphicElement& element) {
    Add(element, false);
}

// Whether the element is a table decides two things: its cells are charged, and its texts are
// added by document. With copy set, the texts go through AddRichTextCopy instead of AddRichText.
void CPackageTexts::Add(const CGraphicElement& element, bool copy) {
    // As the table's writer hands them over: its cells, then its texts by their documents.
    const auto* table = dynamic_cast<const CGraphicTable*>(&element);
    if (table) {
        // Both counts are widened before they are multiplied: 70,000 rows by 70,000 columns are
        // 4,900,000,000 cells, more than 32 bits hold.
        m_writer->GetBudget().AddCells(std::uint64_t(table->GetRowCount()) *
                                       std::uint64_t(table->GetColCount()));
    }
    const bool byDocument = table != nullptr;
    element.ForEachText([this, byDocument, copy](const CSharedRichText& text) {
        if (copy)
            m_writer->AddRichTextCopy(text, byDocument);
        else
            m_writer->AddRichText(nullptr, wxString(), text, byDocument);
    });
}

// The name stays in force for everything added until the next call, and an empty one means no
// design; refusals use it to say where the limit was passed.
void CPackageTexts::SetDesign(const wxString& name) {
    m_writer->GetBudget().SetPlace(name);
}

// For a cell's text that is at hand as an entry and needs no element. It charges the text alone;
// the cell itself does not go through AddCells here.
void CPackageTexts::AddNewCellText(const std::shared_ptr<const CTextEntry>& entry,
                                   const wxString& plain) {
    m_writer->AddTextEntry(nullptr, wxString(), entry, plain);
}

std::uint64_t CPackageTexts::GetTextBytes() const {
    return m_writer->GetBudget().GetTextBytes();
}

// The design is cleared at the end, so that a refusal of something added later does not name this
// one.
void CPackageTexts::Add(const CGraphicContainer& design, const wxString& name) {
    SetDesign(name);
    for (std::int32_t i = 0; i < design.GetCount(); ++i) Add(*design.GetElement(i));
    SetDesign(wxString());
}

// Sets no design of its own: a refusal names the one last given to SetDesign, if any. The copies
// flag holds for all the added elements alike.
void CPackageTexts::Add(const CPackageAdditions& added) {
    for (const CGraphicElement* element : added.elements) Add(*element, added.copies);
}

}  // namespace jek
