// Loading the format windows from the program's resources and finding their controls by name;
// a resource that lacks one is an error that names it.
#pragma once

#include <wx/panel.h>
#include <wx/xrc/xmlres.h>

#include "wxutil/WXError.h"

namespace jek {

// Makes the panel from the resource panel of that name, a child of parent.
inline void LoadResourcePanel(wxPanel* panel, wxWindow* parent, const wxString& name) {
    if (!wxXmlResource::Get()->LoadPanel(panel, parent, name)) {
        throw wxutil::CWXError(wxString::Format(wxS("The resource panel \"%s\" is missing."), name));
    }
}

// The control of that name below the window, of that kind.
template <typename T>
T* FindControl(wxWindow* window, const char* name) {
    T* control = wxDynamicCast(window->FindWindow(wxXmlResource::GetXRCID(name)), T);
    if (!control) {
        throw wxutil::CWXError(
            wxString::Format(wxS("The resource \"%s\" has no control \"%s\"."), window->GetName(),
                             name));
    }
    return control;
}

}  // namespace jek
