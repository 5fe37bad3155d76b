/*
 * Checks the text lookup behind Translate: a stored text is answered for its exact key, and the
 * caller's default for a key without one. The first test uses a CStringLocalizer alone; the
 * TranslateTest fixture covers IStringLocalizer::global, which Translate reads. That global is
 * shared by the process, so the fixture clears it after each test. The last test replaces it while
 * four threads translate.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "foundation/core/StringLocalizer.h"

namespace tolv {
namespace {

std::string localized(IStringLocalizer& localizer, const char* key) {
    return toStdString(localizer.localize(makeUTF8String(key, -1), "default"));
}

TEST(StringLocalizerTest, AnswersStoredTextsOrTheDefault) {
    P<CStringLocalizer> localizer = newObject<CStringLocalizer>();
    EXPECT_EQ(localized(*localizer, "tolv.Key"), "default");

    localizer->setString("tolv.Key", makeUTF8String(u8"Schl\u00fcssel"));
    localizer->setString("tolv.key", "lower");
    // A stored null String counts as no text, so its key gives "default"; a stored empty string is
    // a text and gives "" instead.
    localizer->setString("tolv.Null", String());
    localizer->setString("tolv.Empty", String::empty());
    struct Case {
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"tolv.Key", "Schlüssel"}, {"tolv.key", "lower"}, {"tolv.KEY", "default"},
        {"tolv.Null", "default"},  {"tolv.Empty", ""},    {"tolv.Other", "default"},
    };
    for (const Case& c : cases) EXPECT_EQ(localized(*localizer, c.key), c.expected) << c.key;

    localizer->setString("tolv.Key", "replaced");
    EXPECT_EQ(localized(*localizer, "tolv.Key"), "replaced");
    localizer->clear();
    EXPECT_EQ(localized(*localizer, "tolv.Key"), "default");
    EXPECT_EQ(localized(*localizer, "tolv.key"), "default");
}

// The application answers from its own language files by overriding `localize`.
struct ShoutingLocalizer : CStringLocalizer {
    // The "!" is added to whatever the base class answers, so "second!" below shows that Translate
    // reached this override through the interface.
    String localize(const String& key, const String& defaultText) override {
        return CStringLocalizer::localize(key, defaultText) + "!";
    }
};

class TranslateTest : public ::testing::Test {
protected:
    void TearDown() override { IStringLocalizer::global = nullptr; }
};

TEST_F(TranslateTest, AsksTheGlobalLocalizer) {
    EXPECT_EQ(toStdString(Translate("tolv.A", "English")), "English");

    P<CStringLocalizer> library = newObject<CStringLocalizer>();
    library->setString("tolv.A", "first");
    IStringLocalizer::global = library;
    EXPECT_EQ(toStdString(Translate("tolv.A", "English")), "first");
    EXPECT_EQ(toStdString(Translate("tolv.B", "English")), "English");
    EXPECT_EQ(IStringLocalizer::global.get().get(), static_cast<IStringLocalizer*>(library.get()));

    P<ShoutingLocalizer> application = newObject<ShoutingLocalizer>();
    application->setString("tolv.A", "second");
    IStringLocalizer::global = application;
    EXPECT_EQ(toStdString(Translate("tolv.A", "English")), "second!");
    // One reference is left, that of the local handle: replacing the global gave back the one it
    // held.
    EXPECT_EQ(library->referenceCount(), 1);

    IStringLocalizer::global = nullptr;
    EXPECT_FALSE(IStringLocalizer::global);
    EXPECT_EQ(toStdString(Translate("tolv.A", "English")), "English");
    EXPECT_EQ(application->referenceCount(), 1);
}

TEST_F(TranslateTest, GlobalMayBeReplacedWhileOtherThreadsTranslate) {
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> translators;
    for (int t = 0; t < 4; ++t) {
        translators.emplace_back([&] {
            while (!stop.load()) {
                const std::string text = toStdString(Translate("tolv.Key", "English"));
                // A reader may meet the null global or either kind of localizer, so three answers
                // are right; a torn or freed text would match none of them.
                if (text != "English" && text != "one" && text != "two") ++wrong;
            }
        });
    }
    for (int i = 0; i < 2000; ++i) {
        // Each localiser is referenced by the global alone, so a reader that did not take a
        // reference of its own would be left with a freed one.
        P<CStringLocalizer> next = newObject<CStringLocalizer>();
        next->setString("tolv.Key", i % 2 ? "one" : "two");
        IStringLocalizer::global = next;
        next.reset();
        if (i % 7 == 0) IStringLocalizer::global = nullptr;
    }
    stop = true;
    // The threads use stop and wrong by reference, so they must be joined before the total is read
    // and before these locals go away.
    for (std::thread& translator : translators) translator.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace tolv
