// What the owner of a document asks of the history that records the document's edits: whether
// the document differs from what was last saved, and the mark that it was just saved. The
// history is the editor's (its operations belong to the editor); the document holds it through
// this interface, so that a project can ask every design it saves without knowing the editor.
#pragma once

#include "foundation/core/Object.h"

namespace jek {

class IDocumentHistory : public tolv::CObject {
public:
    // True while the edits differ from the state last marked saved, also when that state can no
    // longer be reached by undo or redo.
    virtual bool IsModified() const = 0;
    // The current state is what the file now holds.
    virtual void MarkSaved() = 0;
};

}  // namespace jek
