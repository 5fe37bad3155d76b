#include "project/ThemeApplication.h"

#include <map>
#include <utility>
#include <vector>

#include "formats/SheetItemFormat.h"
#include "model/GraphicElement.h"
#include "model/Matrix.h"
#include "model/MatrixStack.h"
#include "project/ContentFill.h"
#include "project/Item.h"

namespace jek {

namespace {

const wxString ThemeTag = wxS("theme");
const wxString BackgroundTag = wxS("background");

// The scale of one axis; an axis without extent is moved only, so that no division by zero
// makes the design's numbers infinite.
double AxisScale(double target, double extent) {
    return IsZeroLength(extent) ? 1.0 : target / extent;
}

// Maps the centre of from onto the centre of to, each axis scaled on its own.
ttm::CMatrix RectMatrix(const CDoubleRect& from, const CDoubleRect& to) {
    CMatrixStack stack;
    stack.Push(ttm::CMatrix::TranslationXY(to.x + to.width * 0.5, to.y + to.height * 0.5));
    stack.Push(
        ttm::CMatrix::Scale(AxisScale(to.width, from.width), AxisScale(to.height, from.height)));
    stack.Push(
        ttm::CMatrix::TranslationXY(-(from.x + from.width * 0.5), -(from.y + from.height * 0.5)));
    return stack.GetCurrent();
}

// Each area name of the theme item's hot spots with the matrix from its rectangle onto the
// project item's hot spot at the same position; a later area of the same name wins.
std::map<wxString, ttm::CMatrix> PairHotspots(const CSheetItemFormat& theme,
                                              const CSheetItemFormat& project) {
    std::vector<CHotspotArea> themeAreas;
    std::vector<CHotspotArea> projectAreas;
    theme.GetHotspotAreas(themeAreas);
    project.GetHotspotAreas(projectAreas);
    std::map<wxString, ttm::CMatrix> pairs;
    const std::size_t count = std::min(themeAreas.size(), projectAreas.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (themeAreas[i].name.empty()) continue;
        pairs[themeAreas[i].name] = RectMatrix(themeAreas[i].rect, projectAreas[i].rect);
    }
    return pairs;
}

// A theme element the user moved or restyled: it stays, no longer the theme's.
bool IsChangedThemeElement(const CGraphicElement& element) {
    return element.HasTag(ThemeTag) && element.IsModified() && !element.IsEmpty() &&
           !element.GetContentId().StartsWith(wxS("$"));
}

}  // namespace

bool StaysUnderNewTheme(const CGraphicElement& element) {
    return IsChangedThemeElement(element) ||
           (!element.HasTag(ThemeTag) && !element.HasTag(BackgroundTag));
}

bool ApplyThemeItem(CItem& projectItem, const CThemeItem& themeItem, const CContent& content) {
    projectItem.SetTheme(nullptr);
    const tolv::P<CGraphicDocument> design = projectItem.GetGraphicDocument();
    {
        CUpdateScope update(*design);

        std::vector<tolv::P<CGraphicElement>> changed;
        for (std::int32_t i = 0; i < design->GetCount(); ++i) {
            const tolv::P<CGraphicElement> element = design->GetElement(i);
            if (IsChangedThemeElement(*element)) changed.push_back(element);
        }
        design->RemoveTagged(ThemeTag);
        design->RemoveTagged(BackgroundTag);

        const tolv::P<CGraphicDocument> source = themeItem.GetGraphicDocument();
        const tolv::P<CGraphicDocument> fresh = CGraphicDocument::NewInstance();
        fresh->CopyFrom(*source);
        fresh->SetContentBox(source->GetContentBox());
        for (std::int32_t i = 0; i < fresh->GetCount(); ++i) {
            const tolv::P<CGraphicElement> element = fresh->GetElement(i);
            element->SetTag(ThemeTag);
            element->SetModified(false);
            if (!element->IsEmpty()) TranslateMarkedElement(*element);
        }

        const ttm::CMatrix whole = RectMatrix(fresh->GetContentBox(), design->GetContentBox());
        const tolv::P<CSheetItemFormat> themeFormat = themeItem.GetFormat();
        const tolv::P<CSheetItemFormat> projectFormat = projectItem.GetFormat();
        const std::map<wxString, ttm::CMatrix> pairs =
            themeFormat && projectFormat ? PairHotspots(*themeFormat, *projectFormat)
                                         : std::map<wxString, ttm::CMatrix>();
        for (std::int32_t i = 0; i < fresh->GetCount(); ++i) {
            const tolv::P<CGraphicElement> element = fresh->GetElement(i);
            const ttm::CMatrix* matrix = &whole;
            for (const wxString& tag : element->GetTags()) {
                const auto pair = pairs.find(tag);
                if (pair == pairs.end()) continue;
                matrix = &pair->second;
                break;
            }
            element->Transform(*matrix);
        }

        fresh->AddAll(*design);
        for (const tolv::P<CGraphicElement>& element : changed) {
            element->SetModified(false);
            element->SetContentId(wxString());
            element->ClearTag(ThemeTag);
            fresh->Add(element);
        }
        design->DetachAll();
        design->AddAll(*fresh);
        // The new design must not keep the elements listened to by the scratch container.
        fresh->DetachAll();
    }

    UpdateColumnsForContent(projectItem, content);
    FillElementsFromContent(projectItem, content);
    return true;
}

bool ApplyThemeToItem(const CContent& content, const CThemeItem& themeItem, CItem& projectItem,
                      const tolv::P<CTheme>& theme) {
    if (!ApplyThemeItem(projectItem, themeItem, content)) return false;
    projectItem.SetTheme(theme);
    return true;
}

}  // namespace jek
