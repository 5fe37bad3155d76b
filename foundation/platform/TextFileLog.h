// The log that writes one text line per entry into a file.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/core/Mutex.h"
#include "foundation/core/URI.h"
#include "foundation/platform/Log.h"
#include "foundation/platform/Stream.h"

namespace tolv {

// A line is the local time of the entry ("%02d:%02d:%02d"), " [category]" for a category that is
// not empty (every "]" in it written as "_", every control character escaped as "\n", "\r",
// "\x1B"), the level word (" debug", nothing for information, " Warning", " ERROR",
// " UnknownLogLevel"), " - ", the message trimmed of spaces, line feeds and tabs with its inner
// lines indented by four spaces (any other control character escaped), and the system's line
// end; in UTF-8. Times
// come from the system object's clock and zone.
//
// Each entry reaches the file as one write as soon as it is logged, so a crash loses nothing that
// was logged; the data is forced onto the disk only when the log closes, since doing that for
// every line would cost milliseconds per entry. Logging never fails for the code that logs: an
// entry that cannot be written is counted, the first such failure is reported on the standard
// error, and the log goes on with the next entry. An entry that a full disk cut off in its middle
// is ended by a line end before the next entry, so every entry starts a line.
class CTextFileLog : public CObject, public ILog {
public:
    // Opens the file for writing through the stream manager, emptied (every log starts a new
    // file) and readable by others meanwhile. Raises the stream manager's error when it cannot.
    explicit CTextFileLog(const IURI& uri);
    CTextFileLog(const CTextFileLog&) = delete;
    CTextFileLog& operator=(const CTextFileLog&) = delete;

    // Information at first: debug entries are dropped until the level is lowered.
    void setMinLevel(std::int32_t level) override;
    std::int32_t getMinLevel() override;
    void log(std::int32_t level, const String& category, const String& message,
             std::int64_t time) override;

    // The entries that could not be written.
    std::int64_t getFailureCount();

protected:
    ~CTextFileLog() override;

private:
    void writeEntry(const std::string& line);
    void countFailure(const char* reason);

    P<IMutex> m_mutex;
    P<IOutStream> m_stream;
    P<IURI> m_uri;
    std::int32_t m_minLevel = LevelInfo;
    std::int64_t m_failures = 0;
    bool m_entryCut = false;
};

}  // namespace tolv
