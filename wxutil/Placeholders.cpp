/*
 * Fills named placeholders by plain search and replace: ReplaceKey edits the text in place, and
 * the other functions format a number or copy the text before calling it.
 */
#include "wxutil/Placeholders.h"

namespace jek {

bool ReplaceKey(wxString& text, const wxString& key, const wxString& value) {
    const wxString pattern = wxS("%") + key + wxS("%");
    bool replaced = false;
    size_t position = text.find(pattern);
    while (position != wxString::npos) {
        text.replace(position, pattern.length(), value);
        replaced = true;
        // With "%A%%A%", key "A" and value "xy", the first pass leaves "xy%A%" and the search
        // resumes at 2.
        position = text.find(pattern, position + value.length());
    }
    return replaced;
}

bool ReplaceKeyInt(wxString& text, const wxString& key, std::int32_t value) {
    return ReplaceKey(text, key, wxString::Format(wxS("%d"), value));
}

wxString SubstKey(const wxString& text, const wxString& key, const wxString& value) {
    wxString copy = text;
    ReplaceKey(copy, key, value);
    return copy;
}

wxString SubstKeys(const wxString& text, const wxString& key1, const wxString& value1,
                   const wxString& key2, const wxString& value2) {
    wxString copy = text;
    ReplaceKey(copy, key1, value1);
    // A "%key2%" brought in by value1 is replaced here too.
    ReplaceKey(copy, key2, value2);
    return copy;
}

}  // namespace jek
