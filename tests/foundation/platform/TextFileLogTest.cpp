// The lines of the text-file log, written at fixed times in UTC.
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <regex>
#include <sstream>
#include <thread>

#include "RaisedError.h"
#include "SystemFixture.h"
#include "foundation/platform/StreamErrors.h"
#include "foundation/platform/StreamManager.h"
#include "foundation/platform/TextFileLog.h"
#include "foundation/platform/URIError.h"
#include "foundation/platform/os/Clock.h"
#include "foundation/platform/os/Time.h"
#include "foundation/platform/win32/DiskStreamFactory.h"
#include "tests/foundation/platform/ScriptedStream.h"

namespace tolv {
namespace {

// An output stream that keeps what it is given and counts the calls, or fails every write.
class CRecordingStream : public CObject, public IOutStream {
public:
    explicit CRecordingStream(bool failing) : m_failing(failing) {}
    std::int64_t getPosition() override { return static_cast<std::int64_t>(text.size()); }
    std::int64_t getSize() override { return getPosition(); }
    bool isClosed() const override { return false; }
    void close() override {}
    P<IURI> getURI() const override { return nullptr; }
    void write(const void* buffer, std::int32_t count) override {
        ++writes;
        if (m_failing) throw CError("the device is full");
        text.append(static_cast<const char*>(buffer), static_cast<std::size_t>(count));
    }
    std::int32_t writeSome(const void* buffer, std::int32_t count) override {
        write(buffer, count);
        return count;
    }
    void flush() override { ++flushes; }

    std::string text;
    int writes = 0;
    int flushes = 0;

private:
    bool m_failing;
};

// Serves "memory:" URIs with one recording stream.
class CRecordingFactory : public scripted::CNullStreamFactory {
public:
    explicit CRecordingFactory(P<CRecordingStream> stream) : m_stream(std::move(stream)) {}
    P<IOutStream> tryOpenOutStream(const IURI& uri, std::int32_t, std::int32_t) override {
        return uri.isScheme("memory") ? P<IOutStream>(m_stream) : nullptr;
    }

private:
    P<CRecordingStream> m_stream;
};

class TextFileLogTest : public SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        tzset();
        IStreamManager::global = newObject<CStreamManager>();
        IStreamManager::global->addFactory(newObject<win32::CDiskStreamFactory>().get());
        logPath = at("program.log");
        logURI = uriOf(logPath);
    }

    void TearDown() override {
        IStreamManager::global = nullptr;
        m_utc.reset();
        tzset();
        SystemFixture::TearDown();
    }

    P<CTextFileLog> openLog() { return newObject<CTextFileLog>(*logURI); }

    // 2024-01-15 14:05:09.250 UTC on the millisecond clock.
    static std::int64_t at140509() { return os::timeFromUnix(1705327509, 250000000) / 1000; }

    std::string logPath;
    P<IURI> logURI;

private:
    std::optional<ScopedEnvironment> m_utc{std::in_place, "TZ", "UTC"};
};

TEST_F(TextFileLogTest, EntriesBecomeTheirGoldenLines) {
    struct Entry {
        std::int32_t level;
        const char* category;
        const char* message;
        const char* line;
    };
    const Entry entries[] = {
        {ILog::LevelInfo, "io", "disk full", "14:05:09 [io] - disk full\n"},
        {ILog::LevelWarning, "io", "disk full", "14:05:09 [io] Warning - disk full\n"},
        {ILog::LevelError, "", "no category", "14:05:09 ERROR - no category\n"},
        {ILog::LevelDebug, "dbg", "shown", "14:05:09 [dbg] debug - shown\n"},
        {7, "", "odd level", "14:05:09 UnknownLogLevel - odd level\n"},
        {ILog::LevelInfo, "a]b]", "brackets", "14:05:09 [a_b_] - brackets\n"},
        {ILog::LevelInfo, "", " \t\n trimmed \n\t ", "14:05:09 - trimmed\n"},
        {ILog::LevelInfo, "", "two\nlines", "14:05:09 - two\n    lines\n"},
        {ILog::LevelInfo, "", "gap\n\nafter", "14:05:09 - gap\n    \n    after\n"},
        // Nothing in a category or a message can start what looks like an entry of its own.
        {ILog::LevelInfo, "a\nb", "forged", "14:05:09 [a\\nb] - forged\n"},
        {ILog::LevelInfo, "\r\x1B[2J\x7F\t", "escapes",
         "14:05:09 [\\r\\x1B[2J\\x7F\\t] - escapes\n"},
        {ILog::LevelInfo, "", "one\rtwo\x1Bthree\tfour", "14:05:09 - one\\rtwo\\x1Bthree\tfour\n"},
        {ILog::LevelInfo, "", "x\n12:00:00 ERROR - forged",
         "14:05:09 - x\n    12:00:00 ERROR - forged\n"},
        {ILog::LevelInfo,
         "gr\xC3\xBC\xC3\x9F"
         "e",
         "\xE2\x82\xAC 5",
         "14:05:09 [gr\xC3\xBC\xC3\x9F"
         "e] - \xE2\x82\xAC 5\n"},
    };
    std::string expected;
    {
        const P<CTextFileLog> log = openLog();
        log->setMinLevel(ILog::LevelDebug);
        for (const Entry& e : entries) {
            const auto text = [](const char* utf8) {
                return makeUTF8String(utf8, static_cast<int>(std::strlen(utf8)));
            };
            log->log(e.level, text(e.category), text(e.message), at140509());
            expected += e.line;
        }
    }
    EXPECT_EQ(readFile(logPath), expected);
}

// A file system with little room: a small tmpfs mounted for the test where the test runs as root
// and may mount, else the process's limit on file sizes. Room runs out for the log after
// `makeFull` and comes back with `makeRoom`.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& folder) : m_folder(folder + "/small") {
        std::filesystem::create_directory(m_folder);
        if (geteuid() == 0 &&
            mount("tmpfs", m_folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=8k") == 0) {
            m_mounted = true;
            // One of the two pages goes to a filler, the other is the log's.
            writeFile(m_folder + "/filler", std::string(4096, 'f'));
        }
        m_savedHandler = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk() {
        makeRoom();
        signal(SIGXFSZ, m_savedHandler);
        if (m_mounted) umount2(m_folder.c_str(), MNT_DETACH);
    }

    std::string path(const std::string& name) const { return m_folder + "/" + name; }
    bool isMounted() const { return m_mounted; }

    // The next write past `size` bytes of a file is taken only in part.
    void makeFull(std::int64_t size) {
        if (m_mounted) return;  // the filler left one page
        struct rlimit limited = m_saved;
        limited.rlim_cur = static_cast<rlim_t>(size);
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    void makeRoom() {
        if (m_mounted) {
            std::filesystem::remove(m_folder + "/filler");
        } else {
            setrlimit(RLIMIT_FSIZE, &m_saved);
        }
    }

private:
    std::string m_folder;
    bool m_mounted = false;
    struct rlimit m_saved {};
    void (*m_savedHandler)(int) = nullptr;
};

TEST_F(TextFileLogTest, AnEntryCutOffByAFullDiskLeavesTheNextOnALineOfItsOwn) {
    SmallDisk disk(root);
    const std::string path = disk.path("program.log");
    const P<CTextFileLog> log = newObject<CTextFileLog>(*uriOf(path));
    log->log(ILog::LevelInfo, "", "first", at140509());
    disk.makeFull(static_cast<std::int64_t>(readFile(path).size()) + 13);
    const std::string padding(40, 'p');
    for (int i = 0; i < 200 && log->getFailureCount() == 0; ++i)
        log->log(ILog::LevelInfo, "", String(("entry " + padding).c_str()), at140509());
    ASSERT_EQ(log->getFailureCount(), 1) << (disk.isMounted() ? "tmpfs" : "file-size limit");
    const std::string cut = readFile(path);
    // The disk took the start of the entry and refused the rest.
    ASSERT_FALSE(cut.ends_with("\n"));
    disk.makeRoom();
    log->log(ILog::LevelWarning, "", "after", at140509());
    const std::string text = readFile(path);
    EXPECT_EQ(text, cut + "\n14:05:09 Warning - after\n");
    EXPECT_EQ(log->getFailureCount(), 1);
}

// The one line a failing log writes names the log as the path the user opens: in a folder whose
// name holds a space and a letter beyond ASCII, as the program's own folder does, not the URI's
// escapes of them.
TEST_F(TextFileLogTest, TheFailureLineNamesTheLogByAPathThatExists) {
    const std::string folder = at("Quoravel Vellumor \xc3\xa9");
    std::filesystem::create_directory(folder);
    SmallDisk disk(folder);
    const std::string path = disk.path("program.log");
    const P<CTextFileLog> log = newObject<CTextFileLog>(*uriOf(path));
    log->log(ILog::LevelInfo, "", "first", at140509());
    disk.makeFull(static_cast<std::int64_t>(readFile(path).size()));
    const String entry(("entry " + std::string(40, 'p')).c_str());
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 200 && log->getFailureCount() == 0; ++i)
        log->log(ILog::LevelInfo, "", entry, at140509());
    const std::string reported = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(log->getFailureCount(), 1) << (disk.isMounted() ? "tmpfs" : "file-size limit");
    std::smatch named;
    ASSERT_TRUE(std::regex_search(reported, named, std::regex("the log (.*) cannot be written")))
        << reported;
    const std::filesystem::path shown(named[1].str());
    EXPECT_EQ(shown.string(), path);
    EXPECT_TRUE(std::filesystem::is_directory(shown.parent_path())) << reported;
}

TEST_F(TextFileLogTest, TheMinimumLevelDropsEntriesBelowIt) {
    const P<CTextFileLog> log = openLog();
    EXPECT_EQ(log->getMinLevel(), ILog::LevelInfo);
    log->log(ILog::LevelDebug, "", "dropped", at140509());
    log->log(-3, "", "dropped", at140509());
    log->log(ILog::LevelInfo, "", "kept", at140509());
    log->setMinLevel(ILog::LevelError);
    log->log(ILog::LevelWarning, "", "dropped", at140509());
    log->log(ILog::LevelError, "", "kept", at140509());
    EXPECT_EQ(readFile(logPath), "14:05:09 - kept\n14:05:09 ERROR - kept\n");
}

TEST_F(TextFileLogTest, TheTimeOfAnEntryWithoutOneIsTheClockAndLocal) {
    static const std::int64_t frozen = 77;
    const os::ClockFunction previous = os::setClock([] { return frozen; });
    std::optional<ScopedEnvironment> zone(std::in_place, "TZ", "Europe/Berlin");
    tzset();
    const DateTime now = system->millisecondsToLocalDateTime(system->getMilliseconds());
    {
        const P<CTextFileLog> log = openLog();
        log->info("now", "entry");
        // Winter in Berlin: an hour ahead of UTC.
        log->log(ILog::LevelInfo, "", "then", at140509());
    }
    os::setClock(previous);
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", now.hour, now.minute, now.second);
    EXPECT_EQ(readFile(logPath), std::string(clock) + " [now] - entry\n15:05:09 - then\n");
}

TEST_F(TextFileLogTest, OpeningEmptiesTheFileAndEachEntryReachesItAtOnce) {
    writeFile(logPath, "the log of an earlier run\n");
    const P<CTextFileLog> log = openLog();
    EXPECT_EQ(readFile(logPath), "");
    log->warning("w", "first");
    EXPECT_TRUE(readFile(logPath).ends_with("[w] Warning - first\n"));
    log->error("e", "second");
    EXPECT_TRUE(readFile(logPath).ends_with("[e] ERROR - second\n"));
}

TEST_F(TextFileLogTest, EachEntryIsOneWriteAndTheDiskIsForcedOnlyAtTheEnd) {
    const P<CRecordingStream> stream = newObject<CRecordingStream>(false);
    IStreamManager::global->addFactory(newObject<CRecordingFactory>(stream).get());
    {
        const P<CTextFileLog> log = newObject<CTextFileLog>(*newURIFromText(String("memory:log")));
        for (int i = 0; i < 5; ++i) log->log(ILog::LevelInfo, "", "entry", at140509());
        EXPECT_EQ(stream->writes, 5);
        EXPECT_EQ(stream->flushes, 0);
    }
    EXPECT_EQ(stream->flushes, 1);
    EXPECT_EQ(stream->text.size(), 5 * std::string("14:05:09 - entry\n").size());
}

TEST_F(TextFileLogTest, WriteFailuresAreCountedAndReportedOnce) {
    const P<CRecordingStream> stream = newObject<CRecordingStream>(true);
    IStreamManager::global->addFactory(newObject<CRecordingFactory>(stream).get());
    const P<CTextFileLog> log = newObject<CTextFileLog>(*newURIFromText(String("memory:log")));
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) log->error("io", "cannot be written");
    const std::string reported = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log->getFailureCount(), 3);
    EXPECT_EQ(stream->writes, 3);
    std::size_t reports = 0;
    for (std::size_t at = reported.find("the device is full"); at != std::string::npos;
         at = reported.find("the device is full", at + 1)) {
        ++reports;
    }
    EXPECT_EQ(reports, 1u) << reported;
}

TEST_F(TextFileLogTest, ALogThatCannotBeOpenedIsNotMade) {
    const P<IURI> unreachable = uriOf(at("missing/program.log"));
    EXPECT_NE(raisedBy<CFileNotFoundError>([&] { newObject<CTextFileLog>(*unreachable); }),
              nullptr);
}

TEST_F(TextFileLogTest, LinesOfSeveralThreadsNeverInterleave) {
    constexpr int Threads = 4;
    constexpr int Lines = 500;
    {
        const P<CTextFileLog> log = openLog();
        std::vector<std::thread> threads;
        for (int t = 0; t < Threads; ++t) {
            threads.emplace_back([&log, t] {
                for (int i = 0; i < Lines; ++i) {
                    const std::string message =
                        "thread " + std::to_string(t) + "\nline " + std::to_string(i);
                    log->info("t", makeUTF8String(message.data(), int(message.size())));
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
    }
    std::istringstream lines(readFile(logPath));
    const std::regex first(R"(\d\d:\d\d:\d\d \[t\] - thread (\d))");
    const std::regex second(R"(    line (\d+))");
    std::vector<int> counts(Threads, 0);
    std::string line;
    std::string continuation;
    while (std::getline(lines, line)) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, first)) << line;
        const int thread = std::stoi(match[1]);
        ASSERT_TRUE(std::getline(lines, continuation));
        ASSERT_TRUE(std::regex_match(continuation, match, second)) << continuation;
        EXPECT_EQ(std::stoi(match[1]), counts[thread]++);
    }
    EXPECT_EQ(counts, std::vector<int>(Threads, Lines));
}

}  // namespace
}  // namespace tolv
