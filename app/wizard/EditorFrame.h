// The main window's frame. Menu and tool selections, update requests, key presses and releases
// and check box clicks that reach it are offered to the current wizard page first, so that each
// page answers the commands of the shared menu bar and tool bar itself; what the page leaves goes
// to the frame's own handlers. Closing the frame is the wizard's Exit.
#pragma once

#include <wx/frame.h>

#include <memory>

#include "app/wizard/ClientMinimum.h"
#include "controls/EventRelay.h"
#include "wxutil/PendingEvents.h"

namespace jek {

class CWizard;

class CEditorFrame : public wxFrame {
public:
    // Loads the resource "EditorFrame" without parent, at least 800 x 553 pixels, centred on the
    // screen, relaying to no page yet. Throws wxutil::CWXError when the resource is missing.
    explicit CEditorFrame(CWizard* wizard);

    // Offers the event to the page, then processes it as any frame does.
    bool ProcessEvent(wxEvent& event) override;

    // The page events are relayed to; null while a new page builds its menus and tools.
    wxWindow* GetTarget() const { return target; }
    void SetTarget(wxWindow* page) { target = page; }
    CWizard* GetWizard() const { return wizard; }
    const CEventRelay& GetRelay() const { return relay; }
    // The frame's smallest size, kept for its content whatever frame the window manager gives.
    CClientMinimum& GetMinimum() { return *m_minimum; }

private:
    // Left to the default processing.
    void OnKeyDown(wxKeyEvent& event);
    // A close that may be refused is the wizard's Exit, which may keep the frame; one that may
    // not is not asked about. One asked inside an operation runs after it, and one asked while
    // another waits or runs is that one.
    void OnClose(wxCloseEvent& event);

    wxWindow* target = nullptr;
    CEventRelay relay;
    CWizard* wizard;
    // The event being offered to the page now, and whether the page passed it back up here,
    // where the frame then processed it.
    wxEvent* m_offered = nullptr;
    bool m_cameBack = false;
    std::unique_ptr<CClientMinimum> m_minimum;
    CCloseRequests m_closes;
};

}  // namespace jek
