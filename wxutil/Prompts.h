// The questions, notices, text prompts and file choosers the program puts to the user, behind one
// interface that a test replaces by a scripted one, so that nothing waits for a click that never
// comes. Without an installed one, the toolkit's own dialogs answer.
#pragma once

#include <wx/string.h>

class wxWindow;

namespace jek {

class IPrompts {
public:
    // A message box of the style (wxYES_NO, wxOK, wxICON_QUESTION, wxNO_DEFAULT, wxCENTRE, ...);
    // the toolkit's id of the button chosen (wxID_YES, wxID_NO, wxID_OK, wxID_CANCEL).
    virtual int ShowMessage(wxWindow* parent, const wxString& text, const wxString& caption,
                            long style) = 0;
    // A line of text, starting from value; false on Cancel, with value as it was.
    virtual bool AskText(wxWindow* parent, const wxString& message, const wxString& caption,
                         wxString& value) = 0;
    // A file to open or save (wxFD_OPEN, wxFD_SAVE, wxFD_OVERWRITE_PROMPT, ...), starting in
    // folder with path's name; false on Cancel, with path as it was.
    virtual bool AskFile(wxWindow* parent, const wxString& title, const wxString& folder,
                         const wxString& wildcard, long style, wxString& path) = 0;

protected:
    ~IPrompts() = default;
};

// Gives a name chosen in a save dialog the extension (".jekprj") when it has another or none: the
// toolkit's dialog keeps a name as typed, and a file without its extension is listed by no open
// dialog. The dialog asked before replacing the name typed, not this one: when the extended name
// is a file already, the question (with %FILENAME% put in) is asked, No by default. False when
// the user keeps that file.
bool WithSaveExtension(wxWindow* parent, wxString& path, const wxString& extension,
                       const wxString& question, const wxString& caption);

// Installs the prompts that answer from now on; null goes back to the toolkit's dialogs.
void SetPrompts(IPrompts* prompts);
// The installed prompts, or the toolkit's dialogs; never null.
IPrompts* GetPrompts();

}  // namespace jek
