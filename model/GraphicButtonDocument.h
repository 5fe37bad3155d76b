// Clickable controls that show a whole graphic container in miniature outline, with an optional
// label on top. They react only where the container has an element, so a click between two of
// its elements is no hit. The swap button also carries two objects for the page that made it.
#pragma once

#include <wx/string.h>

#include <cstdint>

#include "model/GraphicContainer.h"
#include "model/GraphicControl.h"

namespace jek {

class CGraphicButtonDocument : public CGraphicControl {
public:
    // No document, empty label; the behaviour bits 0xC1: found by the mouse, a command button
    // with a context-menu entry.
    CGraphicButtonDocument();

    // Draws the document's elements as outlines in skin colour 6 (7 while hovered) and the label
    // centred over them; nothing without a document.
    void Paint(const CDrawContext& context) override;
    // The hand.
    int GetCursor() const override;
    // Whether the window pixel, mapped into the document, hits one of its elements.
    bool HitTest(std::int32_t x, std::int32_t y, const CDrawContext& context) override;

    // Holds the container and, when it is not null, takes the size of its bounding box. The
    // centre is the maker's to set.
    void SetDocument(const tolv::P<CGraphicContainer>& document);
    tolv::P<CGraphicContainer> GetDocument() const { return m_document; }
    const wxString& GetLabel() const { return m_label; }
    void SetLabel(const wxString& label) { m_label = label; }

    // The matrix that places the document's bounding box centred on the button at the
    // document's own scale, seen through the view's matrix. The box must be up to date.
    ttm::CMatrix PreviewMatrix(const ttm::CMatrix& view);

protected:
    ~CGraphicButtonDocument() override;

private:
    wxString m_label;
    tolv::P<CGraphicContainer> m_document;
};

// A document button that holds two objects for the page that made it; they play no part in
// drawing or hit testing.
class CGraphicButtonSwap : public CGraphicButtonDocument {
public:
    CGraphicButtonSwap();
    // Without documents.
    static tolv::P<CGraphicButtonSwap> NewInstance();

    tolv::P<tolv::IBase> GetFirstDocument() const { return m_first; }
    tolv::P<tolv::IBase> GetSecondDocument() const { return m_second; }
    void SetFirstDocument(const tolv::P<tolv::IBase>& first) { m_first = first; }
    void SetSecondDocument(const tolv::P<tolv::IBase>& second) { m_second = second; }

protected:
    ~CGraphicButtonSwap() override;

private:
    tolv::P<tolv::IBase> m_first;
    tolv::P<tolv::IBase> m_second;
};

}  // namespace jek
