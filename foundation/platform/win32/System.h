// The system object of the platform package, written against the Linux layer in os/. It is made
// and used on the thread whose GLib main context runs the program (the toolkit's loop): its worker
// step runs on a window timer of that thread, every 100 ms or at the workers' period.
#pragma once

#include <glib.h>

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/core/IArray.h"
#include "foundation/core/PartitionedBucket.h"
#include "foundation/platform/System.h"
#include "foundation/platform/os/FileOperations.h"
#include "foundation/platform/win32/WindowTimer.h"

namespace tolv::win32 {

class CSystem : public CWorkerManager, public ISystem, public CWindowTimer::ITimerListener {
public:
    // The message that `quit` posts to the system's window to wake a waiting loop.
    static constexpr std::uint32_t QuitMessage = 1357;
    // Attempts at a unique name before giving up.
    static constexpr int UniqueNameAttempts = 10000;

    CSystem();
    CSystem(const CSystem&) = delete;
    CSystem& operator=(const CSystem&) = delete;

    // Facts, sub-systems and documents.
    std::uint32_t getProcessId() override;
    String getOSDescription() override;
    MemoryStatus getMemoryStatus() override;
    std::int32_t getProcessorCount() override;
    CallbackList<>* getIdleHandlers() override { return &m_idleHandlers; }
    // Opens only what cannot run: a "file" URI of an existing folder or of a file without any
    // execute permission, or an http or https address; anything else is passed over.
    void openDocument(const IURI& uri) override;
    void addSubSystem(const String& type, const P<IBase>& subSystem) override;
    bool removeSubSystem(const String& type, const P<IBase>& subSystem) override;
    P<IBase> getSubSystem(const String& type) override;
    P<IBase> findSubSystem(const String& type) override;
    P<IEnum> getSubSystems(const String& type) override;

    // Paths and folders.
    P<IURI> getApplicationFile() override { return m_applicationFile; }
    P<IURI> getAppDataFolder() override;
    P<IURI> getDesktopFolder() override;
    String getUserName() override;
    P<IURI> getDocumentsFolder(std::int32_t kind) override;
    // Linux has no system folder of that kind; the root stands for it.
    P<IURI> getWindowsFolder() override;
    P<IURI> getTempFolder() override;
    P<IURI> createUniqueTempFile(const String& prefix, const String& suffix) override;
    P<IURI> createUniqueFile(const IURI& folder, const String& prefix,
                             const String& suffix) override;
    P<IURI> createUniqueTempFolder(const String& prefix, const String& suffix) override;
    P<IURI> createUniqueFolder(const IURI& folder, const String& prefix,
                               const String& suffix) override;
    String getLineSeparator() override { return m_lineSeparator; }
    // A file URI maps to the POSIX path of its decoded path, as UTF-8. It names no possible file
    // when the path holds an escaped NUL or an escaped "/" (no name can hold either), or when it
    // has a host other than the empty one or "localhost".
    String uriToPath(const IURI& uri, bool textWhenNoFile) override;
    // Raises CInvalidArgError for a path that is not UTF-8 text or holds a NUL: no URI could name
    // it without naming another file.
    P<IURI> pathToURI(const String& path) override;

    // Files and folders.
    bool fileExists(const IURI& uri) override;
    bool folderExists(const IURI& uri) override;
    std::uint64_t getFileSize(const IURI& uri) override;
    void moveFile(const IURI& source, const IURI& destination, bool overwrite) override;
    // Refuses to move a folder into itself, or (with overwrite) onto a folder that holds it.
    void moveFolder(const IURI& source, const IURI& destination, bool overwrite) override;
    void moveFileAcrossVolumes(const IURI& source, const IURI& destination,
                               bool overwrite) override;
    bool deleteFile(const IURI& uri) override;
    bool deleteFileToRecycleBin(const IURI& uri) override;
    bool deleteFolder(const IURI& uri) override;
    bool deleteFolderRecursive(const IURI& uri) override;
    bool deleteFolderToRecycleBin(const IURI& uri) override;
    // A name that exists but is no folder is an error, also without failIfExists.
    void createFolder(const IURI& uri, bool failIfExists) override;

    // The loop and the action queue.
    void runMessageLoop() override;
    void postAction(IAction* action) override;
    void sleep(std::uint32_t milliseconds) override;
    void quit() override;
    bool isQuitting() override;
    void setExitCode(std::int32_t code) override;
    std::int32_t getExitCode() override;

    // The clock and times.
    std::int64_t getMilliseconds() override;
    std::int64_t getCurrentTime() override;
    DateTime millisecondsToLocalDateTime(std::int64_t milliseconds) override;
    DateTime timeToLocalDateTime(std::int64_t time) override;
    DateTime millisecondsToUTCDateTime(std::int64_t milliseconds) override;
    DateTime timeToUTCDateTime(std::int64_t time) override;
    std::int64_t getTimeZoneOffset() override;
    std::int64_t getTimeZoneOffsetAt(std::int64_t time) override;
    std::int64_t utcToLocal(std::int64_t time) override;
    std::int64_t localToUTC(std::int64_t time) override;

    // The worker manager, under the system's lock. `work` is the worker step: the workers, then
    // the queued actions, then the idle handlers when an action ran.
    void work() override;
    std::int64_t getLastWorkTime() const override;
    std::int32_t getPeriod() const override;
    void addManager(IWorkerManager* manager) override;
    bool removeManager(IWorkerManager* manager) override;
    void addFrailWorker(IWorker* worker) override;
    void addWorker(IWorker* worker) override;
    void removeWorker(IWorker* worker) override;
    void updatePeriod(IWorker* worker) override;
    // Also moves the work timer to the new period.
    void recomputePeriod() override;

    void onTimer(CWindowTimer* timer) override;

    // uriToPath without an object: the conversion that toWindowsPath uses.
    static String convertURIToPath(const IURI& uri, bool textWhenNoFile);

protected:
    ~CSystem() override;

private:
    // The bytes of uriToPath (uri, false): no value where that is the null string, the empty
    // path for a URI that names no local file.
    static std::optional<std::string> pathOf(const IURI& uri);
    // The URI of a path given as bytes; null when no URI can name it.
    static P<IURI> uriOfPath(const std::string& path);
    // The URI of a folder's path, which gets a final "/"; null as above.
    static P<IURI> folderURIOfPath(const std::string& path);

    P<IURI> createUnique(const IURI& folder, const String& prefix, const String& suffix,
                         bool isFolder);
    std::uint32_t nextRandomNumber();
    bool moveToRecycleBin(const IURI& uri, bool isFolder);
    // Moves `from` over the existing `to`, keeping `to` until the move has succeeded.
    os::Result<void> replaceFolder(const std::string& from, const std::string& to);
    DateTime dateTime(std::int64_t time, bool local);

    // Declared first: the work timer's window is a child of it.
    CMessageWindow m_window;
    P<IMutex> m_mutex;
    P<CWindowTimer> m_workTimer;
    std::int32_t m_timerInterval = 0;
    // Added to the monotonic clock, so that the clock counts from 1900 yet never jumps.
    std::int64_t m_clockOffset = 0;
    P<CPartitionedBucket> m_subSystems;
    bool m_quitting = false;
    std::int32_t m_exitCode = 0;
    P<IArray> m_actions;
    P<IURI> m_applicationFile;
    String m_lineSeparator;
    CallbackList<> m_idleHandlers;
    // The context that serves the system's windows; the loop iterates it.
    GMainContext* m_context = nullptr;
};

// Raises the error of a failed deletion inside a walk: the file or the folder message with the
// failing path and the system's description.
[[noreturn]] void throwDeleteError(const os::DeleteFailure& failure);

}  // namespace tolv::win32
