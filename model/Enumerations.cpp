/*
 * Turns enumeration values into XML names and display texts, and XML names back into values. Each
 * enumeration has a constant table whose entries stand in the order of consecutive values, so a
 * value finds its entry by subtracting the table's first value, while a name is found by scanning.
 * The public functions differ mainly in what they do with a value or name outside the table: some
 * throw CWXError, others return a fallback. The unit functions at the end use no table and read
 * the application settings at each call.
 */
#include "model/Enumerations.h"

#include <cstddef>
#include <span>

#include "wxutil/ApplicationSettings.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// One value of an enumeration. A null key marks a text that is shown untranslated.
struct Entry {
    // Null in the tables that serve display texts only. Such a table must not be given to findXml,
    // which reads every entry's name without a null check.
    const char* xml;
    // Passed to TranslateToWx together with the key, or shown as it is when the key is null. The
    // load modes have none, so their entries must not reach DisplayText.
    const char* text;
    const char* key;
};

// The entries of consecutive values from `first` on.
struct Table {
    // The value of entries[0]. Inserting or reordering entries shifts the value of all that
    // follow, so a table has to change together with its enumeration.
    std::int32_t first;
    std::span<const Entry> entries;

    // Null for a value before or after the table, which each caller turns into its own fallback or
    // error.
    const Entry* find(std::int32_t value) const {
        // Widened before subtracting, so that an extreme value cannot overflow: the lowest 32-bit
        // integer less a first value of 1 gives -2147483649, which is then rejected as negative.
        const std::int64_t index = std::int64_t{value} - first;
        if (index < 0 || index >= static_cast<std::int64_t>(entries.size())) return nullptr;
        return &entries[static_cast<std::size_t>(index)];
    }

    // The first value whose XML name is exactly the text, or `none`. Compared in place: an
    // open asks this for every item of a content, hundreds of thousands of them.
    std::int32_t findXml(const wxString& text, std::int32_t none) const {
        const wxStringCharType* const chars = text.wx_str();
        const std::size_t length = text.length();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const char* xml = entries[i].xml;
            std::size_t at = 0;
            // The step through unsigned char keeps a byte above 127 from turning into a negative
            // number before it is widened to the string's character type.
            while (at < length && xml[at] != '\0' &&
                   chars[at] == static_cast<wxStringCharType>(static_cast<unsigned char>(xml[at]))) {
                ++at;
            }
            // Both must end together. "text" against "text-circle" stops at 4 with the name
            // unfinished, and "text-circle" against "text" stops at 4 with the input unfinished;
            // neither matches. An empty input matches no entry, since no name is empty.
            if (at == length && xml[at] == '\0') return first + static_cast<std::int32_t>(i);
        }
        return none;
    }
};

// Translates at each call rather than keeping the result.
wxString DisplayText(const Entry& entry) {
    return entry.key ? TranslateToWx(entry.key, entry.text) : wxString::FromAscii(entry.text);
}

// Being noreturn, it lets callers use an entry after the null check without another branch.
[[noreturn]] void Fail(const wxString& text) {
    throw wxutil::CWXError(text);
}

// Neither 0 (base) nor 9 (handle) has an element class, and rectangles and arrows have no text
// of their own: all four show "Unknown".
constexpr Entry graphicTypeEntries[] = {
    {"base", "Unknown", nullptr},
    {"paper", "Paper", "jek.GraphicElementType.Paper"},
    {"image", "Image", "jek.GraphicElementType.Image"},
    {"text", "Text", "jek.GraphicElementType.Text"},
    {"text-circle", "Circular Text", "jek.GraphicElementType.TextCircle"},
    {"table", "Table", "jek.GraphicElementType.Table"},
    {"table-content", "Table of Contents", "jek.GraphicElementType.TableContent"},
    {"line", "Line", "jek.GraphicElementType.Line"},
    {"circle", "Circle", "jek.GraphicElementType.Circle"},
    {"handle", "Unknown", nullptr},
    {"rectangle", "Unknown", nullptr},
    {"arrow", "Unknown", nullptr},
    {"dimension", "Dimension", "jek.GraphicElementType.Dimension"},
};
// The first value is 0, so "text-circle", the fifth entry, is type 4 and "dimension" is type 12.
constexpr Table graphicTypes{GraphicTypeBase, graphicTypeEntries};

constexpr Entry targetTypeEntries[] = {
    {"dvd-case", "DVD Case", "jek.TargetType.DVDCase"},
    {"booklet", "DVD Booklet", "jek.TargetType.Booklet"},
    {"slim-case", "Slim Case", "jek.TargetType.SlimCase"},
    {"jewel-case", "Jewel Case", "jek.TargetType.JewelCase"},
    {"blu-ray-case", "Blu-ray Case", "jek.TargetType.BluRay"},
    {"disc", "Disc", "jek.TargetType.Disc"},
};
constexpr Table targetTypes{TargetDVDCase, targetTypeEntries};
// Kept outside the table so that the name "unknown" is not recognised when read and no valid value
// maps to it.
constexpr Entry unknownTarget = {"unknown", "Unknown", "jek.TargetType.Unknown"};

// Not interchangeable with the target types: the jewel case takes two entries here, so the Blu-ray
// case is at offset 6 instead of 4.
constexpr Entry itemTypeEntries[] = {
    {"dvd-case", "DVD Case", "jek.ItemType.DVDCase"},
    {"booklet", "DVD Booklet", "jek.ItemType.Booklet"},
    {"slim-case", "Slim Case", "jek.ItemType.SlimCase"},
    {"jewel-case-front", "Jewel Case (Front)", "jek.ItemType.JewelCaseFront"},
    {"jewel-case-back", "Jewel Case (Back)", "jek.ItemType.JewelCaseBack"},
    {"disc", "Disc", "jek.ItemType.Disc"},
    {"blu-ray-case", "Blu-ray Case", "jek.ItemType.BluRayCase"},
};
constexpr Table itemTypes{ItemDVDCase, itemTypeEntries};
constexpr Entry unknownItem = {"unknown", "Unknown", "jek.ItemType.Unknown"};

constexpr Entry mediaTypeEntries[] = {
    {"paper", "Sheet of paper", "jek.MediaType.Paper"},
    {"label", "Label/Insert", "jek.MediaType.Label"},
    {"disc", "CD/DVD/Blu-ray disc", "jek.MediaType.cd"},
};
constexpr Table mediaTypes{MediaPaper, mediaTypeEntries};

constexpr Entry contentTypeEntries[] = {
    {"audio", "Music", "jek.ContentType.Audio"},
    {"data", "Data", "jek.ContentType.Data"},
    {"video", "Video", "jek.ContentType.Video"},
    {"backup", "Backup", "jek.ContentType.Backup"},
};
constexpr Table contentTypes{ContentAudio, contentTypeEntries};

// Display texts only: these have no XML names.
constexpr Entry dataTypeEntries[] = {
    {nullptr, "Size", "jek.DataType.Size"},
    {nullptr, "Duration (Minutes)", "jek.DataType.Duration"},
    {nullptr, "Title", "jek.DataType.Title"},
    {nullptr, "Filename", "jek.DataType.Filename"},
    {nullptr, "Filename", "jek.DataType.DisplayFilename"},
};
// The last two entries show the same English text but have separate keys, so a translation can
// tell them apart.
constexpr Table dataTypes{DataSize, dataTypeEntries};

constexpr Entry dimensionEntries[] = {
    {nullptr, "Outer Diameter", "jek.Dimension.OuterDiameter"},
    {nullptr, "Inner Diameter", "jek.Dimension.InnerDiameter"},
    {nullptr, "Distance from top", "jek.Dimension.DistanceFromTop"},
    {nullptr, "Distance from left", "jek.Dimension.DistanceFromLeft"},
    {nullptr, "Width", "jek.Dimension.Width"},
    {nullptr, "Height", "jek.Dimension.Height"},
    {nullptr, "Width (Fold)", "jek.Dimension.WidthFold"},
    {nullptr, "Background Overlap", "jek.Dimension.BackgroundOverlap"},
};
constexpr Table dimensions{DimensionOuterDiameter, dimensionEntries};

constexpr Entry arrangeTypeEntries[] = {
    {nullptr, "Center", "jek.ArrangeType.Center"},
    {nullptr, "Center (Vertical)", "jek.ArrangeType.CenterVertical"},
    {nullptr, "Center (Horizontal)", "jek.ArrangeType.CenterHorizontal"},
    {nullptr, "Fit to", "jek.ArrangeType.Fitto"},
    {nullptr, "Fit to (Vertical)", "jek.ArrangeType.FittoVertical"},
    {nullptr, "Fit to (Horizontal)", "jek.ArrangeType.FittoHorizontal"},
};
constexpr Table arrangeTypes{ArrangeCenter, arrangeTypeEntries};

constexpr Entry orientationEntries[] = {
    {"Portrait", "Portrait", "jek.Orientation.Portrait"},
    {"Landscape", "Landscape", "jek.Orientation.Landscape"},
};
// These names are capitalised, unlike those of the other tables, and findXml compares case
// exactly.
constexpr Table orientations{OrientationPortrait, orientationEntries};

constexpr Entry loadModeEntries[] = {
    {"load-images", nullptr, nullptr},
    {"load-background", nullptr, nullptr},
};
constexpr Table loadModes{LoadImages, loadModeEntries};

// For enumerations where a value outside the table still gets written, under the substitute name.
wxString XmlOr(const Table& table, std::int32_t value, const char* other) {
    const Entry* entry = table.find(value);
    return wxString::FromAscii(entry ? entry->xml : other);
}

wxString XmlOrFail(const Table& table, std::int32_t value, const char* error) {
    const Entry* entry = table.find(value);
    if (!entry) Fail(wxString::FromAscii(error));
    return wxString::FromAscii(entry->xml);
}

// The display text, or the error with the given text for a value outside the table.
wxString TextOrFail(const Table& table, std::int32_t value, const char* error) {
    const Entry* entry = table.find(value);
    if (!entry) Fail(wxString::FromAscii(error));
    return DisplayText(*entry);
}

}  // namespace

// Types without an element class still have a name here: 9 gives "handle". Only values outside 0
// to 12 throw.
wxString GraphicTypeToXml(std::int32_t type) {
    return XmlOrFail(graphicTypes, type, "GraphicTypeToXml. Unknwown type");
}

// A value outside the table is written as "unknown", which TargetTypeFromXml reads back as
// TargetDVDCase, so such a value does not survive a round trip.
wxString TargetTypeToXml(std::int32_t type) {
    return XmlOr(targetTypes, type, unknownTarget.xml);
}

wxString ItemTypeToXml(std::int32_t type) {
    return XmlOr(itemTypes, type, unknownItem.xml);
}

wxString MediaTypeToXml(std::int32_t type) {
    return XmlOr(mediaTypes, type, "unknown");
}

wxString ContentTypeToXml(std::int32_t type) {
    return XmlOrFail(contentTypes, type, "ContentTypeToXml. Unknwown content item type:");
}

wxString OrientationToXml(std::int32_t orientation) {
    return XmlOr(orientations, orientation, "unknown");
}

wxString LoadModeToXml(std::int32_t mode) {
    return XmlOr(loadModes, mode, "default");
}

GraphicType GraphicTypeFromXml(const wxString& text) {
    // -1 can stand for "not found" because the table's values begin at 0.
    const std::int32_t type = graphicTypes.findXml(text, -1);
    if (type < 0) Fail(wxS("GraphicTypeFromXml. Unknwown type:") + text);
    return static_cast<GraphicType>(type);
}

// An unrecognised or empty name silently becomes TargetDVDCase. A caller that has to tell it from
// a real "dvd-case" asks IsTargetTypeXml first.
TargetType TargetTypeFromXml(const wxString& text) {
    return static_cast<TargetType>(targetTypes.findXml(text, TargetDVDCase));
}

ItemType ItemTypeFromXml(const wxString& text) {
    return static_cast<ItemType>(itemTypes.findXml(text, ItemDVDCase));
}

MediaType MediaTypeFromXml(const wxString& text) {
    return static_cast<MediaType>(mediaTypes.findXml(text, MediaPaper));
}

// Falls back to ContentAudio where ContentTypeToXml would throw; IsContentTypeXml tells a real
// "audio" from the fallback.
ContentType ContentTypeFromXml(const wxString& text) {
    return static_cast<ContentType>(contentTypes.findXml(text, ContentAudio));
}

// Only the exact "Portrait" gives portrait: "portrait", "unknown" and an empty text all give
// landscape. The name is compared here directly, so changing it in the table means changing it
// here too.
Orientation OrientationFromXml(const wxString& text) {
    return text == wxS("Portrait") ? OrientationPortrait : OrientationLandscape;
}

bool IsGraphicTypeXml(const wxString& text) {
    return graphicTypes.findXml(text, -1) >= 0;
}

bool IsTargetTypeXml(const wxString& text) {
    return targetTypes.findXml(text, -1) >= 0;
}

bool IsContentTypeXml(const wxString& text) {
    return contentTypes.findXml(text, -1) >= 0;
}

// Does not throw, unlike GraphicTypeToXml: a value outside the table shows the same untranslated
// "Unknown" as the types without a text of their own.
wxString GraphicTypeToStr(std::int32_t type) {
    const Entry* entry = graphicTypes.find(type);
    return entry ? DisplayText(*entry) : wxString(wxS("Unknown"));
}

// The fallback goes through DisplayText as well, so "Unknown" is translated here.
wxString TargetTypeToStr(std::int32_t type) {
    const Entry* entry = targetTypes.find(type);
    return DisplayText(entry ? *entry : unknownTarget);
}

wxString ItemTypeToStr(std::int32_t type) {
    const Entry* entry = itemTypes.find(type);
    return DisplayText(entry ? *entry : unknownItem);
}

// Throws for a value outside the table, although MediaTypeToXml answers "unknown" for the same
// value.
wxString MediaTypeToStr(std::int32_t type) {
    return TextOrFail(mediaTypes, type, "MediaTypeToStr. Unknwown media type:");
}

wxString ContentTypeToStr(std::int32_t type) {
    return TextOrFail(contentTypes, type, "ContentTypeToStr. Unknwown content item type:");
}

wxString DataTypeToStr(std::int32_t type) {
    return TextOrFail(dataTypes, type, "DataTypeToStr. Unknwown data type:");
}

wxString DimensionToStr(std::int32_t kind) {
    return TextOrFail(dimensions, kind, "DimensionToStr. Unknwown data type:");
}

wxString ArrangeTypeToStr(std::int32_t type) {
    return TextOrFail(arrangeTypes, type, "ArrangeTypeToStr. Unknwown arrange type:");
}

// The fallback is lower-case and untranslated.
wxString OrientationToStr(std::int32_t orientation) {
    const Entry* entry = orientations.find(orientation);
    return entry ? DisplayText(*entry) : wxString(wxS("unknown"));
}

Unit CurrentUnit() {
    const IApplicationSettings* settings = GetApplicationSettings();
    const std::int32_t unit = settings ? settings->GetUnitSetting() : UnitMillimetres;
    // Only the two values named here are cast; any other setting, or having no settings object,
    // gives millimetres, so callers never see a value outside the three units.
    return unit == UnitCentimetres || unit == UnitInches ? static_cast<Unit>(unit)
                                                         : UnitMillimetres;
}

// The long form makes a difference for inches only; centimetres and millimetres have a single
// text.
wxString UnitToStr(bool longForm) {
    switch (CurrentUnit()) {
        case UnitCentimetres:
            return TranslateToWx("jek.Unit.cm", "cm");
        case UnitInches:
            return longForm ? TranslateToWx("jek.Unit.Inches", "inches")
                            : TranslateToWx("jek.Unit.InchesShort", "\"");
        // Leaves the switch for the return below, which gives the function a result on every path.
        case UnitMillimetres:
            break;
    }
    return TranslateToWx("jek.Unit.mm", "mm");
}

}  // namespace jek
