/*
 * Supplies what the controllers of a mouse drag share: the press they start from, neutral answers
 * for guides, cursor and hint, and the drawing of snap matches. A derived controller overrides the
 * answers it has something to say about.
 */
#include "editor/DragController.h"

#include "model/GraphicControl.h"
#include "wxutil/Placeholders.h"
#include "wxutil/SkinServices.h"
#include "wxutil/WxString.h"

namespace jek {

CDragController::CDragController(const tolv::P<CDragInfos>& infos, std::int32_t startX,
                                 std::int32_t startY, const ttm::CMatrix& startTransform)
    // A controller made without drag infos drags nothing rather than failing later.
    : m_infos(infos ? infos : CDragInfos::NewInstance()),
      m_startX(startX),
      m_startY(startY),
      m_startTransform(startTransform) {}

CDragController::~CDragController() = default;

void CDragController::DrawGuides(const CDrawContext&) {}

int CDragController::GetCursor() const {
    return -1;
}

wxString CDragController::GetHint() const {
    return wxString();
}

wxString DragHintEntry(const char* key, const char* defaultText, const wxString& placeholder,
                       const wxString& image) {
    return SubstKey(TranslateToWx(key, defaultText), placeholder, SkinImageMarkup(image));
}

void DrawDragResults(const CDragResults& results, const CDrawContext& context, bool linesOnTop) {
    for (const tolv::P<CDragResult>& result : results) {
        result->Draw(context);
        result->DrawElementFrame(context);
    }
    if (!linesOnTop) return;
    for (const tolv::P<CDragResult>& result : results) result->Draw(context);
}

tolv::P<CDragController> CreateDragController(CGraphicControl& control,
                                              const tolv::P<CDragInfos>& infos, std::int32_t startX,
                                              std::int32_t startY,
                                              const ttm::CMatrix& startTransform) {
    // Starts out null, and that is what the caller gets when the control leaves it untouched.
    tolv::P<CDragController> controller;
    control.CreateDragController(infos, startX, startY, startTransform, controller);
    return controller;
}

}  // namespace jek
