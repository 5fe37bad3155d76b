// The pointer's left button as the user left it for the input being handled. A press ends when
// the button comes up, wherever that release goes; a release that a menu, a pop-up or another
// client took never reaches the window that saw the press, and only the button's state tells it
// came.
#pragma once

namespace jek {

// Whether the left button is down for the input the toolkit is handling now: as the display
// recorded it with that key, click or motion (a click that lets the left button go counts as up),
// so that input given while the button was down counts as given during the press however late
// it is read. Outside any input (a queued command, a timer), as the display answers now.
bool IsLeftButtonDown();

// Whether any of the pointer's buttons (left, middle, right) is down now, as the display answers:
// a press held in a window, a menu or another client, whatever input the toolkit is handling.
bool IsAnyButtonDownNow();

}  // namespace jek
