// Finding a control of a window made from the program's resources by its name; a resource that
// lacks it is an error that names both.
#pragma once

#include <wx/window.h>
#include <wx/xrc/xmlres.h>

#include "wxutil/WXError.h"

namespace jek {

// The control of that name below the window, of that kind.
template <typename T>
T* FindControl(wxWindow* window, const char* name) {
    T* control = dynamic_cast<T*>(window->FindWindow(wxXmlResource::GetXRCID(name)));
    if (!control) {
        throw wxutil::CWXError(
            wxString::Format(wxS("The resource \"%s\" has no control \"%s\"."), window->GetName(),
                             name));
    }
    return control;
}

}  // namespace jek
