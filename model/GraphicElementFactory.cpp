// The element factory by type number. Each kind joins it with its own NewInstance; the numbers
// that name no kind of element (the graphic base, handles) have none.

#include "model/GraphicArrow.h"
#include "model/GraphicCircle.h"
#include "model/GraphicDimension.h"
#include "model/GraphicElement.h"
#include "model/GraphicImage.h"
#include "model/GraphicLine.h"
#include "model/GraphicPaper.h"
#include "model/GraphicRectangle.h"
#include "model/GraphicTable.h"
#include "model/GraphicText.h"
#include "model/GraphicTextCircle.h"
#include "wxutil/WXError.h"

namespace jek {

// Makes a fresh object of the class that belongs to the number. The number should be the one the
// class returns from GetType, as with GraphicTypeImage and CGraphicImage, or an element stored by
// its type would come back as another kind. A new kind needs a case here and a NewInstance()
// without arguments of its own: the one inherited from this class takes a number and would not fit
// the call.
tolv::P<CGraphicElement> CGraphicElement::NewInstance(std::int32_t type) {
    switch (type) {
        case GraphicTypePaper:
            return CGraphicPaper::Create();
        case GraphicTypeLine:
            return CGraphicLine::NewInstance();
        case GraphicTypeCircle:
            return CGraphicCircle::NewInstance();
        case GraphicTypeRectangle:
            return CGraphicRectangle::NewInstance();
        case GraphicTypeImage:
            return CGraphicImage::NewInstance();
        case GraphicTypeTable:
            return CGraphicTable::NewInstance();
        case GraphicTypeTableContent:
            return CGraphicTableContent::NewInstance();
        case GraphicTypeText:
            return CGraphicText::NewInstance();
        case GraphicTypeTextCircle:
            return CGraphicTextCircle::NewInstance();
        case GraphicTypeArrow:
            return CGraphicArrow::NewInstance();
        case GraphicTypeDimension:
            return CGraphicDimension::NewInstance();
        // An unknown number ends in an exception that carries it, not in a null pointer, so
        // callers have to be ready to catch.
        default:
            throw wxutil::CWXError(
                wxString::Format(wxS("CGraphicElement.NewInstance. Unknown type:%d"), type));
    }
}

}  // namespace jek
