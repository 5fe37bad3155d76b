#include "foundation/platform/TextFileLog.h"

#include <errno.h>

#include <cstdio>
#include <exception>
#include <string>

#include "foundation/core/Exception.h"
#include "foundation/platform/StreamFactory.h"
#include "foundation/platform/StreamManager.h"
#include "foundation/platform/System.h"
#include "foundation/platform/URIError.h"

namespace tolv {

namespace {

const char* levelWord(std::int32_t level) {
    switch (level) {
        case ILog::LevelDebug:
            return " debug";
        case ILog::LevelInfo:
            return "";
        case ILog::LevelWarning:
            return " Warning";
        case ILog::LevelError:
            return " ERROR";
        default:
            return " UnknownLogLevel";
    }
}

// A control character as the escape that shows it: "\n", "\r", "\t" or "\x" and two hex digits.
void appendEscape(std::string& line, unsigned char c) {
    switch (c) {
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        case '\t':
            line += "\\t";
            break;
        default: {
            static const char digits[] = "0123456789ABCDEF";
            line += "\\x";
            line += digits[c >> 4];
            line += digits[c & 15];
        }
    }
}

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

// A category stays on the entry's line: every control character is written escaped.
void appendCategory(std::string& line, const std::string& text) {
    for (const char c : text) {
        if (isControl(static_cast<unsigned char>(c))) {
            appendEscape(line, static_cast<unsigned char>(c));
        } else {
            line += c;
        }
    }
}

// Every line feed of the message followed by the indentation of a continuation line, so that no
// message can start what reads as an entry of its own; a carriage return or any other control
// character (a tab aside) is written escaped, since a viewer could take it for a line break.
void appendIndented(std::string& line, const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            line += "\n    ";
        } else if (c != '\t' && isControl(byte)) {
            appendEscape(line, byte);
        } else {
            line += c;
        }
    }
}

// The assembled line with each line feed written as the system's line end.
std::string withLineEnds(const std::string& line, const std::string& lineEnd) {
    if (lineEnd == "\n") return line;
    std::string converted;
    for (const char c : line) {
        if (c == '\n') {
            converted += lineEnd;
        } else {
            converted += c;
        }
    }
    return converted;
}

std::string entryLine(ISystem& system, std::int32_t level, const String& category,
                      const String& message, std::int64_t time) {
    const DateTime local = system.millisecondsToLocalDateTime(time);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", local.hour, local.minute, local.second);
    std::string line = clock;
    if (!category->isEmpty()) {
        line += " [";
        appendCategory(line, toStdString(replaceAll(category, "]", "_")));
        line += "]";
    }
    line += levelWord(level);
    line += " - ";
    appendIndented(line, toStdString(trim(message, Latin1CharSet(" \n\t"))));
    line += "\n";
    return withLineEnds(line, toStdString(system.getLineSeparator()));
}

}  // namespace

CTextFileLog::CTextFileLog(const IURI& uri) : m_mutex(win32::CMutexImpl::create()) {
    if (!IStreamManager::global) {
        throw CInvalidObjectStateError("no stream manager is provided");
    }
    m_stream = IStreamManager::global->openOutStream(uri, ShareRead, CreateOrTruncate);
    m_uri = uri.clone();
}

CTextFileLog::~CTextFileLog() {
    try {
        m_stream->flush();
    } catch (const std::exception& error) {
        countFailure(error.what());
    }
}

void CTextFileLog::setMinLevel(std::int32_t level) {
    CMutexLock lock(m_mutex.get());
    m_minLevel = level;
}

std::int32_t CTextFileLog::getMinLevel() {
    CMutexLock lock(m_mutex.get());
    return m_minLevel;
}

std::int64_t CTextFileLog::getFailureCount() {
    CMutexLock lock(m_mutex.get());
    return m_failures;
}

void CTextFileLog::log(std::int32_t level, const String& category, const String& message,
                       std::int64_t time) {
    // The time is read under the lock, so that the lines stand in the order of their times.
    CMutexLock lock(m_mutex.get());
    if (level < m_minLevel) return;
    try {
        const P<ISystem> system = ISystem::global;
        if (!system) throw CInvalidObjectStateError("no system object is provided");
        if (time == TimeNow) time = system->getMilliseconds();
        std::string line = entryLine(*system, level, category, message, time);
        // The last entry broke off in the middle: this one starts on a line of its own.
        if (m_entryCut) line = toStdString(system->getLineSeparator()) + line;
        writeEntry(line);
    } catch (const std::exception& error) {
        countFailure(error.what());
    } catch (...) {
        countFailure("unknown error");
    }
}

void CTextFileLog::writeEntry(const std::string& line) {
    const std::int64_t start = m_stream->getPosition();
    try {
        m_stream->write(line.data(), static_cast<std::int32_t>(line.size()));
        m_entryCut = false;
    } catch (...) {
        // A full disk may have taken the start of the entry; whatever reached the file is ended
        // by the next entry's line end.
        try {
            if (m_stream->getPosition() != start) m_entryCut = true;
        } catch (...) {
            m_entryCut = true;
        }
        throw;
    }
}

void CTextFileLog::countFailure(const char* reason) {
    // Later failures have the same cause as a rule; one report tells it, the count the rest.
    // Straight to the standard error, not through GLib's log: a program that passes that log's
    // warnings into this one would be back here inside GLib's handler, and GLib ends a process
    // whose handler logs again. The log is named as the path the user opens, not as its URI.
    if (m_failures++ == 0) {
        std::fprintf(
            stderr, "%s: the log %s cannot be written (%s); further failures are only counted\n",
            program_invocation_short_name,
            toStdString(m_uri ? toWindowsPath(*m_uri, true) : String("<new log>")).c_str(), reason);
    }
}

}  // namespace tolv
