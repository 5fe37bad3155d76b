// A chain of transforms composed one after the other. Pushing M1, M2, M3 leaves M1 x M2 x M3
// current, so the transform pushed last is the innermost (applied to a point first) and the one
// pushed first, usually document to window, the outermost.
#pragma once

#include <deque>

#include "model/Matrix.h"

namespace jek {

class CMatrixStack {
public:
    // The identity is current, nothing is saved.
    CMatrixStack() = default;

    // Saves the current matrix and makes current x matrix current.
    void Push(const ttm::CMatrix& matrix);
    // Drops every saved matrix and makes the identity current.
    void Reset();

    const ttm::CMatrix& GetCurrent() const { return m_current; }
    // How many matrices are saved.
    std::size_t GetDepth() const { return m_saved.size(); }

private:
    ttm::CMatrix m_current;
    std::deque<ttm::CMatrix> m_saved;
};

}  // namespace jek
