// The application traits of the program: the toolkit's, with the program's standard paths.
#pragma once

#include <wx/apptrait.h>

#include "app/shell/StandardPaths.h"

namespace wxutil {

class CAppTraits : public wxGUIAppTraits {
public:
    wxStandardPaths& GetStandardPaths() override { return m_paths; }

private:
    CStandardPaths m_paths;
};

}  // namespace wxutil
