#include "wxutil/StatusDisplay.h"

#include "wxutil/InstalledService.h"

namespace jek {

void SetStatusDisplayProvider(IStatusDisplayProvider* provider) {
    TInstalledService<IStatusDisplayProvider>::Set(provider);
}

IStatusDisplayProvider* GetStatusDisplayProvider() {
    return TInstalledService<IStatusDisplayProvider>::Get();
}

CStatusDisplay::CStatusDisplay(wxWindow* parent, const wxString& label, const wxString& bitmapName,
                               bool showProgress) {
    if (IStatusDisplayProvider* provider = GetStatusDisplayProvider()) {
        m_display = provider->ShowStatus(parent, label, bitmapName, showProgress);
    }
}

void CStatusDisplay::SetRange(int range) {
    if (m_display) m_display->SetRange(range);
}

void CStatusDisplay::SetValue(int value) {
    if (m_display) m_display->SetValue(value);
}

void CStatusDisplay::SetLabel(const wxString& label) {
    if (m_display) m_display->SetLabel(label);
}

void CStatusDisplay::Show(bool show) {
    if (m_display) m_display->Show(show);
}

}  // namespace jek
