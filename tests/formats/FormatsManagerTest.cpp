#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "formats/FormatsManager.h"
#include "foundation/platform/LogManager.h"
#include "tests/FileContents.h"
#include "tests/HostileXml.h"
#include "tests/TemporaryFolder.h"
#include "tests/WatchedFifo.h"
#include "tests/formats/XmlSupport.h"
#include "tests/foundation/platform/CaptureLog.h"
#include "tests/model/TestSupport.h"
#include "tests/support/TestLimit.h"
#include "wxutil/AtomicFileOutputStream.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

using testing::Utf8;

using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// A format element on one sheet of the paper id with one item per type.
std::string FormatXml(const std::string& id, const std::string& flags, int paperId,
                      const std::vector<std::string>& items) {
    std::string xml = "<format id=\"" + id + "\" name=\"" + id + "\" " + flags +
                      "><sheet wx-format=\"" + std::to_string(paperId) + "\">";
    for (const std::string& item : items) xml += "<item type=\"" + item + "\"/>";
    return xml + "</sheet></format>";
}

std::string FormatsFile(const std::vector<std::string>& formats) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<formats version=\"1\">";
    for (const std::string& format : formats) xml += format;
    return xml + "</formats>\n";
}

std::vector<std::string> Ids(const CFormatsManager& manager) {
    std::vector<std::string> ids;
    for (std::int32_t i = 0; i < manager.GetFormatCount(); ++i) {
        const auto format = manager.GetFormat(i);
        ids.push_back(Utf8(format->m_id) + (format->m_readOnly ? " ro" : ""));
    }
    return ids;
}

std::string IdOf(const CDocumentFormat* format) {
    return format ? Utf8(format->m_id) : "none";
}

class FormatsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(m_folder.path("data"));
        std::filesystem::create_directory(m_folder.path("user"));
        m_previousLog = tolv::ILogManager::global;
        tolv::ILogManager::global = tolv::newObject<tolv::CLogManager>();
        tolv::ILogManager::global->addLog(tolv::String(), m_log.get());
    }
    void TearDown() override { tolv::ILogManager::global = m_previousLog; }

    std::string UserFile() const { return m_folder.path("user/formats.xml"); }
    std::string DataFile() const { return m_folder.path("data/formats.xml"); }

    tolv::P<CFormatsManager> Started() {
        auto manager = CFormatsManager::Create();
        manager->Init(wxString::FromUTF8(m_folder.path("data")),
                      wxString::FromUTF8(m_folder.path("user")));
        return manager;
    }

    // The message of the error Save throws; empty when it saves.
    static std::string SaveError(CFormatsManager& manager) {
        try {
            manager.Save();
        } catch (const wxutil::CWXError& error) {
            return error.GetWxMessage().utf8_string();
        }
        return std::string();
    }

    std::string Logged() const {
        std::string text;
        for (const auto& entry : m_log->entries) text += entry.message + "\n";
        return text;
    }

    testsupport::TemporaryFolder m_folder;
    tolv::P<tolv::testing::CCaptureLog> m_log = tolv::newObject<tolv::testing::CCaptureLog>();
    tolv::P<tolv::ILogManager> m_previousLog;
};

TEST_F(FormatsManagerTest, StandardFormatsAreReadOnlyAndNeverSaved) {
    WriteFileBytes(
        DataFile(),
        FormatsFile({FormatXml("s.1", "", 3, {"disc"}), "<!-- a comment is no format -->",
                     FormatXml("s.2", "", 3, {"disc"}), FormatXml("s.3", "", 3, {"disc"})}));
    const auto manager = Started();
    EXPECT_EQ(Ids(*manager), (std::vector<std::string>{"s.1 ro", "s.2 ro", "s.3 ro"}));
    EXPECT_EQ(Utf8(manager->GetStandardFile()), DataFile());
    EXPECT_EQ(Utf8(manager->GetUserFile()), UserFile());
    EXPECT_NO_THROW(manager->Save());
    EXPECT_EQ(ReadFileBytes(UserFile()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<formats version=\"1\"/>\n");
}

TEST_F(FormatsManagerTest, UserFormatsComeFirstAndShadowStandardOnes) {
    // Another root name reads the same.
    WriteFileBytes(UserFile(), "<paper>" + FormatXml("Shared", "", 3, {"disc"}) +
                                   FormatXml("mine", "", 3, {"booklet"}) + "</paper>");
    WriteFileBytes(DataFile(), FormatsFile({FormatXml("shared", "", 3, {"disc"})}));
    const auto manager = Started();
    EXPECT_EQ(Ids(*manager), (std::vector<std::string>{"Shared", "mine", "shared ro"}));
    EXPECT_EQ(manager->FindFormat(wxS("SHARED")), manager->GetFormat(0).get());
    EXPECT_EQ(manager->FindFormat(wxS("other")), nullptr);

    // Adding refuses an id held in another letter case, and an empty one.
    struct Case {
        const char* id;
        std::string error;
    };
    const Case cases[] = {{"MINE", "CFormatsManager.AddFormat: Format Id already existing."},
                          {"", "CFormatsManager.AddFormat: No Format Id defined"}};
    for (const Case& c : cases) {
        const auto format = CDocumentFormat::Create();
        format->m_id = c.id;
        try {
            manager->AddFormat(format);
            ADD_FAILURE() << c.id;
        } catch (const wxutil::CWXError& error) {
            EXPECT_EQ(Utf8(error.GetWxMessage()), c.error);
        }
    }
    EXPECT_EQ(manager->GetFormatCount(), 3);

    // Removing goes by the object, not by the id.
    const auto lookalike = CDocumentFormat::Create();
    lookalike->m_id = wxS("mine");
    manager->RemoveFormat(lookalike.get());
    EXPECT_EQ(manager->GetFormatCount(), 3);
    manager->RemoveFormat(manager->FindFormat(wxS("shared")));
    EXPECT_EQ(Ids(*manager), (std::vector<std::string>{"mine", "shared ro"}));

    // A second start-up with other folders changes nothing.
    testsupport::TemporaryFolder other;
    manager->Init(wxString::FromUTF8(other.path()), wxString::FromUTF8(other.path()));
    EXPECT_EQ(Ids(*manager), (std::vector<std::string>{"mine", "shared ro"}));
    EXPECT_EQ(Utf8(manager->GetUserFile()), UserFile());
}

TEST_F(FormatsManagerTest, NewIdsFillTheFirstGap) {
    const wxString user = wxGetUserId();
    struct Case {
        std::vector<int> taken;
        int expected;
    };
    const Case cases[] = {{{}, 1}, {{1, 2}, 3}, {{1, 3}, 2}, {{2}, 1}};
    for (const Case& c : cases) {
        const auto manager = CFormatsManager::Create();
        for (const int n : c.taken) {
            const auto format = CDocumentFormat::Create();
            format->m_id = wxString::Format(wxS("%s.%d"), user.Upper(), n);
            manager->AddFormat(format);
        }
        EXPECT_EQ(manager->NewFormatId(), wxString::Format(wxS("%s.%d"), user, c.expected));
    }
}

TEST_F(FormatsManagerTest, TheDefaultFormatIsFoundInTwoPasses) {
    WriteFileBytes(
        UserFile(),
        FormatsFile({FormatXml("std-disc", "standard=\"true\"", 3, {"disc"}),
                     FormatXml("tmp", "default=\"true\" standard=\"true\"", 3, {"disc"}),
                     FormatXml("def-disc", "default=\"true\"", 3, {"disc"}),
                     FormatXml("letter", "default=\"true\"", 1, {"jewel-case-back"}),
                     "<format id=\"empty\" default=\"true\" standard=\"true\"/>",
                     FormatXml("std-back", "standard=\"true\"", 3, {"jewel-case-back"}),
                     FormatXml("both", "default=\"true\" standard=\"true\"", 3, {"booklet"})}));
    const auto manager = Started();
    manager->FindFormat(wxS("tmp"))->m_temporary = true;
    struct Case {
        std::int32_t target;
        std::int32_t paper;
        std::string found;
    };
    const Case cases[] = {
        {TargetDisc, 3, "def-disc"},       // a default wins over an earlier standard one
        {TargetJewelCase, 3, "std-back"},  // the default one is on other paper
        {TargetJewelCase, 1, "letter"},   {TargetBooklet, 3, "both"},
        {TargetDisc, 1, "none"},          {TargetSlimCase, 3, "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IdOf(manager->FindDefaultFormat(c.target, c.paper)), c.found)
            << c.target << " on " << c.paper;
    }
    // No sheets, no paper: the sheetless format is passed over even for the paper id -1.
    EXPECT_EQ(IdOf(manager->FindDefaultFormat(TargetDisc, -1)), "none");

    // The temporary format is neither found nor saved.
    manager->FindFormat(wxS("def-disc"))->m_temporary = true;
    EXPECT_EQ(IdOf(manager->FindDefaultFormat(TargetDisc, 3)), "std-disc");
    ASSERT_NO_THROW(manager->Save());
    EXPECT_EQ(ReadFileBytes(UserFile()).find("tmp"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(UserFile()).find("def-disc"), std::string::npos);
    EXPECT_NE(ReadFileBytes(UserFile()).find("std-back"), std::string::npos);
}

TEST_F(FormatsManagerTest, FormatsForItemsAreFoundInThreePasses) {
    WriteFileBytes(UserFile(), FormatsFile({FormatXml("", "default=\"true\"", 3, {"disc"}),
                                            "<format id=\"bare\" default=\"true\"/>",
                                            FormatXml("plain", "", 3, {"disc", "disc"}),
                                            FormatXml("std", "standard=\"true\"", 3, {"disc"}),
                                            FormatXml("tmp", "default=\"true\"", 3, {"disc"}),
                                            FormatXml("def", "default=\"true\"", 3, {"disc"})}));
    const auto manager = Started();
    manager->FindFormat(wxS("tmp"))->m_temporary = true;
    const std::vector<std::int32_t> disc{ItemDisc};
    EXPECT_EQ(IdOf(manager->FindFormatForItems(disc, {false})), "def");
    // A format without sheets is passed over even when nothing is asked for.
    EXPECT_EQ(IdOf(manager->FindFormatForItems({}, {})), "def");
    manager->RemoveFormat(manager->FindFormat(wxS("def")));
    EXPECT_EQ(IdOf(manager->FindFormatForItems(disc, {false})), "std");
    manager->RemoveFormat(manager->FindFormat(wxS("std")));
    EXPECT_EQ(IdOf(manager->FindFormatForItems(disc, {false})), "plain");
    EXPECT_EQ(IdOf(manager->FindFormatForItems(disc, {true})), "none");
    EXPECT_EQ(IdOf(manager->FindFormatForItems({ItemDisc, ItemDisc}, {false, false})), "plain");
}

TEST_F(FormatsManagerTest, AFailedSaveKeepsTheOldFileAndSaysWhy) {
    WriteFileBytes(UserFile(), FormatsFile({FormatXml("kept", "", 3, {"disc"})}));
    const std::string old = ReadFileBytes(UserFile());
    const auto manager = Started();
    const auto format = CDocumentFormat::Create();
    format->m_id = wxS("new");
    manager->AddFormat(format);

    ASSERT_EQ(chmod(UserFile().c_str(), 0444), 0);
    const std::string error = SaveError(*manager);
    EXPECT_EQ(ReadFileBytes(UserFile()), old);
    EXPECT_NE(error.find("could not be saved to \"" + UserFile() + "\""), std::string::npos)
        << error;
    ASSERT_EQ(chmod(UserFile().c_str(), 0644), 0);

    if (geteuid() != 0) {
        ASSERT_EQ(chmod(m_folder.path("user").c_str(), 0555), 0);
        EXPECT_THROW(manager->Save(), wxutil::CWXError);
        EXPECT_EQ(ReadFileBytes(UserFile()), old);
        ASSERT_EQ(chmod(m_folder.path("user").c_str(), 0755), 0);
    }

    // Nothing but the lock file is left beside the file, and a save that can work does.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.path("user")))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"formats.xml", "formats.xml.lock"}));
    EXPECT_NO_THROW(manager->Save());
    EXPECT_NE(ReadFileBytes(UserFile()).find("id=\"new\""), std::string::npos);

    std::filesystem::remove_all(m_folder.path("user"));
    EXPECT_NE(SaveError(*manager).find("could not be saved"), std::string::npos);
}

TEST_F(FormatsManagerTest, AWriterKilledMidSaveLeavesTheOldFile) {
    WriteFileBytes(UserFile(), FormatsFile({FormatXml("kept", "", 3, {"disc"})}));
    const std::string old = ReadFileBytes(UserFile());
    const auto manager = Started();
    for (int n = 0; n < 200; ++n) {
        const auto format = CDocumentFormat::Create();
        format->m_id = wxString::Format(wxS("many.%d"), n);
        manager->AddFormat(format);
    }
    wxXmlDocument document;
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("formats"));
    document.SetRoot(root);
    manager->ToXml(root);

    for (const bool whole : {false, true}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child writes half the document, or all of it, and dies before committing.
            CAtomicFileOutputStream stream(wxString::FromUTF8(UserFile()));
            const std::string text = testing::XmlText(document);
            stream.Write(text.data(), whole ? text.size() : text.size() / 2);
            raise(SIGKILL);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(ReadFileBytes(UserFile()), old);
    }
}

TEST_F(FormatsManagerTest, AnUnreadableUserFileIsSetAsideAndSurvivesSaving) {
    const std::string broken = "<formats><format id=\"half\"";
    WriteFileBytes(UserFile(), broken);
    WriteFileBytes(UserFile() + ".bad", "an older casualty");
    WriteFileBytes(DataFile(), FormatsFile({FormatXml("s", "", 3, {"disc"})}));
    const auto manager = Started();
    EXPECT_EQ(Ids(*manager), (std::vector<std::string>{"s ro"}));
    EXPECT_EQ(ReadFileBytes(UserFile() + ".bad.1"), broken);
    EXPECT_EQ(ReadFileBytes(UserFile() + ".bad"), "an older casualty");
    EXPECT_NE(Logged().find("renamed to \"" + UserFile() + ".bad.1\""), std::string::npos)
        << Logged();

    const auto format = CDocumentFormat::Create();
    format->m_id = wxS("fresh");
    manager->AddFormat(format);
    EXPECT_NO_THROW(manager->Save());
    EXPECT_EQ(ReadFileBytes(UserFile() + ".bad.1"), broken);
    EXPECT_NE(ReadFileBytes(UserFile()).find("fresh"), std::string::npos);
}

// A FIFO or a device under the user file's name (a mistaken link) is never opened, which would
// keep the start waiting, and is set aside like any file that does not read: saving then works.
TEST_F(FormatsManagerTest, ASpecialUserFileIsSetAsideUnopenedAndSavingWorks) {
    WriteFileBytes(DataFile(), FormatsFile({FormatXml("s", "", 3, {"disc"})}));
    for (const bool device : {false, true}) {
        SCOPED_TRACE(device ? "a link to a device" : "a FIFO");
        std::filesystem::remove_all(m_folder.path("user"));
        std::filesystem::create_directory(m_folder.path("user"));
        m_log->entries.clear();
        std::optional<testsupport::CWatchedFifo> fifo;
        if (device) {
            std::filesystem::create_symlink("/dev/null", UserFile());
        } else {
            fifo.emplace(UserFile());
            ASSERT_TRUE(fifo->Made());
        }
        const auto manager = Started();
        if (fifo) EXPECT_FALSE(fifo->Stop()) << "the FIFO was opened";
        EXPECT_EQ(Ids(*manager), (std::vector<std::string>{"s ro"}));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(UserFile())));
        const std::string aside = UserFile() + ".bad";
        EXPECT_TRUE(device ? std::filesystem::is_symlink(aside) : std::filesystem::is_fifo(aside));
        EXPECT_NE(Logged().find(device ? "it is a device, not a regular file"
                                       : "it is a FIFO, not a regular file"),
                  std::string::npos)
            << Logged();
        EXPECT_NE(Logged().find("renamed to \"" + aside + "\""), std::string::npos) << Logged();

        const auto format = CDocumentFormat::Create();
        format->m_id = wxS("fresh");
        manager->AddFormat(format);
        EXPECT_NO_THROW(manager->Save());
        EXPECT_NE(ReadFileBytes(UserFile()).find("fresh"), std::string::npos);
    }
}

TEST_F(FormatsManagerTest, WithoutFilesTheManagerIsEmptyAndSavesNothingUnasked) {
    const auto manager = CFormatsManager::Create();
    EXPECT_NE(SaveError(*manager).find("no user file"), std::string::npos);
    manager->Init(wxString::FromUTF8(m_folder.path("missing")),
                  wxString::FromUTF8(m_folder.path("user")));
    EXPECT_EQ(manager->GetFormatCount(), 0);
    EXPECT_TRUE(manager->GetStandardFile().empty());
    EXPECT_FALSE(std::filesystem::exists(UserFile()));
    EXPECT_TRUE(m_log->entries.empty()) << Logged();
}

TEST_F(FormatsManagerTest, AHostileUserFileIsSetAsideWholeAndTheStandardFormatsLoad) {
    const wxString standardFolder = wxS(VELLUMOR_SOURCE_DIR "/resources/data");
    for (const auto& c : testsupport::HostileXmlCases("formats")) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_folder.path("user"));
        std::filesystem::create_directory(m_folder.path("user"));
        WriteFileBytes(UserFile(), c.text);
        m_log->entries.clear();
        const auto manager = CFormatsManager::Create();
        manager->Init(standardFolder, wxString::FromUTF8(m_folder.path("user")));
        // Every format is a standard one: the hostile file brings none.
        ASSERT_GT(manager->GetFormatCount(), 10);
        for (std::int32_t i = 0; i < manager->GetFormatCount(); ++i) {
            EXPECT_TRUE(manager->GetFormat(i)->m_readOnly);
        }
        if (*c.refusal) {
            EXPECT_FALSE(std::filesystem::exists(UserFile()));
            EXPECT_TRUE(ReadFileBytes(UserFile() + ".bad") == c.text);
            EXPECT_NE(Logged().find(c.refusal), std::string::npos) << Logged();
            EXPECT_NE(Logged().find("\"" + UserFile() + "\" is not readable"), std::string::npos)
                << Logged();
        } else {
            EXPECT_TRUE(ReadFileBytes(UserFile()) == c.text);
            EXPECT_FALSE(std::filesystem::exists(UserFile() + ".bad"));
            EXPECT_TRUE(m_log->entries.empty()) << Logged();
        }
    }
}

// What the user file holds: each format's id and name.
std::vector<std::string> StoredFormats(const std::string& file) {
    wxXmlDocument document;
    std::vector<std::string> stored;
    if (!document.Load(wxString::FromUTF8(file))) return {"unreadable"};
    for (const wxXmlNode* child = document.GetRoot()->GetChildren(); child;
         child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        stored.push_back(Utf8(child->GetAttribute(wxS("id"))) + " " +
                         Utf8(child->GetAttribute(wxS("name"))));
    }
    return stored;
}

tolv::P<CDocumentFormat> NewFormat(const CFormatsManager& manager, const char* name) {
    const auto format = CDocumentFormat::Create();
    format->m_id = manager.NewFormatId();
    format->m_name = wxString::FromUTF8(name);
    return format;
}

// Two copies of the program, started on the same file, each add a format and save: the file
// holds both, each under its own id, and the copy that saved last holds the other's too.
TEST_F(FormatsManagerTest, TwoCopiesAddingFormatsKeepBothUnderTheirOwnIds) {
    const std::string user = Utf8(wxGetUserId());
    const auto first = Started();
    const auto second = Started();
    second->AddFormat(NewFormat(*second, "BackOnly"));
    ASSERT_NO_THROW(second->Save());
    first->AddFormat(NewFormat(*first, "FrontOnly"));
    ASSERT_NO_THROW(first->Save());
    EXPECT_EQ(StoredFormats(UserFile()),
              (std::vector<std::string>{user + ".2 FrontOnly", user + ".1 BackOnly"}));
    EXPECT_EQ(Ids(*first), (std::vector<std::string>{user + ".2", user + ".1"}));

    // The other copy takes the new one in with its next save; its own addition, counted
    // without it, moves on to the next free id.
    second->AddFormat(NewFormat(*second, "Third"));
    ASSERT_NO_THROW(second->Save());
    EXPECT_EQ(
        StoredFormats(UserFile()),
        (std::vector<std::string>{user + ".1 BackOnly", user + ".3 Third", user + ".2 FrontOnly"}));
    EXPECT_EQ(Ids(*second), (std::vector<std::string>{user + ".1", user + ".3", user + ".2"}));
}

// What one copy changed and saved is kept when another copy, started on the same file, saves
// its own changes; a format deleted in one copy and changed in the other is kept by the copy
// that changed it last and gone when the copy that deleted it saves last.
TEST_F(FormatsManagerTest, ASaveKeepsWhatAnotherCopyChanged) {
    using Change = std::function<void(CFormatsManager&)>;
    const auto rename = [](const char* id, const char* name) {
        return [=](CFormatsManager& manager) {
            manager.FindFormat(wxString::FromUTF8(id))->m_name = wxString::FromUTF8(name);
        };
    };
    const auto remove = [](const char* id) {
        return [=](CFormatsManager& manager) {
            manager.RemoveFormat(manager.FindFormat(wxString::FromUTF8(id)));
        };
    };
    const auto add = [](const char* name) {
        return [=](CFormatsManager& manager) { manager.AddFormat(NewFormat(manager, name)); };
    };
    const Change nothing = [](CFormatsManager&) {};
    const std::string user = Utf8(wxGetUserId());
    struct Case {
        const char* name;
        Change other;
        Change mine;
        std::vector<std::string> stored;
    };
    const Case cases[] = {
        {"deleted there, added here", remove("b"), add("New"), {"a a", "c c", user + ".1 New"}},
        {"changed there, another changed here",
         rename("b", "B2"),
         rename("c", "C2"),
         {"a a", "b B2", "c C2"}},
        {"changed there, deleted here", rename("b", "B2"), remove("b"), {"a a", "c c"}},
        {"deleted there, changed here", remove("b"), rename("b", "B3"), {"a a", "b B3", "c c"}},
        {"changed in both", rename("b", "B2"), rename("b", "B3"), {"a a", "b B3", "c c"}},
        {"added there, nothing here", add("X"), nothing, {"a a", "b b", "c c", user + ".1 X"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(UserFile(), FormatsFile({FormatXml("a", "", 3, {"disc"}),
                                                FormatXml("b", "", 3, {"disc"}),
                                                FormatXml("c", "", 3, {"disc"})}));
        const auto other = Started();
        const auto mine = Started();
        c.other(*other);
        ASSERT_NO_THROW(other->Save());
        c.mine(*mine);
        ASSERT_NO_THROW(mine->Save());
        EXPECT_EQ(StoredFormats(UserFile()), c.stored);
        // What this copy holds is what it wrote: a second save changes nothing.
        const std::string written = ReadFileBytes(UserFile());
        ASSERT_NO_THROW(mine->Save());
        EXPECT_EQ(ReadFileBytes(UserFile()), written);
    }
}

// Whether the message names the reason.
bool Says(const std::string& message, const std::string& reason) {
    return message.find(reason) != std::string::npos;
}

// What the work answers, done in a child process as another user than root where the test runs
// as root (root writes wherever it likes); a failure of its own as "child failed: <how>".
std::string AsUnprivilegedUser(const std::function<std::string()>& work) {
    int toParent[2];
    if (pipe(toParent) != 0) return "child failed: no pipe";
    const pid_t child = fork();
    if (child < 0) return "child failed: no fork";
    if (child == 0) {
        ::close(toParent[0]);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        const std::string answer = work();
        const bool written =
            write(toParent[1], answer.data(), answer.size()) == ssize_t(answer.size());
        _exit(written ? 0 : 91);
    }
    ::close(toParent[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t got; (got = read(toParent[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, std::size_t(got));
    ::close(toParent[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed: " + std::to_string(status);
    return answer;
}

// A lock file that is a folder, or any file that is no regular file, locks nothing: the save is
// refused, saying why, the formats kept; one this user may only read locks as well. One that
// cannot be made (the formats folder not writable) is refused for the reason its creation met.
TEST_F(FormatsManagerTest, TheLockIsTakenOrTheSaveRefusedSayingWhy) {
    const std::string lock = UserFile() + ".lock";
    WriteFileBytes(UserFile(), FormatsFile({FormatXml("kept", "", 3, {"disc"})}));
    const std::string old = ReadFileBytes(UserFile());
    const auto manager = Started();
    manager->AddFormat(NewFormat(*manager, "Fresh"));

    std::filesystem::create_directory(lock);
    const std::string error = SaveError(*manager);
    EXPECT_TRUE(Says(error, "the lock file \"" + lock + "\"")) << error;
    EXPECT_TRUE(Says(error, "could not be saved to \"" + UserFile() + "\"")) << error;
    EXPECT_EQ(ReadFileBytes(UserFile()), old);
    EXPECT_EQ(manager->GetFormatCount(), 2);
    std::filesystem::remove(lock);

    ASSERT_EQ(chmod(m_folder.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(m_folder.path("user").c_str(), 0555), 0);
    const std::string unwritable = AsUnprivilegedUser([&] { return SaveError(*manager); });
    ASSERT_EQ(chmod(m_folder.path("user").c_str(), 0777), 0);
    EXPECT_TRUE(Says(unwritable, "the lock file \"" + lock + "\" could not be opened"))
        << unwritable;
    EXPECT_TRUE(Says(unwritable, "Permission denied")) << unwritable;
    EXPECT_FALSE(Says(unwritable, "No such file")) << unwritable;
    EXPECT_FALSE(std::filesystem::exists(lock));
    EXPECT_EQ(ReadFileBytes(UserFile()), old);

    // A lock file of another user, read-only to this one, held by another copy: the save does
    // not wait for it, does nothing and says so; once it is let go, the save goes through.
    WriteFileBytes(lock, "");
    ASSERT_EQ(chmod(lock.c_str(), 0444), 0);
    // Where the test runs as root, the saving copy runs as another user, for whom root's
    // read-only file is what it is: root opens any file for writing.
    ASSERT_EQ(chmod(m_folder.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(m_folder.path("user").c_str(), 0777), 0);
    const int held = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    int toParent[2];
    int toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The lock stays the parent's alone, to let go when it closes its descriptor.
        ::close(held);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        if (::open(lock.c_str(), O_RDWR | O_CLOEXEC) >= 0) _exit(91);
        if (manager->TrySave()) _exit(96);
        const std::string locked = SaveError(*manager);
        const char told = Says(locked, "another copy of the program keeps it locked") &&
                                  Says(locked, "could not be saved to \"" + UserFile() + "\"")
                              ? 'y'
                              : 'n';
        if (write(toParent[1], &told, 1) != 1) _exit(92);
        char go = 0;
        if (read(toChild[0], &go, 1) != 1) _exit(93);
        const std::string saved = SaveError(*manager);
        _exit(told != 'y' ? 94 : !saved.empty() ? 95 : 0);
    }
    char told = 0;
    EXPECT_EQ(read(toParent[0], &told, 1), 1);
    EXPECT_EQ(told, 'y') << "a save without the lock, or a refusal that did not say why";
    EXPECT_EQ(ReadFileBytes(UserFile()), old);
    ::close(held);
    EXPECT_EQ(write(toChild[1], "g", 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    for (const int end : {toParent[0], toParent[1], toChild[0], toChild[1]}) ::close(end);
    EXPECT_NE(ReadFileBytes(UserFile()).find("Fresh"), std::string::npos);
}

// Four copies of the program save the same formats file fifty times each, adding formats and
// deleting their own older ones, over a lock file they may only read: every format added and not
// deleted is in the file once, none deleted comes back, and a save that was refused said why.
TEST_F(FormatsManagerTest, FourCopiesSavingLoseNothingAndBringNothingBack) {
    constexpr int Copies = 4;
    constexpr int Rounds = 50;
    constexpr int DeleteEvery = 5;
    WriteFileBytes(UserFile(), FormatsFile({}));
    WriteFileBytes(UserFile() + ".lock", "");
    ASSERT_EQ(chmod((UserFile() + ".lock").c_str(), 0444), 0);
    ASSERT_EQ(chmod(UserFile().c_str(), 0666), 0);
    ASSERT_EQ(chmod(m_folder.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(m_folder.path("user").c_str(), 0777), 0);
    std::vector<pid_t> children;
    for (int copy = 0; copy < Copies; ++copy) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child > 0) {
            children.push_back(child);
            continue;
        }
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        const auto manager = Started();
        for (int round = 0; round < Rounds; ++round) {
            const std::string name = "c" + std::to_string(copy) + "-" + std::to_string(round);
            manager->AddFormat(NewFormat(*manager, name.c_str()));
            if (round % DeleteEvery == DeleteEvery - 1) {
                // This copy's own format of an earlier round goes; whatever id it has now.
                const std::string gone =
                    "c" + std::to_string(copy) + "-" + std::to_string(round - DeleteEvery + 1);
                for (std::int32_t i = 0; i < manager->GetFormatCount(); ++i) {
                    const auto format = manager->GetFormat(i);
                    if (Utf8(format->m_name) == gone) {
                        manager->RemoveFormat(format.get());
                        break;
                    }
                }
            }
            const std::string error = SaveError(*manager);
            // Refused only because another copy kept the lock: the formats stay for the next save.
            if (!error.empty() && !Says(error, "another copy of the program keeps it locked"))
                _exit(91);
        }
        // A save never waits for the lock: this copy tries again until the others let go.
        const auto end = testing::GuardEnd(testing::Guard::Condition);
        while (!SaveError(*manager).empty()) {
            if (std::chrono::steady_clock::now() > end) _exit(92);
            usleep(1000);
        }
        _exit(0);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    std::multiset<std::string> names;
    std::set<std::string> ids;
    for (const std::string& stored : StoredFormats(UserFile())) {
        const std::size_t blank = stored.find(' ');
        ids.insert(stored.substr(0, blank));
        names.insert(stored.substr(blank + 1));
    }
    std::multiset<std::string> expected;
    for (int copy = 0; copy < Copies; ++copy) {
        for (int round = 0; round < Rounds; ++round) {
            if (round % DeleteEvery == 0) continue;
            expected.insert("c" + std::to_string(copy) + "-" + std::to_string(round));
        }
    }
    std::vector<std::string> lost;
    std::set_difference(expected.begin(), expected.end(), names.begin(), names.end(),
                        std::back_inserter(lost));
    std::vector<std::string> broughtBack;
    std::set_difference(names.begin(), names.end(), expected.begin(), expected.end(),
                        std::back_inserter(broughtBack));
    EXPECT_TRUE(lost.empty()) << lost.size() << " lost, the first " << lost.front();
    EXPECT_TRUE(broughtBack.empty())
        << broughtBack.size() << " brought back, the first " << broughtBack.front();
    EXPECT_EQ(ids.size(), names.size()) << "formats share an id";
}

}  // namespace
}  // namespace jek
