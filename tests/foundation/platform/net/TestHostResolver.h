// A host-name resolver whose answers the test decides, installed as GIO's default resolver for
// the life of the object: lookups of the layer under test then never reach a real name server.
// GIO itself still answers "localhost" and address literals. Names in the table resolve to their
// address; held names wait until the test releases them; every other name is not found.
#pragma once

#include <gio/gio.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace tolv::testing {

struct TestResolverState {
    std::map<std::string, std::string> table;
    std::vector<std::string> held;
    std::vector<GTask*> waiting;
    std::vector<std::string> asked;
};

inline TestResolverState& testResolverState() {
    static TestResolverState state;
    return state;
}

struct TestGResolver {
    GResolver parent;
};
struct TestGResolverClass {
    GResolverClass parentClass;
};

G_DEFINE_TYPE(TestGResolver, test_g_resolver, G_TYPE_RESOLVER)

// Answers on a worker thread, as GIO's own resolver does, so the answer crosses to the context
// that started the lookup the same way.
inline void testResolverAnswer(GTask* task, gpointer, gpointer address, GCancellable*) {
    if (!address) {
        g_task_return_new_error(task, G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND,
                                "Name or service not known");
        return;
    }
    GList* addresses =
        g_list_append(nullptr, g_inet_address_new_from_string(static_cast<const char*>(address)));
    g_task_return_pointer(task, addresses,
                          reinterpret_cast<GDestroyNotify>(g_resolver_free_addresses));
}

inline void testResolverLookupAsync(GResolver* resolver, const gchar* name,
                                    GResolverNameLookupFlags, GCancellable* cancellable,
                                    GAsyncReadyCallback callback, gpointer data) {
    TestResolverState& state = testResolverState();
    state.asked.emplace_back(name);
    GTask* task = g_task_new(resolver, cancellable, callback, data);
    if (std::find(state.held.begin(), state.held.end(), name) != state.held.end()) {
        state.waiting.push_back(task);
        return;
    }
    const auto entry = state.table.find(name);
    if (entry != state.table.end())
        g_task_set_task_data(task, g_strdup(entry->second.c_str()), g_free);
    g_task_run_in_thread(task, testResolverAnswer);
    g_object_unref(task);
}

inline GList* testResolverLookupFinish(GResolver*, GAsyncResult* result, GError** error) {
    return static_cast<GList*>(g_task_propagate_pointer(G_TASK(result), error));
}

static void test_g_resolver_class_init(TestGResolverClass* type) {
    type->parentClass.lookup_by_name_with_flags_async = testResolverLookupAsync;
    type->parentClass.lookup_by_name_with_flags_finish = testResolverLookupFinish;
}

static void test_g_resolver_init(TestGResolver*) {}

class TestHostResolver {
public:
    TestHostResolver() : m_previous(g_resolver_get_default()) {
        testResolverState() = TestResolverState();
        GResolver* resolver = G_RESOLVER(g_object_new(test_g_resolver_get_type(), nullptr));
        g_resolver_set_default(resolver);
        g_object_unref(resolver);
    }
    ~TestHostResolver() {
        releaseHeld();
        g_resolver_set_default(m_previous);
        g_object_unref(m_previous);
    }
    TestHostResolver(const TestHostResolver&) = delete;
    TestHostResolver& operator=(const TestHostResolver&) = delete;

    void add(const std::string& name, const std::string& address) {
        testResolverState().table[name] = address;
    }
    void hold(const std::string& name) { testResolverState().held.push_back(name); }
    // Ends the held lookups as not found.
    void releaseHeld() {
        for (GTask* task : testResolverState().waiting) {
            g_task_return_new_error(task, G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND,
                                    "Name or service not known");
            g_object_unref(task);
        }
        testResolverState().waiting.clear();
    }
    const std::vector<std::string>& asked() const { return testResolverState().asked; }

private:
    GResolver* m_previous;
};

}  // namespace tolv::testing
