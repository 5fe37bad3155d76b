// The undo and redo list of one editing view. Operations are kept oldest first; the current index
// names the one an undo reverts (-1 when there is none) and the entries after it are the redo
// list. A new operation drops the redo list, and the oldest entries go while more than the limit
// are held, so at most limit + 1 operations stay.
// The history also remembers which of its states the file holds (the saved mark), so that
// "modified" means "differs from the file" and an undo back to the saved state is no change.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "editor/Operation.h"
#include "model/DocumentHistory.h"

namespace jek {

class COperationHistory : public IDocumentHistory {
public:
    static constexpr std::int32_t DefaultLimit = 99999;

    COperationHistory();

    static tolv::P<COperationHistory> NewInstance();

    // Performs the operation and records it only when its Do answers true; returns that answer.
    // A false answer or an exception leaves the list, the redo list and the index as they were.
    // The check, when given, looks at what the operation made before it is recorded: an
    // exception of the check undoes the operation and passes on, nothing recorded.
    bool Add(const tolv::P<COperation>& operation, const std::function<void()>& check = {});
    // The operation an undo reverts, or null.
    tolv::P<COperation> GetCurrent() const;
    // The operation a redo performs, or null.
    tolv::P<COperation> GetNext() const;
    // Forgets every operation; nothing can be undone or redone. The document stays modified when
    // it was: the saved state can then no longer be reached.
    void Clear();

    // Makes the operation before the current one current, then reverts the one that was current.
    // False when there is nothing to undo.
    bool Undo();
    // Performs the next operation again and makes it current. False when there is none or when its
    // Do answers false: the index then stays, so the operation is still next in line and no later
    // undo reverts what is not done.
    bool Redo();

    std::int32_t GetCount() const { return static_cast<std::int32_t>(m_operations.size()); }
    std::int32_t GetCurrentIndex() const { return m_current; }
    // An index out of range is tolv::CInvalidArgError.
    tolv::P<COperation> GetOperation(std::int32_t index) const;

    // The current index becomes the saved mark. A new history's mark is its empty state.
    void MarkSaved() override;
    // True unless the current index is the saved mark. Once an Add dropped the saved state with
    // the redo list, or the trimming or Clear dropped it, every state is modified until the
    // next MarkSaved.
    bool IsModified() const override;

protected:
    ~COperationHistory() override;

private:
    // A deque: the oldest entry goes in constant time once the list is full.
    std::deque<tolv::P<COperation>> m_operations;
    std::int32_t m_current = -1;
    std::int32_t m_limit = DefaultLimit;
    // The index the file was saved at; none once that state is gone from the list.
    std::optional<std::int32_t> m_saved = -1;
};

}  // namespace jek
