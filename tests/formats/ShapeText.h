// The shapes of a container as short texts, so that tests compare whole drawings in one table:
// "rect x y w h pen brush", "line x1 y1 x2 y2 pen", "circle cx cy d pen brush", "paper x y w h",
// "image x y w h" followed by the picture's pixel size "WxH".
// Pens read "black", "white", "none", "grey" (solid) or "dots" (dotted grey), brushes "none",
// "white", "black" or "r,g,b"; a line width in millimetres follows as "@w".
#pragma once

#include <wx/brush.h>
#include <wx/pen.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/GraphicCircle.h"
#include "model/GraphicContainer.h"
#include "model/GraphicImage.h"
#include "model/GraphicLine.h"
#include "model/GraphicPaper.h"
#include "model/GraphicRectangle.h"

namespace jek::testing {

inline std::string Number(double value) {
    char text[32];
    // Adding 0 turns a negative zero into 0.
    std::snprintf(text, sizeof text, "%g", value + 0.0);
    return text;
}

inline std::string PenText(const wxPen& pen) {
    if (!pen.IsOk() || pen.GetStyle() == wxPENSTYLE_TRANSPARENT) return "none";
    const wxColour c = pen.GetColour();
    if (c == *wxBLACK) return "black";
    if (c == *wxWHITE) return "white";
    if (c == wxColour(128, 128, 128)) return pen.GetStyle() == wxPENSTYLE_DOT ? "dots" : "grey";
    return "pen?";
}

inline std::string BrushText(const wxBrush& brush) {
    if (!brush.IsOk() || brush.GetStyle() == wxBRUSHSTYLE_TRANSPARENT) return "none";
    const wxColour c = brush.GetColour();
    if (c == *wxWHITE) return "white";
    if (c == *wxBLACK) return "black";
    return std::to_string(c.Red()) + "," + std::to_string(c.Green()) + "," +
           std::to_string(c.Blue());
}

inline std::string ShapeText(const CGraphicElement& element) {
    if (const auto* r = dynamic_cast<const CGraphicRectangle*>(&element)) {
        const CDoublePoint p = r->GetTopLeft();
        const CDoubleSize s = r->GetSize();
        return "rect " + Number(p.x) + " " + Number(p.y) + " " + Number(s.width) + " " +
               Number(s.height) + " " + PenText(r->GetPen()) + " " + BrushText(r->GetBrush());
    }
    if (const auto* l = dynamic_cast<const CGraphicLine*>(&element)) {
        const CEndPoints& e = l->GetPoints();
        std::string text = "line " + Number(e.x1) + " " + Number(e.y1) + " " + Number(e.x2) + " " +
                           Number(e.y2) + " " + PenText(l->GetPen());
        if (l->GetPenWidthMm() != 0) text += "@" + Number(l->GetPenWidthMm());
        return text;
    }
    if (const auto* c = dynamic_cast<const CGraphicCircle*>(&element)) {
        const CDoublePoint p = c->GetCenter();
        std::string text = "circle " + Number(p.x) + " " + Number(p.y) + " " +
                           Number(c->GetSize().width) + " " + PenText(c->GetPen()) + " " +
                           BrushText(c->GetBrush());
        if (c->GetPenWidthMm() != 0) text += "@" + Number(c->GetPenWidthMm());
        return text;
    }
    if (const auto* paper = dynamic_cast<const CGraphicPaper*>(&element)) {
        const CDoublePoint p = paper->GetTopLeft();
        const CDoubleSize s = paper->GetSize();
        return "paper " + Number(p.x) + " " + Number(p.y) + " " + Number(s.width) + " " +
               Number(s.height);
    }
    if (const auto* image = dynamic_cast<const CGraphicImage*>(&element)) {
        const CDoublePoint p = image->GetTopLeft();
        const CDoubleSize s = image->GetSize();
        const wxBitmap* bitmap = image->GetBitmap();
        return "image " + Number(p.x) + " " + Number(p.y) + " " + Number(s.width) + " " +
               Number(s.height) + " " +
               (bitmap
                    ? std::to_string(bitmap->GetWidth()) + "x" + std::to_string(bitmap->GetHeight())
                    : "none");
    }
    return "other";
}

inline std::vector<std::string> Shapes(const CGraphicContainer& container) {
    std::vector<std::string> texts;
    for (std::int32_t i = 0; i < container.GetCount(); ++i) {
        texts.push_back(ShapeText(*container.GetElement(i)));
    }
    return texts;
}

}  // namespace jek::testing
