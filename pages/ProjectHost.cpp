/*
 * Asks a page's owner, by a run-time cast, for project commands.
 */
#include "pages/ProjectHost.h"

#include "controls/WizardPage.h"

namespace jek {

IProjectHost* ProjectHostOf(const CWizardPage& page) {
    return dynamic_cast<IProjectHost*>(page.GetOwner());
}

}  // namespace jek
