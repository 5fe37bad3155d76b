// A project opened from its file, whose covers hold tables of contents filled from a long content,
// takes a command on each target (the DVD Case, which a save writes first, and the jewel case's
// front and back): a theme with a table of contents, Insert > Table of Contents, the undo of a
// theme after the designs were filled again, and a table of contents on a design the user ticked
// after the open. Saved, no text entry of the file is written twice, whatever design holds a text
// and whether it was read from the file. And the count a command is checked by is the save's:
// with the other texts padded so that the project after the command takes one byte under,
// exactly at or one byte past what a file's texts may take, the command is taken under and at
// the limit and the save writes exactly that many bytes of texts; one past, the command is
// refused, and made without its count, the save refuses the project.
#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "editor/OperationHistory.h"
#include "formats/FormatsManager.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "model/PackageLimits.h"
#include "model/ZipCatalogue.h"
#include "pages/OperationChangeTheme.h"
#include "project/Content.h"
#include "project/ContentFill.h"
#include "project/Item.h"
#include "project/Project.h"
#include "project/Theme.h"
#include "project/ThemeApplication.h"
#include "tests/TemporaryFolder.h"
#include "tests/project/LongContent.h"
#include "tests/project/TextPackages.h"
#include "tests/wxutil/ScriptedPrompts.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

constexpr std::uint64_t TextsLimit = CZipCatalogue::MaxPackageTextBytes;
// Items of names of 64 characters: their tables' texts come to tens of kilobytes, which a save
// that writes them twice shows.
constexpr std::int32_t Items = 60;

struct STarget {
    const char* name;
    int target;
    std::size_t item;
    // Its standard format's name.
    const char* format;
};
const STarget Targets[] = {
    {"the DVD Case", TargetDVDCase, 0, "dvd-case"},
    {"the jewel case's front", TargetJewelCase, 0, "jewel-case"},
    {"the jewel case's back", TargetJewelCase, 1, "jewel-case"},
};

enum class Command { Theme, Insert, UndoAfterFillAgain, TableOnAddedDesign };
struct SCommand {
    const char* name;
    Command command;
};
const SCommand Commands[] = {
    {"a theme", Command::Theme},
    {"Insert > Table of Contents", Command::Insert},
    {"an undo of a theme after a fill again", Command::UndoAfterFillAgain},
    {"a table of contents on a design added since the open", Command::TableOnAddedDesign},
};

// A table of contents as Insert > Table of Contents makes it, its header not translated yet.
tolv::P<CGraphicTableContent> NewContents() {
    const tolv::P<CGraphicTableContent> table = CGraphicTableContent::NewInstance();
    table->SetSize({100, 50});
    return table;
}

// The text entries of the package at the path, by their bytes.
std::vector<std::string> TextEntries(const std::string& path) {
    wxFileInputStream file(wxString::FromUTF8(path));
    wxZipInputStream zip(file, wxConvUTF8);
    std::vector<std::string> texts;
    for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry;
         entry.reset(zip.GetNextEntry())) {
        if (!entry->GetName().StartsWith(wxS("text"))) continue;
        std::string bytes;
        char buffer[65536];
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0) bytes.append(buffer, zip.LastRead());
        texts.push_back(std::move(bytes));
    }
    return texts;
}

// The bytes of the texts the package at the path holds; each text entry written once.
std::uint64_t SavedTextBytes(const std::string& path) {
    const std::vector<std::string> texts = TextEntries(path);
    std::uint64_t bytes = 0;
    for (const std::string& text : texts) bytes += text.size();
    const std::set<std::string> distinct(texts.begin(), texts.end());
    EXPECT_EQ(distinct.size(), texts.size()) << "text entries written twice";
    return bytes;
}

class EveryTargetCountedAsSavedTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testing::LoadStandardFormats(); }

    // Texts that take all but Margin bytes of the limit, each well within the limit of one
    // text: made and measured once for every padded project.
    const std::vector<CSharedRichText>& LargeTexts() {
        if (m_large.empty()) {
            for (const wxChar letter : {'a', 'b', 'c', 'd', 'e'}) {
                wxRichTextBuffer buffer;
                buffer.AddParagraph(wxString(LargeTextCharacters, letter));
                m_large.emplace_back(std::make_unique<wxRichTextBuffer>(buffer));
            }
        }
        return m_large;
    }
    static constexpr std::size_t Margin = std::size_t{192} << 10;
    static constexpr std::size_t LargeTextCharacters = (TextsLimit - Margin) / 5;
    std::vector<CSharedRichText> m_large;

    static void UseStandard(CDocument& document, const char* format) {
        document.SetFormat(tolv::P<CDocumentFormat>(CFormatsManager::GetInstance()->FindFormat(
            wxS("standard.a4.") + wxString::FromAscii(format))));
        document.m_used = true;
    }

    // The file: the DVD Case and the jewel case with a table of contents and a text of an
    // earlier theme on every cover, filled from the content, and the booklet, whose texts pad
    // the project once it is open; without the document of `unused` (-1 for none).
    std::string SaveFile(int unused) {
        const tolv::P<CProject> project = CProject::NewInstance();
        UseStandard(*project->GetDocument(TargetDVDCase), "dvd-case");
        UseStandard(*project->GetDocument(TargetJewelCase), "jewel-case");
        UseStandard(*project->GetDocument(TargetBooklet), "booklet");
        for (const int target : {TargetDVDCase, TargetJewelCase}) {
            for (const tolv::P<CItem>& item : project->GetDocument(target)->m_items) {
                const tolv::P<CGraphicDocument> design = item->GetGraphicDocument();
                design->Add(NewContents());
                const tolv::P<CGraphicText> liner = testing::TextOf(
                    wxS("Liner notes of ") + ItemTypeToStr(item->GetFormat()->GetType()) +
                    wxS(": ") + wxString(3000, wxS('n')));
                liner->SetTag(wxS("theme"));
                design->Add(liner);
                TranslateMarkedItem(*item);
            }
        }
        testing::SetLongContent(*project, Items);
        project->FillFromContent();
        if (unused >= 0) project->GetDocument(unused)->m_used = false;
        const std::string path = folder.path(unused < 0 ? "file.jekprj" : "unused.jekprj");
        EXPECT_TRUE(project->Save(wxString::FromUTF8(path)));
        return path;
    }

    // The project opened from its file, the booklet padded with the large texts and a text whose
    // entry takes `tail` bytes (none for 0).
    tolv::P<CProject> Open(const std::string& path, bool padded, std::uint64_t tail) {
        const tolv::P<CProject> project = CProject::NewInstance();
        EXPECT_NO_THROW(project->Load(wxString::FromUTF8(path)));
        if (!padded) return project;
        const tolv::P<CGraphicDocument> booklet =
            project->GetDocument(TargetBooklet)->m_items.at(0)->GetGraphicDocument();
        for (const CSharedRichText& large : LargeTexts()) {
            const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
            text->SetSharedText(large, wxS("Large"));
            text->SetSize({60, 10});
            booklet->Add(text);
        }
        if (tail > 0) {
            const std::uint64_t overhead =
                RichTextEntrySize(testing::TextOf(wxS("x"))->GetSharedText()) - 1;
            booklet->Add(testing::TextOf(wxString(std::size_t(tail - overhead), wxS('t'))));
        }
        return project;
    }

    // A theme whose designs for the three covers hold a table of contents and a short text.
    static tolv::P<CTheme> ContentsTheme(const CProject& project) {
        const tolv::P<CTheme> theme = CTheme::NewInstance(wxS("Contents"));
        for (const int target : {TargetDVDCase, TargetJewelCase}) {
            for (const tolv::P<CItem>& item : project.GetDocument(target)->m_items) {
                const tolv::P<CThemeItem> design = theme->FindItem(*item->GetFormat());
                if (!design) continue;
                design->GetGraphicDocument()->Add(NewContents());
                design->GetGraphicDocument()->Add(testing::TextOf(wxS("Side one")));
            }
        }
        return theme;
    }

    // The command on the target as the design page runs it: checked by the project's counts
    // (false when they refuse it), or, unchecked, made whatever they would say.
    bool Run(CProject& project, const STarget& on, Command command, bool checked) {
        const tolv::P<CDocument> document = project.GetDocument(on.target);
        if (command == Command::TableOnAddedDesign) {
            // Ticked on the target page, with its paper format.
            EXPECT_FALSE(document->m_used);
            UseStandard(*document, on.format);
        }
        const tolv::P<CItem> item = document->m_items.at(on.item);
        const CContent& content = *project.GetContent();
        try {
            switch (command) {
                case Command::Insert:
                case Command::TableOnAddedDesign: {
                    const tolv::P<CGraphicTableContent> table = NewContents();
                    if (checked) {
                        project.FillCheckedAddition(*table);
                    } else {
                        FillElementFromContent(*table, content);
                        TranslateMarkedElement(*table);
                    }
                    item->GetGraphicDocument()->Add(table);
                    return true;
                }
                case Command::Theme:
                    return ApplyTheme(project, item, checked);
                case Command::UndoAfterFillAgain: {
                    // The theme is taken; the content's new title fills the designs again.
                    EXPECT_TRUE(ApplyTheme(project, item, true));
                    project.GetContent()->SetTitle(wxS("Another title"));
                    project.FillFromContent();
                    history->Undo();
                    if (checked) {
                        try {
                            project.CheckTexts();
                        } catch (...) {
                            history->Redo();
                            throw;
                        }
                    }
                    return true;
                }
            }
        } catch (const CPackageLimitError& refused) {
            EXPECT_FALSE(refused.GetLimit().empty()) << refused.GetWxMessage();
            EXPECT_TRUE(checked) << refused.GetWxMessage();
            return false;
        }
        return false;
    }

    bool ApplyTheme(CProject& project, const tolv::P<CItem>& item, bool checked) {
        const tolv::P<COperationChangeTheme> operation =
            COperationChangeTheme::NewInstance(item->GetGraphicDocument(), wxS("Change theme"));
        operation->SetItem(item);
        operation->SetTheme(ContentsTheme(project));
        operation->SetContent(project.GetContent());
        if (!checked) return history->Add(operation);
        operation->SetFitCheck(
            [&project, item](const CThemeItem& design) { project.CheckThemeItem(*item, design); });
        return history->Add(operation, [&project] { project.CheckTexts(); });
    }

    // Every text in the program's style, as the program writes it.
    const testing::CProgramStyle style;
    testing::CScriptedPrompts prompts;
    testing::CPromptsScope scope{prompts};
    tolv::P<COperationHistory> history;
    testsupport::TemporaryFolder folder{"every-target-counted-as-saved"};
};

TEST_F(EveryTargetCountedAsSavedTest, EachTextWrittenOnceAndTheCountAnswersAsTheSave) {
    const std::string file = SaveFile(-1);
    for (const STarget& target : Targets) {
        const std::string fileWithout = SaveFile(target.target);
        for (const SCommand& command : Commands) {
            SCOPED_TRACE(std::string(command.name) + " on " + target.name);
            const std::string& opened =
                command.command == Command::TableOnAddedDesign ? fileWithout : file;
            // What the save writes after the command: each text once.
            history = COperationHistory::NewInstance();
            const tolv::P<CProject> probe = Open(opened, false, 0);
            ASSERT_TRUE(Run(*probe, target, command.command, true));
            const std::string probed = folder.path("probe.jekprj");
            ASSERT_TRUE(probe->Save(wxString::FromUTF8(probed)));
            std::uint64_t probedBytes = SavedTextBytes(probed);
            const std::uint64_t openedBytes = SavedTextBytes(opened);
            // The tables' texts are the file's: the command adds no more than its own text.
            EXPECT_LT(probedBytes, openedBytes + 2048);
            for (const CSharedRichText& large : LargeTexts())
                probedBytes += RichTextEntrySize(large);
            // The rest of the limit is the padding's last text.
            ASSERT_LT(probedBytes + 1024, TextsLimit);

            for (const int past : {-1, 0, 1}) {
                SCOPED_TRACE(past < 0 ? "one byte under" : past == 0 ? "at the limit" : "one past");
                const std::uint64_t total = past < 0 ? TextsLimit - 1 : TextsLimit + past;
                history = COperationHistory::NewInstance();
                const tolv::P<CProject> project = Open(opened, true, total - probedBytes);
                const bool taken = Run(*project, target, command.command, true);
                EXPECT_EQ(taken, past <= 0);
                const std::string path = folder.path("saved.jekprj");
                if (taken) {
                    ASSERT_TRUE(project->Save(wxString::FromUTF8(path)));
                    EXPECT_EQ(SavedTextBytes(path), total);
                    continue;
                }
                // Made without its count, the save refuses it: the count said what the save
                // says.
                history = COperationHistory::NewInstance();
                const tolv::P<CProject> forced = Open(opened, true, total - probedBytes);
                ASSERT_TRUE(Run(*forced, target, command.command, false));
                try {
                    forced->Save(wxString::FromUTF8(path));
                    ADD_FAILURE() << "saved past the limit";
                } catch (const wxutil::CWXError& refused) {
                    EXPECT_NE(refused.GetWxMessage().find(PackageTextsLimit().BeforeFirst(' ')),
                              wxString::npos)
                        << refused.GetWxMessage();
                }
            }
        }
    }
}

}  // namespace
}  // namespace jek
