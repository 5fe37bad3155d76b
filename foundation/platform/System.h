// The system object: the library's one window onto the operating system. It answers facts of the
// process and the platform, names the user's folders, works on files and folders given by URIs,
// converts between URIs and paths, keeps the clock and converts times, runs a message loop with a
// queue of actions, and keeps a registry of sub-systems. There is one per process, reached through
// `ISystem::global`.
#pragma once

#include <cstdint>

#include "foundation/core/Enum.h"
#include "foundation/core/Mutex.h"
#include "foundation/core/URI.h"
#include "foundation/platform/CallbackNode.h"
#include "foundation/platform/WorkerManager.h"

namespace tolv {

// Work handed to the system to be run later, once, on the thread of its loop.
class IAction : public virtual IBase {
public:
    virtual void run() = 0;
};

// An idle handler: called when the loop has nothing to do, and after a worker step that handled
// something.
using IdleHandlerNode = CallbackNode<>;

// Byte counts.
struct MemoryStatus {
    std::uint64_t totalVirtual = 0;
    std::uint64_t availableVirtual = 0;
    std::uint64_t totalPhysical = 0;
    std::uint64_t availablePhysical = 0;
};

// A time stamp taken apart in the proleptic Gregorian calendar, in UTC or in local time.
struct DateTime {
    std::int32_t year = 0;
    std::int32_t month = 0;  // 1 to 12
    std::int32_t day = 0;    // 1 to 31
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    std::int32_t millisecond = 0;
    std::int32_t microsecond = 0;  // below the millisecond, 0 to 999
    std::int32_t dayOfWeek = 0;    // 0 for Sunday
    // Microseconds, local minus UTC: the zone's standard offset, and the offset applied to this
    // time (daylight saving included). Both 0 in UTC.
    std::int64_t zoneOffset = 0;
    std::int64_t offsetInForce = 0;
};

// Times: the millisecond clock and the microsecond time stamps both count from 1900-01-01 00:00
// UTC. File and folder operations take URIs; a URI names a local file when its scheme is "file"
// (in any case) or it has none, and it is not empty.
class ISystem : public virtual IWorkerManager {
public:
    // The kinds of getDocumentsFolder.
    static constexpr std::int32_t DocumentsFolder = 0;
    static constexpr std::int32_t MusicFolder = 1;
    static constexpr std::int32_t VideosFolder = 2;
    static constexpr std::int32_t PicturesFolder = 3;
    static constexpr std::int32_t PersonalFolder = 4;
    static constexpr std::int32_t SharedPicturesFolder = 5;

    virtual std::uint32_t getProcessId() = 0;
    virtual String getOSDescription() = 0;
    virtual MemoryStatus getMemoryStatus() = 0;
    virtual std::int32_t getProcessorCount() = 0;
    // The anchor of the idle-handler list: link new nodes in through it; the list owns them.
    virtual CallbackList<>* getIdleHandlers() = 0;
    // Opens a document or web address with the desktop's application for it.
    virtual void openDocument(const IURI& uri) = 0;

    virtual void addSubSystem(const String& type, const P<IBase>& subSystem) = 0;
    // A null type removes the sub-system from every type; true when anything was removed.
    virtual bool removeSubSystem(const String& type, const P<IBase>& subSystem) = 0;
    // The first sub-system of the type; CNoSuchObjectError when there is none.
    virtual P<IBase> getSubSystem(const String& type) = 0;
    // The first sub-system of the type; null when there is none.
    virtual P<IBase> findSubSystem(const String& type) = 0;
    virtual P<IEnum> getSubSystems(const String& type) = 0;

    // Folder URIs end with "/"; null where the system names no such folder.
    virtual P<IURI> getApplicationFile() = 0;
    virtual P<IURI> getAppDataFolder() = 0;
    virtual P<IURI> getDesktopFolder() = 0;
    virtual String getUserName() = 0;
    virtual P<IURI> getDocumentsFolder(std::int32_t kind) = 0;
    virtual P<IURI> getWindowsFolder() = 0;
    virtual P<IURI> getTempFolder() = 0;

    // New, empty files and folders that nobody else can have opened or made: the name is the
    // prefix, eight upper-case hex digits and the suffix ("%s%08X%s"; folders "%s%08X%s/").
    virtual P<IURI> createUniqueTempFile(const String& prefix, const String& suffix) = 0;
    virtual P<IURI> createUniqueFile(const IURI& folder, const String& prefix,
                                     const String& suffix) = 0;
    virtual P<IURI> createUniqueTempFolder(const String& prefix, const String& suffix) = 0;
    virtual P<IURI> createUniqueFolder(const IURI& folder, const String& prefix,
                                       const String& suffix) = 0;

    virtual String getLineSeparator() = 0;

    virtual bool fileExists(const IURI& uri) = 0;
    virtual bool folderExists(const IURI& uri) = 0;
    virtual std::uint64_t getFileSize(const IURI& uri) = 0;
    // A failed move leaves both the source and an existing destination as they were.
    virtual void moveFile(const IURI& source, const IURI& destination, bool overwrite) = 0;
    virtual void moveFolder(const IURI& source, const IURI& destination, bool overwrite) = 0;
    virtual void moveFileAcrossVolumes(const IURI& source, const IURI& destination,
                                       bool overwrite) = 0;
    // The deletions answer false when there was nothing to delete.
    virtual bool deleteFile(const IURI& uri) = 0;
    virtual bool deleteFileToRecycleBin(const IURI& uri) = 0;
    virtual bool deleteFolder(const IURI& uri) = 0;
    virtual bool deleteFolderRecursive(const IURI& uri) = 0;
    virtual bool deleteFolderToRecycleBin(const IURI& uri) = 0;
    // Creates the folder and every missing parent.
    virtual void createFolder(const IURI& uri, bool failIfExists) = 0;

    // Runs until `quit`.
    virtual void runMessageLoop() = 0;
    // Queues the action for the next worker step.
    virtual void postAction(IAction* action) = 0;
    virtual void sleep(std::uint32_t milliseconds) = 0;
    virtual void quit() = 0;
    virtual bool isQuitting() = 0;
    virtual void setExitCode(std::int32_t code) = 0;
    virtual std::int32_t getExitCode() = 0;

    virtual std::int64_t getMilliseconds() = 0;
    virtual std::int64_t getCurrentTime() = 0;
    virtual DateTime millisecondsToLocalDateTime(std::int64_t milliseconds) = 0;
    virtual DateTime timeToLocalDateTime(std::int64_t time) = 0;
    virtual DateTime millisecondsToUTCDateTime(std::int64_t milliseconds) = 0;
    virtual DateTime timeToUTCDateTime(std::int64_t time) = 0;
    // Microseconds, local minus UTC: the standard offset, and the offset in force at an instant.
    virtual std::int64_t getTimeZoneOffset() = 0;
    virtual std::int64_t getTimeZoneOffsetAt(std::int64_t time) = 0;
    virtual std::int64_t utcToLocal(std::int64_t time) = 0;
    virtual std::int64_t localToUTC(std::int64_t time) = 0;

    // The operating-system path of a local file URI. Another URI gives its text with
    // textWhenNoFile and the empty string without; a local URI that names no possible file gives
    // the null string (its text with textWhenNoFile).
    virtual String uriToPath(const IURI& uri, bool textWhenNoFile) = 0;
    virtual P<IURI> pathToURI(const String& path) = 0;

    // Set while the platform package provides the system object.
    static P<ISystem> global;
};

// A requested object that does not exist.
class CNoSuchObjectError : public CError {
public:
    // The null string gives the translation of "No such object.".
    explicit CNoSuchObjectError(const String& message = String());
    P<CException> clone() const override;
};

// Lets go of a mutex that the caller holds for exactly its own extent, so that the caller can call
// out of its lock.
class CMutexUnlock {
public:
    explicit CMutexUnlock(IMutex* mutex) : m_mutex(mutex) { m_mutex->unlock(); }
    CMutexUnlock(const CMutexUnlock&) = delete;
    CMutexUnlock& operator=(const CMutexUnlock&) = delete;
    ~CMutexUnlock() { m_mutex->lock(); }

private:
    P<IMutex> m_mutex;
};

}  // namespace tolv
