/*
 * Checks decimal and thousands separators read two ways: from the locale the environment names,
 * and from the C library's current number locale, with an installed display pair taking precedence
 * over the latter. Both tests walk a table of locales and change process-wide state, namely
 * environment variables, the C locale and the display pair. Each case therefore depends on what
 * the previous one left behind.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "foundation/core/String.h"
#include "wxutil/NumberSeparators.h"

namespace jek {
namespace {

TEST(NumberSeparatorsTest, FollowTheUsersNumberLocaleWithoutTouchingTheProcessLocale) {
    const char* previousAll = std::getenv("LC_ALL");
    // Copied because the string getenv returned may not survive the environment changes below;
    // afterwards the pointer only tells whether the variable was set.
    const std::string savedAll = previousAll ? previousAll : "";
    // LC_ALL outranks LC_NUMERIC, so left set it would mask each case's locale.
    unsetenv("LC_ALL");
    const std::string processLocale = std::setlocale(LC_NUMERIC, nullptr);

    struct Case {
        const char* locale;
        const char* decimalPoint;
        const char* thousandsSeparator;
    };
    const Case cases[] = {{"en_US.UTF-8", ".", ","},
                          {"de_DE.UTF-8", ",", "."},
                          {"C", ".", ""},
                          {"xx_NOWHERE.UTF-8", ".", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        setenv("LC_NUMERIC", c.locale, 1);
        EXPECT_EQ(tolv::toStdString(DecimalPoint()), c.decimalPoint);
        EXPECT_EQ(tolv::toStdString(ThousandsSeparator()), c.thousandsSeparator);
        EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), processLocale);
    }
    unsetenv("LC_NUMERIC");
    if (previousAll) setenv("LC_ALL", savedAll.c_str(), 1);
}

// The display pair is the C library's current one until one is installed; an installed pair stays
// whatever the C library's number locale becomes.
TEST(NumberSeparatorsTest, TheDisplayPairOutlivesTheNumberLocale) {
    // Copied, as later setlocale calls may overwrite the returned string.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    ClearDisplayNumberSeparators();
    struct Case {
        const char* locale;
        const char* decimalPoint;
        const char* thousandsSeparator;
    };
    const Case cases[] = {{"C", ".", ""}, {"de_DE.UTF-8", ",", "."}, {"en_US.UTF-8", ".", ","}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // setlocale returns null for a locale the machine lacks, and that case is skipped.
        if (!std::setlocale(LC_NUMERIC, c.locale)) continue;
        const SNumberSeparators current = CurrentNumberSeparators();
        EXPECT_EQ(current.decimalPoint.utf8_string(), c.decimalPoint);
        EXPECT_EQ(current.thousandsSeparator.utf8_string(), c.thousandsSeparator);
        EXPECT_EQ(DisplayNumberSeparators().thousandsSeparator.utf8_string(), c.thousandsSeparator);

        SetDisplayNumberSeparators(current);
        // For de_DE the installed pair must still give "," and "." here, though "C" itself has no
        // thousands separator; once cleared, the empty one shows again.
        std::setlocale(LC_NUMERIC, "C");
        EXPECT_EQ(DisplayNumberSeparators().decimalPoint.utf8_string(), c.decimalPoint);
        EXPECT_EQ(DisplayNumberSeparators().thousandsSeparator.utf8_string(), c.thousandsSeparator);
        ClearDisplayNumberSeparators();
        EXPECT_EQ(DisplayNumberSeparators().thousandsSeparator.utf8_string(), "");
    }
    std::setlocale(LC_NUMERIC, previous.c_str());
}

}  // namespace
}  // namespace jek
