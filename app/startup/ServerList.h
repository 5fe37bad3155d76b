// The CD-database servers the configuration names: "host:port" entries joined by ",".
#pragma once

#include <wx/string.h>

#include <vector>

#include "media/freedb/ServerSettings.h"

namespace jek {

// The entries of the text in order. A host without a port is asked on port 80. Blanks around an
// entry are ignored; an entry without a host, or whose port is not a number from 1 to 65535, is
// left out. The empty text gives no entry (the client then asks its built-in server).
std::vector<freedb::ServerEntry> ParseServerList(const wxString& text);

}  // namespace jek
