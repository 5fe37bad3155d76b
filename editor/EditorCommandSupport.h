// What the editing view's command groups share: the picture file dialog with its remembered
// folder, the reading of the chosen file, and the recording of a step.
#pragma once

#include <wx/string.h>

#include <cstdint>

#include "model/PictureFile.h"

class wxWindow;

namespace jek {

// The wildcard of the picture file dialogs: the valid formats under the translated text of the
// key, then all files. The formats' patterns take the usual spellings of each kind the label
// names; GTK matches patterns by letter case, so each comes in capitals too.
wxString PictureWildcard(const char* key, const char* text);

// Asks for a picture file to open, starting in the folder remembered for the load mode; on OK
// lets the view repaint behind the closed dialog, remembers the chosen folder and answers true.
bool AskPictureFile(wxWindow* parent, const wxString& title, const wxString& wildcard,
                    std::int32_t loadMode, wxString& path);

// The chosen file's picture scaled to fit maxSide (0 keeps its size), with the file's bytes when
// they are saved as they are (ReadPictureFile); the null image, after an error box naming the
// file, when it cannot be read.
CChosenPicture ReadChosenPicture(wxWindow* parent, const wxString& path, int maxSide);

}  // namespace jek
