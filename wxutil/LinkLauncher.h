// Opening an address in the desktop's application for it (a web page in the browser, a page
// file the program wrote), behind one seam that tests replace so that nothing is started.
#pragma once

#include <functional>
#include <string>

namespace jek {

// Hands the absolute URI to the desktop; true when an application was started for it.
using LinkLauncher = std::function<bool(const std::string& uri)>;

// Opens the URI through the installed launcher: GIO's default handler for its type unless a
// test installed another. The caller decides which URIs may be opened.
bool LaunchLink(const std::string& uri);

// Installs the launcher that LaunchLink uses from now on; an empty one puts GIO's back. Answers
// the one installed before.
LinkLauncher SetLinkLauncher(LinkLauncher launcher);

}  // namespace jek
