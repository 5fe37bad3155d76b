/*
 * Checks the formats data file in the source tree against what the program expects of it. Each
 * test gets its manager from Shipped(), which loads the file, and then walks the formats by index
 * or looks one up by target and paper. Sheet geometry is measured against a fresh item of the same
 * kind, so no sizes are repeated here. The last test writes the loaded formats back and compares
 * bytes, so the file's layout counts as well as its content.
 */
#include <gtest/gtest.h>
#include <wx/xml/xml.h>

#include <set>
#include <string>

#include "formats/FormatsManager.h"
#include "tests/FileContents.h"
#include "tests/formats/XmlSupport.h"
#include "tests/model/TestSupport.h"

namespace jek {
namespace {

using testing::Utf8;

const char* const StandardFile = VELLUMOR_SOURCE_DIR "/resources/data/formats.xml";

tolv::P<CFormatsManager> Shipped() {
    auto manager = CFormatsManager::Create();
    EXPECT_TRUE(manager->Load(wxString::FromUTF8(StandardFile), true));
    return manager;
}

TEST(StandardFormatsTest, ThirteenReadOnlyStandardFormatsWithoutMakers) {
    const auto manager = Shipped();
    ASSERT_EQ(manager->GetFormatCount(), 13);
    std::set<std::string> ids;
    for (std::int32_t i = 0; i < manager->GetFormatCount(); ++i) {
        const auto format = manager->GetFormat(i);
        ids.insert(Utf8(format->m_id));
        EXPECT_TRUE(format->m_readOnly);
        EXPECT_TRUE(format->m_standard);
        EXPECT_FALSE(format->m_default);
        EXPECT_TRUE(format->m_vendor.empty());
        EXPECT_TRUE(format->m_printerName.empty());
        EXPECT_EQ(format->GetSheetCount(), 1);
        EXPECT_EQ(format->m_mediaType,
                  format->m_id == wxS("standard.disc-tray") ? MediaDisc : MediaPaper);
        // Every name is made of table words and plain words.
        const wxString name = format->GetDisplayName();
        // TranslateName marks an unknown token with XX, so "%lab" would show as "XXlabXX"; a name
        // with a mistyped token is caught here.
        EXPECT_EQ(name.Find(wxS("XX")), wxNOT_FOUND) << Utf8(name);
        EXPECT_EQ(name.Find(wxS("%")), wxNOT_FOUND) << Utf8(name);
    }
    // The set drops duplicates, so 13 entries from 13 formats show that no id occurs twice.
    EXPECT_EQ(ids.size(), 13u);
    EXPECT_EQ(ids.count("standard.disc-tray"), 1u);
}

TEST(StandardFormatsTest, EveryTargetHasAFormatOnA4AndOnLetter) {
    const auto manager = Shipped();
    struct Paper {
        std::int32_t id;
        const char* name;
    };
    for (const Paper paper : {Paper{3, "a4"}, Paper{1, "letter"}}) {
        // The loop counts through the enumerators by value, so a target outside these two bounds
        // is not covered.
        for (std::int32_t target = TargetDVDCase; target <= TargetDisc; ++target) {
            const CDocumentFormat* format = manager->FindDefaultFormat(target, paper.id);
            ASSERT_NE(format, nullptr) << target << " on " << paper.name;
            EXPECT_EQ(Utf8(format->m_id),
                      std::string("standard.") + paper.name + "." + Utf8(TargetTypeToXml(target)));
        }
    }
    // With paper id 0 the disc target leads to the tray; with ids 3 and 1 above it leads to the
    // sheet formats.
    const CDocumentFormat* tray = manager->FindDefaultFormat(TargetDisc, 0);
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(Utf8(tray->m_id), "standard.disc-tray");
    EXPECT_EQ(Utf8(tray->GetDisplayName()), "Printer Tray: CD/DVD/Blu-ray (Print direct on CD)");
}

TEST(StandardFormatsTest, EveryItemLiesOnItsPageAtItsKindsSize) {
    const auto manager = Shipped();
    for (std::int32_t i = 0; i < manager->GetFormatCount(); ++i) {
        const auto format = manager->GetFormat(i);
        const auto sheet = format->GetSheet(0);
        const bool portrait = sheet->m_orientation == OrientationPortrait;
        // Width and height are stored for the upright sheet and swap otherwise: 210 by 297 becomes
        // a page 297 wide and 210 high.
        const double pageWidth = portrait ? sheet->m_width : sheet->m_height;
        const double pageHeight = portrait ? sheet->m_height : sheet->m_width;
        double previousBottom = -1;
        for (const auto& item : sheet->m_items) {
            SCOPED_TRACE(Utf8(format->m_id));
            EXPECT_GE(item->m_leftDistance, 0);
            EXPECT_GE(item->m_topDistance, 0);
            EXPECT_LE(item->m_leftDistance + item->m_width, pageWidth);
            EXPECT_LE(item->m_topDistance + item->m_height, pageHeight);
            // Stacked items keep 10 mm between them.
            if (previousBottom >= 0) {
                // Items must be listed from top to bottom: one at 20 with height 120 ends at 140,
                // so the next has to start at 150. The tolerance absorbs rounding in the sums.
                EXPECT_NEAR(item->m_topDistance - previousBottom, 10, 1e-9);
            }
            previousBottom = item->m_topDistance + item->m_height;
            const auto kind = CSheetItemFormat::NewInstance(item->GetType());
            if (item->m_folded) {
                // A folded item spans two panels with the fold after the first: a kind 120 wide
                // gives a width of 240 and a fold at 120.
                EXPECT_EQ(item->m_width, 2 * kind->m_width);
                EXPECT_EQ(item->m_widthFold, kind->m_width);
            } else {
                EXPECT_EQ(item->m_width, kind->m_width);
                EXPECT_EQ(item->m_widthFold, kind->m_widthFold);
            }
            EXPECT_EQ(item->m_height, kind->m_height);
            EXPECT_EQ(item->m_innerDiameter, kind->m_innerDiameter);
        }
    }
}

TEST(StandardFormatsTest, TheFileIsWhatTheProgramWrites) {
    const auto manager = Shipped();
    for (std::int32_t i = 0; i < manager->GetFormatCount(); ++i) {
        manager->GetFormat(i)->m_readOnly = false;
    }
    wxXmlDocument document;
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("formats"));
    document.SetRoot(root);
    manager->ToXml(root);
    EXPECT_EQ(testing::XmlText(document), testsupport::ReadFileBytes(StandardFile)) << StandardFile;
}

}  // namespace
}  // namespace jek
