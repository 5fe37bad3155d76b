/*
 * Tests the managers that pass a question on to registered services: streams, processes, value
 * stores, logs and file systems. Each group registers fakes with a manager, calls the manager and
 * then checks two things: whose object came back, compared by pointer or by a number or id that
 * names the fake, and what the fakes wrote to a shared journal. The journal is one global list, so
 * its order shows who was asked, with which arguments and where the asking stopped. It must be
 * empty or cleared before the calls under test, because entries are compared as whole lists. The
 * fixtures also install the global mutex factory for the length of each test body.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/core/Array.h"
#include "foundation/core/ConstArray.h"
#include "foundation/platform/FileSystemManager.h"
#include "foundation/platform/LogManager.h"
#include "foundation/platform/ProcessManager.h"
#include "foundation/platform/StreamManager.h"
#include "foundation/platform/URIError.h"
#include "foundation/platform/ValueStoreManager.h"
#include "foundation/platform/win32/DiskStream.h"
#include "tests/TemporaryFolder.h"
#include "tests/foundation/platform/RaisedError.h"

namespace tolv {
namespace {

// Turns framework strings into std::string, so that journal entries and expected values compare
// with plain operators and print readably when a test fails.
std::string utf8(const String& s) {
    return toStdString(s);
}

// Passes the length explicitly, so the text need not end at the first zero byte.
String text(const std::string& s) {
    return makeUTF8String(s.data(), static_cast<int>(s.size()));
}

// What the fakes were asked, in order.
std::vector<std::string> journal;

// Base of all fixtures here. GoogleTest constructs the fixture first and calls SetUp afterwards,
// so members with default initializers in a derived fixture exist before the mutex factory is
// installed, and they are destroyed after TearDown has reset it.
class ServiceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The journal is a namespace-scope variable and outlives a test, so entries of the
        // previous test would otherwise lead the list and break the comparisons.
        journal.clear();
        IMutexFactory::global = newObject<win32::CMutexFactory>();
    }
    void TearDown() override { IMutexFactory::global = nullptr; }
};

// Streams.

// Serves one scheme with one disk stream of its own, which is every kind of stream at once.
class CSchemeStreamFactory : public CObject, public IStreamFactory {
public:
    // Opens the disk file at once and creates it if needed, so every factory needs a file of its
    // own in an existing folder. Each question that is served gets this same stream object, which
    // lets a test tell by pointer which factory answered.
    CSchemeStreamFactory(const char* name, const char* scheme, P<IURI> file)
        : m_name(name),
          m_scheme(scheme),
          m_stream(newObject<win32::CDiskIOStream>(
              *file, ShareRead | ShareWrite, OpenOrCreate,
              win32::CDiskIOStream::AccessRead | win32::CDiskIOStream::AccessWrite)) {}

    // Makes each question throw, but only after it has been journalled, so a test can still see
    // that this factory was reached.
    bool fails = false;
    // Plain pointer without ownership. When set, the factory removes itself from this manager each
    // time it is asked, before it answers.
    CStreamManager* callsBack = nullptr;
    const P<win32::CDiskIOStream>& stream() const { return m_stream; }

    // The forms for reading have no mode and journal a 0 in its place, so share 1 gives "A
    // tryOpenInStream 1 0".
    P<IInStream> tryOpenInStream(const IURI& uri, std::int32_t share) override {
        return answer("tryOpenInStream", uri, share, 0);
    }
    P<IResetableInStream> tryOpenResetableInStream(const IURI& uri, std::int32_t share) override {
        return answer("tryOpenResetableInStream", uri, share, 0);
    }
    P<ISeekableInStream> tryOpenSeekableInStream(const IURI& uri, std::int32_t share) override {
        return answer("tryOpenSeekableInStream", uri, share, 0);
    }
    P<IOutStream> tryOpenOutStream(const IURI& uri, std::int32_t share,
                                   std::int32_t mode) override {
        return answer("tryOpenOutStream", uri, share, mode);
    }
    P<IResetableOutStream> tryOpenResetableOutStream(const IURI& uri, std::int32_t share,
                                                     std::int32_t mode) override {
        return answer("tryOpenResetableOutStream", uri, share, mode);
    }
    P<ISeekableOutStream> tryOpenSeekableOutStream(const IURI& uri, std::int32_t share,
                                                   std::int32_t mode) override {
        return answer("tryOpenSeekableOutStream", uri, share, mode);
    }
    P<IIOStream> tryOpenIOStream(const IURI& uri, std::int32_t share, std::int32_t mode) override {
        return answer("tryOpenIOStream", uri, share, mode);
    }
    P<IResetableIOStream> tryOpenResetableIOStream(const IURI& uri, std::int32_t share,
                                                   std::int32_t mode) override {
        return answer("tryOpenResetableIOStream", uri, share, mode);
    }
    P<ISeekableIOStream> tryOpenSeekableIOStream(const IURI& uri, std::int32_t share,
                                                 std::int32_t mode) override {
        return answer("tryOpenSeekableIOStream", uri, share, mode);
    }

private:
    // Common end of all nine forms. The order matters: the question is journalled first, so a
    // factory that declines or throws leaves its entry too; then comes the call back into the
    // manager, then the error, and the scheme is checked last. The result is the concrete stream
    // type, which converts to whichever interface the calling form returns.
    P<win32::CDiskIOStream> answer(const char* form, const IURI& uri, std::int32_t share,
                                   std::int32_t mode) {
        journal.push_back(m_name + " " + form + " " + std::to_string(share) + " " +
                          std::to_string(mode));
        // A factory may use the manager while it is asked, on the same thread.
        if (callsBack) callsBack->removeFactory(this);
        if (fails) throw CError("cannot open");
        // An empty pointer means "not mine" and makes the manager ask the next factory; it is not
        // an error.
        return uri.isScheme(m_scheme.c_str()) ? m_stream : P<win32::CDiskIOStream>();
    }

    std::string m_name;
    std::string m_scheme;
    P<win32::CDiskIOStream> m_stream;
};

class StreamManagerTest : public ServiceManagerTest {
protected:
    // The base part runs first, so the mutex factory is in place when the manager is created. If
    // the folder is missing, the ASSERT leaves SetUp early and GoogleTest skips the test body;
    // TearDown then only resets null pointers.
    void SetUp() override {
        ServiceManagerTest::SetUp();
        ASSERT_FALSE(m_folder.empty());
        manager = newObject<CStreamManager>();
        a = make("A", "file", "a");
        b = make("B", "file", "b");
    }
    // Undoes SetUp in reverse: factories and manager are released while the mutex factory still
    // exists, and the disk streams go before the temporary folder, which lives until the fixture
    // itself is destroyed.
    void TearDown() override {
        a = nullptr;
        b = nullptr;
        manager = nullptr;
        ServiceManagerTest::TearDown();
    }
    P<CSchemeStreamFactory> make(const char* name, const char* scheme, const char* file) {
        return newObject<CSchemeStreamFactory>(name, scheme,
                                               newURIFromText(text(m_folder + "/" + file)));
    }

    // Must stay above m_folder, whose initializer reads the path from it; members are initialized
    // in the order of their declaration.
    testsupport::TemporaryFolder m_temporary{"streammanager"};
    std::string m_folder = m_temporary.path();
    P<CStreamManager> manager;
    P<CSchemeStreamFactory> a;
    P<CSchemeStreamFactory> b;
};

// Both factories serve "file", so A, registered first, has to answer every form. A journal with
// exactly one entry proves two things at once: the manager called the form of the same name, and
// it did not go on to B.
TEST_F(StreamManagerTest, EachTryFormAsksTheSameFormInRegistrationOrder) {
    manager->addFactory(a.get());
    manager->addFactory(b.get());
    P<IURI> file = newURIFromText("file:///x");
    using Open = std::function<P<IStreamBase>(IStreamFactory&, const IURI&)>;
    // Each label is also the expected journal entry without the factory's name. Share and mode
    // differ within a form (2 and 3 for output, 3 and 2 for input and output), so a manager that
    // swapped them would be caught.
    const std::pair<const char*, Open> forms[] = {
        {"tryOpenInStream 1 0",
         [](IStreamFactory& f, const IURI& u) { return f.tryOpenInStream(u, 1); }},
        {"tryOpenResetableInStream 1 0",
         [](IStreamFactory& f, const IURI& u) { return f.tryOpenResetableInStream(u, 1); }},
        {"tryOpenSeekableInStream 1 0",
         [](IStreamFactory& f, const IURI& u) { return f.tryOpenSeekableInStream(u, 1); }},
        {"tryOpenOutStream 2 3",
         [](IStreamFactory& f, const IURI& u) { return f.tryOpenOutStream(u, 2, 3); }},
        {"tryOpenResetableOutStream 2 3",
         [](IStreamFactory& f, const IURI& u) { return f.tryOpenResetableOutStream(u, 2, 3); }},
        {"tryOpenSeekableOutStream 2 3",
         [](IStreamFactory& f, const IURI& u) { return f.tryOpenSeekableOutStream(u, 2, 3); }},
        {"tryOpenIOStream 3 2",
         [](IStreamFactory& f, const IURI& u) { return f.tryOpenIOStream(u, 3, 2); }},
        {"tryOpenResetableIOStream 3 2",
         [](IStreamFactory& f, const IURI& u) { return f.tryOpenResetableIOStream(u, 3, 2); }},
        {"tryOpenSeekableIOStream 3 2",
         [](IStreamFactory& f, const IURI& u) { return f.tryOpenSeekableIOStream(u, 3, 2); }},
    };
    for (const auto& [form, open] : forms) {
        SCOPED_TRACE(form);
        journal.clear();
        // The manager is passed where a factory is expected: it implements the same interface, so
        // one lambda describes both the call and the forwarded call.
        P<IStreamBase> stream = open(*manager, *file);
        // The result was narrowed to the common stream base, so it is cast back to the concrete
        // class before the comparison; addresses of different base subobjects of one object need
        // not be equal.
        EXPECT_EQ(dynamic_cast<win32::CDiskIOStream*>(stream.get()), a->stream().get());
        EXPECT_EQ(journal, std::vector<std::string>{std::string("A ") + form});
    }
}

// C is asked first and declines, A answers, and B is not asked. The URI is written with an
// upper-case scheme and must still match the factory's "file".
TEST_F(StreamManagerTest, TheFirstFactoryThatServesAnswers) {
    P<CSchemeStreamFactory> c = make("C", "other", "c");
    manager->addFactory(c.get());
    manager->addFactory(a.get());
    manager->addFactory(b.get());
    P<IURI> file = newURIFromText("FILE:///x");
    EXPECT_EQ(manager->openInStream(*file, 0).get(), static_cast<IInStream*>(a->stream().get()));
    EXPECT_EQ(journal,
              (std::vector<std::string>{"C tryOpenInStream 0 0", "A tryOpenInStream 0 0"}));
    manager->removeFactory(a.get());
    // Removing a factory that is no longer registered must have no effect; in particular it must
    // not take B out, which the next call relies on.
    manager->removeFactory(a.get());
    EXPECT_EQ(manager->openInStream(*file, 0).get(), static_cast<IInStream*>(b->stream().get()));
}

// The two families differ in how they report that nobody serves a URI: the try forms return an
// empty pointer, the open forms throw CFileNotFoundError with the URI in it.
TEST_F(StreamManagerTest, AnUnservedURIIsEmptyOrNotFound) {
    P<IURI> registry = newURIFromText("registry:/HKEY_CURRENT_USER/Software");
    // With no factory registered the answer is empty as well, and nothing is journalled, so the
    // list checked below holds only the second call. OpenExisting appears there as mode 1.
    EXPECT_FALSE(manager->tryOpenInStream(*registry, 0));
    manager->addFactory(a.get());
    manager->addFactory(b.get());
    EXPECT_FALSE(manager->tryOpenSeekableOutStream(*registry, 0, OpenExisting));
    EXPECT_EQ(journal, (std::vector<std::string>{"A tryOpenSeekableOutStream 0 1",
                                                 "B tryOpenSeekableOutStream 0 1"}));
    // One form each for reading, for writing and for both, so that each of the three groups is
    // seen to turn an empty answer into the error.
    const std::function<void()> mustForms[] = {
        [&] { manager->openInStream(*registry, 0); },
        [&] { manager->openResetableOutStream(*registry, 0, OpenExisting); },
        [&] { manager->openSeekableIOStream(*registry, 0, OpenExisting); },
    };
    for (const auto& open : mustForms) {
        P<CException> error = raisedBy<CFileNotFoundError>(open);
        ASSERT_TRUE(error);
        // raisedBy hands back the general exception type; the URI is only reachable through the
        // concrete error class.
        P<IURI> named = dynamic_cast<CFileNotFoundError*>(error.get())->getURI();
        ASSERT_TRUE(named);
        EXPECT_EQ(utf8(named->toString()), "registry:/HKEY_CURRENT_USER/Software");
    }
}

// An error is not the same as declining: it ends the search, so B is not asked although it would
// serve the URI, and the caller receives the factory's own error unchanged.
TEST_F(StreamManagerTest, AFactorysErrorStopsTheQuestion) {
    a->fails = true;
    manager->addFactory(a.get());
    manager->addFactory(b.get());
    P<IURI> file = newURIFromText("file:///x");
    P<CException> error = raisedBy<CError>([&] { manager->tryOpenIOStream(*file, 0, 1); });
    ASSERT_TRUE(error);
    EXPECT_EQ(utf8(error->getMessage()), "cannot open");
    EXPECT_EQ(journal, std::vector<std::string>{"A tryOpenIOStream 0 1"});
    // The lock was given back: another thread can use the manager.
    a->fails = false;
    // A second thread is needed because a lock that its owner may take again would let a retry on
    // this thread pass even if it were still held. If the lock had not been released, this would
    // block instead of failing. The join also keeps the journal and the captured locals from being
    // used by two threads at once.
    std::thread([&] { EXPECT_TRUE(manager->tryOpenIOStream(*file, 0, 1)); }).join();
}

TEST_F(StreamManagerTest, AFactoryMayCallBackIntoItsManager) {
    // The manager's list changes while the manager is working through it. The fixture's own
    // reference keeps the factory alive after the manager has dropped its registration.
    a->callsBack = manager.get();
    manager->addFactory(a.get());
    manager->addFactory(b.get());
    P<IURI> file = newURIFromText("file:///x");
    // A removes itself while it is asked, and still answers.
    EXPECT_EQ(manager->tryOpenInStream(*file, 0).get(), static_cast<IInStream*>(a->stream().get()));
    // The removal made during the first call has taken effect by now, so the same question goes to
    // B.
    EXPECT_EQ(manager->tryOpenInStream(*file, 0).get(), static_cast<IInStream*>(b->stream().get()));
}

// Processes.

class CFakeProcess : public CObject, public IProcess {
public:
    bool hasEnded() override { return true; }
    std::int32_t getExitCode() override { return 3; }
};

// Creates no process: it journals the question and hands out one prepared object, so tests can
// recognise the answering factory by pointer.
class CFakeProcessFactory : public CObject, public IProcessFactory {
public:
    CFakeProcessFactory(const char* name, const char* scheme) : m_name(name), m_scheme(scheme) {}

    P<IProcess> tryCreateProcess(const IURI& uri, const String& arguments,
                                 PFrail<IURI> workingFolder, PFrail<IBase> reserved) override {
        journal.push_back(m_name + " " + utf8(uri.toString()) + " [" + utf8(arguments) + "] " +
                          (workingFolder ? utf8(workingFolder->toString()) : "-") +
                          (reserved ? " reserved" : ""));
        if (!uri.isScheme(m_scheme.c_str())) return P<IProcess>();
        return process;
    }

    P<IProcess> process = newObject<CFakeProcess>();

private:
    std::string m_name;
    std::string m_scheme;
};

// O is asked first and declines because of its scheme, A answers, and B has its turn only after A
// is removed. With no factory registered, the try form simply returns an empty pointer.
TEST_F(ServiceManagerTest, TheProcessManagerAsksInRegistrationOrder) {
    P<CProcessManager> manager = newObject<CProcessManager>();
    P<CFakeProcessFactory> other = newObject<CFakeProcessFactory>("O", "other");
    P<CFakeProcessFactory> a = newObject<CFakeProcessFactory>("A", "file");
    P<CFakeProcessFactory> b = newObject<CFakeProcessFactory>("B", "file");
    P<IURI> program = newURIFromText("file:///bin/true");
    P<IURI> folder = newURIFromText("file:///tmp/");
    EXPECT_FALSE(manager->tryCreateProcess(*program, "x", nullptr, nullptr));
    for (auto* factory : {other.get(), a.get(), b.get()}) manager->addFactory(factory);

    P<IProcess> process = manager->createProcess(*program, "-v x", folder, nullptr);
    EXPECT_EQ(process.get(), a->process.get());
    EXPECT_EQ(journal, (std::vector<std::string>{"O file:///bin/true [-v x] file:///tmp/",
                                                 "A file:///bin/true [-v x] file:///tmp/"}));
    manager->removeFactory(a.get());
    EXPECT_EQ(manager->tryCreateProcess(*program, String(), nullptr, nullptr).get(),
              b->process.get());

    P<IURI> registry = newURIFromText("registry:/HKEY_CURRENT_USER");
    EXPECT_FALSE(manager->tryCreateProcess(*registry, String(), nullptr, nullptr));
    // Here the form that must succeed reports an unserved URI as an unsupported type, unlike the
    // stream manager, which reports a file that was not found.
    P<CException> error = raisedBy<CURITypeNotSupportedError>(
        [&] { manager->createProcess(*registry, String(), nullptr, nullptr); });
    ASSERT_TRUE(error);
    EXPECT_EQ(utf8(error->getMessage()),
              "This type of URI ('registry:/HKEY_CURRENT_USER') is not supported.");
}

// Value stores.

class CFakeValueStore : public CObject, public IValueStore {
public:
    void setString(const String&, const String&) override {}
    void setInt(const String&, std::int32_t) override {}
    void setInt64(const String&, std::int64_t) override {}
    void setBool(const String&, bool) override {}
    void setDouble(const String&, double) override {}
    void setMemoryBlock(const String&, const IMemoryBlock&) override {}
    void setBytes(const String&, const void*, std::int32_t) override {}
    // The getters return the caller's default and do not write to the bool out-parameter, so a
    // caller that passes one has to initialize it. The setters discard their value; nothing is
    // ever stored.
    String getString(const String&, const String& value, bool*) override { return value; }
    std::int32_t getInt(const String&, std::int32_t value, bool*) override { return value; }
    std::int64_t getInt64(const String&, std::int64_t value, bool*) override { return value; }
    bool getBool(const String&, bool value, bool*) override { return value; }
    double getDouble(const String&, double value, bool*) override { return value; }
    P<IMemoryBlock> getMemoryBlock(const String&, P<IMemoryBlock> value, bool*) override {
        return value;
    }
    P<IValueStore> openSubStore(const String&, std::int32_t) override { return nullptr; }
    bool hasValue(const String&) override { return false; }
    bool hasSubStore(const String&) override { return false; }
    // The name lists are empty enumerations rather than null, so code that loops over them works
    // without a check.
    P<IConstEnum> getValueNames() override { return newObject<CEmptyEnum>(); }
    P<IConstEnum> getSubStoreNames() override { return newObject<CEmptyEnum>(); }
    void deleteValue(const String&) override {}
    void deleteSubStore(const String&) override {}
};

class CFakeValueStoreFactory : public CObject, public IValueStoreFactory {
public:
    CFakeValueStoreFactory(const char* name, const char* scheme) : m_name(name), m_scheme(scheme) {}
    // Journals the flags even when the scheme does not match, so the journal shows both who was
    // asked and that the flags arrived unchanged.
    P<IValueStore> openValueStore(const IURI& uri, std::int32_t flags) override {
        journal.push_back(m_name + " " + std::to_string(flags));
        return uri.isScheme(m_scheme.c_str()) ? store : P<IValueStore>();
    }
    P<IValueStore> store = newObject<CFakeValueStore>();

private:
    std::string m_name;
    std::string m_scheme;
};

// The store manager has no form that throws: no factory at all and no matching factory both give
// null. Otherwise the first non-null store wins, so the journal ends at A with "O 3", "A 3".
TEST_F(ServiceManagerTest, TheValueStoreManagerAnswersTheFirstStore) {
    P<CValueStoreManager> manager = newObject<CValueStoreManager>();
    P<IURI> key = newURIFromText("registry:/HKEY_CURRENT_USER/Software");
    EXPECT_FALSE(manager->openValueStore(*key, 3));
    P<CFakeValueStoreFactory> other = newObject<CFakeValueStoreFactory>("O", "file");
    P<CFakeValueStoreFactory> a = newObject<CFakeValueStoreFactory>("A", "registry");
    P<CFakeValueStoreFactory> b = newObject<CFakeValueStoreFactory>("B", "registry");
    for (auto* factory : {other.get(), a.get(), b.get()}) manager->addFactory(factory);
    EXPECT_EQ(manager->openValueStore(*key, 3).get(), a->store.get());
    EXPECT_EQ(journal, (std::vector<std::string>{"O 3", "A 3"}));
    manager->removeFactory(a.get());
    EXPECT_EQ(manager->openValueStore(*key, 1).get(), b->store.get());
    // No factory serves it: null, not an error.
    EXPECT_FALSE(manager->openValueStore(*newURIFromText("shellid:/"), 1));
}

// Logs.

class CRecordingLog : public CObject, public ILog {
public:
    explicit CRecordingLog(const char* name) : m_name(name) {}
    // The error is thrown after the entry has been journalled, so a failing log still shows that
    // it was reached.
    bool fails = false;
    // Plain pointer without ownership. When set, the log removes its registration for all
    // categories from inside its own log call.
    ILogManager* removesItselfFrom = nullptr;

    void setMinLevel(std::int32_t) override {}
    std::int32_t getMinLevel() override { return 0; }
    void log(std::int32_t level, const String& category, const String& message,
             std::int64_t time) override {
        // A null category is written as "null" and an empty one as "[]", because the manager
        // treats them differently. The time is added only if it is not -1: level 7, null category,
        // "odd" and time 42 give "all 7 null odd @42".
        journal.push_back(m_name + " " + std::to_string(level) + " " +
                          (category->isNull() ? "null" : "[" + utf8(category) + "]") + " " +
                          utf8(message) + (time == -1 ? "" : " @" + std::to_string(time)));
        // The null category names the registrations for all categories; one made under a named
        // category would stay.
        if (removesItselfFrom) removesItselfFrom->removeLog(String(), this);
        if (fails) throw CError("disk full");
    }

private:
    std::string m_name;
};

class LogManagerTest : public ServiceManagerTest {
protected:
    // Runs one action and returns a copy of what it alone journalled, so several steps of a test
    // can be checked without clearing the journal by hand.
    std::vector<std::string> entries(const std::function<void()>& action) {
        journal.clear();
        action();
        return journal;
    }

    P<CLogManager> manager = newObject<CLogManager>();
    P<CRecordingLog> io = newObject<CRecordingLog>("io");
    P<CRecordingLog> io2 = newObject<CRecordingLog>("io2");
    P<CRecordingLog> io3 = newObject<CRecordingLog>("io3");
    P<CRecordingLog> all = newObject<CRecordingLog>("all");
    P<CRecordingLog> all2 = newObject<CRecordingLog>("all2");
    P<CRecordingLog> empty = newObject<CRecordingLog>("empty");
};

TEST_F(LogManagerTest, EntriesReachTheirCategoryThenTheLogsForAll) {
    // Three kinds of registration: a named category, null for every entry, and the empty string,
    // which is a category of its own and not another way of saying "all".
    manager->addLog("io", io.get());
    manager->addLog(String(), all.get());
    manager->addLog("", empty.get());
    using Entries = std::vector<std::string>;
    // The manager starts at level 1, so info (1), warning (2) and error (3) pass and debug (0)
    // does not.
    EXPECT_EQ(manager->getMinLevel(), 1);
    EXPECT_EQ(entries([&] { manager->warning("io", "disk"); }),
              (Entries{"io 2 [io] disk", "all 2 [io] disk"}));
    EXPECT_EQ(entries([&] { manager->info("net", "up"); }), (Entries{"all 1 [net] up"}));
    EXPECT_EQ(entries([&] { manager->error("", "e"); }), (Entries{"empty 3 [] e", "all 3 [] e"}));
    // A null category matches no named one, so only the log for all hears of it. Levels above
    // error are passed on as they are, and so is an explicit time.
    EXPECT_EQ(entries([&] { manager->log(7, String(), "odd", 42); }),
              (Entries{"all 7 null odd @42"}));
    // Below the manager's minimum level nobody hears of it, whatever the logs would take.
    EXPECT_EQ(entries([&] { manager->debug("io", "detail"); }), Entries{});
    EXPECT_EQ(entries([&] { manager->log(-5, "io", "low", -1); }), Entries{});
    // Lowering the limit to 0 lets the same debug call through that was dropped above.
    manager->setMinLevel(0);
    EXPECT_EQ(manager->getMinLevel(), 0);
    EXPECT_EQ(entries([&] { manager->debug("io", "detail"); }),
              (Entries{"io 0 [io] detail", "all 0 [io] detail"}));
}

// Within a category, later logs are placed directly behind the first, so adding io, io2, io3 gives
// io, io3, io2. Logs for all go to the front, so all2 comes before all.
TEST_F(LogManagerTest, TheFirstOfACategoryStaysFirstAndTheNewestForAllComesFirst) {
    manager->addLog("io", io.get());
    manager->addLog("io", io2.get());
    manager->addLog("io", io3.get());
    manager->addLog(String(), all.get());
    manager->addLog(String(), all2.get());
    EXPECT_EQ(entries([&] { manager->info("io", "m"); }),
              (std::vector<std::string>{"io 1 [io] m", "io3 1 [io] m", "io2 1 [io] m",
                                        "all2 1 [io] m", "all 1 [io] m"}));
    // Removing the first moves the category on to the next.
    manager->removeLog("io", io.get());
    manager->removeLog(String(), all2.get());
    EXPECT_EQ(entries([&] { manager->info("io", "m"); }),
              (std::vector<std::string>{"io3 1 [io] m", "io2 1 [io] m", "all 1 [io] m"}));
    // A log of another category, or of none, is not removed.
    manager->removeLog("net", io3.get());
    manager->removeLog(String(), io3.get());
    manager->removeLog("io", all.get());
    EXPECT_EQ(entries([&] { manager->info("io", "m"); }).size(), 3u);
}

TEST_F(LogManagerTest, EachRemovalTakesOneRegistration) {
    manager->addLog("io", io.get());
    manager->addLog("io", io.get());
    EXPECT_EQ(entries([&] { manager->info("io", "m"); }).size(), 2u);
    // Taken while both registrations are in place. The count must then fall by exactly one, which
    // shows that the manager holds one reference for each registration and releases only the one
    // it removes.
    const std::int32_t held = io->referenceCount();
    manager->removeLog("io", io.get());
    EXPECT_EQ(io->referenceCount(), held - 1);
    EXPECT_EQ(entries([&] { manager->info("io", "m"); }).size(), 1u);
    manager->removeLog("io", io.get());
    EXPECT_EQ(entries([&] { manager->info("io", "m"); }).size(), 0u);
    // Removing once more than was added must do nothing.
    manager->removeLog("io", io.get());
    // The category is gone: a new log for it comes first again.
    manager->addLog("io", io2.get());
    manager->addLog("io", io3.get());
    EXPECT_EQ(entries([&] { manager->info("io", "m"); }),
              (std::vector<std::string>{"io2 1 [io] m", "io3 1 [io] m"}));
}

// Logging must not fail its caller: the error from io is swallowed and the remaining logs are
// still called. The log for all removes itself during the same round, so the manager also has to
// cope with its list changing while it delivers.
TEST_F(LogManagerTest, AFailingLogBreaksNeitherTheOthersNorTheCaller) {
    io->fails = true;
    all->removesItselfFrom = manager.get();
    manager->addLog("io", io.get());
    manager->addLog(String(), all.get());
    manager->addLog(String(), all2.get());
    EXPECT_NO_THROW(manager->error("io", "m"));
    // The call above did not go through entries(), so this relies on the journal still being empty
    // from SetUp.
    EXPECT_EQ(journal, (std::vector<std::string>{"io 3 [io] m", "all2 3 [io] m", "all 3 [io] m"}));
    // The log that removed itself while it wrote is gone.
    EXPECT_EQ(entries([&] { manager->error("io", "m"); }),
              (std::vector<std::string>{"io 3 [io] m", "all2 3 [io] m"}));
}

// File systems.

class CFakeVolume : public CObject, public IFileSystemVolume {
public:
    // The id is what tells a test which file system produced the volume.
    explicit CFakeVolume(std::string id) : m_id(std::move(id)) {}
    String getID() override { return text(m_id); }
    String getLabel() override { return String::empty(); }
    P<IConstArray> getMountPointURIs() override { return newConstArray(); }
    std::int64_t getTotalFreeSpace() override { return 0; }
    String getDiskLocation() override { return String::empty(); }

private:
    std::string m_id;
};

// Serves one scheme and the volume ids with one prefix; answers with its number.
class CFakeFileSystem : public CObject, public IFileSystem {
public:
    CFakeFileSystem(const char* name, const char* scheme, std::int64_t number,
                    std::vector<std::string> ids)
        : m_name(name), m_scheme(scheme), m_number(number), m_ids(std::move(ids)) {}

    // Listeners are held as plain pointers, so whoever registers must unregister before being
    // destroyed. The list is public so that tests can check that nothing is left in it.
    std::vector<IFileSystemVolumeListener*> listeners;

    void announceArrival() {
        // Iterates over a copy, because a listener may add or remove listeners while it is called,
        // which would invalidate iterators into the original list. The file system names itself as
        // the source; replacing that is the manager's task.
        for (auto* listener : std::vector(listeners)) listener->onVolumeArrived(this);
    }
    void announceRemoval() {
        for (auto* listener : std::vector(listeners)) listener->onVolumeRemoved(this);
    }

    bool supportsURI(const IURI& uri) override { return uri.isScheme(m_scheme.c_str()); }
    // Decides by prefix alone, not by the list of ids: "a" accepts "a:7" although it only lists
    // "a:1" and "a:2".
    bool isVolumeID(const String& id) override { return utf8(id).starts_with(m_name + ":"); }
    P<IFileSystemVolume> getVolumeForURI(const IURI&) override {
        return newObject<CFakeVolume>(m_name + ":uri");
    }
    P<IFileSystemVolume> getVolume(const String& id) override {
        return newObject<CFakeVolume>(utf8(id));
    }
    P<IConstEnum> getVolumeIDs(const String& scheme) override {
        P<IConstArray> ids = newConstArray();
        // The argument is appended to each id so that the result shows what was forwarded: "b:1"
        // asked with "/x" becomes "b:1/x".
        for (const std::string& id : m_ids) ids->add(PC<IBase>(text(id + utf8(scheme)).ptr()));
        return ids->getConstEnum();
    }
    void addFrailVolumeListener(IFileSystemVolumeListener* listener) override {
        journal.push_back(m_name + " add");
        listeners.push_back(listener);
    }
    void addVolumeListener(IFileSystemVolumeListener* listener) override {
        // Both ways of adding lead to the same list and the same journal entry, so the tests do
        // not depend on which of them the manager uses.
        addFrailVolumeListener(listener);
    }
    void removeVolumeListener(IFileSystemVolumeListener* listener) override {
        journal.push_back(m_name + " remove");
        // Removes every occurrence of the listener, so one removal is enough even if it was added
        // twice.
        std::erase(listeners, listener);
    }
    std::int64_t getFreeSpace(const IURI&) override { return m_number; }
    P<IConstEnum> getRootURIs() override {
        P<IConstArray> roots = newConstArray();
        roots->add(PC<IBase>(newURIFromText(text(m_scheme + ":/" + m_name))));
        return roots->getConstEnum();
    }
    P<IConstArray> getPathURIs(const IURI&) override { return nullptr; }
    P<IFileObjectCursor> openFolderCursor(const IURI&) override { return nullptr; }
    P<IFileObjectCursor> openShellFolderCursor(const IURI&) override { return nullptr; }
    P<IFileObject> getFileObject(const IURI&) override { return nullptr; }

private:
    std::string m_name;
    std::string m_scheme;
    std::int64_t m_number;
    std::vector<std::string> m_ids;
};

class CRecordingVolumeListener : public CObject, public IFileSystemVolumeListener {
public:
    // The expected source is only compared by address and never dereferenced, so null is allowed
    // where no event is expected.
    CRecordingVolumeListener(const char* name, IFileSystem* expected)
        : m_name(name), m_expected(expected) {}
    void onVolumeArrived(IFileSystem* fs) override { record("arrived", fs); }
    void onVolumeRemoved(IFileSystem* fs) override { record("removed", fs); }

private:
    void record(const char* what, IFileSystem* fs) {
        // The suffix appears only if the event names the expected object. An event passed on with
        // the original file system as its source would lack it and fail the comparison.
        journal.push_back(m_name + " " + what + (fs == m_expected ? " from the manager" : ""));
    }
    std::string m_name;
    IFileSystem* m_expected;
};

class FileSystemManagerTest : public ServiceManagerTest {
protected:
    // Reads the enumeration to its end, so it can be used only once. Strings and URIs are both
    // turned into text; elements of other types are left out.
    std::vector<std::string> strings(P<IConstEnum> elements) {
        std::vector<std::string> result;
        while (elements->hasMore()) {
            PC<IBase> element = elements->nextConst();
            if (auto* s = dynamic_cast<const IString*>(element.get())) {
                result.push_back(utf8(String(P<const IString>(s))));
            } else if (auto* u = dynamic_cast<const IURI*>(element.get())) {
                result.push_back(utf8(u->toString()));
            }
        }
        return result;
    }

    P<CFileSystemManager> manager = newObject<CFileSystemManager>();
    // a and b share a scheme so that the order of registration decides between them. The numbers
    // 1, 2 and 3 come back as free space and identify who answered.
    P<CFakeFileSystem> a =
        newObject<CFakeFileSystem>("a", "file", 1, std::vector<std::string>{"a:1", "a:2"});
    P<CFakeFileSystem> b =
        newObject<CFakeFileSystem>("b", "file", 2, std::vector<std::string>{"b:1"});
    P<CFakeFileSystem> s =
        newObject<CFakeFileSystem>("s", "shellid", 3, std::vector<std::string>{});
};

// Lookups go from the newest file system to the oldest, the reverse of the factories above. With
// a, s, b registered, b answers for "file" with 2; once b is removed, a answers with 1. The shell
// URI reaches s, with 3, whatever its position.
TEST_F(FileSystemManagerTest, TheNewestFileSystemThatAcceptsAnswers) {
    P<IURI> file = newURIFromText("file:///home");
    P<IURI> shell = newURIFromText("shellid:/");
    P<IURI> registry = newURIFromText("registry:/HKEY_USERS");
    EXPECT_FALSE(manager->supportsURI(*file));
    EXPECT_FALSE(manager->isVolumeID("a:1"));
    for (auto* fs : {a.get(), s.get(), b.get()}) manager->addFileSystem(fs);
    EXPECT_TRUE(manager->supportsURI(*file));
    EXPECT_TRUE(manager->isVolumeID("a:1"));
    EXPECT_FALSE(manager->supportsURI(*registry));
    EXPECT_EQ(manager->getFreeSpace(*file), 2);
    EXPECT_EQ(manager->getFreeSpace(*shell), 3);
    EXPECT_EQ(utf8(manager->getVolumeForURI(*file)->getID()), "b:uri");
    EXPECT_EQ(utf8(manager->getVolume("a:7")->getID()), "a:7");
    manager->removeFileSystem(b.get());
    EXPECT_EQ(manager->getFreeSpace(*file), 1);

    // Every one of these calls must throw and name the URI, whereas supportsURI just answers false
    // for the same one.
    const std::function<void()> unserved[] = {
        [&] { manager->getVolumeForURI(*registry); },
        [&] { manager->getFreeSpace(*registry); },
        [&] { manager->getPathURIs(*registry); },
        [&] { manager->openFolderCursor(*registry); },
        [&] { manager->openShellFolderCursor(*registry); },
        [&] { manager->getFileObject(*registry); },
    };
    for (const auto& ask : unserved) {
        P<CException> error = raisedBy<CURITypeNotSupportedError>(ask);
        ASSERT_TRUE(error);
        EXPECT_EQ(utf8(dynamic_cast<CURIError*>(error.get())->getURI()->toString()),
                  "registry:/HKEY_USERS");
    }
    // Volume ids have an error of their own. "osfs:/" begins with neither "a:" nor "s:", the
    // prefixes still registered at this point.
    P<CException> error = raisedBy<CInvalidVolumeIDError>([&] { manager->getVolume("osfs:/"); });
    ASSERT_TRUE(error);
    EXPECT_EQ(utf8(error->getMessage()), "Invalid volume id: osfs:/");
}

// Lists are gathered in the order of registration, although single lookups start with the newest.
// s has no volume ids and adds nothing to the first list, but it does have a root.
TEST_F(FileSystemManagerTest, ListsAreGatheredFromAllInRegistrationOrder) {
    EXPECT_TRUE(strings(manager->getVolumeIDs(String())).empty());
    EXPECT_TRUE(strings(manager->getRootURIs()).empty());
    for (auto* fs : {b.get(), s.get(), a.get()}) manager->addFileSystem(fs);
    EXPECT_EQ(strings(manager->getVolumeIDs("/x")),
              (std::vector<std::string>{"b:1/x", "a:1/x", "a:2/x"}));
    EXPECT_EQ(strings(manager->getRootURIs()),
              (std::vector<std::string>{"file:/b", "shellid:/s", "file:/a"}));
}

// The manager registers itself with the file systems when it gets its first listener and withdraws
// when it loses the last one, so file systems carry no listener that nobody needs.
TEST_F(FileSystemManagerTest, TheManagerListensOnlyWhileItHasListeners) {
    P<CRecordingVolumeListener> first = newObject<CRecordingVolumeListener>("first", manager.get());
    P<CRecordingVolumeListener> second =
        newObject<CRecordingVolumeListener>("second", manager.get());
    using Journal = std::vector<std::string>;
    manager->addFileSystem(a.get());
    manager->addFileSystem(b.get());
    EXPECT_EQ(journal, Journal{});
    manager->addVolumeListener(first.get());
    EXPECT_EQ(journal, (Journal{"b add", "a add"}));
    journal.clear();
    // A second listener must not register the manager again, or every event would arrive twice. A
    // file system added while there are listeners is joined at once, so "s add" is the only entry.
    manager->addFrailVolumeListener(second.get());
    manager->addFileSystem(s.get());
    EXPECT_EQ(journal, Journal{"s add"});

    journal.clear();
    // Each event goes to the newest listener first and carries the manager as its source, not the
    // file system that raised it.
    a->announceArrival();
    s->announceRemoval();
    EXPECT_EQ(journal,
              (Journal{"second arrived from the manager", "first arrived from the manager",
                       "second removed from the manager", "first removed from the manager"}));

    journal.clear();
    // A file system that leaves the manager has to be let go of as well; otherwise it would keep a
    // plain pointer to the manager.
    manager->removeFileSystem(s.get());
    EXPECT_EQ(journal, Journal{"s remove"});
    journal.clear();
    // One listener is still registered, so the manager stays connected; only the next removal, of
    // the last listener, disconnects it from both file systems.
    manager->removeVolumeListener(second.get());
    EXPECT_EQ(journal, Journal{});
    manager->removeVolumeListener(first.get());
    EXPECT_EQ(journal, (Journal{"b remove", "a remove"}));
    EXPECT_TRUE(a->listeners.empty());
    EXPECT_TRUE(b->listeners.empty());
}

TEST_F(FileSystemManagerTest, AManagerThatGoesLeavesNoListenerBehind) {
    manager->addFileSystem(a.get());
    P<CRecordingVolumeListener> listener = newObject<CRecordingVolumeListener>("l", nullptr);
    manager->addVolumeListener(listener.get());
    ASSERT_EQ(a->listeners.size(), 1u);
    // Drops the fixture's reference while the manager is still registered with a. The file system
    // keeps only a plain pointer, so the manager has to withdraw as it is destroyed, or a later
    // event would call a dead object.
    manager = nullptr;
    EXPECT_TRUE(a->listeners.empty());
}

}  // namespace
}  // namespace tolv
