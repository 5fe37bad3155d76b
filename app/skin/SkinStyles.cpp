// The text side of the skin: the rich-text style sheet and the styled labels.
#include <wx/dcmemory.h>

#include "app/skin/SkinManager.h"
#include "app/skin/TextMeasure.h"
#include "model/OutlinedText.h"
#include "wxutil/FontAndMask.h"
#include "wxutil/WXError.h"

namespace jek {

namespace {

// The attribute masks and bullet styles of the style sheet, with the values the program's
// style definitions were written against.
constexpr long NormalMask =
    wxTEXT_ATTR_TEXT_COLOUR | wxTEXT_ATTR_BACKGROUND_COLOUR | wxTEXT_ATTR_FONT_FACE |
    wxTEXT_ATTR_FONT_POINT_SIZE | wxTEXT_ATTR_FONT_WEIGHT | wxTEXT_ATTR_FONT_ITALIC |
    wxTEXT_ATTR_FONT_UNDERLINE | wxTEXT_ATTR_ALIGNMENT | wxTEXT_ATTR_LEFT_INDENT |
    wxTEXT_ATTR_RIGHT_INDENT | wxTEXT_ATTR_TABS | wxTEXT_ATTR_PARA_SPACING_AFTER |
    wxTEXT_ATTR_PARA_SPACING_BEFORE | wxTEXT_ATTR_LINE_SPACING | wxTEXT_ATTR_BULLET_STYLE |
    wxTEXT_ATTR_BULLET_NUMBER;
// Both sides are flagged though the styles give only a left indent, so applying one also resets
// the right indent to zero.
constexpr long IndentMask = wxTEXT_ATTR_LEFT_INDENT | wxTEXT_ATTR_RIGHT_INDENT;
constexpr long RedBoldIndentedMask =
    wxTEXT_ATTR_TEXT_COLOUR | wxTEXT_ATTR_FONT_FACE | wxTEXT_ATTR_FONT_POINT_SIZE |
    wxTEXT_ATTR_FONT_WEIGHT | wxTEXT_ATTR_FONT_ITALIC | wxTEXT_ATTR_FONT_UNDERLINE | IndentMask;
constexpr long BoldMask = wxTEXT_ATTR_FONT_WEIGHT;
constexpr long ItalicMask = wxTEXT_ATTR_FONT_ITALIC;
// The point size is left out, so text marked "Red Bold" keeps the size it has.
constexpr long RedBoldMask =
    wxTEXT_ATTR_TEXT_COLOUR | wxTEXT_ATTR_FONT_FACE | wxTEXT_ATTR_FONT_WEIGHT;
// A toolkit whose flag bits differ stops the build here instead of quietly changing which
// attributes a style sets. RedBoldMask, for example, is colour 0x1, face 0x4 and weight 0x10,
// together 0x15.
static_assert(NormalMask == 0x63FFF && IndentMask == 0x300 && RedBoldIndentedMask == 0x37D);
static_assert(BoldMask == 0x10 && ItalicMask == 0x20 && RedBoldMask == 0x15);

constexpr int StandardBullet = wxTEXT_ATTR_BULLET_STYLE_STANDARD;
constexpr int RightAligned = wxTEXT_ATTR_BULLET_STYLE_ALIGN_RIGHT;
constexpr int ArabicPeriod = wxTEXT_ATTR_BULLET_STYLE_ARABIC | wxTEXT_ATTR_BULLET_STYLE_PERIOD;
constexpr int LowerLettersParentheses =
    wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER | wxTEXT_ATTR_BULLET_STYLE_PARENTHESES;
constexpr int LowerRomanParentheses =
    wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER | wxTEXT_ATTR_BULLET_STYLE_PARENTHESES;
constexpr int UpperRomanParentheses =
    wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER | wxTEXT_ATTR_BULLET_STYLE_PARENTHESES;
constexpr int OutlinePeriod = wxTEXT_ATTR_BULLET_STYLE_OUTLINE | wxTEXT_ATTR_BULLET_STYLE_PERIOD;
static_assert(StandardBullet == 0x200 && RightAligned == 0x1000 && ArabicPeriod == 0x101);
static_assert(LowerLettersParentheses == 0x84 && LowerRomanParentheses == 0x90);
static_assert(UpperRomanParentheses == 0x88 && OutlinePeriod == 0x900);

// The toolkit's list definition holds ten levels, 0 to 9; a larger count would address a level it
// does not have.
constexpr int ListLevels = 10;

const wxColour LabelTextColour(50, 50, 50);
const wxColour NormalHalo(230, 230, 230);
const wxColour HighlightHalo(200, 200, 200);

// Builds a throwaway font of the family and reads back the face the toolkit chose for it, as that
// depends on the system.
wxString FamilyFace(wxFontFamily family) {
    return wxFont(12, family, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL).GetFaceName();
}

// Each setter also raises its own flag, so the mask comes last and replaces what they raised. A
// value whose flag is not in the mask is stored without effect: "Indented" carries a 12-point
// roman face but applies only its indents. Later setters may raise flags again, hence the SetFlags
// that closes each definition below.
wxRichTextAttr StyleAttributes(const wxString& face, int size, long mask) {
    wxRichTextAttr attributes;
    attributes.SetFontSize(size);
    attributes.SetFontFaceName(face);
    attributes.SetFlags(mask);
    return attributes;
}

// Whatever changes the picture must be in the key, the width included, since it decides shrinking
// and wrapping. The font description carries the point size, so one text at 8 and at 7 points has
// two keys.
wxString LabelKey(const wxString& text, const wxFont& font, const wxColour& textColour,
                  const wxColour& haloColour, int maxWidth) {
    return wxString::Format(wxS("%s/%s/%s/%s/%d"), text, font.GetNativeFontInfoDesc(),
                            textColour.GetAsString(), haloColour.GetAsString(), maxWidth);
}

// Draws the outlined text into a new bitmap of the size, cleared to black first: new bitmaps
// hold whatever the memory held.
wxBitmap OutlinedTextBitmap(const wxSize& size, const wxFont& font, const wxString& text,
                            const wxColour& textColour, const wxColour& outlineColour) {
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SetFont(font);
    DrawOutlinedText(dc, text, 0, 0, textColour, outlineColour);
    // The bitmap must leave the context before it is handed out; while selected it may not be used
    // elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

}  // namespace

// Needs m_styleSheet to exist already. The sheet takes ownership of each definition added to it,
// so nothing here deletes them.
void CSkinManager::CreateStyleSheet() {
    const wxString roman = FamilyFace(wxFONTFAMILY_ROMAN);
    const wxString swiss = FamilyFace(wxFONTFAMILY_SWISS);

    auto paragraph = [&](const wxString& name, const wxRichTextAttr& attributes) {
        auto* definition = new wxRichTextParagraphStyleDefinition(name);
        definition->SetStyle(attributes);
        m_styleSheet->AddParagraphStyle(definition);
    };
    auto character = [&](const wxString& name, const wxRichTextAttr& attributes) {
        auto* definition = new wxRichTextCharacterStyleDefinition(name);
        definition->SetStyle(attributes);
        m_styleSheet->AddCharacterStyle(definition);
    };

    // Only face and size get values; the other attributes in the mask count as set at their
    // defaults.
    paragraph(wxS("Normal"), StyleAttributes(swiss, 10, NormalMask));

    wxRichTextAttr indented = StyleAttributes(roman, 12, IndentMask);
    indented.SetLeftIndent(100, 0);
    indented.SetFlags(IndentMask);
    paragraph(wxS("Indented"), indented);

    wxRichTextAttr redBoldIndented = StyleAttributes(roman, 12, RedBoldIndentedMask);
    redBoldIndented.SetFontWeight(wxFONTWEIGHT_BOLD);
    redBoldIndented.SetTextColour(wxColour(255, 0, 0));
    redBoldIndented.SetLeftIndent(100, 0);
    redBoldIndented.SetFlags(RedBoldIndentedMask);
    paragraph(wxS("Red Bold Indented"), redBoldIndented);

    wxRichTextAttr firstLineIndented = StyleAttributes(swiss, 12, IndentMask);
    // Indents are in tenths of a millimetre, and the second value shifts the lines after the
    // first: the first line starts at 100 (10 mm), the following ones at 100 - 100 = 0.
    firstLineIndented.SetLeftIndent(100, -100);
    firstLineIndented.SetFlags(IndentMask);
    paragraph(wxS("First Line Indented"), firstLineIndented);

    wxRichTextAttr bold = StyleAttributes(roman, 12, BoldMask);
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    bold.SetFlags(BoldMask);
    character(wxS("Bold"), bold);

    wxRichTextAttr italic = StyleAttributes(roman, 12, ItalicMask);
    italic.SetFontStyle(wxFONTSTYLE_ITALIC);
    italic.SetFlags(ItalicMask);
    character(wxS("Italic"), italic);

    wxRichTextAttr redBold = StyleAttributes(roman, 12, RedBoldMask);
    redBold.SetFontWeight(wxFONTWEIGHT_BOLD);
    redBold.SetTextColour(wxColour(255, 0, 0));
    redBold.SetFlags(RedBoldMask);
    character(wxS("Red Bold"), redBold);

    auto* bullets = new wxRichTextListStyleDefinition(wxS("Bullet List 1"));
    for (int level = 0; level < ListLevels; ++level) {
        const wxString shape =
            (level == 1 || level == 3) ? wxS("standard/square") : wxS("standard/circle");
        // Level 0 is indented by 60 and level 9 by 600; the further 60 is the room between bullet
        // and text. Without the symbol flag the last argument is taken as a bullet name, not as a
        // character to print.
        bullets->SetAttributes(level, 60 * (level + 1), 60, StandardBullet, shape);
    }
    m_styleSheet->AddListStyle(bullets);

    auto* numbers = new wxRichTextListStyleDefinition(wxS("Numbered List 1"));
    for (int level = 0; level < ListLevels; ++level) {
        // Levels 0 to 3 count as 1. (a) (i) (I), and levels 4 to 9 return to 1.
        const int numbering = level == 1   ? LowerLettersParentheses
                              : level == 2 ? LowerRomanParentheses
                              : level == 3 ? UpperRomanParentheses
                                           : ArabicPeriod;
        numbers->SetAttributes(level, 60 * (level + 1), 60, RightAligned | numbering);
    }
    m_styleSheet->AddListStyle(numbers);

    auto* outline = new wxRichTextListStyleDefinition(wxS("Outline List 1"));
    for (int level = 0; level < ListLevels; ++level) {
        // The steps are twice as wide as in the other lists, 120 to 1200. Levels 0 to 3 show
        // compound numbers such as 1.2.1, deeper ones a plain number.
        outline->SetAttributes(level, 120 * (level + 1), 120,
                               level <= 3 ? OutlinePeriod : ArabicPeriod);
    }
    m_styleSheet->AddListStyle(outline);
}

// Works on a copy, so turning the text black leaves the sheet's definition alone. Without a sheet
// or a matching style, the answer is an empty attribute set with just the black text colour.
wxRichTextAttr CSkinManager::GetNormalStyle() const {
    wxRichTextAttr normal;
    // The toolkit's own lookup by name is case-sensitive; "normal" finds "Normal" here.
    for (size_t i = 0; m_styleSheet && i < m_styleSheet->GetParagraphStyleCount(); ++i) {
        const wxRichTextParagraphStyleDefinition* definition = m_styleSheet->GetParagraphStyle(i);
        if (definition->GetName().IsSameAs(wxS("normal"), false)) {
            normal = definition->GetStyle();
            break;
        }
    }
    normal.SetTextColour(*wxBLACK);
    return normal;
}

std::unique_ptr<wxRichTextBuffer> CSkinManager::NewRichTextBuffer(const wxRichTextBuffer* source) {
    auto buffer = std::make_unique<wxRichTextBuffer>();
    if (source) buffer->Copy(*source);
    // Comes after the copy, which would otherwise bring in the source's own basic style over this
    // one.
    if (m_styleSheet) buffer->SetBasicStyle(GetNormalStyle());
    return buffer;
}

const wxBitmap* CSkinManager::GetStyledText(const wxString& text, int style, int maxWidth) {
    if (style != 1 && style != 2) {
        throw wxutil::CWXError(wxS("CSkinManager.GetStyledText: Unknown style"));
    }
    const wxFont font(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                      wxS("Arial"));
    // The styles differ only in the halo colour, which is part of the cache key, so both labels of
    // one text can be kept side by side.
    return RenderOutlinedText(font, style == 1 ? NormalHalo : HighlightHalo, text, LabelTextColour,
                              maxWidth);
}

// Looks in the cache, shrinks the font until the text fits, looks again under the key of the final
// font, and only then wraps and draws.
const wxBitmap* CSkinManager::RenderOutlinedText(const wxFont& font, const wxColour& haloColour,
                                                 const wxString& text, const wxColour& textColour,
                                                 int maxWidth) {
    wxString key = LabelKey(text, font, textColour, haloColour, maxWidth);
    if (const wxBitmap* cached = Cached(key)) return cached;

    wxFont copy = CopyFont(font);
    // One scratch context serves every label's measuring.
    if (!m_scratchDC) {
        // A memory context needs a selected bitmap to work, but the bitmap's size does not limit
        // measuring. It is declared before the context in the class and so outlives it.
        m_scratch = std::make_unique<wxBitmap>(100, 100);
        m_scratchDC = std::make_unique<wxMemoryDC>(*m_scratch);
    }
    wxMemoryDC& dc = *m_scratchDC;
    // The shared context still holds the font of the label measured last.
    dc.SetFont(font);
    wxCoord w = 0;
    wxCoord h = 0;
    dc.GetTextExtent(text, &w, &h);
    // With maxWidth 100, a text 110 wide at 8 points (114) drops to 7; at 97 wide (101) it drops
    // to 6; at 90 (94) it fits. Still too wide at 6 points, it leaves the loop for wrapping.
    while (w + 4 > maxWidth) {
        if (copy.GetPointSize() <= 6) break;
        copy.SetPointSize(copy.GetPointSize() - 1);
        key = LabelKey(text, copy, textColour, haloColour, maxWidth);
        dc.SetFont(copy);
        const wxSize size = MeasureTextLines(text, dc);
        w = size.x;
        h = size.y;
    }
    // A shrunk label is stored under its smaller font, so a repeated request misses the first
    // lookup and is found here.
    if (const wxBitmap* cached = Cached(key)) return cached;

    wxString lines = text;
    if (w + 4 > maxWidth) {
        CTextMeasurer measurer(copy);
        lines = WrapText(measurer, text, maxWidth - 4);
        dc.SetFont(copy);
        const wxSize size = MeasureTextLines(lines, dc);
        w = size.x;
        h = size.y;
    }

    const wxSize size(w + 2, h + 2);
    // Picture and mask must share size, font and line breaks, or the mask would uncover the wrong
    // pixels.
    const wxBitmap picture = OutlinedTextBitmap(size, copy, lines, textColour, haloColour);
    // The mask pass draws everything white: the pixels it touches become visible.
    const wxBitmap mask = OutlinedTextBitmap(size, copy, lines, *wxWHITE, *wxWHITE);
    // The map owns the bitmap; adding further labels does not move it, so pointers given out
    // earlier stay valid.
    std::unique_ptr<wxBitmap>& entry = m_bitmaps[key];
    entry = std::make_unique<wxBitmap>(ApplyAlphaMask(picture, mask, 255));
    return entry.get();
}

}  // namespace jek
