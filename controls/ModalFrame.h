// A frame that runs like a modal dialog: the editors need a menu bar and a tool bar, and their
// openers wait for an answer. ShowModal runs a modal loop of its own (every other top-level
// window is disabled meanwhile) and returns the code given to EndModal, 5100 for OK, 5101 for
// Cancel, or -1 when the frame was hidden or closed without one.
#pragma once

#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/weakref.h>

namespace jek {

class CModalFrame : public wxFrame {
public:
    // One running ShowModal: its loop and the code it will return.
    struct ModalState {
        explicit ModalState(wxWindow* frame) : loop(frame) {}
        wxModalEventLoop loop;
        int returnCode = -1;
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
    bool IsModalRunning() const { return m_state != nullptr; }

private:
    ModalState* m_state = nullptr;
    // Weak, so a window destroyed meanwhile is not refocused.
    wxWeakRef<wxWindow> m_focus;
};

}  // namespace jek
