/*
 * Gives a page that overrides little a harmless base: the page checks agree, the notifications do
 * nothing, and the project and the changed mark are reached through the owner, if there is one.
 */
#include "controls/WizardPage.h"

namespace jek {

bool CWizardPage::CanLeave(CProject*, int, int) { return true; }
bool CWizardPage::CanEnter(CProject*, int, int) { return true; }
void CWizardPage::Leave(CProject*) {}
void CWizardPage::Enter(CProject*) {}
void CWizardPage::EnterWithData(CWizardDialog*) {}
void CWizardPage::LeaveWithData(CWizardDialog*) {}
void CWizardPage::UpdateUI() {}
void CWizardPage::RefreshPage() {}
void CWizardPage::OnPageShown() {}
void CWizardPage::OnPageHiding() {}
void CWizardPage::CreateMenus(wxMenuBar*) {}
void CWizardPage::CreatePageMenu(wxToolBar*) {}
void CWizardPage::AddAccelerators(std::vector<wxAcceleratorEntry>&) {}
void CWizardPage::OnFirstShow() {}

// Even a call with false marks the owner changed, so a page cannot clear the mark here.
void CWizardPage::SetChanged(bool) {
    if (m_owner) m_owner->SetChanged(true);
}

wxWindow* CWizardPage::GetHintLabel() { return nullptr; }

wxSize CWizardPage::GetWholeSize() {
    return GetBestSize();
}

CProject* CWizardPage::GetProject() { return m_owner ? m_owner->GetProject() : nullptr; }

}  // namespace jek
