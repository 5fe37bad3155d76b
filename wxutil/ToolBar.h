// A tool bar whose update of its tools' states (the toolkit's, in its idle time) survives a
// handler that changes the tools. The toolkit's own walks its list of tools while the handlers
// it asks run, and a handler may run much more: the design page's Paste tool once asked the
// clipboard in a wait for the clipboard's owner, and GLib's timers fired meanwhile, among them
// the one by which a button pressed by its key clicks. That click changed the page, the page
// change rebuilt the tool bar, and the walk went on through the tools it had freed. (No state
// asks the clipboard so any more: wxutil/ClipboardOffer.h.)
#pragma once

#include <wx/toolbar.h>

namespace jek {

class CToolBar : public wxToolBar {
public:
    using wxToolBar::wxToolBar;

    // Asks for the states of the tools the bar holds when it begins, each by its id, and sets
    // those of the tools it still holds when the answer comes.
    void UpdateWindowUI(long flags = wxUPDATE_UI_NONE) override;
    // The bar takes part in the Tab order, as a frame's own tool bar does: one stop, its tools and
    // controls reached by the arrow keys within it. Refused, a control on it (the print page's
    // "With Cutmarks") had no Tab stop, and no key reached it. Where the bar holds no window of
    // its own, tools alone, the toolkit passes it by as before.
    bool AcceptsFocus() const override { return true; }
};

}  // namespace jek
