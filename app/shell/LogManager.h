// The application log: a text file in the user folder that every start writes anew, with a
// header about the program and the machine as its first entry. Every entry of the foundation's
// log reaches it.
#pragma once

#include <cstdint>

#include "foundation/core/Object.h"
#include "foundation/core/URI.h"
#include "foundation/platform/System.h"
#include "wxutil/WXError.h"

namespace jek {

// The memory the log header reports: the machine's physical memory as the system object tells it
// (MemTotal, MemAvailable), and as virtual memory the process's address space: its limit (47 bits
// when unlimited) and that limit less the process's VmSize. A figure that cannot be read is 0.
tolv::MemoryStatus ReadMemoryStatus();

// The header entry: the name and version, the system's description, then the four memory lines
// in whole mebibytes.
tolv::String FormatLogHeader(const tolv::String& applicationName, const tolv::String& version,
                             const tolv::String& osDescription, const tolv::MemoryStatus& memory);

// The error of the folder the program keeps its log in when it cannot write there: it names the
// folder, that it cannot be written, and the reason.
wxutil::CWXError FolderNotWritableError(const wxString& folder, const wxString& reason);

class CLogManager : public tolv::CObject {
public:
    // The manager of the program ("Quoravel Vellumor", "1.01") with its log in the folder, a full
    // path ending with the separator.
    static tolv::P<CLogManager> NewInstance(const tolv::String& folder);

    // Chooses the log file, opens it, registers it with the foundation's log for every category
    // and writes the header. When no file can be opened in the folder, FolderNotWritableError
    // with the stream manager's reason for the first name.
    CLogManager(const tolv::String& applicationName, const tolv::String& version,
                const tolv::String& folder);

    // The log file in use.
    tolv::P<tolv::IURI> GetLogURI() const { return m_logURI; }

    // At most this many names are tried: "log.txt", then "log_%X.txt" with random numbers.
    static constexpr int MaxAttempts = 100;

protected:
    ~CLogManager() override;

private:
    void OpenLog(const tolv::String& applicationName, const tolv::String& version,
                 const tolv::String& folder);

    tolv::P<tolv::IURI> m_logURI;
};

}  // namespace jek
