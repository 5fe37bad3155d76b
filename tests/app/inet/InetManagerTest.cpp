/*
 * Checks the manager between the program and the inet library by replacing the library with a
 * table of recording functions. A test fills a Script with answers, Make builds a manager on a
 * library bound to that Script, and the recorded call texts are compared in order with the
 * expected ones. Later tests put the manager into a CZindarexApp to check update types, opened
 * pages and close requests, and the last one reads the settings from a key store. Because links
 * are made during creation, addresses must be in the Script before Make is called.
 */
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/shell/SkarnInetManager.h"
#include "app/shell/ZindarexApp.h"
#include "tests/TemporaryFolder.h"
#include "tests/app/shell/RecordingLauncher.h"
#include "wxutil/RegistryConfig.h"

namespace jek {
namespace {

using Calls = std::vector<std::string>;

std::string Narrow(const char16_t* text) {
    std::string narrow;
    for (; text && *text; ++text) narrow += *text < 0x80 ? static_cast<char>(*text) : '?';
    return narrow;
}

// Every root other than LocalMachine reads as "user".
const char* RootName(skarn::ombl_Root root) {
    return root == skarn::ombl_Root::LocalMachine ? "machine" : "user";
}

// Prints upper-case digits without padding, so 0xB19 gives "0xB19". The longest result,
// 0xFFFFFFFF, needs 11 characters with its terminator and fits the buffer.
std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// A library that writes every call into the list and answers as the script says.
struct Script {
    Calls calls;
    // Makes InfoCheckCreate return null, to show how the manager goes on without a check.
    bool noInfoCheck = false;
    bool noUpdate = false;
    std::int32_t startAnswer = 0;
    // What the modal check returns; 3 is the answer that asks the program to close.
    std::int32_t modalAnswer = 0;
    // The address of each page name; a name without one gets the null address.
    std::map<std::string, std::string> addresses;
    // The window the manager is expected to pass on. Calls given this one are recorded with
    // "frame", others with "?".
    wxWindow* window = nullptr;
    // Goes up with each address handed out and down with each Free. Zero at the end means the two
    // balance; a stray Free would make it negative.
    int unfreed = 0;
};

// Only the addresses of these two characters matter: they serve as distinct, non-null handles that
// are compared but not dereferenced.
char infoCheckToken;
char updateToken;
auto* const InfoCheckHandle = reinterpret_cast<skarn::InfoCheck*>(&infoCheckToken);
auto* const UpdateHandle = reinterpret_cast<skarn::UpdateManager*>(&updateToken);

// Turns a handle into a stable word, so that expected calls can be written as plain text. "?"
// marks a pointer this library did not hand out.
std::string HandleName(const void* handle) {
    if (!handle) return "null";
    return handle == InfoCheckHandle ? "check" : handle == UpdateHandle ? "update" : "?";
}

// The functions keep a reference to the Script, not a copy. The Script must therefore outlive
// every manager built on the library, and changes made to it later affect the calls that follow.
SkarnInetLibrary ScriptedLibrary(Script& s) {
    using Text = const char16_t*;
    using Root = skarn::ombl_Root;
    // Builds the recorder for a setter that takes one text. The generic handle parameter lets the
    // same recorder serve both InfoCheck and UpdateManager; the call name is kept as a pointer,
    // which is fine for string literals.
    auto text = [&s](const char* call) {
        return [&s, call](auto* handle, Text value) {
            s.calls.push_back(std::string(call) + "(" + HandleName(handle) + ", " + Narrow(value) +
                              ")");
        };
    };
    // Does the same for setters that take a registry root and a subkey, for example
    // "InfoCheckSetRegistryKey(check, machine, ...)".
    auto key = [&s](const char* call) {
        return [&s, call](auto* handle, Root root, Text subkey) {
            s.calls.push_back(std::string(call) + "(" + HandleName(handle) + ", " + RootName(root) +
                              ", " + Narrow(subkey) + ")");
        };
    };
    SkarnInetLibrary library;
    library.Init = [&s] { s.calls.push_back("Init"); };
    library.InfoCheckCreate = [&s]() -> skarn::InfoCheck* {
        s.calls.push_back("InfoCheckCreate");
        return s.noInfoCheck ? nullptr : InfoCheckHandle;
    };
    library.InfoCheckSetBaseFolder = text("InfoCheckSetBaseFolder");
    library.InfoCheckSetRegistryKey = key("InfoCheckSetRegistryKey");
    library.InfoCheckSetUserRegistryKey = key("InfoCheckSetUserRegistryKey");
    library.InfoCheckSetProduct = text("InfoCheckSetProduct");
    library.InfoCheckSetProductEdition = text("InfoCheckSetProductEdition");
    library.InfoCheckSetProductVersion = text("InfoCheckSetProductVersion");
    library.InfoCheckSetProductLang = text("InfoCheckSetProductLang");
    library.InfoCheckSetParentWindow = [&s](skarn::InfoCheck* handle, wxWindow* window) {
        s.calls.push_back("InfoCheckSetParentWindow(" + HandleName(handle) + ", " +
                          (window == s.window ? "frame" : "?") + ")");
    };
    library.InfoCheckStartAllAuto = [&s](skarn::InfoCheck* handle) {
        s.calls.push_back("InfoCheckStartAllAuto(" + HandleName(handle) + ")");
        return s.startAnswer;
    };
    library.InfoCheckDoConfig = [&s](skarn::InfoCheck* handle, wxWindow*) {
        s.calls.push_back("InfoCheckDoConfig(" + HandleName(handle) + ")");
        return 0;
    };
    library.InfoCheckDestroy = [&s](skarn::InfoCheck* handle) {
        s.calls.push_back("InfoCheckDestroy(" + HandleName(handle) + ")");
    };
    // The return type is spelled out because the body returns both nullptr and a char16_t pointer,
    // from which none could be deduced.
    library.MakeLinkTargetURL = [&s](Text name, Text product, Text version, Text edition,
                                     Text language, std::int32_t reserved) -> char16_t* {
        s.calls.push_back("MakeLinkTargetURL(" + Narrow(name) + ", " + Narrow(product) + ", " +
                          Narrow(version) + ", " + Narrow(edition) + ", " + Narrow(language) +
                          ", " + std::to_string(reserved) + ")");
        const auto address = s.addresses.find(Narrow(name));
        if (address == s.addresses.end()) return nullptr;
        // One extra unit holds the terminator. The array form of new has to match the delete[] in
        // Free.
        auto* copy = new char16_t[address->second.size() + 1];
        std::copy(address->second.begin(), address->second.end(), copy);
        copy[address->second.size()] = u'\0';
        ++s.unfreed;
        return copy;
    };
    library.Free = [&s](void* text) {
        s.calls.push_back("Free");
        // The cast back to char16_t is needed because deleting through a void pointer is
        // undefined.
        delete[] static_cast<char16_t*>(text);
        --s.unfreed;
    };
    library.UpdateManagerCreate = [&s]() -> skarn::UpdateManager* {
        s.calls.push_back("UpdateManagerCreate");
        return s.noUpdate ? nullptr : UpdateHandle;
    };
    library.UpdateManagerSetBaseFolder = text("UpdateManagerSetBaseFolder");
    library.UpdateManagerSetRegistryKey = key("UpdateManagerSetRegistryKey");
    library.UpdateManagerSetUserRegistryKey = key("UpdateManagerSetUserRegistryKey");
    library.UpdateManagerSetProduct = text("UpdateManagerSetProduct");
    library.UpdateManagerSetProductVersion = text("UpdateManagerSetProductVersion");
    library.UpdateManagerSetProductEdition = text("UpdateManagerSetProductEdition");
    library.UpdateManagerSetProductLang = text("UpdateManagerSetProductLang");
    // Records the window and flags, then returns the scripted answer, which decides whether the
    // program is asked to close.
    library.UpdateManagerDoModalCheck = [&s](skarn::UpdateManager* handle, wxWindow* window,
                                             std::uint32_t flags) {
        s.calls.push_back("UpdateManagerDoModalCheck(" + HandleName(handle) + ", " +
                          (window == s.window ? "frame" : "?") + ", " + Hex(flags) + ")");
        return s.modalAnswer;
    };
    library.UpdateManagerDestroy = [&s](skarn::UpdateManager* handle) {
        s.calls.push_back("UpdateManagerDestroy(" + HandleName(handle) + ")");
    };
    return library;
}

using testing::RecordingLauncher;

// Gives each test a new main frame, a zeroed count of close requests and a fresh Script. A wxApp
// must already exist, since SetUp and TearDown use wxTheApp.
class InetManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("main"));
        wxTheApp->SetTopWindow(frame);
        // The main window may refuse to close; the test keeps it and counts the requests.
        frame->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
            ++closeRequests;
            event.Veto();
        });
        script.window = frame;
    }
    void TearDown() override {
        // The application lets go of the frame before it is destroyed, so it does not keep a
        // pointer to a dying window. Destroy is used instead of delete because wxWidgets may still
        // have events pending for a top-level window.
        wxTheApp->SetTopWindow(nullptr);
        frame->Destroy();
    }
    // The texts given here reappear in the recorded calls. The registry path is a base to which
    // the manager appends "\skarn_inet" for the information check and "\InfoChannels" for the
    // update check.
    tolv::P<CSkarnInetManager> Make() {
        return CSkarnInetManager::NewInstance(
            frame, tolv::String("Gold"), tolv::String("Software\\Quoravel\\Quoravel Vellumor"),
            tolv::String("de-de"), tolv::String("/opt/vellumor/"), ScriptedLibrary(script));
    }

    wxFrame* frame = nullptr;
    int closeRequests = 0;
    Script script;
};

TEST_F(InetManagerTest, CreationMakesEveryLinkOnceThenStartsAndSetsUpTheInformationCheck) {
    for (const bool noInfoCheck : {false, true}) {
        SCOPED_TRACE(noInfoCheck ? "no information check" : "information check");
        // Assigning in place keeps the object that the library functions refer to. It also clears
        // the window, which is why that is set again.
        script = Script();
        script.window = frame;
        script.noInfoCheck = noInfoCheck;
        script.addresses = {{"homepage", "https://example.org/"}, {"update", "https://u.example/"}};
        tolv::P<CSkarnInetManager> manager = Make();

        Calls expected;
        for (const char* name : CSkarnInetManager::LinkNames) {
            expected.push_back(std::string("MakeLinkTargetURL(") + name +
                               ", 0001, 1.01, Gold, de-de, 0)");
            // An address must be freed right after it is fetched, before the next name is asked
            // for; a null answer must not be freed.
            if (script.addresses.count(name)) expected.push_back("Free");
        }
        // When creation of the check fails, the setters are still expected to be called, with the
        // null handle.
        const std::string h = noInfoCheck ? "null" : "check";
        const std::string key = "Software\\Quoravel\\Quoravel Vellumor\\skarn_inet";
        // The first two texts are wrapped in std::string because a braced list in a range-for
        // needs a single element type.
        for (const std::string& call :
             {std::string("Init"), std::string("InfoCheckCreate"),
              "InfoCheckSetBaseFolder(" + h + ", /opt/vellumor/)",
              "InfoCheckSetRegistryKey(" + h + ", machine, " + key + ")",
              "InfoCheckSetUserRegistryKey(" + h + ", user, " + key + ")",
              "InfoCheckSetProduct(" + h + ", 0001)", "InfoCheckSetProductEdition(" + h + ", Gold)",
              "InfoCheckSetProductVersion(" + h + ", 1.01)",
              "InfoCheckSetProductLang(" + h + ", de-de)",
              "InfoCheckSetParentWindow(" + h + ", frame)"}) {
            expected.push_back(call);
        }
        // Comparing the whole list also fixes the order: every link is made before Init, and Init
        // comes before InfoCheckCreate.
        EXPECT_EQ(script.calls, expected);
        EXPECT_EQ(script.unfreed, 0);
        EXPECT_EQ(manager->GetInfoCheck(), noInfoCheck ? nullptr : InfoCheckHandle);

        // Links are looked up, not made again.
        script.calls.clear();
        ASSERT_TRUE(manager->GetLink(wxS("homepage")));
        EXPECT_EQ(tolv::toStdString(manager->GetLink(wxS("homepage"))->toString()),
                  "https://example.org/");
        EXPECT_TRUE(script.calls.empty());

        manager.reset();
        // The handle is destroyed together with the manager, and a null handle is not passed to
        // InfoCheckDestroy at all.
        EXPECT_EQ(script.calls, noInfoCheck ? Calls{} : Calls{"InfoCheckDestroy(check)"});
    }
}

TEST_F(InetManagerTest, TheInformationCheckStartsWithTheLibrarysAnswer) {
    for (const std::int32_t answer : {0, -1}) {
        script.startAnswer = answer;
        tolv::P<CSkarnInetManager> manager = Make();
        // Drops the calls made during creation, so that the comparison sees just the start.
        script.calls.clear();
        EXPECT_EQ(manager->StartInfoCheck(), answer);
        EXPECT_EQ(script.calls, Calls{"InfoCheckStartAllAuto(check)"});
    }
}

TEST_F(InetManagerTest, OnlyWebAndMailLinksAreOpened) {
    // The schemes http, https and mailto should open, with upper-case HTTPS showing that case does
    // not matter. A script, a local file and a relative path have an address but must be refused.
    script.addresses = {{"friend", "mailto:someone@example.org?subject=Vellumor"},
                        {"homepage", "https://example.org/home"},
                        {"products", "http://example.org/products"},
                        {"support", "javascript:alert(document.cookie)"},
                        {"newsletter", "file:///etc/passwd"},
                        {"myquoravel", "HTTPS://EXAMPLE.ORG/my"},
                        {"translation", "/relative/path"}};
    tolv::P<CSkarnInetManager> manager = Make();
    struct Case {
        const char* name;
        bool opened;
    };
    const Case cases[] = {{"friend", true},       {"homepage", true},     {"products", true},
                          {"myquoravel", true},   {"support", false},     {"newsletter", false},
                          {"translation", false}, {"advertising", false}, {"update", false}};
    // The manager is not handed this launcher, so it has to exist before the first OpenLink.
    RecordingLauncher launcher;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launcher.launched.clear();
        const tolv::P<tolv::IURI> link = manager->GetLink(wxString::FromUTF8(c.name));
        // A known page name yields a link object even when it has no address, as with
        // "advertising" and "update"; only an unknown name gives null.
        ASSERT_TRUE(link);
        EXPECT_EQ(manager->OpenLink(*link), c.opened);
        EXPECT_EQ(launcher.launched.size(), c.opened ? 1u : 0u);
    }
    // A page without an address has an empty link.
    EXPECT_TRUE(manager->GetLink(wxS("advertising"))->isEmpty());
    EXPECT_FALSE(manager->GetLink(wxS("no such page")));

    launcher.launched.clear();
    ASSERT_TRUE(manager->OpenLink(*manager->GetLink(wxS("homepage"))));
    EXPECT_EQ(launcher.launched, std::vector<std::string>{"https://example.org/home"});
    // A launcher that starts nothing makes the answer false.
    launcher.answer = false;
    // The same link opened a moment ago, so the false comes from the launcher and not from the
    // scheme check.
    EXPECT_FALSE(manager->OpenLink(*manager->GetLink(wxS("homepage"))));
}

TEST_F(InetManagerTest, TheUpdateCheckOfEachTypeCallsTheLibraryAndClosesOnlyWhenAskedTo) {
    const std::string key = "Software\\Quoravel\\Quoravel Vellumor\\InfoChannels";
    // The calls expected before every modal check; unlike the information check, no Init and no
    // parent window setter occur here.
    const Calls setUp = {"UpdateManagerCreate",
                         "UpdateManagerSetBaseFolder(update, /opt/vellumor/)",
                         "UpdateManagerSetRegistryKey(update, machine, " + key + ")",
                         "UpdateManagerSetUserRegistryKey(update, user, " + key + ")",
                         "UpdateManagerSetProduct(update, 0001)",
                         "UpdateManagerSetProductVersion(update, 1.01)",
                         "UpdateManagerSetProductEdition(update, Gold)",
                         "UpdateManagerSetProductLang(update, de-de)"};
    // Completes the expected list for one run: set-up, the modal check with the given flags, then
    // destruction, which has to follow whatever the check answered.
    auto check = [&](const char* flags) {
        Calls calls = setUp;
        calls.push_back(std::string("UpdateManagerDoModalCheck(update, frame, ") + flags + ")");
        calls.push_back("UpdateManagerDestroy(update)");
        return calls;
    };
    struct Case {
        const char* name;
        std::int32_t type;
        std::int32_t modalAnswer;
        bool noUpdate;
        // The expected result of CheckForUpdate: false when the library asks for closing and for
        // types outside 1 to 3, otherwise true.
        bool answer;
        Calls calls;
        int closes;
        std::size_t launches;
    };
    // Type 2 gives 0x319 | 0x800 = 0xB19. Several rows script the answer 3 although no modal check
    // is reached, so a close request or a recorded check there would show that the library was
    // called wrongly.
    const Case cases[] = {
        {"type 1 opens the update page", 1, 3, false, true, {}, 0, 1},
        {"type 2 adds 0x800", 2, 0, false, true, check("0xB19"), 0, 0},
        {"type 3", 3, 0, false, true, check("0x319"), 0, 0},
        {"another answer keeps running", 3, 1, false, true, check("0x319"), 0, 0},
        {"3 from type 2 closes", 2, 3, false, false, check("0xB19"), 1, 0},
        {"3 from type 3 closes", 3, 3, false, false, check("0x319"), 1, 0},
        {"no update check", 3, 3, true, true, {"UpdateManagerCreate"}, 0, 0},
        {"type 0", 0, 3, false, false, {}, 0, 0},
        {"type 4", 4, 3, false, false, {}, 0, 0},
        {"type -1", -1, 3, false, false, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script = Script();
        script.window = frame;
        script.addresses = {{"update", "https://example.org/update?v=1.01"}};
        script.modalAnswer = c.modalAnswer;
        script.noUpdate = c.noUpdate;
        tolv::P<CZindarexApp> app = CZindarexApp::NewInstance();
        app->SetInetManager(Make());
        RecordingLauncher launcher;
        closeRequests = 0;
        // Making the manager has already recorded the link and information check calls; they are
        // removed so that just those of CheckForUpdate remain.
        script.calls.clear();
        EXPECT_EQ(app->CheckForUpdate(c.type), c.answer);
        EXPECT_EQ(script.calls, c.calls);
        EXPECT_EQ(closeRequests, c.closes);
        // Stops the test on a wrong count, because the next line indexes the first launch.
        ASSERT_EQ(launcher.launched.size(), c.launches);
        if (c.launches) EXPECT_EQ(launcher.launched[0], "https://example.org/update?v=1.01");
    }
}

TEST_F(InetManagerTest, WithoutAManagerTheUpdateCheckAnswersFalseAndClosesNothing) {
    tolv::P<CZindarexApp> app = CZindarexApp::NewInstance();
    EXPECT_FALSE(app->GetInetManager());
    // Type 3 is valid with a manager, so the false answer here is due to its absence.
    EXPECT_FALSE(app->CheckForUpdate(3));
    EXPECT_EQ(closeRequests, 0);
}

TEST_F(InetManagerTest, TheUpdateTypeAndTheEditionComeFromTheMachinesSettings) {
    testsupport::TemporaryFolder folder("jekinet");
    const auto machine = tolv::settings::KeyStore::forFile(folder.path("machine.xml"), true);
    // Nothing has been written yet, so these are the fallback values: type 3 and an empty edition.
    const InetSettings defaults = ReadInetSettings(machine);
    EXPECT_EQ(defaults.updateType, 3);
    EXPECT_EQ(defaults.edition, wxString());

    // ReadInetSettings receives just the store, so it has to look under this same path to find the
    // values written here.
    CRegistryConfig writer(machine, nullptr, wxS("Software\\Quoravel\\Quoravel Vellumor"));
    writer.Write(wxS("/update-type"), 1L);
    writer.Write(wxS("/edition"), wxS("Gold"));
    // The settings are read anew from the same store; 1 differs from the default 3, so a fallback
    // could not pass for the stored value.
    const InetSettings settings = ReadInetSettings(machine);
    EXPECT_EQ(settings.updateType, 1);
    EXPECT_EQ(settings.edition, wxS("Gold"));
}

}  // namespace
}  // namespace jek
