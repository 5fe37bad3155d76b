#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "foundation/platform/URIError.h"
#include "foundation/platform/Win32Error.h"
#include "foundation/platform/os/Errors.h"
#include "tests/foundation/platform/RaisedError.h"

namespace tolv {
namespace {

using namespace os;

std::string utf8(const String& s) {
    return toStdString(s);
}

TEST(Win32ErrorTest, ErrnoValuesMapToThePlatformCodes) {
    struct Case {
        int errnoValue;
        std::uint32_t existsCode;
        std::uint32_t code;
        int backToErrno;
    };
    const Case cases[] = {
        {0, ErrorFileExists, 0, 0},
        {ENOENT, ErrorFileExists, 2, ENOENT},
        {ENOTDIR, ErrorFileExists, 3, ENOTDIR},
        {EACCES, ErrorFileExists, 5, EACCES},
        {EPERM, ErrorFileExists, 5, EACCES},
        {EEXIST, ErrorFileExists, 80, EEXIST},
        {EEXIST, ErrorAlreadyExists, 183, EEXIST},
        {ENETRESET, ErrorFileExists, 10052, ENETRESET},
        {ECONNABORTED, ErrorFileExists, 10053, ECONNABORTED},
        {ECONNRESET, ErrorFileExists, 10054, ECONNRESET},
        {ETIMEDOUT, ErrorFileExists, 10060, ETIMEDOUT},
        {ECONNREFUSED, ErrorFileExists, 10061, ECONNREFUSED},
        {EHOSTDOWN, ErrorFileExists, 10064, EHOSTDOWN},
        {EHOSTUNREACH, ErrorFileExists, 10065, EHOSTUNREACH},
        {ENOSPC, ErrorFileExists, 112, ENOSPC},
        {EDQUOT, ErrorFileExists, 112, ENOSPC},
        // Numbers without a code of their own keep their identity in the application range.
        {EISDIR, ErrorFileExists, 0x20000000u | EISDIR, EISDIR},
        {EFBIG, ErrorFileExists, 0x20000000u | EFBIG, EFBIG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.errnoValue);
        EXPECT_EQ(systemErrorCode(c.errnoValue, c.existsCode), c.code);
        EXPECT_EQ(errnoOfSystemCode(c.code), c.backToErrno);
    }
    errno = ENOTDIR;
    EXPECT_EQ(lastSystemErrorCode(), 3u);
}

TEST(Win32ErrorTest, DescriptionsAreTheSystemsTexts) {
    for (int errnoValue : {ENOENT, ENOTDIR, EACCES, EEXIST, ECONNREFUSED, EISDIR, ENOSPC}) {
        SCOPED_TRACE(errnoValue);
        const String text = FormatWin32Error(systemErrorCode(errnoValue));
        EXPECT_EQ(utf8(text), std::strerror(errnoValue));
        EXPECT_FALSE(utf8(text).empty());
    }
    // Codes the system has no text for give the empty string, not the null string.
    for (std::uint32_t code : {12345u, 0x20000000u, 0x20000000u | 99999u}) {
        SCOPED_TRACE(code);
        const String text = FormatWin32Error(code);
        EXPECT_FALSE(text->isNull());
        EXPECT_TRUE(text->isEmpty());
    }
}

TEST(Win32ErrorTest, OnlyOneFinalLineEndIsRemoved) {
    const std::pair<const char*, const char*> cases[] = {
        {"Access is denied.\r\n", "Access is denied."},
        {"Access is denied.\n", "Access is denied."},
        {"two\r\n\r\n", "two\r\n"},
        {"spaces stay \n", "spaces stay "},
        {"a lone CR\r", "a lone CR\r"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(withoutFinalLineEnd(text), expected);
    }
}

// An object that hands out a URI through its provider answer, as a stream or a file object
// would.
class CURIHolder : public CObject {
public:
    explicit CURIHolder(P<IURI> uri) : m_uri(std::move(uri)) {}
    bool queryProvider(const std::type_info& type, P<IBase>& delegate,
                       std::vector<P<IBase>>& subObjects) const override {
        if (type == typeid(IURI)) {
            delegate = m_uri;
            return true;
        }
        return CObject::queryProvider(type, delegate, subObjects);
    }

private:
    P<IURI> m_uri;
};

P<CException> raised(std::uint32_t code, const String& messageTemplate, const IBase* context) {
    return raisedBy<CException>([&] { ThrowWin32Error(code, messageTemplate, context); });
}

TEST(Win32ErrorTest, NotFoundCodesRaiseFileNotFoundWithTheContextsURI) {
    P<IURI> uri = newURIFromText("file:///tmp/missing.txt");
    P<IBase> holder = newObject<CURIHolder>(uri);
    P<IBase> unrelated = newObject<CURIHolder>(P<IURI>());
    struct Case {
        const char* name;
        std::uint32_t code;
        const IBase* context;
        bool hasURI;
    };
    const Case cases[] = {
        {"code 2, the URI itself", 2, uri.get(), true},
        {"code 3, a provider of the URI", 3, holder.get(), true},
        {"code 3, no context", 3, nullptr, false},
        {"code 2, a context without a URI", 2, unrelated.get(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P<CException> error = raised(c.code, "ignored %ERRORDESC%", c.context);
        auto* notFound = dynamic_cast<CFileNotFoundError*>(error.get());
        ASSERT_NE(notFound, nullptr);
        if (c.hasURI) {
            ASSERT_TRUE(notFound->getURI());
            EXPECT_NE(notFound->getURI().get(), uri.get());
            EXPECT_EQ(utf8(notFound->getURI()->toString()), "file:///tmp/missing.txt");
            EXPECT_EQ(utf8(error->getMessage()), "The file '/tmp/missing.txt' was not found.");
        } else {
            EXPECT_FALSE(notFound->getURI());
            EXPECT_EQ(utf8(error->getMessage()), "The file was not found.");
        }
    }
}

TEST(Win32ErrorTest, OtherCodesRaiseAPlainErrorWithTheSystemsText) {
    const std::string denied = std::strerror(EACCES);
    P<IURI> uri = newURIFromText("file:///tmp/x");
    struct Case {
        const char* name;
        std::uint32_t code;
        String messageTemplate;
        std::string message;
    };
    const Case cases[] = {
        {"null template", 5, String(), denied},
        {"text around", 5, "Cannot open (%ERRORDESC%) now", "Cannot open (" + denied + ") now"},
        {"twice", 5, "%ERRORDESC%/%ERRORDESC%", denied + "/" + denied},
        {"no placeholder", 5, "Fixed text.", "Fixed text."},
        {"no system text, null template", 12345, String(), ""},
        {"no system text, template", 12345, "Failed: '%ERRORDESC%'.", "Failed: ''."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P<CException> error = raised(c.code, c.messageTemplate, uri.get());
        ASSERT_TRUE(error);
        const CException& raisedError = *error;
        EXPECT_EQ(typeid(raisedError), typeid(CError));
        EXPECT_EQ(utf8(error->getTitle()), "Error");
        EXPECT_EQ(utf8(error->getMessage()), c.message);
    }
}

}  // namespace
}  // namespace tolv
