// What a wizard page asks of the wizard that hosts it: the project it edits, the mark that the
// project changed, and the help; the content page and the disc dialogs also ask it for a disc
// and for an outside source of a content.
#pragma once

#include <wx/string.h>

#include "foundation/core/Object.h"
#include "media/disc/FerrokDisc.h"

namespace jek {

class CFerrok;
class CProject;
class IContentProvider;

class IWizardHost {
public:
    // The project the pages edit, or null when the host has none.
    virtual CProject* GetProject() = 0;
    // Marks the hosted project as changed (or not).
    virtual void SetChanged(bool changed) = 0;
    // A design's own history reached or left the state it was saved in. A host whose project
    // asks its designs whether they need saving shows its changed mark anew, so that an edit
    // undone back to the saved state leaves the project unchanged; any other host takes it as
    // a change.
    virtual void DesignSavedStateChanged() { SetChanged(true); }
    // Shows that topic of the program's help.
    virtual void ShowHelp(const wxString& topic) = 0;
    // Lets the user choose one of the drive source's drives and waits for a disc in it; the
    // opened disc, or none when the user gave up. A host without drives answers none.
    virtual tolv::P<CFerrokDisc> PromptInsertDisc(CFerrok& /*drives*/) { return {}; }
    // The outside source of a whole disc content, or none (the host keeps it).
    virtual IContentProvider* GetContentProvider() { return nullptr; }

protected:
    ~IWizardHost() = default;
};

}  // namespace jek
