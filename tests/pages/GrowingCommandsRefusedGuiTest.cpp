// The commands that add texts to a project's design or make them larger, on the design page of a
// project whose other design, while it is used, holds texts that leave little room under what a
// package's texts may take together: paste, duplicate, the text and the table editors' OK and the
// fill from the content each do their work while there is room, and with too little they are
// refused with the message that names the limit, the designs and the undo history as they were.
// The editors themselves refuse such an OK before they close: the user's input stays in them.
#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/stream.h>
#include <wx/uiaction.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/ModalFrame.h"
#include "controls/RichTextCtrl.h"
#include "controls/TableCtrl.h"
#include "dialogs/EditTableDialog.h"
#include "dialogs/EditTextDialog.h"
#include "dialogs/ElementDialogsInstall.h"
#include "editor/Editor.h"
#include "editor/ElementDialogs.h"
#include "formats/SheetItemFormat.h"
#include "model/ContentIds.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "model/RichTextXMLHandler.h"
#include "model/ZipCatalogue.h"
#include "pages/EditorPanelItem.h"
#include "project/Content.h"
#include "project/Item.h"
#include "project/Theme.h"
#include "tests/TemporaryFolder.h"
#include "tests/pages/DesignPageFixture.h"
#include "tests/pages/EditorSteps.h"
#include "tests/project/PackageSupport.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

const bool displayPrepared = testing::PrepareDesignDisplay();

constexpr std::uint64_t TextsLimit = CZipCatalogue::MaxPackageTextBytes;

// Confirms the text editor with `text` and the table editor with `cell` in the table's first
// cell.
class CConfirmingDialogs : public IElementDialogs {
public:
    bool EditText(wxWindow*, int, const wxString&, wxRichTextBuffer& buffer,
                  const TextCheck&) override {
        buffer.Clear();
        buffer.AddParagraph(text);
        return true;
    }
    bool EditTable(wxWindow*, int, const tolv::P<CGraphicDocument>&,
                   const tolv::P<CGraphicElement>&, const tolv::P<CGraphicDocumentMask>&, bool,
                   CGraphicTable& copy, const TableCheck&) override {
        copy.GetCell(0, 0)->SetText(NewCellText(cell, false));
        return true;
    }
    wxString text;
    wxString cell;
};

// The bytes the rich-text writer makes of the text: what a package's entry holds of it.
std::uint64_t EntrySize(const wxRichTextBuffer& text) {
    CRichTextXMLHandler handler;
    wxCountingOutputStream counted;
    handler.SaveFile(const_cast<wxRichTextBuffer*>(&text), counted);
    return static_cast<std::uint64_t>(counted.GetLength());
}

// Calls visit with each text of the design's texts and tables.
void ForEachText(const CGraphicDocument& design,
                 const std::function<void(const wxRichTextBuffer&)>& visit) {
    for (std::int32_t i = 0; i < design.GetCount(); ++i) {
        const tolv::P<CGraphicElement> element = design.GetElement(i);
        if (const auto* text = dynamic_cast<const CGraphicText*>(element.get())) {
            if (text->GetRichTextBuffer()) visit(*text->GetRichTextBuffer());
        } else if (const auto* table = dynamic_cast<const CGraphicTable*>(element.get())) {
            for (int r = 0; r < table->GetRowCount(); ++r) {
                for (int c = 0; c < table->GetColCount(); ++c) {
                    if (const wxRichTextBuffer* cell = table->GetCell(r, c)->ReadText())
                        visit(*cell);
                }
            }
        }
    }
}

std::uint64_t TextBytes(const CGraphicDocument& design) {
    std::uint64_t bytes = 0;
    ForEachText(design, [&](const wxRichTextBuffer& text) { bytes += EntrySize(text); });
    return bytes;
}

// The design's XML and every text of it.
std::string StateOf(const CGraphicDocument& design) {
    std::string state = testing::XmlOf(wxS("design"), [&](wxXmlNode* root) {
        const_cast<CGraphicDocument&>(design).ToXml(root, nullptr, nullptr);
    });
    ForEachText(design,
                [&](const wxRichTextBuffer& text) { state += "|" + text.GetText().utf8_string(); });
    return state;
}

tolv::P<CGraphicText> TextOf(const wxString& words, const wxString& contentId = wxString()) {
    wxRichTextBuffer buffer;
    buffer.AddParagraph(words);
    const tolv::P<CGraphicText> text = CGraphicText::NewInstance();
    text->SetRichTextBuffer(buffer);
    text->SetContentId(contentId);
    text->SetSize({60, 10});
    return text;
}

class GrowingCommandsRefusedGuiTest : public testing::TDesignPageTest<CEditorPanelItem> {
protected:
    void SetUp() override {
        TDesignPageTest::SetUp();
        SetElementDialogs(&dialogs);
        CProject& project = *host.project;
        project.GetDocument(TargetBooklet)->m_used = true;
        project.GetDocument(TargetBooklet)->m_items.push_back(item);
        other->SetFormat(CSheetItemFormat::NewInstance(ItemJewelCaseFront));
        project.GetDocument(TargetJewelCase)->m_items.push_back(other);
        ShowPage(1, [this](CEditorPanelItem& shown) { shown.SetItem(item); });

        // The other design's texts leave Room bytes under the limit beside the shown design's.
        Prepare(false);
        const tolv::P<CGraphicDocument> filled = other->GetGraphicDocument();
        const std::uint64_t overhead = EntrySize(*TextOf(wxS("x"))->GetRichTextBuffer()) - 1;
        std::uint64_t left = TextsLimit - Room - TextBytes(*item->GetGraphicDocument());
        // Texts each well within the limit of one text.
        for (int i = int(left / (CZipCatalogue::MaxRichTextBytes / 2) + 1); i > 0; --i) {
            const std::uint64_t size = left / std::uint64_t(i);
            filled->Add(TextOf(wxString(std::size_t(size - overhead), wxS('x'))));
            left -= size;
        }
        ASSERT_EQ(TextBytes(*item->GetGraphicDocument()) + TextBytes(*filled), TextsLimit - Room);
    }
    void TearDown() override {
        SetElementDialogs(nullptr);
        TDesignPageTest::TearDown();
    }

    // The shown design afresh, with a fresh history and selection: a text, a table of one cell,
    // a text bound to the title and a table of the content's items; the content without items. The
    // other design counts towards the project's texts only while it is used.
    void Prepare(bool otherUsed) {
        const tolv::P<CGraphicDocument> design = item->GetGraphicDocument();
        design->Clear();
        words = TextOf(wxS("Side one: ") + wxString(600, wxS('a')));
        // A name of its own, as a file may store one: a refused edit leaves it as it is.
        words->SetName(wxS("Liner notes"));
        words->SetCenter({40, 20});
        design->Add(words);
        table = CGraphicTable::NewInstance();
        table->Init(1, 1);
        table->GetCol(0)->SetWidth(50);
        table->GetCell(0, 0)->SetText(NewCellText(wxS("Track"), false));
        table->SetSize({50, 10});
        table->SetCenter({40, 60});
        design->Add(table);
        const wxString title = SampleContentText(wxString::FromUTF8(ContentIdTitle));
        const tolv::P<CGraphicText> bound = TextOf(title, wxString::FromUTF8(ContentIdTitle));
        bound->SetCenter({40, 90});
        design->Add(bound);
        const tolv::P<CGraphicTableContent> contents = CGraphicTableContent::NewInstance();
        contents->SetSize({100, 30});
        contents->SetCenter({60, 120});
        design->Add(contents);
        host.project->GetContent()->Clear();
        host.project->GetContent()->SetTitle(title);
        host.project->GetDocument(TargetJewelCase)->m_used = otherUsed;
        page->SetItem(item);
    }

    void Select(const tolv::P<CGraphicElement>& element) {
        editor->ClearSelection(false);
        editor->AddToSelection(element, true);
    }

    // The other design's texts, as the objects they are.
    std::vector<const wxRichTextBuffer*> OtherTexts() const {
        std::vector<const wxRichTextBuffer*> texts;
        ForEachText(*other->GetGraphicDocument(),
                    [&](const wxRichTextBuffer& text) { texts.push_back(&text); });
        return texts;
    }

    // Room for a new text's sample, too little for a copy of `words` or for Longer() in place of
    // a text's few words.
    static constexpr std::uint64_t Room = 600;
    static wxString Longer() { return wxString(2000, wxS('z')); }
    CConfirmingDialogs dialogs;
    tolv::P<CItem> other = CItem::NewInstance();
    tolv::P<CGraphicText> words;
    tolv::P<CGraphicTable> table;
};

struct Case {
    const char* name;
    std::function<void()> prepare;
    std::function<void()> command;
};

TEST_F(GrowingCommandsRefusedGuiTest, EachCommandWorksWithRoomAndIsRefusedWithoutChangingAnything) {
    const wxString longer = Longer();
    const Case cases[] = {
        {"paste of a copied text",
         [this] {
             Select(words);
             editor->Copy();
         },
         [this] { editor->Paste(); }},
        {"duplicate of a text", [this] { Select(words); }, [this] { editor->Duplicate(); }},
        {"the text editor's OK with a longer text",
         [&, this] {
             Select(words);
             dialogs.text = wxS("Side one: ") + longer;
         },
         [this] { editor->EditSelected(); }},
        {"the table editor's OK with a longer cell",
         [&, this] {
             Select(table);
             dialogs.cell = longer;
         },
         [this] { editor->EditSelected(); }},
        {"the fill of the table of contents from the content's items",
         [this] {
             for (int i = 0; i < 20; ++i) {
                 const tolv::P<CContentItem> track = CContentItem::NewInstance();
                 track->SetTitle(wxString(100, wxS('t')));
                 host.project->GetContent()->AddItem(track);
             }
         },
         [this] { host.project->FillFromContent(); }},
        {"the fill from a longer title",
         [&, this] { host.project->GetContent()->SetTitle(longer); },
         [this] { host.project->FillFromContent(); }},
    };
    const std::string limit = std::to_string(TextsLimit >> 20) + " MiB";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            SCOPED_TRACE("with room");
            Prepare(false);
            c.prepare();
            const std::string before = StateOf(*item->GetGraphicDocument());
            EXPECT_NO_THROW(c.command());
            EXPECT_NE(StateOf(*item->GetGraphicDocument()), before);
        }
        SCOPED_TRACE("with too little room");
        Prepare(true);
        c.prepare();
        const std::string before = StateOf(*item->GetGraphicDocument());
        const std::vector<const wxRichTextBuffer*> otherBefore = OtherTexts();
        const tolv::P<COperation> undo = editor->GetUndoOperation();
        try {
            c.command();
            ADD_FAILURE() << "not refused";
        } catch (const wxutil::CWXError& error) {
            EXPECT_NE(error.GetWxMessage().utf8_string().find(limit), std::string::npos)
                << error.GetWxMessage();
        }
        EXPECT_EQ(StateOf(*item->GetGraphicDocument()), before);
        EXPECT_EQ(OtherTexts(), otherBefore);
        EXPECT_EQ(editor->GetUndoOperation(), undo);
        EXPECT_EQ(editor->GetRedoOperation(), nullptr);
    }
}

// The program's text and table editors, opened by the design page's commands: an OK (the button,
// Ctrl+Enter, Alt+S) that would be refused leaves the editor open with the user's input and
// shows the refusal over it; a shorter input is then accepted, and Cancel changes nothing.
class EditorOkRefusedGuiTest : public GrowingCommandsRefusedGuiTest {
protected:
    void SetUp() override {
        GrowingCommandsRefusedGuiTest::SetUp();
        InstallElementDialogs();
    }

    // One of the editors the page opens: how the test opens it, puts in and reads back the
    // user's input, and what the design holds of it afterwards (empty without the element).
    struct Editor {
        const char* name;
        std::function<void()> open;
        std::function<void(CModalFrame&, const wxString&)> enter;
        std::function<wxString(CModalFrame&)> input;
        std::function<wxString()> stored;
        int okId;
    };

    std::vector<Editor> Editors() {
        const auto textControl = [](CModalFrame& editor) {
            return dynamic_cast<CEditTextDialog&>(editor).GetTextCtrl();
        };
        const auto enterText = [textControl](CModalFrame& editor, const wxString& text) {
            textControl(editor)->SetValue(text);
        };
        const auto inputText = [textControl](CModalFrame& editor) {
            return textControl(editor)->GetValue();
        };
        const auto firstCell = [](CModalFrame& editor) {
            const CTableCtrl* control = dynamic_cast<CEditTableDialog&>(editor).GetTableCtrl();
            return control->GetTable()->GetCell(0, 0);
        };
        return {
            {"the text editor of a text",
             [this] {
                 Select(words);
                 editor->EditSelected();
             },
             enterText, inputText, [this] { return words->GetRichTextBuffer()->GetText(); },
             CEditTextDialog::ID_OK},
            {"the text editor of a new text", [this] { editor->AddNewText(wxString(), 10, 100); },
             enterText, inputText,
             [this] {
                 const tolv::P<CGraphicDocument> design = item->GetGraphicDocument();
                 const auto* added = dynamic_cast<const CGraphicText*>(
                     design->GetElement(design->GetCount() - 1).get());
                 return added && added != words.get() && added->GetRichTextBuffer()
                            ? added->GetRichTextBuffer()->GetText()
                            : wxString();
             },
             CEditTextDialog::ID_OK},
            {"the table editor",
             [this] {
                 Select(table);
                 editor->EditSelected();
             },
             [firstCell](CModalFrame& editor, const wxString& text) {
                 firstCell(editor)->SetText(NewCellText(text, false));
                 editor.Refresh();
             },
             [firstCell](CModalFrame& editor) { return firstCell(editor)->ReadText()->GetText(); },
             [this] { return table->GetCell(0, 0)->ReadText()->GetText(); },
             CEditTableDialog::IdOk},
        };
    }
};

TEST_F(EditorOkRefusedGuiTest, ARefusedOkKeepsTheEditorOpenWithItsInputUntilAShorterOneOrCancel) {
    const wxString longer = wxS("Side one: ") + Longer();
    const wxString shorter = wxS("Side one: short");
    const struct {
        const char* name;
        int key;  // 0 for a click on OK
        int modifiers;
    } ways[] = {{"the OK button", 0, wxMOD_NONE},
                {"Ctrl+Enter", WXK_RETURN, wxMOD_CONTROL},
                {"Alt+S", 's', wxMOD_ALT}};
    const std::string limit = std::to_string(TextsLimit >> 20) + " MiB";
    for (const Editor& e : Editors()) {
        for (const bool cancel : {false, true}) {
            SCOPED_TRACE(std::string(e.name) + (cancel ? ", cancelled" : ", shortened"));
            Prepare(true);
            prompts.messages.clear();
            const std::string before = StateOf(*item->GetGraphicDocument());
            const tolv::P<COperation> undo = editor->GetUndoOperation();
            wxWindow* shown = nullptr;

            std::vector<testing::CEditorSteps::Step> steps;
            steps.push_back([&](CModalFrame& open) {
                shown = &open;
                wxWindow* focus = wxWindow::FindFocus();
                return open.IsActive() && focus && open.IsDescendant(focus);
            });
            steps.push_back([&](CModalFrame& open) {
                e.enter(open, longer);
                return true;
            });
            // Each way refused, then a shorter input confirmed; or one refusal, then Escape.
            const std::size_t tries = cancel ? 1 : std::size(ways);
            for (std::size_t i = 0; i < tries; ++i) {
                const auto& way = ways[i];
                steps.push_back([&, way](CModalFrame& open) {
                    if (way.key == 0) {
                        wxWindow* ok = open.FindWindow(e.okId);
                        if (!ok) {
                            ADD_FAILURE() << "no OK button";
                            return true;
                        }
                        wxCommandEvent click(wxEVT_BUTTON, e.okId);
                        click.SetEventObject(ok);
                        ok->GetEventHandler()->ProcessEvent(click);
                    } else {
                        wxUIActionSimulator().Char(way.key, way.modifiers);
                    }
                    return true;
                });
                steps.push_back([&, i, way](CModalFrame& open) {
                    if (prompts.messages.size() < i + 1) return false;
                    SCOPED_TRACE(way.name);
                    EXPECT_EQ(e.input(open), longer) << "the input is kept";
                    EXPECT_EQ(StateOf(*item->GetGraphicDocument()), before);
                    EXPECT_EQ(editor->GetUndoOperation(), undo);
                    return true;
                });
            }
            if (cancel) {
                steps.push_back([&](CModalFrame&) {
                    wxUIActionSimulator().Char(WXK_ESCAPE);
                    return true;
                });
            } else {
                steps.push_back([&](CModalFrame& open) {
                    e.enter(open, shorter);
                    wxUIActionSimulator().Char(WXK_RETURN, wxMOD_CONTROL);
                    return true;
                });
            }
            // Ends only with the editor.
            steps.push_back([](CModalFrame&) { return false; });
            testing::CEditorSteps run(std::move(steps));
            EXPECT_NO_THROW(e.open());

            EXPECT_EQ(run.Done(), run.Count() - 1) << "the editor closed after the first steps";
            EXPECT_EQ(prompts.messages.size(), tries);
            for (const testing::CScriptedPrompts::Message& message : prompts.messages) {
                EXPECT_NE(message.text.find(limit), std::string::npos) << message.text;
                EXPECT_EQ(message.parent, shown);
            }
            if (cancel) {
                EXPECT_EQ(StateOf(*item->GetGraphicDocument()), before);
                EXPECT_EQ(editor->GetUndoOperation(), undo);
            } else {
                EXPECT_EQ(e.stored(), shorter);
                EXPECT_NE(editor->GetUndoOperation(), undo);
            }
        }
    }
}

// An insert whose fill from the content a save could not write is refused whole: no element is
// left in the design, no step recorded, the refusal names the element, the design, the content and
// the limit, and the project saves; with room the element is inserted filled and translated,
// showing no placeholder.
using RefusedInsertLeavesNoElementTest = GrowingCommandsRefusedGuiTest;

// Whether a text of the element shows a content id or a translation marker as it is.
bool ShowsPlaceholder(const CGraphicElement& element) {
    bool shown = false;
    const auto check = [&](const wxRichTextBuffer& text) {
        const wxString plain = text.GetText();
        if (plain.Contains(wxS("$")) || plain.Contains(wxS("_("))) shown = true;
    };
    if (const auto* text = dynamic_cast<const CGraphicText*>(&element)) {
        if (text->GetRichTextBuffer()) check(*text->GetRichTextBuffer());
    } else if (const auto* table = dynamic_cast<const CGraphicTable*>(&element)) {
        for (int r = 0; r < table->GetRowCount(); ++r) {
            for (int c = 0; c < table->GetColCount(); ++c) {
                if (const wxRichTextBuffer* cell = table->GetCell(r, c)->ReadText()) check(*cell);
            }
        }
    }
    return shown;
}

// An insert with room, and one without: each prepares the design and the content; the limit the
// refusal names.
struct InsertCase {
    const char* name;
    std::function<void()> withRoom;
    std::function<void()> withoutRoom;
    std::function<void()> command;
    std::uint64_t limit;
};

TEST_F(RefusedInsertLeavesNoElementTest, TheInsertIsRefusedWholeOrMadeWhole) {
    // Items of long titles: filled, a table of that many takes more than a package's texts may,
    // while its empty template takes little.
    const auto items = [this](int count, std::size_t length) {
        for (int i = 0; i < count; ++i) {
            const tolv::P<CContentItem> file = CContentItem::NewInstance();
            file->SetTitle(wxString::Format(wxS("%05d "), i) + wxString(length, wxS('t')));
            host.project->GetContent()->AddItem(file);
        }
    };
    const InsertCase cases[] = {
        {"a table of contents of the content's items",
         [&, this] {
             Prepare(false);
             items(20, 40);
         },
         [&, this] {
             Prepare(false);
             items(600, TextsLimit / 500);
         },
         [this] { editor->AddNewTable(wxString::FromUTF8(ContentIdItems), true, 10, 100); },
         TextsLimit},
        {"a text bound to a title longer than a text may be",
         [this] {
             Prepare(false);
             host.project->GetContent()->SetTitle(Longer());
         },
         [this] {
             Prepare(false);
             host.project->GetContent()->SetTitle(
                 wxString(CZipCatalogue::MaxRichTextBytes, wxS('z')));
         },
         [this] { editor->AddNewText(wxString::FromUTF8(ContentIdTitle), 10, 100); },
         CZipCatalogue::MaxRichTextBytes},
    };
    testsupport::TemporaryFolder folder{"refused-insert"};
    const wxString saved = wxString::FromUTF8(folder.path("saved.jekprj"));
    const tolv::P<CGraphicDocument> design = item->GetGraphicDocument();
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            SCOPED_TRACE("with room");
            c.withRoom();
            const std::int32_t count = design->GetCount();
            ASSERT_NO_THROW(c.command());
            ASSERT_EQ(design->GetCount(), count + 1);
            EXPECT_FALSE(ShowsPlaceholder(*design->GetElement(count)));
            EXPECT_NE(editor->GetUndoOperation(), nullptr);
        }
        SCOPED_TRACE("with too little room");
        c.withoutRoom();
        const std::string before = StateOf(*design);
        const tolv::P<COperation> undo = editor->GetUndoOperation();
        try {
            c.command();
            ADD_FAILURE() << "not refused";
        } catch (const wxutil::CWXError& error) {
            // The limit and the design, not a text of the design.
            const std::string message = error.GetWxMessage().utf8_string();
            EXPECT_NE(message.find(std::to_string(c.limit >> 20) + " MiB"), std::string::npos)
                << message;
            EXPECT_NE(message.find(ItemTypeToStr(ItemBooklet).utf8_string()), std::string::npos)
                << message;
            EXPECT_EQ(message.find("passed with"), std::string::npos) << message;
        }
        EXPECT_EQ(StateOf(*design), before);
        EXPECT_EQ(editor->GetUndoOperation(), undo);
        EXPECT_NO_THROW(host.project->Save(saved));
    }
}

// Themes that a project with too little room could not save once applied: one whose table of
// contents the content's items fill, and one whose own text is longer than the room. With room
// each is applied. With too little, each is refused with the message that names the theme, the
// design, the content and the limit and no text, and the design (its texts' names included), the
// other design's texts and the history stay as they were; the first is refused before its design
// is made, no text of its fill made, the second once it is applied and its texts are measured.
class ThemeCountedBeforeItIsMadeGuiTest : public GrowingCommandsRefusedGuiTest {
protected:
    // The test skin, counting the texts made.
    class CCountingSkin : public testing::CDesignSkin {
    public:
        std::unique_ptr<wxRichTextBuffer> NewRichTextBuffer(
            const wxRichTextBuffer* source) override {
            ++made;
            return CDesignSkin::NewRichTextBuffer(source);
        }
        int made = 0;
    };

    void SetUp() override {
        GrowingCommandsRefusedGuiTest::SetUp();
        testing::AddDesignPictures(countingSkin);
        SetSkinServices(&countingSkin);
    }

    // A theme of that name whose unfolded booklet holds the element, read as the theme manager
    // reads it: its designs are read from its package when it is applied.
    tolv::P<CTheme> ThemeWith(const wxString& name, const tolv::P<CGraphicElement>& element) {
        const tolv::P<CTheme> made = CTheme::NewInstance(name);
        made->GetItem(1)->GetGraphicDocument()->Add(element);
        wxImage thumbnail(CTheme::ThumbnailWidth, CTheme::ThumbnailHeight);
        made->SetThumbnail(wxBitmap(thumbnail));
        const wxFileName file(wxString::FromUTF8(folder.path()), name, wxS("jektheme"));
        CTheme::Save(*made, file);
        const tolv::P<CTheme> read = CTheme::NewInstance();
        EXPECT_TRUE(CTheme::Load(file, *read, nullptr, true));
        return read;
    }

    testsupport::TemporaryFolder folder{"theme-counted"};
    CCountingSkin countingSkin;
};

TEST_F(ThemeCountedBeforeItIsMadeGuiTest, ATooLargeThemeIsRefusedAndChangesNothing) {
    constexpr int Items = 400;
    const tolv::P<CGraphicTableContent> contents = CGraphicTableContent::NewInstance();
    contents->SetSize({100, 150});
    contents->SetCenter({55, 90});
    const tolv::P<CGraphicText> notes = TextOf(Longer());
    notes->SetCenter({55, 90});
    const struct {
        const char* name;
        tolv::P<CTheme> theme;
        // The content's items, of long titles.
        int items;
        // Refused before its design is made.
        bool counted;
    } cases[] = {
        {"a table of contents", ThemeWith(wxS("Contents"), contents), Items, true},
        {"a long text of its own", ThemeWith(wxS("Notes"), notes), 0, false},
    };
    const tolv::P<CGraphicDocument> design = item->GetGraphicDocument();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool room : {true, false}) {
            SCOPED_TRACE(room ? "with room" : "with too little room");
            Prepare(!room);
            for (int i = 0; i < c.items; ++i) {
                const tolv::P<CContentItem> track = CContentItem::NewInstance();
                track->SetTitle(wxString::Format(wxS("%05d "), i) + wxString(100, wxS('t')));
                host.project->GetContent()->AddItem(track);
            }
            const std::string before = StateOf(*design);
            const std::vector<const wxRichTextBuffer*> otherBefore = OtherTexts();
            const tolv::P<COperation> undo = editor->GetUndoOperation();
            countingSkin.made = 0;
            if (room) {
                ASSERT_NO_THROW(page->ChangeTheme(c.theme));
                EXPECT_NE(StateOf(*design), before);
                EXPECT_GE(countingSkin.made, c.items) << "the fill made a text for each item";
                continue;
            }
            try {
                page->ChangeTheme(c.theme);
                ADD_FAILURE() << "not refused";
            } catch (const wxutil::CWXError& error) {
                const std::string message = error.GetWxMessage().utf8_string();
                for (const std::string& named :
                     {"\"" + c.theme->GetDisplayName().utf8_string() + "\"",
                      ItemTypeToStr(ItemBooklet).utf8_string(),
                      std::to_string(TextsLimit >> 20) + " MiB",
                      std::to_string(c.items) + " items"}) {
                    EXPECT_NE(message.find(named), std::string::npos) << message;
                }
                EXPECT_EQ(message.find("passed with"), std::string::npos) << message;
                EXPECT_EQ(message.find("00001 "), std::string::npos) << message;
                EXPECT_EQ(message.find("zzzz"), std::string::npos) << message;
            }
            if (c.counted)
                EXPECT_LT(countingSkin.made, Items / 10) << "texts of the fill were made";
            EXPECT_EQ(StateOf(*design), before);
            EXPECT_EQ(OtherTexts(), otherBefore);
            EXPECT_EQ(editor->GetUndoOperation(), undo);
            EXPECT_EQ(editor->GetRedoOperation(), nullptr);
        }
    }
}

// Undo and redo bring back texts that another design may have taken the room of meanwhile: such a
// step is refused with the limit's message, the designs and the history as they were; where the
// texts were past the limit before the step already, it is taken. A suite of its own beside the
// commands': each takes minutes on a busy machine.
class UndoPastTheLimitRefusedGuiTest : public GrowingCommandsRefusedGuiTest {};

TEST_F(UndoPastTheLimitRefusedGuiTest, AnUndoOrRedoThatWouldPassTheLimitIsRefused) {
    // Adds a text to the other design that leaves `left` bytes under the limit (past it when
    // negative); the text is removed again by the case.
    tolv::P<CGraphicText> grown;
    const auto growOther = [&, this](std::int64_t left) {
        const std::uint64_t used =
            TextBytes(*item->GetGraphicDocument()) + TextBytes(*other->GetGraphicDocument());
        const std::uint64_t overhead = EntrySize(*TextOf(wxS("x"))->GetRichTextBuffer()) - 1;
        const std::int64_t size = std::int64_t(TextsLimit - used) - left;
        ASSERT_GT(size, std::int64_t(overhead));
        grown = TextOf(wxString(std::size_t(size) - overhead, wxS('y')));
        other->GetGraphicDocument()->Add(grown);
    };
    const auto deleteWords = [this] {
        Select(words);
        editor->DeleteElement();
    };
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> step;
        bool refused;
    } cases[] = {
        {"the undo of a deletion after the other design grew",
         [&, this] {
             Prepare(true);
             deleteWords();
             growOther(10);
         },
         [this] { editor->Undo(); }, true},
        {"the redo of a duplicate once the other design counts",
         [this] {
             Prepare(false);
             Select(words);
             editor->Duplicate();
             editor->Undo();
             host.project->GetDocument(TargetJewelCase)->m_used = true;
         },
         [this] { editor->Redo(); }, true},
        {"the undo of a deletion with the texts past the limit already",
         [&, this] {
             Prepare(true);
             deleteWords();
             growOther(-100);
         },
         [this] { editor->Undo(); }, false},
    };
    const std::string limit = std::to_string(TextsLimit >> 20) + " MiB";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        grown = nullptr;
        c.prepare();
        const std::string before = StateOf(*item->GetGraphicDocument());
        const tolv::P<COperation> undo = editor->GetUndoOperation();
        const tolv::P<COperation> redo = editor->GetRedoOperation();
        if (c.refused) {
            try {
                c.step();
                ADD_FAILURE() << "not refused";
            } catch (const wxutil::CWXError& error) {
                EXPECT_NE(error.GetWxMessage().utf8_string().find(limit), std::string::npos)
                    << error.GetWxMessage();
            }
            EXPECT_EQ(StateOf(*item->GetGraphicDocument()), before);
            EXPECT_EQ(editor->GetUndoOperation(), undo);
            EXPECT_EQ(editor->GetRedoOperation(), redo);
        } else {
            EXPECT_NO_THROW(c.step());
            EXPECT_NE(StateOf(*item->GetGraphicDocument()), before);
            EXPECT_EQ(editor->GetRedoOperation(), undo);
        }
        if (grown) other->GetGraphicDocument()->Remove(grown.get());
    }
}

}  // namespace
}  // namespace jek
