#include "wxutil/ToolBar.h"

#include <vector>

namespace jek {

void CToolBar::UpdateWindowUI(long flags) {
    // The bar's own state, and with the flag its controls'.
    wxWindowBase::UpdateWindowUI(flags);
    // A hidden bar shows no state.
    if (!IsShown()) return;
    std::vector<int> ids;
    ids.reserve(GetToolsCount());
    for (size_t position = 0; position < GetToolsCount(); ++position) {
        const wxToolBarToolBase* tool = GetToolByPos(static_cast<int>(position));
        if (tool && !tool->IsSeparator()) ids.push_back(tool->GetId());
    }
    for (const int id : ids) {
        // Gone or made anew meanwhile: not asked, or asked as it is now.
        const wxToolBarToolBase* tool = FindById(id);
        if (!tool || tool->IsSeparator()) continue;
        wxUpdateUIEvent event(id);
        event.SetEventObject(this);
        if (!tool->CanBeToggled()) event.DisallowCheck();
        if (!GetEventHandler()->ProcessEvent(event)) continue;
        if (event.GetSetEnabled()) EnableTool(id, event.GetEnabled());
        if (event.GetSetChecked()) ToggleTool(id, event.GetChecked());
    }
}

}  // namespace jek
