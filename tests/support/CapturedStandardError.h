// The standard error of the process caught in a file for a test that reads what was written there.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <string>

namespace jek::testing {

// The standard error goes into a file from the making until Release.
class CCapturedStandardError {
public:
    CCapturedStandardError() : m_file(std::tmpfile()) {
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(::fileno(m_file), STDERR_FILENO);
    }
    ~CCapturedStandardError() {
        Release();
        std::fclose(m_file);
    }
    CCapturedStandardError(const CCapturedStandardError&) = delete;
    CCapturedStandardError& operator=(const CCapturedStandardError&) = delete;

    // What was written meanwhile; the standard error is the old one again.
    std::string Release() {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
        std::string text;
        std::rewind(m_file);
        char buffer[4096];
        for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, m_file)) > 0;)
            text.append(buffer, read);
        return text;
    }

private:
    std::FILE* m_file;
    int m_saved = -1;
};

}  // namespace jek::testing
