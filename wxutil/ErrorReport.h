// The pair through which code that catches an error reports it: an entry in the application log
// and a modal message box.
#pragma once

#include "foundation/core/Exception.h"

namespace jek {

// Writes "Exception during " (or "Exception during '<activity>' " for a non-null activity), then
// "(<title>): <message>" at error level with the category "jek".
void LogException(const tolv::String& activity, const tolv::CException& error);

// Shows "An error occurred:\n\n<message>" (translated) in a message box without parent, with an
// OK button and no icon.
void ShowErrorDialog(const tolv::CException& error);

// The texts that LogException writes and ShowErrorDialog shows.
tolv::String LogExceptionText(const tolv::String& activity, const tolv::CException& error);
tolv::String ErrorDialogText(const tolv::CException& error);

}  // namespace jek
