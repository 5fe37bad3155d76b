// A container whose visible elements describe where a page may show: drawn at device size, what
// they paint white is shown and everything else hidden.
#pragma once

#include "model/GraphicContainer.h"

namespace jek {

class CGraphicDocumentMask : public CGraphicContainer {
public:
    CGraphicDocumentMask();

    // An empty one.
    static tolv::P<CGraphicDocumentMask> NewInstance();

protected:
    ~CGraphicDocumentMask() override;
};

}  // namespace jek
