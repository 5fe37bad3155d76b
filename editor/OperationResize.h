// Changes the size of every element it holds by one difference: either the element's own size
// before rotation, or its extent along the page's axes, so that a turned element grows along the
// axis the user sees.
#pragma once

#include <cstdint>

#include "editor/Operation.h"
#include "model/Geometry.h"

namespace jek {

class COperationResize : public COperation {
public:
    // The size before rotation (CGraphicBase::GetSize).
    static constexpr std::int32_t ModeOwnSize = 0;
    // The rotated extent (CGraphicBase::GetRotatedSize).
    static constexpr std::int32_t ModeRotatedExtent = 1;

    COperationResize(const tolv::P<CGraphicContainer>& target, const wxString& name,
                     std::int32_t mode);

    static tolv::P<COperationResize> NewInstance(const tolv::P<CGraphicContainer>& target,
                                                 const wxString& name, std::int32_t mode);
    static tolv::P<COperationResize> NewInstance(const tolv::P<CGraphicContainer>& target,
                                                 std::int32_t mode);

    // In millimetres; (0, 0) until the maker sets it.
    void SetDifference(double width, double height) { m_difference = {width, height}; }
    CDoubleSize GetDifference() const { return m_difference; }
    std::int32_t GetMode() const { return m_mode; }

    // Adds the difference to every element's size in the mode (another mode changes nothing);
    // false, changing nothing, without elements.
    bool Do() override;
    void Undo() override;

protected:
    ~COperationResize() override;

private:
    void ResizeBy(double width, double height);

    CDoubleSize m_difference;
    std::int32_t m_mode;
};

}  // namespace jek
