// Fitting a theme's design onto a project item: the theme's elements that belong to a named area
// of the item (background, back, spine, front, the folds and body of a jewel case back) follow
// that area, all others stretch with the whole item. The user's own elements stay above the new
// design, and theme elements the user changed stay, untagged, on top. Then the design's texts and
// tables are translated and filled from the content.
#pragma once

#include "foundation/core/Object.h"

namespace jek {

class CContent;
class CGraphicElement;
class CItem;
class CTheme;
class CThemeItem;

// Whether the element of a project item's design stays when a theme item is applied to it: the
// user's own elements (tagged neither "theme" nor "background") and the theme's elements that the
// user changed (ApplyThemeItem keeps these without their content id).
bool StaysUnderNewTheme(const CGraphicElement& element);

// The theme item should be of the project item's type and folded flag: hot spots pair by
// position, as far as both lists go. The project item forgets its theme. Always true.
bool ApplyThemeItem(CItem& projectItem, const CThemeItem& themeItem, const CContent& content);
// ApplyThemeItem, and the project item's theme becomes the given one.
bool ApplyThemeToItem(const CContent& content, const CThemeItem& themeItem, CItem& projectItem,
                      const tolv::P<CTheme>& theme);

}  // namespace jek
