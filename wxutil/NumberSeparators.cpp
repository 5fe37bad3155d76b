/*
 * Reads number separators by two routes: DecimalPoint and ThousandsSeparator ask a locale object
 * made for the call, CurrentNumberSeparators asks the process locale. DisplayNumberSeparators
 * prefers the installed pair and otherwise reads the process locale anew on each call. The
 * installed pair is shared state, touched only under its mutex.
 */
#include "wxutil/NumberSeparators.h"

#include <langinfo.h>
#include <locale.h>
#include <wx/strconv.h>
#include <wx/string.h>

#include <mutex>
#include <optional>

#include "wxutil/WxString.h"

namespace jek {

namespace {

// The locale's text for the item, converted from the locale's own character set.
tolv::String NumericLocaleText(nl_item item, const char* fallback) {
    // The character category is loaded along with the numbers because CODESET is answered from it.
    locale_t user = newlocale(LC_NUMERIC_MASK | LC_CTYPE_MASK, "", static_cast<locale_t>(0));
    if (user == static_cast<locale_t>(0)) return tolv::String(fallback);
    const char* text = nl_langinfo_l(item, user);
    const char* codeset = nl_langinfo_l(CODESET, user);
    wxString converted;
    if (text) {
        wxCSConv conversion(wxString::FromAscii(codeset ? codeset : "UTF-8"));
        converted = wxString(text, conversion.IsOk() ? static_cast<const wxMBConv&>(conversion)
                                                     : static_cast<const wxMBConv&>(wxConvUTF8));
    }
    // The text and the character set's name belong to the locale object, so it is freed only after
    // the conversion.
    freelocale(user);
    return FromWxString(converted);
}

std::mutex displayMutex;
std::optional<SNumberSeparators> displaySeparators;

}  // namespace

tolv::String DecimalPoint() {
    return NumericLocaleText(RADIXCHAR, ".");
}

tolv::String ThousandsSeparator() {
    return NumericLocaleText(THOUSEP, "");
}

SNumberSeparators CurrentNumberSeparators() {
    const lconv* conventions = localeconv();
    SNumberSeparators separators{wxS("."), wxString()};
    if (conventions && conventions->decimal_point && *conventions->decimal_point) {
        separators.decimalPoint = wxString(conventions->decimal_point, wxConvLibc);
    }
    // An empty separator is taken as it is, meaning no grouping, while an empty decimal point
    // above leaves the ".".
    if (conventions && conventions->thousands_sep) {
        separators.thousandsSeparator = wxString(conventions->thousands_sep, wxConvLibc);
    }
    return separators;
}

SNumberSeparators DisplayNumberSeparators() {
    {
        // The pair is copied out under the lock, which is released before the process locale is
        // read.
        const std::lock_guard<std::mutex> lock(displayMutex);
        if (displaySeparators) return *displaySeparators;
    }
    return CurrentNumberSeparators();
}

void SetDisplayNumberSeparators(const SNumberSeparators& separators) {
    const std::lock_guard<std::mutex> lock(displayMutex);
    displaySeparators = separators;
}

void ClearDisplayNumberSeparators() {
    const std::lock_guard<std::mutex> lock(displayMutex);
    displaySeparators.reset();
}

}  // namespace jek
