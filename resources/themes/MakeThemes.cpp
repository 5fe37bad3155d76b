// Writes the themes the program ships, "neutral", "music" and "movie", through the same package
// writer the theme editor uses. Every design is drawn on its item's default measures from the
// item's own named areas, so that applying it to any paper format fits it area by area:
//   MakeThemes <folder with the rendered pictures> <themes folder>
// The folder holds "<name>.png" (the background) and "<name>_thumb.png" (128 x 96) per theme.
#include <wx/image.h>
#include <wx/init.h>
#include <wx/richtext/richtextbuffer.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "formats/SheetItemFormat.h"
#include "model/GraphicImage.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "model/GraphicTextCircle.h"
#include "project/Item.h"
#include "project/Theme.h"
#include "wxutil/WXError.h"

namespace {

using namespace jek;

// One row of the table in main: name picks the two input pictures and the output file's base name,
// ink colours titles and the table's first row, accent colours subtitles and the remaining rows.
struct ThemeStyle {
    const char* name;
    wxColour ink;
    wxColour accent;
};

// A text bound to the content id, in the theme's style, centred in the rectangle.
tolv::P<CGraphicText> BoundText(const tolv::P<CGraphicText>& text, const wxString& contentId,
                                const CDoubleRect& rect, int points, const wxColour& colour,
                                bool bold) {
    // The caller creates the text object and this fills it in and returns it, so the same code
    // serves straight texts and the circular one on a disc.
    wxRichTextBuffer buffer;
    wxRichTextAttr style;
    style.SetFontSize(points);
    style.SetTextColour(colour);
    style.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    if (bold) style.SetFontWeight(wxFONTWEIGHT_BOLD);
    buffer.SetBasicStyle(style);
    buffer.SetDefaultStyle(style);
    buffer.AddParagraph(contentId);
    // Ranges of a wxRichTextBuffer include their end, so for "$title" the range 0 to 6 covers the
    // six characters and the paragraph's end position.
    buffer.SetStyle(wxRichTextRange(0, static_cast<long>(contentId.length())), style);
    text->SetRichTextBuffer(buffer);
    text->SetContentId(contentId);
    text->SetSize(CDoubleSize{rect.width, rect.height});
    text->SetTopLeft(CDoublePoint{rect.x, rect.y});
    return text;
}

// The fractions are taken off each side, hence the doubled subtraction: fx 0.1 on x 20, width 100
// gives x 30, width 80. They must stay below 0.5 to leave a positive size.
CDoubleRect Inset(const CDoubleRect& r, double fx, double fy) {
    return {r.x + r.width * fx, r.y + r.height * fy, r.width * (1 - 2 * fx),
            r.height * (1 - 2 * fy)};
}

// Gives the first match or nullptr. The pointer goes into the caller's vector, so it holds only
// while that vector lives unchanged.
const CHotspotArea* FindArea(const std::vector<CHotspotArea>& areas, const char* name) {
    for (const CHotspotArea& area : areas) {
        if (area.name == name) return &area;
    }
    return nullptr;
}

void DrawDesign(CThemeItem& item, const ThemeStyle& style, const wxBitmap& background) {
    const CSheetItemFormat& format = *item.GetFormat();
    CGraphicDocument& design = *item.GetGraphicDocument();
    const CDoubleRect whole{0, 0, format.m_width, format.m_height};
    std::vector<CHotspotArea> areas;
    format.GetHotspotAreas(areas);

    // The same bitmap serves every item of the theme and is given the item's full rectangle,
    // whatever the item's proportions.
    const tolv::P<CGraphicImage> picture =
        tolv::newObject<CGraphicImage>(background, whole.x, whole.y, whole.width, whole.height);
    picture->SetTag(wxS("background"));
    design.Add(picture);

    const ItemType type = format.GetType();
    // A disc gets only a circular title and a straight subtitle, then returns early, so the area
    // lookups below never run for it.
    if (type == ItemDisc) {
        const tolv::P<CGraphicText> circle =
            BoundText(CGraphicTextCircle::NewInstance(), wxS("$title"), Inset(whole, 0.06, 0.06),
                      14, style.ink, true);
        design.Add(circle);
        // Centred across, as a quarter is left free on both sides: an item 120 wide and high gives
        // x 30, y 81.6, width 60, height 12.
        const CDoubleRect below{whole.width * 0.25, whole.height * 0.68, whole.width * 0.5,
                                whole.height * 0.1};
        design.Add(BoundText(CGraphicText::NewInstance(), wxS("$subtitle"), below, 9, style.accent,
                             false));
        return;
    }

    // The jewel case back gets no title and subtitle block; its title appears on the fold further
    // down.
    if (type != ItemJewelCaseBack) {
        const CHotspotArea* front = FindArea(areas, "front");
        // Without an area named "front" the whole item counts as the page, though the texts are
        // still tagged "front".
        const CDoubleRect page = front ? front->rect : whole;
        // The title spans 18% to 32% of the page height and the subtitle 34% to 42%, so the boxes
        // never overlap. Changing one fraction means checking the other box.
        const CDoubleRect title{page.x + page.width * 0.1, page.y + page.height * 0.18,
                                page.width * 0.8, page.height * 0.14};
        const CDoubleRect subtitle{page.x + page.width * 0.15, page.y + page.height * 0.34,
                                   page.width * 0.7, page.height * 0.08};
        const tolv::P<CGraphicText> titleText =
            BoundText(CGraphicText::NewInstance(), wxS("$title"), title, 22, style.ink, true);
        titleText->SetTag(wxS("front"));
        design.Add(titleText);
        const tolv::P<CGraphicText> subtitleText = BoundText(
            CGraphicText::NewInstance(), wxS("$subtitle"), subtitle, 13, style.accent, false);
        subtitleText->SetTag(wxS("front"));
        design.Add(subtitleText);
    }

    const char* tableArea = type == ItemJewelCaseBack ? "body" : "back";
    // An item without the wanted area simply gets no table.
    if (const CHotspotArea* back = FindArea(areas, tableArea)) {
        const tolv::P<CGraphicTableContent> table = CGraphicTableContent::NewInstance();
        const CDoubleRect r = Inset(back->rect, 0.1, 0.12);
        table->SetSize(CDoubleSize{r.width, r.height});
        table->SetTopLeft(CDoublePoint{r.x, r.y});
        table->SetTag(wxString::FromAscii(tableArea));
        // The cells in the theme's colour: filling keeps the style of a cell's first character.
        for (int row = 0; row < table->GetRowCount(); ++row) {
            for (int col = 0; col < table->GetColCount(); ++col) {
                const tolv::P<CGraphicTable::CCell> cell = table->GetCell(row, col);
                // The cell's text is copied, recoloured and handed back through SetText. The
                // attribute carries a text colour alone, so the cell's font and alignment stay as
                // they were.
                auto text = std::make_unique<wxRichTextBuffer>(*cell->GetText());
                wxRichTextAttr colour;
                colour.SetTextColour(row == 0 ? style.ink : style.accent);
                text->SetStyle(text->GetOwnRange(), colour);
                cell->SetText(std::move(text));
            }
        }
        design.Add(table);
    }

    // On the jewel case back the left fold stands in for the spine. Items with neither area skip
    // this step.
    const char* spineArea = type == ItemJewelCaseBack ? "fold-left" : "spine";
    if (const CHotspotArea* spine = FindArea(areas, spineArea)) {
        const CDoubleRect r = spine->rect;
        // Drawn lying, then turned a quarter: its turned box fills the spine.
        const double along = r.height * 0.9;
        // The box shares the spine's centre, so a quarter turn about that point swaps its sides. A
        // spine at 0,0 that is 10 wide and 120 high gives a box 108 by 8 at x -49, y 56; turned,
        // it covers x 1 to 9 and y 6 to 114. The negative x before the turn is expected.
        const double across = r.width * 0.8;
        const tolv::P<CGraphicText> text = BoundText(
            CGraphicText::NewInstance(), wxS("$title"),
            {r.x + r.width * 0.5 - along * 0.5, r.y + r.height * 0.5 - across * 0.5, along, across},
            9, style.ink, true);
        text->SetRotation(90);
        text->SetTag(wxString::FromAscii(spineArea));
        design.Add(text);
    }
}

// Needs the PNG handler that main registers. On failure it reports the path and leaves bitmap
// untouched.
bool LoadPicture(const wxString& path, wxBitmap& bitmap) {
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_PNG)) {
        // fprintf cannot take the conversion buffer itself, hence the cast; the buffer lives until
        // the call ends.
        std::fprintf(stderr, "MakeThemes: cannot read %s\n",
                     static_cast<const char*>(path.utf8_str()));
        return false;
    }
    bitmap = wxBitmap(image);
    return true;
}

}  // namespace

// Returns 2 for wrong arguments, 1 for any reported failure and 0 once all themes are saved.
// Themes are saved one by one, so a failure leaves the earlier ones on disk.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: MakeThemes <pictures folder> <themes folder>\n");
        return 2;
    }
    // Declared ahead of every bitmap, so the toolkit is shut down only after they are destroyed.
    wxInitializer toolkit(argc, argv);
    if (!toolkit.IsOk()) return 1;
    // wxImage takes ownership of the handler, so it is not deleted here.
    wxImage::AddHandler(new wxPNGHandler);
    const wxString pictures = wxString::FromUTF8(argv[1]);
    const wxString output = wxString::FromUTF8(argv[2]);
    const ThemeStyle styles[] = {
        {"neutral", wxColour(0x4a, 0x43, 0x36), wxColour(0x7a, 0x6f, 0x5c)},
        {"music", wxColour(0xff, 0xd7, 0x6e), wxColour(0xf1, 0xd2, 0xff)},
        {"movie", wxColour(0xd9, 0xb4, 0x5a), wxColour(0xee, 0xee, 0xf2)},
    };
    for (const ThemeStyle& style : styles) {
        const wxString name = wxString::FromAscii(style.name);
        wxBitmap background;
        wxBitmap thumbnail;
        if (!LoadPicture(pictures + wxS("/") + name + wxS(".png"), background) ||
            !LoadPicture(pictures + wxS("/") + name + wxS("_thumb.png"), thumbnail)) {
            return 1;
        }
        const tolv::P<CTheme> theme = CTheme::NewInstance();
        theme->SetThumbnail(thumbnail);
        for (int i = 0; i < theme->GetItemCount(); ++i) {
            DrawDesign(*theme->GetItem(i), style, background);
        }
        // Checked after all items are drawn and before saving, so a theme with an inexact item is
        // never written. Only the first such item is named.
        const std::vector<wxString> inexact = theme->FindInexactItems();
        if (!inexact.empty()) {
            std::fprintf(stderr, "MakeThemes: %s reaches out of %s\n", style.name,
                         static_cast<const char*>(inexact.front().utf8_str()));
            return 1;
        }
        try {
            // The name and extension are joined to the folder, giving "movie.jektheme" for the
            // last theme.
            CTheme::Save(*theme, wxFileName(output, name, wxS("jektheme")));
        } catch (const wxutil::CWXError& error) {
            std::fprintf(stderr, "MakeThemes: cannot write %s into %s: %s\n", style.name,
                         static_cast<const char*>(output.utf8_str()),
                         static_cast<const char*>(error.GetWxMessage().utf8_str()));
            return 1;
        }
    }
    return 0;
}
