/*
 * Composes transforms by multiplying onto the current matrix, saving each earlier product until a
 * reset.
 */
#include "model/MatrixStack.h"

namespace jek {

void CMatrixStack::Push(const ttm::CMatrix& matrix) {
    m_saved.push_back(m_current);
    m_current = ttm::CMatrix::Multiply(m_saved.back(), matrix);
}

void CMatrixStack::Reset() {
    m_saved.clear();
    m_current = ttm::CMatrix();
}

}  // namespace jek
