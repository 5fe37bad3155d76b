// Waiting for typed text to arrive. Keys reach a field in the order they were typed, so on its way
// to the typed text a field shows a start of it (or, before the first key, what it showed before
// the typing). Anything else can never become the typed text: a key the display repeated, whose
// release came late on a busy machine ("HHHHello"), or a letter lost. The wait then fails at
// once, naming what it saw, instead of holding the test until the hang guard ends it.
#pragma once

#include <gtest/gtest.h>
#include <wx/string.h>

#include <functional>

#include "tests/support/EventPump.h"

namespace jek::testing {

// Whether a field that shows `shown` can still come to show `typed` by the keys still to come.
inline bool CanStillBecome(const wxString& shown, const wxString& typed) {
    return typed.StartsWith(shown);
}

// Waits until `shown` answers the typed text, until the hang guard of a condition ends; fails at
// once when it answers a text that cannot become it: neither `before` (what the field showed
// before the typing, which it may show until the first key arrives) nor a start of the typed
// text. The failure says what the field showed.
inline ::testing::AssertionResult WaitForTyped(const std::function<wxString()>& shown,
                                               const wxString& typed,
                                               const wxString& before = wxString()) {
    wxString seen;
    bool stray = false;
    WaitFor([&] {
        seen = shown();
        stray = seen != before && !CanStillBecome(seen, typed);
        return stray || seen == typed;
    });
    if (seen == typed) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "typed \"" << typed.utf8_string() << "\", the field showed \"" << seen.utf8_string()
           << "\"" << (stray ? ", which no key still to come could mend" : " when the wait ended");
}

}  // namespace jek::testing
