// The main window's question for a drive and a disc in it, over disc images that the disc layer
// offers as drives.
#include <stdlib.h>
#include <wx/testing.h>

#include <functional>

#include "dialogs/SelectDriveDialog.h"
#include "media/disc/Ferrok.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/wizard/MainWindowFixture.h"
#include "tests/media/disc/DiscFixtures.h"

namespace jek {
namespace {

// The drive dialog, answered with a choice of entry (-1: none) and a button.
class ExpectDrive : public wxExpectModalBase<CSelectDriveDialog, ExpectDrive> {
public:
    ExpectDrive(int entry, int answer) : m_entry(entry), m_answer(answer) {}

protected:
    int OnInvoked(CSelectDriveDialog* dialog) const override {
        if (m_entry >= 0) dialog->GetDrivesComboBox()->SetSelection(m_entry);
        return m_answer;
    }

private:
    int m_entry;
    int m_answer;
};

// Scripted prompts that also do something before answering a question.
class CActingPrompts : public testing::CScriptedPrompts {
public:
    int ShowMessage(wxWindow* parent, const wxString& text, const wxString& caption,
                    long style) override {
        if (beforeAnswer) beforeAnswer();
        return CScriptedPrompts::ShowMessage(parent, text, caption, style);
    }
    std::function<void()> beforeAnswer;
};

class InsertDiscPromptTest : public testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        SetPrompts(&acting);
    }
    void TearDown() override {
        unsetenv("VELLUMOR_DISC_IMAGES");
        MainWindowFixture::TearDown();
    }
    // The drives of the image list; the last entry's index.
    int OfferImages(const std::string& list) {
        setenv("VELLUMOR_DISC_IMAGES", list.c_str(), 1);
        drives = CFerrok::NewInstance(trux::SystemFunctions());
        drives->SetShowErrors(false);
        return drives->GetDriveCount() - 1;
    }
    std::string WriteDisc(const std::string& name) {
        return discfixtures::WriteAudioCue(folder.path(), name, {{150, "One", ""}}, "Album");
    }

    testsupport::TemporaryFolder folder;
    CActingPrompts acting;
    tolv::P<CFerrok> drives;
};

TEST_F(InsertDiscPromptTest, AnImageDriveGivesItsDisc) {
    const int last = OfferImages(WriteDisc("album"));
    ASSERT_GE(last, 0);
    tolv::P<CFerrokDisc> disc;
    wxTEST_DIALOG(disc = wizard->PromptInsertDisc(*drives), ExpectDrive(last, wxID_OK));
    EXPECT_TRUE(disc);
    EXPECT_TRUE(acting.messages.empty());
}

// The question names the drive's path; after OK the drive is asked again and gives the disc
// that was put in meanwhile.
TEST_F(InsertDiscPromptTest, ADiscInsertedAfterTheQuestionIsTaken) {
    const std::string later = folder.path() + "/later.cue";
    const int last = OfferImages(later);
    ASSERT_GE(last, 0);
    acting.beforeAnswer = [this] { WriteDisc("later"); };
    acting.answers = {wxID_OK};
    tolv::P<CFerrokDisc> disc;
    wxTEST_DIALOG(disc = wizard->PromptInsertDisc(*drives), ExpectDrive(last, wxID_OK));
    EXPECT_TRUE(disc);
    ASSERT_EQ(acting.messages.size(), 1u);
    EXPECT_EQ(acting.messages[0].caption, "Information");
    EXPECT_EQ(acting.messages[0].text,
              "Please insert a disc into drive " + drives->GetDrive(last)->GetPath().utf8_string() +
                  " and press OK.");
    EXPECT_NE(acting.messages[0].text.find("later.cue"), std::string::npos);
    EXPECT_EQ(acting.messages[0].style & (wxOK | wxCANCEL), wxOK | wxCANCEL);
}

TEST_F(InsertDiscPromptTest, CancellingTheQuestionGivesNoDisc) {
    const int last = OfferImages(folder.path() + "/missing.cue");
    ASSERT_GE(last, 0);
    acting.answers = {wxID_OK, wxID_CANCEL};
    tolv::P<CFerrokDisc> disc;
    wxTEST_DIALOG(disc = wizard->PromptInsertDisc(*drives), ExpectDrive(last, wxID_OK));
    EXPECT_FALSE(disc);
    EXPECT_EQ(acting.messages.size(), 2u);
}

// Without a drive to choose, confirming the dialog chooses none: no disc and no question.
TEST_F(InsertDiscPromptTest, NoDriveGivesNoDisc) {
    const int last = OfferImages("");
    tolv::P<CFerrokDisc> disc;
    if (last >= 0) GTEST_SKIP() << "this machine has an optical drive";
    wxTEST_DIALOG(disc = wizard->PromptInsertDisc(*drives), ExpectDrive(-1, wxID_OK));
    EXPECT_FALSE(disc);
    EXPECT_TRUE(acting.messages.empty());
}

TEST_F(InsertDiscPromptTest, CancellingTheDriveChoiceGivesNoDisc) {
    const int last = OfferImages(WriteDisc("album"));
    tolv::P<CFerrokDisc> disc;
    wxTEST_DIALOG(disc = wizard->PromptInsertDisc(*drives), ExpectDrive(last, wxID_CANCEL));
    EXPECT_FALSE(disc);
    EXPECT_TRUE(acting.messages.empty());
}

}  // namespace
}  // namespace jek
