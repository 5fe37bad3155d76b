#include "app/wizard/StatusFrameDisplay.h"

#include "app/skin/SkinManager.h"
#include "app/wizard/StatusFrame.h"
#include "wxutil/PendingEvents.h"
#include "wxutil/WXError.h"

namespace jek {

namespace {

class CStatusFrameDisplay : public IStatusDisplay {
public:
    explicit CStatusFrameDisplay(CStatusFrame* frame) : m_frame(frame) {}
    ~CStatusFrameDisplay() override {
        m_frame->Hide();
        ProcessPendingEvents();
        m_frame->Destroy();
    }

    void SetRange(int range) override {
        m_frame->ProgressBar->SetRange(range);
        m_frame->ProgressBar->SetValue(0);
        m_frame->ProgressBar->Show();
        m_frame->Layout();
    }
    void SetValue(int value) override { m_frame->ProgressBar->SetValue(value); }

private:
    CStatusFrame* m_frame;
};

}  // namespace

std::unique_ptr<IStatusDisplay> CStatusFrameProvider::ShowStatus(wxWindow* parent,
                                                                 const wxString& label,
                                                                 const wxString& bitmapName,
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
    frame->Layout();
    frame->StatusLabel->SetLabel(label);
    frame->Layout();
    frame->Centre(wxBOTH);
    frame->Show();
    ProcessPendingEvents();
    return std::make_unique<CStatusFrameDisplay>(frame);
}

void InstallStatusFrames() {
    static CStatusFrameProvider provider;
    SetStatusDisplayProvider(&provider);
}

}  // namespace jek
