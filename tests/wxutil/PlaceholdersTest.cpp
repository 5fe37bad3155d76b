/*
 * Checks the substitution of %KEY% placeholders. ReplaceKey and ReplaceKeyInt change the text they
 * are given, while SubstKey and SubstKeys return the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/model/TestSupport.h"
#include "wxutil/Placeholders.h"

namespace jek {
namespace {

using testing::Utf8;

TEST(PlaceholdersTest, ReplaceKeyReplacesEveryExactOccurrenceOnce) {
    struct Case {
        const char* text;
        const char* key;
        const char* value;
        bool replaced;
        const char* result;
    };
    // The flag tells whether a placeholder matched, so an empty value still gives true. Keys match
    // by case, and in "%%A%%" the inner %A% goes while the outer percent signs stay.
    const Case cases[] = {
        {"Print %ITEMS% now", "ITEMS", "3 items", true, "Print 3 items now"},
        {"Print %ITEMS% now", "items", "3 items", false, "Print %ITEMS% now"},
        {"%A%%A%-%A%", "A", "x", true, "xx-x"},
        {"%A%", "A", "", true, ""},
        // An inserted value is not searched again, even when it holds the placeholder.
        {"%A%.%A%", "A", "<%A%>", true, "<%A%>.<%A%>"},
        {"%%A%%", "A", "1", true, "%1%"},
        {"100% sure", "A", "1", false, "100% sure"},
        {"", "A", "1", false, ""},
    };
    for (const Case& c : cases) {
        wxString text = wxString::FromAscii(c.text);
        EXPECT_EQ(ReplaceKey(text, wxString::FromAscii(c.key), wxString::FromAscii(c.value)),
                  c.replaced)
            << c.text;
        EXPECT_EQ(Utf8(text), c.result) << c.text;
    }
}

TEST(PlaceholdersTest, IntegersAndCopies) {
    wxString text = wxS("%N% of %N%");
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negation would not be an int literal.
    EXPECT_TRUE(ReplaceKeyInt(text, wxS("N"), -2147483647 - 1));
    EXPECT_EQ(Utf8(text), "-2147483648 of -2147483648");

    const wxString original = wxS("File %FILENAME% at %PATH%");
    EXPECT_EQ(Utf8(SubstKey(original, wxS("FILENAME"), wxS("a.jekprj"))),
              "File a.jekprj at %PATH%");
    EXPECT_EQ(Utf8(original), "File %FILENAME% at %PATH%");

    // The second pair works on the result of the first.
    EXPECT_EQ(Utf8(SubstKeys(wxS("%A%-%B%"), wxS("A"), wxS("%B%"), wxS("B"), wxS("x"))), "x-x");
    // With the pairs swapped, the text becomes "%A%-%A%" and then "y-y".
    EXPECT_EQ(Utf8(SubstKeys(wxS("%A%-%B%"), wxS("B"), wxS("%A%"), wxS("A"), wxS("y"))), "y-y");
}

}  // namespace
}  // namespace jek
