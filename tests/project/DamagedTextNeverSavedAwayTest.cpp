// A project, and a theme opened for editing, whose text entry cannot be read whole (its checksum
// wrong, its data short of the declared size, declaring more than it inflates to, or running past
// what it declares), stored or deflated, held by a text element or by a table's cell: the element
// stays and shows in the editing view that its text could not be read, and every save after a
// change stops with the text and the file named, the file on disk byte for byte as it was and
// nothing written beside it. The text typed anew is saved.
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/richtext/richtextbuffer.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/GraphicRectangle.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "project/Item.h"
#include "project/Theme.h"
#include "tests/FileContents.h"
#include "tests/TemporaryFolder.h"
#include "tests/ZipDamage.h"
#include "tests/project/PackageSupport.h"
#include "tests/project/PictureProjects.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

using testsupport::FolderNames;
using testsupport::ReadFileBytes;

// The words of the text element and of the table's one cell.
const wxString TextWords = wxS("Liner notes of the first pressing");
const wxString CellWords = wxS("Side one");

// The design of a theme that holds the texts.
constexpr int ThemeItem = 1;

enum class Holder { TextElement, TableCell };
enum class Container { Project, Theme };

class DamagedTextNeverSavedAwayTest : public testing::PictureProjectTest {
protected:
    // A text element at the top left and a table of one cell below it.
    static void AddTexts(CGraphicDocument& design) {
        wxRichTextBuffer words;
        words.AddParagraph(TextWords);
        const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
        text->SetRichTextBuffer(words);
        text->SetSize({60, 30});
        text->SetCenter({35, 20});
        design.Add(text);
        const tolv::P<CGraphicTable> table = CGraphicTable::NewInstance();
        table->Init(1, 1);
        table->GetCol(0)->SetWidth(60);
        table->GetRow(0)->SetHeight(20);
        table->GetCell(0, 0)->SetText(NewCellText(CellWords, false));
        table->SetSize({60, 20});
        table->SetCenter({35, 55});
        design.Add(table);
    }

    static tolv::P<CGraphicDocument> DesignOf(const CProject& project) {
        return Design(project, 0);
    }
    static tolv::P<CGraphicDocument> DesignOf(const CTheme& theme) {
        return theme.GetItem(ThemeItem)->GetGraphicDocument();
    }

    // Saves the container with the texts; the entry that holds the holder's text.
    static std::string SaveTexts(Container container, const std::string& path, Holder holder) {
        if (container == Container::Project) {
            const tolv::P<CProject> project = PhotoProject({});
            AddTexts(*DesignOf(*project));
            project->Save(wxString::FromUTF8(path));
        } else {
            const tolv::P<CTheme> theme = CTheme::NewInstance();
            AddTexts(*DesignOf(*theme));
            CTheme::Save(*theme, wxFileName(wxString::FromUTF8(path)));
        }
        const std::string words =
            (holder == Holder::TextElement ? TextWords : CellWords).utf8_string();
        for (const auto& [name, bytes] : testing::EntriesOf(path)) {
            if (name.starts_with("text") && bytes.find(">" + words + "<") != std::string::npos)
                return name;
        }
        ADD_FAILURE() << "no entry holds \"" << words << "\"";
        return {};
    }

    // The holder's element in the design opened.
    static const CGraphicElement* Held(const CGraphicDocument& design, Holder holder) {
        const std::int32_t index = holder == Holder::TextElement ? 0 : 1;
        if (design.GetCount() <= index) return nullptr;
        return design.GetElement(index).get();
    }

    // The element alone painted as the design page's editing view paints it.
    static wxImage PaintedForEditing(CGraphicElement& element) {
        wxBitmap bitmap(160, 160, 24);
        {
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            CDrawContext context;
            context.dc = &dc;
            context.mode = DrawModeEditing;
            context.matrix = ttm::CMatrix::Scale(2, 2);
            context.deviceRect = {0, 0, 160, 160};
            context.viewRect = context.deviceRect;
            element.Paint(context);
        }
        return bitmap.ConvertToImage();
    }

    // The holder's element as it shows with no text at all: an empty text element, or the table
    // with its cell emptied.
    static wxImage PaintedWithoutText(const CGraphicElement& element, Holder holder) {
        if (holder == Holder::TextElement) {
            const tolv::P<CGraphicText> empty = CGraphicText::NewInstance();
            empty->SetSize(element.GetSize());
            empty->SetCenter(element.GetCenter());
            return PaintedForEditing(*empty);
        }
        const tolv::P<CGraphicTable> empty = CGraphicTable::NewInstance();
        empty->CopyFrom(element);
        empty->GetCell(0, 0)->ClearText();
        return PaintedForEditing(*empty);
    }

    testsupport::TemporaryFolder folder{"damaged-text"};
};

TEST_F(DamagedTextNeverSavedAwayTest, TheElementStaysAndEverySaveStopsNamingTheText) {
    using Damage = std::function<void(const std::string& path, const std::string& entry)>;
    const auto declared = [](int change) -> Damage {
        return [change](const std::string& path, const std::string& entry) {
            testsupport::ChangeDeclaredSize(path, entry, change);
        };
    };
    const struct {
        const char* name;
        bool stored;
        Damage damage;
    } damages[] = {
        {"intact", false, nullptr},
        {"checksum, deflated", false, testsupport::DamageChecksum},
        {"checksum, stored", true, testsupport::DamageChecksum},
        {"short of the declared size, stored", true, declared(1)},
        {"short of the declared size, deflated", false, declared(1)},
        {"declared 4 KiB past what it inflates to", false, declared(4096)},
        {"running past the declared size, deflated", false, declared(-1)},
    };
    for (const Container container : {Container::Project, Container::Theme}) {
        for (const std::string& name : FolderNames(folder.path()))
            std::filesystem::remove(folder.path(name));
        const bool isProject = container == Container::Project;
        const std::string path = folder.path(isProject ? "texts.jekprj" : "texts.jektheme");
        const std::string target =
            folder.path(isProject ? "elsewhere.jekprj" : "elsewhere.jektheme");
        const std::string fileName = std::filesystem::path(path).filename().string();
        for (const Holder holder : {Holder::TextElement, Holder::TableCell}) {
            for (const auto& damage : damages) {
                SCOPED_TRACE(std::string(isProject ? "project, " : "theme, ") +
                             (holder == Holder::TextElement ? "text element, " : "table cell, ") +
                             damage.name);
                std::filesystem::remove(target);
                const std::string entry = SaveTexts(container, path, holder);
                ASSERT_FALSE(entry.empty());
                if (damage.stored)
                    testsupport::WriteFileBytes(path,
                                                testing::ZipOf(testing::EntriesOf(path), {entry}));
                if (damage.damage) damage.damage(path, entry);
                const std::string onDisk = ReadFileBytes(path);

                tolv::P<CProject> project;
                tolv::P<CTheme> theme;
                tolv::P<CGraphicDocument> design;
                if (isProject) {
                    project = CProject::NewInstance();
                    project->Load(wxString::FromUTF8(path));
                    design = DesignOf(*project);
                } else {
                    theme = CTheme::NewInstance();
                    ASSERT_TRUE(CTheme::Load(wxFileName(wxString::FromUTF8(path)), *theme));
                    design = DesignOf(*theme);
                }
                ASSERT_EQ(design->GetCount(), 2) << "the elements stay";
                const CGraphicElement* element = Held(*design, holder);
                ASSERT_TRUE(element);
                EXPECT_FALSE(element->IsEmpty());
                auto& shown = const_cast<CGraphicElement&>(*element);
                EXPECT_FALSE(
                    SamePixels(PaintedForEditing(shown), PaintedWithoutText(*element, holder)))
                    << "the element shows what an element without text shows";

                // A change to save, marked as the pages mark theirs.
                design->Add(
                    tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxRED_BRUSH, 5, 70, 20, 10));
                if (isProject) {
                    project->SetChanged(true);
                } else {
                    theme->m_changed = true;
                }
                const auto save = [&](const std::string& to) {
                    if (isProject) {
                        project->Save(wxString::FromUTF8(to));
                    } else {
                        CTheme::Save(*theme, wxFileName(wxString::FromUTF8(to)));
                    }
                };
                if (!damage.damage) {
                    save(target);
                    EXPECT_EQ(FolderNames(folder.path()),
                              (std::vector<std::string>{
                                  std::filesystem::path(target).filename().string(), fileName}));
                    const std::string words =
                        (holder == Holder::TextElement ? TextWords : CellWords).utf8_string();
                    bool found = false;
                    for (const auto& [name, bytes] : testing::EntriesOf(target))
                        found = found || bytes.find(">" + words + "<") != std::string::npos;
                    EXPECT_TRUE(found) << "the text is saved";
                    continue;
                }
                for (const std::string& to : {path, target}) {
                    try {
                        save(to);
                        ADD_FAILURE() << "saved to " << to << " without the text";
                    } catch (const wxutil::CWXError& error) {
                        const std::string message = error.GetWxMessage().utf8_string();
                        EXPECT_NE(message.find("\"" + entry + "\""), std::string::npos) << message;
                        EXPECT_NE(message.find("\"" + path + "\""), std::string::npos) << message;
                    }
                }
                EXPECT_TRUE(ReadFileBytes(path) == onDisk) << "byte for byte as it was";
                EXPECT_EQ(FolderNames(folder.path()), std::vector<std::string>{fileName})
                    << "nothing written beside it";
                if (isProject) {
                    EXPECT_EQ(project->m_path, wxString::FromUTF8(path));
                    EXPECT_TRUE(project->IsChanged());
                } else {
                    EXPECT_EQ(theme->GetFileName().GetFullPath().utf8_string(), path);
                    EXPECT_TRUE(theme->IsChanged());
                }
                EXPECT_EQ(design->GetCount(), 3);
            }
        }
    }
}

// The text an open could not read, replaced by the user's own, is saved: the element holds the new
// text, and so does the file. Undone, the element holds the unread text again and the save stops.
TEST_F(DamagedTextNeverSavedAwayTest, ATextTypedAnewIsSaved) {
    const std::string path = folder.path("texts.jekprj");
    const std::string target = folder.path("elsewhere.jekprj");
    const std::string entry = SaveTexts(Container::Project, path, Holder::TextElement);
    testsupport::DamageChecksum(path, entry);
    const tolv::P<CProject> project = CProject::NewInstance();
    project->Load(wxString::FromUTF8(path));
    auto* text = dynamic_cast<CGraphicText*>(DesignOf(*project)->GetElement(0).get());
    ASSERT_TRUE(text);
    const CSharedRichText unread = text->GetSharedText();
    EXPECT_FALSE(unread);
    EXPECT_TRUE(unread.IsUnreadable());

    wxRichTextBuffer words;
    words.AddParagraph(wxS("Typed anew"));
    text->SetRichTextBuffer(words);
    EXPECT_FALSE(text->GetSharedText().IsUnreadable());
    project->Save(wxString::FromUTF8(target));
    bool found = false;
    for (const auto& [name, bytes] : testing::EntriesOf(target))
        found = found || bytes.find(">Typed anew<") != std::string::npos;
    EXPECT_TRUE(found);

    // What an undo gives back.
    text->SetSharedText(unread);
    EXPECT_FALSE(text->IsEmpty());
    EXPECT_THROW(project->Save(wxString::FromUTF8(target)), wxutil::CWXError);
}

}  // namespace
}  // namespace jek
