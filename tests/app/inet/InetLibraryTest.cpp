/*
 * Drives the exported ombl_ functions directly, with message boxes answered by scripted prompts
 * and link templates read from files on disk. The handle tests fill an object through its setters,
 * run its action and destroy it, or pass null throughout. The link tests go through Address, which
 * fetches, copies and frees one address. The templates path is process-wide state, so each test
 * that changes it resets it before ending.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/inet/SkarnInet.h"
#include "app/shell/SkarnInetManager.h"
#include "tests/TemporaryFolder.h"
#include "tests/wxutil/ScriptedPrompts.h"

namespace skarn {
namespace {

std::string Narrow(const char16_t* text) {
    std::string narrow;
    for (; text && *text; ++text) narrow += *text < 0x80 ? static_cast<char>(*text) : '?';
    return narrow;
}

// The library's address for the name, freed again; "(null)" for none.
std::string Address(const char16_t* name, const char16_t* edition, const char16_t* language) {
    char16_t* address = ombl_MakeLinkTargetURL(name, u"0001", u"1.01", edition, language, 0);
    if (!address) return "(null)";
    // The text must be copied before ombl_Free, because the pointer is dead afterwards.
    const std::string text = Narrow(address);
    ombl_Free(address);
    return text;
}

// A links file of the test's own, read by the library while the object lives.
class LinksFile {
public:
    explicit LinksFile(const std::string& content) {
        const std::string path = m_folder.path("links.txt");
        // The unnamed stream dies at the end of this statement, which flushes and closes the file
        // before the library is given its path.
        std::ofstream(path, std::ios::binary) << content;
        SetLinkTemplatesFile(path);
    }
    // The body runs before m_folder is destroyed, so the library is pointed away from the file
    // while the folder still exists.
    ~LinksFile() { SetLinkTemplatesFile(std::string()); }
    // A copy's destructor would reset the process-wide path while the first object is still in
    // use.
    LinksFile(const LinksFile&) = delete;
    LinksFile& operator=(const LinksFile&) = delete;

private:
    testsupport::TemporaryFolder m_folder{"jekinet"};
};

TEST(InetLibraryTest, TheInformationCheckIsAHandleThatStartsWithoutContactingAnybody) {
    ombl_Init();
    InfoCheck* check = ombl_InfoCheckCreate();
    ASSERT_NE(check, nullptr);
    ombl_InfoCheckSetBaseFolder(check, u"/opt/vellumor/");
    ombl_InfoCheckSetRegistryKey(check, ombl_Root::LocalMachine, u"Software\\Q\\skarn_inet");
    ombl_InfoCheckSetUserRegistryKey(check, ombl_Root::CurrentUser, u"Software\\Q\\skarn_inet");
    ombl_InfoCheckSetProduct(check, u"0001");
    ombl_InfoCheckSetProductEdition(check, nullptr);
    ombl_InfoCheckSetProductVersion(check, u"1.01");
    ombl_InfoCheckSetProductLang(check, u"de-de");
    ombl_InfoCheckSetParentWindow(check, nullptr);
    EXPECT_EQ(ombl_InfoCheckStartAllAuto(check), 0);

    jek::testing::CScriptedPrompts prompts;
    jek::testing::CPromptsScope scope(prompts);
    EXPECT_EQ(ombl_InfoCheckDoConfig(check, nullptr), 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "This build has no service channel: no news are fetched.");
    ombl_InfoCheckDestroy(check);
}

TEST(InetLibraryTest, EveryCallTakesTheNullHandle) {
    jek::testing::CScriptedPrompts prompts;
    jek::testing::CPromptsScope scope(prompts);
    ombl_InfoCheckSetBaseFolder(nullptr, u"/opt/");
    ombl_InfoCheckSetRegistryKey(nullptr, ombl_Root::LocalMachine, u"x");
    ombl_InfoCheckSetProductLang(nullptr, u"de-de");
    // -1 tells the null handle apart from a real one, for which the start answers 0.
    EXPECT_EQ(ombl_InfoCheckStartAllAuto(nullptr), -1);
    EXPECT_EQ(ombl_InfoCheckDoConfig(nullptr, nullptr), 0);
    ombl_InfoCheckDestroy(nullptr);
    ombl_UpdateManagerSetProduct(nullptr, u"0001");
    EXPECT_EQ(ombl_UpdateManagerDoModalCheck(nullptr, nullptr, 0x319), 0);
    ombl_UpdateManagerDestroy(nullptr);
    ombl_Free(nullptr);
    // For real handles the configuration and the modal check each show one message; for null they
    // must stay silent.
    EXPECT_TRUE(prompts.messages.empty());
}

TEST(InetLibraryTest, TheUpdateCheckOnlySaysThatNoUpdateInformationIsAvailable) {
    UpdateManager* update = ombl_UpdateManagerCreate();
    ASSERT_NE(update, nullptr);
    ombl_UpdateManagerSetBaseFolder(update, u"/opt/vellumor/");
    ombl_UpdateManagerSetRegistryKey(update, ombl_Root::LocalMachine, u"k\\InfoChannels");
    ombl_UpdateManagerSetUserRegistryKey(update, ombl_Root::CurrentUser, u"k\\InfoChannels");
    ombl_UpdateManagerSetProduct(update, u"0001");
    ombl_UpdateManagerSetProductVersion(update, u"1.01");
    ombl_UpdateManagerSetProductEdition(update, u"");
    ombl_UpdateManagerSetProductLang(update, u"en-us");
    jek::testing::CScriptedPrompts prompts;
    jek::testing::CPromptsScope scope(prompts);
    // Whatever the box answers, the program is never asked to close (3).
    prompts.answers = {wxID_CANCEL};
    // The flags combine to 0xB19, the value the manager passes for update type 2.
    EXPECT_EQ(ombl_UpdateManagerDoModalCheck(update, nullptr, 0x800 | 0x319), 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, "No update information is available.");
    ombl_UpdateManagerDestroy(update);
}

TEST(InetLibraryTest, ALinkIsItsTemplateWithTheProductsTextsPercentEncoded) {
    // Comment, blank and '='-less lines must not disturb their neighbours, and the \r before \n
    // must not end up in the address. In the support line the literal %20 sits between two
    // placeholders and has to survive: product 0001 and an empty edition give "0001%20".
    LinksFile links(
        "# the maker's pages\n"
        "\n"
        "homepage=https://example.org/%LANG%/home?e=%EDITION%&p=%PRODUCT%&v=%VERSION%\r\n"
        "support=mailto:help@example.org?subject=%PRODUCT%%20%EDITION%\n"
        "not a link line\n"
        "translation=https://example.org/t/%LANG%/%LANG%\n");
    struct Case {
        const char16_t* name;
        const char16_t* edition;
        const char16_t* language;
        std::string address;
    };
    // Values are escaped as UTF-8 bytes, so U+00E9 becomes %C3%A9, and reserved characters are
    // escaped too: '/' becomes %2F.
    const Case cases[] = {
        {u"homepage", u"A & B", u"de-de",
         "https://example.org/de-de/home?e=A%20%26%20B&p=0001&v=1.01"},
        {u"support", u"", u"en-us", "mailto:help@example.org?subject=0001%20"},
        // Every occurrence; a value that looks like a placeholder stays a value.
        {u"translation", u"x", u"%LANG%", "https://example.org/t/%25LANG%25/%25LANG%25"},
        {u"translation", u"x", u"\u00e9/?#",
         "https://example.org/t/%C3%A9%2F%3F%23/%C3%A9%2F%3F%23"},
        // Names match exactly.
        {u"home", u"", u"de-de", "(null)"},
        {u"Homepage", u"", u"de-de", "(null)"},
        {u"# the maker's pages", u"", u"de-de", "(null)"},
        {u"", u"", u"de-de", "(null)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name) + " " + Narrow(c.language));
        EXPECT_EQ(Address(c.name, c.edition, c.language), c.address);
    }
}

TEST(InetLibraryTest, TheShippedLinksFileGivesNoPageAnAddress) {
    const std::string shipped = std::string(VELLUMOR_SOURCE_DIR) + "/resources/data/inet-links.txt";
    // A missing file also yields no addresses, so without this check the loop below would pass
    // without having tested the shipped file.
    ASSERT_TRUE(std::ifstream(shipped).good());
    SetLinkTemplatesFile(shipped);
    for (const char* name : jek::CSkarnInetManager::LinkNames) {
        SCOPED_TRACE(name);
        const std::u16string wide(name, name + std::char_traits<char>::length(name));
        EXPECT_EQ(Address(wide.c_str(), u"", u"de-de"), "(null)");
    }
    SetLinkTemplatesFile(std::string());
}

TEST(InetLibraryTest, WithoutALinksFileNoPageHasAnAddress) {
    // A usable homepage link is set first, so an address left over from the previous file would
    // make the test fail.
    LinksFile links("homepage=https://example.org/\n");
    SetLinkTemplatesFile("/nonexistent/inet-links.txt");
    EXPECT_EQ(Address(u"homepage", u"", u"de-de"), "(null)");
}

}  // namespace
}  // namespace skarn
