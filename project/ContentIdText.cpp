/*
 * Turns a design text made of content ids into the text shown for a disc or for one of its items.
 * The text is cut at each "$", the pieces become ids, and their values are joined again with the
 * blanks that stood around them. Disc-wide ids are answered whatever the row is; item ids need a
 * row inside the content's items and otherwise give an empty string. Text before the first "$"
 * does not reach the result.
 */
#include "project/ContentIdText.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include "model/ContentIds.h"
#include "model/Enumerations.h"
#include "model/ValueText.h"
#include "project/Content.h"
#include "wxutil/NumberSeparators.h"

namespace jek {

namespace {

// Pieces between the separators; empty pieces stay, but not an empty one at the very end.
std::vector<wxString> SplitKeepingEmpty(const wxString& text, wxUniChar separator) {
    std::vector<wxString> pieces;
    wxString piece;
    for (const wxUniChar c : text) {
        if (c == separator) {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    // So "a,,b" gives three pieces, "a," only one and an empty text none, which a caller must
    // check before it touches the first piece.
    if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

std::size_t LeadingBlanks(const wxString& text) {
    std::size_t n = 0;
    while (n < text.length() && text[n] == ' ') ++n;
    return n;
}

std::size_t TrailingBlanks(const wxString& text) {
    std::size_t n = 0;
    while (n < text.length() && text[text.length() - 1 - n] == ' ') ++n;
    return n;
}

wxString CurrentDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[128];
    // "%x" writes the date in the form and encoding of the C library's current locale, hence
    // wxConvLibc below. A date that does not fit gives length 0 and so an empty text.
    const std::size_t length = std::strftime(buffer, sizeof buffer, "%x", &local);
    return wxString(buffer, wxConvLibc, length);
}

// The arguments go by position: separator, numbering, maximum title length, ellipsis; one left out
// takes its default. With "*,true,10,.." a title of 9 characters stays whole, while one of 10
// keeps 8 and gains the two dots.
wxString ItemList(const CContent& content, const std::vector<wxString>& arguments) {
    const wxString separator = arguments.size() > 0 ? arguments[0] : wxString(wxS("*"));
    const bool numbered = arguments.size() > 1 && arguments[1] == wxS("true");
    double maximum = -1;
    // -1 means no limit, and a failed parse is set back to it, whatever it left in the variable.
    if (arguments.size() > 2 && !ParseDouble(arguments[2], maximum, -1.0, 100.0)) maximum = -1;
    const wxString ellipsis = arguments.size() > 3 ? arguments[3] : wxString(wxS(".."));

    wxString list;
    for (std::int32_t i = 0; i < content.GetItemCount(); ++i) {
        const tolv::P<CContentItem> item = content.GetItem(i);
        if (!item->IsPresent(DataTitle)) continue;
        if (!list.empty()) list += separator;
        // The number is the item's place in the content, so an item skipped for want of a title
        // leaves a gap, as in 1, 3.
        if (numbered) list += wxString::Format(wxS("%d "), i + 1);
        const wxString title = item->GetTitle();
        const double length = static_cast<double>(title.length());
        if (maximum == -1 || length < maximum) {
            list += title;
            continue;
        }
        const double kept = std::trunc(maximum - static_cast<double>(ellipsis.length()));
        // A maximum shorter than the ellipsis keeps the whole title.
        list += (kept < 0 ? title : title.Left(static_cast<std::size_t>(kept))) + ellipsis;
    }
    return list;
}

wxString ValueOf(const CContent& content, const wxString& id,
                 const std::vector<wxString>& arguments, std::int32_t row) {
    const bool hasRow = row >= 0 && row < content.GetItemCount();
    if (id == ContentIdTitle) return content.GetTitle();
    if (id == ContentIdTypeString) return ContentTypeToStr(content.GetContentType());
    if (id == ContentIdCurrentDate) return CurrentDate();
    if (id == ContentIdSubtitle) return content.GetSubTitle();
    if (id == ContentIdItemsTotalSize) {
        std::int64_t total = 0;
        for (std::int32_t i = 0; i < content.GetItemCount(); ++i) {
            const tolv::P<CContentItem> item = content.GetItem(i);
            if (item->IsPresent(DataSize)) total += item->GetSize();
        }
        return FormatContentKilobytes(total);
    }
    if (id == ContentIdItemsTotalDuration) {
        double total = 0;
        for (std::int32_t i = 0; i < content.GetItemCount(); ++i) {
            const tolv::P<CContentItem> item = content.GetItem(i);
            // The sum is truncated at each step, not once at the end: two items of 1.6 seconds
            // give 1, then 2, though together they last 3.2.
            if (item->IsPresent(DataDuration)) total = std::trunc(item->GetDuration() + total);
        }
        return FormatContentDuration(total);
    }
    if (id == ContentIdItems) return ItemList(content, arguments);
    // The ids below read one item, so this check must stay ahead of GetItem(row); row -1 ends
    // here.
    if (!hasRow) return wxString();
    const tolv::P<CContentItem> item = content.GetItem(row);
    if (id == ContentIdItemIndex) return wxString::Format(wxS("%d"), row + 1);
    if (id == ContentIdItemFilename) return item->GetDisplayFileName();
    if (id == ContentIdItemDuration) {
        return item->IsPresent(DataDuration) ? FormatContentDuration(item->GetDuration())
                                             : wxString();
    }
    if (id == ContentIdItemSize) {
        return item->IsPresent(DataSize) ? FormatContentKilobytes(item->GetSize()) : wxString();
    }
    if (id == ContentIdItemTitle) return item->GetTitle();
    return wxString();
}

}  // namespace

bool IsContentIdApplicable(const CContent& content, const wxString& id) {
    const ContentIdEntry* entry = FindContentId(id);
    if (!entry) return true;
    const std::int32_t type = content.GetContentType();
    // Types outside this range are not tested against the id's bits; every id applies to them.
    if (type < ContentAudio || type > ContentBackup) return true;
    return (entry->contentTypes & ContentTypeBit(type)) != 0;
}

wxString FormatContentKilobytes(std::int64_t bytes) {
    return FormatSizeKB(bytes, DisplayNumberSeparators().thousandsSeparator);
}

wxString FormatContentDuration(double seconds) {
    // Whole numbers as far as 64 bits hold them; what no number is counts as 0.
    const auto whole = [](double value) -> long long {
        if (!std::isfinite(value)) return 0;
        // The bounds lie just inside the 64-bit range, because casting a larger double would be
        // undefined.
        return static_cast<long long>(std::clamp(std::trunc(value), -9.0e18, 9.0e18));
    };
    // 125.9 seconds give 2 minutes and a rest of 5.9, shown as "2:05"; infinity and NaN give
    // "0:00".
    const long long minutes = whole(seconds / 60);
    const long long rest = whole(seconds - 60 * static_cast<double>(minutes));
    return wxString::Format(wxS("%lld:%02lld"), minutes, rest);
}

wxString EvaluateContentText(const CContent& content, const wxString& text, std::int32_t row) {
    std::vector<wxString> tokens = SplitKeepingEmpty(text, '$');
    if (tokens.empty()) return wxString();
    // The first piece is what stood before the first "$", empty when the text begins with one.
    tokens.erase(tokens.begin());

    const std::size_t open = text.find('(');
    wxString sharedId;
    std::vector<wxString> arguments;
    if (open != wxString::npos) {
        // With a parenthesis, everything before it, "$" included, is the one id used for each
        // piece, and the pieces only supply blanks.
        sharedId = text.substr(0, open);
        const std::size_t close = text.find(')', open + 1);
        if (close != wxString::npos) {
            arguments = SplitKeepingEmpty(text.substr(open + 1, close - open - 1), ',');
        }
    }

    wxString result;
    for (const wxString& token : tokens) {
        wxString id = sharedId;
        if (open == wxString::npos) {
            id = wxS("$") + token;
            // The piece "a " of "$a $b" must become "$a" to match an id; the blank cut off here is
            // put back after the value.
            id.Trim(true);
        }
        result += wxString(' ', LeadingBlanks(token));
        result += ValueOf(content, id, arguments, row);
        result += wxString(' ', TrailingBlanks(token));
    }
    return result;
}

}  // namespace jek
