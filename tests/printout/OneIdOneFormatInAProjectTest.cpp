// A project whose targets stand on two different paper formats under one id: the project's own
// copy of the format its jewel case was designed on, "(Temporary)", and the format of the list
// that has that id now, chosen for the slim case. Four ways lead there: a formats file that gives
// the id to another format already when the project is opened; the user's own delete of the
// format and a new format taking the freed id before the project is opened; the same done by
// another copy of the program while the project is open; and another copy's edit of the format
// in use. Saved and opened again, every target keeps its designs: in the file, on the pages and
// in the print; and the next save loses nothing more.
//
// This copy of the program is the process-wide formats manager, where a project looks its
// formats up; another manager over the same formats file stands for another copy.
#include <gtest/gtest.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "formats/FormatsManager.h"
#include "model/GraphicElement.h"
#include "project/Project.h"
#include "project/ProjectFormatsInUse.h"
#include "tests/FileContents.h"
#include "tests/TemporaryFolder.h"
#include "tests/printout/PrintoutFixtures.h"
#include "tests/project/PackageSupport.h"
#include "tests/project/ProjectFormats.h"

namespace jek {
namespace {

using testing::FormatFromXml;
using testing::FormatXml;
using testing::ItemXml;

const std::string Front = ItemXml("jewel-case-front", 120, 120);
const std::string Back = ItemXml("jewel-case-back", 151, 118);
const std::string Slim = ItemXml("slim-case", 121, 121);

// The id the manager gives the first new format, which a format deleted gives up again.
wxString FirstId() {
    return wxGetUserId() + wxS(".1");
}

std::string TypeOf(const CItemBase& item) {
    return ItemTypeToXml(item.GetFormat()->GetType()).utf8_string();
}

tolv::P<CDocumentFormat> NewFormat(const wxString& id, const std::string& items, const char* name) {
    const tolv::P<CDocumentFormat> format = FormatFromXml(FormatXml(id.utf8_string(), items));
    format->m_name = wxString::FromUTF8(name);
    return format;
}

// Gives every item of the target a design: a rectangle whose left edge tells the design apart.
void Design(CProject& project, int target, int left) {
    const tolv::P<CDocument> document = project.GetDocument(target);
    document->m_used = true;
    for (const tolv::P<CItem>& item : document->m_items) {
        tolv::P<CGraphicElement> element = CGraphicElement::NewInstance(GraphicTypeRectangle);
        element->SetSize(CDoubleSize{30, 20});
        element->SetTopLeft(CDoublePoint{double(left++), 5.0});
        item->GetGraphicDocument()->Add(element);
    }
}

// The designs as the pages show them, per item of each used target: its type and its elements'
// left edges.
std::vector<std::string> Pages(const CProject& project) {
    std::vector<std::string> pages;
    for (int target = 0; target < CProject::TargetCount; ++target) {
        const tolv::P<CDocument> document = project.GetDocument(target);
        if (!document->m_used) continue;
        for (const tolv::P<CItem>& item : document->m_items) {
            std::string page = TypeOf(*item);
            const tolv::P<CGraphicDocument> design = item->GetGraphicDocument();
            for (std::int32_t i = 0; i < design->GetCount(); ++i) {
                page += " " + std::to_string(int(design->GetElement(i)->GetTopLeft().x));
            }
            pages.push_back(page);
        }
    }
    return pages;
}

// The designs the print places: each item's type and its elements' count.
std::vector<std::string> Printed(const CProject& project) {
    std::vector<std::string> printed;
    for (const tolv::P<CItemBase>& content : testing::PrintedContents(project)) {
        printed.push_back(TypeOf(*content) + " " +
                          std::to_string(content->GetGraphicDocument()->GetCount()));
    }
    std::sort(printed.begin(), printed.end());
    return printed;
}

const wxXmlNode* Child(const wxXmlNode* node, const wxString& name) {
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == name) return child;
    }
    return nullptr;
}

// What the file holds per target: the items of the format it names and each design's count of
// elements. Every format is written once, under an id of its own (letter case aside).
std::vector<std::string> Stored(const std::string& file) {
    const testing::Entries entries = testing::EntriesOf(file);
    const auto xml = entries.find("project.xml");
    if (xml == entries.end()) return {"no project.xml"};
    wxStringInputStream input(wxString::FromUTF8(xml->second));
    wxXmlDocument document(input);
    if (!document.IsOk()) return {"unreadable project.xml"};
    const wxXmlNode* root = document.GetRoot();
    std::vector<std::pair<wxString, std::string>> formats;
    std::vector<std::string> stored;
    if (const wxXmlNode* list = Child(root, wxS("formats"))) {
        for (const wxXmlNode* format = list->GetChildren(); format; format = format->GetNext()) {
            if (format->GetType() != wxXML_ELEMENT_NODE) continue;
            const wxString id = format->GetAttribute(wxS("id"));
            for (const auto& known : formats) {
                if (known.first.IsSameAs(id, false))
                    stored.push_back("two formats of the id " + id.utf8_string());
            }
            std::string items;
            for (const wxXmlNode* sheet = format->GetChildren(); sheet; sheet = sheet->GetNext()) {
                for (const wxXmlNode* item = sheet->GetChildren(); item; item = item->GetNext()) {
                    if (item->GetType() == wxXML_ELEMENT_NODE)
                        items += " " + item->GetAttribute(wxS("type")).utf8_string();
                }
            }
            formats.emplace_back(id, items);
        }
    }
    for (const wxXmlNode* target = root->GetChildren(); target; target = target->GetNext()) {
        if (target->GetType() != wxXML_ELEMENT_NODE || !IsTargetTypeXml(target->GetName()))
            continue;
        std::string text = target->GetName().utf8_string() + " on";
        const wxString id = target->GetAttribute(wxS("format"));
        const auto format = std::find_if(formats.begin(), formats.end(),
                                         [&](const auto& f) { return f.first == id; });
        text += format == formats.end() ? " nothing" : format->second;
        text += ":";
        for (const wxXmlNode* item = target->GetChildren(); item; item = item->GetNext()) {
            if (item->GetType() != wxXML_ELEMENT_NODE) continue;
            int elements = 0;
            if (const wxXmlNode* design = Child(item, wxS("graphic-document"))) {
                for (const wxXmlNode* e = design->GetChildren(); e; e = e->GetNext()) {
                    if (e->GetType() == wxXML_ELEMENT_NODE &&
                        e->GetName() == GraphicTypeToXml(GraphicTypeRectangle))
                        ++elements;
                }
            }
            text += " " + item->GetName().utf8_string() + " " + std::to_string(elements);
        }
        stored.push_back(text);
    }
    return stored;
}

// The ids of the formats the project's used targets stand on, letter case aside, each once.
std::set<std::string> UsedIds(const CProject& project) {
    std::set<std::string> ids;
    for (int target = 0; target < CProject::TargetCount; ++target) {
        const tolv::P<CDocument> document = project.GetDocument(target);
        if (document->m_used) ids.insert(document->GetFormat()->m_id.Lower().utf8_string());
    }
    return ids;
}

CFormatsManager& ThisCopy() {
    return *CFormatsManager::GetInstance();
}

class OneIdOneFormatInAProjectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = std::make_unique<testsupport::TemporaryFolder>("one-id-one-format");
        std::filesystem::create_directories(s_folder->path("user"));
        ThisCopy().Init(wxString::FromUTF8(s_folder->path("data")),
                        wxString::FromUTF8(s_folder->path("user")));
    }
    static void TearDownTestSuite() { s_folder.reset(); }

    void SetUp() override { Clear(); }

    // This copy holds no format and its formats file is empty.
    static void Clear() {
        ASSERT_EQ(ThisCopy().GetUserFile(), wxString::FromUTF8(UserFile()))
            << "the process-wide formats manager was started elsewhere";
        while (ThisCopy().GetFormatCount() > 0)
            ThisCopy().RemoveFormat(ThisCopy().GetFormat(0).get());
        testsupport::WriteFileBytes(UserFile(), "<formats version=\"1\"/>\n");
        ASSERT_NO_THROW(ThisCopy().Save());
    }

    static std::string UserFile() { return s_folder->path("user/formats.xml"); }
    static std::string ProjectFile(const std::string& name) { return s_folder->path(name); }

    // Another copy of the program, started on the formats file as it is now.
    static tolv::P<CFormatsManager> AnotherCopy() {
        const tolv::P<CFormatsManager> other = CFormatsManager::Create();
        other->Init(wxString::FromUTF8(s_folder->path("data")),
                    wxString::FromUTF8(s_folder->path("user")));
        return other;
    }

    // Adds the format to the manager's list under the next free id, and saves it.
    static tolv::P<CDocumentFormat> Add(CFormatsManager& manager, const std::string& items,
                                        const char* name, IFormatsInUse* inUse = nullptr) {
        const tolv::P<CDocumentFormat> format = NewFormat(manager.NewFormatId(), items, name);
        manager.AddFormat(format);
        manager.Save(inUse);
        return format;
    }

    // The project saved to the file and opened from it in this copy.
    static tolv::P<CProject> SavedAndOpened(CProject& project, const std::string& file) {
        EXPECT_TRUE(project.Save(wxString::FromUTF8(file)));
        const tolv::P<CProject> opened = CProject::NewInstance();
        opened->Load(wxString::FromUTF8(file));
        return opened;
    }

    static std::unique_ptr<testsupport::TemporaryFolder> s_folder;
};

std::unique_ptr<testsupport::TemporaryFolder> OneIdOneFormatInAProjectTest::s_folder;

// What a path leaves: the project open in this copy with its jewel case on its own copy of a
// format, and the format of the list that has the copy's id now.
struct SOpen {
    tolv::P<CProject> project;
    tolv::P<CDocumentFormat> listed;
};

TEST_F(OneIdOneFormatInAProjectTest, EveryTargetKeepsItsDesignsAfterTheSaveAndTheOpen) {
    struct Case {
        const char* name;
        std::function<SOpen()> path;
        // The items of the project's own copy, which the jewel case stands on, and of the
        // listed format, which the slim case is put on.
        std::string own;
        std::string listed;
    };
    const Case cases[] = {
        {"the formats file gives the id to another format before the project is opened",
         [] {
             const tolv::P<CDocumentFormat> zslim = Add(ThisCopy(), Slim, "Zslim");
             EXPECT_EQ(zslim->m_id, FirstId());
             // Made elsewhere, on a format of that id of its own.
             const tolv::P<CProject> made = CProject::NewInstance();
             made->GetDocument(TargetJewelCase)
                 ->SetFormat(NewFormat(FirstId(), Front + Back, "Mine FB"));
             Design(*made, TargetJewelCase, 11);
             return SOpen{SavedAndOpened(*made, ProjectFile("made-elsewhere.jekprj")), zslim};
         },
         " jewel-case-front jewel-case-back", " slim-case"},
        {"this copy deletes the format and a new one takes the freed id, then the project opens",
         [] {
             const tolv::P<CDocumentFormat> mine = Add(ThisCopy(), Front + Back, "Mine FB");
             const tolv::P<CProject> made = CProject::NewInstance();
             made->GetDocument(TargetJewelCase)->SetFormat(mine);
             Design(*made, TargetJewelCase, 11);
             EXPECT_TRUE(made->Save(wxString::FromUTF8(ProjectFile("before.jekprj"))));
             ThisCopy().DeleteFormat(mine.get(), nullptr);
             ThisCopy().Save();
             const tolv::P<CDocumentFormat> zslim = Add(ThisCopy(), Slim, "Zslim");
             EXPECT_EQ(zslim->m_id, mine->m_id);
             const tolv::P<CProject> opened = CProject::NewInstance();
             opened->Load(wxString::FromUTF8(ProjectFile("before.jekprj")));
             return SOpen{opened, zslim};
         },
         " jewel-case-front jewel-case-back", " slim-case"},
        {"another copy deletes the format and a new one takes the freed id, the project open",
         [] {
             const tolv::P<CDocumentFormat> mine = Add(ThisCopy(), Front + Back, "Mine FB");
             const tolv::P<CProject> open = CProject::NewInstance();
             open->GetDocument(TargetJewelCase)->SetFormat(mine);
             Design(*open, TargetJewelCase, 11);
             const tolv::P<CFormatsManager> other = AnotherCopy();
             other->RemoveFormat(other->FindFormat(mine->m_id));
             other->Save();
             EXPECT_EQ(Add(*other, Slim, "Zslim")->m_id, mine->m_id);
             // This copy's next save of its formats takes the other copy's in.
             CProjectFormatsInUse inUse(*open);
             Add(ThisCopy(), Front, "Unrelated", &inUse);
             EXPECT_TRUE(mine->m_temporary);
             return SOpen{open, tolv::P<CDocumentFormat>(ThisCopy().FindFormat(mine->m_id))};
         },
         " jewel-case-front jewel-case-back", " slim-case"},
        {"another copy edits the format in use, which this copy then chooses for another target",
         [] {
             const tolv::P<CDocumentFormat> multi = Add(ThisCopy(), Front + Back + Slim, "Multi");
             const tolv::P<CProject> open = CProject::NewInstance();
             open->GetDocument(TargetJewelCase)->SetFormat(multi);
             Design(*open, TargetJewelCase, 11);
             const tolv::P<CFormatsManager> other = AnotherCopy();
             other->FindFormat(multi->m_id)
                 ->CopyFrom(*NewFormat(multi->m_id, Front + Slim, "Multi"));
             other->Save();
             CProjectFormatsInUse inUse(*open);
             Add(ThisCopy(), Front, "Unrelated", &inUse);
             EXPECT_TRUE(multi->m_temporary);
             return SOpen{open, tolv::P<CDocumentFormat>(ThisCopy().FindFormat(multi->m_id))};
         },
         " jewel-case-front jewel-case-back slim-case", " jewel-case-front slim-case"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        const SOpen open = c.path();
        ASSERT_TRUE(open.project);
        ASSERT_TRUE(open.listed);
        const tolv::P<CDocumentFormat> own =
            open.project->GetDocument(TargetJewelCase)->GetFormat();
        ASSERT_TRUE(own->m_temporary) << "the project is not on its own copy";
        ASSERT_FALSE(open.listed->m_temporary);
        ASSERT_NE(own.get(), open.listed.get());
        ASSERT_TRUE(own->m_id.IsSameAs(open.listed->m_id, false));
        // The jewel case keeps its own format's front and back, whatever the format that has
        // the id now holds.
        std::vector<std::string> designs{"jewel-case-front 11", "jewel-case-back 12"};
        ASSERT_EQ(Pages(*open.project), designs);

        // The user ticks the slim case and chooses the listed format for it.
        open.project->GetDocument(TargetSlimCase)->SetFormat(open.listed);
        Design(*open.project, TargetSlimCase, 33);
        designs.insert(designs.begin(), "slim-case 33");
        ASSERT_EQ(Pages(*open.project), designs);
        const std::vector<std::string> printed = Printed(*open.project);

        // Ctrl+S, then the project opened again; and that saved and opened once more.
        const std::string file = ProjectFile("saved.jekprj");
        tolv::P<CProject> reopened = SavedAndOpened(*open.project, file);
        const std::vector<std::string> stored{
            "slim-case on" + c.listed + ": slim-case 1",
            "jewel-case on" + c.own + ": jewel-case-front 1 jewel-case-back 1"};
        EXPECT_EQ(Stored(file), stored) << "the file";
        EXPECT_EQ(UsedIds(*open.project).size(), 2u) << "two formats under one id in the project";
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round == 1 ? "opened" : "saved again and opened");
            EXPECT_EQ(Pages(*reopened), designs) << "the pages";
            EXPECT_EQ(Printed(*reopened), printed) << "the print";
            EXPECT_EQ(UsedIds(*reopened).size(), 2u);
            // The slim case stays on the format of the list; the jewel case on a copy of its own.
            EXPECT_EQ(reopened->GetDocument(TargetSlimCase)->GetFormat(), open.listed);
            EXPECT_TRUE(reopened->GetDocument(TargetJewelCase)->GetFormat()->m_temporary);
            if (round == 1) reopened = SavedAndOpened(*reopened, ProjectFile("again.jekprj"));
        }
        EXPECT_EQ(Stored(ProjectFile("again.jekprj")), stored) << "the file saved again";
        // The formats file never gets the project's own copy, nor its new id.
        const wxString ownId = own->m_id;
        EXPECT_EQ(ThisCopy().FindFormat(ownId), own.get());
        const std::string formats = testsupport::ReadFileBytes(UserFile());
        EXPECT_EQ(formats.find("\"" + ownId.utf8_string() + "\""), std::string::npos) << formats;
    }
}

// A file an older save wrote with one format named by both targets opens with what it holds: the
// slim case's design, and the jewel case's front, for which that format has a place; the next
// save loses nothing more.
TEST_F(OneIdOneFormatInAProjectTest, AFileWithOneFormatForTwoTargetsOpensWithWhatItHolds) {
    const tolv::P<CProject> made = CProject::NewInstance();
    const tolv::P<CDocumentFormat> multi = NewFormat(FirstId(), Front + Slim, "Multi");
    made->GetDocument(TargetJewelCase)->SetFormat(NewFormat(wxS("jewel.1"), Front + Back, "Jewel"));
    made->GetDocument(TargetSlimCase)->SetFormat(multi);
    Design(*made, TargetJewelCase, 11);
    Design(*made, TargetSlimCase, 33);
    const std::string file = ProjectFile("older.jekprj");
    ASSERT_TRUE(made->Save(wxString::FromUTF8(file)));
    // As the older save wrote it: the first target's format alone, named by both.
    testing::Entries entries = testing::EntriesOf(file);
    wxStringInputStream input(wxString::FromUTF8(entries["project.xml"]));
    wxXmlDocument document(input);
    ASSERT_TRUE(document.IsOk());
    wxXmlNode* formats = const_cast<wxXmlNode*>(Child(document.GetRoot(), wxS("formats")));
    ASSERT_TRUE(formats);
    std::vector<wxXmlNode*> written;
    for (wxXmlNode* f = formats->GetChildren(); f; f = f->GetNext()) {
        if (f->GetType() == wxXML_ELEMENT_NODE) written.push_back(f);
    }
    ASSERT_EQ(written.size(), 2u);
    formats->RemoveChild(written[1]);
    delete written[1];
    for (wxXmlNode* target = document.GetRoot()->GetChildren(); target;
         target = target->GetNext()) {
        if (target->GetName() == wxS("jewel-case")) {
            target->DeleteAttribute(wxS("format"));
            target->AddAttribute(wxS("format"), FirstId());
        }
    }
    wxStringOutputStream output;
    ASSERT_TRUE(document.Save(output, 1));
    entries["project.xml"] = output.GetString().utf8_string();
    testsupport::WriteFileBytes(file, testing::ZipOf(entries));
    const std::vector<std::string> held{
        "slim-case on jewel-case-front slim-case: slim-case 1",
        "jewel-case on jewel-case-front slim-case: jewel-case-front 1 jewel-case-back 1"};
    ASSERT_EQ(Stored(file), held);

    const tolv::P<CProject> opened = CProject::NewInstance();
    opened->Load(wxString::FromUTF8(file));
    const std::vector<std::string> designs{"slim-case 33", "jewel-case-front 11"};
    EXPECT_EQ(Pages(*opened), designs);
    const tolv::P<CProject> again = SavedAndOpened(*opened, ProjectFile("older-again.jekprj"));
    EXPECT_EQ(Pages(*again), designs);
    EXPECT_EQ(Printed(*again), Printed(*opened));
    EXPECT_EQ(Stored(ProjectFile("older-again.jekprj")),
              (std::vector<std::string>{"slim-case on jewel-case-front slim-case: slim-case 1",
                                        "jewel-case on jewel-case-front slim-case: "
                                        "jewel-case-front 1"}));
}

}  // namespace
}  // namespace jek
