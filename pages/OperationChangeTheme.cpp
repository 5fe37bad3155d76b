/*
 * Swaps the elements of an item's design for those of a theme and can put the old ones back. The
 * constructor records the elements, so the operation has to be made while the design still holds
 * its old state. The three setters must follow before Do, which refuses to run without them. Undo
 * relies on the copies and the previous theme that a successful Do stored.
 */
#include "pages/OperationChangeTheme.h"

#include <wx/msgdlg.h>

#include "model/GraphicElement.h"
#include "project/Content.h"
#include "project/Item.h"
#include "project/Theme.h"
#include "project/ThemeApplication.h"
#include "wxutil/Placeholders.h"
#include "wxutil/Prompts.h"
#include "wxutil/StatusDisplay.h"
#include "wxutil/WxString.h"

namespace jek {

COperationChangeTheme::COperationChangeTheme(const tolv::P<CGraphicContainer>& design,
                                             const wxString& name)
    : COperation(design, name), m_saved(CGraphicDocument::NewInstance()) {
    if (design) m_saved->AddAll(*design);
    for (std::int32_t i = 0; i < m_saved->GetCount(); ++i) {
        m_savedElements.push_back(m_saved->GetElement(i));
    }
}

COperationChangeTheme::~COperationChangeTheme() = default;

tolv::P<COperationChangeTheme> COperationChangeTheme::NewInstance(
    const tolv::P<CGraphicContainer>& design, const wxString& name) {
    return tolv::newObject<COperationChangeTheme>(design, name);
}

wxString COperationChangeTheme::StatusText(const CTheme& theme) {
    return SubstKey(
        TranslateToWx("jek.COperationChangeTheme.AssignThemeName", "Loading theme %NAME%"),
        wxS("NAME"), theme.GetDisplayName());
}

bool COperationChangeTheme::Do() {
    if (!m_theme || !m_item || !m_content) return false;
    tolv::P<CThemeItem> themeItem;
    {
        // The inner block ends the status window's life before the notice below it can open, so
        // the two are not on screen together.
        CStatusDisplay status(nullptr, StatusText(*m_theme), wxS("24x24_Open.png"), false);
        if (!m_source) {
            if (m_theme->IsThumbnailOnly()) {
                // A package that does not read leaves the new theme's designs empty: no design.
                const tolv::P<CTheme> loaded = CTheme::NewInstance();
                CTheme::Load(m_theme->GetFileName(), *loaded, m_item->GetFormat().get(), false);
                m_source = loaded;
            } else {
                m_source = m_theme;
            }
        }
        themeItem = m_source->FindItem(*m_item->GetFormat());
        if (themeItem && themeItem->GetGraphicDocument()->GetCount() > 0) {
            if (m_fitCheck) m_fitCheck(*themeItem);
            // Copies and previous theme are taken before the theme is applied, since afterwards
            // the old state could no longer be read from the item. A fit check that throws leaves
            // by the line above, with neither of them touched.
            m_copies.Take(m_savedElements);
            m_previousTheme = m_item->GetTheme();
            ApplyThemeToItem(*m_content, *themeItem, *m_item, m_source);
            return true;
        }
    }
    GetPrompts()->ShowMessage(
        nullptr,
        SubstKey(TranslateToWx("jek.CEditorPanel.NoFittingDesignInTheme",
                               "There is no fitting design in theme \"%NAME%\""),
                 wxS("NAME"), m_theme->GetName()),
        TranslateToWx("jek.CStandAloneWizard.Information", "Information"), wxOK | wxCENTRE);
    return false;
}

void COperationChangeTheme::Undo() {
    const tolv::P<CGraphicDocument> design = m_item->GetGraphicDocument();
    CUpdateScope update(*design);
    // The theme's elements are detached first, so that the design ends up with the saved elements
    // alone. These get their former state back before they return to the design.
    design->DetachAll();
    m_copies.Restore(m_savedElements);
    design->AddAll(*m_saved);
    m_item->SetTheme(m_previousTheme);
}

}  // namespace jek
