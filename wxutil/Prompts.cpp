/*
 * Sends the program's questions to the installed IPrompts or, without one, to modal toolkit
 * dialogs. GetPrompts makes that choice at each call, and WithSaveExtension asks through it, so a
 * scripted object answers its question too. The installed pointer is shared by the whole program.
 */
#include "wxutil/Prompts.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/textdlg.h>

#include <atomic>

#include "wxutil/PlacedMessageDialog.h"
#include "wxutil/Placeholders.h"
#include "wxutil/StatusDisplay.h"

namespace jek {

namespace {

// The message box's answer is the toolkit's id of the button. A running operation's status
// window steps aside while a dialog asks.
class CDialogPrompts : public IPrompts {
public:
    int ShowMessage(wxWindow* parent, const wxString& text, const wxString& caption,
                    long style) override {
        // Declared before the dialog, so it is destroyed after it and covers the dialog's whole
        // life.
        const CStatusWindowsAside aside;
        CPlacedMessageDialog dialog(parent, text, caption, style);
        return dialog.ShowModal();
    }

    bool AskText(wxWindow* parent, const wxString& message, const wxString& caption,
                 wxString& value) override {
        const CStatusWindowsAside aside;
        wxTextEntryDialog dialog(parent, message, caption, value);
        if (dialog.ShowModal() != wxID_OK) return false;
        value = dialog.GetValue();
        return true;
    }

    bool AskFile(wxWindow* parent, const wxString& title, const wxString& folder,
                 const wxString& wildcard, long style, wxString& path) override {
        const CStatusWindowsAside aside;
        wxFileDialog dialog(parent, title, folder, wxFileName(path).GetFullName(), wildcard, style);
        if (dialog.ShowModal() != wxID_OK) return false;
        path = dialog.GetPath();
        return true;
    }
};

// Not owned: the object must outlive its installation.
std::atomic<IPrompts*> installed{nullptr};

}  // namespace

void SetPrompts(IPrompts* prompts) {
    installed.store(prompts);
}

IPrompts* GetPrompts() {
    static CDialogPrompts dialogs;
    // Loaded once, so the null test and the result use the same pointer even if SetPrompts runs in
    // between.
    IPrompts* prompts = installed.load();
    return prompts ? prompts : &dialogs;
}

bool WithSaveExtension(wxWindow* parent, wxString& path, const wxString& extension,
                       const wxString& question, const wxString& caption) {
    // GetExt gives no dot, so extension must bring its own.
    if ((wxS(".") + wxFileName(path).GetExt()).CmpNoCase(extension) == 0) return true;
    // Appended, not exchanged: "plan.txt" becomes "plan.txt.jekprj", and path stays so even after
    // a No.
    path += extension;
    if (!wxFileName::Exists(path)) return true;
    return GetPrompts()->ShowMessage(parent, SubstKey(question, wxS("FILENAME"), path), caption,
                                     wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) == wxID_YES;
}

}  // namespace jek
