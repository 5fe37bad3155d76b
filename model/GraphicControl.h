// The base of the graphics that exist only in the editing views and are never stored: the
// handles around a selection and the document buttons and hot spots that pages place on a
// canvas. A control is hit-tested in window pixels, may start a drag, carries the index that
// identifies it to the page that made it, and a label for its context-menu entry.
#pragma once

#include <wx/string.h>

#include <cstdint>

#include "model/GraphicBase.h"

namespace jek {

class CDragController;
class CDragInfos;

class CGraphicControl : public CGraphicBase {
public:
    CGraphicControl();

    // The hint text (the tooltip), empty or not.
    wxString GetHint() const override;

    // Whether the window pixel lies in the bounding rectangle, mapped back through the
    // context's matrix (left and top edges inclusive). The matrix is inverted on every call;
    // ttm::CNotInvertable reaches the caller.
    virtual bool HitTest(std::int32_t x, std::int32_t y, const CDrawContext& context);
    // The command or page number the control stands for.
    virtual std::int32_t GetIndex() const;
    virtual void SetHint(const wxString& hint);
    // Stores in `controller` the controller of a drag that a press on the control starts, over
    // the drag infos, the press in window pixels and the view's document-to-window matrix at the
    // press. A plain control makes none and leaves `controller` as it is (callers pass it empty).
    // The reference is an out parameter so that the model needs no drag type's definition.
    virtual void CreateDragController(const tolv::P<CDragInfos>& infos, std::int32_t startX,
                                      std::int32_t startY, const ttm::CMatrix& startTransform,
                                      tolv::P<CDragController>& controller);

    void SetIndex(std::int32_t index) { m_index = index; }
    const wxString& GetLabelText() const { return m_labelText; }
    void SetLabelText(const wxString& text) { m_labelText = text; }

protected:
    ~CGraphicControl() override;

private:
    std::int32_t m_index = 0;
    wxString m_labelText;
    wxString m_hint;
};

}  // namespace jek
