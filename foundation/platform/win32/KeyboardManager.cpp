/*
 * Translates between key codes, virtual-key numbers and key names. The constructor fills the
 * tables from a fixed list and from the runs of function keys, digits and letters, and each pair
 * goes in both ways. Key state is not kept here: a question turns the code into a virtual key and
 * passes it to a single hook, which all managers share.
 */
#include "foundation/platform/win32/KeyboardManager.h"

#include <atomic>
#include <string>

namespace tolv::win32 {

namespace {

std::atomic<KeyStateHook> keyStateHook{nullptr};

struct NamedKey {
    std::int32_t code;
    std::int32_t virtualKey;
    const char* name;
};

// Keys with negative codes cannot collide with characters, whose positive codes getKeyName() turns
// into text.
constexpr NamedKey namedKeys[] = {
    {8, 8, "Backspace"},
    {9, 9, "Tab"},
    {27, 27, "Escape"},
    {32, 32, "Space"},
    {-1, 13, "Enter"},
    {-2, 17, "Control"},
    {-3, 16, "Shift"},
    {-4, 18, "Alt"},
    {-5, 19, "Pause"},
    {-6, 34, "PageDown"},
    {-7, 33, "PageUp"},
    {-8, 35, "End"},
    {-9, 36, "Home"},
    {-10, 37, "LeftArrow"},
    {-11, 39, "RightArrow"},
    {-12, 38, "UpArrow"},
    {-13, 40, "DownArrow"},
    {-14, 45, "Insert"},
    {-15, 46, "Delete"},
    {-16, 93, "Applications"},
    {-17, 95, "Sleep"},
    {-60, 166, "BrowserBack"},
    {-61, 167, "BrowserForward"},
    {-62, 168, "BrowserRefresh"},
    {-63, 169, "BrowserStop"},
    {-64, 170, "BrowserSearch"},
    {-65, 171, "Favorites"},
    {-66, 172, "BrowserHome"},
    {-67, 173, "VolumeMute"},
    {-68, 174, "VolumeDown"},
    {-69, 175, "VolumeUp"},
    {-70, 176, "MediaNext"},
    {-71, 177, "MediaPrev"},
    {-72, 178, "MediaStop"},
    {-73, 179, "MediaPlayPause"},
    {-74, 180, "Mail"},
    {-75, 181, "MediaSelect"},
    {-76, 182, "LaunchApp1"},
    {-77, 183, "LaunchApp2"},
};

constexpr std::int32_t FunctionKeyCount = 24;
// Codes run downwards while virtual keys run upwards: F1 is -31 and 112, F24 is -54 and 135. This
// range must stay clear of the codes in the table above, which leaves -18 to -59 free.
constexpr std::int32_t FirstFunctionKeyCode = -31;
constexpr std::int32_t FirstFunctionVirtualKey = 112;

}  // namespace

KeyStateHook setKeyStateHook(KeyStateHook hook) {
    return keyStateHook.exchange(hook);
}

CKeyboardManager::CKeyboardManager() {
    for (const NamedKey& key : namedKeys) addNamedKey(key.code, key.virtualKey, String(key.name));
    for (std::int32_t i = 0; i < FunctionKeyCount; ++i) {
        const std::string name = std::string(1, 'F').append(std::to_string(i + 1));
        addNamedKey(FirstFunctionKeyCode - i, FirstFunctionVirtualKey + i,
                    makeLatin1StringCopy(name.c_str()));
    }
    // Digits and letters get no name entry; getKeyName() makes their text from the code.
    for (std::int32_t digit = '0'; digit <= '9'; ++digit) addKey(digit, digit);
    // The code is the lower-case letter and the virtual key the upper-case one: 97 pairs with 65.
    // Code 65 itself belongs to no key.
    for (std::int32_t letter = 'a'; letter <= 'z'; ++letter) addKey(letter, letter - 'a' + 'A');
}

void CKeyboardManager::addKey(std::int32_t code, std::int32_t virtualKey) {
    m_codeToVirtualKey.set(code, virtualKey);
    m_virtualKeyToCode.set(virtualKey, code);
}

void CKeyboardManager::addNamedKey(std::int32_t code, std::int32_t virtualKey, const String& name) {
    addKey(code, virtualKey);
    m_codeToName.set(code, name);
    // getKeyCode() lowers its argument in the same way, so "PageUp" and "pageup" both find -7.
    m_nameToCode.set(String(name->toLowerCase()), code);
}

bool CKeyboardManager::askHook(std::int32_t code, bool now) {
    std::int32_t virtualKey = 0;
    // A code that no key has is never down, whatever the hook would say of virtual key 0.
    if (!m_codeToVirtualKey.get(code, virtualKey)) return false;
    // Loaded once, so that the null test and the call use the same hook even if another thread
    // replaces it in between.
    const KeyStateHook hook = keyStateHook.load();
    return hook != nullptr && hook(virtualKey, now);
}

bool CKeyboardManager::isKeyDown(std::int32_t code) {
    return askHook(code, false);
}

bool CKeyboardManager::isKeyDownNow(std::int32_t code) {
    return askHook(code, true);
}

String CKeyboardManager::getKeyName(std::int32_t code) {
    // Code 0 means no key and has an empty name; a negative code that is not in the table gets a
    // default String instead.
    if (code == 0) return String::empty();
    String name;
    if (m_codeToName.get(code, name)) return name;
    // The code is taken as a Unicode character, so 97 gives "a". Named keys such as Space were
    // answered above.
    if (code > 0) {
        const char32_t text[] = {static_cast<char32_t>(code), 0};
        return makeUTF32String(text);
    }
    return String();
}

std::int32_t CKeyboardManager::getKeyCode(const String& name) {
    if (name->isNull()) return 0;
    const String lowered(name->toLowerCase());
    std::int32_t code = 0;
    if (m_nameToCode.get(lowered, code)) return code;
    // Letters have their lower-case codes: "Q" names the same key as "q".
    if (lowered->getLength() == 1) return lowered->charAt(0);
    // Only a longer unknown name ends here. A single character gives its own code even when no key
    // has it, and virtualKeyFromKeyCode() then answers 0.
    return 0;
}

std::int32_t CKeyboardManager::keyCodeFromVirtualKey(std::int32_t virtualKey) {
    std::int32_t code = 0;
    // The result is ignored: for an unknown virtual key the 0 set above is the answer, which
    // relies on get() leaving it unchanged.
    m_virtualKeyToCode.get(virtualKey, code);
    return code;
}

std::int32_t CKeyboardManager::virtualKeyFromKeyCode(std::int32_t code) {
    std::int32_t virtualKey = 0;
    m_codeToVirtualKey.get(code, virtualKey);
    return virtualKey;
}

}  // namespace tolv::win32
