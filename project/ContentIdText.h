// Content ids evaluated against a content: which ids apply to the content's type, and the text
// a design shows for a content-id text, for the whole disc or for one item's row.
#pragma once

#include <wx/string.h>

#include <cstdint>

namespace jek {

class CContent;

// Whether the id applies to the content's type; ids not in the table apply.
bool IsContentIdApplicable(const CContent& content, const wxString& id);

// The value of a text holding content ids: each "$" starts an id, and blanks around an id stay.
// The row is an item's row for item ids, or -1 for none (item ids then give nothing); a row
// outside the content's items gives nothing for item ids either.
wxString EvaluateContentText(const CContent& content, const wxString& text, std::int32_t row);

// Whole kilobytes rounded up (0 bytes give 1), grouped by threes with the C library's thousands
// separator of the current locale, then " KB".
wxString FormatContentKilobytes(std::int64_t bytes);
// "m:ss" of whole minutes and seconds, each truncated toward zero.
wxString FormatContentDuration(double seconds);

}  // namespace jek
