// What a wizard page asks of the wizard that hosts it: the project it edits, the mark that the
// project changed, and the help. The main window's pages ask more of theirs (pages/ProjectHost.h).
#pragma once

#include <wx/string.h>

namespace jek {

class CProject;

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

protected:
    ~IWizardHost() = default;
};

}  // namespace jek
