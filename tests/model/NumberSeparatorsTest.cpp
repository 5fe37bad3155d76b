/*
 * Sets the environment's number locale to one case after another and checks the decimal point and
 * thousands separator reported for it, while the process's own locale must stay unchanged.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "foundation/core/String.h"
#include "model/NumberSeparators.h"

namespace jek {
namespace {

TEST(NumberSeparatorsTest, FollowTheUsersNumberLocaleWithoutTouchingTheProcessLocale) {
    const char* previousAll = std::getenv("LC_ALL");
    const std::string savedAll = previousAll ? previousAll : "";
    // LC_ALL overrides LC_NUMERIC, so it has to go for the cases to count; its value was copied
    // before, as the pointer may not outlive this.
    unsetenv("LC_ALL");
    const std::string processLocale = std::setlocale(LC_NUMERIC, nullptr);

    struct Case {
        const char* locale;
        const char* decimalPoint;
        const char* thousandsSeparator;
    };
    // An unknown locale gives the same as "C".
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

}  // namespace
}  // namespace jek
