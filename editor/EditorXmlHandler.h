// Makes editing views from resource nodes of class "CEditor" (parameters "pos" and "size" and
// the standard window settings).
#pragma once

#include <wx/xrc/xmlres.h>

namespace jek {

class CEditorXmlHandler : public wxXmlResourceHandler {
public:
    CEditorXmlHandler();

    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;
};

}  // namespace jek
