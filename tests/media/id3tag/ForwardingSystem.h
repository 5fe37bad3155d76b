// A system object that hands every call to the real one, except the calls a test makes fail:
// the way to make a save fail at a chosen step on any machine (permissions do not stop root).
#pragma once

#include <functional>

#include "foundation/platform/System.h"

namespace id3tag::testing {

// Stands in for the global system during a test and passes calls on to the system it wraps. Two
// calls, createUniqueFile and moveFile, first run a hook that the test may set. A hook that throws
// ends the call before the real system is reached, so that call creates or moves nothing; a hook
// that returns lets the call go on. ScopedForwardingSystem puts such an object into
// tolv::ISystem::global and puts the former one back at its end. Workers, subsystems and the exit
// code set through the wrapper land in the real system, since the wrapper keeps no state but its
// hooks.
class CForwardingSystem : public tolv::CObject, public tolv::ISystem {
public:
    // The inner system must not be null: the forwarding methods go through it without a check.
    explicit CForwardingSystem(tolv::P<tolv::ISystem> inner) : m_inner(std::move(inner)) {}

    // Empty by default, which means plain forwarding. It gets no arguments, so a test that wants
    // the second call to fail has to count the calls inside the hook.
    std::function<void()> beforeCreateUniqueFile;
    // Gets the source, so a test can let one move pass and make another fail by looking at which
    // file is being moved. The destination is not handed over.
    std::function<void(const tolv::IURI& source)> beforeMoveFile;

    // The hook covers this method alone. createUniqueTempFile and createUniqueFolder go straight
    // to the inner system, and if that one calls its own createUniqueFile, the call does not come
    // back through this object.
    tolv::P<tolv::IURI> createUniqueFile(const tolv::IURI& folder, const tolv::String& prefix,
                                         const tolv::String& suffix) override {
        // The check is needed because calling an empty std::function throws
        // std::bad_function_call, which would look like a failure the test asked for.
        if (beforeCreateUniqueFile) beforeCreateUniqueFile();
        return m_inner->createUniqueFile(folder, prefix, suffix);
    }
    // A test that makes moves fail has to know which move the code under test uses: moveFolder and
    // moveFileAcrossVolumes do not run beforeMoveFile.
    void moveFile(const tolv::IURI& source, const tolv::IURI& destination,
                  bool overwrite) override {
        // Runs before the real move, so when the hook throws, the source is still in its place and
        // the destination is not yet touched by this call.
        if (beforeMoveFile) beforeMoveFile(source);
        m_inner->moveFile(source, destination, overwrite);
    }

    // Everything else as the real system does it.
    void work() override { m_inner->work(); }
    std::int64_t getLastWorkTime() const override { return m_inner->getLastWorkTime(); }
    std::int32_t getPeriod() const override { return m_inner->getPeriod(); }
    // Managers and workers are registered with the inner system itself, so one that was added
    // through the wrapper can be removed through the real system, and the other way round.
    void addManager(tolv::IWorkerManager* manager) override { m_inner->addManager(manager); }
    bool removeManager(tolv::IWorkerManager* manager) override {
        return m_inner->removeManager(manager);
    }
    void addFrailWorker(tolv::IWorker* worker) override { m_inner->addFrailWorker(worker); }
    void addWorker(tolv::IWorker* worker) override { m_inner->addWorker(worker); }
    void removeWorker(tolv::IWorker* worker) override { m_inner->removeWorker(worker); }
    void updatePeriod(tolv::IWorker* worker) override { m_inner->updatePeriod(worker); }
    std::uint32_t getProcessId() override { return m_inner->getProcessId(); }
    tolv::String getOSDescription() override { return m_inner->getOSDescription(); }
    tolv::MemoryStatus getMemoryStatus() override { return m_inner->getMemoryStatus(); }
    std::int32_t getProcessorCount() override { return m_inner->getProcessorCount(); }
    // The list is the inner system's own, so a handler added here is not tied to the life of the
    // wrapper.
    tolv::CallbackList<>* getIdleHandlers() override { return m_inner->getIdleHandlers(); }
    void openDocument(const tolv::IURI& uri) override { m_inner->openDocument(uri); }
    void addSubSystem(const tolv::String& type, const tolv::P<tolv::IBase>& subSystem) override {
        m_inner->addSubSystem(type, subSystem);
    }
    bool removeSubSystem(const tolv::String& type, const tolv::P<tolv::IBase>& subSystem) override {
        return m_inner->removeSubSystem(type, subSystem);
    }
    tolv::P<tolv::IBase> getSubSystem(const tolv::String& type) override {
        return m_inner->getSubSystem(type);
    }
    tolv::P<tolv::IBase> findSubSystem(const tolv::String& type) override {
        return m_inner->findSubSystem(type);
    }
    tolv::P<tolv::IEnum> getSubSystems(const tolv::String& type) override {
        return m_inner->getSubSystems(type);
    }
    tolv::P<tolv::IURI> getApplicationFile() override { return m_inner->getApplicationFile(); }
    tolv::P<tolv::IURI> getAppDataFolder() override { return m_inner->getAppDataFolder(); }
    tolv::P<tolv::IURI> getDesktopFolder() override { return m_inner->getDesktopFolder(); }
    tolv::String getUserName() override { return m_inner->getUserName(); }
    tolv::P<tolv::IURI> getDocumentsFolder(std::int32_t kind) override {
        return m_inner->getDocumentsFolder(kind);
    }
    tolv::P<tolv::IURI> getWindowsFolder() override { return m_inner->getWindowsFolder(); }
    tolv::P<tolv::IURI> getTempFolder() override { return m_inner->getTempFolder(); }
    tolv::P<tolv::IURI> createUniqueTempFile(const tolv::String& prefix,
                                             const tolv::String& suffix) override {
        return m_inner->createUniqueTempFile(prefix, suffix);
    }
    tolv::P<tolv::IURI> createUniqueTempFolder(const tolv::String& prefix,
                                               const tolv::String& suffix) override {
        return m_inner->createUniqueTempFolder(prefix, suffix);
    }
    tolv::P<tolv::IURI> createUniqueFolder(const tolv::IURI& folder, const tolv::String& prefix,
                                           const tolv::String& suffix) override {
        return m_inner->createUniqueFolder(folder, prefix, suffix);
    }
    tolv::String getLineSeparator() override { return m_inner->getLineSeparator(); }
    bool fileExists(const tolv::IURI& uri) override { return m_inner->fileExists(uri); }
    bool folderExists(const tolv::IURI& uri) override { return m_inner->folderExists(uri); }
    std::uint64_t getFileSize(const tolv::IURI& uri) override { return m_inner->getFileSize(uri); }
    void moveFolder(const tolv::IURI& source, const tolv::IURI& destination,
                    bool overwrite) override {
        m_inner->moveFolder(source, destination, overwrite);
    }
    void moveFileAcrossVolumes(const tolv::IURI& source, const tolv::IURI& destination,
                               bool overwrite) override {
        m_inner->moveFileAcrossVolumes(source, destination, overwrite);
    }
    bool deleteFile(const tolv::IURI& uri) override { return m_inner->deleteFile(uri); }
    bool deleteFileToRecycleBin(const tolv::IURI& uri) override {
        return m_inner->deleteFileToRecycleBin(uri);
    }
    bool deleteFolder(const tolv::IURI& uri) override { return m_inner->deleteFolder(uri); }
    bool deleteFolderRecursive(const tolv::IURI& uri) override {
        return m_inner->deleteFolderRecursive(uri);
    }
    bool deleteFolderToRecycleBin(const tolv::IURI& uri) override {
        return m_inner->deleteFolderToRecycleBin(uri);
    }
    void createFolder(const tolv::IURI& uri, bool failIfExists) override {
        m_inner->createFolder(uri, failIfExists);
    }
    void runMessageLoop() override { m_inner->runMessageLoop(); }
    void postAction(tolv::IAction* action) override { m_inner->postAction(action); }
    void sleep(std::uint32_t milliseconds) override { m_inner->sleep(milliseconds); }
    void quit() override { m_inner->quit(); }
    bool isQuitting() override { return m_inner->isQuitting(); }
    void setExitCode(std::int32_t code) override { m_inner->setExitCode(code); }
    std::int32_t getExitCode() override { return m_inner->getExitCode(); }
    std::int64_t getMilliseconds() override { return m_inner->getMilliseconds(); }
    std::int64_t getCurrentTime() override { return m_inner->getCurrentTime(); }
    tolv::DateTime millisecondsToLocalDateTime(std::int64_t milliseconds) override {
        return m_inner->millisecondsToLocalDateTime(milliseconds);
    }
    tolv::DateTime timeToLocalDateTime(std::int64_t time) override {
        return m_inner->timeToLocalDateTime(time);
    }
    tolv::DateTime millisecondsToUTCDateTime(std::int64_t milliseconds) override {
        return m_inner->millisecondsToUTCDateTime(milliseconds);
    }
    tolv::DateTime timeToUTCDateTime(std::int64_t time) override {
        return m_inner->timeToUTCDateTime(time);
    }
    std::int64_t getTimeZoneOffset() override { return m_inner->getTimeZoneOffset(); }
    std::int64_t getTimeZoneOffsetAt(std::int64_t time) override {
        return m_inner->getTimeZoneOffsetAt(time);
    }
    std::int64_t utcToLocal(std::int64_t time) override { return m_inner->utcToLocal(time); }
    std::int64_t localToUTC(std::int64_t time) override { return m_inner->localToUTC(time); }
    tolv::String uriToPath(const tolv::IURI& uri, bool textWhenNoFile) override {
        return m_inner->uriToPath(uri, textWhenNoFile);
    }
    tolv::P<tolv::IURI> pathToURI(const tolv::String& path) override {
        return m_inner->pathToURI(path);
    }

private:
    // The target of the forwarding methods. It is set once in the constructor and not changed
    // afterwards.
    tolv::P<tolv::ISystem> m_inner;
};

// Puts a forwarding system in the global place for its own lifetime.
class ScopedForwardingSystem {
public:
    // The initialisers depend on the order of declaration: m_real has to be filled before system,
    // whose construction reads it. The global is replaced only in the body, so if making the
    // wrapper throws, the real system is still in place.
    ScopedForwardingSystem()
        : m_real(tolv::ISystem::global), system(tolv::newObject<CForwardingSystem>(m_real)) {
        // Only code that reads the global from here on meets the hooks; a pointer taken from it
        // earlier still leads to the real system.
        tolv::ISystem::global = system;
    }
    // A copy would put the old system back a second time in its destructor, perhaps over one
    // installed since.
    ScopedForwardingSystem(const ScopedForwardingSystem&) = delete;
    ScopedForwardingSystem& operator=(const ScopedForwardingSystem&) = delete;
    // Nested scopes must end in reverse order. If A is made before B, B remembers A's wrapper;
    // should A end first, B's destructor would put A's wrapper back into the global place instead
    // of the real system.
    ~ScopedForwardingSystem() { tolv::ISystem::global = m_real; }

private:
    // Must stay declared above system, because members are initialised in the order of their
    // declaration; that is why a private section stands between two public ones.
    tolv::P<tolv::ISystem> m_real;

public:
    // Tests set the hooks through this pointer. They are looked up at each call, so they can be
    // set, changed or cleared at any time within the scope.
    tolv::P<CForwardingSystem> system;
};

}  // namespace id3tag::testing
