// The small frame that long operations show while they run on the GUI thread: a picture, a
// message and, for operations that report steps, a progress bar. It has no buttons and does not
// stop the work behind it, nor does a close asked of it; the callers set its three controls
// directly and destroy it.
#pragma once

#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace jek {

class CStatusFrame : public wxFrame {
public:
    // Loads the resource "StatusFrame" with the parent (which may be null), centres it on the
    // screen and shows the progress bar only when asked. Throws wxutil::CWXError when the
    // resource is missing.
    CStatusFrame(wxWindow* parent, bool showProgress);

    // Lays the frame out after its label or bar changed, wider or taller where its controls need
    // it (never smaller than the resource makes it), inside the screen's work area.
    void FitContent();
    // Whether the display has had the frame painted since it was made.
    bool IsPainted() const { return m_painted; }

    wxStaticText* StatusLabel = nullptr;
    wxStaticBitmap* StatusBitmap = nullptr;
    wxGauge* ProgressBar = nullptr;

private:
    bool m_painted = false;
};

}  // namespace jek
