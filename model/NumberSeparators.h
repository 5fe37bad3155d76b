// The user's decimal point and thousands separator, for the length and unit texts.
#pragma once

#include "foundation/core/String.h"

namespace jek {

// Read from the user's number locale (LC_ALL, LC_NUMERIC, LANG) through a locale object of their
// own, so that the process locale, which the C library's number formatting follows, stays as it
// is. A locale that cannot be loaded gives the C locale's "." and "".
tolv::String DecimalPoint();
tolv::String ThousandsSeparator();

}  // namespace jek
