// Dialogs under a window manager, as users have one: each of the managers users run (openbox,
// fluxbox, metacity, xfwm4) takes the test's display for a suite of its own, with the frame-extents
// guard the program installs at its start. A dialog opened after
// another window was hidden (the format editor a second time, the disc choice after the lookup's
// status window, the language dialog after any other) stands whole and centred over its parent:
// the manager's zero extents of the hidden window once made it open in the screen's corner with
// its buttons squeezed to slivers. The suite runs in a process of its own, as CTest runs every
// suite: started after other suites' windows in the same process, openbox was seen to stop before
// managing any window.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/frame.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/FormatsDialog.h"
#include "dialogs/FreeDBSelectDiscDialog.h"
#include "dialogs/SelectLanguageDialog.h"
#include "foundation/core/IArray.h"
#include "tests/dialogs/FormatDialogsFixture.h"
#include "tests/dialogs/MediaDialogsFixture.h"
#include "wxutil/WorkArea.h"

// Last: the window system's headers define names (None, Status, Success) as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include "tests/dialogs/SuiteWindowManager.h"

namespace jek {
namespace {

using testing::FormatXml;
using testing::Settle;
using testing::WaitFor;

Display* XDisplay() {
    return GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
}

Window XWindowOf(const wxWindow& window) {
    GdkWindow* native = gtk_widget_get_window(static_cast<GtkWidget*>(window.GetHandle()));
    return native ? GDK_WINDOW_XID(native) : None;
}

// The four frame extents the manager gave the window, none when it gave none.
std::optional<std::array<long, 4>> FrameExtents(Window window) {
    const Atom atom = XInternAtom(XDisplay(), "_NET_FRAME_EXTENTS", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::optional<std::array<long, 4>> extents;
    if (XGetWindowProperty(XDisplay(), window, atom, 0, 4, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data && format == 32 && count == 4) {
        const auto* values = reinterpret_cast<const long*>(data);
        extents = std::array<long, 4>{values[0], values[1], values[2], values[3]};
    }
    if (data) XFree(data);
    return extents;
}

// Shown on the screen with the manager's frame around it: the manager has placed it.
bool Managed(const wxWindow& window) {
    const Window id = XWindowOf(window);
    if (id == None) return false;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(XDisplay(), id, &attributes) || attributes.map_state != IsViewable) {
        return false;
    }
    const std::optional<std::array<long, 4>> extents = FrameExtents(id);
    return extents && *extents != std::array<long, 4>{};
}

// Where the window system has the window's client area on the screen.
wxRect ClientOnScreen(const wxWindow& window) {
    const Window id = XWindowOf(window);
    int x = 0;
    int y = 0;
    Window child = None;
    XTranslateCoordinates(XDisplay(), id, DefaultRootWindow(XDisplay()), 0, 0, &x, &y, &child);
    XWindowAttributes attributes{};
    XGetWindowAttributes(XDisplay(), id, &attributes);
    return wxRect(x, y, attributes.width, attributes.height);
}

void CollectButtons(wxWindow& window, std::vector<wxButton*>& buttons) {
    for (wxWindow* child : window.GetChildren()) {
        if (auto* button = dynamic_cast<wxButton*>(child)) buttons.push_back(button);
        CollectButtons(*child, buttons);
    }
}

// Once the manager has placed it: inside the work area, centred over its parent, every shown
// button at least its best size. Its client rectangle on the screen.
wxRect ExpectPlacedOver(wxTopLevelWindow& dialog, const wxWindow& parent) {
    EXPECT_TRUE(WaitFor([&] { return Managed(dialog); })) << dialog.GetTitle();
    Settle();
    const wxRect inner = ClientOnScreen(dialog);
    const wxRect outer = ClientOnScreen(parent);
    EXPECT_TRUE(WorkAreaOf(&dialog).Contains(inner)) << dialog.GetTitle();
    EXPECT_NEAR(inner.x + inner.width / 2, outer.x + outer.width / 2, 2) << dialog.GetTitle();
    EXPECT_NEAR(inner.y + inner.height / 2, outer.y + outer.height / 2, 2) << dialog.GetTitle();
    std::vector<wxButton*> buttons;
    CollectButtons(dialog, buttons);
    for (wxButton* button : buttons) {
        if (!button->IsShownOnScreen()) continue;
        EXPECT_GE(button->GetSize().x, button->GetBestSize().x) << button->GetLabel();
        EXPECT_GE(button->GetSize().y, button->GetBestSize().y) << button->GetLabel();
    }
    return inner;
}

// Whether the manager has let the window go: it no longer names a state of the window
// (WM_STATE gone, or Withdrawn).
bool Withdrawn(Window window) {
    const Atom atom = XInternAtom(XDisplay(), "WM_STATE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool withdrawn = true;
    if (XGetWindowProperty(XDisplay(), window, atom, 0, 2, False, atom, &type, &format, &count,
                           &after, &data) == Success &&
        data && format == 32 && count >= 1) {
        withdrawn = reinterpret_cast<const long*>(data)[0] == WithdrawnState;
    }
    if (data) XFree(data);
    return withdrawn;
}

// A window of the usual kind (title bar and border) shown and hidden again, as the lookup's
// status window is before the disc choice opens, until the manager has let it go: openbox then
// gives it zero extents.
void ShowAndHideAWindow(wxWindow* parent, testsupport::ManagerKind manager) {
    auto* status =
        new wxFrame(parent, wxID_ANY, wxS("Accessing FreeDB"), wxDefaultPosition, wxSize(300, 100));
    status->Show();
    EXPECT_TRUE(WaitFor([&] { return Managed(*status); }));
    const Window id = XWindowOf(*status);
    status->Hide();
    EXPECT_TRUE(WaitFor([&] {
        const std::optional<std::array<long, 4>> extents = FrameExtents(id);
        return Withdrawn(id) && (manager != testsupport::ManagerKind::Openbox || !extents ||
                                 *extents == std::array<long, 4>{});
    }));
    Settle();
    status->Destroy();
}

// Two languages for the language dialog.
class CTwoLanguages : public ILanguageChoice {
public:
    std::vector<LanguageEntry> GetLanguages() const override {
        return {{wxS("English - United States of America"), wxS("English - United States"),
                 wxString(), nullptr},
                {wxS("German - Germany"), wxS("Deutsch - Deutschland"), wxString(), nullptr}};
    }
    int GetActiveLanguage() const override { return 0; }
    void ChooseLanguage(int) override {}
};

template <class Manager>
class DialogPlacementGuiTest : public testing::CFormatWindowTest {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(s_manager.Start(Manager::value)) << s_manager.Messages();
    }
    static void TearDownTestSuite() { s_manager.Stop(); }

    void SetUp() override {
        CFormatWindowTest::SetUp();
        // Sized by its client, as the program's main window is: the toolkit then shows it at once
        // where it was put, not after asking the manager for its frame.
        parent = new wxFrame(nullptr, wxID_ANY, wxS("main"));
        parent->SetClientSize(800, 550);
        parent->Centre();
        parent->Show();
        ASSERT_TRUE(WaitFor([&] { return Managed(*parent); })) << s_manager.Messages();
        Settle();
    }
    void TearDown() override {
        parent->Destroy();
        CFormatWindowTest::TearDown();
    }

    wxFrame* parent = nullptr;
    testing::CManagerFiles files{FormatXml("u.mine", "Mine", {"dvd-case", "dvd-case"}), ""};

    static testing::CSuiteWindowManager s_manager;
};

template <class Manager>
testing::CSuiteWindowManager DialogPlacementGuiTest<Manager>::s_manager;

TYPED_TEST_SUITE(DialogPlacementGuiTest, testsupport::EveryManager, testsupport::ManagerNames);

// Add, Copy, Edit and Return on a user's format, one after the other: each opens the editor at
// the same size, whole and centred over the formats dialog.
TYPED_TEST(DialogPlacementGuiTest, TheFormatEditorOpensAlikeWhicheverWayOpensIt) {
    auto* dialog =
        new CFormatsDialog(this->parent, TargetDVDCase, &this->host, this->files.manager.get());
    const auto activate = [dialog] {
        wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, dialog->GetList()->GetId());
        event.SetEventObject(dialog->GetList());
        dialog->GetList()->ProcessWindowEvent(event);
    };
    const struct {
        const char* way;
        std::function<void()> open;
    } ways[] = {
        {"Add", [dialog] { testing::Click(dialog->GetAddButton()); }},
        {"Copy", [dialog] { testing::Click(dialog->GetCopyButton()); }},
        {"Edit", [dialog] { testing::Click(dialog->GetEditButton()); }},
        {"Return", activate},
        {"Edit again", [dialog] { testing::Click(dialog->GetEditButton()); }},
    };
    testing::WhenOpen<CFormatsDialog>([&](CFormatsDialog& open) {
        ExpectPlacedOver(open, *this->parent);
        std::optional<wxSize> first;
        for (const auto& way : ways) {
            SCOPED_TRACE(way.way);
            ASSERT_GE(open.GetList()->GetSelectedItemCount(), 1);
            wxRect editor;
            testing::WhenOpen<CFormatEditorWizard>([&](CFormatEditorWizard& wizard) {
                editor = ExpectPlacedOver(wizard, open);
                wizard.EndModal(wxID_CANCEL);
            });
            way.open();
            if (!first) first = editor.GetSize();
            EXPECT_EQ(editor.GetSize(), *first);
        }
        open.EndModal(wxID_OK);
    });
    dialog->Execute(nullptr);
    dialog->Destroy();
}

// The disc choice opens after the lookup's status window has gone, the language dialog after
// whatever window closed last.
TYPED_TEST(DialogPlacementGuiTest, TheDiscChoiceAndTheLanguageDialogOpenOverTheirParent) {
    ShowAndHideAWindow(this->parent, TypeParam::value);
    {
        CFreeDBSelectDiscDialog choice(&this->host, this->parent);
        testing::CWhenModal<CFreeDBSelectDiscDialog> look([&](CFreeDBSelectDiscDialog& open) {
            ExpectPlacedOver(open, *this->parent);
            open.EndModal(wxID_CANCEL);
        });
        const tolv::P<tolv::IArray> matches = tolv::newArray();
        for (const char* title : {"Band / Live", "Band / Studio"}) {
            matches->add(tolv::newObject<freedb::CFreeDBDiscDesc>(tolv::String("rock"), 0x1234,
                                                                  tolv::String(title)));
        }
        EXPECT_FALSE(choice.SelectDisc(matches->getConstEnum(), true));
        EXPECT_TRUE(look.ran);
    }
    ShowAndHideAWindow(this->parent, TypeParam::value);
    CTwoLanguages languages;
    auto* language = new CSelectLanguageDialog(this->parent, languages, nullptr);
    testing::CWhenModal<CSelectLanguageDialog> look([&](CSelectLanguageDialog& open) {
        ExpectPlacedOver(open, *this->parent);
        open.EndModal(wxID_CANCEL);
    });
    EXPECT_FALSE(language->Run(nullptr));
    EXPECT_TRUE(look.ran);
    language->Destroy();
}

}  // namespace
}  // namespace jek
