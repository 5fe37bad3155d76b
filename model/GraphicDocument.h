// The elements of one designed page: a sheet item of a project or a theme, a pasted clipboard
// document, a printed page.
#pragma once

#include "model/DocumentHistory.h"
#include "model/GraphicContainer.h"

namespace jek {

class CGraphicDocument : public CGraphicContainer {
public:
    CGraphicDocument();

    // An empty one.
    static tolv::P<CGraphicDocument> NewInstance();

    // The history of the editor that edits this document, null while none has; neither copied
    // nor saved with the document.
    const tolv::P<IDocumentHistory>& GetHistory() const { return m_history; }
    void SetHistory(const tolv::P<IDocumentHistory>& history) { m_history = history; }
    // Whether the history has edits that were not saved; false without a history.
    bool IsModified() const { return m_history && m_history->IsModified(); }

protected:
    ~CGraphicDocument() override;

private:
    tolv::P<IDocumentHistory> m_history;
};

}  // namespace jek
