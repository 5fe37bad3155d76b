// A failed toolkit assertion fails the running test instead of stopping the program or
// waiting for an answer in a dialog. Test mains install it with wxSetAssertHandler.
#pragma once

#include <gtest/gtest.h>
#include <wx/string.h>

inline void FailOnToolkitAssert(const wxString& file, int line, const wxString& function,
                                const wxString& condition, const wxString& message) {
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "toolkit assertion in " << function.utf8_str().data() << ": "
        << condition.utf8_str().data() << " " << message.utf8_str().data();
}
