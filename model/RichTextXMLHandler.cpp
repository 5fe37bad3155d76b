/*
 * Turns a rich-text buffer into an XML document and such a document back into a buffer. Saving
 * walks the buffer and sends each element to the stream as it is made; loading parses all the
 * bytes into a tree, offers its counts to the caller, then builds paragraphs and runs while the
 * tree is emptied. The two directions depend on each other: attribute names, the split into pieces
 * and symbols, the quotes around pieces and the weight numbers must change on both sides together.
 * The counting functions follow the same split.
 */
#include "model/RichTextXMLHandler.h"

#include <wx/gdicmn.h>
#include <wx/stream.h>

#include <algorithm>
#include <climits>
#include <string>

#include "model/EncodedImage.h"
#include "model/XmlHelpers.h"
#include "model/XmlTree.h"

namespace jek {

wxIMPLEMENT_DYNAMIC_CLASS(CRichTextXMLHandler, wxRichTextFileHandler);

namespace {

// The weights as numbers of the document, apart from the toolkit's own enumeration.
// FontWeightToXml and FontWeightFromXml translate between the two, so a change here changes how
// documents already saved are read.
constexpr int WeightLight = 91;
constexpr int WeightNormal = 90;
constexpr int WeightBold = 92;

// Characters that XML 1.0 cannot carry in content: they travel as "symbol" elements.
bool IsSymbolChar(std::uint32_t c) {
    // Tab, line feed and carriage return are the control characters XML does allow, so they stay
    // inside a text piece.
    return (c < 32 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF ||
           (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF;
}

bool IsXmlSpace(wxUniChar c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void AppendDecimal(std::string& out, long long value) {
    out += std::to_string(value);
}

void AppendReference(std::string& out, std::uint32_t c) {
    out += "&#";
    AppendDecimal(out, c);
    out += ';';
}

// The texts are read as wide characters, one code point each.
static_assert(!wxUSE_UNICODE_UTF8 && sizeof(wxStringCharType) == sizeof(wchar_t));

// A character that stands in the escaped form as it is.
bool IsPlain(std::uint32_t c, bool attribute) {
    if (c > 127 || c == '<' || c == '>' || c == '&' || c == '"' || c == '\r') return false;
    return !attribute || (c != '\t' && c != '\n');
}

// The escaped form of text content or of an attribute value. Everything above 127 becomes a
// character reference, so the bytes are plain ASCII. A carriage return is a reference too: the
// parser would turn a literal one into a line feed. In attribute values tab and line feed are
// references as well, because the parser turns literal ones into blanks. The characters that
// stand as they are go over a stretch at a time: a text may hold megabytes.
void AppendEscaped(std::string& out, const wxStringCharType* text, std::size_t length,
                   bool attribute) {
    // One byte for each character is the least the result can need; a reference takes more, as
    // character 233 becomes six bytes.
    out.reserve(out.size() + length);
    std::size_t i = 0;
    while (i < length) {
        // Each turn copies one plain stretch and then escapes the one character that ended it. For
        // a<b the first turn copies a, writes the escape and moves to index 2; the second copies b
        // and leaves at the break, since no character is left to escape.
        std::size_t end = i;
        while (end < length && IsPlain(static_cast<std::uint32_t>(text[end]), attribute)) ++end;
        if (end > i) {
            const std::size_t at = out.size();
            out.resize(at + (end - i));
            std::transform(text + i, text + end, out.begin() + std::ptrdiff_t(at),
                           [](wxStringCharType c) { return static_cast<char>(c); });
        }
        if (end == length) break;
        const auto c = static_cast<std::uint32_t>(text[end]);
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // A carriage return, anything above 127, and in attributes tab and line feed.
                AppendReference(out, c);
        }
        i = end + 1;
    }
}

void AppendEscaped(std::string& out, const wxString& text, bool attribute) {
    AppendEscaped(out, text.wx_str(), text.length(), attribute);
}

// The name goes out as it stands, so it has to be a valid XML name; only the value is passed
// through XmlSafeText and escaped. The leading blank lets attributes be strung together directly
// after an element's name.
void AppendAttribute(std::string& out, const char* name, const wxString& value) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendEscaped(out, XmlSafeText(value), true);
    out += '"';
}

// Integers and the toolkit's plain enumerations come here rather than to the text overload; digits
// and a minus sign need no escaping.
void AppendAttribute(std::string& out, const char* name, long long value) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendDecimal(out, value);
    out += '"';
}

// Two hexadecimal digits for each of red, green and blue, so 255, 128, 0 gives #FF8000, the form
// ParseColour reads. The alpha value is not part of it.
wxString ColourText(const wxColour& colour) {
    return wxString::Format(wxS("#%02X%02X%02X"), colour.Red(), colour.Green(), colour.Blue());
}

// Writes what the attributes mark as present and leaves the rest out, because ReadAttributes marks
// exactly what it finds: a value written without need would come back as formatting set on the run
// itself and hide what the paragraph gives it.
std::string CharacterAttributes(const wxRichTextAttr& attr) {
    std::string out;
    if (attr.HasTextColour() && attr.GetTextColour().IsOk()) {
        AppendAttribute(out, "textcolor", ColourText(attr.GetTextColour()));
    }
    if (attr.HasBackgroundColour() && attr.GetBackgroundColour().IsOk()) {
        AppendAttribute(out, "bgcolor", ColourText(attr.GetBackgroundColour()));
    }
    if (attr.HasFontPointSize()) AppendAttribute(out, "fontsize", attr.GetFontSize());
    if (attr.HasFontItalic()) AppendAttribute(out, "fontstyle", attr.GetFontStyle());
    if (attr.HasFontWeight()) {
        AppendAttribute(out, "fontweight", FontWeightToXml(attr.GetFontWeight()));
    }
    if (attr.HasFontUnderlined()) {
        AppendAttribute(out, "fontunderlined", attr.GetFontUnderlined() ? 1 : 0);
    }
    if (attr.HasFontFaceName()) AppendAttribute(out, "fontface", attr.GetFontFaceName());
    // The effects are bits, and the flags tell which of those bits are meant, so the two are
    // written together.
    if (attr.HasTextEffects()) {
        AppendAttribute(out, "texteffects", attr.GetTextEffects());
        AppendAttribute(out, "texteffectflags", attr.GetTextEffectFlags());
    }
    if (!attr.GetCharacterStyleName().empty()) {
        AppendAttribute(out, "characterstyle", attr.GetCharacterStyleName());
    }
    if (attr.HasURL()) AppendAttribute(out, "url", attr.GetURL());
    return out;
}

// Holds the attributes that ReadAttributes looks at when its paragraph argument is true. The
// result is appended after CharacterAttributes in the same start tag, so no name may occur in
// both, or the XML would not be well formed.
std::string ParagraphAttributes(const wxRichTextAttr& attr) {
    std::string out;
    // Either sign is enough: an alignment marked as set, or a value other than the default that is
    // not marked.
    if (attr.HasAlignment() || attr.GetAlignment() != wxTEXT_ALIGNMENT_DEFAULT) {
        AppendAttribute(out, "alignment", attr.GetAlignment());
    }
    // The toolkit keeps both indents under one flag and sets them in one call, so they are written
    // as a pair.
    if (attr.HasLeftIndent()) {
        AppendAttribute(out, "leftindent", attr.GetLeftIndent());
        AppendAttribute(out, "leftsubindent", attr.GetLeftSubIndent());
    }
    if (attr.HasRightIndent()) AppendAttribute(out, "rightindent", attr.GetRightIndent());
    if (attr.HasParagraphSpacingAfter()) {
        AppendAttribute(out, "parspacingafter", attr.GetParagraphSpacingAfter());
    }
    if (attr.HasParagraphSpacingBefore()) {
        AppendAttribute(out, "parspacingbefore", attr.GetParagraphSpacingBefore());
    }
    if (attr.HasLineSpacing()) AppendAttribute(out, "linespacing", attr.GetLineSpacing());
    if (attr.HasBulletStyle()) AppendAttribute(out, "bulletstyle", attr.GetBulletStyle());
    if (attr.HasBulletNumber()) AppendAttribute(out, "bulletnumber", attr.GetBulletNumber());
    if (attr.HasBulletText()) {
        const wxString& text = attr.GetBulletText();
        // A symbol bullet is stored as the number of its first character, so a round bullet,
        // character 8226, is written as 8226 and needs no escaping. The test for an empty text
        // comes first because there would be no first character to take; an empty text is written
        // in the other form.
        if (!text.empty() && (attr.GetBulletStyle() & wxTEXT_ATTR_BULLET_STYLE_SYMBOL)) {
            AppendAttribute(out, "bulletsymbol", static_cast<long long>(text[0].GetValue()));
        } else {
            AppendAttribute(out, "bullettext", text);
        }
        AppendAttribute(out, "bulletfont", attr.GetBulletFont());
    }
    if (attr.HasBulletName()) AppendAttribute(out, "bulletname", attr.GetBulletName());
    if (!attr.GetParagraphStyleName().empty()) {
        AppendAttribute(out, "parstyle", attr.GetParagraphStyleName());
    }
    if (!attr.GetListStyleName().empty()) {
        AppendAttribute(out, "liststyle", attr.GetListStyleName());
    }
    if (attr.HasTabs()) {
        // Stops at 100 and 250 give the value 100,250. When tabs are marked as set but the list is
        // empty, the attribute is still written with an empty value, which the reader understands
        // as no stops.
        std::string stops;
        for (size_t i = 0; i < attr.GetTabs().GetCount(); ++i) {
            if (i > 0) stops += ',';
            AppendDecimal(stops, attr.GetTabs()[i]);
        }
        AppendAttribute(out, "tabs", wxString::FromAscii(stops.c_str()));
    }
    if (attr.HasPageBreak()) AppendAttribute(out, "pagebreak", 1);
    if (attr.HasOutlineLevel()) AppendAttribute(out, "outlinelevel", attr.GetOutlineLevel());
    return out;
}

// Walks the run's text as the document lays it down: each stretch of characters between symbol
// characters a piece of text, each symbol character a symbol of its own. A symbol after the
// first character always has a piece before it, empty between two symbols; one at the start has
// none, and nothing follows a symbol at the end. The writer writes what this gives and the
// counts count it, so that both agree with what an open reads.
template <class Piece, class Symbol>
void WalkRun(const wxStringCharType* chars, std::size_t length, Piece piece, Symbol symbol) {
    // Index of the first character not yet handed on. For the characters a, b, 1, 2, c, where 1
    // and 2 are control codes, the calls are piece ab, symbol 1, an empty piece, symbol 2, piece
    // c. A run without characters makes no call at all, so nothing is written or counted for it.
    std::size_t last = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<std::uint32_t>(chars[i]);
        if (!IsSymbolChar(c)) continue;
        if (i > 0) piece(chars + last, i - last);
        symbol(c);
        last = i + 1;
    }
    if (last < length) piece(chars + last, length - last);
}

// The reader drops white-space-only text, one trailing line feed and one double quote at each
// end: a piece that starts or ends with white space or a double quote is wrapped in quotes, so it
// reads back as it was.
void AppendPiece(std::string& out, const wxStringCharType* piece, size_t length) {
    const auto atEnd = [](wxStringCharType c) { return IsXmlSpace(c) || c == '"'; };
    // The added quotes are the ones TrimRunPiece takes off again. A piece that is a single double
    // quote is written as three, the middle one escaped, and reads back as one. With a line feed
    // at the end, the closing quote stands behind it, so the reader does not take the line feed
    // for a trailing one. An empty piece gets no quotes.
    const bool quoted = length > 0 && (atEnd(piece[0]) || atEnd(piece[length - 1]));
    if (quoted) out += '"';
    AppendEscaped(out, piece, length, false);
    if (quoted) out += '"';
}

// Writes to a stream it does not own and which must outlive it. Among the children of the buffer
// and of its paragraphs it writes paragraphs, plain text and images and passes over other kinds;
// the reader makes just these three as well.
class CDocumentWriter {
public:
    explicit CDocumentWriter(wxOutputStream& out) : m_out(out) {}

    void WriteDocument(wxRichTextBuffer& buffer) {
        // No line feed ends this text, because Indent starts each following line with its own.
        Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<richtext version=\"1.0.0.0\" xmlns=\"http://www.wxwidgets.org\">");
        std::string start = Indent(1) + "<paragraphlayout";
        start += CharacterAttributes(buffer.GetAttributes());
        start += ParagraphAttributes(buffer.GetAttributes());
        if (buffer.GetPartialParagraph()) start += " partialparagraph=\"true\"";
        start += '>';
        Put(start);
        for (const wxRichTextObject* child : buffer.GetChildren()) {
            if (const auto* paragraph = dynamic_cast<const wxRichTextParagraph*>(child)) {
                WriteParagraph(*paragraph, 2);
            }
        }
        Put(Indent(1) + "</paragraphlayout>");
        Put("\n</richtext>\n");
    }

private:
    // A line feed and two blanks for each level: level 2 gives five characters, the first of them
    // replaced by the line feed. This goes between elements, where the reader ignores text; inside
    // a text element it would become part of the document.
    static std::string Indent(int level) {
        std::string text(1 + static_cast<size_t>(level) * 2, ' ');
        text[0] = '\n';
        return text;
    }

    void Put(const std::string& bytes) { m_out.Write(bytes.data(), bytes.size()); }

    void WriteParagraph(const wxRichTextParagraph& paragraph, int level) {
        const wxRichTextAttr& attr = paragraph.GetAttributes();
        Put(Indent(level) + "<paragraph" + CharacterAttributes(attr) + ParagraphAttributes(attr) +
            ">");
        for (wxRichTextObject* child : paragraph.GetChildren()) {
            if (const auto* run = dynamic_cast<const wxRichTextPlainText*>(child)) {
                WriteRun(*run, level + 1);
            } else if (auto* image = dynamic_cast<wxRichTextImage*>(child)) {
                WriteImage(*image, level + 1);
            }
        }
        Put(Indent(level) + "</paragraph>");
    }

    void WriteRun(const wxRichTextPlainText& run, int level) {
        const wxString& text = run.GetText();
        // Made once and repeated on each piece and symbol of the run, since each is read back as a
        // run of its own and needs the full formatting. One run with a symbol in its middle
        // therefore comes back as three runs that look the same.
        const std::string attributes = CharacterAttributes(run.GetAttributes());
        WalkRun(
            text.wx_str(), text.length(),
            [&](const wxStringCharType* piece, std::size_t length) {
                WritePiece(piece, length, attributes, level);
            },
            [&](std::uint32_t c) {
                std::string symbol = Indent(level) + "<symbol" + attributes + ">";
                AppendDecimal(symbol, c);
                symbol += "</symbol>";
                Put(symbol);
            });
    }

    void WritePiece(const wxStringCharType* piece, size_t length, const std::string& attributes,
                    int level) {
        // Nothing may stand between the tags and the piece: the reader takes all characters in
        // there as text.
        std::string out = Indent(level) + "<text" + attributes + ">";
        AppendPiece(out, piece, length);
        out += "</text>";
        Put(out);
    }

    void WriteImage(wxRichTextImage& image, int level) {
        const wxRichTextImageBlock* block = &image.GetImageBlock();
        // Declared out here, not in the branch that fills it, because block may point to it until
        // the end of the method.
        wxRichTextImageBlock made;
        // A picture that exists only as decoded pixels is encoded as PNG for the file. With
        // neither encoded bytes nor pixels, the element is written with empty data, and ReadImage
        // then adds no picture for it.
        if (!block->IsOk() && image.GetImageCache().IsOk()) {
            made.MakeImageBlockDefaultQuality(image.GetImageCache().ConvertToImage(),
                                              wxBITMAP_TYPE_PNG);
            block = &made;
        }
        std::string start = Indent(level) + "<image";
        if (block->IsOk()) AppendAttribute(start, "imagetype", block->GetImageType());
        start += '>';
        Put(start + Indent(level + 1) + "<data>");
        if (block->IsOk()) {
            static constexpr char digits[] = "0123456789ABCDEF";
            const unsigned char* data = block->GetData();
            std::string hex;
            // Each turn turns up to 32768 bytes into twice as many digits and writes them, so a
            // large picture is never held as one hexadecimal string. Clearing hex keeps its memory
            // for the next turn.
            constexpr size_t chunk = 32 * 1024;
            for (size_t i = 0; i < block->GetDataSize(); i += chunk) {
                hex.clear();
                const size_t end = std::min(block->GetDataSize(), i + chunk);
                for (size_t j = i; j < end; ++j) {
                    // High half first, as DecodeHexData expects: the byte 79 gives 4F.
                    hex += digits[data[j] >> 4];
                    hex += digits[data[j] & 0x0F];
                }
                Put(hex);
            }
        }
        Put("</data>" + Indent(level) + "</image>");
    }

    wxOutputStream& m_out;
};

// The pieces and symbols WriteRun writes for the run.
std::uint64_t RunPieces(const wxString& text) {
    std::uint64_t pieces = 0;
    WalkRun(
        text.wx_str(), text.length(), [&](const wxStringCharType*, std::size_t) { ++pieces; },
        [&](std::uint32_t) { ++pieces; });
    return pieces;
}

// A decimal integer at the start of the text (blanks and a sign allowed before it), 0 when
// there is none; values beyond int are held at its limits.
int ParseInt(const wxString& text) {
    size_t i = 0;
    while (i < text.length() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    bool negative = false;
    if (i < text.length() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.length() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // The cap keeps long rows of digits from overflowing: the value is at most 2^32 before
        // each step, and ten times that plus nine still fits. It also lies beyond both int limits,
        // so the clamp at the end still sees that the number was too large; 99999999999 ends as
        // INT_MAX.
        value = std::min<long long>(value * 10 + (text[i].GetValue() - '0'), 1LL << 32);
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Gives -1 for anything that is not a hexadecimal digit. The callers treat that differently:
// ParseColour counts it as zero, DecodeHexData refuses the whole text.
int HexDigit(wxUniChar c) {
    const auto v = c.GetValue();
    if (v >= '0' && v <= '9') return static_cast<int>(v - '0');
    if (v >= 'A' && v <= 'F') return static_cast<int>(v - 'A' + 10);
    if (v >= 'a' && v <= 'f') return static_cast<int>(v - 'a' + 10);
    return -1;
}

bool ParseColour(const wxString& text, wxColour& colour) {
    // Any text that starts with # is accepted. Missing or wrong digits count as zero, so #12 gives
    // red 18 with green and blue 0. Two digits make at most 255, so the casts below lose nothing.
    if (text.StartsWith(wxS("#"))) {
        int parts[3] = {0, 0, 0};
        for (size_t i = 0; i < 6; ++i) {
            const int digit = i + 1 < text.length() ? HexDigit(text[i + 1]) : 0;
            parts[i / 2] = parts[i / 2] * 16 + std::max(digit, 0);
        }
        colour.Set(static_cast<unsigned char>(parts[0]), static_cast<unsigned char>(parts[1]),
                   static_cast<unsigned char>(parts[2]));
        return true;
    }
    // The toolkit's colour names; a database of our own, so that reading works before (or
    // without) the toolkit's graphic objects being set up.
    static wxColourDatabase* const names = new wxColourDatabase;
    // A name the database does not know gives a colour that is not valid; the caller then leaves
    // the attribute unset instead of choosing some colour.
    colour = names->Find(text);
    return colour.IsOk();
}

// A number is compared with the known styles rather than cast, so that one read from a document
// cannot become an enumeration value that does not exist; any other number is normal.
wxFontStyle FontStyleFromXml(int style) {
    if (style == wxFONTSTYLE_ITALIC) return wxFONTSTYLE_ITALIC;
    if (style == wxFONTSTYLE_SLANT) return wxFONTSTYLE_SLANT;
    return wxFONTSTYLE_NORMAL;
}

// The counterpart of CharacterAttributes and ParagraphAttributes. An attribute missing from the
// element stays unmarked, so the toolkit takes it from the surroundings. For runs, paragraph is
// false and paragraph attributes on the element are ignored.
wxRichTextAttr ReadAttributes(const CXmlTreeNode& node, bool paragraph) {
    wxRichTextAttr attr;
    // Font properties are set one by one, so exactly the present ones are marked.
    if (const wxString* v = node.FindAttribute(wxS("fontface"))) attr.SetFontFaceName(*v);
    if (const wxString* v = node.FindAttribute(wxS("fontstyle"))) {
        attr.SetFontStyle(FontStyleFromXml(ParseInt(*v)));
    }
    if (const wxString* v = node.FindAttribute(wxS("fontsize"))) attr.SetFontSize(ParseInt(*v));
    if (const wxString* v = node.FindAttribute(wxS("fontweight"))) {
        attr.SetFontWeight(FontWeightFromXml(ParseInt(*v)));
    }
    if (const wxString* v = node.FindAttribute(wxS("fontunderlined"))) {
        attr.SetFontUnderlined(ParseInt(*v) != 0);
    }
    wxColour colour;
    if (const wxString* v = node.FindAttribute(wxS("textcolor")); v && ParseColour(*v, colour)) {
        attr.SetTextColour(colour);
    }
    if (const wxString* v = node.FindAttribute(wxS("bgcolor")); v && ParseColour(*v, colour)) {
        attr.SetBackgroundColour(colour);
    }
    if (const wxString* v = node.FindAttribute(wxS("characterstyle"))) {
        attr.SetCharacterStyleName(*v);
    }
    if (const wxString* v = node.FindAttribute(wxS("url"))) attr.SetURL(*v);
    if (const wxString* v = node.FindAttribute(wxS("texteffects"))) {
        attr.SetTextEffects(ParseInt(*v));
    }
    if (const wxString* v = node.FindAttribute(wxS("texteffectflags"))) {
        attr.SetTextEffectFlags(ParseInt(*v));
    }
    if (!paragraph) return attr;

    if (const wxString* v = node.FindAttribute(wxS("alignment"))) {
        // A number that names no alignment is the default one.
        const int alignment = ParseInt(*v);
        attr.SetAlignment(alignment >= wxTEXT_ALIGNMENT_DEFAULT &&
                                  alignment <= wxTEXT_ALIGNMENT_JUSTIFIED
                              ? static_cast<wxTextAttrAlignment>(alignment)
                              : wxTEXT_ALIGNMENT_DEFAULT);
    }
    const wxString* left = node.FindAttribute(wxS("leftindent"));
    const wxString* subIndent = node.FindAttribute(wxS("leftsubindent"));
    // The toolkit sets both indents in one call, so they are collected first; where the element
    // has just one of them, the other is 0.
    if (left || subIndent) {
        attr.SetLeftIndent(left ? ParseInt(*left) : 0, subIndent ? ParseInt(*subIndent) : 0);
    }
    if (const wxString* v = node.FindAttribute(wxS("rightindent"))) {
        attr.SetRightIndent(ParseInt(*v));
    }
    if (const wxString* v = node.FindAttribute(wxS("parspacingbefore"))) {
        attr.SetParagraphSpacingBefore(ParseInt(*v));
    }
    if (const wxString* v = node.FindAttribute(wxS("parspacingafter"))) {
        attr.SetParagraphSpacingAfter(ParseInt(*v));
    }
    if (const wxString* v = node.FindAttribute(wxS("linespacing"))) {
        attr.SetLineSpacing(ParseInt(*v));
    }
    if (const wxString* v = node.FindAttribute(wxS("bulletstyle"))) {
        attr.SetBulletStyle(ParseInt(*v));
    }
    if (const wxString* v = node.FindAttribute(wxS("bulletnumber"))) {
        attr.SetBulletNumber(ParseInt(*v));
    }
    if (const wxString* v = node.FindAttribute(wxS("bulletsymbol"))) {
        // The number becomes a text of one character. A bullettext on the same element is read
        // after this and replaces it; the writer gives one or the other.
        attr.SetBulletText(wxString(wxUniChar(static_cast<std::uint16_t>(ParseInt(*v))), 1));
    }
    if (const wxString* v = node.FindAttribute(wxS("bullettext"))) attr.SetBulletText(*v);
    if (const wxString* v = node.FindAttribute(wxS("bulletfont"))) attr.SetBulletFont(*v);
    if (const wxString* v = node.FindAttribute(wxS("bulletname"))) attr.SetBulletName(*v);
    if (const wxString* v = node.FindAttribute(wxS("parstyle"))) {
        attr.SetParagraphStyleName(*v);
    }
    if (const wxString* v = node.FindAttribute(wxS("liststyle"))) attr.SetListStyleName(*v);
    if (const wxString* v = node.FindAttribute(wxS("tabs"))) {
        // An empty value is the empty list the writer gives for a paragraph whose tab stops are
        // set but none: read as one stop at 0, it would change the paragraph's tabs on reopening.
        wxArrayInt stops;
        size_t from = 0;
        // For 100,250 the first turn finds the comma at 3, adds 100 and goes on from 4; the second
        // finds no comma, adds 250 and stops. ParseInt turns an entry without a number into a stop
        // at 0.
        while (!v->empty()) {
            const size_t comma = v->find(',', from);
            stops.Add(
                ParseInt(v->substr(from, comma == wxString::npos ? wxString::npos : comma - from)));
            if (comma == wxString::npos) break;
            from = comma + 1;
        }
        attr.SetTabs(stops);
    }
    if (const wxString* v = node.FindAttribute(wxS("pagebreak"))) {
        attr.SetPageBreak(ParseInt(*v) != 0);
    }
    if (const wxString* v = node.FindAttribute(wxS("outlinelevel"))) {
        attr.SetOutlineLevel(ParseInt(*v));
    }
    return attr;
}

// A text piece loses one trailing line feed, then one leading and one trailing double quote; in
// place, as a piece may be the whole of a long text.
void TrimRunPiece(wxString& piece) {
    // The line feed has to go first: otherwise a closing quote in front of it would not be at the
    // end and would stay. A piece that is just one double quote becomes empty at the second step,
    // and the third finds nothing to remove.
    if (piece.EndsWith(wxS("\n"))) piece.RemoveLast();
    if (piece.StartsWith(wxS("\""))) piece.erase(0, 1);
    if (piece.EndsWith(wxS("\""))) piece.RemoveLast();
}

// A CDATA section is text as much as an ordinary text node.
bool IsCharacters(const CXmlTreeNode& node) {
    return node.kind == CXmlTreeNode::Text || node.kind == CXmlTreeNode::CData;
}

// Fills a buffer that the caller has emptied beforehand and whose ranges the caller updates
// afterwards, as LoadRichTextDocument does. It consumes the tree it reads, so anything still
// needed from the tree, such as the counts, has to be taken before.
class CDocumentReader {
public:
    explicit CDocumentReader(wxRichTextBuffer& buffer) : m_buffer(buffer) {}

    // Each node goes once it is read, so that the tree and the buffer are never both whole.
    void ReadElement(CXmlTreeNode& node) {
        // Paragraphs are found at any depth, because elements of unknown names are searched like
        // the layout element; a style sheet is skipped with all it holds. Each level of nesting is
        // one level of recursion, which is why the tree is parsed with a depth limit. CountElement
        // follows the same rules and has to be changed with this method.
        if (node.name == wxS("paragraph")) {
            ReadParagraph(node);
            return;
        }
        if (node.name == wxS("stylesheet")) return;
        if (node.name == wxS("paragraphlayout")) {
            const wxString* partial = node.FindAttribute(wxS("partialparagraph"));
            if (partial && partial->IsSameAs(wxS("true"), false)) {
                m_buffer.SetPartialParagraph(true);
            }
        }
        for (CXmlTreeNode& child : node.children) {
            if (child.kind == CXmlTreeNode::Element) ReadElement(child);
            child = CXmlTreeNode();
        }
    }

private:
    void ReadParagraph(CXmlTreeNode& node) {
        auto* paragraph = new wxRichTextParagraph(&m_buffer);
        paragraph->SetAttributes(ReadAttributes(node, true));
        // From here on the buffer owns the paragraph; the runs are added to it through the
        // pointer.
        m_buffer.AppendChild(paragraph);
        for (CXmlTreeNode& child : node.children) {
            if (child.kind != CXmlTreeNode::Element) continue;
            if (child.name == wxS("text")) {
                wxString text;
                for (CXmlTreeNode& piece : child.children) {
                    if (!IsCharacters(piece)) continue;
                    // Trimmed before it is joined to the others, so that each text node loses its
                    // own pair of quotes and not just the first and last of the whole run.
                    TrimRunPiece(piece.content);
                    text += piece.content;
                    // Each piece goes once copied: a long text is held twice at most.
                    wxString().swap(piece.content);
                }
                // An element without characters still adds a run: it stands for the empty piece
                // that WalkRun gives between two symbols.
                AppendRun(*paragraph, text, child);
            } else if (child.name == wxS("symbol")) {
                wxString code;
                for (const CXmlTreeNode& piece : child.children) {
                    if (IsCharacters(piece)) code += piece.content;
                }
                // The content is the character's decimal code, joined first in case it is spread
                // over several nodes.
                const auto c = static_cast<std::uint16_t>(ParseInt(code));
                AppendRun(*paragraph, wxString(wxUniChar(c), 1), child);
            } else if (child.name == wxS("image")) {
                ReadImage(*paragraph, child);
            }
        }
    }

    void AppendRun(wxRichTextParagraph& paragraph, const wxString& text, const CXmlTreeNode& node) {
        wxRichTextAttr attr = ReadAttributes(node, false);
        paragraph.AppendChild(new wxRichTextPlainText(text, &paragraph, &attr));
    }

    void ReadImage(wxRichTextParagraph& paragraph, const CXmlTreeNode& node) {
        // An image element that names no type is taken as PNG.
        int type = wxBITMAP_TYPE_PNG;
        if (const wxString* v = node.FindAttribute(wxS("imagetype"))) type = ParseInt(*v);
        // A number that names no bitmap type keeps the bytes under the invalid type.
        if (type < wxBITMAP_TYPE_INVALID || type > wxBITMAP_TYPE_ANY) type = wxBITMAP_TYPE_INVALID;
        const CXmlTreeNode* data = nullptr;
        for (const CXmlTreeNode& child : node.children) {
            if (child.kind == CXmlTreeNode::Element && child.name == wxS("data")) data = &child;
        }
        // Each return from here on leaves this one picture out; the paragraph and its other runs
        // are still read.
        if (!data) return;
        const CXmlTreeNode* hex = nullptr;
        for (const CXmlTreeNode& child : data->children) {
            if (child.kind == CXmlTreeNode::Text) hex = &child;
        }
        if (!hex || hex->content.empty()) return;
        std::vector<std::uint8_t> bytes;
        if (!DecodeHexData(hex->content, bytes)) return;
        // The picture is decoded when it is laid out: one whose header claims more pixels than
        // any design needs is never added.
        if (ClaimsTooMuch(bytes.data(), bytes.size())) return;
        // The block takes over the array it is given and frees it with delete[], so the vector's
        // own memory cannot be handed to it.
        auto* owned = new unsigned char[bytes.size()];
        std::copy(bytes.begin(), bytes.end(), owned);
        wxRichTextImageBlock block;
        block.SetData(owned);
        block.SetDataSize(bytes.size());
        block.SetImageType(static_cast<wxBitmapType>(type));
        paragraph.AppendChild(new wxRichTextImage(block, &paragraph));
    }

    wxRichTextBuffer& m_buffer;
};

}  // namespace

CRichTextXMLHandler::CRichTextXMLHandler(const wxString& name, const wxString& ext, int type)
    : wxRichTextFileHandler(name, ext, type) {}

bool CRichTextXMLHandler::DoSaveFile(wxRichTextBuffer* buffer, wxOutputStream& stream) {
    if (!buffer || !stream.IsOk()) return false;
    CDocumentWriter(stream).WriteDocument(*buffer);
    return true;
}

bool CRichTextXMLHandler::DoLoadFile(wxRichTextBuffer* buffer, wxInputStream& stream) {
    if (!buffer || !stream.IsOk()) return false;
    std::string bytes;
    wxString reason;
    // Reading stops with a failure at the byte limit. The buffer is then emptied, so that a failed
    // load does not leave the former document standing there as if it had been read.
    if (!ReadWholeStream(stream, XmlLoadLimits().maxBytes, bytes, reason)) {
        buffer->ResetAndClearCommands();
        buffer->Clear();
        return false;
    }
    return LoadRichTextDocument(*buffer, bytes.data(), bytes.size());
}

namespace {

// As CDocumentReader::ReadElement makes paragraphs and runs of the element: a "paragraph" and the
// "text", "symbol" and "image" elements directly in it, the paragraphs of any other element but a
// style sheet.
void CountElement(const CXmlTreeNode& node, CRichTextCounts& counts) {
    if (node.name == wxS("stylesheet")) return;
    if (node.name != wxS("paragraph")) {
        for (const CXmlTreeNode& child : node.children) {
            if (child.kind == CXmlTreeNode::Element) CountElement(child, counts);
        }
        return;
    }
    ++counts.paragraphs;
    for (const CXmlTreeNode& run : node.children) {
        // Each such element counts one, even an image that ReadImage will leave out because its
        // data cannot be used. The count of runs can thus be higher than what the buffer receives,
        // but not lower.
        if (run.kind == CXmlTreeNode::Element &&
            (run.name == wxS("text") || run.name == wxS("symbol") || run.name == wxS("image")))
            ++counts.runs;
    }
}

}  // namespace

// True when WalkRun would give the text as at most one piece and no symbol; the empty text passes
// too.
bool IsOnePieceText(const wxString& text) {
    return std::none_of(text.wx_str(), text.wx_str() + text.length(), [](wxStringCharType c) {
        return IsSymbolChar(static_cast<std::uint32_t>(c));
    });
}

// For text that IsOnePieceText accepts. Symbol characters are not split off here: they would be
// written as character references, which XML does not allow for them either.
void AppendPieceText(std::string& out, const wxString& text) {
    AppendPiece(out, text.wx_str(), text.length());
}

// Counts what WriteDocument would write, not the buffer's own objects: a text run counts once for
// each piece and symbol it is split into.
CRichTextCounts CountRichText(const wxRichTextBuffer& buffer) {
    CRichTextCounts counts;
    for (const wxRichTextObject* child : buffer.GetChildren()) {
        const auto* paragraph = dynamic_cast<const wxRichTextParagraph*>(child);
        if (!paragraph) continue;
        ++counts.paragraphs;
        for (const wxRichTextObject* run : paragraph->GetChildren()) {
            if (const auto* text = dynamic_cast<const wxRichTextPlainText*>(run)) {
                counts.runs += RunPieces(text->GetText());
            } else if (dynamic_cast<const wxRichTextImage*>(run)) {
                ++counts.runs;
            }
        }
    }
    return counts;
}

bool LoadRichTextDocument(wxRichTextBuffer& buffer, const char* data, std::size_t size,
                          const RichTextCountCheck& check) {
    buffer.ResetAndClearCommands();
    // The reset leaves one empty paragraph in the buffer; clearing removes it, so the document's
    // paragraphs are not preceded by a blank one.
    buffer.Clear();
    const std::unique_ptr<CXmlTreeNode> root =
        ParseXmlTree(data, size, XmlLoadLimits{.maxDepth = CRichTextXMLHandler::MaxDepth});
    if (!root) {
        buffer.ResetAndClearCommands();
        return false;
    }
    if (root->name != wxS("richtext")) return false;
    // Comes after parsing and before the reader, which empties the tree: the caller learns the
    // cost before a single paragraph is made. The check's result is not used, so it can stop the
    // load only by throwing, and the buffer is then still empty.
    if (check) {
        CRichTextCounts counts;
        for (const CXmlTreeNode& child : root->children) {
            // The same children are left out here as in the reading loop below; the two conditions
            // must stay equal for the counts to fit.
            if (child.kind == CXmlTreeNode::Element && child.name != wxS("richtext-version"))
                CountElement(child, counts);
        }
        check(counts);
    }
    CDocumentReader reader(buffer);
    for (CXmlTreeNode& child : root->children) {
        if (child.kind == CXmlTreeNode::Element && child.name != wxS("richtext-version")) {
            reader.ReadElement(child);
        }
        child = CXmlTreeNode();
    }
    // Appending children does not work out their text positions; this does it once for the whole
    // document, after the last paragraph is in.
    buffer.UpdateRanges();
    return true;
}

// Applies the depth limit and root name test of LoadRichTextDocument but hands over the tree
// itself, whole and owned by the caller. Null stands for a failed parse as well as for another
// kind of document.
std::unique_ptr<CXmlTreeNode> ParseRichTextDocument(wxInputStream& stream) {
    std::unique_ptr<CXmlTreeNode> root =
        ParseXmlTree(stream, XmlLoadLimits{.maxDepth = CRichTextXMLHandler::MaxDepth});
    if (!root || root->name != wxS("richtext")) return nullptr;
    return root;
}

// All or nothing: an odd length or one wrong character, a blank included, gives false and no
// bytes. The empty text is valid and gives true with no bytes. Both cases of letters are read, so
// 4fA0 gives the bytes 79 and 160.
bool DecodeHexData(const wxString& text, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    if (text.length() % 2 != 0) return false;
    bytes.reserve(text.length() / 2);
    for (size_t i = 0; i < text.length(); i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        // Tested before the halves are joined, since -1 would otherwise end up as bits of the
        // byte.
        if (high < 0 || low < 0) {
            bytes.clear();
            return false;
        }
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return true;
}

// Picks the nearest of the three weights the document knows, and normal when it is tied. With the
// toolkit's 300, 400 and 700, a weight of 600 is 100 from bold and 200 from normal and becomes
// bold, while 550 is 150 from both and becomes normal.
int FontWeightToXml(int toolkitWeight) {
    const int toLight = std::abs(toolkitWeight - wxFONTWEIGHT_LIGHT);
    const int toNormal = std::abs(toolkitWeight - wxFONTWEIGHT_NORMAL);
    const int toBold = std::abs(toolkitWeight - wxFONTWEIGHT_BOLD);
    if (toNormal <= toLight && toNormal <= toBold) return WeightNormal;
    return toLight < toBold ? WeightLight : WeightBold;
}

// Numbers other than light and bold read as normal. In-between weights do not survive a save: 600
// is written as bold and comes back as 700.
wxFontWeight FontWeightFromXml(int xmlWeight) {
    if (xmlWeight == WeightLight) return wxFONTWEIGHT_LIGHT;
    if (xmlWeight == WeightBold) return wxFONTWEIGHT_BOLD;
    return wxFONTWEIGHT_NORMAL;
}

}  // namespace jek
