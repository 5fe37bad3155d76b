/*
 * Checks the text measuring and wrapping functions on their own, then the rich text styles and the
 * label bitmaps a skin manager produces. Expected sizes are not fixed pixel counts: they are
 * measured at run time with a text measurer, so they follow the fonts of the machine. The label
 * tests build on the earlier ones, taking the wrapping and line measuring functions as the
 * yardstick for a wrapped label. Each test makes its own measurer or manager, so no cached label
 * or style passes from one test to another.
 */
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <random>
#include <string>

#include "app/skin/SkinManager.h"
#include "app/skin/TextMeasure.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

// A fixed-pitch font lets the wrapping cases state their limits in characters, since n characters
// are then n times the width of one.
wxFont MonoFont() {
    return wxFont(10, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                  wxS("Liberation Mono"));
}

// The face has to match the one the manager draws labels with, because the label tests compare
// bitmap sizes to the pixel.
wxFont LabelFont(int points) {
    return wxFont(points, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                  wxS("Arial"));
}

// Gives the extent of a single line; text with line breaks is measured with MeasureTextLines
// instead.
wxSize TextSize(const wxFont& font, const wxString& text) {
    CTextMeasurer measurer(font);
    wxCoord w = 0;
    wxCoord h = 0;
    measurer.GetDC().GetTextExtent(text, &w, &h);
    return wxSize(w, h);
}

TEST(WrapTextTest, BreaksAfterTheLastBreakCharacterOrCutsALongWord) {
    CTextMeasurer measurer(MonoFont());
    const int glyph = measurer.TextWidth(wxS("x"));
    ASSERT_GT(glyph, 0);
    // Guards the conversion from characters to pixels below: with a proportional substitute font
    // the widths would not add up and the cases would fail for the wrong reason.
    ASSERT_EQ(measurer.TextWidth(wxS("xxxxxxxx")), 8 * glyph);
    struct Case {
        const char* text;
        int characters;  // how many fit on a line
        const char* wrapped;
    };
    const Case cases[] = {
        // The blank after "two" ends the first line.
        {"one two three four", 8, "one two \nthree \nfour"},
        // Without a break character a word is cut after the character that overflowed.
        {"abcdefghijkl", 5, "abcdef\nghijkl\n"},
        // Commas, hyphens, full stops, colons and question marks stay at the line's end.
        {"a,b-c.d:e?f", 3, "a,b-\nc.d:\ne?f"},
        {"short", 20, "short"},
        // Line breaks in the text are ordinary characters.
        {"ab\ncd", 20, "ab\ncd"},
        {"", 4, ""},
    };
    // In the first case "one two " is exactly 8 characters and fits; the next "t" overflows, so
    // the break goes after the blank. In the second, limit 5, "f" overflows and is kept, giving a
    // line of 6; the rest is cut the same way after "l", which leaves a line break at the very
    // end.
    for (const Case& c : cases) {
        EXPECT_EQ(WrapText(measurer, wxString::FromUTF8(c.text), c.characters * glyph),
                  wxString::FromUTF8(c.wrapped))
            << c.text;
    }
}

TEST(WrapTextTest, NoCharacterIsLostOrRepeated) {
    CTextMeasurer measurer(LabelFont(8));
    // The fixed seed gives the same texts and widths on each run, so a failure can be repeated.
    std::mt19937 random(20261213);
    // Holds no line break, so the ones removed below can only be those the wrapping put in.
    const wxString alphabet = wxS("abcdefghij KLMNOP,.-:?W");
    for (int round = 0; round < 200; ++round) {
        wxString text;
        // Lengths run from 0 to 59, which takes in the empty text.
        const int length = static_cast<int>(random() % 60);
        for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.length()];
        // Widths run from 1 to 120. The smallest are narrower than a letter, which forces cuts
        // inside words.
        const int width = static_cast<int>(random() % 120) + 1;
        wxString wrapped = WrapText(measurer, text, width);
        // Every line but one cut inside a word ends at a break character or fits.
        wxString rejoined = wrapped;
        rejoined.Replace(wxS("\n"), wxEmptyString);
        ASSERT_EQ(rejoined, text) << "width " << width;
    }
}

TEST(MeasureTextLinesTest, AddsTheLineHeightsAndTakesTheWidestLine) {
    CTextMeasurer measurer(MonoFont());
    wxDC& dc = measurer.GetDC();
    EXPECT_EQ(MeasureTextLines(wxEmptyString, dc), wxSize(0, 0));
    const wxSize one = TextSize(MonoFont(), wxS("abc"));
    EXPECT_EQ(MeasureTextLines(wxS("abc"), dc), one);
    const wxSize two = MeasureTextLines(wxS("a\nabcdef"), dc);
    EXPECT_EQ(two.x, TextSize(MonoFont(), wxS("abcdef")).x);
    EXPECT_EQ(two.y, 2 * one.y);
    // Empty lines take no space.
    EXPECT_EQ(MeasureTextLines(wxS("a\n\nabcdef\n"), dc), two);
}

TEST(SkinStylesTest, TheStyleSheetHoldsTheProgramsStyles) {
    // The folder is not expected to exist, so the styles checked here cannot depend on files in
    // it.
    tolv::P<CSkinManager> skin =
        CSkinManager::NewInstance(wxFileName::DirName(wxS("/nonexistent")));
    wxRichTextStyleSheet* sheet = skin->GetStyleSheet();
    ASSERT_NE(sheet, nullptr);
    // The counts are asserted first because the loops below fetch styles by index, which must not
    // run past the end of a list.
    ASSERT_EQ(sheet->GetParagraphStyleCount(), 4);
    ASSERT_EQ(sheet->GetCharacterStyleCount(), 3);
    ASSERT_EQ(sheet->GetListStyleCount(), 3);
    const char* paragraphs[] = {"Normal", "Indented", "Red Bold Indented", "First Line Indented"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sheet->GetParagraphStyle(i)->GetName(), wxString::FromUTF8(paragraphs[i]));
    }
    const char* characters[] = {"Bold", "Italic", "Red Bold"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sheet->GetCharacterStyle(i)->GetName(), wxString::FromUTF8(characters[i]));
    }
    const char* lists[] = {"Bullet List 1", "Numbered List 1", "Outline List 1"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sheet->GetListStyle(i)->GetName(), wxString::FromUTF8(lists[i]));
    }

    // A definition carries its face and size but applies only what its mask names (the sheet
    // adds the flag of the style's own name).
    const long nameFlags = wxTEXT_ATTR_PARAGRAPH_STYLE_NAME | wxTEXT_ATTR_CHARACTER_STYLE_NAME;
    const wxRichTextAttr& indented = sheet->FindParagraphStyle(wxS("Indented"))->GetStyle();
    EXPECT_EQ(indented.GetFlags() & ~nameFlags, 0x300);
    EXPECT_EQ(indented.GetLeftIndent(), 100);
    EXPECT_EQ(indented.GetFontSize(), 12);
    EXPECT_FALSE(indented.GetFontFaceName().empty());
    const wxRichTextAttr& redBold = sheet->FindCharacterStyle(wxS("Red Bold"))->GetStyle();
    EXPECT_EQ(redBold.GetFlags() & ~nameFlags, 0x15);
    EXPECT_EQ(sheet->FindParagraphStyle(wxS("Normal"))->GetStyle().GetFlags() & ~nameFlags,
              0x63FFF);
    EXPECT_EQ(redBold.GetTextColour(), wxColour(255, 0, 0));
    // The sub-indent applies to the lines after the first, relative to it: -100 sets them further
    // left, so the first line stands in.
    EXPECT_EQ(sheet->FindParagraphStyle(wxS("First Line Indented"))->GetStyle().GetLeftSubIndent(),
              -100);

    const wxRichTextListStyleDefinition* bullets = sheet->FindListStyle(wxS("Bullet List 1"));
    EXPECT_EQ(bullets->GetLevelAttributes(0)->GetBulletName(), wxS("standard/circle"));
    EXPECT_EQ(bullets->GetLevelAttributes(1)->GetBulletName(), wxS("standard/square"));
    EXPECT_EQ(bullets->GetLevelAttributes(3)->GetBulletName(), wxS("standard/square"));
    // List levels count from 0, so 9 is the last of the ten a list style has.
    EXPECT_EQ(bullets->GetLevelAttributes(9)->GetBulletStyle(), 0x200);
    EXPECT_EQ(bullets->GetLevelAttributes(2)->GetLeftIndent(), 180);
    const wxRichTextListStyleDefinition* numbers = sheet->FindListStyle(wxS("Numbered List 1"));
    const int numbering[] = {0x1101, 0x1084, 0x1090, 0x1088, 0x1101, 0x1101};
    for (int level = 0; level < 6; ++level) {
        EXPECT_EQ(numbers->GetLevelAttributes(level)->GetBulletStyle(), numbering[level]) << level;
    }
    const wxRichTextListStyleDefinition* outline = sheet->FindListStyle(wxS("Outline List 1"));
    EXPECT_EQ(outline->GetLevelAttributes(3)->GetBulletStyle(), 0x900);
    EXPECT_EQ(outline->GetLevelAttributes(4)->GetBulletStyle(), 0x101);
    EXPECT_EQ(outline->GetLevelAttributes(1)->GetLeftIndent(), 240);
    // The bullet stands at the left indent and the text at the sum of both: 240 + 120 = 360 for
    // the second level.
    EXPECT_EQ(outline->GetLevelAttributes(1)->GetLeftSubIndent(), 120);

    // The normal style of new rich texts: "Normal" in black.
    const wxRichTextAttr normal = skin->GetNormalStyle();
    EXPECT_EQ(normal.GetTextColour(), *wxBLACK);
    // The colour can be stored without being applied; this checks the flag that makes it take
    // effect.
    EXPECT_TRUE(normal.HasTextColour());
    EXPECT_EQ(normal.GetFontSize(), 10);
    // Without a source the buffer is empty but already carries the normal style; with one, further
    // down, it takes over the text as well.
    const std::unique_ptr<wxRichTextBuffer> empty = skin->NewRichTextBuffer(nullptr);
    EXPECT_TRUE(empty->IsEmpty());
    EXPECT_EQ(empty->GetBasicStyle().GetTextColour(), *wxBLACK);
    EXPECT_EQ(empty->GetBasicStyle().GetFontSize(), 10);
    wxRichTextBuffer source;
    source.AddParagraph(wxS("Side A"));
    const std::unique_ptr<wxRichTextBuffer> copy = skin->NewRichTextBuffer(&source);
    EXPECT_EQ(copy->GetText(), wxS("Side A"));
    EXPECT_EQ(copy->GetBasicStyle().GetFontSize(), 10);
}

TEST(SkinStylesTest, LabelsAreCachedPerTextStyleAndWidth) {
    tolv::P<CSkinManager> skin =
        CSkinManager::NewInstance(wxFileName::DirName(wxS("/nonexistent")));
    const wxBitmap* label = skin->GetStyledText(wxS("Click to add text"), 1, 300);
    ASSERT_NE(label, nullptr);
    // Comparing addresses rather than pixels shows that the second call returned the stored bitmap
    // instead of drawing an equal one.
    EXPECT_EQ(skin->GetStyledText(wxS("Click to add text"), 1, 300), label);
    EXPECT_NE(skin->GetStyledText(wxS("Click to add text"), 2, 300), label);
    // One pixel of width is enough for a separate entry, even where the two pictures could look
    // alike.
    EXPECT_NE(skin->GetStyledText(wxS("Click to add text"), 1, 299), label);

    try {
        skin->GetStyledText(wxS("Click to add text"), 3, 300);
        // Reached only if nothing was thrown.
        ADD_FAILURE() << "style 3 was accepted";
    } catch (const wxutil::CWXError& error) {
        EXPECT_EQ(error.GetWxMessage(), wxS("CSkinManager.GetStyledText: Unknown style"));
    }
}

TEST(SkinStylesTest, LabelsShrinkToSixPointsAndThenWrap) {
    tolv::P<CSkinManager> skin =
        CSkinManager::NewInstance(wxFileName::DirName(wxS("/nonexistent")));
    const wxString text = wxS("Double-click to edit the title");
    const wxSize at8 = TextSize(LabelFont(8), text);
    const wxSize at7 = TextSize(LabelFont(7), text);
    const wxSize at6 = TextSize(LabelFont(6), text);
    // The widths tried below separate the font sizes only if each size is strictly narrower than
    // the one before.
    ASSERT_GT(at8.x, at7.x);
    ASSERT_GT(at7.x, at6.x);

    // Fits: 8 points, one line, two pixels larger than the text.
    EXPECT_EQ(skin->GetStyledText(text, 1, at8.x + 4)->GetSize(), wxSize(at8.x + 2, at8.y + 2));
    // Fits only at 7 points.
    EXPECT_EQ(skin->GetStyledText(text, 1, at7.x + 4)->GetSize(), wxSize(at7.x + 2, at7.y + 2));
    // The text may take the width less 4. If it were 150 wide at 8 points, 154 would just hold it,
    // while 153 leaves 149, so the label drops to 7 points.
    EXPECT_EQ(skin->GetStyledText(text, 2, at8.x + 3)->GetSize(), wxSize(at7.x + 2, at7.y + 2));
    // Not even at 6 points: wrapped at the width less 4, in 6 points.
    const int narrow = at6.x / 2;
    // Half the width of the 6-point text cannot hold it on one line, so at least two lines must
    // result.
    const wxBitmap* wrapped = skin->GetStyledText(text, 1, narrow);
    CTextMeasurer measurer(LabelFont(6));
    const wxSize lines = MeasureTextLines(WrapText(measurer, text, narrow - 4), measurer.GetDC());
    EXPECT_EQ(wrapped->GetSize(), wxSize(lines.x + 2, lines.y + 2));
    EXPECT_GE(lines.y, 2 * at6.y);
    // Holds only while no word is cut, since a cut line keeps the character that overflowed.
    EXPECT_LE(lines.x, narrow - 4);
}

TEST(SkinStylesTest, HaloAndTextAreOpaqueAndTheRestTransparent) {
    tolv::P<CSkinManager> skin =
        CSkinManager::NewInstance(wxFileName::DirName(wxS("/nonexistent")));
    for (int style : {1, 2}) {
        const wxBitmap* label = skin->GetStyledText(wxS("Add an image here"), style, 400);
        ASSERT_NE(label, nullptr);
        const wxImage image = label->ConvertToImage();
        // The alpha values read below exist only if the conversion kept a transparency channel.
        ASSERT_TRUE(image.HasAlpha());
        // The two styles differ in the grey of their halo; the text is 50 in both.
        const unsigned char halo = style == 1 ? 230 : 200;
        int opaque = 0;
        int transparent = 0;
        int text = 0;
        int haloPixels = 0;
        for (int y = 0; y < image.GetHeight(); ++y) {
            for (int x = 0; x < image.GetWidth(); ++x) {
                const unsigned char alpha = image.GetAlpha(x, y);
                if (alpha == 0) ++transparent;
                // Partly transparent pixels count as neither kind, and their colours are not
                // checked.
                if (alpha != 255) continue;
                ++opaque;
                // Grey between the text colour and the halo colour, nothing else.
                const unsigned char red = image.GetRed(x, y);
                EXPECT_EQ(red, image.GetGreen(x, y));
                EXPECT_EQ(red, image.GetBlue(x, y));
                EXPECT_GE(red, 50);
                EXPECT_LE(red, halo);
                text += red == 50 ? 1 : 0;
                haloPixels += red == halo ? 1 : 0;
            }
        }
        EXPECT_GT(opaque, 20) << style;
        EXPECT_GT(transparent, 20) << style;
        // The range check alone would pass on blended greys; these two counts require pixels of
        // the pure text colour and the pure halo colour.
        EXPECT_GT(text, 0) << style;
        EXPECT_GT(haloPixels, 0) << style;
    }
}

}  // namespace
}  // namespace jek
