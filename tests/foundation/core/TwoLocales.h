// A test fixture that runs each test twice: in the C locale and in a German one, whose decimal
// point is ",". Number text must read and write the same in both.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <stdexcept>
#include <string>

namespace tolv::testing {

class TwoLocalesTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        try {
            std::locale::global(std::locale(GetParam()));
        } catch (const std::runtime_error&) {
            GTEST_SKIP() << "locale " << GetParam() << " is not installed";
        }
        if (std::string(GetParam()) != "C") {
            ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the German locale must be one "
                                                                   "whose decimal point is \",\"";
        }
    }
    void TearDown() override { std::locale::global(std::locale::classic()); }
};

inline std::string localeTestName(const ::testing::TestParamInfo<const char*>& info) {
    return std::string(info.param) == "C" ? "C" : "German";
}

}  // namespace tolv::testing

// Instantiates a fixture derived from TwoLocalesTest for both locales.
#define TOLV_INSTANTIATE_IN_TWO_LOCALES(Fixture)                                      \
    INSTANTIATE_TEST_SUITE_P(Locales, Fixture, ::testing::Values("C", "de_DE.UTF-8"), \
                             ::tolv::testing::localeTestName)
