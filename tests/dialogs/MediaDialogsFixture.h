// What the disc dialogs' suites share: the program's resources and pictures, scripted prompts,
// disc images listed as drives, and steps run inside a modal dialog once its loop is up.
#pragma once

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/disc/Ferrok.h"
#include "media/disc/Trux.h"
#include "tests/TemporaryFolder.h"
#include "tests/controls/ControlsFixture.h"
#include "tests/media/disc/DiscFixtures.h"
#include "tests/support/Deadline.h"
#include "tests/wxutil/ScriptedPrompts.h"
#include "wxutil/SkinServices.h"

namespace jek::testing {

// Runs the step on the innermost modal dialog of that class as soon as one is open, looking
// every 20 ms until the waits' deadline; a timer fires in every modal loop. The step must end
// the dialog. Lives for a test.
template <typename T>
class CWhenModal {
public:
    explicit CWhenModal(std::function<void(T&)> step) : m_step(std::move(step)) {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            // A step run from inside a yield could not wait for anything.
            if (InsideYield() && !m_deadline.Passed()) return;
            T* open = nullptr;
            for (wxWindow* window : wxTopLevelWindows) {
                auto* dialog = dynamic_cast<T*>(window);
                if (dialog && dialog->IsModal()) open = dialog;
            }
            if (!open && !m_deadline.Passed()) return;
            m_timer.Stop();
            if (open) {
                ran = true;
                m_step(*open);
            }
        });
        m_timer.Start(20);
    }
    bool ran = false;

private:
    std::function<void(T&)> m_step;
    wxTimer m_timer;
    CDeadline m_deadline;
};

// The images of the folder listed as the drives, for as long as it lives; the disc layer's
// process-wide list is not touched, each test makes its own wrapper.
class CImageDrives {
public:
    explicit CImageDrives(const std::vector<std::string>& images) {
        std::string list;
        for (const std::string& image : images) list += (list.empty() ? "" : ":") + image;
        ::setenv("VELLUMOR_DISC_IMAGES", list.c_str(), 1);
        ferrok = CFerrok::NewInstance(trux::SystemFunctions());
    }
    ~CImageDrives() { ::unsetenv("VELLUMOR_DISC_IMAGES"); }
    CImageDrives(const CImageDrives&) = delete;
    CImageDrives& operator=(const CImageDrives&) = delete;

    // The drives the layer lists for the images, the images' own last.
    tolv::P<CFerrok> ferrok;
};

// An audio disc image without CD-TEXT of that many tracks of two seconds each.
inline std::string AudioImage(const testsupport::TemporaryFolder& folder, const std::string& name,
                              int tracks) {
    return discfixtures::WriteAudioCue(
        folder.path(), name, std::vector<discfixtures::AudioTrack>(tracks, {150, "", ""}));
}

// A window suite's base: resources, the pictures, the prompts.
class CMediaDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadProgramResources();
        AddSkinPictures(skin, {"16x16_Disc.png", "24x24_FreeDB.png"});
        SetSkinServices(&skin);
        SetPrompts(&prompts);
    }
    void TearDown() override {
        Settle();
        SetPrompts(nullptr);
        SetSkinServices(nullptr);
    }

    CPictureSkin skin;
    CScriptedPrompts prompts;
};

}  // namespace jek::testing
