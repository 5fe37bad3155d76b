// Moves every element it holds by one offset; the move drag and the rotate, flip and arrange
// commands are built of it.
#pragma once

#include "editor/Operation.h"
#include "model/Geometry.h"

namespace jek {

class COperationMove : public COperation {
public:
    COperationMove(const tolv::P<CGraphicContainer>& target, const wxString& name);

    static tolv::P<COperationMove> NewInstance(const tolv::P<CGraphicContainer>& target,
                                               const wxString& name);
    static tolv::P<COperationMove> NewInstance(const tolv::P<CGraphicContainer>& target);

    // In millimetres; (0, 0) until the maker sets it.
    void SetOffset(double x, double y) { m_offset = {x, y}; }
    CDoublePoint GetOffset() const { return m_offset; }

    // Adds the offset to every centre; false, changing nothing, without elements.
    bool Do() override;
    void Undo() override;

protected:
    ~COperationMove() override;

private:
    void MoveBy(double x, double y);

    CDoublePoint m_offset;
};

}  // namespace jek
