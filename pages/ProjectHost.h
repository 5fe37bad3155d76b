// What the main window's pages ask of the window that hosts them beyond what any wizard page
// asks: a disc from one of the drives, an outside source of a whole disc content, and the
// project commands the what-next page offers.
#pragma once

#include "controls/WizardHost.h"
#include "foundation/core/Object.h"
#include "media/disc/FerrokDisc.h"

namespace jek {

class CFerrok;
class CWizardPage;
class IContentProvider;

// The ids of the project commands, which the main window's menus and the what-next page share.
enum ProjectCommandId : int {
    ProjectExitId = 20001,
    ProjectOpenId = 20012,
    ProjectSaveId = 20013,
    ProjectNewId = 20500,
};

class IProjectHost : public IWizardHost {
public:
    // Lets the user choose one of the drive source's drives and waits for a disc in it; the
    // opened disc, or none when the user gave up. A host without drives answers none.
    virtual tolv::P<CFerrokDisc> PromptInsertDisc(CFerrok& /*drives*/) { return {}; }
    // The outside source of a whole disc content, or none (the host keeps it).
    virtual IContentProvider* GetContentProvider() { return nullptr; }
    // The project commands; false when the user cancelled, a page refused or the host has no
    // such command.
    virtual bool NewProject() { return false; }
    virtual bool OpenProjectDialog() { return false; }
    virtual bool SaveProject() { return false; }
    // Ends the program after the question about unsaved changes; false when the user cancelled.
    virtual bool Exit() { return false; }

protected:
    ~IProjectHost() = default;
};

// The page's host when it is a project host, else null (a page shown in a plain wizard dialog).
IProjectHost* ProjectHostOf(const CWizardPage& page);

}  // namespace jek
