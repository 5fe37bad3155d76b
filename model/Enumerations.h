// The small enumerations that the model and the rest of the program share, with the names under
// which their values are stored (XML and configuration) and the texts shown for them.
//
// Values travel as plain 32-bit integers, because they come from stored data as often as from
// code: every function below takes any integer and says what it does with one outside its table.
// XML names are compared exactly (case-sensitive, no trimming). Display texts are translated at
// the moment they are asked for.
#pragma once

#include <wx/string.h>

#include <cstdint>

namespace jek {

enum GraphicType : std::int32_t {
    GraphicTypeBase = 0,
    GraphicTypePaper = 1,
    GraphicTypeImage = 2,
    GraphicTypeText = 3,
    GraphicTypeTextCircle = 4,
    GraphicTypeTable = 5,
    GraphicTypeTableContent = 6,
    GraphicTypeLine = 7,
    GraphicTypeCircle = 8,
    GraphicTypeHandle = 9,
    GraphicTypeRectangle = 10,
    GraphicTypeArrow = 11,
    GraphicTypeDimension = 12,
};
// One past the last element kind's number.
constexpr std::int32_t GraphicTypeCount = GraphicTypeDimension + 1;

// The six cover targets of a project.
enum TargetType : std::int32_t {
    TargetDVDCase = 0,
    TargetBooklet = 1,
    TargetSlimCase = 2,
    TargetJewelCase = 3,
    TargetBluRayCase = 4,
    TargetDisc = 5,
};

// The printed items placed on a sheet; the jewel case is one target but two items, and Blu-ray
// has another number here than among the targets.
enum ItemType : std::int32_t {
    ItemDVDCase = 0,
    ItemBooklet = 1,
    ItemSlimCase = 2,
    ItemJewelCaseFront = 3,
    ItemJewelCaseBack = 4,
    ItemDisc = 5,
    ItemBluRayCase = 6,
};

// What a paper format prints on.
enum MediaType : std::int32_t {
    MediaPaper = 0,
    MediaLabel = 1,
    MediaDisc = 2,
};

// The kind of a disc's content.
enum ContentType : std::int32_t {
    ContentAudio = 0,
    ContentData = 1,
    ContentVideo = 2,
    ContentBackup = 3,
};

// The columns of the content list.
enum DataType : std::int32_t {
    DataSize = 0,
    DataDuration = 1,
    DataTitle = 2,
    DataFilename = 3,
    DataDisplayFilename = 4,
};

// The measures of a sheet item format; there is no 0.
enum DimensionKind : std::int32_t {
    DimensionOuterDiameter = 1,
    DimensionInnerDiameter = 2,
    DimensionDistanceFromTop = 3,
    DimensionDistanceFromLeft = 4,
    DimensionWidth = 5,
    DimensionHeight = 6,
    DimensionWidthFold = 7,
    DimensionBackgroundOverlap = 8,
};

// The arrange commands of the editor.
enum ArrangeType : std::int32_t {
    ArrangeCenter = 0,
    ArrangeCenterVertical = 1,
    ArrangeCenterHorizontal = 2,
    ArrangeFitTo = 3,
    ArrangeFitToVertical = 4,
    ArrangeFitToHorizontal = 5,
};

// The unit in which lengths are shown and typed; lengths are always held in millimetres.
enum Unit : std::int32_t {
    UnitMillimetres = 0,
    UnitCentimetres = 1,
    UnitInches = 2,
};

// Of a sheet; there is no 0.
enum Orientation : std::int32_t {
    OrientationPortrait = 1,
    OrientationLandscape = 2,
};

// Which remembered folder a file dialog starts in.
enum LoadMode : std::int32_t {
    LoadImages = 0,
    LoadBackground = 1,
    LoadDefault = 2,
};

// The nine handle positions of a rectangle, in the order of its handle points.
enum HandleDirection : std::int32_t {
    HandleTopLeft = 0,
    HandleTop = 1,
    HandleTopRight = 2,
    HandleLeft = 3,
    HandleRight = 4,
    HandleBottomLeft = 5,
    HandleBottom = 6,
    HandleBottomRight = 7,
    HandleCenter = 8,
};

// Value to XML name. GraphicTypeToXml and ContentTypeToXml throw wxutil::CWXError for a value
// outside their table; the others give "unknown" (LoadModeToXml gives "default").
wxString GraphicTypeToXml(std::int32_t type);
wxString TargetTypeToXml(std::int32_t type);
wxString ItemTypeToXml(std::int32_t type);
wxString MediaTypeToXml(std::int32_t type);
wxString ContentTypeToXml(std::int32_t type);
wxString OrientationToXml(std::int32_t orientation);
wxString LoadModeToXml(std::int32_t mode);

// XML name to value. An unknown name throws for GraphicTypeFromXml and gives the first value of
// the table for the others; OrientationFromXml reads anything but "Portrait" as Landscape.
// Readers that must tell "unknown" from the first value ask the Is...Xml test first.
GraphicType GraphicTypeFromXml(const wxString& text);
TargetType TargetTypeFromXml(const wxString& text);
ItemType ItemTypeFromXml(const wxString& text);
MediaType MediaTypeFromXml(const wxString& text);
ContentType ContentTypeFromXml(const wxString& text);
Orientation OrientationFromXml(const wxString& text);

// Whether the text is a name of the table ("unknown" never is).
bool IsGraphicTypeXml(const wxString& text);
bool IsTargetTypeXml(const wxString& text);
bool IsContentTypeXml(const wxString& text);

// Display texts. Outside their tables: GraphicTypeToStr gives an untranslated "Unknown",
// TargetTypeToStr and ItemTypeToStr a translated "Unknown", OrientationToStr an untranslated
// "unknown"; the others throw wxutil::CWXError.
wxString GraphicTypeToStr(std::int32_t type);
wxString TargetTypeToStr(std::int32_t type);
wxString ItemTypeToStr(std::int32_t type);
wxString MediaTypeToStr(std::int32_t type);
wxString ContentTypeToStr(std::int32_t type);
wxString DataTypeToStr(std::int32_t type);
wxString DimensionToStr(std::int32_t kind);
wxString ArrangeTypeToStr(std::int32_t type);
wxString OrientationToStr(std::int32_t orientation);

// The application's unit setting, read now; a value other than centimetres or inches is
// millimetres, and so is the unit while no application settings are installed.
Unit CurrentUnit();
// The name of the current unit: "mm", "cm", or for inches "inches" in the long form and a lone
// double quote in the short one.
wxString UnitToStr(bool longForm);

}  // namespace jek
