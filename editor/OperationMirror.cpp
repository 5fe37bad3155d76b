/*
 * Writes a requested state, or its opposite, into two flags of a list of elements. SetValue stores
 * one request per flag; Do and Undo both run Apply, and the bool they pass decides whether the
 * request or its opposite is written.
 */
#include "editor/OperationMirror.h"

#include "foundation/core/Exception.h"
#include "foundation/core/String.h"
#include "model/GraphicElement.h"

namespace jek {

namespace {

// m_values has two slots and is indexed directly by the flag, so both accessors pass this check
// before they touch the array.
void CheckMirrorIndex(int flagIndex, const char* method) {
    if (flagIndex != FlagMirrorX && flagIndex != FlagMirrorY)
        throw tolv::CInvalidArgError(tolv::String("flagIndex"), tolv::String(method));
}

}  // namespace

COperationMirror::COperationMirror(const tolv::P<CGraphicContainer>& target, const wxString& name)
    : COperation(target, name) {}

COperationMirror::~COperationMirror() = default;

tolv::P<COperationMirror> COperationMirror::NewInstance(const tolv::P<CGraphicContainer>& target,
                                                        const wxString& name) {
    return tolv::newObject<COperationMirror>(target, name);
}

void COperationMirror::SetValue(int flagIndex, std::int32_t value) {
    CheckMirrorIndex(flagIndex, "COperationMirror::SetValue");
    m_values[flagIndex] = value;
}

std::int32_t COperationMirror::GetValue(int flagIndex) const {
    CheckMirrorIndex(flagIndex, "COperationMirror::GetValue");
    return m_values[flagIndex];
}

bool COperationMirror::Do() {
    Apply(false);
    return true;
}

void COperationMirror::Undo() {
    Apply(true);
}

void COperationMirror::Apply(bool opposite) {
    for (const int index : {FlagMirrorX, FlagMirrorY}) {
        const std::int32_t value = m_values[index];
        if (value < 0) continue;
        // With value 1, Do writes 1 and Undo writes 0; with value 0, Do writes 0 and Undo writes
        // 1.
        const bool set = (value == 1) != opposite;
        for (const tolv::P<CGraphicElement>& element : GetElements()) {
            element->SetFlag(index, set ? 1 : 0);
        }
    }
}

}  // namespace jek
