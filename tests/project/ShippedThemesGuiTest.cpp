// The themes the build writes into the run layout: each loads, passes the exact check, and
// applied to every item of every shipped paper format stays within the item with its texts and
// tables filled from the content; no line of a design runs through one of its texts.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/richtext/richtextbuffer.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/FormatsManager.h"
#include "model/GraphicShape.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "model/GraphicTextCircle.h"
#include "project/Content.h"
#include "project/Item.h"
#include "project/Theme.h"
#include "project/ThemeApplication.h"
#include "tests/model/PaintedImage.h"

namespace jek {
namespace {

const char* const StandardFile = VELLUMOR_SOURCE_DIR "/resources/data/formats.xml";

// The run layout's themes/ beside the folder of the test executables.
std::filesystem::path ThemesFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "themes";
}

tolv::P<CContent> SomeContent() {
    tolv::P<CContent> content = CContent::NewInstance();
    content->SetTitle(wxS("Disc Title"));
    content->SetSubTitle(wxS("Second Line"));
    for (int i = 0; i < 3; ++i) {
        tolv::P<CContentItem> item = CContentItem::NewInstance();
        item->SetTitle(wxString::Format(wxS("Track %d"), i + 1));
        content->AddItem(item);
    }
    return content;
}

TEST(ShippedThemesTest, EveryThemeFitsEveryShippedItem) {
    CFormatsManager* manager = CFormatsManager::GetInstance();
    if (!manager->FindFormat(wxS("standard.a4.jewel-case"))) {
        ASSERT_TRUE(manager->Load(wxString::FromUTF8(StandardFile), true));
    }
    const tolv::P<CContent> content = SomeContent();
    for (const char* name : {"neutral", "music", "movie"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = ThemesFolder() / (std::string(name) + ".jektheme");
        const tolv::P<CTheme> theme = CTheme::NewInstance();
        ASSERT_TRUE(CTheme::Load(wxFileName(wxString::FromUTF8(file.string())), *theme));
        EXPECT_EQ(theme->GetName(), wxString::FromUTF8(name));
        ASSERT_TRUE(theme->GetThumbnail());
        EXPECT_EQ(theme->GetThumbnail()->GetWidth(), 128);
        EXPECT_EQ(theme->GetThumbnail()->GetHeight(), 96);
        EXPECT_TRUE(theme->FindInexactItems().empty());
        for (int i = 0; i < theme->GetItemCount(); ++i) {
            EXPECT_GT(theme->GetItem(i)->GetGraphicDocument()->GetCount(), 2) << i;
        }

        int applied = 0;
        for (std::int32_t f = 0; f < manager->GetFormatCount(); ++f) {
            const tolv::P<CDocumentFormat> format = manager->GetFormat(f);
            for (const tolv::P<CSheetFormat>& sheet : format->m_sheets) {
                for (std::int32_t k = 0; k < sheet->GetItemCount(); ++k) {
                    const tolv::P<CSheetItemFormat> itemFormat = sheet->GetItem(k);
                    SCOPED_TRACE(format->m_id.utf8_string() + " " +
                                 itemFormat->GetDisplayName().utf8_string());
                    const tolv::P<CThemeItem> themeItem = theme->FindItem(*itemFormat);
                    ASSERT_TRUE(themeItem);
                    const tolv::P<CItem> item = CItem::NewInstance();
                    item->SetFormat(itemFormat);
                    ASSERT_TRUE(ApplyThemeToItem(*content, *themeItem, *item, theme));
                    ++applied;
                    const tolv::P<CGraphicDocument> design = item->GetGraphicDocument();
                    const CDoubleRect area = itemFormat->GetHotspotBox();
                    bool titled = false;
                    for (std::int32_t e = 0; e < design->GetCount(); ++e) {
                        const tolv::P<CGraphicElement> element = design->GetElement(e);
                        const CDoubleRect r = element->GetBoundingRect();
                        for (const double v : {r.x, r.y, r.width, r.height}) {
                            ASSERT_TRUE(std::isfinite(v));
                        }
                        EXPECT_GE(r.x, area.x - 0.5) << e;
                        EXPECT_GE(r.y, area.y - 0.5) << e;
                        EXPECT_LE(r.x + r.width, area.x + area.width + 0.5) << e;
                        EXPECT_LE(r.y + r.height, area.y + area.height + 0.5) << e;
                        if (const auto* text = dynamic_cast<const CGraphicText*>(element.get())) {
                            const wxString shown = text->GetRichTextBuffer()->GetText();
                            EXPECT_FALSE(shown.StartsWith(wxS("$"))) << shown;
                            if (element->GetContentId() == wxS("$title")) {
                                EXPECT_EQ(shown, wxS("Disc Title"));
                                titled = true;
                            }
                        }
                        if (const auto* table = dynamic_cast<const CGraphicTable*>(element.get())) {
                            // The header and one row per track, the header translated.
                            ASSERT_EQ(table->GetRowCount(), 4);
                            EXPECT_EQ(table->GetCell(0, 1)->GetText()->GetText(), wxS("Title"));
                            EXPECT_EQ(table->GetCell(3, 1)->GetText()->GetText(), wxS("Track 3"));
                        }
                    }
                    EXPECT_TRUE(titled);
                }
            }
        }
        EXPECT_GT(applied, 10);
    }
}

// Device pixels a millimetre at which the designs are painted for the line search.
constexpr double LineScale = 4;
// A line is thinner than twice this many pixels, and stands out from the paper on both sides by
// more than LineContrast levels of grey.
constexpr int LineReach = 5;
constexpr int LineContrast = 20;

int Grey(const wxImage& image, int x, int y) {
    return (image.GetRed(x, y) * 3 + image.GetGreen(x, y) * 6 + image.GetBlue(x, y)) / 10;
}

// Whether the pixel lies on a line: darker or lighter than the pixels LineReach away on both
// sides, across or along. A gradient or the edge of a filled area differs on one side only.
bool OnLine(const wxImage& image, int x, int y) {
    const int here = Grey(image, x, y);
    const auto ridge = [here](int a, int b) {
        return (a - here > LineContrast && b - here > LineContrast) ||
               (here - a > LineContrast && here - b > LineContrast);
    };
    return ridge(Grey(image, x - LineReach, y), Grey(image, x + LineReach, y)) ||
           ridge(Grey(image, x, y - LineReach), Grey(image, x, y + LineReach));
}

// Where a text's letters may stand: a straight text's box; a circular text's ring, the outer
// fifth of its radius.
bool InText(const CGraphicText& text, double x, double y) {
    const CDoubleRect r = text.GetBoundingRect();
    if (x < r.x || y < r.y || x > r.x + r.width || y > r.y + r.height) return false;
    if (!dynamic_cast<const CGraphicTextCircle*>(&text)) return true;
    const double radius = std::min(r.width, r.height) / 2;
    const double distance = std::hypot(x - (r.x + r.width / 2), y - (r.y + r.height / 2));
    return distance <= radius && distance >= radius * 0.8;
}

// Whether the segment from a to b passes through the rectangle's inside (clipped against it).
bool SegmentCrosses(CDoublePoint a, CDoublePoint b, const CDoubleRect& r) {
    double from = 0;
    double to = 1;
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x - r.x, r.x + r.width - a.x, a.y - r.y, r.y + r.height - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] <= 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            from = std::max(from, t);
        } else {
            to = std::min(to, t);
        }
    }
    return from < to;
}

// A shape's outline as segments: a segment's own end points, else the sides of its box.
std::vector<std::pair<CDoublePoint, CDoublePoint>> Outline(const CGraphicShape& shape) {
    if (const auto* segment = dynamic_cast<const CGraphicSegment*>(&shape)) {
        const CEndPoints& p = segment->GetPoints();
        return {{{p.x1, p.y1}, {p.x2, p.y2}}};
    }
    const CDoubleRect r = shape.GetBoundingRect();
    const CDoublePoint corners[] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    std::vector<std::pair<CDoublePoint, CDoublePoint>> sides;
    for (int i = 0; i < 4; ++i) sides.push_back({corners[i], corners[(i + 1) % 4]});
    return sides;
}

// Every design of every shipped theme: neither a shape's outline nor a line drawn in its
// pictures runs where one of its texts stands. The designs are painted without their texts and
// searched for lines inside each text's place.
TEST(ShippedThemesTest, NoLineOfADesignRunsThroughItsTexts) {
    for (const char* name : {"neutral", "music", "movie"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = ThemesFolder() / (std::string(name) + ".jektheme");
        const tolv::P<CTheme> theme = CTheme::NewInstance();
        ASSERT_TRUE(CTheme::Load(wxFileName(wxString::FromUTF8(file.string())), *theme));
        for (int i = 0; i < theme->GetItemCount(); ++i) {
            const tolv::P<CThemeItem> item = theme->GetItem(i);
            SCOPED_TRACE(item->GetDisplayName().utf8_string());
            const tolv::P<CGraphicDocument> design = item->GetGraphicDocument();
            std::vector<CGraphicText*> texts;
            for (std::int32_t e = 0; e < design->GetCount(); ++e) {
                if (auto* text = dynamic_cast<CGraphicText*>(design->GetElement(e).get()))
                    texts.push_back(text);
            }
            for (std::int32_t e = 0; e < design->GetCount(); ++e) {
                const auto* shape = dynamic_cast<const CGraphicShape*>(design->GetElement(e).get());
                if (!shape) continue;
                for (const auto& side : Outline(*shape)) {
                    for (const CGraphicText* text : texts) {
                        EXPECT_FALSE(
                            SegmentCrosses(side.first, side.second, text->GetBoundingRect()))
                            << "shape " << e << " through " << text->GetContentId().utf8_string();
                    }
                }
            }
            ASSERT_FALSE(texts.empty());
            const tolv::P<CSheetItemFormat> format = item->GetFormat();
            const int width = static_cast<int>(std::ceil(format->m_width * LineScale));
            const int height = static_cast<int>(std::ceil(format->m_height * LineScale));
            // The design as it prints, its texts left out.
            for (CGraphicText* text : texts) text->SetFlag(FlagVisible, 0);
            const wxImage painted = testing::PaintOnWhite(*design, LineScale, width, height);
            for (CGraphicText* text : texts) text->SetFlag(FlagVisible, 1);
            for (const CGraphicText* text : texts) {
                const CDoubleRect r = text->GetBoundingRect();
                int lines = 0;
                wxPoint first;
                const int left = std::max(LineReach, static_cast<int>(r.x * LineScale));
                const int top = std::max(LineReach, static_cast<int>(r.y * LineScale));
                const int right =
                    std::min(width - LineReach, static_cast<int>((r.x + r.width) * LineScale) + 1);
                const int bottom = std::min(height - LineReach,
                                            static_cast<int>((r.y + r.height) * LineScale) + 1);
                for (int y = top; y < bottom; ++y) {
                    for (int x = left; x < right; ++x) {
                        if (!InText(*text, x / LineScale, y / LineScale) || !OnLine(painted, x, y))
                            continue;
                        if (lines++ == 0) first = wxPoint(x, y);
                    }
                }
                EXPECT_EQ(lines, 0)
                    << text->GetContentId().utf8_string() << " in "
                    << item->GetDisplayName().utf8_string() << ", first at " << first.x / LineScale
                    << " mm, " << first.y / LineScale << " mm";
            }
        }
    }
}

}  // namespace
}  // namespace jek
