#include "app/shell/StandardPaths.h"

#include <wx/filename.h>

#include "app/shell/AppIdentity.h"
#include "foundation/platform/DataHome.h"
#include "wxutil/FileNameText.h"

namespace wxutil {

wxString UserDataFolder() {
    // The environment's bytes as the settings take them, named as the toolkit names files: the
    // toolkit's own lookups read the environment through the C library's locale, which is still
    // "C" when the folders are found, so a folder named with a letter beyond ASCII read as
    // nothing and the account's home stood in for HOME.
    wxFileName folder = wxFileName::DirName(jek::FileNameFromBytes(tolv::userDataHome()));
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
