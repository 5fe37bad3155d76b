// The record every draw operation receives: where to draw, through which matrix, what is
// visible, and for whom.
#pragma once

#include <cstdint>

#include "model/Geometry.h"
#include "model/Matrix.h"

class wxDC;

namespace jek {

class CSharedEffectDC;

// Whom a drawing is for. The values are what the draw context's mode word has always carried.
enum DrawMode : std::int32_t {
    DrawModeCanvas = 0,
    // The design editor's view; the elements draw their editing decorations.
    DrawModeEditing = 1,
    // The editing view switched to its other look (the theme editor's); decorations as in 1.
    DrawModeEditingAlternate = 2,
    DrawModePrintPreview = 3,
    DrawModePrintout = 4,
    // The table editor's control: the table draws its editing form.
    DrawModeTableControl = 5,
};

// The draw context's flag byte: set for paper, where smoothness counts over speed.
enum DrawFlag : std::uint8_t {
    DrawFlagScreen = 0,
    DrawFlagPrint = 1,
};

// Whether elements draw their editing decorations (placeholders, outlines, hover frames).
inline bool DrawsEditingDecorations(std::int32_t mode) {
    return mode == DrawModeEditing || mode == DrawModeEditingAlternate;
}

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
    // A DrawFlag, set by the printout.
    std::uint8_t flag = DrawFlagScreen;
    // A DrawMode.
    std::int32_t mode = DrawModeCanvas;
    // The view that owns the drawing; caches of rendered images are kept per view.
    void* view = nullptr;
    // The dots per inch the drawing is made for; 0 for the device context's own, as on screen.
    // Printing sets the printer's: its device contexts report the screen's 96, and widths in
    // millimetres and sizes given in the editor's pixels must come out at their size on paper.
    double resolution = 0;
    // The effect context the paint that owns dc lends its text-drawing elements; null where each
    // makes its own (SharedEffectDC.h).
    CSharedEffectDC* sharedEffect = nullptr;
};

}  // namespace jek
