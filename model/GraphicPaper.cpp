#include "model/GraphicPaper.h"

namespace jek {

CGraphicPaper::CGraphicPaper() {
    SetFlags(GetFlags() & ~(GraphicFoundByMouse | GraphicSelectable));
}

CGraphicPaper::~CGraphicPaper() = default;

GraphicType CGraphicPaper::GetType() const {
    return GraphicTypePaper;
}

tolv::P<CGraphicPaper> CGraphicPaper::Create() {
    return tolv::newObject<CGraphicPaper>();
}

}  // namespace jek
