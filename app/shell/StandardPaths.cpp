#include "app/shell/StandardPaths.h"

#include <wx/filename.h>
#include <wx/utils.h>

#include "app/shell/AppIdentity.h"

namespace wxutil {

wxString UserDataFolder() {
    wxString base;
    if (!wxGetEnv(wxS("XDG_DATA_HOME"), &base) || !wxIsAbsolutePath(base)) {
        base = wxGetHomeDir() + wxS("/.local/share");
    }
    wxFileName folder = wxFileName::DirName(base);
    folder.AppendDir(jek::ApplicationName);
    return folder.GetPath();
}

wxString CStandardPaths::GetUserDataDir() const {
    return UserDataFolder();
}

wxFileName ProgramBaseFolder(const wxString& executablePath) {
    wxFileName folder(executablePath);
    folder.SetFullName(wxEmptyString);
    if (folder.GetDirCount() > 0) folder.RemoveLastDir();
    wxFileName skins = folder;
    skins.AppendDir(wxS("skins"));
    if (skins.DirExists()) return folder;
    folder.AppendDir(wxS("share"));
    folder.AppendDir(wxS("quoravel-vellumor"));
    return folder;
}

wxString CStandardPaths::GetLocalizedResourcesDir(const wxString& lang, ResourceCat) const {
    wxFileName folder = ProgramBaseFolder(GetExecutablePath());
    folder.AppendDir(wxS("lang"));
    folder.AppendDir(lang);
    return folder.GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
}

}  // namespace wxutil
