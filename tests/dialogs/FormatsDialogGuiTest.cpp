// The formats dialog on a display of its own, with a manager over files of the test's own and
// scripted prompts.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include <iterator>
#include <string>
#include <vector>

#include "dialogs/FormatEditorItemsPanel.h"
#include "dialogs/FormatEditorSheetPanel.h"
#include "dialogs/FormatEditorWizard.h"
#include "dialogs/FormatsDialog.h"
#include "model/GraphicElement.h"
#include "project/Project.h"
#include "project/ProjectFormatsInUse.h"
#include "tests/dialogs/FormatDialogsFixture.h"
#include "tests/dialogs/WholeTexts.h"

namespace jek {
namespace {

using testing::FormatXml;
using testing::ParseFormat;
using testing::Utf8;

// "Zulu" and "alpha" (DVD cases), a slim case only, an upper-plane name and a full-width one
// of the user; "Beta" (DVD case) standard and read-only.
const std::string userFormats =
    FormatXml("u.zulu", "Zulu", {"dvd-case"}) + FormatXml("u.alpha", "alpha", {"dvd-case"}) +
    FormatXml("u.slim", "Slim only", {"slim-case"}) +
    FormatXml("u.wide", "\xEF\xBC\xA1 wide", {"dvd-case"}) +
    FormatXml("u.smile", "\xF0\x9F\x98\x80 smile", {"dvd-case"});
const std::string standardFormats = FormatXml("s.beta", "Beta", {"dvd-case"});

class FormatsDialogTest : public testing::CFormatWindowTest {
protected:
    void TearDown() override {
        if (dialog) dialog->Destroy();
        CFormatWindowTest::TearDown();
    }
    CFormatsDialog& Make(TargetType target = TargetDVDCase) {
        dialog = new CFormatsDialog(nullptr, target, &host, files.manager.get());
        return *dialog;
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (long row = 0; row < dialog->GetList()->GetItemCount(); ++row)
            rows.push_back(Utf8(dialog->GetList()->GetItemText(row)));
        return rows;
    }
    long Row(const std::string& name) const {
        return dialog->GetList()->FindItem(-1, wxString::FromUTF8(name));
    }
    void Select(const std::string& name) {
        const long row = Row(name);
        ASSERT_GE(row, 0) << name;
        dialog->GetList()->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                        wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    std::vector<std::string> Ids() const {
        std::vector<std::string> ids;
        for (std::int32_t i = 0; i < files.manager->GetFormatCount(); ++i)
            ids.push_back(Utf8(files.manager->GetFormat(i)->m_id));
        return ids;
    }
    // Runs the dialog; the action runs inside its modal loop and the dialog ends with OK after.
    bool Execute(const CDocumentFormat* current, const std::function<void()>& action) {
        testing::WhenOpen<CFormatsDialog>([action](CFormatsDialog& open) {
            action();
            if (open.IsModal()) open.EndModal(wxID_OK);
        });
        return dialog->Execute(current);
    }
    // Runs a dialog command whose editor the step drives once its modal loop is up.
    void WithEditor(const std::function<void()>& command,
                    const std::function<void(CFormatEditorWizard&)>& step) {
        testing::WhenOpen<CFormatEditorWizard>(step);
        command();
    }

    testing::CManagerFiles files{userFormats, standardFormats};
    CFormatsDialog* dialog = nullptr;
};

TEST_F(FormatsDialogTest, ListsTheTargetsFormatsByUtf16NameWithTheReadOnlyMark) {
    // A temporary format for the target stays out.
    const tolv::P<CDocumentFormat> temporary = CDocumentFormat::Create();
    temporary->m_id = wxS("t.temp");
    temporary->m_name = wxS("Temp");
    temporary->m_temporary = true;
    temporary->GetSheet(0)->AddItem(CSheetItemFormat::NewInstance(ItemDVDCase));
    files.manager->AddFormat(temporary);

    CFormatsDialog& d = Make();
    d.FillList();
    // Upper case before lower case; the upper-plane character's surrogates sort before the
    // full-width letter, unlike their code points.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Beta", "Zulu", "alpha", "\xF0\x9F\x98\x80 smile",
                                                "\xEF\xBC\xA1 wide"}));
    EXPECT_EQ(Utf8(d.GetTitle()), "Available paper formats [DVD Case]");
    for (long row = 0; row < d.GetList()->GetItemCount(); ++row) {
        wxListItem item;
        item.SetId(row);
        item.SetMask(wxLIST_MASK_IMAGE | wxLIST_MASK_DATA);
        ASSERT_TRUE(d.GetList()->GetItem(item));
        const tolv::P<CDocumentFormat> format =
            files.manager->GetFormat(static_cast<std::int32_t>(item.GetData()));
        EXPECT_EQ(Utf8(format->GetDisplayName()), Utf8(d.GetList()->GetItemText(row)));
        EXPECT_EQ(item.GetImage(), format->m_readOnly ? 1 : -1) << row;
        EXPECT_EQ(Utf8(d.GetList()->GetItemText(row, 1)), Utf8(format->GetSizeText()));
    }
    EXPECT_EQ(d.GetImageList()->GetImageCount(), 2);
    EXPECT_TRUE(d.GetList()->HasFlag(wxLC_REPORT));
}

TEST_F(FormatsDialogTest, ComparesNamesByUtf16CodeUnits) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {{"Zulu", "alpha", -1},
                          {"abc", "abcd", -1},
                          {"abc", "abc", 0},
                          {"\xEF\xBC\xA1", "\xF0\x9F\x98\x80", 1},
                          {"b", "a", 1}};
    for (const Case& c : cases) {
        const int result = CFormatsDialog::CompareNames(wxString::FromUTF8(c.a), wxString::FromUTF8(c.b));
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " / " << c.b;
    }
}

TEST_F(FormatsDialogTest, AReadOnlyFormatShowsItsPreviewWithTheWriteProtectedHint) {
    CFormatsDialog& d = Make();
    d.FillList();
    Select("Beta");
    testing::Settle();
    EXPECT_TRUE(d.GetView()->HasHintLine());
    EXPECT_EQ(Utf8(d.GetView()->GetHintText()),
              "img[16x16_Readonly.png] Format is font[BOLD]write protected font[NORMAL]");
    EXPECT_EQ(Utf8(d.GetView()->GetMessage()), "Beta");
    EXPECT_EQ(d.GetView()->GetMessageMode(), 1);
    ASSERT_TRUE(d.GetView()->GetDocument());
    EXPECT_GT(d.GetView()->GetDocument()->GetCount(), 0);

    Select("alpha");
    testing::Settle();
    EXPECT_FALSE(d.GetView()->HasHintLine());
    EXPECT_EQ(Utf8(d.GetView()->GetMessage()), "alpha");
}

// A format of one tall custom sheet: its preview fills the view's height, where a caption over it
// would cross the sheet's top edge and a band its bottom edge.
std::string TallFormatXml(const std::string& id, const std::string& name) {
    return "<format id=\"" + id + "\" name=\"" + name +
           "\"><sheet wx-format=\"0\" width=\"100\" height=\"297\" orientation=\"Portrait\">"
           "<item type=\"dvd-case\" top-distance=\"5\" left-distance=\"5\" width=\"90\" "
           "height=\"120\"/></sheet></format>";
}

// The preview writes the format's name above the sheet and puts the write-protection band below
// it: neither crosses the sheet's outline.
TEST_F(FormatsDialogTest, ThePreviewKeepsTheNameAndTheBandOffTheSheet) {
    testing::CManagerFiles tall{TallFormatXml("u.tall", "Tall"),
                                TallFormatXml("s.tall", "Shipped")};
    dialog = new CFormatsDialog(nullptr, TargetDVDCase, &host, tall.manager.get());
    dialog->FillList();
    for (const char* name : {"Shipped", "Tall"}) {
        SCOPED_TRACE(name);
        Select(name);
        testing::Settle();
        ASSERT_EQ(Utf8(dialog->GetView()->GetMessage()), name);
        EXPECT_EQ(dialog->GetView()->HasHintLine(), std::string(name) == "Shipped");
        testing::ExpectViewRoomsApart(*dialog->GetView());
    }
}

// A name longer than the name column widens the column and the dialog with it, as far as the
// screen allows; every name and size shows whole.
TEST_F(FormatsDialogTest, EveryNameShowsWholeInItsColumn) {
    files.manager->AddFormat(ParseFormat(FormatXml(
        "u.long", "A sheet of ten DVD case inserts with folds and a name far longer than usual",
        {"dvd-case"})));
    CFormatsDialog& d = Make();
    const int before = d.GetSize().x;
    d.FillList();
    testing::ExpectListTextsWhole(*d.GetList());
    EXPECT_GT(d.GetSize().x, before);
    EXPECT_EQ(d.GetSize(), d.GetBestSize());
}

TEST_F(FormatsDialogTest, AnEmptyListDisablesThreeButtonsAndCentresNoPreview) {
    CFormatsDialog& d = Make(TargetBluRayCase);
    EXPECT_TRUE(Execute(nullptr, [&] {
        EXPECT_EQ(d.GetList()->GetItemCount(), 0);
        EXPECT_TRUE(d.GetAddButton()->IsEnabled());
        EXPECT_FALSE(d.GetEditButton()->IsEnabled());
        EXPECT_FALSE(d.GetDeleteButton()->IsEnabled());
        EXPECT_FALSE(d.GetCopyButton()->IsEnabled());
        EXPECT_EQ(Utf8(d.GetView()->GetMessage()), "<No preview available>");
        EXPECT_EQ(d.GetView()->GetMessageMode(), 0);
        EXPECT_FALSE(d.GetView()->HasHintLine());
        EXPECT_FALSE(d.GetView()->GetDocument());
        // The Delete key does nothing without a row.
        d.GetList()->SetFocus();
        testing::Settle();
        wxUIActionSimulator().Char(WXK_DELETE);
        testing::Settle();
        EXPECT_TRUE(prompts.messages.empty());
    }));
}

TEST_F(FormatsDialogTest, ItAndItsEditorOpenCentredOnTheirParents) {
    auto* parent = new wxFrame(nullptr, wxID_ANY, wxS("main"), wxPoint(100, 80), wxSize(800, 550));
    parent->Show();
    testing::Settle();
    dialog = new CFormatsDialog(parent, TargetDVDCase, &host, files.manager.get());
    Execute(nullptr, [&] {
        testing::Settle();
        EXPECT_EQ(dialog->GetSize(), dialog->GetBestSize());
        const wxRect outer = parent->GetScreenRect();
        const wxRect inner = dialog->GetScreenRect();
        EXPECT_NEAR(inner.x + inner.width / 2, outer.x + outer.width / 2, 2);
        EXPECT_NEAR(inner.y + inner.height / 2, outer.y + outer.height / 2, 2);
        // The editor that Add opens stands centred over the dialog in turn.
        wxRect editor;
        WithEditor([&] { testing::Click(dialog->GetAddButton()); },
                   [&](CFormatEditorWizard& open) {
                       testing::Settle();
                       editor = open.GetScreenRect();
                       open.EndModal(wxID_CANCEL);
                   });
        EXPECT_NEAR(editor.x + editor.width / 2, inner.x + inner.width / 2, 2);
        EXPECT_NEAR(editor.y + editor.height / 2, inner.y + inner.height / 2, 2);
    });
    dialog->Destroy();
    dialog = nullptr;
    parent->Destroy();
}

TEST_F(FormatsDialogTest, RowZeroIsSelectedWithoutACurrentFormatWithAnId) {
    const tolv::P<CDocumentFormat> withoutId = CDocumentFormat::Create();
    for (const CDocumentFormat* current : {static_cast<const CDocumentFormat*>(nullptr),
                                           static_cast<const CDocumentFormat*>(withoutId.get())}) {
        CFormatsDialog& d = Make();
        Execute(current, [&] {
            EXPECT_TRUE(d.GetList()->GetItemState(0, wxLIST_STATE_SELECTED));
            EXPECT_EQ(d.GetList()->GetSelectedItemCount(), 1);
            EXPECT_TRUE(d.GetEditButton()->IsEnabled());
            EXPECT_EQ(Utf8(d.GetView()->GetMessage()), "Beta");
        });
        dialog->Destroy();
        dialog = nullptr;
        testing::Settle();
    }
}

// The target's own format opens highlighted and previewed, wherever the sort put it; a format
// the list does not hold leaves the list's own selection, the last format listed.
TEST_F(FormatsDialogTest, TheCurrentFormatIsSelectedWhenTheDialogOpens) {
    const tolv::P<CDocumentFormat> unlisted = CDocumentFormat::Create();
    unlisted->m_id = wxS("t.elsewhere");
    struct Case {
        const char* id;
        const char* selected;
    };
    const Case cases[] = {{"u.alpha", "alpha"},
                          {"u.zulu", "Zulu"},
                          {"s.beta", "Beta"},
                          {"u.wide", "\xEF\xBC\xA1 wide"},
                          {"t.elsewhere", nullptr}};
    // The target's last format in the manager's order.
    std::string last;
    for (std::int32_t i = 0; i < files.manager->GetFormatCount(); ++i) {
        const tolv::P<CDocumentFormat> format = files.manager->GetFormat(i);
        if (format->SupportsTarget(TargetDVDCase)) last = Utf8(format->GetDisplayName());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const CDocumentFormat* current = files.manager->FindFormat(wxString::FromUTF8(c.id));
        if (!current) current = unlisted.get();
        const std::string selected = c.selected ? c.selected : last;
        CFormatsDialog& d = Make();
        Execute(current, [&] {
            const long row = Row(selected);
            ASSERT_GE(row, 0);
            EXPECT_EQ(d.GetList()->GetSelectedItemCount(), 1);
            EXPECT_TRUE(d.GetList()->GetItemState(row, wxLIST_STATE_SELECTED));
            EXPECT_TRUE(d.GetList()->GetItemState(row, wxLIST_STATE_FOCUSED));
            EXPECT_EQ(Utf8(d.GetView()->GetMessage()), selected);
            EXPECT_TRUE(d.GetEditButton()->IsEnabled());
        });
        dialog->Destroy();
        dialog = nullptr;
        testing::Settle();
    }
}

TEST_F(FormatsDialogTest, TheLastListedFormatIsSelectedOnFillingAndANeighbourAfterADelete) {
    // The target's last format in the manager's order, wherever the sort put its row.
    const auto lastOfTarget = [&] {
        std::string name;
        for (std::int32_t i = 0; i < files.manager->GetFormatCount(); ++i) {
            const tolv::P<CDocumentFormat> format = files.manager->GetFormat(i);
            if (format->SupportsTarget(TargetDVDCase) && !format->m_temporary)
                name = Utf8(format->GetDisplayName());
        }
        return name;
    };
    const auto selectedName = [&] {
        const long row = dialog->GetList()->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        return row < 0 ? std::string() : Utf8(dialog->GetList()->GetItemText(row));
    };
    CFormatsDialog& d = Make();
    d.FillList();
    EXPECT_EQ(d.GetList()->GetSelectedItemCount(), 1);
    EXPECT_EQ(selectedName(), lastOfTarget());
    EXPECT_TRUE(d.GetEditButton()->IsEnabled());
    EXPECT_EQ(Utf8(d.GetView()->GetMessage()), lastOfTarget());

    // A deleted format leaves the row that followed it selected and previewed, or the one
    // before it when it was listed last.
    struct Deleted {
        const char* name;
        const char* neighbour;
    };
    const Deleted deletes[] = {{"Zulu", "alpha"}, {"\xEF\xBC\xA1 wide", "\xF0\x9F\x98\x80 smile"}};
    for (const Deleted& c : deletes) {
        SCOPED_TRACE(c.name);
        Select(c.name);
        testing::Settle();
        EXPECT_EQ(Utf8(d.GetView()->GetMessage()), c.name);
        prompts.answers = {wxID_YES};
        d.OnDelete();
        ASSERT_LT(Row(c.name), 0);
        EXPECT_EQ(d.GetList()->GetSelectedItemCount(), 1);
        EXPECT_EQ(selectedName(), c.neighbour);
        EXPECT_TRUE(d.GetDeleteButton()->IsEnabled());
        EXPECT_EQ(Utf8(d.GetView()->GetMessage()), c.neighbour);
    }
}

// After an edit, a copy or an add, the format the user acted on is the row highlighted and
// previewed, and Return, which edits the highlighted row, opens the editor on that very format.
TEST_F(FormatsDialogTest, TheFormatActedOnStaysHighlightedAndReturnEditsIt) {
    CFormatsDialog& d = Make();
    const auto finishAs = [](const char* name, bool addItem) {
        return [name, addItem](CFormatEditorWizard& wizard) {
            wizard.GetSheetPage()->m_nameCtrl->SetValue(wxString::FromUTF8(name));
            wizard.Next();
            if (addItem) {
                wizard.GetItemsPool()[0]->GetRow(ItemDVDCase).check->SetValue(true);
                wizard.Next();
                wizard.Next();
            }
            wizard.Finish();
        };
    };
    struct Case {
        const char* what;
        const char* selected;
        void (CFormatsDialog::*command)();
        const char* name;
        bool addItem;
    };
    // "Beta" is listed first and "\xEF\xBC\xA1 wide" last: neither is the one acted on.
    const Case cases[] = {
        {"Edit", "Zulu", &CFormatsDialog::OnEdit, "Zulu 2", false},
        {"Copy", "alpha", &CFormatsDialog::OnCopy, "alpha copy", false},
        {"Add", "Beta", &CFormatsDialog::OnAdd, "Added", true},
    };
    // What each Return opened the editor on, kept for as long as a late editor could come.
    std::vector<std::string> edited(std::size(cases));
    Execute(nullptr, [&] {
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.what);
            Select(c.selected);
            WithEditor([&] { (d.*c.command)(); }, finishAs(c.name, c.addItem));
            const long row = Row(c.name);
            ASSERT_GE(row, 0);
            EXPECT_EQ(d.GetList()->GetSelectedItemCount(), 1);
            EXPECT_TRUE(d.GetList()->GetItemState(row, wxLIST_STATE_SELECTED));
            EXPECT_TRUE(d.GetList()->GetItemState(row, wxLIST_STATE_FOCUSED));
            EXPECT_EQ(Utf8(d.GetView()->GetMessage()), c.name);

            // Return on the list, through the display: the editor opens on the format, or a
            // write-protected one says it cannot be edited.
            const std::size_t told = prompts.messages.size();
            testing::WhenOpen<CFormatEditorWizard>([&edited, i](CFormatEditorWizard& wizard) {
                edited[i] = Utf8(wizard.GetFormat()->m_name);
                wizard.EndModal(wxID_CANCEL);
            });
            d.GetList()->SetFocus();
            testing::Settle();
            wxUIActionSimulator().Char(WXK_RETURN);
            testing::WaitFor([&] { return !edited[i].empty() || prompts.messages.size() > told; });
            EXPECT_EQ(edited[i], c.name);
            EXPECT_EQ(prompts.messages.size(), told)
                << (prompts.messages.size() > told ? prompts.messages.back().text : "");
        }
    });
}

TEST_F(FormatsDialogTest, ReadOnlyFormatsAreNeitherEditedNorDeleted) {
    CFormatsDialog& d = Make();
    d.FillList();
    Select("Beta");
    const std::string before = files.UserFile();
    d.OnEdit();
    d.OnDelete();
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].text,
              "This format is write protected. Please make a copy first and edit the duplicate.");
    EXPECT_EQ(prompts.messages[0].caption, "Error");
    EXPECT_EQ(prompts.messages[1].text, "You can't delete this paperformat.");
    EXPECT_EQ(prompts.messages[1].caption, "Error");
    EXPECT_EQ(Ids().size(), 6u);
    EXPECT_EQ(files.UserFile(), before);
}

TEST_F(FormatsDialogTest, DeleteAsksAndOnlyYesRemovesAndSaves) {
    CFormatsDialog& d = Make();
    d.FillList();
    Select("Zulu");
    const std::string before = files.UserFile();
    prompts.answers = {wxID_NO};
    d.OnDelete();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "Really delete selected format?");
    EXPECT_EQ(prompts.messages[0].caption, "Delete");
    EXPECT_EQ(prompts.messages[0].style & (wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION),
              wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    EXPECT_EQ(files.UserFile(), before);
    EXPECT_GE(Row("Zulu"), 0);

    prompts.answers = {wxID_YES};
    d.OnDelete();
    EXPECT_LT(Row("Zulu"), 0);
    EXPECT_EQ(files.UserFile().find("u.zulu"), std::string::npos);
    EXPECT_NE(files.UserFile().find("u.alpha"), std::string::npos);
}

TEST_F(FormatsDialogTest, InsertDeleteAndF1Keys) {
    CFormatsDialog& d = Make();
    wxUIActionSimulator sim;
    Execute(nullptr, [&] {
        Select("Zulu");
        d.GetList()->SetFocus();
        testing::Settle();
        prompts.answers = {wxID_NO};
        sim.Char(WXK_DELETE);
        testing::WaitFor([&] { return !prompts.messages.empty(); });
        sim.Char(WXK_F1);
        testing::WaitFor([&] { return !host.topics.empty(); });
        // Insert opens the editor for a new format; it is cancelled.
        bool opened = false;
        testing::WhenOpen<CFormatEditorWizard>([&](CFormatEditorWizard& wizard) {
            opened = true;
            wizard.EndModal(wxID_CANCEL);
        });
        sim.Char(WXK_INSERT);
        testing::WaitFor([&] { return opened; });
    });
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "Really delete selected format?");
    EXPECT_EQ(host.topics, std::vector<std::string>{"jek_format_editor"});
    EXPECT_EQ(Ids().size(), 6u);
}

TEST_F(FormatsDialogTest, CancelledAddCopyAndEditLeaveTheManagerAndTheFile) {
    CFormatsDialog& d = Make();
    d.FillList();
    const std::string before = files.UserFile();
    const std::vector<std::string> ids = Ids();
    const auto cancel = [](CFormatEditorWizard& wizard) {
        // Values go into the edited copy on the way; the cancel drops them.
        wizard.GetSheetPage()->m_nameCtrl->SetValue(wxS("Changed"));
        wizard.Next();
        wizard.EndModal(wxID_CANCEL);
    };
    WithEditor([&] { d.OnAdd(); }, cancel);
    Select("Zulu");
    WithEditor([&] { d.OnCopy(); }, cancel);
    Select("Zulu");
    WithEditor([&] { d.OnEdit(); }, cancel);
    EXPECT_EQ(Ids(), ids);
    EXPECT_EQ(Utf8(files.manager->FindFormat(wxS("u.zulu"))->m_name), "Zulu");
    EXPECT_EQ(files.UserFile(), before);
}

TEST_F(FormatsDialogTest, AFinishedEditIsCopiedBackAndSaved) {
    CFormatsDialog& d = Make();
    d.FillList();
    Select("Zulu");
    CDocumentFormat* zulu = files.manager->FindFormat(wxS("u.zulu"));
    WithEditor([&] { d.OnEdit(); }, [](CFormatEditorWizard& wizard) {
        wizard.GetSheetPage()->m_nameCtrl->SetValue(wxS("Zulu 2"));
        wizard.Next();
        wizard.Finish();
    });
    EXPECT_EQ(files.manager->FindFormat(wxS("u.zulu")), zulu);
    EXPECT_EQ(Utf8(zulu->m_name), "Zulu 2");
    EXPECT_NE(files.UserFile().find("Zulu 2"), std::string::npos);
    EXPECT_GE(Row("Zulu 2"), 0);
}

TEST_F(FormatsDialogTest, ACopyOfAReadOnlyFormatIsAUserFormatWithANewId) {
    CFormatsDialog& d = Make();
    d.FillList();
    Select("Beta");
    WithEditor([&] { d.OnCopy(); }, [](CFormatEditorWizard& wizard) {
        EXPECT_EQ(wizard.GetFormat()->m_id, wxString());
        EXPECT_EQ(wizard.GetFormat()->m_name, wxString());
        wizard.GetSheetPage()->m_nameCtrl->SetValue(wxS("My Beta"));
        wizard.Next();
        wizard.Finish();
    });
    const long row = Row("My Beta");
    ASSERT_GE(row, 0);
    const tolv::P<CDocumentFormat> copy =
        files.manager->GetFormat(static_cast<std::int32_t>(d.GetList()->GetItemData(row)));
    EXPECT_FALSE(copy->m_readOnly);
    EXPECT_EQ(Utf8(copy->m_id), Utf8(wxGetUserId()) + ".1");
    EXPECT_NE(files.UserFile().find("My Beta"), std::string::npos);
    EXPECT_TRUE(copy->SupportsTarget(TargetDVDCase));
}

TEST_F(FormatsDialogTest, AnAddTheManagerRefusesShowsItsErrorAndAddsNothing) {
    CFormatsDialog& d = Make();
    d.FillList();
    const std::string before = files.UserFile();
    WithEditor([&] { d.OnAdd(); }, [this](CFormatEditorWizard& wizard) {
        wizard.GetSheetPage()->m_nameCtrl->SetValue(wxS("New"));
        wizard.Next();
        // Another format takes the id the sheet page gave meanwhile.
        const tolv::P<CDocumentFormat> other = CDocumentFormat::Create();
        other->m_id = wizard.GetFormat()->m_id;
        files.manager->AddFormat(other);
        wizard.Finish();
    });
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "Error");
    EXPECT_FALSE(prompts.messages[0].text.empty());
    EXPECT_EQ(Ids().size(), 7u);
    EXPECT_LT(Row("New"), 0);
    EXPECT_EQ(files.UserFile(), before);
}

TEST_F(FormatsDialogTest, AFailedSaveShowsItsBoxAndKeepsTheChange) {
    // A manager that never read a user file has none to save to.
    const tolv::P<CFormatsManager> manager = CFormatsManager::Create();
    const tolv::P<CDocumentFormat> format = CDocumentFormat::Create();
    format->m_id = wxS("u.one");
    format->m_name = wxS("One");
    format->GetSheet(0)->AddItem(CSheetItemFormat::NewInstance(ItemDVDCase));
    manager->AddFormat(format);
    dialog = new CFormatsDialog(nullptr, TargetDVDCase, &host, manager.get());
    dialog->FillList();
    Select("One");
    prompts.answers = {wxID_YES};
    dialog->OnDelete();
    ASSERT_EQ(prompts.messages.size(), 2u);
    // The box says why.
    EXPECT_EQ(prompts.messages[1].text,
              "The paper formats could not be saved.\nThe paper formats were not saved: no user "
              "file is set.");
    EXPECT_EQ(prompts.messages[1].caption, "Error");
    EXPECT_EQ(manager->GetFormatCount(), 0);
    EXPECT_EQ(dialog->GetList()->GetItemCount(), 0);
}

TEST_F(FormatsDialogTest, AFormatOfThreeSheetsIsNeitherEditedNorCopiedButDeleted) {
    CFormatsDialog& d = Make();
    const tolv::P<CDocumentFormat> three = CDocumentFormat::Create();
    three->m_id = wxS("u.three");
    three->m_name = wxS("Three");
    three->SetSheetCount(3);
    three->GetSheet(0)->AddItem(CSheetItemFormat::NewInstance(ItemDVDCase));
    files.manager->AddFormat(three);
    d.FillList();
    Select("Three");
    d.OnEdit();
    d.OnCopy();
    ASSERT_EQ(prompts.messages.size(), 2u);
    for (const auto& message : prompts.messages) {
        EXPECT_EQ(message.text, "The format editor edits formats of one or two sheets.");
        EXPECT_EQ(message.caption, "Error");
    }
    EXPECT_EQ(testing::OpenModal<CFormatEditorWizard>(), nullptr);
    prompts.answers = {wxID_YES};
    d.OnDelete();
    EXPECT_EQ(files.manager->FindFormat(wxS("u.three")), nullptr);
}

// A project open on a format of the list, with a design on its DVD case.
tolv::P<CProject> ProjectOn(CDocumentFormat* format) {
    const tolv::P<CProject> project = CProject::NewInstance();
    const tolv::P<CDocument> document = project->GetDocument(TargetDVDCase);
    document->SetFormat(tolv::P<CDocumentFormat>(format));
    document->m_used = true;
    tolv::P<CGraphicElement> element = CGraphicElement::NewInstance(GraphicTypeRectangle);
    element->SetSize(CDoubleSize{30, 20});
    document->m_items.at(0)->GetGraphicDocument()->Add(element);
    return project;
}

// The user's edit that takes the place of the open project's design away asks first, naming
// it: No leaves the format and the file as they were, Yes takes the design from the project.
TEST_F(FormatsDialogTest, AnEditThatTakesAProjectsDesignAwayAsksFirst) {
    CDocumentFormat* zulu = files.manager->FindFormat(wxS("u.zulu"));
    const tolv::P<CProject> project = ProjectOn(zulu);
    CProjectFormatsInUse inUse(*project);
    dialog = new CFormatsDialog(nullptr, TargetDVDCase, &host, files.manager.get(), &inUse);
    dialog->FillList();
    const std::string before = files.UserFile();
    for (const int answer : {wxID_NO, wxID_YES}) {
        SCOPED_TRACE(answer == wxID_YES ? "Yes" : "No");
        prompts.messages.clear();
        prompts.answers = {answer};
        Select("Zulu");
        WithEditor([&] { dialog->OnEdit(); },
                   [](CFormatEditorWizard& wizard) {
                       wizard.GetFormat()->GetSheet(0)->m_items.clear();
                       wizard.Finish();
                   });
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].caption, "Edit format");
        EXPECT_NE(prompts.messages[0].text.find("\n- DVD Case\n"), std::string::npos)
            << prompts.messages[0].text;
        EXPECT_EQ(prompts.messages[0].style & (wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION),
                  wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
        const bool yes = answer == wxID_YES;
        EXPECT_EQ(zulu->GetSheet(0)->GetItemCount(), yes ? 0 : 1);
        EXPECT_EQ(project->GetDocument(TargetDVDCase)->m_items.size(), yes ? 0u : 1u);
        EXPECT_EQ(project->m_targetsChanged, yes);
        EXPECT_EQ(files.UserFile() == before, !yes);
    }
}

// The user's delete of the open project's format takes it from the list and the file; the
// project keeps it as its own copy, which gives its id to no new format.
TEST_F(FormatsDialogTest, ADeletedFormatStaysWithTheOpenProject) {
    CDocumentFormat* alpha = files.manager->FindFormat(wxS("u.alpha"));
    const tolv::P<CProject> project = ProjectOn(alpha);
    CProjectFormatsInUse inUse(*project);
    dialog = new CFormatsDialog(nullptr, TargetDVDCase, &host, files.manager.get(), &inUse);
    dialog->FillList();
    Select("alpha");
    prompts.answers = {wxID_YES};
    dialog->OnDelete();
    EXPECT_LT(Row("alpha"), 0);
    EXPECT_EQ(files.UserFile().find("u.alpha"), std::string::npos);
    EXPECT_EQ(project->GetDocument(TargetDVDCase)->GetFormat().get(), alpha);
    EXPECT_EQ(files.manager->FindFormat(wxS("u.alpha")), alpha);
    EXPECT_TRUE(alpha->m_temporary);
    EXPECT_EQ(project->GetDocument(TargetDVDCase)->m_items.size(), 1u);
}

// The dialog opened on the project's format keeps listing it when its own save leaves the
// format with the project only: the user sees the copy the project goes on with, not the format
// that now has its id or nothing at all.
TEST_F(FormatsDialogTest, TheProjectsFormatStaysListedWhenTheDialogsSaveLeavesItToTheProject) {
    CDocumentFormat* alpha = files.manager->FindFormat(wxS("u.alpha"));
    const tolv::P<CProject> project = ProjectOn(alpha);
    CProjectFormatsInUse inUse(*project);
    dialog = new CFormatsDialog(nullptr, TargetDVDCase, &host, files.manager.get(), &inUse);
    Execute(alpha, [&] {
        Select("alpha");
        prompts.answers = {wxID_YES};
        dialog->OnDelete();
        ASSERT_TRUE(alpha->m_temporary);
        EXPECT_GE(Row(Utf8(alpha->GetDisplayName())), 0);
        EXPECT_LT(Row("alpha"), 0);
    });
    EXPECT_EQ(project->GetDocument(TargetDVDCase)->GetFormat().get(), alpha);
}

// A project on its own copy of a format opens the dialog on that copy, not on the user's format
// that has its id; the copy is no format of the database to delete.
TEST_F(FormatsDialogTest, TheProjectsOwnCopyIsShownNotTheFormatOfItsId) {
    const tolv::P<CDocumentFormat> own = CDocumentFormat::Create();
    own->CopyFrom(*files.manager->FindFormat(wxS("u.zulu")));
    own->m_name = wxS("Zulu as saved");
    files.manager->AddTemporaryFormat(own);
    CFormatsDialog& d = Make();
    const std::string name = Utf8(own->GetDisplayName());
    Execute(own.get(), [&] {
        const long row = Row(name);
        ASSERT_GE(row, 0);
        EXPECT_EQ(d.GetList()->GetSelectedItemCount(), 1);
        EXPECT_TRUE(d.GetList()->GetItemState(row, wxLIST_STATE_SELECTED));
        EXPECT_EQ(Utf8(d.GetView()->GetMessage()), name);
        EXPECT_GE(Row("Zulu"), 0);
        prompts.answers = {wxID_YES};
        d.OnDelete();
        EXPECT_EQ(prompts.messages.size(), 1u);
        EXPECT_GE(Row(name), 0);
    });
    EXPECT_EQ(files.manager->FindFormat(wxS("u.zulu"))->m_name, wxS("Zulu"));
}

// The project's own copy of its format says that a change of it goes with the project, not to
// the formats file; an edit of it changes the project, and the formats file not at all.
TEST_F(FormatsDialogTest, TheProjectsOwnCopySaysItsChangesGoWithTheProject) {
    const tolv::P<CDocumentFormat> own = CDocumentFormat::Create();
    own->CopyFrom(*files.manager->FindFormat(wxS("u.zulu")));
    own->m_name = wxS("Zulu as saved");
    files.manager->AddTemporaryFormat(own);
    const tolv::P<CProject> project = ProjectOn(own.get());
    CProjectFormatsInUse inUse(*project);
    dialog = new CFormatsDialog(nullptr, TargetDVDCase, &host, files.manager.get(), &inUse);
    Execute(own.get(), [&] {
        EXPECT_TRUE(dialog->GetView()->HasHintLine());
        EXPECT_EQ(Utf8(dialog->GetView()->GetHintText()),
                  "img[16x16_NotReadonly.png] Format of the open project: changes are "
                  "font[BOLD]saved with the project font[NORMAL]");
        WithEditor([&] { dialog->OnEdit(); },
                   [](CFormatEditorWizard& wizard) {
                       wizard.GetSheetPage()->m_nameCtrl->SetValue(wxS("Zulu renamed"));
                       wizard.Next();
                       wizard.Finish();
                   });
        EXPECT_GE(Row(Utf8(own->GetDisplayName())), 0);
        EXPECT_NE(Utf8(own->GetDisplayName()).find("Zulu renamed"), std::string::npos);
        // A format of the list says nothing of the kind.
        Select("alpha");
        testing::Settle();
        EXPECT_FALSE(dialog->GetView()->HasHintLine());
    });
    EXPECT_TRUE(own->m_temporary);
    EXPECT_TRUE(project->IsChanged());
    EXPECT_EQ(files.UserFile().find("Zulu renamed"), std::string::npos);
    EXPECT_EQ(Utf8(files.manager->FindFormat(wxS("u.zulu"))->m_name), "Zulu");
}

}  // namespace
}  // namespace jek
