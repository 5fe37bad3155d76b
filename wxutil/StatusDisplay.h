// The small window that long operations on the GUI thread show while they run (opening, saving,
// reading a disc, printing). The window belongs to the application shell, above the model, which
// installs a provider here; without one, nothing shows and the operation runs all the same.
#pragma once

#include <wx/string.h>

#include <memory>
#include <vector>

class wxWindow;

namespace jek {

// One shown status window; destroying it hides and removes the window, letting pending events
// run so that the windows below repaint.
class IStatusDisplay {
public:
    virtual ~IStatusDisplay() = default;
    // The number of steps of an operation that reports them, and the step that begins.
    virtual void SetRange(int range) = 0;
    virtual void SetValue(int value) = 0;
    // Replaces the label and lays the window out again.
    virtual void SetLabel(const wxString& label) = 0;
    // Hides the window while another one asks the user something, and shows it again.
    virtual void Show(bool show) = 0;
    // Whether the window is the status window or one of its own.
    virtual bool Holds(const wxWindow&) const { return false; }
};

class IStatusDisplayProvider {
public:
    // Shows the label beside the skin picture of that name, with a progress gauge when the
    // operation reports steps, and lets pending events run so that it paints before the work.
    // The parent may be null.
    virtual std::unique_ptr<IStatusDisplay> ShowStatus(wxWindow* parent, const wxString& label,
                                                       const wxString& bitmapName,
                                                       bool showProgress) = 0;
    // Shows the label beside the skin picture while the program goes on taking input, for a
    // wait that runs in the event loop rather than for work on the GUI thread: no window is
    // disabled, the keyboard stays where it is and nothing is pumped. As ShowStatus where the
    // provider knows no other way.
    virtual std::unique_ptr<IStatusDisplay> ShowNotice(wxWindow* parent, const wxString& label,
                                                       const wxString& bitmapName) {
        return ShowStatus(parent, label, bitmapName, false);
    }

protected:
    ~IStatusDisplayProvider() = default;
};

void SetStatusDisplayProvider(IStatusDisplayProvider* provider);
IStatusDisplayProvider* GetStatusDisplayProvider();

// The status window of one operation, for as long as this object lives. Work below the windows
// reports its steps to the IStatusDisplay its caller hands it, which may be one of these.
class CStatusDisplay : public IStatusDisplay {
public:
    CStatusDisplay(wxWindow* parent, const wxString& label, const wxString& bitmapName,
                   bool showProgress);
    // A notice (IStatusDisplayProvider::ShowNotice) for as long as the object lives.
    static std::unique_ptr<CStatusDisplay> Notice(wxWindow* parent, const wxString& label,
                                                  const wxString& bitmapName);
    ~CStatusDisplay();
    CStatusDisplay(const CStatusDisplay&) = delete;
    CStatusDisplay& operator=(const CStatusDisplay&) = delete;

    void SetRange(int range) override;
    void SetValue(int value) override;
    void SetLabel(const wxString& label) override;
    void Show(bool show) override;
    bool Holds(const wxWindow& window) const override;
    bool IsShown() const { return m_display != nullptr; }

private:
    CStatusDisplay();
    friend class CStatusWindowsAside;
    std::unique_ptr<IStatusDisplay> m_display;
    // False while hidden by its operation or by a question.
    bool m_visible = true;
};

// Keeps the status window up until the event loop is next idle: through the rest of the work of
// the handler running now and the repaints it asked for. Without an application it goes at once.
void KeepStatusUntilIdle(std::unique_ptr<CStatusDisplay> status);

// Hides every status window shown now, for as long as this object lives, and shows them again
// afterwards: a status window stays above every other window, so a question put in the middle of
// an operation would open under it, its text partly hidden.
class CStatusWindowsAside {
public:
    CStatusWindowsAside();
    ~CStatusWindowsAside();
    CStatusWindowsAside(const CStatusWindowsAside&) = delete;
    CStatusWindowsAside& operator=(const CStatusWindowsAside&) = delete;

private:
    std::vector<CStatusDisplay*> m_hidden;
};

}  // namespace jek
