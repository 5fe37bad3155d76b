// Makes canvas views from resource nodes of class "CView" (parameters "pos" and "size" and the
// standard window settings).
#pragma once

#include <wx/xrc/xmlres.h>

namespace jek {

class CViewXmlHandler : public wxXmlResourceHandler {
public:
    CViewXmlHandler();

    wxObject* DoCreateResource() override;
    bool CanHandle(wxXmlNode* node) override;
};

}  // namespace jek
