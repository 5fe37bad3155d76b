// The user's decimal point and thousands separator, for the length and unit texts, and the one
// pair that displayed counts are grouped with.
#pragma once

#include <wx/string.h>

#include "foundation/core/String.h"

namespace jek {

// Read from the user's number locale (LC_ALL, LC_NUMERIC, LANG) through a locale object of their
// own, so that the process locale, which the C library's number formatting follows, stays as it
// is. A locale that cannot be loaded gives the C locale's "." and "".
tolv::String DecimalPoint();
tolv::String ThousandsSeparator();

// A decimal point and a thousands separator (which may be empty).
struct SNumberSeparators {
    wxString decimalPoint;
    wxString thousandsSeparator;
};

// The C library's current number locale's pair (localeconv), converted with its conversion.
SNumberSeparators CurrentNumberSeparators();

// The pair displayed numbers use. The shell installs the user's pair while its locale is set up,
// before it sets the C library's numbers back to "C" so that files are written with a point; a
// program without the shell (a tool, a test) gets the C library's current pair.
SNumberSeparators DisplayNumberSeparators();
void SetDisplayNumberSeparators(const SNumberSeparators& separators);
// Back to the C library's current pair.
void ClearDisplayNumberSeparators();

}  // namespace jek
