/*
 * Checks how CKeyboardManager translates between key names, key codes and virtual keys, and how it
 * asks for the state of a key. Characters that are keys use their own value as the code, many
 * named keys have negative codes, and a code or virtual key of 0 means that nothing was found. The
 * mapping tests run the lookups in both directions, so an entry that is right one way and wrong
 * the other shows up. The state test installs a hook function that writes to a shared record, and
 * the fixture takes the hook out after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/platform/win32/KeyboardManager.h"

namespace tolv {
namespace {

using win32::CKeyboardManager;

std::string text(const String& s) {
    return toStdString(s);
}

class KeyboardManagerTest : public ::testing::Test {
protected:
    // The hook is set through a free function and not through m_keys, so it would outlive the
    // fixture and still answer in the next test.
    void TearDown() override { win32::setKeyStateHook(nullptr); }

    P<CKeyboardManager> m_keys = newObject<CKeyboardManager>();
};

TEST_F(KeyboardManagerTest, NamedKeysMapNamesCodesAndVirtualKeys) {
    const struct {
        const char* name;
        std::int32_t code;
        std::int32_t virtualKey;
    } cases[] = {
        {"Backspace", 8, 8},      {"Tab", 9, 9},
        {"Escape", 27, 27},       {"Space", 32, 32},
        {"Enter", -1, 13},        {"Control", -2, 17},
        {"Shift", -3, 16},        {"Alt", -4, 18},
        {"PageDown", -6, 34},     {"PageUp", -7, 33},
        {"LeftArrow", -10, 37},   {"RightArrow", -11, 39},
        {"UpArrow", -12, 38},     {"DownArrow", -13, 40},
        {"Sleep", -17, 95},       {"BrowserBack", -60, 166},
        {"VolumeMute", -67, 173}, {"MediaPlayPause", -73, 179},
        {"LaunchApp2", -77, 183}, {"F1", -31, 112},
        {"F12", -42, 123},        {"F24", -54, 135},
    };
    // Each row must close the circle: "Enter" gives -1, -1 gives back the name and the virtual key
    // 13, and 13 leads back to -1.
    for (const auto& c : cases) {
        EXPECT_EQ(m_keys->getKeyCode(String(c.name)), c.code) << c.name;
        EXPECT_EQ(text(m_keys->getKeyName(c.code)), c.name) << c.code;
        EXPECT_EQ(m_keys->virtualKeyFromKeyCode(c.code), c.virtualKey) << c.name;
        EXPECT_EQ(m_keys->keyCodeFromVirtualKey(c.virtualKey), c.code) << c.name;
    }
}

TEST_F(KeyboardManagerTest, EveryFunctionKeyFollowsTheSequence) {
    // Virtual keys count up while codes count down: F1 is 112 and -31, F12 (i = 11) is 123 and
    // -42, F24 (i = 23) is 135 and -54.
    for (std::int32_t i = 0; i < 24; ++i) {
        const std::string name = "F" + std::to_string(i + 1);
        EXPECT_EQ(m_keys->getKeyCode(makeLatin1StringCopy(name.c_str())), -31 - i) << name;
        EXPECT_EQ(text(m_keys->getKeyName(-31 - i)), name);
        EXPECT_EQ(m_keys->virtualKeyFromKeyCode(-31 - i), 112 + i) << name;
        EXPECT_EQ(m_keys->keyCodeFromVirtualKey(112 + i), -31 - i) << name;
    }
}

TEST_F(KeyboardManagerTest, NamesAreFoundWithoutCase) {
    for (const char* name : {"enter", "ENTER", "Enter", "eNtEr"}) {
        EXPECT_EQ(m_keys->getKeyCode(String(name)), -1) << name;
    }
    EXPECT_EQ(m_keys->getKeyCode(String("f12")), -42);
    EXPECT_EQ(m_keys->getKeyCode(String("pagedown")), -6);
}

TEST_F(KeyboardManagerTest, LettersAndDigitsAreTheirCharacters) {
    for (std::int32_t i = 0; i < 26; ++i) {
        const char lower[] = {static_cast<char>('a' + i), 0};
        const char upper[] = {static_cast<char>('A' + i), 0};
        EXPECT_EQ(m_keys->getKeyCode(String(lower)), 'a' + i) << lower;
        // A letter names its key in either case; letters have the lower-case codes only.
        EXPECT_EQ(m_keys->getKeyCode(String(upper)), 'a' + i) << upper;
        EXPECT_EQ(m_keys->virtualKeyFromKeyCode('a' + i), 'A' + i) << lower;
        EXPECT_EQ(m_keys->keyCodeFromVirtualKey('A' + i), 'a' + i) << lower;
        // The upper-case value is a virtual key but no key code: 97 ('a') gives 65, while 65 taken
        // as a code gives 0.
        EXPECT_EQ(m_keys->virtualKeyFromKeyCode('A' + i), 0) << upper;
        EXPECT_EQ(text(m_keys->getKeyName('a' + i)), lower);
    }
    // For digits the character, the code and the virtual key are one number, 48 to 57.
    for (std::int32_t digit = '0'; digit <= '9'; ++digit) {
        const char name[] = {static_cast<char>(digit), 0};
        EXPECT_EQ(m_keys->getKeyCode(String(name)), digit) << name;
        EXPECT_EQ(m_keys->virtualKeyFromKeyCode(digit), digit) << name;
        EXPECT_EQ(m_keys->keyCodeFromVirtualKey(digit), digit) << name;
        EXPECT_EQ(text(m_keys->getKeyName(digit)), name);
    }
}

TEST_F(KeyboardManagerTest, CodesAndNamesWithoutAKey) {
    // These codes lie around the named groups: -78 follows LaunchApp2 at -77, -18 to -30 fill the
    // gap between Sleep and F1, and -55 to -59 the gap between F24 and BrowserBack.
    std::vector<std::int32_t> unused = {-78, -100};
    for (std::int32_t code = -18; code >= -30; --code) unused.push_back(code);
    for (std::int32_t code = -55; code >= -59; --code) unused.push_back(code);
    for (const std::int32_t code : unused) {
        EXPECT_EQ(m_keys->virtualKeyFromKeyCode(code), 0) << code;
        EXPECT_TRUE(m_keys->getKeyName(code)->isNull()) << code;
    }
    // 65 + 32 is the character 'a', which is a code and not the virtual key of the letter. 136
    // follows F24 at 135, and 184 follows LaunchApp2 at 183.
    for (const std::int32_t virtualKey : {0, 1, 20, 65 + 32, 136, 184, 255}) {
        EXPECT_EQ(m_keys->keyCodeFromVirtualKey(virtualKey), 0) << virtualKey;
    }
    // Code 0 has an empty name, unlike the unused codes above, whose name is null; isNull tells
    // the two apart.
    const String none = m_keys->getKeyName(0);
    EXPECT_FALSE(none->isNull());
    EXPECT_EQ(none->getLength(), 0);
    // A character that is no key still has its one-character name.
    EXPECT_EQ(text(m_keys->getKeyName('!')), "!");
    EXPECT_EQ(m_keys->getKeyCode(String("!")), '!');
    // A longer name must match a whole key name: F0 and F25 lie outside F1 to F24, and the final
    // space spoils "Enter ".
    for (const char* name : {"xy", "", "F25", "F0", "Enter "}) {
        EXPECT_EQ(m_keys->getKeyCode(String(name)), 0) << name;
    }
    EXPECT_EQ(m_keys->getKeyCode(String()), 0);
}

// The virtual keys the hook was asked about, and its answer.
std::vector<std::pair<std::int32_t, bool>> asked;
// Reports Shift as held and other keys as up, whichever kind of state is asked for. Being a plain
// function without an object, it keeps its record in a global.
bool shiftIsDown(std::int32_t virtualKey, bool now) {
    asked.emplace_back(virtualKey, now);
    return virtualKey == 16;
}

TEST_F(KeyboardManagerTest, KeyStateComesFromTheInstalledHook) {
    // The query counts as available even before a hook is installed; keys then read as up.
    EXPECT_TRUE(m_keys->canQueryKeyState());
    for (const std::int32_t code : {-3, -1, std::int32_t{'a'}}) {
        EXPECT_FALSE(m_keys->isKeyDown(code)) << code;
        EXPECT_FALSE(m_keys->isKeyDownNow(code)) << code;
    }

    // The record outlives a single test, so it is emptied before the hook can write to it.
    asked.clear();
    EXPECT_EQ(win32::setKeyStateHook(&shiftIsDown), nullptr);
    EXPECT_TRUE(m_keys->isKeyDown(-3));
    EXPECT_TRUE(m_keys->isKeyDownNow(-3));
    EXPECT_FALSE(m_keys->isKeyDown(-2));
    // A code without a key is never down, and the hook is not asked about it.
    EXPECT_FALSE(m_keys->isKeyDown(-20));
    EXPECT_FALSE(m_keys->isKeyDownNow(0));
    // The hook sees virtual keys, not codes: -3 arrives as 16 and -2 as 17. The flag is false from
    // isKeyDown and true from isKeyDownNow.
    const std::vector<std::pair<std::int32_t, bool>> expected = {
        {16, false}, {16, true}, {17, false}};
    EXPECT_EQ(asked, expected);

    EXPECT_EQ(win32::setKeyStateHook(nullptr), &shiftIsDown);
    EXPECT_FALSE(m_keys->isKeyDown(-3));
}

}  // namespace
}  // namespace tolv
