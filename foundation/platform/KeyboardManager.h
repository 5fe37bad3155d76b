// Platform-neutral key codes and names, and whether a key is held down.
//
// A key that produces a character has that character's code (Backspace 8, Tab 9, Escape 27, Space
// 32, the digits 48 to 57, the letters as lower-case characters 97 to 122); every other key has a
// negative code, and 0 is no key.
#pragma once

#include <cstdint>

#include "foundation/core/String.h"

namespace tolv {

class IKeyboardManager : public virtual IBase {
public:
    // Whether the key is down as far as the window messages have been handled.
    virtual bool isKeyDown(std::int32_t code) = 0;
    virtual bool canQueryKeyState() = 0;
    // Whether the key is down at this instant.
    virtual bool isKeyDownNow(std::int32_t code) = 0;
    // The empty string for 0, the key's name for a named key, the one-character string of a
    // character's code, and the null string for any other code.
    virtual String getKeyName(std::int32_t code) = 0;
    // The code of a key name, case ignored; a name of one character gives that character's code
    // (a letter's in lower case, since letters have their lower-case codes); 0 for anything else.
    virtual std::int32_t getKeyCode(const String& name) = 0;

    // Set while the platform package is loaded.
    static P<IKeyboardManager> global;
};

}  // namespace tolv
