// The warnings sent through GLib while it lives, which the program's start-up passes to its log:
// for the tests of what the layers below the toolkit tell.
#pragma once

#include <glib.h>

#include <string>
#include <vector>

namespace testsupport {

class CGLibWarnings {
public:
    CGLibWarnings() : m_previous(g_log_set_default_handler(&Keep, this)) {}
    ~CGLibWarnings() { g_log_set_default_handler(m_previous, nullptr); }
    CGLibWarnings(const CGLibWarnings&) = delete;
    CGLibWarnings& operator=(const CGLibWarnings&) = delete;

    std::vector<std::string> messages;

private:
    static void Keep(const gchar*, GLogLevelFlags level, const gchar* message, gpointer self) {
        if (level & G_LOG_LEVEL_WARNING)
            static_cast<CGLibWarnings*>(self)->messages.push_back(message ? message : "");
    }
    GLogFunc m_previous;
};

}  // namespace testsupport
