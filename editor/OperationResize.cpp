/*
 * Grows or shrinks a list of elements by a stored width and height difference. Do and Undo share
 * ResizeBy with opposite signs, and the mode given at construction decides which size is read and
 * written back.
 */
#include "editor/OperationResize.h"

#include "model/GraphicElement.h"

namespace jek {

COperationResize::COperationResize(const tolv::P<CGraphicContainer>& target, const wxString& name,
                                   std::int32_t mode)
    : COperation(target, name), m_mode(mode) {}

COperationResize::~COperationResize() = default;

tolv::P<COperationResize> COperationResize::NewInstance(const tolv::P<CGraphicContainer>& target,
                                                        const wxString& name, std::int32_t mode) {
    return tolv::newObject<COperationResize>(target, name, mode);
}

tolv::P<COperationResize> COperationResize::NewInstance(const tolv::P<CGraphicContainer>& target,
                                                        std::int32_t mode) {
    return NewInstance(target, wxString(), mode);
}

bool COperationResize::Do() {
    // An empty list counts as failure, so a stack holding this child rolls back.
    if (GetElements().empty()) return false;
    ResizeBy(m_difference.width, m_difference.height);
    return true;
}

void COperationResize::Undo() {
    ResizeBy(-m_difference.width, -m_difference.height);
}

void COperationResize::ResizeBy(double width, double height) {
    for (const tolv::P<CGraphicElement>& element : GetElements()) {
        if (m_mode == ModeOwnSize) {
            // A difference of (4, -1) turns an own size of 20 by 10 into 24 by 9.
            const CDoubleSize size = element->GetSize();
            element->SetSize({size.width + width, size.height + height});
        } else if (m_mode == ModeRotatedExtent) {
            // The sum is an extent along the page's axes too, so it goes to SetBoundingSize and
            // not to SetSize.
            const CDoubleSize extent = element->GetRotatedSize();
            element->SetBoundingSize(extent.width + width, extent.height + height);
        }
    }
}

}  // namespace jek
