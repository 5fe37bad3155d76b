#include "project/ProjectFormatsInUse.h"

#include <algorithm>
#include <vector>

#include "project/Project.h"

namespace jek {

namespace {

bool HoldsDesign(const CItem& item) {
    return item.GetGraphicDocument() && item.GetGraphicDocument()->GetCount() > 0;
}

// A target unticked keeps its designs until the project is saved: those count as well.
bool UsedOn(const CDocument& document, const CDocumentFormat& format) {
    if (document.GetFormat().get() != &format) return false;
    return document.m_used ||
           std::any_of(document.m_items.begin(), document.m_items.end(),
                       [](const tolv::P<CItem>& item) { return HoldsDesign(*item); });
}

}  // namespace

bool CProjectFormatsInUse::UsesFormat(const CDocumentFormat& format) const {
    for (int target = 0; target < CProject::TargetCount; ++target) {
        if (UsedOn(*m_project.GetDocument(target), format)) return true;
    }
    return false;
}

std::vector<wxString> CProjectFormatsInUse::DesignsLostBy(const CDocumentFormat& format,
                                                          const CDocumentFormat& edited) const {
    std::vector<wxString> lost;
    for (int target = 0; target < CProject::TargetCount; ++target) {
        const tolv::P<CDocument> document = m_project.GetDocument(target);
        if (!UsedOn(*document, format)) continue;
        for (const tolv::P<CItem>& item : document->m_items) {
            if (!item->GetFormat() || !HoldsDesign(*item)) continue;
            const std::int32_t type = item->GetFormat()->GetType();
            if (!edited.GetFirstItemOfType(type)) lost.push_back(ItemTypeToStr(type));
        }
    }
    return lost;
}

void CProjectFormatsInUse::FormatChanged(const CDocumentFormat& format) {
    for (int target = 0; target < CProject::TargetCount; ++target) {
        const tolv::P<CDocument> document = m_project.GetDocument(target);
        if (document->GetFormat().get() != &format) continue;
        const std::vector<tolv::P<CItem>> before = document->m_items;
        document->SetFormat(document->GetFormat());
        // The pages are built anew, and their undo steps go with them, only where an item went
        // or came: a kept item's page shows its new sheet item when it next shows.
        if (document->m_items != before) m_project.m_targetsChanged = true;
        m_project.SetChanged(true);
    }
}

}  // namespace jek
