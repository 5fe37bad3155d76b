/*
 * Answers whether a key is held by calling one process-wide function pointer, initially the
 * system's reader, which can be swapped atomically at run time.
 */
#include "editor/ModifierKeys.h"

#include <wx/utils.h>

#include <atomic>

namespace jek {

namespace {

bool SystemKeyState(wxKeyCode key) {
    return wxGetKeyState(key);
}

std::atomic<ModifierKeyReader> s_reader{&SystemKeyState};

}  // namespace

bool IsModifierKeyDown(wxKeyCode key) {
    return s_reader.load()(key);
}

ModifierKeyReader SetModifierKeyReader(ModifierKeyReader reader) {
    return s_reader.exchange(reader ? reader : &SystemKeyState);
}

}  // namespace jek
