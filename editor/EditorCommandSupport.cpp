/*
 * Lets the user pick a picture file and turns the pick into an image. PictureWildcard builds the
 * dialog's filter, AskPictureFile shows the dialog and fills in the path, and ReadChosenPicture
 * loads that path or tells the user why it failed. The remembered folder lives in the application
 * settings under the load mode.
 */
#include "editor/EditorCommandSupport.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

#include "wxutil/ApplicationSettings.h"
#include "wxutil/PendingEvents.h"
#include "wxutil/Placeholders.h"
#include "wxutil/Prompts.h"
#include "wxutil/WxString.h"

namespace jek {

wxString PictureWildcard(const char* key, const char* text) {
    const wxString valid = SubstKey(TranslateToWx(key, text), wxS("FORMATS"),
                                    wxS("(*.png,*.jpg,*.bmp,*.gif,*.tif)|"
                                        "*.png;*.jpg;*.jpeg;*.jpe;*.bmp;*.gif;*.tif;*.tiff;"
                                        "*.PNG;*.JPG;*.JPEG;*.JPE;*.BMP;*.GIF;*.TIF;*.TIFF"));
    const wxString all =
        SubstKey(TranslateToWx("jek.CGraphicImage.AllFiles", "All files %FORMATS%"), wxS("FORMATS"),
                 wxS("(*.*)|*.*"));
    // wxWidgets reads the filter as pairs of label|patterns. Each FORMATS text already carries its
    // own bar, so the bar added here joins two whole pairs.
    return valid + wxS("|") + all;
}

bool AskPictureFile(wxWindow* parent, const wxString& title, const wxString& wildcard,
                    std::int32_t loadMode, wxString& path) {
    IApplicationSettings* settings = GetApplicationSettings();
    const wxString folder =
        settings ? settings->GetDefaultPath(loadMode).GetFullPath() : wxString();
    if (!GetPrompts()->AskFile(parent, title, folder, wildcard, wxFD_OPEN | wxFD_PREVIEW, path)) {
        return false;
    }
    ProcessPendingEvents();
    // The empty name leaves a path that is a folder only, so the next GetFullPath starts the
    // dialog there.
    if (settings)
        settings->SetDefaultPath(loadMode, wxFileName(wxFileName(path).GetPath(), wxString()));
    return true;
}

CChosenPicture ReadChosenPicture(wxWindow* parent, const wxString& path, int maxSide) {
    CChosenPicture chosen = ReadPictureFile(path, maxSide);
    if (chosen.image.IsOk()) return chosen;
    const wxString message =
        chosen.tooLarge.empty()
            ? TranslateToWx("jek.CEditor.ImageLoadError", "The image %FILENAME% could not be read.")
            : SubstKey(TranslateToWx("jek.CEditor.ImageTooLarge",
                                     "The image %FILENAME% is too large: %REASON%."),
                       wxS("REASON"), chosen.tooLarge);
    // The file name goes in last, so a name that holds %REASON% is shown unchanged.
    GetPrompts()->ShowMessage(parent, SubstKey(message, wxS("FILENAME"), path),
                              TranslateToWx("jek.CEditor.Error", "Error"), wxOK | wxICON_ERROR);
    return {};
}

}  // namespace jek
