// Turns every element it holds by one angle; only made as a child of a stack.
#pragma once

#include "editor/Operation.h"

namespace jek {

class COperationRotate : public COperation {
public:
    COperationRotate(const tolv::P<CGraphicContainer>& target, const wxString& name, double angle);

    static tolv::P<COperationRotate> NewInstance(const tolv::P<CGraphicContainer>& target,
                                                 const wxString& name, double angle);

    double GetAngle() const { return m_angle; }

    // Adds the angle to every rotation, which the element brings back within a turn; the undo
    // subtracts it again, so a rotation may come back as its equivalent of the other sign.
    bool Do() override;
    void Undo() override;

protected:
    ~COperationRotate() override;

private:
    void RotateBy(double angle);

    double m_angle;
};

}  // namespace jek
