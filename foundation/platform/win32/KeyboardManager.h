// The keyboard manager of the platform package: key codes against the virtual-key numbers that the
// key codes of the window messages use, and the key state as the application's toolkit reports it.
#pragma once

#include <cstdint>

#include "foundation/core/SimpleHashTable.h"
#include "foundation/platform/KeyboardManager.h"

namespace tolv::win32 {

class IWin32KeyboardManager : public IKeyboardManager {
public:
    // 0 when no key has the virtual key or the code.
    virtual std::int32_t keyCodeFromVirtualKey(std::int32_t virtualKey) = 0;
    virtual std::int32_t virtualKeyFromKeyCode(std::int32_t code) = 0;
};

// Whether the key of a virtual key is down: at this instant when `now`, otherwise as far as the
// window messages have been handled. The foundation has no window system of its own, so the
// application installs one over its toolkit. A toolkit that knows only the modifiers' state
// (Shift, Control, Alt) answers false for every other key.
using KeyStateHook = bool (*)(std::int32_t virtualKey, bool now);

// Installs the hook that every keyboard manager asks; null removes it, and then no key is down.
// Answers the hook installed before.
KeyStateHook setKeyStateHook(KeyStateHook hook);

// The tables are filled once by the constructor and only read afterwards, so any thread may use
// the manager.
class CKeyboardManager : public CObject, public IWin32KeyboardManager {
public:
    CKeyboardManager();

    bool isKeyDown(std::int32_t code) override;
    bool canQueryKeyState() override { return true; }
    bool isKeyDownNow(std::int32_t code) override;
    String getKeyName(std::int32_t code) override;
    std::int32_t getKeyCode(const String& name) override;
    std::int32_t keyCodeFromVirtualKey(std::int32_t virtualKey) override;
    std::int32_t virtualKeyFromKeyCode(std::int32_t code) override;

private:
    void addKey(std::int32_t code, std::int32_t virtualKey);
    void addNamedKey(std::int32_t code, std::int32_t virtualKey, const String& name);
    bool askHook(std::int32_t code, bool now);

    TSimpleHashTable<std::int32_t, std::int32_t> m_virtualKeyToCode{0.8, 2.0};
    TSimpleHashTable<std::int32_t, std::int32_t> m_codeToVirtualKey{0.8, 2.0};
    // Keyed by the lower-case name.
    TSimpleHashTable<String, std::int32_t> m_nameToCode{0.8, 2.0};
    TSimpleHashTable<std::int32_t, String> m_codeToName{0.8, 2.0};
};

}  // namespace tolv::win32
