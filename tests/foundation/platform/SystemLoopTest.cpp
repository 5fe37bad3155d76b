// The worker step, the action queue, the loop, sub-systems and the facts of the platform.
#include <sys/utsname.h>
#include <unistd.h>

#include <functional>
#include <thread>
#include <vector>

#include "MainLoopFixture.h"
#include "RaisedError.h"
#include "SystemFixture.h"
#include "foundation/platform/os/Launcher.h"
#include "foundation/platform/os/SystemInfo.h"
#include "tests/TemporaryFolder.h"

namespace tolv {
namespace {

class CAction : public CObject, public IAction {
public:
    explicit CAction(std::function<void()> body) : m_body(std::move(body)) {}
    void run() override { m_body(); }

private:
    std::function<void()> m_body;
};

P<IAction> action(std::function<void()> body) {
    return newObject<CAction>(std::move(body));
}

class CCountingWorker : public CWorkerManager {
public:
    explicit CCountingWorker(std::int32_t period) : m_ownPeriod(period) {}
    std::int32_t getPeriod() const override { return m_ownPeriod; }
    void work() override { ++calls; }
    int calls = 0;

private:
    std::int32_t m_ownPeriod;
};

class CThing : public CObject {};

struct IdleCounter {
    void idle() { ++calls; }
    int calls = 0;
};

class SystemLoopTest : public MainLoopFixture {
protected:
    void SetUp() override {
        MainLoopFixture::SetUp();
        IMutexFactory::global = newObject<win32::CMutexFactory>();
        system = newObject<win32::CSystem>();
        ISystem::global = system;
    }

    void TearDown() override {
        ISystem::global = nullptr;
        system = nullptr;
        IMutexFactory::global = nullptr;
        MainLoopFixture::TearDown();
    }

    void addIdleHandler(IdleCounter& counter) {
        std::unique_ptr<IdleHandlerNode> node = IdleHandlerNode::make(&counter, &IdleCounter::idle);
        CallbackList<>* anchor = system->getIdleHandlers();
        node->next = std::move(*anchor);
        *anchor = std::move(node);
    }

    P<ISystem> system;
};

TEST_F(SystemLoopTest, ActionsRunInPostingOrderAtTheNextTick) {
    std::vector<int> order;
    system->postAction(action([&] { order.push_back(1); }).get());
    system->postAction(action([&] {
                           order.push_back(2);
                           system->postAction(action([&] { order.push_back(4); }).get());
                       }).get());
    system->postAction(action([&] { order.push_back(3); }).get());
    runAt(99);
    EXPECT_TRUE(order.empty());
    runAt(100);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
    runAt(200);
    EXPECT_EQ(order.size(), 4u);
}

TEST_F(SystemLoopTest, IdleHandlersRunOnlyAfterAStepThatDidSomething) {
    IdleCounter counter;
    addIdleHandler(counter);
    system->work();
    EXPECT_EQ(counter.calls, 0);
    system->postAction(action([] {}).get());
    system->work();
    EXPECT_EQ(counter.calls, 1);
}

TEST_F(SystemLoopTest, AnActionThatFailsLeavesTheOthersForTheNextStep) {
    int ran = 0;
    system->postAction(action([] { throw CError("action failed"); }).get());
    system->postAction(action([&] { ++ran; }).get());
    EXPECT_NE(raisedBy<CError>([&] { system->work(); }), nullptr);
    EXPECT_EQ(ran, 0);
    system->work();
    EXPECT_EQ(ran, 1);
}

TEST_F(SystemLoopTest, QuitInsideAnActionFinishesTheStepAndEndsTheLoop) {
    bool after = false;
    system->postAction(action([&] { system->quit(); }).get());
    system->postAction(action([&] { after = true; }).get());
    EXPECT_FALSE(system->isQuitting());
    runAt(100);
    EXPECT_TRUE(after);
    EXPECT_TRUE(system->isQuitting());
    // Once quitting, the loop returns at once.
    system->runMessageLoop();
}

TEST_F(SystemLoopTest, AnIdleHandlerOrAnotherThreadCanEndTheLoop) {
    struct Quitter {
        ISystem* system;
        void idle() { system->quit(); }
    } quitter{system.get()};
    CallbackList<>* anchor = system->getIdleHandlers();
    *anchor = IdleHandlerNode::make(&quitter, &Quitter::idle);
    system->runMessageLoop();
    EXPECT_TRUE(system->isQuitting());

    // A second system without idle handlers waits for messages until told to quit.
    system = newObject<win32::CSystem>();
    ISystem::global = system;
    std::thread other([this] { system->quit(); });
    system->runMessageLoop();
    other.join();
    EXPECT_TRUE(system->isQuitting());
}

TEST_F(SystemLoopTest, TheStepComesAtTheWorkersPeriod) {
    const P<CCountingWorker> worker = newObject<CCountingWorker>(40);
    system->addWorker(worker.get());
    EXPECT_EQ(system->getPeriod(), 40);
    runAt(39);
    EXPECT_EQ(worker->calls, 0);
    runAt(40);
    EXPECT_EQ(worker->calls, 1);
    EXPECT_EQ(system->getLastWorkTime(), system->getMilliseconds());
    runAt(80);
    EXPECT_EQ(worker->calls, 2);
    // Without workers the step comes every 100 ms again.
    system->removeWorker(worker.get());
    bool ran = false;
    system->postAction(action([&] { ran = true; }).get());
    runAt(179);
    EXPECT_FALSE(ran);
    runAt(180);
    EXPECT_TRUE(ran);
    EXPECT_EQ(worker->calls, 2);
}

TEST_F(SystemLoopTest, SubSystemsAreFoundByTheirType) {
    const P<IBase> printer = newObject<CThing>();
    const P<IBase> other = newObject<CThing>();
    system->addSubSystem("Printer", printer);
    system->addSubSystem("Printer", other);
    system->addSubSystem("Scanner", printer);
    EXPECT_EQ(system->getSubSystem("printer"), printer);
    EXPECT_EQ(system->findSubSystem("fax"), nullptr);
    const P<CException> missing =
        raisedBy<CNoSuchObjectError>([&] { system->getSubSystem("fax"); });
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(toStdString(missing->getMessage()), "No sub system of type fax was found.");
    EXPECT_EQ(toStdString(missing->getTitle()), "Error");
    // Without a type the sub-system goes from every type.
    EXPECT_TRUE(system->removeSubSystem(String(), printer));
    EXPECT_EQ(system->getSubSystem("Printer"), other);
    EXPECT_EQ(system->findSubSystem("Scanner"), nullptr);
    EXPECT_FALSE(system->removeSubSystem("Printer", printer));
    EXPECT_EQ(toStdString(CNoSuchObjectError().getMessage()), "No such object.");
}

// What the desktop would have been asked to open.
std::vector<std::string> launched;
os::Result<void> recordLaunch(const std::string& uri) {
    launched.push_back(uri);
    return {};
}

TEST_F(SystemLoopTest, OnlyDocumentsAndWebAddressesAreOpened) {
    const testsupport::TemporaryFolder temporary("tolv-open");
    ASSERT_FALSE(temporary.path().empty());
    const std::string folder = temporary.path();
    writeFile(folder + "/report 1.pdf", "%PDF");
    writeFile(folder + "/tool.sh", "#!/bin/sh\n");
    std::filesystem::create_directory(folder + "/sub");
    writeFile(folder + "/sub/doc.pdf", "%PDF");
    std::filesystem::permissions(folder + "/tool.sh", std::filesystem::perms::owner_all);
    const os::LaunchFunction previous = os::setLauncher(&recordLaunch);
    launched.clear();
    auto open = [&](const String& uri) { system->openDocument(*newURIFromText(uri)); };
    auto file = [&](const char* name) {
        return system
            ->pathToURI(makeUTF8String(folder.data(), static_cast<int>(folder.size())) +
                        String(name))
            ->toString();
    };
    open(file("/report 1.pdf"));
    open(file("/"));
    open("https://example.com/a%20b?q=1");
    open("HTTP://example.com/");
    open(file("/tool.sh"));
    open(file("/missing.pdf"));
    // The escaped "/" would lead to sub/doc.pdf, but names no file.
    open(file("/sub") + String("%2Fdoc.pdf"));
    open("mailto:someone@example.com");
    open("javascript:alert(1)");
    open("ftp://example.com/x");
    open("");
    os::setLauncher(previous);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(launched,
              (std::vector<std::string>{"file://" + folder + "/report%201.pdf", "file://" + folder,
                                        "https://example.com/a%20b?q=1", "HTTP://example.com/"}));
}

TEST_F(SystemLoopTest, ThePlatformDescribesItself) {
    utsname name{};
    ASSERT_EQ(uname(&name), 0);
    const std::string description = toStdString(system->getOSDescription());
    EXPECT_TRUE(description.starts_with(std::string("Linux ") + name.release)) << description;
    EXPECT_EQ(system->getProcessId(), static_cast<std::uint32_t>(getpid()));
    EXPECT_GE(system->getProcessorCount(), 1);
    const MemoryStatus memory = system->getMemoryStatus();
    EXPECT_GT(memory.totalPhysical, 0u);
    EXPECT_LE(memory.availablePhysical, memory.totalPhysical);
    EXPECT_GE(memory.totalVirtual, memory.totalPhysical);
    EXPECT_LE(memory.availableVirtual, memory.totalVirtual);

    struct Case {
        const char* text;
        const char* name;
    };
    for (const Case& c : {Case{"NAME=x\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n",
                               "Debian GNU/Linux 12 (bookworm)"},
                          Case{"PRETTY_NAME='Single quoted'", "Single quoted"},
                          Case{"PRETTY_NAME=\"Say \\\"hi\\\"\"", "Say \"hi\""},
                          Case{"PRETTY_NAME=Bare", "Bare"}, Case{"NAME=\"No pretty name\"", ""}}) {
        EXPECT_EQ(os::prettyNameOfOSRelease(c.text), c.name);
    }
}

}  // namespace
}  // namespace tolv
