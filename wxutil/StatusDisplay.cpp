/*
 * Ties a status window to the life of an object that works the same with no provider installed,
 * its calls then doing nothing. The provider is asked once, at construction. Live objects, with a
 * window or not, also stand in a shared list, through which a question can hide their windows and
 * later show those that remain. The list has no lock, so all of this must stay on one thread.
 */
#include "wxutil/StatusDisplay.h"

#include <wx/app.h>

#include <algorithm>

#include "wxutil/InstalledService.h"

namespace jek {

namespace {

// The status windows of the operations running now, the innermost last.
std::vector<CStatusDisplay*>& Running() {
    static std::vector<CStatusDisplay*> displays;
    return displays;
}

// Compares addresses without following the pointer, so it may be asked about an object already
// destroyed.
bool IsRunning(const CStatusDisplay* display) {
    const std::vector<CStatusDisplay*>& running = Running();
    return std::find(running.begin(), running.end(), display) != running.end();
}

}  // namespace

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
    // Listed only after ShowStatus returns: if that throws, no destructor runs, and an earlier
    // entry would be left dangling.
    Running().push_back(this);
}

CStatusDisplay::CStatusDisplay() {
    Running().push_back(this);
}

std::unique_ptr<CStatusDisplay> CStatusDisplay::Notice(wxWindow* parent, const wxString& label,
                                                       const wxString& bitmapName) {
    std::unique_ptr<CStatusDisplay> notice(new CStatusDisplay);
    if (IStatusDisplayProvider* provider = GetStatusDisplayProvider())
        notice->m_display = provider->ShowNotice(parent, label, bitmapName);
    return notice;
}

// The body runs before m_display is destroyed, so the object is off the list before its window
// goes and pending events run.
CStatusDisplay::~CStatusDisplay() {
    std::vector<CStatusDisplay*>& running = Running();
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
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
    m_visible = show;
    if (m_display) m_display->Show(show);
}

bool CStatusDisplay::Holds(const wxWindow& window) const {
    return m_display && m_display->Holds(window);
}

// The empty call matters only for what it holds: the window goes when its last copy does. The
// pointer becomes shared because a queued call must be copyable.
void KeepStatusUntilIdle(std::unique_ptr<CStatusDisplay> status) {
    if (!status || !wxTheApp) return;
    // Pending calls run once the toolkit has drawn what was asked before them.
    wxTheApp->CallAfter([kept = std::shared_ptr<CStatusDisplay>(std::move(status))] {});
}

CStatusWindowsAside::CStatusWindowsAside() {
    for (CStatusDisplay* display : Running()) {
        // Skipping hidden windows leaves alone one its operation hid. With two of these objects
        // nested, the inner finds nothing to hide, so only the outer shows the windows again.
        if (!display->m_display || !display->m_visible) continue;
        display->Show(false);
        m_hidden.push_back(display);
    }
}

CStatusWindowsAside::~CStatusWindowsAside() {
    // An operation that ended meanwhile took its window with it.
    for (CStatusDisplay* display : m_hidden) {
        if (IsRunning(display)) display->Show(true);
    }
}

}  // namespace jek
