// An open project and the paper format its designs are made on. Two formats managers over one
// formats file stand for two copies of the program; the project is open in the first. Whatever
// the other copy saves (an edit, a delete, a new format on the freed id) and whatever the first
// copy's formats save takes in, the project keeps every design: its pages, its print and its
// saved file. The user's own edit of the format asks before a design goes, and the pages follow
// the answer.
#include <gtest/gtest.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "formats/FormatsManager.h"
#include "model/GraphicElement.h"
#include "project/Project.h"
#include "project/ProjectFormatsInUse.h"
#include "tests/FileContents.h"
#include "tests/TemporaryFolder.h"
#include "tests/printout/PrintoutFixtures.h"
#include "tests/project/ProjectFormats.h"

namespace jek {
namespace {

using testing::FormatFromXml;
using testing::FormatXml;
using testing::ItemXml;

const std::string Front = ItemXml("jewel-case-front", 120, 120);
const std::string Back = ItemXml("jewel-case-back", 151, 118);
const std::vector<std::string> Both{"jewel-case-front", "jewel-case-back"};
const std::vector<std::string> FrontOnly{"jewel-case-front"};

std::string UserId() {
    return wxGetUserId().utf8_string();
}

// The id the manager gives the first new format: the format the project uses has it, so that a
// format added after it is deleted takes it again.
std::string FirstId() {
    return UserId() + ".1";
}

std::string TypeOf(const CItemBase& item) {
    return ItemTypeToXml(item.GetFormat()->GetType()).utf8_string();
}

// The jewel case's designs as its pages show them: the item type of each item with a design.
std::vector<std::string> PageDesigns(const CProject& project) {
    std::vector<std::string> designs;
    for (const tolv::P<CItem>& item : project.GetDocument(TargetJewelCase)->m_items) {
        if (item->GetGraphicDocument()->GetCount() > 0) designs.push_back(TypeOf(*item));
    }
    return designs;
}

// The designs the print places, each on a sheet of the project's format.
std::vector<std::string> PrintedDesigns(const CProject& project) {
    std::vector<std::string> designs;
    for (const tolv::P<CItemBase>& content : testing::PrintedContents(project))
        designs.push_back(TypeOf(*content));
    return designs;
}

// The designs of the project saved to the file and opened again.
std::vector<std::string> SavedDesigns(CProject& project, const std::string& file) {
    if (!project.Save(wxString::FromUTF8(file))) return {"not saved"};
    const tolv::P<CProject> opened = CProject::NewInstance();
    opened->Load(wxString::FromUTF8(file));
    return PageDesigns(*opened);
}

// Each format of the formats file: its id and item types.
std::vector<std::string> StoredFormats(const std::string& file) {
    wxXmlDocument document;
    std::vector<std::string> stored;
    if (!document.Load(wxString::FromUTF8(file))) return {"unreadable"};
    for (const wxXmlNode* format = document.GetRoot()->GetChildren(); format;
         format = format->GetNext()) {
        if (format->GetType() != wxXML_ELEMENT_NODE) continue;
        std::string text = format->GetAttribute(wxS("id")).utf8_string();
        for (const wxXmlNode* sheet = format->GetChildren(); sheet; sheet = sheet->GetNext()) {
            for (const wxXmlNode* item = sheet->GetChildren(); item; item = item->GetNext()) {
                if (item->GetType() == wxXML_ELEMENT_NODE)
                    text += " " + item->GetAttribute(wxS("type")).utf8_string();
            }
        }
        stored.push_back(text);
    }
    return stored;
}

bool Holds(const CFormatsManager& manager, const CDocumentFormat* format) {
    for (std::int32_t i = 0; i < manager.GetFormatCount(); ++i) {
        if (manager.GetFormat(i).get() == format) return true;
    }
    return false;
}

tolv::P<CDocumentFormat> NewFormat(const CFormatsManager& manager, const std::string& items) {
    const tolv::P<CDocumentFormat> format = FormatFromXml(FormatXml("new", items));
    format->m_id = manager.NewFormatId();
    format->m_name = wxS("Added");
    return format;
}

class OpenProjectKeepsItsFormatTest : public ::testing::Test {
protected:
    // The formats file with the project's format and another, both copies started on it, and a
    // project open in the first with a design on the front and the back of a jewel case.
    void Start() {
        std::filesystem::create_directories(m_folder.path("user"));
        testsupport::WriteFileBytes(
            m_folder.path("user/formats.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<formats version=\"1\">" +
                FormatXml(FirstId(), Front + Back) + FormatXml("unrelated", Front) +
                "</formats>\n");
        m_mine = Started();
        m_other = Started();
        m_project = CProject::NewInstance();
        m_inUse.emplace(*m_project);
        m_format = tolv::P<CDocumentFormat>(m_mine->FindFormat(wxString::FromUTF8(FirstId())));
        ASSERT_TRUE(m_format);
        const tolv::P<CDocument> jewel = m_project->GetDocument(TargetJewelCase);
        jewel->SetFormat(m_format);
        jewel->m_used = true;
        for (const tolv::P<CItem>& item : jewel->m_items) {
            tolv::P<CGraphicElement> element = CGraphicElement::NewInstance(GraphicTypeRectangle);
            element->SetTopLeft(CDoublePoint{10, 10});
            element->SetSize(CDoubleSize{30, 20});
            item->GetGraphicDocument()->Add(element);
        }
        ASSERT_EQ(PageDesigns(*m_project), Both);
    }

    tolv::P<CFormatsManager> Started() {
        const tolv::P<CFormatsManager> manager = CFormatsManager::Create();
        manager->Init(wxString::FromUTF8(m_folder.path("data")),
                      wxString::FromUTF8(m_folder.path("user")));
        return manager;
    }

    // The first copy's formats save, as any change in its formats dialog makes it.
    void SaveMine() {
        m_mine->AddFormat(NewFormat(*m_mine, Front));
        ASSERT_NO_THROW(m_mine->Save(&*m_inUse));
    }

    // Leaving the target page gives the document the format chosen there, the one it has.
    void LeaveTargetPage() {
        const tolv::P<CDocument> jewel = m_project->GetDocument(TargetJewelCase);
        jewel->SetFormat(jewel->GetFormat());
    }

    // The pages, the print and the saved file hold the designs, before and after the target
    // page is left; the first copy holds the project's format, so its target page lists it.
    void ExpectDesigns(const std::vector<std::string>& designs) {
        EXPECT_EQ(PageDesigns(*m_project), designs) << "the pages";
        EXPECT_EQ(PrintedDesigns(*m_project), designs) << "the print";
        LeaveTargetPage();
        EXPECT_EQ(PageDesigns(*m_project), designs) << "the pages after the target page";
        EXPECT_EQ(PrintedDesigns(*m_project), designs) << "the print after the target page";
        EXPECT_EQ(SavedDesigns(*m_project, m_folder.path("project.jekprj")), designs) << "the save";
        const tolv::P<CDocumentFormat> format =
            m_project->GetDocument(TargetJewelCase)->GetFormat();
        EXPECT_TRUE(Holds(*m_mine, format.get())) << "the target page does not list the format";
    }

    std::string UserFile() const { return m_folder.path("user/formats.xml"); }

    testsupport::TemporaryFolder m_folder{"open-project-format"};
    tolv::P<CFormatsManager> m_mine;
    tolv::P<CFormatsManager> m_other;
    tolv::P<CDocumentFormat> m_format;
    tolv::P<CProject> m_project;
    std::optional<CProjectFormatsInUse> m_inUse;
};

// What the other copy does to the format and saves; the format the project keeps is its own
// copy, "(Temporary)", and the formats file holds what the other copy left of the id.
TEST_F(OpenProjectKeepsItsFormatTest, AnotherCopysSaveNeverTakesADesign) {
    const wxString id = wxString::FromUTF8(FirstId());
    struct Case {
        const char* name;
        std::function<void(CFormatsManager&)> other;
        // The formats file's format of the id after the first copy's save, empty for none.
        std::string stored;
    };
    const Case cases[] = {
        {"the other copy takes the back away",
         [&](CFormatsManager& other) {
             other.FindFormat(id)->CopyFrom(*FormatFromXml(FormatXml(FirstId(), Front)));
         },
         FirstId() + " jewel-case-front"},
        {"the other copy deletes it",
         [&](CFormatsManager& other) { other.RemoveFormat(other.FindFormat(id)); }, ""},
        {"the other copy deletes it and a new format takes the freed id",
         [&](CFormatsManager& other) {
             other.RemoveFormat(other.FindFormat(id));
             ASSERT_NO_THROW(other.Save());
             const tolv::P<CDocumentFormat> added = NewFormat(other, Front);
             ASSERT_EQ(added->m_id, id);
             other.AddFormat(added);
         },
         FirstId() + " jewel-case-front"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(Start());
        c.other(*m_other);
        ASSERT_NO_THROW(m_other->Save());
        SaveMine();
        // The project's own format is untouched, kept as the project's temporary copy.
        EXPECT_EQ(m_project->GetDocument(TargetJewelCase)->GetFormat(), m_format);
        EXPECT_TRUE(m_format->m_temporary);
        EXPECT_TRUE(m_format->GetFirstItemOfType(ItemJewelCaseBack));
        ExpectDesigns(Both);
        // The other copy's change stands in the file and in the first copy's list.
        const std::vector<std::string> stored = StoredFormats(UserFile());
        const auto ofId = std::count_if(stored.begin(), stored.end(), [&](const std::string& s) {
            return s.rfind(FirstId() + " ", 0) == 0;
        });
        EXPECT_EQ(ofId, c.stored.empty() ? 0 : 1);
        if (!c.stored.empty()) {
            EXPECT_NE(std::find(stored.begin(), stored.end(), c.stored), stored.end());
            const CDocumentFormat* listed = m_mine->FindFormat(id);
            ASSERT_TRUE(listed);
            EXPECT_NE(listed, m_format.get());
            EXPECT_FALSE(listed->m_temporary);
        }
    }
}

// The format deleted in this copy's own formats dialog, then a new format added, which takes
// the freed id: the project stays on its own copy.
TEST_F(OpenProjectKeepsItsFormatTest, AFreedIdNeverMovesTheProject) {
    ASSERT_NO_FATAL_FAILURE(Start());
    m_mine->DeleteFormat(m_format.get(), &*m_inUse);
    ASSERT_NO_THROW(m_mine->Save(&*m_inUse));
    EXPECT_EQ(StoredFormats(UserFile()), (std::vector<std::string>{"unrelated jewel-case-front"}));
    const tolv::P<CDocumentFormat> added = NewFormat(*m_mine, Front);
    m_mine->AddFormat(added);
    ASSERT_NO_THROW(m_mine->Save(&*m_inUse));
    EXPECT_EQ(m_project->GetDocument(TargetJewelCase)->GetFormat(), m_format);
    EXPECT_TRUE(m_format->m_temporary);
    EXPECT_NE(added.get(), m_format.get());
    ExpectDesigns(Both);

    // The other copy takes the deletion and the new format in; its project is not involved.
    ASSERT_NO_THROW(m_other->Save());
    const std::vector<std::string> stored = StoredFormats(UserFile());
    EXPECT_EQ(stored.size(), 2u);
}

// The user's own edit of the format the project uses, which leaves the back design no place:
// asked first, naming it; Yes takes it away from the pages, the print and the save alike, No
// leaves the format as it was.
TEST_F(OpenProjectKeepsItsFormatTest, TheUsersOwnEditAsksBeforeADesignGoes) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        ASSERT_NO_FATAL_FAILURE(Start());
        const tolv::P<CDocumentFormat> edited = FormatFromXml(FormatXml(FirstId(), Front));
        std::vector<std::vector<wxString>> asked;
        const bool applied = ApplyFormatEdit(*m_format, *edited, &*m_inUse,
                                             [&](const std::vector<wxString>& designs) {
                                                 asked.push_back(designs);
                                                 return yes;
                                             });
        EXPECT_EQ(applied, yes);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], (std::vector<wxString>{ItemTypeToStr(ItemJewelCaseBack)}));
        EXPECT_EQ(bool(m_format->GetFirstItemOfType(ItemJewelCaseBack)), !yes);
        EXPECT_EQ(m_project->m_targetsChanged, yes) << "the pages are built anew";
        ASSERT_NO_THROW(m_mine->Save(&*m_inUse));
        EXPECT_FALSE(m_format->m_temporary);
        EXPECT_EQ(StoredFormats(UserFile())[0],
                  FirstId() + (yes ? " jewel-case-front" : " jewel-case-front jewel-case-back"));
        ExpectDesigns(yes ? FrontOnly : Both);
    }

    // An edit that takes no design away asks nothing: the items follow the new measures.
    ASSERT_NO_FATAL_FAILURE(Start());
    const tolv::P<CDocumentFormat> wider =
        FormatFromXml(FormatXml(FirstId(), ItemXml("jewel-case-front", 125, 120) + Back));
    bool asked = false;
    EXPECT_TRUE(ApplyFormatEdit(*m_format, *wider, &*m_inUse, [&](const auto&) {
        asked = true;
        return false;
    }));
    EXPECT_FALSE(asked);
    const tolv::P<CItem> front = m_project->GetDocument(TargetJewelCase)->m_items.at(0);
    EXPECT_EQ(front->GetFormat(), m_format->GetFirstItemOfType(ItemJewelCaseFront));
    EXPECT_EQ(front->GetFormat()->m_width, 125);
    ExpectDesigns(Both);
}

}  // namespace
}  // namespace jek
