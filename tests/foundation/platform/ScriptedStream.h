// Streams over bytes in memory whose non-blocking operations move as much as a script allows,
// the way a socket offers or takes whatever the network has at that moment. Tests, fuzz targets
// and benchmarks drive the step-wise HTTP code with them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/core/Exception.h"
#include "foundation/core/URI.h"
#include "foundation/platform/Stream.h"
#include "foundation/platform/StreamErrors.h"
#include "foundation/platform/StreamFactory.h"

namespace tolv::scripted {

// When the reader learns that the data has ended.
enum class EndReport {
    // Like a socket: only a read that finds nothing left reports the end.
    AfterEmptyRead,
    // As soon as the last byte has been delivered.
    WithLastByte,
};

// Counts taken from a list in turn, over and over; an empty list allows everything.
class StepScript {
public:
    StepScript() = default;
    explicit StepScript(std::vector<std::int32_t> steps) : m_steps(std::move(steps)) {}

    // At most `wanted`, and no more than the script allows for this call (0 means nothing
    // moves now).
    std::int32_t next(std::int32_t wanted) {
        if (m_steps.empty()) return wanted;
        const std::int32_t allowed = m_steps[m_index];
        m_index = (m_index + 1) % m_steps.size();
        return std::min(wanted, allowed);
    }

private:
    std::vector<std::int32_t> m_steps;
    std::size_t m_index = 0;
};

class CScriptedInStream : public CObject, public IInStream {
public:
    // Owns a copy of the bytes.
    explicit CScriptedInStream(std::string data, std::vector<std::int32_t> steps = {},
                               EndReport endReport = EndReport::AfterEmptyRead)
        : m_owned(std::move(data)),
          m_data(m_owned),
          m_script(std::move(steps)),
          m_endReport(endReport) {}
    // Reads bytes that the caller keeps alive for the life of the stream.
    struct Borrowed {};
    CScriptedInStream(Borrowed, std::string_view data, std::vector<std::int32_t> steps,
                      EndReport endReport)
        : m_data(data), m_script(std::move(steps)), m_endReport(endReport) {}

    void setURI(P<IURI> uri) { m_uri = std::move(uri); }
    // Offsets (ascending) where the data pauses, as if the rest were still on its way: no read
    // crosses one, and the first read that reaches it finds nothing available.
    void pauseAt(std::vector<std::size_t> offsets) {
        m_pauses = std::move(offsets);
        m_nextPause = 0;
    }
    // Records the count of every readSome, for tests that check how much a reader asks for.
    void recordRequests() { m_recording = true; }
    const std::vector<std::int32_t>& requests() const { return m_requests; }
    std::int32_t readSomeCalls() const { return m_calls; }

    std::int64_t getPosition() override { return static_cast<std::int64_t>(m_position); }
    std::int64_t getSize() override { return -1; }
    bool isClosed() const override { return m_closed; }
    void close() override { m_closed = true; }
    P<IURI> getURI() const override { return m_uri; }

    std::int32_t readSome(void* buffer, std::int32_t count) override {
        if (m_closed) throw CStreamClosedError();
        ++m_calls;
        if (m_recording) m_requests.push_back(count);
        if (count <= 0) return 0;
        std::size_t limit = m_data.size();
        if (m_nextPause < m_pauses.size()) {
            if (m_pauses[m_nextPause] <= m_position) {
                ++m_nextPause;
                return 0;
            }
            limit = m_pauses[m_nextPause];
        }
        const std::int32_t allowed = m_script.next(count);
        const auto left = static_cast<std::int32_t>(limit - m_position);
        const std::int32_t n = std::min(allowed, left);
        if (n > 0) std::memcpy(buffer, m_data.data() + m_position, static_cast<std::size_t>(n));
        m_position += static_cast<std::size_t>(n);
        if (m_position == m_data.size() &&
            (m_endReport == EndReport::WithLastByte || (n == 0 && allowed > 0))) {
            m_ended = true;
        }
        return n;
    }
    // Never blocks: a script step of 0 only delays, so waiting means trying again.
    std::int32_t read(void* buffer, std::int32_t count) override {
        auto* out = static_cast<char*>(buffer);
        std::int32_t total = 0;
        while (total < count && !m_ended) total += readSome(out + total, count - total);
        return total;
    }
    void readExactly(void* buffer, std::int32_t count) override {
        if (read(buffer, count) < count) throw CEndOfStreamError(PFrail<IURI>(m_uri));
    }
    std::int32_t skipSome(std::int32_t count) override { return skipWith(count, true); }
    std::int32_t skip(std::int32_t count) override { return skipWith(count, false); }
    void skipExactly(std::int32_t count) override {
        if (skip(count) < count) throw CEndOfStreamError(PFrail<IURI>(m_uri));
    }
    bool isEndOfStream() override { return m_ended; }

private:
    std::int32_t skipWith(std::int32_t count, bool some) {
        std::vector<char> scratch(static_cast<std::size_t>(std::max(count, 0)));
        return some ? readSome(scratch.data(), count) : read(scratch.data(), count);
    }

    std::string m_owned;
    std::string_view m_data;
    StepScript m_script;
    EndReport m_endReport;
    std::size_t m_position = 0;
    std::vector<std::size_t> m_pauses;
    std::size_t m_nextPause = 0;
    bool m_ended = false;
    bool m_closed = false;
    bool m_recording = false;
    std::vector<std::int32_t> m_requests;
    std::int32_t m_calls = 0;
    P<IURI> m_uri;
};

// Collects what is written; writeSome takes at most what the script allows.
class CScriptedOutStream : public CObject, public IOutStream {
public:
    explicit CScriptedOutStream(std::vector<std::int32_t> steps = {})
        : m_script(std::move(steps)) {}

    const std::string& written() const { return m_written; }
    std::int32_t writeSomeCalls() const { return m_calls; }

    std::int64_t getPosition() override { return static_cast<std::int64_t>(m_written.size()); }
    std::int64_t getSize() override { return -1; }
    bool isClosed() const override { return m_closed; }
    void close() override { m_closed = true; }
    P<IURI> getURI() const override { return P<IURI>(); }

    std::int32_t writeSome(const void* buffer, std::int32_t count) override {
        if (m_closed) throw CStreamClosedError();
        ++m_calls;
        if (count <= 0) return 0;
        const std::int32_t n = m_script.next(count);
        m_written.append(static_cast<const char*>(buffer), static_cast<std::size_t>(n));
        return n;
    }
    void write(const void* buffer, std::int32_t count) override {
        const auto* in = static_cast<const char*>(buffer);
        for (std::int32_t done = 0; done < count;) done += writeSome(in + done, count - done);
    }
    void flush() override { throwMethodNotImplemented(); }

private:
    StepScript m_script;
    std::string m_written;
    std::int32_t m_calls = 0;
    bool m_closed = false;
};

// A factory that serves nothing; test factories override the forms they serve.
class CNullStreamFactory : public CObject, public IStreamFactory {
public:
    P<IInStream> tryOpenInStream(const IURI&, std::int32_t) override { return nullptr; }
    P<IResetableInStream> tryOpenResetableInStream(const IURI&, std::int32_t) override {
        return nullptr;
    }
    P<ISeekableInStream> tryOpenSeekableInStream(const IURI&, std::int32_t) override {
        return nullptr;
    }
    P<IOutStream> tryOpenOutStream(const IURI&, std::int32_t, std::int32_t) override {
        return nullptr;
    }
    P<IResetableOutStream> tryOpenResetableOutStream(const IURI&, std::int32_t,
                                                     std::int32_t) override {
        return nullptr;
    }
    P<ISeekableOutStream> tryOpenSeekableOutStream(const IURI&, std::int32_t,
                                                   std::int32_t) override {
        return nullptr;
    }
    P<IIOStream> tryOpenIOStream(const IURI&, std::int32_t, std::int32_t) override {
        return nullptr;
    }
    P<IResetableIOStream> tryOpenResetableIOStream(const IURI&, std::int32_t,
                                                   std::int32_t) override {
        return nullptr;
    }
    P<ISeekableIOStream> tryOpenSeekableIOStream(const IURI&, std::int32_t, std::int32_t) override {
        return nullptr;
    }
};

}  // namespace tolv::scripted
