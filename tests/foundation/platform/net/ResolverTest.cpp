/*
 * Checks how URIs become network addresses, through the global resolver manager and through the
 * DNS and TCP/UDP resolvers used directly. The same name can be resolved in a waiting form that
 * returns the address, or in a polled form that returns a resolution object whose completion
 * arrives through the thread's GLib loop, so a test has to run that loop before it looks at the
 * result. Host names are answered by the fixture's TestHostResolver, which can also hold an answer
 * back to keep a lookup pending. Try forms report failure as null, while must forms raise.
 */
#include <glib.h>
#include <gtest/gtest.h>
#include <netdb.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/core/URI.h"
#include "foundation/platform/URIError.h"
#include "foundation/platform/net/NetNameResolverManager.h"
#include "foundation/platform/net/TCPAddress.h"
#include "foundation/platform/net/TCPUDPNameResolver.h"
#include "foundation/platform/net/win32/DNSNameResolver.h"
#include "foundation/platform/net/win32/SocketError.h"
#include "tests/foundation/platform/RaisedError.h"
#include "tests/foundation/platform/net/NetLibrary.h"
#include "tests/foundation/platform/net/TestHostResolver.h"

namespace tolv::net {
namespace {

using testing::driveUntil;
using win32::CDNSNameResolver;

// Runs a GLib main loop, as the program's toolkit does, until the condition holds; the hang guard
// of a condition ends the loop if it never does.
bool runMainLoopUntil(const std::function<bool()>& condition) {
    // Lives on this function's stack and is reached by the timer through a raw pointer, so the
    // check timer has to be removed before the function returns.
    struct Wait {
        GMainLoop* loop;
        const std::function<bool()>* condition;
    } wait{g_main_loop_new(nullptr, FALSE), &condition};
    // Tests the condition about once a millisecond from inside the loop. It keeps itself
    // installed, because the condition may need many rounds of other events first.
    const guint check = g_timeout_add(
        1,
        [](gpointer data) -> gboolean {
            auto* w = static_cast<Wait*>(data);
            if ((*w->condition)()) g_main_loop_quit(w->loop);
            return G_SOURCE_CONTINUE;
        },
        &wait);
    // Gets the loop pointer itself, not the Wait struct, and removes itself once it has fired.
    const guint guard = g_timeout_add(
        static_cast<guint>(jek::testing::GuardMilliseconds(jek::testing::Guard::Condition)),
        [](gpointer loop) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        },
        wait.loop);
    g_main_loop_run(wait.loop);
    g_source_remove(check);
    // A guard that has fired is already gone, and GLib complains when an unknown source id is
    // removed. A condition that holds is taken as the sign that the guard is still installed.
    if (condition()) g_source_remove(guard);
    g_main_loop_unref(wait.loop);
    // Asked once more instead of remembering who ended the loop, so a condition passed in must
    // give the same answer when it is called repeatedly.
    return condition();
}

// Whatever the loop has to do now.
void runPending() {
    // With FALSE the call does not block; it returns false once nothing was dispatched, which ends
    // the loop.
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
}

P<IURI> uri(const char* text) {
    return newURIFromText(text);
}

// Gives a missing address the text "null", so that failures can be compared in the same way as
// addresses, as the route table does.
std::string textOf(const P<INetAddress>& address) {
    return address ? toStdString(address->toString()) : "null";
}

class ResolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        names.add("server.test", "127.0.0.2");
        // A lookup of this name stays unanswered until releaseHeld, which gives a test time to
        // cancel or drop it while it runs.
        names.hold("slow.test");
    }
    void TearDown() override {
        // Held lookups are let go first and their completions dispatched next. TearDown runs
        // before the members are destroyed, so the library is still loaded while that happens.
        names.releaseHeld();
        runPending();
    }

    // Installed before the library, so no lookup of these tests can reach a real name server.
    testing::TestHostResolver names;
    // Members are destroyed in reverse order, so the packages are unloaded while the test's host
    // resolver is still in place.
    testing::NetLibrary library;
};

// One URI and the outcome expected from the waiting, the polled and the must form alike. The tcp
// flag tells whether the address also has to be found as a TCP address.
struct RouteRow {
    const char* uri;
    const char* address;  // "null" for none
    bool tcp;
};

const RouteRow routes[] = {
    {"dns:localhost", "127.0.0.1", false},
    {"dns:server.test", "127.0.0.2", false},
    {"dns:127.0.0.3", "127.0.0.3", false},
    {"tcp://server.test:8080", "127.0.0.2:8080", true},
    {"TCP://localhost", "127.0.0.1", true},
    {"udp://server.test:53", "null", false},
    // 65616 would be port 80 if it were cut to 16 bits.
    {"tcp://127.0.0.1:65616", "null", false},
    {"dns://server.test", "null", false},
    {"dns:x.invalid", "null", false},
    {"tcp://x.invalid:80", "null", false},
    {"http://server.test/", "null", false},
    // The resolver would look up only "localhost".
    {"dns:localhost%00.test", "null", false},
};

TEST_F(ResolverTest, EachSchemeGoesToItsResolverWaitingOrPolled) {
    for (const RouteRow& row : routes) {
        SCOPED_TRACE(row.uri);
        const P<INetAddress> waited = tryResolveName(*uri(row.uri));
        EXPECT_EQ(textOf(waited), row.address);
        // Rows without an address pass null here, and the lookup is expected to answer null for
        // it.
        EXPECT_EQ(static_cast<bool>(findTCPAddress(waited.get(), true)), row.tcp);

        const P<INetNameResolution> polled = tryStartNameResolution(*uri(row.uri));
        // A failing name may be refused at the start or may start and end without a result. An
        // http URI has no resolver to start it, while a udp URI does start and then yields "null".
        if (polled) {
            EXPECT_EQ(toStdString(polled->getURI()->toString()), row.uri);
            ASSERT_TRUE(driveUntil([&] { return polled->isDone(); }));
            EXPECT_EQ(textOf(polled->getResult()), row.address);
        } else {
            EXPECT_EQ(std::string(row.address), "null");
        }

        if (std::string(row.address) == "null") {
            EXPECT_TRUE(raisedBy<CException>([&] { mustResolveName(*uri(row.uri)); }));
        } else {
            EXPECT_EQ(textOf(mustResolveName(*uri(row.uri))), row.address);
        }
    }
}

TEST_F(ResolverTest, APolledResolutionCompletesWhileTheMainLoopRuns) {
    const P<INetNameResolution> dns = resolveName(*uri("dns:server.test"));
    const P<INetNameResolution> tcp = resolveName(*uri("tcp://localhost:631"));
    // Nothing has run the loop since the two lookups began, so no completion can have been
    // delivered yet.
    EXPECT_FALSE(dns->getResult());
    ASSERT_TRUE(runMainLoopUntil([&] { return dns->isDone() && tcp->isDone(); }));
    EXPECT_EQ(textOf(dns->getResult()), "127.0.0.2");
    EXPECT_EQ(textOf(tcp->getResult()), "127.0.0.1:631");
    EXPECT_TRUE(findTCPAddress(tcp->getResult().get(), true));
}

// A resolver registered last, which answers nothing and records what it is asked.
class CRecordingResolver : public CObject, public INetNameResolver {
public:
    // Both try forms append here and the must forms go through them, so a request is recorded once
    // whichever form is used.
    std::vector<std::string> asked;
    P<INetAddress> tryResolve(const IURI& uri) override {
        asked.push_back(toStdString(uri.toString()));
        // Null tells the manager that this resolver has no answer, and it goes on to the resolvers
        // registered earlier.
        return P<INetAddress>();
    }
    // Does not raise as a real must form would; an empty answer is enough for recording.
    P<INetAddress> mustResolve(const IURI& uri) override { return tryResolve(uri); }
    P<INetNameResolution> tryStartResolution(const IURI& uri) override {
        asked.push_back(toStdString(uri.toString()));
        return P<INetNameResolution>();
    }
    P<INetNameResolution> mustStartResolution(const IURI& uri) override {
        return tryStartResolution(uri);
    }
};

TEST_F(ResolverTest, TheManagerAsksTheNewestFirstAndTheTCPResolverAsksItAgainForTheHost) {
    const P<CRecordingResolver> recorder = newObject<CRecordingResolver>();
    INetNameResolverManager::global->addResolver(recorder.get());
    EXPECT_EQ(textOf(tryResolveName(*uri("tcp://server.test:1"))), "127.0.0.2:1");
    EXPECT_TRUE(tryStartNameResolution(*uri("udp://server.test:2")));
    EXPECT_EQ(recorder->asked,
              (std::vector<std::string>{"tcp://server.test:1", "dns:server.test",
                                        "udp://server.test:2", "dns:server.test"}));
    EXPECT_TRUE(INetNameResolverManager::global->removeResolver(recorder.get()));
    // The first call took the resolver out, so the second finds nothing to remove and says so.
    EXPECT_FALSE(INetNameResolverManager::global->removeResolver(recorder.get()));
}

TEST_F(ResolverTest, UnsupportedURIsRaiseTheErrorOfWhoeverRefusesThem) {
    const P<CException> manager = raisedBy<CURIError>([&] { resolveName(*uri("http://h/")); });
    ASSERT_TRUE(manager);
    EXPECT_EQ(toStdString(manager->getMessage()),
              "Error resolving the network name 'http://h/'. The naming scheme is not supported.");
    // Here the scheme is supported and the lookup itself fails, so the message lacks the sentence
    // about the naming scheme.
    const P<CException> name = raisedBy<CURIError>([&] { mustResolveName(*uri("dns:x.invalid")); });
    ASSERT_TRUE(name);
    EXPECT_EQ(toStdString(name->getMessage()), "Error resolving the network name 'dns:x.invalid'.");

    // Used without the manager, so that the resolver's own error arrives instead of the manager's
    // general one.
    const P<CDNSNameResolver> dns = newObject<CDNSNameResolver>();
    const P<CException> dnsError =
        raisedBy<CURIError>([&] { dns->mustStartResolution(*uri("dns://server.test")); });
    ASSERT_TRUE(dnsError);
    EXPECT_EQ(toStdString(dnsError->getMessage()),
              "The network name 'dns://server.test' could not be resolved to an address because "
              "the naming scheme is not supported.");
    EXPECT_TRUE(raisedBy<CURIError>([&] { dns->mustResolve(*uri("tcp://server.test:1")); }));
    // The DNS resolver takes the bare "dns:name" form; a path with a slash and a query is refused,
    // and the try form reports that as null.
    EXPECT_FALSE(dns->tryStartResolution(*uri("dns:/server.test?q")));

    const P<CTCPUDPNameResolver> tcp = newObject<CTCPUDPNameResolver>();
    // This resolver handles tcp and udp, and it raises a different error type for a foreign scheme
    // than the DNS resolver does.
    EXPECT_TRUE(raisedBy<CURITypeNotSupportedError>([&] { tcp->mustResolve(*uri("dns:h")); }));
    EXPECT_TRUE(
        raisedBy<CURITypeNotSupportedError>([&] { tcp->mustStartResolution(*uri("dns:h")); }));
    EXPECT_FALSE(tcp->tryStartResolution(*uri("dns:h")));
}

// A port that is not a port number never resolves to another port. The manager finds nothing
// for such a URI; the TCP resolver's must forms raise the parse error of the port text.
TEST_F(ResolverTest, PortsThatOverflowAreParseErrors) {
    struct Row {
        const char* uri;
        const char* error;
    };
    // 65536 is the first number above the highest port, 65535, and still parses as an integer.
    // 4294967376 is 2^32 + 80, so it fails as an integer before any range check and must not turn
    // into port 80. The last two rows hold a letter and an empty port text.
    const Row rows[] = {
        {"tcp://127.0.0.1:65616", "Port number out of range."},
        {"tcp://localhost:65536", "Port number out of range."},
        {"udp://localhost:4294967376", "Error parsing integer."},
        {"tcp://localhost:8o", "Error parsing integer."},
        {"tcp://localhost:", "Error parsing integer."},
    };
    const P<CTCPUDPNameResolver> resolver = newObject<CTCPUDPNameResolver>();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.uri);
        EXPECT_FALSE(tryResolveName(*uri(row.uri)));
        EXPECT_FALSE(resolver->tryStartResolution(*uri(row.uri)));
        // Through the manager the cause is replaced by its general message, so the port's parse
        // error shows up only when the resolver is called directly.
        const P<CException> unresolved =
            raisedBy<CURIError>([&] { mustResolveName(*uri(row.uri)); });
        ASSERT_TRUE(unresolved);
        EXPECT_EQ(toStdString(unresolved->getMessage()),
                  std::string("Error resolving the network name '") + row.uri + "'.");
        // Both must forms have to raise the same parse error, the polled one already at the start
        // and not later through its result.
        for (const auto& must : std::vector<std::function<void()>>{
                 [&] { resolver->mustResolve(*uri(row.uri)); },
                 [&] { resolver->mustStartResolution(*uri(row.uri)); }}) {
            const P<CException> error = raisedBy<CParseError>(must);
            ASSERT_TRUE(error);
            EXPECT_EQ(toStdString(error->getMessage()), row.error);
        }
    }
}

TEST_F(ResolverTest, ANameUnderInvalidFailsCleanly) {
    const P<CDNSNameResolver> dns = newObject<CDNSNameResolver>();
    EXPECT_FALSE(dns->tryResolve(*uri("dns:x.invalid")));
    const P<CException> error =
        raisedBy<win32::CSocketError>([&] { dns->mustResolve(*uri("dns:name.invalid")); });
    ASSERT_TRUE(error);
    // The system's EAI_NONAME is reported as the socket code HostNotFound, which is the 11001 in
    // the text below.
    EXPECT_EQ(dynamic_cast<win32::CSocketError&>(*error).getCode(), win32::HostNotFound);
    EXPECT_EQ(toStdString(error->getMessage()),
              std::string("Network socket error (code=11001). ") + gai_strerror(EAI_NONAME) + ".");

    const P<INetNameResolution> polled = dns->mustStartResolution(*uri("dns:y.invalid"));
    ASSERT_TRUE(runMainLoopUntil([&] { return polled->isDone(); }));
    EXPECT_FALSE(polled->getResult());
    // A polled lookup that fails raises nothing. It ends with a null result, and the reason is
    // read from the resolution object.
    EXPECT_EQ(dynamic_cast<CDNSNameResolver::CResolution&>(*polled).getError(),
              win32::HostNotFound);
    // Every lookup went to the test's resolver, none to a name server.
    EXPECT_EQ(names.asked(), (std::vector<std::string>{"x.invalid", "name.invalid", "y.invalid"}));
}

TEST_F(ResolverTest, CancelledAndReleasedResolutionsIgnoreLateAndStrayCompletions) {
    const P<CDNSNameResolver> dns = newObject<CDNSNameResolver>();
    // Completions reach the resolver as messages to this window, so a test can post its own and
    // imitate late or stray ones.
    const os::WindowHandle window = dns->getWindowHandle();
    P<INetNameResolution> running = dns->mustStartResolution(*uri("dns:slow.test"));
    // Refers into the object held by running, so it must not be used after running is given
    // another resolution further down.
    auto& resolution = dynamic_cast<CDNSNameResolver::CResolution&>(*running);
    // The number that ties a completion message to its lookup. It is nonzero while the lookup runs
    // and goes back to 0 on cancel.
    const std::uintptr_t task = resolution.getTask();
    ASSERT_NE(task, 0u);

    // Other messages, and completions of lookups that nothing runs, change nothing.
    ASSERT_TRUE(os::postMessage(window, CDNSNameResolver::CompletionMessage + 1, task, 0).ok());
    // The right message with the number of a lookup that does not exist; it must not complete the
    // one that is running.
    ASSERT_TRUE(os::postMessage(window, CDNSNameResolver::CompletionMessage, task + 1000, 0).ok());
    runPending();
    EXPECT_FALSE(running->isDone());

    // Cancelling counts as done at once, without a loop iteration, and leaves neither a result nor
    // an error code.
    running->cancel();
    EXPECT_TRUE(running->isDone());
    EXPECT_EQ(resolution.getTask(), 0u);
    // Two late completions follow the cancel: this posted one with the old number, and the real
    // one that releaseHeld lets through.
    ASSERT_TRUE(os::postMessage(window, CDNSNameResolver::CompletionMessage, task, 0).ok());
    names.releaseHeld();
    runPending();
    EXPECT_FALSE(running->getResult());
    EXPECT_EQ(resolution.getError(), 0);

    // A running resolution that is released leaves the pending list: its completion, posted
    // afterwards, finds nothing to complete.
    running = dns->mustStartResolution(*uri("dns:slow.test"));
    // Read before the release, because the number is no longer reachable once the resolution is
    // gone.
    const std::uintptr_t released =
        dynamic_cast<CDNSNameResolver::CResolution&>(*running).getTask();
    running = nullptr;
    ASSERT_TRUE(os::postMessage(window, CDNSNameResolver::CompletionMessage, released, 0).ok());
    names.releaseHeld();
    runPending();

    // The resolver still works afterwards.
    EXPECT_EQ(textOf(dns->tryResolve(*uri("dns:server.test"))), "127.0.0.2");
}

}  // namespace
}  // namespace tolv::net
