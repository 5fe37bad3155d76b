/*
 * Checks the conversions between enumeration values, XML names and display texts against literal
 * tables. A row holds a plain number or a small function, so one loop can cover several
 * enumerations, and a trace or message names the row that failed. XML names are tested for the
 * round trip and then for input outside the tables, where some conversions throw and others fall
 * back to a fixed name or value. Display texts are fetched twice, once without translations and
 * once with a marked translation under each key. The unit tests at the end depend on a setting
 * that is put in place for a limited scope, and the last one needs that no settings exist.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "model/Enumerations.h"
#include "tests/model/TestSupport.h"
#include "wxutil/WXError.h"

namespace jek {
namespace {

using testing::Utf8;

// The operations of one enumeration that has XML names.
struct XmlNames {
    // Used in traces and failure messages only; no conversion depends on it.
    const char* enumeration;
    // Takes a plain integer, so the tests can also pass values that no enumerator has, such as -1.
    wxString (*toXml)(std::int32_t);
    std::int32_t (*fromXml)(const wxString&);  // null: the enumeration is never read back
    bool (*isXml)(const wxString&);            // null: no test for it
};

// The writing function fits the pointer type as it stands. The reading one is wrapped in a lambda
// that turns its result into std::int32_t, because a function pointer must match the return type
// exactly.
const XmlNames graphicTypes{"GraphicType", GraphicTypeToXml,
                            [](const wxString& t) -> std::int32_t { return GraphicTypeFromXml(t); },
                            IsGraphicTypeXml};
const XmlNames targetTypes{"TargetType", TargetTypeToXml,
                           [](const wxString& t) -> std::int32_t { return TargetTypeFromXml(t); },
                           IsTargetTypeXml};
// With a null test function the round trip still checks writing and reading, and skips just the
// check that the name is known.
const XmlNames itemTypes{"ItemType", ItemTypeToXml,
                         [](const wxString& t) -> std::int32_t { return ItemTypeFromXml(t); },
                         nullptr};
const XmlNames mediaTypes{"MediaType", MediaTypeToXml,
                          [](const wxString& t) -> std::int32_t { return MediaTypeFromXml(t); },
                          nullptr};
const XmlNames contentTypes{"ContentType", ContentTypeToXml,
                            [](const wxString& t) -> std::int32_t { return ContentTypeFromXml(t); },
                            IsContentTypeXml};
const XmlNames orientations{"Orientation", OrientationToXml,
                            [](const wxString& t) -> std::int32_t { return OrientationFromXml(t); },
                            nullptr};
// Only writing is covered here. A case for this enumeration must not go into the table of
// NamesOutsideTheTablesReadAsTheFirstValue, which calls fromXml without a null check.
const XmlNames loadModes{"LoadMode", LoadModeToXml, nullptr, nullptr};

// One pair of value and name, used in both directions. For writing, the value is the input and the
// name the expected result; in the test of unknown names it is the other way round.
struct XmlCase {
    const XmlNames* names;
    std::int32_t value;
    const char* xml;
};

// The numbers belong to their own enumeration and cannot be carried over: "blu-ray-case" is 4 as a
// target but 6 as an item, and "paper" is 1 as a graphic but 0 as a medium. Orientations start at
// 1, so 0 is outside their table.
const XmlCase xmlCases[] = {
    {&graphicTypes, 0, "base"},
    {&graphicTypes, 1, "paper"},
    {&graphicTypes, 2, "image"},
    {&graphicTypes, 3, "text"},
    {&graphicTypes, 4, "text-circle"},
    {&graphicTypes, 5, "table"},
    {&graphicTypes, 6, "table-content"},
    {&graphicTypes, 7, "line"},
    {&graphicTypes, 8, "circle"},
    {&graphicTypes, 9, "handle"},
    {&graphicTypes, 10, "rectangle"},
    {&graphicTypes, 11, "arrow"},
    {&graphicTypes, 12, "dimension"},
    {&targetTypes, 0, "dvd-case"},
    {&targetTypes, 1, "booklet"},
    {&targetTypes, 2, "slim-case"},
    {&targetTypes, 3, "jewel-case"},
    {&targetTypes, 4, "blu-ray-case"},
    {&targetTypes, 5, "disc"},
    {&itemTypes, 0, "dvd-case"},
    {&itemTypes, 1, "booklet"},
    {&itemTypes, 2, "slim-case"},
    {&itemTypes, 3, "jewel-case-front"},
    {&itemTypes, 4, "jewel-case-back"},
    {&itemTypes, 5, "disc"},
    {&itemTypes, 6, "blu-ray-case"},
    {&mediaTypes, 0, "paper"},
    {&mediaTypes, 1, "label"},
    {&mediaTypes, 2, "disc"},
    {&contentTypes, 0, "audio"},
    {&contentTypes, 1, "data"},
    {&contentTypes, 2, "video"},
    {&contentTypes, 3, "backup"},
    {&orientations, 1, "Portrait"},
    {&orientations, 2, "Landscape"},
    {&loadModes, 0, "load-images"},
    {&loadModes, 1, "load-background"},
};

TEST(EnumerationsTest, EveryValueRoundTripsThroughItsXmlName) {
    for (const XmlCase& c : xmlCases) {
        SCOPED_TRACE(std::string(c.names->enumeration) + " " + std::to_string(c.value));
        const wxString xml = wxString::FromAscii(c.xml);
        // Comparing with the literal name matters: if writing and reading changed a name together,
        // the round trip alone would still succeed.
        EXPECT_EQ(Utf8(c.names->toXml(c.value)), c.xml);
        // Skipped for LoadMode, which has no reading function here.
        if (c.names->fromXml) {
            EXPECT_EQ(c.names->fromXml(xml), c.value);
        }
        if (c.names->isXml) {
            EXPECT_TRUE(c.names->isXml(xml));
        }
    }
}

struct TextCase {
    // The call as text, for the failure message, since the function beside it cannot be printed.
    const char* call;
    // Fetches the text when the test calls it, not when the table is built, so the translations in
    // force at that moment apply.
    std::function<wxString()> toStr;
    // The text expected without a translation. The translation test also builds its marked texts
    // from it.
    const char* text;
    const char* key;  // null: shown untranslated
};

// Graphic types 0 and 9 to 11 have XML names but show "Unknown" without a key, whereas the
// "Unknown" of targets and items has a key of its own. Data types 3 and 4 both show "Filename", so
// their rows differ by key alone and only the translation test can tell them apart.
const TextCase textCases[] = {
    {"GraphicTypeToStr(0)", [] { return GraphicTypeToStr(0); }, "Unknown", nullptr},
    {"GraphicTypeToStr(1)", [] { return GraphicTypeToStr(1); }, "Paper",
     "jek.GraphicElementType.Paper"},
    {"GraphicTypeToStr(2)", [] { return GraphicTypeToStr(2); }, "Image",
     "jek.GraphicElementType.Image"},
    {"GraphicTypeToStr(3)", [] { return GraphicTypeToStr(3); }, "Text",
     "jek.GraphicElementType.Text"},
    {"GraphicTypeToStr(4)", [] { return GraphicTypeToStr(4); }, "Circular Text",
     "jek.GraphicElementType.TextCircle"},
    {"GraphicTypeToStr(5)", [] { return GraphicTypeToStr(5); }, "Table",
     "jek.GraphicElementType.Table"},
    {"GraphicTypeToStr(6)", [] { return GraphicTypeToStr(6); }, "Table of Contents",
     "jek.GraphicElementType.TableContent"},
    {"GraphicTypeToStr(7)", [] { return GraphicTypeToStr(7); }, "Line",
     "jek.GraphicElementType.Line"},
    {"GraphicTypeToStr(8)", [] { return GraphicTypeToStr(8); }, "Circle",
     "jek.GraphicElementType.Circle"},
    {"GraphicTypeToStr(9)", [] { return GraphicTypeToStr(9); }, "Unknown", nullptr},
    {"GraphicTypeToStr(10)", [] { return GraphicTypeToStr(10); }, "Unknown", nullptr},
    {"GraphicTypeToStr(11)", [] { return GraphicTypeToStr(11); }, "Unknown", nullptr},
    {"GraphicTypeToStr(12)", [] { return GraphicTypeToStr(12); }, "Dimension",
     "jek.GraphicElementType.Dimension"},
    {"GraphicTypeToStr(13)", [] { return GraphicTypeToStr(13); }, "Unknown", nullptr},
    {"GraphicTypeToStr(-1)", [] { return GraphicTypeToStr(-1); }, "Unknown", nullptr},
    {"TargetTypeToStr(0)", [] { return TargetTypeToStr(0); }, "DVD Case", "jek.TargetType.DVDCase"},
    {"TargetTypeToStr(1)", [] { return TargetTypeToStr(1); }, "DVD Booklet",
     "jek.TargetType.Booklet"},
    {"TargetTypeToStr(2)", [] { return TargetTypeToStr(2); }, "Slim Case",
     "jek.TargetType.SlimCase"},
    {"TargetTypeToStr(3)", [] { return TargetTypeToStr(3); }, "Jewel Case",
     "jek.TargetType.JewelCase"},
    {"TargetTypeToStr(4)", [] { return TargetTypeToStr(4); }, "Blu-ray Case",
     "jek.TargetType.BluRay"},
    {"TargetTypeToStr(5)", [] { return TargetTypeToStr(5); }, "Disc", "jek.TargetType.Disc"},
    {"TargetTypeToStr(6)", [] { return TargetTypeToStr(6); }, "Unknown", "jek.TargetType.Unknown"},
    {"TargetTypeToStr(-1)", [] { return TargetTypeToStr(-1); }, "Unknown",
     "jek.TargetType.Unknown"},
    {"ItemTypeToStr(0)", [] { return ItemTypeToStr(0); }, "DVD Case", "jek.ItemType.DVDCase"},
    {"ItemTypeToStr(1)", [] { return ItemTypeToStr(1); }, "DVD Booklet", "jek.ItemType.Booklet"},
    {"ItemTypeToStr(2)", [] { return ItemTypeToStr(2); }, "Slim Case", "jek.ItemType.SlimCase"},
    {"ItemTypeToStr(3)", [] { return ItemTypeToStr(3); }, "Jewel Case (Front)",
     "jek.ItemType.JewelCaseFront"},
    {"ItemTypeToStr(4)", [] { return ItemTypeToStr(4); }, "Jewel Case (Back)",
     "jek.ItemType.JewelCaseBack"},
    {"ItemTypeToStr(5)", [] { return ItemTypeToStr(5); }, "Disc", "jek.ItemType.Disc"},
    {"ItemTypeToStr(6)", [] { return ItemTypeToStr(6); }, "Blu-ray Case",
     "jek.ItemType.BluRayCase"},
    {"ItemTypeToStr(7)", [] { return ItemTypeToStr(7); }, "Unknown", "jek.ItemType.Unknown"},
    {"MediaTypeToStr(0)", [] { return MediaTypeToStr(0); }, "Sheet of paper",
     "jek.MediaType.Paper"},
    {"MediaTypeToStr(1)", [] { return MediaTypeToStr(1); }, "Label/Insert", "jek.MediaType.Label"},
    {"MediaTypeToStr(2)", [] { return MediaTypeToStr(2); }, "CD/DVD/Blu-ray disc",
     "jek.MediaType.cd"},
    {"ContentTypeToStr(0)", [] { return ContentTypeToStr(0); }, "Music", "jek.ContentType.Audio"},
    {"ContentTypeToStr(1)", [] { return ContentTypeToStr(1); }, "Data", "jek.ContentType.Data"},
    {"ContentTypeToStr(2)", [] { return ContentTypeToStr(2); }, "Video", "jek.ContentType.Video"},
    {"ContentTypeToStr(3)", [] { return ContentTypeToStr(3); }, "Backup", "jek.ContentType.Backup"},
    {"DataTypeToStr(0)", [] { return DataTypeToStr(0); }, "Size", "jek.DataType.Size"},
    {"DataTypeToStr(1)", [] { return DataTypeToStr(1); }, "Duration (Minutes)",
     "jek.DataType.Duration"},
    {"DataTypeToStr(2)", [] { return DataTypeToStr(2); }, "Title", "jek.DataType.Title"},
    {"DataTypeToStr(3)", [] { return DataTypeToStr(3); }, "Filename", "jek.DataType.Filename"},
    {"DataTypeToStr(4)", [] { return DataTypeToStr(4); }, "Filename",
     "jek.DataType.DisplayFilename"},
    {"DimensionToStr(1)", [] { return DimensionToStr(1); }, "Outer Diameter",
     "jek.Dimension.OuterDiameter"},
    {"DimensionToStr(2)", [] { return DimensionToStr(2); }, "Inner Diameter",
     "jek.Dimension.InnerDiameter"},
    {"DimensionToStr(3)", [] { return DimensionToStr(3); }, "Distance from top",
     "jek.Dimension.DistanceFromTop"},
    {"DimensionToStr(4)", [] { return DimensionToStr(4); }, "Distance from left",
     "jek.Dimension.DistanceFromLeft"},
    {"DimensionToStr(5)", [] { return DimensionToStr(5); }, "Width", "jek.Dimension.Width"},
    {"DimensionToStr(6)", [] { return DimensionToStr(6); }, "Height", "jek.Dimension.Height"},
    {"DimensionToStr(7)", [] { return DimensionToStr(7); }, "Width (Fold)",
     "jek.Dimension.WidthFold"},
    {"DimensionToStr(8)", [] { return DimensionToStr(8); }, "Background Overlap",
     "jek.Dimension.BackgroundOverlap"},
    {"ArrangeTypeToStr(0)", [] { return ArrangeTypeToStr(0); }, "Center", "jek.ArrangeType.Center"},
    {"ArrangeTypeToStr(1)", [] { return ArrangeTypeToStr(1); }, "Center (Vertical)",
     "jek.ArrangeType.CenterVertical"},
    {"ArrangeTypeToStr(2)", [] { return ArrangeTypeToStr(2); }, "Center (Horizontal)",
     "jek.ArrangeType.CenterHorizontal"},
    {"ArrangeTypeToStr(3)", [] { return ArrangeTypeToStr(3); }, "Fit to", "jek.ArrangeType.Fitto"},
    {"ArrangeTypeToStr(4)", [] { return ArrangeTypeToStr(4); }, "Fit to (Vertical)",
     "jek.ArrangeType.FittoVertical"},
    {"ArrangeTypeToStr(5)", [] { return ArrangeTypeToStr(5); }, "Fit to (Horizontal)",
     "jek.ArrangeType.FittoHorizontal"},
    {"OrientationToStr(1)", [] { return OrientationToStr(1); }, "Portrait",
     "jek.Orientation.Portrait"},
    {"OrientationToStr(2)", [] { return OrientationToStr(2); }, "Landscape",
     "jek.Orientation.Landscape"},
    {"OrientationToStr(0)", [] { return OrientationToStr(0); }, "unknown", nullptr},
};

TEST(EnumerationsTest, DisplayTextsAreTheDefaultsWithoutATranslation) {
    // Nothing is set in it, so each call has to come back with its default text.
    testing::ScopedTranslations none;
    for (const TextCase& c : textCases) {
        EXPECT_EQ(Utf8(c.toStr()), c.text) << c.call;
    }
}

TEST(EnumerationsTest, DisplayTextsAreTranslatedUnderTheirOwnKeys) {
    // Every key of the table translated to a text naming the key, so a text fetched under
    // another key (or a text that should stay untranslated) shows.
    testing::ScopedTranslations translations;
    // All keys are set before the first text is fetched. In a single loop, a text that used the
    // key of a later row would find no translation yet, and the failure would not name that key.
    for (const TextCase& c : textCases) {
        // Data type 2, for example, gets "<jek.DataType.Title|Title>". A key that occurs in two
        // rows, such as jek.TargetType.Unknown, gets the same text both times.
        if (c.key) translations.Set(c.key, tolv::String("<") + c.key + "|" + c.text + ">");
    }
    for (const TextCase& c : textCases) {
        // A row without a key must still give its plain default while all the other translations
        // are in place.
        const std::string expected =
            c.key ? std::string("<") + c.key + "|" + c.text + ">" : std::string(c.text);
        EXPECT_EQ(Utf8(c.toStr()), expected) << c.call;
    }
}

struct ErrorCase {
    const char* call;
    // Returns a string just to give all rows one type; the test drops the result. Reading
    // functions are therefore wrapped in GraphicTypeToXml, and the inner call is the one that must
    // throw, as the start of the expected message shows.
    std::function<wxString()> operation;
    // Compared character for character with the whole message, so a change of wording or spelling
    // in the conversions has to be made here too.
    const char* error;
};

// Only the two GraphicTypeFromXml rows expect the input in the message: "Text" follows the colon,
// and with an empty name the message ends at the colon. The other rows expect a fixed text,
// whatever the value.
const ErrorCase errorCases[] = {
    {"GraphicTypeToXml(13)", [] { return GraphicTypeToXml(13); },
     "GraphicTypeToXml. Unknwown type"},
    {"GraphicTypeToXml(-1)", [] { return GraphicTypeToXml(-1); },
     "GraphicTypeToXml. Unknwown type"},
    {"ContentTypeToXml(4)", [] { return ContentTypeToXml(4); },
     "ContentTypeToXml. Unknwown content item type:"},
    {"ContentTypeToXml(-1)", [] { return ContentTypeToXml(-1); },
     "ContentTypeToXml. Unknwown content item type:"},
    {"MediaTypeToStr(3)", [] { return MediaTypeToStr(3); }, "MediaTypeToStr. Unknwown media type:"},
    {"ContentTypeToStr(-1)", [] { return ContentTypeToStr(-1); },
     "ContentTypeToStr. Unknwown content item type:"},
    {"DataTypeToStr(5)", [] { return DataTypeToStr(5); }, "DataTypeToStr. Unknwown data type:"},
    {"DimensionToStr(0)", [] { return DimensionToStr(0); }, "DimensionToStr. Unknwown data type:"},
    {"DimensionToStr(9)", [] { return DimensionToStr(9); }, "DimensionToStr. Unknwown data type:"},
    {"ArrangeTypeToStr(6)", [] { return ArrangeTypeToStr(6); },
     "ArrangeTypeToStr. Unknwown arrange type:"},
    {"GraphicTypeFromXml(\"Text\")",
     [] { return GraphicTypeToXml(GraphicTypeFromXml(wxS("Text"))); },
     "GraphicTypeFromXml. Unknwown type:Text"},
    {"GraphicTypeFromXml(\"\")", [] { return GraphicTypeToXml(GraphicTypeFromXml(wxString())); },
     "GraphicTypeFromXml. Unknwown type:"},
};

TEST(EnumerationsTest, ValuesAndNamesOutsideTheTablesThrowTheExactText) {
    for (const ErrorCase& c : errorCases) {
        SCOPED_TRACE(c.call);
        try {
            c.operation();
            // Reached only when the operation returned normally. It records the failure without
            // leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const wxutil::CWXError& e) {
            // The error gives its message both as a wxString and as a string of the tolv library;
            // the two must carry the same text.
            EXPECT_EQ(Utf8(e.GetWxMessage()), c.error);
            EXPECT_EQ(tolv::toStdString(e.getMessage()), c.error);
        }
    }
}

TEST(EnumerationsTest, ValuesOutsideTheTablesWriteFallbackNames) {
    // Unlike graphic and content types, which throw, these four enumerations write a substitute
    // name: "default" for load modes and "unknown" for the others. The substitute does not lead
    // back to the value: target 6 is written as "unknown", which reads as 0.
    const XmlCase cases[] = {
        {&targetTypes, 6, "unknown"},  {&targetTypes, -1, "unknown"}, {&itemTypes, 7, "unknown"},
        {&mediaTypes, 3, "unknown"},   {&mediaTypes, -1, "unknown"},  {&orientations, 0, "unknown"},
        {&orientations, 3, "unknown"}, {&loadModes, 2, "default"},    {&loadModes, 5, "default"},
        {&loadModes, -1, "default"},
    };
    for (const XmlCase& c : cases) {
        EXPECT_EQ(Utf8(c.names->toXml(c.value)), c.xml) << c.names->enumeration << " " << c.value;
    }
}

TEST(EnumerationsTest, NamesOutsideTheTablesReadAsTheFirstValue) {
    // Here the value is the expected result. The names differ from known ones by case, as "Disc",
    // or by a space, as " data", or belong to another enumeration, as "jewel-case" does for items.
    // Orientations fall back to 2, Landscape, although their numbering starts at 1. Graphic types
    // are absent because they throw on an unknown name.
    const XmlCase cases[] = {
        {&targetTypes, 0, "unknown"},   {&targetTypes, 0, ""},
        {&targetTypes, 0, "Disc"},      {&itemTypes, 0, "jewel-case"},
        {&itemTypes, 0, "unknown"},     {&mediaTypes, 0, "Label"},
        {&contentTypes, 0, "Audio"},    {&contentTypes, 0, " data"},
        {&orientations, 2, "portrait"}, {&orientations, 2, ""},
        {&orientations, 2, "unknown"},  {&orientations, 2, "Portrait "},
    };
    for (const XmlCase& c : cases) {
        // No exception is expected: an unknown name gives the fallback value silently, so a caller
        // cannot tell it from a real name by the result.
        EXPECT_EQ(c.names->fromXml(wxString::FromAscii(c.xml)), c.value)
            << c.names->enumeration << " \"" << c.xml << "\"";
    }
}

TEST(EnumerationsTest, OnlyExactNamesAreKnown) {
    // None of these may match in any of the three enumerations. "unknown" is what TargetTypeToXml
    // writes for a value outside its table, yet it does not count as a name, and
    // "jewel-case-front" belongs to items, which have no such test.
    for (const char* name : {"unknown", "", "Text", "TEXT", "text ", "jewel-case-front"}) {
        const wxString text = wxString::FromAscii(name);
        EXPECT_FALSE(IsGraphicTypeXml(text)) << name;
        EXPECT_FALSE(IsTargetTypeXml(text)) << name;
        EXPECT_FALSE(IsContentTypeXml(text)) << name;
    }
}

TEST(EnumerationsTest, UnitNamesFollowTheSettingAtEachCall) {
    // A raw setting and the two unit names it must lead to, the long one for UnitToStr(true) and
    // the short one for UnitToStr(false).
    struct UnitCase {
        std::int32_t setting;
        const char* longForm;
        const char* shortForm;
    };
    // 7 and -1 are no known units and must behave like 0, millimetres. Inches are the only unit
    // whose two forms differ.
    const UnitCase cases[] = {
        {0, "mm", "mm"}, {1, "cm", "cm"}, {2, "inches", "\""}, {7, "mm", "mm"}, {-1, "mm", "mm"},
    };
    for (const UnitCase& c : cases) {
        // Made anew in each pass, so the setting changes between calls; a unit remembered from an
        // earlier pass would fail the checks.
        testing::ScopedUnitSetting unit(c.setting);
        // Settings 1 and 2 are returned as they are and anything else becomes 0, so 7 gives 0.
        EXPECT_EQ(CurrentUnit(), c.setting == 1 || c.setting == 2 ? c.setting : 0) << c.setting;
        EXPECT_EQ(Utf8(UnitToStr(true)), c.longForm) << c.setting;
        EXPECT_EQ(Utf8(UnitToStr(false)), c.shortForm) << c.setting;
    }

    // Created after the loop, because the loop expects the untranslated names.
    testing::ScopedTranslations translations;
    translations.Set("jek.Unit.Inches", "Zoll");
    translations.Set("jek.Unit.InchesShort", "in");
    // Must not show up below, as the setting is inches; it would reveal a text fetched under the
    // wrong unit's key.
    translations.Set("jek.Unit.cm", "Zentimeter");
    testing::ScopedUnitSetting inches(2);
    EXPECT_EQ(Utf8(UnitToStr(true)), "Zoll");
    // The short form has its own key, so it gives "in" and neither the long translation nor the
    // default inch sign.
    EXPECT_EQ(Utf8(UnitToStr(false)), "in");
}

TEST(EnumerationsTest, LengthsAreMillimetresWithoutApplicationSettings) {
    // The precondition of this test: if a settings object were present, the checks below would not
    // show the fallback, so the test stops here.
    ASSERT_EQ(GetApplicationSettings(), nullptr);
    EXPECT_EQ(CurrentUnit(), UnitMillimetres);
    // The name has to follow the same fallback as the unit, without needing a settings object.
    EXPECT_EQ(Utf8(UnitToStr(true)), "mm");
}

}  // namespace
}  // namespace jek
