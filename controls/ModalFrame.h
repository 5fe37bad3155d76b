// A frame that runs like a modal dialog: the editors need a menu bar and a tool bar, and their
// openers wait for an answer. ShowModal runs a modal loop of its own (every other top-level
// window is disabled meanwhile) and returns the code given to EndModal, 5100 for OK, 5101 for
// Cancel, or -1 when the frame was hidden or closed without one.
//
// The window system hands the keyboard to a new frame a moment after it shows: the keys typed
// until then (the rest of a word whose first letter opened the frame) still go to the window the
// user typed in. That window therefore stays enabled until the frame is active, and its keys go
// on to the frame's focused control in the order typed; its clicks are ignored.
#pragma once

#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <optional>

namespace jek {

class CModalFrame : public wxFrame {
public:
    class COpenerKeys;
    // One running ShowModal: its loop, the code it will return, and the window the user typed in
    // when the frame opened.
    struct ModalState {
        ModalState(CModalFrame& frame, wxWindow* opener);
        ~ModalState();
        // Disables the opener, once the frame has the keyboard.
        void TakeKeyboard();
        // Enables what the run disabled.
        void Release();

        wxGUIEventLoop loop;
        int returnCode = -1;
        wxWeakRef<wxWindow> opener;
        bool openerDisabled = false;
        std::optional<wxWindowDisabler> others;
        std::unique_ptr<COpenerKeys> keys;
    };

    // Created as a dialog is (the dialog extra style, tab traversal, the default GUI font); the
    // window that has the keyboard focus now gets it back after ShowModal.
    CModalFrame(wxWindow* parent, const wxString& title, const wxSize& size, long style,
                const wxString& name);

    // Shows and activates the frame, runs the modal loop until EndModal or hiding ends it, gives
    // the focus back and returns the code. The frame stays shown unless something hid it; the
    // caller decides.
    int ShowModal();
    // Hiding ends a running modal loop with its code unchanged.
    bool Show(bool show = true) override;
    // Ends the running modal loop with the code; nothing when the frame is not modal.
    void EndModal(int code);
    // EndModal unless the check refuses the code: an error the check throws is shown over the
    // frame in the program's error box, and the frame stays open as it is, so that what the user
    // entered is not lost. Nothing when the frame is not modal.
    void EndModalIfAccepted(int code, const std::function<void()>& check);
    bool IsModalRunning() const { return m_state != nullptr; }

    // The frame's tool bar (CreateToolBar) asks for its tools' states one by one by id, so that
    // a command run from a handler it asks cannot leave it reading freed tools (wxutil/ToolBar).
    wxToolBar* OnCreateToolBar(long style, wxWindowID id, const wxString& name) override;

private:
    void OnActivate(wxActivateEvent& event);
    // Raises the frame once the toolkit shows it, where it held the show back.
    void OnShownLater(wxShowEvent& event);

    ModalState* m_state = nullptr;
    // Weak, so a window destroyed meanwhile is not refocused.
    wxWeakRef<wxWindow> m_focus;
};

}  // namespace jek
