/*
 * Runs operations and keeps those that succeed in one list, with an index separating what can be
 * undone from what can be redone. Add, Undo and Redo move that index, and the saved mark is a
 * second index into the same list, so whatever shortens or shifts the list must adjust the mark as
 * well.
 */
#include "editor/OperationHistory.h"

#include "foundation/core/Exception.h"
#include "foundation/core/String.h"

namespace jek {

COperationHistory::COperationHistory() = default;

COperationHistory::~COperationHistory() = default;

tolv::P<COperationHistory> COperationHistory::NewInstance() {
    return tolv::newObject<COperationHistory>();
}

bool COperationHistory::Add(const tolv::P<COperation>& operation,
                            const std::function<void()>& check) {
    if (!operation) {
        throw tolv::CInvalidArgError(tolv::String("operation"),
                                     tolv::String("COperationHistory::Add"));
    }
    // Do runs before the list is touched, so a failure costs the user no redo entries.
    if (!operation->Do()) return false;
    if (check) {
        try {
            check();
        } catch (...) {
            operation->Undo();
            throw;
        }
    }
    while (m_current < GetCount() - 1) m_operations.pop_back();
    // The saved state was in the redo list just dropped.
    if (m_saved && *m_saved > m_current) m_saved.reset();
    // Trimmed before the append, so limit + 1 entries stay.
    while (GetCount() > m_limit) {
        // With a limit of 2 and three entries held, one goes here and the append brings the count
        // back to three. A mark of 0 becomes -1, the state before the oldest entry left; a mark of
        // -1 becomes empty.
        m_operations.pop_front();
        // Every index moves down by one; the state before the dropped operation is gone.
        if (m_saved)
            m_saved = *m_saved > -1 ? std::optional<std::int32_t>(*m_saved - 1) : std::nullopt;
    }
    // The count before the append is the new entry's index, which also makes up for the shift
    // caused by trimming.
    m_current = GetCount();
    m_operations.push_back(operation);
    return true;
}

tolv::P<COperation> COperationHistory::GetCurrent() const {
    if (m_current < 0) return nullptr;
    return m_operations[static_cast<std::size_t>(m_current)];
}

tolv::P<COperation> COperationHistory::GetNext() const {
    if (m_current >= GetCount() - 1) return nullptr;
    return m_operations[static_cast<std::size_t>(m_current + 1)];
}

void COperationHistory::Clear() {
    // IsModified compares with the current index, so it must be asked before that index is reset.
    m_saved = IsModified() ? std::nullopt : std::optional<std::int32_t>(-1);
    m_current = -1;
    m_operations.clear();
}

bool COperationHistory::Undo() {
    const tolv::P<COperation> operation = GetCurrent();
    if (!operation) return false;
    // The local reference holds the operation while the index moves; if its Undo throws, the
    // operation already counts as the next to redo.
    --m_current;
    operation->Undo();
    return true;
}

bool COperationHistory::Redo() {
    const tolv::P<COperation> operation = GetNext();
    if (!operation) return false;
    // Raised only once Do succeeded: a failed or throwing redo leaves the operation next.
    if (!operation->Do()) return false;
    ++m_current;
    return true;
}

void COperationHistory::MarkSaved() {
    m_saved = m_current;
}

bool COperationHistory::IsModified() const {
    // An empty mark differs from every index, including -1, so a lost saved state reads as
    // modified.
    return m_saved != m_current;
}

tolv::P<COperation> COperationHistory::GetOperation(std::int32_t index) const {
    if (index < 0 || index >= GetCount()) {
        throw tolv::CInvalidArgError(tolv::String("index"),
                                     tolv::String("COperationHistory::GetOperation"));
    }
    return m_operations[static_cast<std::size_t>(index)];
}

}  // namespace jek
