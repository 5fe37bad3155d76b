// A tool bar whose update of its tools' states (the toolkit's, in its idle time) survives a
// handler that changes the tools. The toolkit's own walks its list of tools while the handlers
// it asks run, and a handler may run much more: the design page's Paste tool asks the clipboard,
// the toolkit waits for the clipboard's owner, and GLib's timers fire meanwhile, among them the
// one by which a button pressed by its key clicks. That click changed the page, the page change
// rebuilt the tool bar, and the walk went on through the tools it had freed.
#pragma once

#include <wx/toolbar.h>

namespace jek {

class CToolBar : public wxToolBar {
public:
    using wxToolBar::wxToolBar;

    // Asks for the states of the tools the bar holds when it begins, each by its id, and sets
    // those of the tools it still holds when the answer comes.
    void UpdateWindowUI(long flags = wxUPDATE_UI_NONE) override;
    // The bar is a Tab stop where it holds a control (the print page's "With Cutmarks"), its tools
    // and controls reached by the arrow keys within it, as a frame's own tool bar is: the toolkit
    // left such a control out of the Tab order, and no key reached it. A bar of tools alone stays
    // out of it; the toolkit asks this once, as the bar is made.
    bool AcceptsFocus() const override { return true; }
};

}  // namespace jek
