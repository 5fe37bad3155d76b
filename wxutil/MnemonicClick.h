// Buttons whose mnemonic (Alt with the underlined letter) clicks them at once, each time it is
// pressed. The toolkit shows such a button pressed and clicks it when the key comes back up to
// it, which a mnemonic's key never does (it goes to the control that has the keyboard): a timer
// clicks the button a quarter of a second later instead, and a press of the mnemonic meanwhile is
// ignored. Two quick Alt+N counted once, and the click came from the timer inside whatever ran
// then.
#pragma once

class wxButton;

namespace jek {

// From now on, for as long as the button lives.
void ClickAtOnceOnMnemonic(wxButton& button);

}  // namespace jek
