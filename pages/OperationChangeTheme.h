// Replacing a project item's design by a theme's design for the item's kind, as one undoable
// step. The theme manager's themes hold no designs, so the first Do reads the fitting design from
// the package and keeps it: a redo applies the same design again without reading anything. Undo
// gives the item its previous elements back (the same objects, as earlier steps of the history
// hold them, each with what it held before) and its previous theme.
#pragma once

#include <wx/string.h>

#include <functional>
#include <utility>

#include "editor/Operation.h"
#include "editor/OperationElementCopies.h"
#include "model/GraphicDocument.h"

namespace jek {

class CContent;
class CItem;
class CTheme;
class CThemeItem;

class COperationChangeTheme : public COperation {
public:
    // The design shown in the editor, the item's graphic document: every element it holds now is
    // saved.
    COperationChangeTheme(const tolv::P<CGraphicContainer>& design, const wxString& name);
    static tolv::P<COperationChangeTheme> NewInstance(const tolv::P<CGraphicContainer>& design,
                                                      const wxString& name);

    // What the status window says while the theme is applied.
    static wxString StatusText(const CTheme& theme);

    void SetItem(const tolv::P<CItem>& item) { m_item = item; }
    void SetTheme(const tolv::P<CTheme>& theme) { m_theme = theme; }
    void SetContent(const tolv::P<CContent>& content) { m_content = content; }
    // Asked with the theme's design for the item before it is applied: what it throws refuses
    // the theme with nothing changed, before the design is made.
    using FitCheck = std::function<void(const CThemeItem& design)>;
    void SetFitCheck(FitCheck check) { m_fitCheck = std::move(check); }

    // Applies the theme's design for the item's kind; false, with a notice naming the theme and
    // nothing changed, when the theme has none.
    bool Do() override;
    // The saved elements as they were and the item's previous theme.
    void Undo() override;

protected:
    ~COperationChangeTheme() override;

private:
    tolv::P<CTheme> m_theme;
    tolv::P<CItem> m_item;
    tolv::P<CContent> m_content;
    FitCheck m_fitCheck;
    const tolv::P<CGraphicDocument> m_saved;
    std::vector<tolv::P<CGraphicElement>> m_savedElements;
    CElementCopies m_copies;
    // The theme whose design the first Do read, and the item's theme before the last Do.
    tolv::P<CTheme> m_source;
    tolv::P<CTheme> m_previousTheme;
};

}  // namespace jek
