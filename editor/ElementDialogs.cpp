/*
 * Keeps one program-wide pointer to the installed dialogs, which are never deleted here.
 */
#include "editor/ElementDialogs.h"

namespace jek {

namespace {
IElementDialogs* installedDialogs = nullptr;
}

void SetElementDialogs(IElementDialogs* dialogs) {
    installedDialogs = dialogs;
}

IElementDialogs* GetElementDialogs() {
    return installedDialogs;
}

}  // namespace jek
