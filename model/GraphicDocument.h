// The elements of one designed page: a sheet item of a project or a theme, a pasted clipboard
// document, a printed page.
#pragma once

#include "model/GraphicContainer.h"

namespace jek {

class CGraphicDocument : public CGraphicContainer {
public:
    CGraphicDocument();

    // An empty one.
    static tolv::P<CGraphicDocument> NewInstance();

protected:
    ~CGraphicDocument() override;
};

}  // namespace jek
