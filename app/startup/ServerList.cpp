/*
 * Turns a comma-separated text into host and port pairs, skipping entries it cannot use without
 * stopping at them.
 */
#include "app/startup/ServerList.h"

#include <wx/tokenzr.h>

#include "wxutil/WxString.h"

namespace jek {

std::vector<freedb::ServerEntry> ParseServerList(const wxString& text) {
    std::vector<freedb::ServerEntry> servers;
    wxStringTokenizer entries(text, wxS(","), wxTOKEN_STRTOK);
    while (entries.HasMoreTokens()) {
        wxString entry = entries.GetNextToken();
        entry.Trim(true).Trim(false);
        wxString host = entry;
        long port = freedb::DefaultServerPort;
        const size_t colon = entry.find(wxS(':'));
        if (colon != wxString::npos) {
            host = entry.Left(colon);
            const wxString digits = entry.Mid(colon + 1);
            const bool allDigits = !digits.empty() && digits.find_first_not_of(wxS("0123456789")) ==
                                                          wxString::npos;
            // The digit test refuses signs and blanks that ToLong would accept, and the length
            // limit keeps the number small before the range check: "99999" converts and is dropped
            // below, "host:" fails here for its empty port.
            if (!allDigits || digits.length() > 5 || !digits.ToLong(&port)) continue;
        }
        if (host.empty() || port < 1 || port > 65535) continue;
        servers.push_back({FromWxString(host), static_cast<std::int32_t>(port)});
    }
    return servers;
}

}  // namespace jek
