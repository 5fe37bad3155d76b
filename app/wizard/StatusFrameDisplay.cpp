#include "app/wizard/StatusFrameDisplay.h"

#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <chrono>
#include <optional>

#include "app/skin/SkinManager.h"
#include "app/wizard/StatusFrame.h"
#include "app/wizard/WindowFocuses.h"
#include "wxutil/FramePlacement.h"
#include "wxutil/PendingEvents.h"
#include "wxutil/WXError.h"

namespace jek {

namespace {

class CStatusFrameDisplay : public IStatusDisplay {
public:
    // Every other window is disabled while the frame of work shows: the pumps of the operation
    // must not let a click start a second command or close a window under the running one. A
    // notice leaves them as they are.
    enum class Kind { Work, Notice };
    CStatusFrameDisplay(CStatusFrame* frame, Kind kind) : m_frame(frame) {
        if (kind == Kind::Notice) return;
        m_focuses.emplace(frame);
        m_disabler = std::make_unique<wxWindowDisabler>(frame);
    }
    ~CStatusFrameDisplay() override {
        if (m_frame) m_frame->Hide();
        if (!m_focuses) {
            if (m_frame) m_frame->Destroy();
            return;
        }
        ProcessPendingEvents();
        if (m_frame) m_frame->Destroy();
        // The windows come back only after the last pump, which still runs inside the operation.
        m_disabler.reset();
        m_focuses->Restore();
    }

    // The frame goes with its parent's frame, which may close before the display ends (a notice
    // over an editor the user closed): then there is nothing left to change.
    void SetRange(int range) override {
        if (!m_frame) return;
        m_frame->ProgressBar->SetRange(range);
        m_frame->ProgressBar->SetValue(0);
        m_frame->ProgressBar->Show();
        m_frame->FitContent();
    }
    void SetValue(int value) override {
        if (m_frame) m_frame->ProgressBar->SetValue(value);
    }
    void SetLabel(const wxString& label) override {
        if (!m_frame) return;
        m_frame->StatusLabel->SetLabel(label);
        m_frame->FitContent();
    }
    // The toolkit may show a frame only once it has its size, from the event loop: the pump
    // lets that happen now, so that a later hide is not undone by a show still pending.
    void Show(bool show) override {
        if (!m_frame) return;
        m_frame->Show(show);
        ProcessPendingEvents();
    }
    bool Holds(const wxWindow& window) const override {
        return m_frame && wxGetTopLevelParent(const_cast<wxWindow*>(&window)) == m_frame.get();
    }

private:
    wxWeakRef<CStatusFrame> m_frame;
    std::optional<CWindowFocuses> m_focuses;
    std::unique_ptr<wxWindowDisabler> m_disabler;
};

// A status frame laid out with the picture and the label, centred, not shown yet; null without
// its resource.
CStatusFrame* NewStatusFrame(wxWindow* parent, const wxString& label, const wxString& bitmapName,
                             bool showProgress) {
    CStatusFrame* frame = nullptr;
    try {
        frame = new CStatusFrame(parent, showProgress);
    } catch (const wxutil::CWXError&) {
        // Reported once when the resources failed to load; the work goes on without a window.
        return nullptr;
    }
    if (const wxBitmap* picture = CSkinManager::GetInstance()->GetBitmap(bitmapName)) {
        frame->StatusBitmap->SetBitmap(*picture);
    }
    frame->StatusLabel->SetLabel(label);
    frame->FitContent();
    frame->Centre(wxBOTH);
    RealizeBeforeShow(*frame);
    return frame;
}

}  // namespace

std::unique_ptr<IStatusDisplay> CStatusFrameProvider::ShowNotice(wxWindow* parent,
                                                                 const wxString& label,
                                                                 const wxString& bitmapName) {
    CStatusFrame* frame = NewStatusFrame(parent, label, bitmapName, false);
    if (!frame) return nullptr;
    auto display = std::make_unique<CStatusFrameDisplay>(frame, CStatusFrameDisplay::Kind::Notice);
    frame->ShowWithoutActivating();
    return display;
}

std::unique_ptr<IStatusDisplay> CStatusFrameProvider::ShowStatus(wxWindow* parent,
                                                                 const wxString& label,
                                                                 const wxString& bitmapName,
                                                                 bool showProgress) {
    CStatusFrame* frame = NewStatusFrame(parent, label, bitmapName, showProgress);
    if (!frame) return nullptr;
    auto display = std::make_unique<CStatusFrameDisplay>(frame, CStatusFrameDisplay::Kind::Work);
    frame->Show();
    ProcessPendingEvents();
    // Under a window manager the frame is mapped and exposed a while after it is shown, longer
    // right after a dialog went: the work behind it would start first, the windows below greyed
    // without a word. It is given that while, a second at most should the display never paint it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!frame->IsPainted() && std::chrono::steady_clock::now() < deadline) {
        wxMilliSleep(2);
        ProcessPendingEvents();
    }
    return display;
}

void InstallStatusFrames() {
    static CStatusFrameProvider provider;
    SetStatusDisplayProvider(&provider);
}

}  // namespace jek
