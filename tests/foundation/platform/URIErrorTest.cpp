#include <gtest/gtest.h>

#include <string>

#include "foundation/core/StringLocalizer.h"
#include "foundation/platform/URIError.h"

namespace tolv {
namespace {

std::string utf8(const String& s) {
    return toStdString(s);
}

TEST(URIErrorTest, MessagesWithAndWithoutAURI) {
    P<IURI> file = newURIFromText("file:///home/ann/a%20b.txt");
    P<IURI> registry = newURIFromText("registry:/HKEY_CURRENT_USER/Software/Quoravel");
    P<IURI> secret = newURIFromText("http://ann:hunter2@example.org/x");
    struct Case {
        const char* name;
        P<CException> error;
        std::string title;
        std::string message;
    };
    const Case cases[] = {
        {"URI error with file", newObject<CURIError>("Cannot open %URI%.", file), "Error",
         "Cannot open /home/ann/a b.txt."},
        {"URI error without URI", newObject<CURIError>("Cannot open %URI% (%URI%).", nullptr),
         "Error", "Cannot open <uri unknown> (<uri unknown>)."},
        {"URI error null message", newObject<CURIError>(String(), file), "Error",
         "Unspecified error"},
        {"URI error hides the password", newObject<CURIError>("At %URI%", secret), "Error",
         "At http://ann@example.org/x"},
        {"type not supported", newObject<CURITypeNotSupportedError>(registry), "Error",
         "This type of URI ('registry:/HKEY_CURRENT_USER/Software/Quoravel') is not supported."},
        {"type not supported, no URI", newObject<CURITypeNotSupportedError>(nullptr), "Error",
         "This type URI is not supported."},
        {"file error", newObject<CFileError>("Cannot move %URI%", file), "Error",
         "Cannot move /home/ann/a b.txt"},
        {"file not found", newObject<CFileNotFoundError>(file), "Error",
         "The file '/home/ann/a b.txt' was not found."},
        {"file not found, no URI", newObject<CFileNotFoundError>(), "Error",
         "The file was not found."},
        {"invalid volume id", newObject<CInvalidVolumeIDError>("osfs:42"),
         "Invalid Volume ID Error", "Invalid volume id: osfs:42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(utf8(c.error->getTitle()), c.title);
        EXPECT_EQ(utf8(c.error->getMessage()), c.message);
        P<CException> copy = c.error->clone();
        const CException& copied = *copy;
        const CException& original = *c.error;
        EXPECT_EQ(typeid(copied), typeid(original));
        EXPECT_EQ(utf8(copy->getMessage()), c.message);
    }
}

TEST(URIErrorTest, KeepsACopyOfTheURI) {
    P<IURI> file = newURIFromText("file:///tmp/x");
    CFileNotFoundError error(file);
    ASSERT_TRUE(error.getURI());
    EXPECT_NE(error.getURI().get(), file.get());
    EXPECT_EQ(utf8(error.getURI()->toString()), "file:///tmp/x");
    P<CException> copy = error.clone();
    auto* copied = dynamic_cast<CFileNotFoundError*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(utf8(copied->getURI()->toString()), "file:///tmp/x");
    EXPECT_FALSE(CFileNotFoundError().getURI());
}

TEST(URIErrorTest, TextsAreTranslated) {
    IStringLocalizer::global = newObject<CStringLocalizer>();
    IStringLocalizer::global->setString("tolv.CFileNotFoundError.Desc",
                                        "Die Datei '%FILE%' fehlt.");
    CFileNotFoundError error(newURIFromText("file:///tmp/x"));
    EXPECT_EQ(utf8(error.getMessage()), "Die Datei '/tmp/x' fehlt.");
    IStringLocalizer::global = nullptr;
}

}  // namespace
}  // namespace tolv
