// The toolkit's standard paths of the program: the user's data folder follows the XDG layout,
// and the toolkit's own message catalogues are looked for below the program's "lang" folder.
#pragma once

#include <wx/filename.h>
#include <wx/stdpaths.h>

namespace wxutil {

class CStandardPaths : public wxStandardPaths {
public:
    CStandardPaths() = default;

    // $XDG_DATA_HOME (~/.local/share when unset or not absolute), then "Quoravel Vellumor".
    wxString GetUserDataDir() const override;
    // The program's base folder (ProgramBaseFolder), "lang", then the language, as a folder path
    // ending with the separator; the category is ignored.
    wxString GetLocalizedResourcesDir(const wxString& lang,
                                      ResourceCat category = ResourceCat_None) const override;
};

// The user's data folder of the program, as CStandardPaths::GetUserDataDir gives it.
wxString UserDataFolder();

// The folder of the program's own files for the program file's path: the parent of the
// program's folder when that parent holds "skins" (the build tree, where bin/ stands beside the
// data folders), else "share/quoravel-vellumor/" below that parent (the installed tree,
// <prefix>/bin beside <prefix>/share). A folder name, its path ending with the separator.
wxFileName ProgramBaseFolder(const wxString& executablePath);

}  // namespace wxutil
