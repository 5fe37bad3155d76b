// How the print page composes its preview, on a window under Xvfb: the sheets side by side, the
// trays of disc formats with their printer's name, the hot spots, the swap buttons with their
// arrows, the cut marks and the print buttons over the sheets; checked on the element lists and
// on the painted pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/GraphicArrow.h"
#include "model/GraphicButtonDocument.h"
#include "model/GraphicHotspot.h"
#include "model/TypedFind.h"
#include "tests/app/wizard/PrintFixture.h"
#include "tests/model/TestSupport.h"

namespace jek::testing {
namespace {

// Each test puts documents with hand-made formats into the host's project, calls EnterPage to have
// the page composed, and then reads the result back as sheet documents, clickable controls,
// buttons and painted pixels. Placements give an item's left, top, width and height in millimetres
// on its sheet, while ToWindow turns preview millimetres into the pixels that Picture is probed
// at. Project changes reach the preview through EnterPage, so a case that swaps the project enters
// the page again. Sheets and controls are fetched anew after a recomposition instead of being
// kept.
tolv::P<CDocumentFormat> Paper(const std::vector<Placement>& items, bool landscape = false) {
    tolv::P<CDocumentFormat> format = MakeFormat({items});
    if (landscape) format->m_sheets[0]->m_orientation = OrientationLandscape;
    return format;
}

// The media type is set on the format, independently of the items, so a test can also build a disc
// format that holds no disc.
tolv::P<CDocumentFormat> DiscTray(const std::vector<Placement>& items, const char* printer) {
    tolv::P<CDocumentFormat> format = MakeFormat({items});
    format->m_mediaType = MediaDisc;
    format->m_printerName = wxString::FromUTF8(printer);
    return format;
}

// The limits are wide because painted designs are scaled and need not keep one exact colour. The
// point must lie inside the image.
bool IsRed(const wxImage& image, const wxPoint& p) {
    return image.GetRed(p.x, p.y) > 200 && image.GetGreen(p.x, p.y) < 60 &&
           image.GetBlue(p.x, p.y) < 60;
}

std::string Text(const wxString& text) {
    return text.utf8_string();
}

using PreviewCompositionGuiTest = PrintFixture;

TEST_F(PreviewCompositionGuiTest, SheetsStandSideBySideTenMillimetresApart) {
    Design(*host.project, TargetDVDCase, Paper({{ItemDVDCase, false, 10, 10, 100, 100}}));
    Design(*host.project, TargetSlimCase, Paper({{ItemSlimCase, false, 10, 10, 100, 100}}, true));
    Design(*host.project, TargetDisc, Paper({{ItemDisc, false, 20, 20, 100, 100}}));
    ASSERT_TRUE(EnterPage());

    const auto& sheets = page->GetSheetDocuments();
    ASSERT_EQ(sheets.size(), 3u);
    // Each left edge is the previous one plus the previous width plus 10: 0 + 210 + 10 = 220, and
    // 220 + 297 + 10 = 527. The landscape sheet in the middle is 297 wide, which shows that the
    // orientation counts.
    const double lefts[] = {0, 220, 527};
    const double widths[] = {210, 297, 210};
    for (int i = 0; i < 3; ++i) {
        const CDoubleRect box = sheets[i]->GetBoundingBox();
        EXPECT_NEAR(box.x, lefts[i], 1e-9) << i;
        EXPECT_NEAR(box.width, widths[i], 1e-9) << i;
        EXPECT_NEAR(box.y, 0, 1e-9) << i;
    }
    // The designs lie on their places of their sheets, one document layer each.
    const std::vector<CViewLayer> designs = DesignLayers();
    ASSERT_EQ(designs.size(), 3u);
    // Sheet left plus place left: 220 + 10 = 230 here, and 527 + 20 = 547 for the disc.
    EXPECT_NEAR(designs[1].document->GetBoundingBox().x, 230, 1e-9);
    EXPECT_NEAR(designs[2].document->GetBoundingBox().x, 547, 1e-9);
    EXPECT_EQ(designs[0].z, 1);
    EXPECT_FALSE(designs[0].blinking);
    // The overall document holds the papers.
    EXPECT_EQ(page->GetPreview()->GetDocument()->GetCount(), 3);

    // The designs cover x from 10 to 110, 230 to 330 and 547 to 647, so the red points lie inside
    // them. Of the two others, 215 falls in the gap between sheets and 400 on the second sheet
    // beside its design.
    const wxImage picture = Picture();
    EXPECT_TRUE(IsRed(picture, ToWindow(60, 60)));
    EXPECT_TRUE(IsRed(picture, ToWindow(280, 60)));
    // Off the disc's centre hole.
    EXPECT_TRUE(IsRed(picture, ToWindow(567, 70)));
    EXPECT_FALSE(IsRed(picture, ToWindow(215, 60)));
    EXPECT_FALSE(IsRed(picture, ToWindow(400, 150)));
}

TEST_F(PreviewCompositionGuiTest, ADiscFormatShowsItsTrayAndPrinterNameOnlyWithADiscItem) {
    const struct {
        const char* name;
        std::int32_t itemType;
        const char* printer;
        bool tray;
    } cases[] = {
        {"tray with printer", ItemDisc, "Epson R200", true},
        {"tray without printer", ItemDisc, "", true},
        {"no disc item", ItemDVDCase, "Epson R200", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new project per case keeps the previous case's document out of the sheets.
        host.project = CProject::NewInstance();
        const int target = c.itemType == ItemDisc ? TargetDisc : TargetDVDCase;
        Design(*host.project, target, DiscTray({{c.itemType, false, 40, 40, 120, 120}}, c.printer));
        ASSERT_TRUE(EnterPage());

        const tolv::P<CGraphicDocument> sheet = page->GetSheetDocuments().at(0);
        const tolv::P<CGraphicControls> labels = page->GetPreview()->GetArrangeControls();
        // A printer name needs a tray to stand on, so the last case has a name but expects no
        // label.
        const bool labelled = c.tray && c.printer[0] != 0;
        ASSERT_EQ(labels->GetCount(), labelled ? 1 : 0);
        if (labelled) EXPECT_EQ(Text(labels->GetControl(0)->GetLabelText()), c.printer);
        const tolv::P<CGraphicContainer> clickable = Clickable();
        ASSERT_TRUE(clickable);
        // The first clickable control is the sheet's hot spot. It exists even without a tray, but
        // then has no size, as the sheet has no element to take its extent from.
        const CDoubleRect spot = clickable->GetControl(0)->GetBoundingRect();
        if (c.tray) {
            ASSERT_EQ(sheet->GetCount(), 1);
            const auto* tray = queryObject<CGraphicRectangle>(sheet->GetElement(0).get(), true);
            ASSERT_TRUE(tray);
            const CDoubleRect box = tray->GetBoundingRect();
            EXPECT_NEAR(box.width, 210, 1e-9);
            EXPECT_NEAR(box.height, 297, 1e-9);
            EXPECT_NEAR(spot.width, 210, 1e-9);
            const wxImage picture = Picture();
            // The point is on the 210 by 297 tray but outside the item's place, which spans 40 to
            // 160 both ways, so it shows the tray's own grey.
            const wxPoint inTray = ToWindow(20, 250);
            EXPECT_EQ(picture.GetRed(inTray.x, inTray.y), 230);
            EXPECT_EQ(picture.GetBlue(inTray.x, inTray.y), 230);
        } else {
            EXPECT_EQ(sheet->GetCount(), 0);
            EXPECT_EQ(spot.width, 0);
            EXPECT_EQ(spot.height, 0);
        }
    }
}

TEST_F(PreviewCompositionGuiTest, EachSheetHasAHotSpotWithAPrintEntryAndNoButton) {
    Design(*host.project, TargetDVDCase, Paper({{ItemDVDCase}}));
    Design(*host.project, TargetDisc, Paper({{ItemDisc}}));
    ASSERT_TRUE(EnterPage());

    const tolv::P<CGraphicContainer> clickable = Clickable();
    ASSERT_TRUE(clickable);
    ASSERT_EQ(clickable->GetCount(), 2);
    const char* names[] = {"DVD Case", "Disc"};
    for (int i = 0; i < 2; ++i) {
        const tolv::P<CGraphicControl> spot = clickable->GetControl(i);
        ASSERT_TRUE(queryObject<CGraphicHotspot>(spot.get(), true)) << i;
        // Sheets get consecutive numbers from 20023, in the order in which they stand in the
        // preview.
        EXPECT_EQ(spot->GetIndex(), 20023 + i);
        // The flags make the spot an entry of the context menu without making it a button.
        EXPECT_EQ(spot->GetFlags() & GraphicCommandButton, 0);
        EXPECT_NE(spot->GetFlags() & GraphicContextMenuEntry, 0);
        EXPECT_EQ(Text(spot->GetLabelText()), "Print " + std::string(names[i]));
        EXPECT_EQ(Text(spot->GetHint()), names[i]);
        const CDoubleRect box = spot->GetBoundingRect();
        // Both sheets are portrait, so the second starts at 210 + 10 = 220.
        EXPECT_NEAR(box.x, 220.0 * i, 1e-9);
        EXPECT_NEAR(box.width, 210, 1e-9);
    }
}

TEST_F(PreviewCompositionGuiTest, TheJewelCaseRuleNamesFrontAndBackOnlyWhenTheyFillTheSheet) {
    ScopedTranslations translations;
    // Without this text the button reads just "Print", and the item names under test would not
    // show.
    translations.Set("jek.CPrintPanel.Print", "Print %s");
    // With two places, front and back fill the sheet and share one name. A third place stays
    // empty: the names are then listed one by one, and a swap button is offered for that place.
    const struct {
        const char* name;
        std::vector<Placement> places;
        const char* label;
        int swaps;
    } cases[] = {
        {"front and back",
         {{ItemJewelCaseFront, false, 10, 10}, {ItemJewelCaseBack, false, 10, 150}},
         "Print Jewel Case (Front+Back)",
         0},
        {"with a third, empty place",
         {{ItemJewelCaseFront, false, 10, 10},
          {ItemJewelCaseBack, false, 10, 150},
          {ItemJewelCaseFront, false, 120, 10}},
         "Print Jewel Case (Front), Jewel Case (Back)",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.project = CProject::NewInstance();
        Design(*host.project, TargetJewelCase, Paper(c.places));
        ASSERT_TRUE(EnterPage());
        ASSERT_GE(page->GetSheetButtons().size(), 1u);
        EXPECT_EQ(Text(page->GetSheetButtons()[0]->GetLabel()), c.label);
        // One hot spot for the sheet plus the swap buttons.
        EXPECT_EQ(Clickable()->GetCount(), 1 + c.swaps);
    }
}

TEST_F(PreviewCompositionGuiTest, ASwapButtonOverTheEmptyPlaceMovesTheDesignThere) {
    // Two disc places, of which the document fills the first.
    Design(*host.project, TargetDisc,
           Paper({{ItemDisc, false, 10, 10, 100, 100}, {ItemDisc, false, 90, 170, 100, 100}}));
    ASSERT_TRUE(EnterPage());
    ASSERT_EQ(Clickable()->GetCount(), 2);
    // Control 0 is the sheet's hot spot, and the swap button follows it.
    auto* swap = queryObject<CGraphicButtonSwap>(Clickable()->GetControl(1).get(), true);
    ASSERT_TRUE(swap);
    EXPECT_EQ(swap->GetIndex(), 20021);
    EXPECT_NE(swap->GetFlags() & GraphicCommandButton, 0);
    // Centre of the empty place: 90 + 100 / 2 = 140 across and 170 + 100 / 2 = 220 down.
    EXPECT_NEAR(swap->GetCenter().x, 140, 1e-9);
    EXPECT_NEAR(swap->GetCenter().y, 220, 1e-9);
    // Three separate texts: the one on the button, the longer one that names the item, and the
    // hint.
    EXPECT_EQ(Text(swap->GetLabel()), "Click to print here!");
    EXPECT_EQ(Text(swap->GetLabelText()), "Move Disc here");
    EXPECT_EQ(Text(swap->GetHint()), "Click to print Disc at this place");
    const tolv::P<CPrintoutSheet> sheet = page->GetPrintout()->GetSheet(0);
    // The first document is the filled place and the second the empty one. Both are the printout's
    // own items, which is how the swap reaches the printout.
    EXPECT_EQ(swap->GetFirstDocument().get(), sheet->GetItem(0).get());
    EXPECT_EQ(swap->GetSecondDocument().get(), sheet->GetItem(1).get());

    // The arrow runs from the filled place's centre to 10 mm before the empty one's.
    const tolv::P<CGraphicDocument> sheetDoc = page->GetSheetDocuments().at(0);
    const CGraphicArrow* arrow = nullptr;
    // The arrow's position among the sheet's elements is left open; the search ends at the first
    // one found.
    for (std::int32_t i = 0; i < sheetDoc->GetCount() && !arrow; ++i)
        arrow = queryObject<CGraphicArrow>(sheetDoc->GetElement(i).get(), true);
    ASSERT_TRUE(arrow);
    // The centres are 80 and 160 apart, so the length is the root of 32001, about 178.89, and the
    // arrow ends near (135.53, 211.06). The added 1 has to match the composition: without it the
    // end would shift by about 0.00007, far more than the tolerance of 1e-9.
    const double length = std::sqrt(80.0 * 80 + 160.0 * 160 + 1);
    EXPECT_NEAR(arrow->GetPoints().x1, 60, 1e-9);
    EXPECT_NEAR(arrow->GetPoints().y1, 60, 1e-9);
    EXPECT_NEAR(arrow->GetPoints().x2, 140 - 10 * 80 / length, 1e-9);
    EXPECT_NEAR(arrow->GetPoints().y2, 220 - 10 * 160 / length, 1e-9);
    // Points on the discs' rings, off their centre holes.
    EXPECT_TRUE(IsRed(Picture(), ToWindow(30, 60)));

    CNotifyEvent event(20021);
    // The cast gives the pointer the same static type as the one in the second event below, so
    // that the handler can read both alike.
    event.SetPointer(static_cast<CGraphicControl*>(swap));
    page->OnPreviewActivate(event);

    // The content has changed places, while the sheet still has both items.
    EXPECT_FALSE(sheet->GetItem(0)->GetContent());
    EXPECT_TRUE(sheet->GetItem(1)->GetContent());
    ASSERT_EQ(Clickable()->GetCount(), 2);
    // The swap composes the preview again, so the button is looked up anew. It now stands over the
    // first place, with its centre at 10 + 50 = 60.
    const auto* back = queryObject<CGraphicButtonSwap>(Clickable()->GetControl(1).get(), true);
    ASSERT_TRUE(back);
    EXPECT_NEAR(back->GetCenter().x, 60, 1e-9);
    const wxImage picture = Picture();
    // Both points lie 30 mm left of a place's centre: the second place is now painted and the
    // first is bare.
    EXPECT_TRUE(IsRed(picture, ToWindow(110, 220)));
    EXPECT_FALSE(IsRed(picture, ToWindow(30, 60)));
    // The project keeps its document: only the printout changed.
    EXPECT_EQ(host.project->GetDocument(TargetDisc)->m_items.size(), 1u);

    // Any other control is no swap button.
    CNotifyEvent wrong(20021);
    // Control 0 is the hot spot. SwapItems is called directly, so the failed cast reaches the test
    // as an exception.
    wrong.SetPointer(Clickable()->GetControl(0).get());
    EXPECT_THROW(page->SwapItems(wrong), tolv::CCastError);
}

TEST_F(PreviewCompositionGuiTest, CutMarksShowOnlyWhileTickedAndNeverOnDiscs) {
    const struct {
        const char* name;
        bool disc;
    } cases[] = {{"paper", false}, {"disc", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.project = CProject::NewInstance();
        const std::vector<Placement> places = {{ItemDVDCase, false, 40, 40, 120, 120}};
        // Both cases hold the same DVD case item, so the media type alone decides about the marks.
        Design(*host.project, TargetDVDCase, c.disc ? DiscTray(places, "") : Paper(places));
        ASSERT_TRUE(EnterPage());
        // The count before ticking is the baseline, since the sheet may hold other elements.
        const std::int32_t plain = page->GetSheetDocuments().at(0)->GetCount();
        ClickBox(true);
        const std::int32_t ticked = page->GetSheetDocuments().at(0)->GetCount();
        if (c.disc) {
            EXPECT_EQ(ticked, plain);
        } else {
            EXPECT_GT(ticked, plain);
            // The marks stand around the place, on the sheet.
            const CDoubleRect box = page->GetSheetDocuments().at(0)->GetBoundingBox();
            // The sheet keeps its width of 210, so the marks do not reach past its edge and would
            // not push a following sheet aside.
            EXPECT_NEAR(box.width, 210, 1e-9);
        }
        ClickBox(false);
        // Returning to the baseline shows that the marks are taken away again and do not pile up.
        EXPECT_EQ(page->GetSheetDocuments().at(0)->GetCount(), plain);
    }
}

TEST_F(PreviewCompositionGuiTest, ButtonsStandAboveTheirSheetsFollowAResizeAndSurplusOnesHide) {
    Design(*host.project, TargetDVDCase, Paper({{ItemDVDCase}}));
    Design(*host.project, TargetDisc, Paper({{ItemDisc}}));
    ASSERT_TRUE(EnterPage());
    // A reference to the page's own list, so the checks after the resize and after the second
    // EnterPage see its current state.
    const auto& buttons = page->GetSheetButtons();
    ASSERT_EQ(buttons.size(), 2u);
    // Works out the expected places from the current sheet boxes at each call, so the same check
    // serves before and after the resize.
    auto expectOverSheets = [&](std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            const CDoubleRect box = page->GetSheetDocuments()[i]->GetBoundingBox();
            const wxPoint left = ToWindow(box.x, 0);
            const wxPoint right = ToWindow(box.x + box.width, 0);
            EXPECT_TRUE(buttons[i]->IsShown()) << i;
            // The button starts at the sheet's left edge in window pixels and stands 3 pixels from
            // the top, whatever the scale.
            EXPECT_EQ(buttons[i]->GetPosition(), wxPoint(left.x, 3)) << i;
            // Both edges are rounded to whole pixels, so the width may differ by one.
            EXPECT_NEAR(buttons[i]->GetSize().GetWidth(), right.x - left.x, 1) << i;
            EXPECT_EQ(Text(buttons[i]->GetLabel()), "Print") << i;
        }
    };
    expectOverSheets(2);
    const int before = buttons[1]->GetPosition().x;

    frame->SetSize(wxSize(1200, 700));
    // The new size is dealt with through events, so the test waits until the second button has
    // moved. The check after it fails if that does not happen in time.
    WaitFor([&] { return buttons[1]->GetPosition().x != before; });
    EXPECT_NE(buttons[1]->GetPosition().x, before);
    expectOverSheets(2);

    // One sheet now: the second button stays, hidden.
    host.project = CProject::NewInstance();
    Design(*host.project, TargetDVDCase, Paper({{ItemDVDCase}}));
    ASSERT_TRUE(EnterPage());
    // Buttons are kept when there are fewer sheets, so the list may be longer than the number of
    // sheets. Code that walks it must expect hidden ones.
    ASSERT_EQ(buttons.size(), 2u);
    expectOverSheets(1);
    EXPECT_FALSE(buttons[1]->IsShown());
}

TEST_F(PreviewCompositionGuiTest, ALabelTranslationIsShownAsText) {
    ScopedTranslations translations;
    // Every "%s" takes the item's name, while "%n" must survive as plain text.
    translations.Set("jek.CPrintPanel.Print", "%s%n%s");
    // A disc format takes its label from this second key. Its "%d" has no number to show and stays
    // as written.
    translations.Set("jek.CPrintPanel.PrintOnCD", "%d %s on CD");
    Design(*host.project, TargetDVDCase, Paper({{ItemDVDCase}}));
    Design(*host.project, TargetDisc, DiscTray({{ItemDisc}}, ""));
    ASSERT_TRUE(EnterPage());
    ASSERT_EQ(page->GetSheetButtons().size(), 2u);
    EXPECT_EQ(Text(page->GetSheetButtons()[0]->GetLabel()), "DVD Case%nDVD Case");
    EXPECT_EQ(Text(page->GetSheetButtons()[1]->GetLabel()), "%d Disc on CD");
}

TEST_F(PreviewCompositionGuiTest, HugeAndEmptySheetsComposeWithoutOverflow) {
    // The place and its sheet are far larger than an int can hold, so pixel positions taken from
    // them have to be limited before they are converted.
    tolv::P<CDocumentFormat> huge = Paper({{ItemDVDCase, false, 1e29, 1e29, 1e29, 1e29}});
    huge->m_sheets[0]->m_width = 1e30;
    huge->m_sheets[0]->m_height = 1e30;
    tolv::P<CDocumentFormat> empty = Paper({{ItemDisc, false, 0, 0, 0, 0}});
    // A sheet without width or height gives a scale calculation nothing to divide by. It shares
    // the preview with the huge one, so both extremes meet in one composition.
    empty->m_sheets[0]->m_width = 0;
    empty->m_sheets[0]->m_height = 0;
    Design(*host.project, TargetDVDCase, huge);
    Design(*host.project, TargetDisc, empty);
    ASSERT_TRUE(EnterPage());
    // The picture itself is not looked at: painting these sizes just has to come to an end.
    Picture();
    for (CCustomButton* button : page->GetSheetButtons()) {
        // Converting a double outside int's range is undefined in C++, so the edges must be held
        // within bounds first. With both edges between -30000 and 30000 the width is at most
        // 60000.
        EXPECT_LE(std::abs(button->GetPosition().x), 30000);
        EXPECT_GE(button->GetSize().GetWidth(), 0);
        EXPECT_LE(button->GetSize().GetWidth(), 60000);
    }
}

}  // namespace
}  // namespace jek::testing
