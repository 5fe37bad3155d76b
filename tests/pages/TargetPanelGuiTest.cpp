// The target page on a window under Xvfb: entering and leaving against a project, the checks
// before the next page, the offer of one format to the other targets and the formats dialog,
// with scripted prompts, the shipped formats or small ones made here, and a host that records
// the changed marks.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/FormatsDialog.h"
#include "formats/FormatsManager.h"
#include "model/GraphicRectangle.h"
#include "pages/TargetPanel.h"
#include "project/Project.h"
#include "tests/dialogs/FormatDialogsFixture.h"
#include "tests/printout/PrintoutFixtures.h"
#include "tests/support/EventPump.h"
#include "tests/wxutil/ScriptedPrompts.h"
#include "wxutil/ApplicationSettings.h"

namespace jek {
namespace {

using testing::Placement;

// The main wizard as far as the page uses it: the project and each changed mark.
class CRecordingHost : public IWizardHost {
public:
    // The pointer is borrowed, and tests put a new project in place between cases. It must
    // therefore be fetched again after such a change, as the tests do by passing
    // host.project.get() to every Enter and Leave.
    CProject* GetProject() override { return project.get(); }
    void SetChanged(bool changed) override { changes.push_back(changed); }
    void ShowHelp(const wxString&) override {}

    tolv::P<CProject> project = CProject::NewInstance();
    // Kept as a list and not as one flag, so that a test can tell no mark, one mark and repeated
    // marks apart.
    std::vector<bool> changes;
};

// The item pictures of the formats suites and a picture per target, each asked target recorded.
class CTargetSkin : public testing::CFormatSkin {
public:
    // The returned pointer is to a member, so it stays good as long as the skin does. The order of
    // the asked targets is kept, which lets the menu test check both order and repeats.
    const wxBitmap* GetTargetBitmap(int targetType) override {
        askedTargets.push_back(targetType);
        return &m_targetPicture;
    }
    std::vector<int> askedTargets;

private:
    // Made with a size because a default wxBitmap is not IsOk(), and the menu test expects a valid
    // bitmap on each item.
    wxBitmap m_targetPicture{16, 16};
};

// Tests change the paper between two calls of Enter on one page, so the page has to look it up
// again and cannot keep the value it found first.
class CPaperSettings : public IApplicationSettings {
public:
    std::int32_t GetUnitSetting() const override { return 0; }
    std::int32_t GetDefaultPaper() const override { return paper; }
    std::int32_t paper = wxPAPER_A4;
};

// The page with the formats dialog replaced by a record of its calls and a scripted answer.
class CTestTargetPanel : public CTargetPanel {
public:
    using CTargetPanel::CTargetPanel;

    // The format is compared by address and not followed; null means that the dialog was asked to
    // open with nothing preselected.
    struct Run {
        int target;
        const CDocumentFormat* current;
    };
    std::vector<Run> runs;
    bool answer = false;
    // Stands for what the user does while the dialog is open, such as adding a format to the
    // manager. It may be left empty.
    std::function<void()> duringDialog;
    // Runs the page's own dialog instead.
    bool realDialog = false;

protected:
    // The call is recorded before duringDialog runs, so the hook already finds its own run in the
    // list; the answer is read last, so the hook could still change it. With realDialog set,
    // nothing is recorded and the page's own code decides the result.
    bool RunFormatsDialog(int target, const CDocumentFormat* current) override {
        if (realDialog) return CTargetPanel::RunFormatsDialog(target, current);
        runs.push_back({target, current});
        if (duringDialog) duringDialog();
        return answer;
    }
};

// Makes a format of one sheet that holds the given items. The id serves as the name too, so the
// tests can look for the id in the lists, unless they rename the format as the temporary one is.
tolv::P<CDocumentFormat> Format(const char* id, const std::vector<Placement>& items) {
    tolv::P<CDocumentFormat> format = testing::MakeFormat({items});
    format->m_id = wxString::FromUTF8(id);
    format->m_name = wxString::FromUTF8(id);
    return format;
}

std::string Text(const wxString& text) {
    return text.utf8_string();
}

// The page reaches the skin and the settings through global services and the project through its
// host. SetUp installs the services before any page can exist, and each test then adds formats,
// prepares documents and calls Enter, in that order, because the lists are filled from what the
// manager holds by then.
class TargetPanelGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::LoadFormatResources();
        SetSkinServices(&skin);
        SetApplicationSettings(&settings);
        manager = CFormatsManager::Create();
        frame = new wxFrame(nullptr, wxID_ANY, wxS("targets"), wxDefaultPosition, wxSize(900, 600));
    }
    // Polling timers go first, so that none left by a test fires while the window is being taken
    // down. The services are unset here because skin and settings are members that die with the
    // fixture, and a global pointer to them must not remain.
    void TearDown() override {
        testing::PollingTimers().clear();
        frame->Destroy();
        SetApplicationSettings(nullptr);
        SetSkinServices(nullptr);
    }

    // The page, made once the manager holds its formats.
    CTestTargetPanel& Page() {
        // Later calls return the same page, so a test can enter several projects in it one after
        // the other. The frame owns the page as its parent, which is why nothing here deletes it.
        if (!page) {
            page = new CTestTargetPanel(frame, manager.get());
            page->SetOwner(&host);
            frame->Show();
        }
        return *page;
    }
    void LoadShippedFormats() {
        ASSERT_TRUE(manager->Load(wxString::FromUTF8(JEK_TEST_FORMATS_FILE), true));
    }
    // Looks the project up at each call, so it follows a test that has replaced host.project.
    tolv::P<CDocument> Document(int target) { return host.project->GetDocument(target); }
    // Writes to the project directly, past the page. The page shows it from the next Enter on.
    void Use(int target, const tolv::P<CDocumentFormat>& format) {
        Document(target)->m_used = true;
        Document(target)->SetFormat(format);
    }
    // Goes through Page(), so even a first look at a list creates the page.
    wxComboBox* Combo(int target) { return Page().GetTargetControls(target).formatsCombo; }
    wxCheckBox* Box(int target) { return Page().GetTargetControls(target).checkBox; }
    // A target without a format holds a format with an empty id, not a null pointer; that is why
    // tests read m_id without checking first.
    const tolv::P<CDocumentFormat>& Chosen(int target) {
        return Page().GetTargetControls(target).chosenFormat;
    }
    // Chooses an entry as a user would. SetSelection sends no event of its own, so the event is
    // built and processed by hand, with the selection already in place for the handler. Processing
    // is immediate: any prompts the choice brings have been answered on return. The name must
    // match in case too, and a missing entry ends this helper but not the calling test.
    void Select(int target, const CDocumentFormat& format) {
        wxComboBox* combo = Combo(target);
        const int entry = combo->FindString(format.GetDisplayName(), true);
        ASSERT_NE(entry, wxNOT_FOUND) << Text(format.GetDisplayName());
        combo->SetSelection(entry);
        wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
        event.SetEventObject(combo);
        event.SetInt(entry);
        combo->GetEventHandler()->ProcessEvent(event);
    }
    // SetValue sends no event either. The box is set before the event goes out, so a handler finds
    // the same state in the box and in the event.
    void Click(wxCheckBox* box, bool value) {
        box->SetValue(value);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(value ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(event);
    }
    void Press(wxButton* button) {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    // Sent straight to the page's handler, so no menu bar has to be built. The id carries the
    // target: 20502 plus its number.
    void Menu(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        Page().GetEventHandler()->ProcessEvent(event);
    }

    CTargetSkin skin;
    CPaperSettings settings;
    testing::CScriptedPrompts prompts;
    // Must stay below prompts: members are built in order and destroyed in reverse, so the scope
    // ends before the prompts it refers to.
    testing::CPromptsScope promptsScope{prompts};
    tolv::P<CFormatsManager> manager;
    CRecordingHost host;
    wxFrame* frame = nullptr;
    CTestTargetPanel* page = nullptr;
};

TEST_F(TargetPanelGuiTest, LoadsTheSixGroupsWithTheirNamesPicturesAndMenu) {
    // No project is entered here, so the names, pictures and panels checked below have to come
    // from making the page alone.
    Page();
    const char* names[] = {"DVD Case",   "DVD Booklet",  "Slim Case",
                           "Jewel Case", "Blu-ray Case", "Disc"};
    for (int i = 0; i < CTargetPanel::TargetCount; ++i) {
        EXPECT_EQ(Text(Page().GetTargetControls(i).text->GetLabel()), names[i]);
        EXPECT_TRUE(Page().GetTargetControls(i).panel->IsShown()) << i;
    }
    // The pictures of the item kinds dvd-case, booklet, slim-case, jewel-case front, blu-ray, disc.
    EXPECT_EQ(skin.askedKinds, (std::vector<int>{0, 1, 2, 3, 6, 5}));
    EXPECT_NE(Page().GetHintLabel(), nullptr);
    EXPECT_EQ(Text(Page().GetHelpTopic()), "jek_target");

    wxMenuBar bar;
    Page().CreateMenus(&bar);
    ASSERT_EQ(bar.GetMenuCount(), 1u);
    EXPECT_EQ(Text(bar.GetMenuLabel(0)), "&Paper formats");
    wxMenu* menu = bar.GetMenu(0);
    ASSERT_EQ(menu->GetMenuItemCount(), 6u);
    for (int i = 0; i < 6; ++i) {
        const wxMenuItem* item = menu->FindItemByPosition(i);
        // The ids run on from 20502 in target order, so 20505 is the Jewel Case, target 3. The
        // page finds the target from the id, so a new order of the menu would have to keep this
        // match.
        EXPECT_EQ(item->GetId(), 20502 + i);
        EXPECT_EQ(Text(item->GetItemLabelText()),
                  "Edit " + std::string(names[i]) + " paper formats");
        EXPECT_TRUE(item->GetBitmap().IsOk()) << i;
    }
    // One request per target over the page's making and its menu together; a second request for a
    // picture would lengthen the list and fail.
    EXPECT_EQ(skin.askedTargets, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(TargetPanelGuiTest, EnterShowsTheDocumentsAndTheDefaultPaperAndChangesNothing) {
    LoadShippedFormats();
    const struct {
        std::int32_t paper;
        const char* bookletFormat;  // null: none chosen
    } cases[] = {{wxPAPER_A4, "standard.a4.booklet"},
                 {wxPAPER_LETTER, "standard.letter.booklet"},
                 {wxPAPER_A5, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paper);
        // The page stays while the project changes, so the second and third cases also check that
        // Enter drops what the project before had chosen.
        host.project = CProject::NewInstance();
        host.changes.clear();
        settings.paper = c.paper;
        // The DVD case gets the Letter format in every case, even with A4 as the default paper: a
        // format the document already has must win over the default.
        Use(0, tolv::P<CDocumentFormat>(manager->FindFormat(wxS("standard.letter.dvd-case"))));
        Page().Enter(host.project.get());

        EXPECT_TRUE(Box(0)->GetValue());
        EXPECT_FALSE(Box(1)->GetValue());
        EXPECT_TRUE(Combo(0)->IsEnabled());
        EXPECT_FALSE(Combo(1)->IsEnabled());
        EXPECT_EQ(Chosen(0).get(), Document(0)->GetFormat().get());
        EXPECT_EQ(Combo(0)->GetStringSelection(), Chosen(0)->GetDisplayName());
        if (c.bookletFormat) {
            // The booklet has no format of its own, so the default paper picks one: A4 finds the
            // A4 booklet, Letter the Letter booklet. A5 matches neither, and the list is then
            // filled but left unselected.
            EXPECT_EQ(Text(Chosen(1)->m_id), c.bookletFormat);
            EXPECT_EQ(Combo(1)->GetStringSelection(), Chosen(1)->GetDisplayName());
        } else {
            EXPECT_TRUE(Chosen(1)->m_id.empty());
            EXPECT_EQ(Combo(1)->GetSelection(), wxNOT_FOUND);
            EXPECT_EQ(Combo(1)->GetCount(), 2u);  // the A4 and the Letter booklet
        }
        // The disc takes the paper labels or the tray.
        EXPECT_EQ(Combo(5)->GetCount(), 3u);
        EXPECT_TRUE(host.changes.empty());
        EXPECT_FALSE(host.project->IsChanged());
        // The booklet preselected for the default paper lives in the page's controls alone;
        // showing it must not write it into the document.
        EXPECT_TRUE(Document(1)->GetFormat()->m_id.empty());
        EXPECT_FALSE(Document(1)->m_used);
    }
}

TEST_F(TargetPanelGuiTest, ATargetNoFormatSupportsShowsPleaseSelectUnselected) {
    manager->AddFormat(Format("dvd", {{ItemDVDCase}}));
    Page().Enter(host.project.get());
    for (int target : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(target);
        // The placeholder is itself an entry of the list, so a count of one does not mean that
        // there is a format to choose. It is the missing selection and the empty id that say so.
        ASSERT_EQ(Combo(target)->GetCount(), 1u);
        EXPECT_EQ(Text(Combo(target)->GetString(0)), "<Please select>");
        EXPECT_EQ(Combo(target)->GetSelection(), wxNOT_FOUND);
        EXPECT_TRUE(Chosen(target)->m_id.empty());
    }
    // The DVD case also counts one entry, but here it is the real format: the placeholder does not
    // appear beside formats.
    ASSERT_EQ(Combo(0)->GetCount(), 1u);
    EXPECT_EQ(Text(Combo(0)->GetString(0)), "dvd");
}

TEST_F(TargetPanelGuiTest, CanLeaveChecksTargetsAndFormatsGoingForwardOnly) {
    const tolv::P<CDocumentFormat> dvd = Format("dvd", {{ItemDVDCase}});
    const tolv::P<CDocumentFormat> disc = Format("disc", {{ItemDisc}});
    const tolv::P<CDocumentFormat> temporary = Format("brought", {{ItemDVDCase}});
    temporary->m_temporary = true;
    manager->AddFormat(dvd);
    manager->AddFormat(disc);
    manager->AddFormat(temporary);
    // Deliberately not added to the manager. It supports the DVD case as well as dvd does, so
    // being unknown is the one thing that can hold the page back.
    const tolv::P<CDocumentFormat> unknown = Format("gone", {{ItemDVDCase}});

    const std::string information = "Information";
    const struct {
        const char* name;
        // Runs after the case has its new project and before Enter, since it writes to the
        // documents that Enter then shows.
        std::function<void()> setUp;
        // Page numbers: a move is forward when to is greater than from. Steps from 1 to 0 and from
        // 2 to 2 pass with nothing checked, while 0 to 1 is refused.
        int from, to;
        bool allowed;
        const char* message;  // null: none
    } cases[] = {
        {"back with nothing checked", [] {}, 1, 0, true, nullptr},
        {"staying with nothing checked", [] {}, 2, 2, true, nullptr},
        {"nothing checked", [] {}, 0, 1, false, "Please select a target to design!"},
        {"checked without a format",
         [&] {
             // The DVD case is in order, so the refusal must come from the booklet: it is checked,
             // and no format in the manager supports it, so Enter has none to preselect.
             Use(0, dvd);
             Document(1)->m_used = true;
         },
         0, 1, false, "Please select formats for all selected targets!"},
        {"a format the manager lacks", [&] { Use(0, unknown); }, 0, 1, false,
         "Some formats couldn't be found in the database.\nPlease check the selected formats."},
        {"every checked target with a known format",
         [&] {
             Use(0, dvd);
             Use(5, disc);
         },
         0, 1, true, nullptr},
        {"a format the opened project brought", [&] { Use(0, temporary); }, 0, 1, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.project = CProject::NewInstance();
        prompts.messages.clear();
        c.setUp();
        Page().Enter(host.project.get());
        EXPECT_EQ(Page().CanLeave(host.project.get(), c.from, c.to), c.allowed);
        if (c.message) {
            ASSERT_EQ(prompts.messages.size(), 1u);
            EXPECT_EQ(prompts.messages[0].text, c.message);
            EXPECT_EQ(prompts.messages[0].caption, information);
            // The mask looks at the buttons alone, so an icon in the style does not matter, but a
            // Yes or No button would fail.
            EXPECT_EQ(prompts.messages[0].style & (wxOK | wxYES_NO), wxOK);
        } else {
            EXPECT_TRUE(prompts.messages.empty());
        }
    }
}

TEST_F(TargetPanelGuiTest, AChosenFormatIsOfferedOnceToEachTargetWithoutAFormatItSupports) {
    const tolv::P<CDocumentFormat> multi =
        Format("multi", {{ItemDVDCase}, {ItemBooklet}, {ItemSlimCase}, {ItemDisc}});
    const tolv::P<CDocumentFormat> booklet = Format("booklet", {{ItemBooklet}});
    manager->AddFormat(multi);
    manager->AddFormat(booklet);
    // The DVD case is the one checked target. Slim case and disc are unchecked and are asked about
    // all the same, so the offer goes by missing formats and not by check boxes.
    Document(0)->m_used = true;
    Document(1)->SetFormat(booklet);
    Page().Enter(host.project.get());
    // Slim case yes, disc no; the booklet has its format, jewel case and blu-ray are not served.
    prompts.answers = {wxID_YES, wxID_NO};

    Select(0, *multi);

    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].text, "Do you want to use this format for Slim Cases as well?");
    EXPECT_EQ(prompts.messages[1].text, "Do you want to use this format for Discs as well?");
    for (const auto& message : prompts.messages) {
        EXPECT_EQ(message.caption, "Apply format");
        // No is the default button, so a hasty Enter key does not spread the format to another
        // target.
        EXPECT_EQ(message.style & (wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION),
                  wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    }
    EXPECT_EQ(Chosen(0).get(), multi.get());
    EXPECT_EQ(Chosen(1).get(), booklet.get());
    EXPECT_EQ(Chosen(2).get(), multi.get());
    EXPECT_EQ(Combo(2)->GetStringSelection(), wxS("multi"));
    EXPECT_TRUE(Chosen(5)->m_id.empty());
    EXPECT_EQ(Combo(5)->GetSelection(), wxNOT_FOUND);
    // One mark for the whole choice, although it gave two targets a format.
    EXPECT_EQ(host.changes, std::vector<bool>{true});
    // Nothing reaches the project before the page is left.
    EXPECT_TRUE(Document(0)->GetFormat()->m_id.empty());

    // Choosing again asks only the disc, the one target still without a format.
    prompts.messages.clear();
    // The slim case already has this format. Choosing it again still starts the offer, and of the
    // targets it supports, DVD case, booklet and slim case now have formats, which leaves the
    // disc.
    Select(2, *multi);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "Do you want to use this format for Discs as well?");
}

TEST_F(TargetPanelGuiTest, TheButtonPreselectsTheMenuDoesNotAndOKRefillsTheLists) {
    const tolv::P<CDocumentFormat> dvd = Format("dvd", {{ItemDVDCase}});
    manager->AddFormat(dvd);
    Use(0, dvd);
    Page().Enter(host.project.get());

    Press(Page().GetTargetControls(0).formatButton);
    // 20505 is the jewel case. The menu route passes null as the current format, where the button
    // passes the one chosen for its target.
    Menu(20502 + 3);
    ASSERT_EQ(Page().runs.size(), 2u);
    EXPECT_EQ(Page().runs[0].target, 0);
    EXPECT_EQ(Page().runs[0].current, dvd.get());
    EXPECT_EQ(Page().runs[1].target, 3);
    EXPECT_EQ(Page().runs[1].current, nullptr);
    // The ids past the six targets open nothing.
    Menu(20502 + 6);
    Menu(20602);
    EXPECT_EQ(Page().runs.size(), 2u);

    // A cancelled dialog leaves the lists; OK refills them, keeping each target's format.
    Page().duringDialog = [&] { manager->AddFormat(Format("dvd2", {{ItemDVDCase}})); };
    Press(Page().GetTargetControls(0).formatButton);
    // The manager already holds dvd2 by now, but the cancelled dialog did not refill the list, so
    // it still shows dvd alone.
    EXPECT_EQ(Combo(0)->GetCount(), 1u);
    Page().answer = true;
    Page().duringDialog = [&] { manager->AddFormat(Format("dvd3", {{ItemDVDCase}})); };
    Press(Page().GetTargetControls(0).formatButton);
    // The refill reads everything the manager holds: dvd, dvd2 from the cancelled run and dvd3
    // from this one.
    EXPECT_EQ(Combo(0)->GetCount(), 3u);
    EXPECT_EQ(Combo(0)->GetStringSelection(), wxS("dvd"));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(TargetPanelGuiTest, ATemporaryFormatIsNamedBeforeTheDialog) {
    const tolv::P<CDocumentFormat> temporary = Format("brought", {{ItemDisc}});
    temporary->m_temporary = true;
    // Differs from the id, so the message below shows that users are told the name and not the id.
    temporary->m_name = wxS("Old labels");
    manager->AddFormat(temporary);
    Use(5, temporary);
    Page().Enter(host.project.get());
    // Checked from inside the dialog's run: the message has to be there already, not merely by the
    // end of the test.
    Page().duringDialog = [&] { EXPECT_EQ(prompts.messages.size(), 1u); };

    Press(Page().GetTargetControls(5).formatButton);

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              "The format Old labels was loaded with the project.\nIt is not part of the "
              "database and can not be found in the list.");
    EXPECT_EQ(prompts.messages[0].caption, "Information");
    // The message is a notice and no refusal; the dialog opens after it all the same.
    ASSERT_EQ(Page().runs.size(), 1u);
}

TEST_F(TargetPanelGuiTest, TheFormatsDialogItselfRunsForTheTarget) {
    LoadShippedFormats();
    Page().Enter(host.project.get());
    // The page's own hook, not the test's record: the real dialog, cancelled.
    Page().realDialog = true;
    CFormatsDialog* seen = nullptr;
    // Has to be set up before the dialog opens, because the modal call below does not return until
    // something ends the dialog.
    testing::WhenOpen<CFormatsDialog>([&](CFormatsDialog& dialog) {
        seen = &dialog;
        dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_FALSE(Page().OpenFormatsDialog(1, true));
    // A false result alone would also fit a dialog that never opened. The pointer is compared and
    // not used, as the dialog has ended by now.
    EXPECT_NE(seen, nullptr);
}

TEST_F(TargetPanelGuiTest, LeaveSetsTargetsChangedForACheckBoxAndACheckedTargetsNewFormat) {
    const tolv::P<CDocumentFormat> dvd = Format("dvd", {{ItemDVDCase}});
    const tolv::P<CDocumentFormat> booklet = Format("booklet", {{ItemBooklet}});
    const tolv::P<CDocumentFormat> booklet2 = Format("booklet2", {{ItemBooklet}});
    manager->AddFormat(dvd);
    manager->AddFormat(booklet);
    manager->AddFormat(booklet2);

    // Entered and left as it was: nothing changes.
    Use(0, dvd);
    // Given a format but left unchecked, so the next step can change the format of a target that
    // is not in use.
    Document(1)->SetFormat(booklet);
    Page().Enter(host.project.get());
    Page().Leave(host.project.get());
    EXPECT_FALSE(host.project->m_targetsChanged);

    // A new format for an unchecked target is stored, but the targets stay.
    Select(1, *booklet2);
    // The list of an unchecked target is disabled, but Select sends its event directly and so
    // still reaches the page. Leave stores the new format without marking the targets changed, as
    // nothing in use has altered.
    Page().Leave(host.project.get());
    EXPECT_EQ(Document(1)->GetFormat().get(), booklet2.get());
    EXPECT_FALSE(Document(1)->m_used);
    EXPECT_FALSE(host.project->m_targetsChanged);

    // A check box alone.
    Page().Enter(host.project.get());
    Click(Box(1), true);
    EXPECT_TRUE(Combo(1)->IsEnabled());
    EXPECT_EQ(host.changes.back(), true);
    Page().Leave(host.project.get());
    EXPECT_TRUE(Document(1)->m_used);
    EXPECT_TRUE(host.project->m_targetsChanged);

    // A checked target's new format.
    host.project->m_targetsChanged = false;
    // The flag is cleared by hand above, so that finding it true at the end can only come from
    // this round. The booklet is checked by now, which is the difference from the unchecked case
    // before.
    Page().Enter(host.project.get());
    Select(1, *booklet);
    Page().Leave(host.project.get());
    EXPECT_EQ(Document(1)->GetFormat().get(), booklet.get());
    EXPECT_TRUE(host.project->m_targetsChanged);
}

TEST_F(TargetPanelGuiTest, ANewFormatRefitsOnlyAutoRescaleElementsIntoTheItemWithItsOverlap) {
    // The item lies at 10, 10 on its sheet, while the elements below start from 0, 0: a design is
    // measured from its item's corner, not from the sheet's.
    const tolv::P<CDocumentFormat> small = Format("small", {{ItemDVDCase, false, 10, 10, 100, 80}});
    const tolv::P<CDocumentFormat> large =
        Format("large", {{ItemDVDCase, false, 0, 0, 200, 150, 3}});
    manager->AddFormat(small);
    manager->AddFormat(large);
    Use(0, small);
    ASSERT_EQ(Document(0)->m_items.size(), 1u);
    const tolv::P<CGraphicDocument> design = Document(0)->m_items[0]->GetGraphicDocument();
    // Fills the small item exactly, 100 by 80. The tag set on it below is what makes it follow the
    // new size; the second rectangle has none and has to keep its place.
    const auto fitted =
        tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxRED_BRUSH, 0.0, 0.0, 100.0, 80.0);
    fitted->SetTag(wxS("auto-rescale"));
    const auto kept =
        tolv::newObject<CGraphicRectangle>(*wxBLACK_PEN, *wxRED_BRUSH, 10.0, 20.0, 30.0, 40.0);
    design->Add(fitted);
    design->Add(kept);
    Page().Enter(host.project.get());

    Select(0, *large);
    Page().Leave(host.project.get());

    // The large item is 200 by 150 with an overlap of 3 on every side: the corner moves to -3, -3,
    // the width becomes 200 + 2 * 3 = 206 and the height 150 + 2 * 3 = 156.
    const CDoubleRect fit = fitted->GetBoundingRect();
    EXPECT_NEAR(fit.x, -3, 1e-9);
    EXPECT_NEAR(fit.y, -3, 1e-9);
    EXPECT_NEAR(fit.width, 206, 1e-9);
    EXPECT_NEAR(fit.height, 156, 1e-9);
    const CDoubleRect rest = kept->GetBoundingRect();
    EXPECT_NEAR(rest.x, 10, 1e-9);
    EXPECT_NEAR(rest.y, 20, 1e-9);
    EXPECT_NEAR(rest.width, 30, 1e-9);
    EXPECT_NEAR(rest.height, 40, 1e-9);
    // The design went with the item to the new format.
    ASSERT_EQ(Document(0)->m_items.size(), 1u);
    EXPECT_EQ(Document(0)->m_items[0]->GetGraphicDocument()->IndexOf(fitted.get()), 0);
}

TEST_F(TargetPanelGuiTest, HugeAndEmptySheetsShowThePage) {
    const tolv::P<CDocumentFormat> huge = Format("huge", {{ItemDVDCase, false, 0, 0, 1e30, 1e30}});
    // The sheet is enlarged along with its item, so both sizes are extreme when the page comes to
    // show the format; the empty format does the same with zero.
    huge->m_sheets[0]->m_width = 1e30;
    huge->m_sheets[0]->m_height = 1e30;
    const tolv::P<CDocumentFormat> empty = Format("empty", {{ItemDisc, false, 0, 0, 0, 0}});
    empty->m_sheets[0]->m_width = 0;
    empty->m_sheets[0]->m_height = 0;
    manager->AddFormat(huge);
    manager->AddFormat(empty);
    Use(0, huge);
    Use(5, empty);
    Page().Enter(host.project.get());
    // Layout and the pending events are run before the checks, so that the page has been through
    // its sizing with these formats and not just been filled.
    frame->Layout();
    testing::Settle();
    EXPECT_EQ(Combo(0)->GetStringSelection(), wxS("huge"));
    EXPECT_EQ(Combo(5)->GetStringSelection(), wxS("empty"));
    // Sheet size plays no part in leaving: both formats are known to the manager, and that is
    // enough.
    EXPECT_TRUE(Page().CanLeave(host.project.get(), 0, 1));
}

}  // namespace
}  // namespace jek
