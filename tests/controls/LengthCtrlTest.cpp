// The length fields: lengths held in millimetres shown and read in the chosen unit, in any
// locale.
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <clocale>
#include <functional>
#include <string>

#include "controls/LengthCtrl.h"
#include "model/Enumerations.h"
#include "tests/model/TestSupport.h"

namespace jek {
namespace {

using testing::ScopedUnitSetting;
using testing::Utf8;

// The frame is never shown: the tests only set and read the text of its controls.
class LengthCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("lengths"));
        field = new wxTextCtrl(frame, wxID_ANY);
        unit = new wxStaticText(frame, wxID_ANY, wxS("?"));
    }
    void TearDown() override { frame->Destroy(); }

    // A bound of -1 stands for no bound, so by default the value is read as typed.
    double Read(const char* text, double minimum = -1, double maximum = -1) {
        field->ChangeValue(wxString::FromUTF8(text));
        return GetLengthCtrl(field, minimum, maximum);
    }

    wxFrame* frame = nullptr;
    wxTextCtrl* field = nullptr;
    wxStaticText* unit = nullptr;
};

struct UnitCase {
    Unit unit;
    const char* shown;
    const char* label;
    const char* typed;
    double millimetres;
};

void CheckUnits(wxTextCtrl* field, wxStaticText* unit,
                const std::function<double(const char*)>& read) {
    // One length, 25.4 mm, is shown in each unit with that unit's decimals. The typed texts use
    // comma and point in turn, and the result is in millimetres: 2.5 inches times 25.4 gives 63.5.
    const UnitCase cases[] = {
        {UnitMillimetres, "25.40", "mm", "2,5", 2.5},
        {UnitCentimetres, "2.54", "cm", "2,5", 25},
        {UnitInches, "1.000", "inches", "2.5", 63.5},
    };
    for (const UnitCase& c : cases) {
        // Neither the write nor the read is told the unit, so the setting has to be in force
        // before the first and last until after the second.
        ScopedUnitSetting setting(c.unit);
        SetLengthCtrl(25.4, field, unit);
        EXPECT_EQ(Utf8(field->GetValue()), c.shown) << c.label;
        EXPECT_EQ(Utf8(unit->GetLabel()), c.label);
        EXPECT_DOUBLE_EQ(read(c.typed), c.millimetres) << c.label;
    }
}

TEST_F(LengthCtrlTest, TheThreeUnitsShowAndRead) {
    CheckUnits(field, unit, [this](const char* text) { return Read(text); });
}

TEST_F(LengthCtrlTest, TheThreeUnitsShowAndReadTheSameUnderAGermanLocale) {
    // The name is copied because a later setlocale call may overwrite the string that was
    // returned.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale";
    CheckUnits(field, unit, [this](const char* text) { return Read(text); });
    std::setlocale(LC_ALL, previous.c_str());
}

TEST_F(LengthCtrlTest, BoundsAreInTheShownUnitAndNoNumberIsZero) {
    ScopedUnitSetting centimetres(UnitCentimetres);
    // With centimetres shown, 1200 is cut to 999 and becomes 9990 mm; 3 is raised to 5 and becomes
    // 50 mm. A minimum of -1 does not hold back -2.
    EXPECT_DOUBLE_EQ(Read("1200", -1, 999), 9990);
    EXPECT_DOUBLE_EQ(Read("3", 5, -1), 50);
    EXPECT_DOUBLE_EQ(Read("-2", -1, 9999), -20);
    // Text that is no number gives 0 even below the minimum of 5, and a leading space is enough to
    // make it no number.
    EXPECT_DOUBLE_EQ(Read("abc", 5, 9999), 0);
    EXPECT_DOUBLE_EQ(Read("", 5, 9999), 0);
    EXPECT_DOUBLE_EQ(Read(" 3"), 0);
}

TEST_F(LengthCtrlTest, DoubleFieldsHoldTheirDecimalsAndReadWithBounds) {
    SetDoubleCtrl(3, 2.5, field);
    EXPECT_EQ(Utf8(field->GetValue()), "2.500");
    // 2.5 lies exactly between two whole numbers and goes to the even one, 2.
    SetDoubleCtrl(0, 2.5, field);
    EXPECT_EQ(Utf8(field->GetValue()), "2");
    field->ChangeValue(wxS("7,25"));
    EXPECT_DOUBLE_EQ(GetDoubleCtrl(field, -1, -1), 7.25);
    EXPECT_DOUBLE_EQ(GetDoubleCtrl(field, -1, 7), 7);
    field->ChangeValue(wxS("7 mm"));
    // Trailing text spoils the number, and the resulting 0 is not raised to the minimum of 1.
    EXPECT_DOUBLE_EQ(GetDoubleCtrl(field, 1, 9), 0);
}

}  // namespace
}  // namespace jek
