// What the screen suites check on the controls of a window: each one shown whole, at least its
// best size and inside the window, so that none is cut or squeezed to a sliver.
#pragma once

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <string>

#include "pages/PrintPanel.h"

namespace jek::testing {

inline std::string Describe(const wxRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// Which controls are looked at: the buttons only, or every button, label and box.
enum class ControlKinds { Buttons, All };

namespace checks {

// A control of the kinds looked at: what it is called in the messages, or null.
inline const char* KindOf(wxWindow* window, ControlKinds kinds) {
    if (dynamic_cast<wxButton*>(window)) return "button";
    if (kinds == ControlKinds::Buttons) return nullptr;
    if (dynamic_cast<wxToggleButton*>(window)) return "button";
    if (dynamic_cast<wxStaticText*>(window)) return "label";
    if (dynamic_cast<wxCheckBox*>(window)) return "check box";
    if (dynamic_cast<wxRadioButton*>(window)) return "radio button";
    if (dynamic_cast<wxComboBox*>(window) || dynamic_cast<wxChoice*>(window)) return "combo box";
    if (dynamic_cast<wxSpinCtrl*>(window) || dynamic_cast<wxSpinCtrlDouble*>(window)) {
        return "spin box";
    }
    if (auto* text = dynamic_cast<wxTextCtrl*>(window)) {
        return text->IsMultiLine() ? nullptr : "text box";
    }
    return nullptr;
}

// Whether the window's content scrolls within it: what lies beyond its edge is reached by
// scrolling, not cut.
inline bool Scrolls(wxWindow* window) {
    if (!dynamic_cast<wxScrollHelper*>(window)) return false;
    const wxSize virtualSize = window->GetVirtualSize();
    const wxSize client = window->GetClientSize();
    return virtualSize.x > client.x || virtualSize.y > client.y;
}

// Whether the control shows its text as given: a label that cuts its own text with an ellipsis
// by its style asks for no more room than it has.
inline bool Ellipsizes(wxWindow* window) {
    return dynamic_cast<wxStaticText*>(window) &&
           window->HasFlag(wxST_ELLIPSIZE_START | wxST_ELLIPSIZE_MIDDLE | wxST_ELLIPSIZE_END);
}

}  // namespace checks

namespace checks {

// What the control needs to show its text whole: its best size, but for a text box (whose best
// width is the toolkit's default, not its text's) and, where the window has no room to grow
// (`room`, how much wider it could be), a combo box: the width of the text it shows, with the
// box's own margins and arrow.
inline wxSize Needed(wxWindow* control, int room) {
    const wxSize best = control->GetBestSize();
    if (auto* text = dynamic_cast<wxTextCtrl*>(control)) {
        // The margins the box keeps around its text, as an empty box's best size has them.
        return wxSize(text->GetTextExtent(text->GetValue()).x + 16, best.y);
    }
    auto* combo = dynamic_cast<wxItemContainerImmutable*>(control);
    if (combo && best.x - control->GetSize().x > room) {
        int widest = 0;
        for (unsigned i = 0; i < combo->GetCount(); ++i) {
            widest = std::max(widest, control->GetTextExtent(combo->GetString(i)).x);
        }
        const wxString shown = dynamic_cast<wxComboBox*>(control)
                                   ? dynamic_cast<wxComboBox*>(control)->GetValue()
                                   : combo->GetStringSelection();
        return wxSize(best.x - widest + control->GetTextExtent(shown).x, best.y);
    }
    return best;
}

}  // namespace checks

// Every control of the kinds below the window shown whole: no narrower or lower than it needs
// for its text (its best size; checks::Needed), a button's label clear of its edges, and inside
// `visible` (the part of the screen its parents show) unless a parent scrolls it. Windows of
// their own (dialogs among the children) are looked at when they show. Counts the buttons.
inline void ExpectControlsWhole(wxWindow* window, const wxRect& visible, ControlKinds kinds,
                                int& buttons, int room = 0) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown()) continue;
        if (const char* kind = checks::KindOf(child, kinds)) {
            const wxString label = child->GetLabel();
            SCOPED_TRACE(std::string(kind) + " \"" + label.utf8_string() + "\"");
            auto* button = dynamic_cast<wxButton*>(child);
            if (button) ++buttons;
            if (child->GetId() == CPrintPanel::SheetButtonId) {
                // The print page's sheet buttons are as wide as their sheets and of the height
                // the page gives them, which holds their label and picture (the toolkit's best
                // height adds its own buttons' padding): the line of text and the picture fit.
                const int text = child->GetTextExtent(label).y;
                EXPECT_GE(child->GetSize().y, std::max(text, 16) + 4);
                EXPECT_GE(child->GetSize().x, child->GetTextExtent(label).x + 16 + 8);
            } else if (!checks::Ellipsizes(child)) {
                const wxSize needed =
                    kinds == ControlKinds::All ? checks::Needed(child, room) : child->GetBestSize();
                EXPECT_GE(child->GetSize().x, needed.x);
                EXPECT_GE(child->GetSize().y, needed.y);
                if (button && kinds == ControlKinds::All && !button->GetLabelText().empty()) {
                    // A label that runs from edge to edge looks cut: some room either side.
                    EXPECT_GE(child->GetSize().x,
                              child->GetTextExtent(button->GetLabelText()).x + 2 * 6)
                        << "the label runs to the button's edges";
                }
            }
            EXPECT_TRUE(visible.Contains(child->GetScreenRect()))
                << Describe(child->GetScreenRect()) << " outside " << Describe(visible);
        }
        // A scrolling parent shows what lies beyond its edge once scrolled there; elsewhere a
        // control shows only within its parent.
        wxRect inner = visible;
        if (kinds == ControlKinds::All) {
            if (checks::Scrolls(child)) {
                inner = wxRect(-100000, -100000, 200000, 200000);
            } else {
                inner = visible.Intersect(child->GetScreenRect());
            }
        }
        ExpectControlsWhole(child, inner, kinds, buttons, room);
    }
}

}  // namespace jek::testing
