// The record every draw operation receives: where to draw, through which matrix, what is
// visible, and for whom.
#pragma once

#include <cstdint>

#include "model/Geometry.h"
#include "model/Matrix.h"

class wxDC;

namespace jek {

struct CDrawContext {
    CDrawContext() = default;
    // A context for another device context that draws like the parent: the parent's matrix,
    // rectangles, flag and mode, with the given owning view.
    CDrawContext(wxDC* deviceContext, const CDrawContext& parent, void* owningView);

    wxDC* dc = nullptr;
    // Document to device.
    ttm::CMatrix matrix;
    CDoubleRect deviceRect;
    CDoubleRect viewRect;
    // In document units.
    CDoubleRect clipRect;
    // Set by the printout.
    std::uint8_t flag = 0;
    // 0 the canvas view, 1 and 2 the editing views, 3 the print preview, 4 the printout, 5 the
    // table editor's control. Editing decorations are drawn only in modes 1 and 2.
    std::int32_t mode = 0;
    // The view that owns the drawing; caches of rendered images are kept per view.
    void* view = nullptr;
    // The dots per inch the drawing is made for; 0 for the device context's own, as on screen.
    // Printing sets the printer's: its device contexts report the screen's 96, and widths in
    // millimetres and sizes given in the editor's pixels must come out at their size on paper.
    double resolution = 0;
};

}  // namespace jek
