/*
 * Forwards progress calls to a display that a registered provider opens; with no provider
 * registered, or no display returned, range and value calls do nothing.
 */
#include "model/StatusDisplay.h"

#include <atomic>

namespace jek {

namespace {
std::atomic<IStatusDisplayProvider*> installedProvider{nullptr};
}

void SetStatusDisplayProvider(IStatusDisplayProvider* provider) {
    installedProvider.store(provider);
}

IStatusDisplayProvider* GetStatusDisplayProvider() {
    return installedProvider.load();
}

CStatusDisplay::CStatusDisplay(wxWindow* parent, const wxString& label, const wxString& bitmapName,
                               bool showProgress) {
    // The provider is looked up once, here: registering another later leaves this object's display
    // as it is.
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

}  // namespace jek
