// A project opens on the paper format it was saved with. When the user's format of that id is
// no longer that format (it was deleted, and a new one took the free id), the project's own copy
// comes in as a temporary format, every design opens on it and the next save writes them all;
// a user format that is the project's own, whatever its name now, is used as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/GraphicElement.h"
#include "project/Project.h"
#include "tests/TemporaryFolder.h"
#include "tests/project/ProjectFormats.h"

namespace jek {
namespace {

using testing::FormatFromXml;
using testing::FormatXml;
using testing::ItemXml;

const std::string Front = ItemXml("jewel-case-front", 120, 120);
const std::string Back = ItemXml("jewel-case-back", 151, 118);

tolv::P<CDocumentFormat> UserFormat(const std::string& id, const std::string& items,
                                    const char* name) {
    const tolv::P<CDocumentFormat> format = FormatFromXml(FormatXml(id, items));
    format->m_name = wxString::FromUTF8(name);
    return format;
}

// Per design of the jewel case: its item type and the left edges of its elements.
std::vector<std::string> DesignsOf(const CProject& project) {
    std::vector<std::string> designs;
    for (const tolv::P<CItem>& item : project.GetDocument(TargetJewelCase)->m_items) {
        std::string design = ItemTypeToXml(item->GetFormat()->GetType()).utf8_string();
        const tolv::P<CGraphicDocument> page = item->GetGraphicDocument();
        for (std::int32_t i = 0; i < page->GetCount(); ++i) {
            design += " " + std::to_string(static_cast<int>(page->GetElement(i)->GetTopLeft().x));
        }
        designs.push_back(design);
    }
    return designs;
}

TEST(ProjectKeepsItsOwnFormatTest, AProjectOpensOnItsOwnFormatWithEveryDesign) {
    testsupport::TemporaryFolder folder{"own-format"};
    CFormatsManager* manager = CFormatsManager::GetInstance();
    struct Case {
        const char* name;
        std::string id;
        std::string saved;
        std::string later;
        bool ownCopy;
    };
    const Case cases[] = {
        {"a back-only format, its id given to a front-only one", "own.1", Back, Front, true},
        {"a front and back format, its id given to a front-only one", "own.2", Front + Back, Front,
         true},
        {"a front-only format, its id given to a front and back one", "own.3", Front, Front + Back,
         true},
        {"the same format, only renamed", "own.4", Front + Back, Front + Back, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tolv::P<CDocumentFormat> saved = UserFormat(c.id, c.saved, "Fmt1");
        manager->AddFormat(saved);
        const tolv::P<CProject> project = CProject::NewInstance();
        const tolv::P<CDocument> jewel = project->GetDocument(TargetJewelCase);
        jewel->SetFormat(saved);
        jewel->m_used = true;
        int left = 10;
        for (const tolv::P<CItem>& item : jewel->m_items) {
            for (int n = 0; n < 2; ++n) {
                tolv::P<CGraphicElement> element =
                    CGraphicElement::NewInstance(GraphicTypeRectangle);
                element->SetTopLeft(CDoublePoint{double(left++), 5.0});
                element->SetSize(CDoubleSize{30, 20});
                item->GetGraphicDocument()->Add(element);
            }
        }
        const std::vector<std::string> designs = DesignsOf(*project);
        ASSERT_EQ(designs.size(), c.saved == Front + Back ? 2u : 1u);
        const wxString first = wxString::FromUTF8(folder.path(c.id + ".jekprj"));
        ASSERT_TRUE(project->Save(first));

        // The format is deleted and a new one takes its id, as the formats dialog gives it.
        manager->RemoveFormat(saved.get());
        const tolv::P<CDocumentFormat> later = UserFormat(c.id, c.later, "Fmt2");
        manager->AddFormat(later);

        const tolv::P<CProject> opened = CProject::NewInstance();
        opened->Load(first);
        const tolv::P<CDocumentFormat> format = opened->GetDocument(TargetJewelCase)->GetFormat();
        EXPECT_EQ(format->m_id, wxString::FromUTF8(c.id));
        if (c.ownCopy) {
            EXPECT_NE(format.get(), later.get());
            EXPECT_TRUE(format->m_temporary);
            EXPECT_EQ(format->m_name, wxS("Fmt1"));
            EXPECT_NE(format->GetDisplayName().Find(wxS("(Temporary)")), wxNOT_FOUND);
        } else {
            EXPECT_EQ(format.get(), later.get());
        }
        EXPECT_EQ(DesignsOf(*opened), designs);
        // The user's format keeps its id and its place; the formats file never gets the copy.
        EXPECT_EQ(manager->FindFormat(wxString::FromUTF8(c.id)), later.get());

        const wxString second = wxString::FromUTF8(folder.path(c.id + "-again.jekprj"));
        ASSERT_TRUE(opened->Save(second));
        const std::int32_t held = manager->GetFormatCount();
        const tolv::P<CProject> reopened = CProject::NewInstance();
        reopened->Load(second);
        EXPECT_EQ(DesignsOf(*reopened), designs);
        EXPECT_EQ(reopened->GetDocument(TargetJewelCase)->GetFormat().get(), format.get());
        // Opened again, the project finds the copy it brought before.
        EXPECT_EQ(manager->GetFormatCount(), held);
    }
}

}  // namespace
}  // namespace jek
