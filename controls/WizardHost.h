// What a wizard page asks of the wizard that hosts it: the project it edits, the mark that the
// project changed, and the help.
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
    // Shows that topic of the program's help.
    virtual void ShowHelp(const wxString& topic) = 0;

protected:
    ~IWizardHost() = default;
};

}  // namespace jek
