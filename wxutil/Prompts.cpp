#include "wxutil/Prompts.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

#include <atomic>

namespace jek {

namespace {

// The message box's answer is the toolkit's id of the button.
class CDialogPrompts : public IPrompts {
public:
    int ShowMessage(wxWindow* parent, const wxString& text, const wxString& caption,
                    long style) override {
        wxMessageDialog dialog(parent, text, caption, style);
        return dialog.ShowModal();
    }

    bool AskText(wxWindow* parent, const wxString& message, const wxString& caption,
                 wxString& value) override {
        wxTextEntryDialog dialog(parent, message, caption, value);
        if (dialog.ShowModal() != wxID_OK) return false;
        value = dialog.GetValue();
        return true;
    }

    bool AskFile(wxWindow* parent, const wxString& title, const wxString& folder,
                 const wxString& wildcard, long style, wxString& path) override {
        wxFileDialog dialog(parent, title, folder, wxFileName(path).GetFullName(), wildcard, style);
        if (dialog.ShowModal() != wxID_OK) return false;
        path = dialog.GetPath();
        return true;
    }
};

std::atomic<IPrompts*> installed{nullptr};

}  // namespace

void SetPrompts(IPrompts* prompts) {
    installed.store(prompts);
}

IPrompts* GetPrompts() {
    static CDialogPrompts dialogs;
    IPrompts* prompts = installed.load();
    return prompts ? prompts : &dialogs;
}

}  // namespace jek
