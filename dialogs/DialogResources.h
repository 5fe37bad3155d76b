// Loading the format windows from the program's resources (and, through ResourceControls.h,
// finding their controls by name); a resource that lacks one is an error that names it.
#pragma once

#include <wx/panel.h>
#include <wx/xrc/xmlres.h>

#include "controls/ResourceControls.h"
#include "wxutil/WXError.h"

namespace jek {

// Makes the panel from the resource panel of that name, a child of parent.
inline void LoadResourcePanel(wxPanel* panel, wxWindow* parent, const wxString& name) {
    if (!wxXmlResource::Get()->LoadPanel(panel, parent, name)) {
        throw wxutil::CWXError(wxString::Format(wxS("The resource panel \"%s\" is missing."), name));
    }
}

}  // namespace jek
