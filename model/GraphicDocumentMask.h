// A container whose visible elements describe where a page may show: drawn at device size, what
// they paint white is shown and everything else hidden. The drawing is kept as a bitmap with a
// mask until an element changes or the view moves or changes size.
#pragma once

#include <wx/bitmap.h>

#include <memory>

#include "model/DrawContext.h"
#include "model/Geometry.h"
#include "model/GraphicContainer.h"

namespace jek {

class CGraphicDocumentMask : public CGraphicContainer {
public:
    CGraphicDocumentMask();

    // An empty one.
    static tolv::P<CGraphicDocumentMask> NewInstance();

    // Drops the kept bitmap; the bounding box goes stale as in any container.
    void OnGraphicChanged(CGraphicBase* graphic) override;

    // The bitmap of the device rectangle's size whose mask shows what the elements paint pure
    // white, made again when the size changes or the mapped bounding box moves by 0.1 pixel or
    // more. The mask keeps it until the next rebuild or change. Null for a device rectangle
    // without a whole pixel.
    wxBitmap* GetMaskBitmap(const CDrawContext& context);

protected:
    ~CGraphicDocumentMask() override;

private:
    std::unique_ptr<wxBitmap> m_cachedBitmap;
    // The mapped bounding box, in device pixels, when the bitmap was made.
    CDoubleRect m_cachedRect;
};

// Paints the container on the context's device context, limited to the mask's shown area; a
// null or empty mask limits nothing. The device context must be one whose pixels can be read
// (a memory device context, as the views' back buffers are).
void PaintMasked(CGraphicDocumentMask* mask, const CDrawContext& context,
                 CGraphicContainer& container);

}  // namespace jek
