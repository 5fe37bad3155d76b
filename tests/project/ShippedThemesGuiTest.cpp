// The themes the build writes into the run layout: each loads, passes the exact check, and
// applied to every item of every shipped paper format stays within the item with its texts and
// tables filled from the content.
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/richtext/richtextbuffer.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "formats/FormatsManager.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "project/Content.h"
#include "project/Item.h"
#include "project/Theme.h"
#include "project/ThemeApplication.h"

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

}  // namespace
}  // namespace jek
