// What the user is told when a file could not be saved because another process keeps its lock
// (another copy of the program saving, or stopped in the middle of its save): one text for every
// file the program locks, below the windows too.
#pragma once

#include <wx/string.h>

namespace jek {

// "another copy of the program keeps it locked"
wxString HeldByAnotherCopyText();

}  // namespace jek
