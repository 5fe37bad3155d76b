// Start-up to a main frame that answers: the program beside bare_frame (a toolkit frame with a
// File menu and nothing else), timed the same way in the same run, on one display.
//
// A run starts the program as a fresh process, waits until its frame is mapped with its title,
// types Alt+F and stops the clock when the File menu's window maps; then the program is killed.
// Every run gets a fresh temporary home and XDG folders (settings, user folder and caches made
// anew, so each start is a first start): both programs pay for the same first-run work and no run
// inherits another's. The runs of the two are interleaved (random interleaving of repetitions, on
// by default). After them a summary gives the minimum and median of each, their ratio, and the
// program's figures less the splash's 2000 ms, which it waits by design.
//
// Run it on one core: `taskset -c 3 build/release/bench/StartupBench`. Without a display it runs
// itself again under xvfb-run, so the display server shares that core too.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The program's splash stays this long before the main frame is made.
constexpr double SplashSeconds = 2.0;
// A run that has not answered by then failed.
constexpr std::chrono::seconds RunLimit(60);
// Alt+F is typed again when no menu came within this time: a key that arrives while the frame
// is still settling can be lost.
constexpr milliseconds RetypeAfter(500);

struct Program {
    const char* name;
    const char* path;
    // The frame's title begins with it.
    const char* titlePrefix;
    bool splash;
};
const Program TheProgram{"quoravel-vellumor", VELLUMOR_PROGRAM, "Quoravel Vellumor [", true};
const Program BareFrame{"bare_frame", BARE_FRAME_PROGRAM, "Bare Frame [", false};

// The seconds of each program's runs, to the frame mapped and to the menu mapped.
struct Samples {
    std::vector<double> mapped;
    std::vector<double> answering;
    unsigned retyped = 0;
};
std::map<std::string, Samples>& AllSamples() {
    static std::map<std::string, Samples> samples;
    return samples;
}

// Windows come and go while they are looked at: their errors are expected.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// The display, watched for the windows mapped on it.
class DisplayWatch {
public:
    DisplayWatch() : m_x(XOpenDisplay(nullptr)) {
        if (!m_x) return;
        XSetErrorHandler(IgnoreErrors);
        XSelectInput(m_x, DefaultRootWindow(m_x), SubstructureNotifyMask);
        m_netName = XInternAtom(m_x, "_NET_WM_NAME", False);
        m_utf8 = XInternAtom(m_x, "UTF8_STRING", False);
        m_type = XInternAtom(m_x, "_NET_WM_WINDOW_TYPE", False);
        for (const char* name : {"_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
                                 "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_MENU"})
            m_menuTypes.push_back(XInternAtom(m_x, name, False));
        int event = 0, error = 0, major = 0, minor = 0;
        m_typing = XTestQueryExtension(m_x, &event, &error, &major, &minor);
    }
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;
    ~DisplayWatch() {
        if (m_x) XCloseDisplay(m_x);
    }

    const char* Fault() const {
        if (!m_x) return "cannot open the display";
        if (!m_typing) return "the display cannot type (no XTEST)";
        return nullptr;
    }
    Display* X() const { return m_x; }

    // The next event, when one comes within the time.
    bool NextEvent(XEvent& event, milliseconds timeout) {
        if (XPending(m_x) == 0) {
            pollfd wait{ConnectionNumber(m_x), POLLIN, 0};
            if (poll(&wait, 1, static_cast<int>(timeout.count())) <= 0) return false;
            if (XPending(m_x) == 0) return false;
        }
        XNextEvent(m_x, &event);
        return true;
    }
    void Drain() {
        XSync(m_x, False);
        XEvent event;
        while (XPending(m_x) > 0) XNextEvent(m_x, &event);
    }

    bool IsTitleAtom(Atom atom) const { return atom == XA_WM_NAME || atom == m_netName; }
    std::string Title(Window window) const {
        std::string title = Property(window, m_netName, m_utf8);
        if (title.empty()) title = Property(window, XA_WM_NAME, XA_STRING);
        return title;
    }
    // A menu's window: GTK names its kind in the window type.
    bool IsMenu(Window window) const {
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        bool menu = false;
        if (XGetWindowProperty(m_x, window, m_type, 0, 16, False, XA_ATOM, &actual, &format, &count,
                               &after, &data) == Success &&
            data && format == 32) {
            const Atom* types = reinterpret_cast<const Atom*>(data);
            for (unsigned long i = 0; i < count; ++i)
                if (std::find(m_menuTypes.begin(), m_menuTypes.end(), types[i]) != m_menuTypes.end())
                    menu = true;
        }
        if (data) XFree(data);
        return menu;
    }
    // Alt+F to the window, focused first, as a user's keyboard types it.
    void TypeAltF(Window window) {
        XSetInputFocus(m_x, window, RevertToPointerRoot, CurrentTime);
        const KeyCode alt = XKeysymToKeycode(m_x, XK_Alt_L);
        const KeyCode f = XKeysymToKeycode(m_x, XK_f);
        XTestFakeKeyEvent(m_x, alt, True, CurrentTime);
        XTestFakeKeyEvent(m_x, f, True, CurrentTime);
        XTestFakeKeyEvent(m_x, f, False, CurrentTime);
        XTestFakeKeyEvent(m_x, alt, False, CurrentTime);
        XFlush(m_x);
    }

private:
    std::string Property(Window window, Atom name, Atom type) const {
        Atom actual = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string text;
        if (XGetWindowProperty(m_x, window, name, 0, 1024, False, type, &actual, &format, &count,
                               &after, &data) == Success &&
            data && format == 8)
            text.assign(reinterpret_cast<const char*>(data), count);
        if (data) XFree(data);
        return text;
    }

    Display* m_x;
    Atom m_netName = None;
    Atom m_utf8 = None;
    Atom m_type = None;
    std::vector<Atom> m_menuTypes;
    bool m_typing = false;
};

// A fresh home with its XDG folders for one run, removed after it.
class TemporaryHome {
public:
    TemporaryHome() {
        std::string pattern = std::filesystem::temp_directory_path() / "startup-bench-XXXXXX";
        if (mkdtemp(pattern.data())) m_path = pattern;
        for (const char* folder : {"home", "config", "data", "cache"})
            std::filesystem::create_directories(Path(folder));
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;
    ~TemporaryHome() {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    bool Made() const { return !m_path.empty(); }
    std::string Path(const char* name) const { return m_path + "/" + name; }

    // This process's environment with the home and XDG folders of this run and the display
    // alone (no Wayland); the accessibility bridge is off, as in the program's tests.
    std::vector<std::string> Environment() const {
        const std::map<std::string, std::string> changes = {
            {"HOME", Path("home")},          {"XDG_CONFIG_HOME", Path("config")},
            {"XDG_DATA_HOME", Path("data")}, {"XDG_CACHE_HOME", Path("cache")},
            {"NO_AT_BRIDGE", "1"},           {"WAYLAND_DISPLAY", ""},
            {"GDK_BACKEND", ""}};
        std::vector<std::string> result;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text(*entry);
            if (changes.count(text.substr(0, text.find('='))) == 0) result.push_back(text);
        }
        for (const auto& [name, value] : changes)
            if (!value.empty()) result.push_back(name + "=" + value);
        return result;
    }

private:
    std::string m_path;
};

// The program started in a process group of its own, its output in a file; the whole group is
// killed when it goes.
class Process {
public:
    Process(const char* path, const TemporaryHome& home) : m_output(home.Path("output.txt")) {
        std::vector<std::string> environment = home.Environment();
        std::vector<char*> envp;
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string program(path);
        char* argv[] = {program.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, m_output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        if (posix_spawn(&m_pid, path, &actions, &attributes, argv, envp.data()) != 0) m_pid = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() {
        if (m_pid <= 0) return;
        kill(-m_pid, SIGKILL);
        if (!m_ended) waitpid(m_pid, nullptr, 0);
    }

    bool Started() const { return m_pid > 0; }
    bool Ended() {
        if (!m_ended && waitpid(m_pid, nullptr, WNOHANG) == m_pid) m_ended = true;
        return m_ended;
    }
    std::string Output() const {
        std::ifstream in(m_output);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string m_output;
    pid_t m_pid = -1;
    bool m_ended = false;
};

struct Run {
    double mapped = 0;
    double answering = 0;
    unsigned retyped = 0;
    std::string fault;
};

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One start of the program, to its frame mapped and to its File menu mapped.
Run StartOnce(DisplayWatch& screen, const Program& program) {
    Run run;
    const TemporaryHome home;
    if (!home.Made()) {
        run.fault = "no temporary folder";
        return run;
    }
    screen.Drain();
    const Clock::time_point start = Clock::now();
    Process process(program.path, home);
    if (!process.Started()) {
        run.fault = std::string("cannot start ") + program.path;
        return run;
    }
    const auto failed = [&](const char* what) {
        run.fault = what + std::string(process.Ended() ? " (it ended): " : ": ") + process.Output();
        return run;
    };
    const auto fits = [&](Window window) {
        return screen.Title(window).rfind(program.titlePrefix, 0) == 0;
    };

    // The frame: a mapped top-level window with the title, the title set before or after mapping.
    // A window manager reparents a top-level window into a frame of its own before it maps it,
    // and the root then hears only of the manager's frame: each new top-level window is watched
    // itself from its creation, for its mapping and its title.
    Window frame = None;
    std::set<Window> mapped;
    const auto isMapped = [&](Window window) {
        mapped.insert(window);
        if (fits(window)) frame = window;
    };
    while (frame == None) {
        if (Clock::now() - start > RunLimit || process.Ended()) return failed("no frame came");
        XEvent event;
        if (!screen.NextEvent(event, milliseconds(50))) continue;
        if (event.type == CreateNotify && !event.xcreatewindow.override_redirect) {
            const Window window = event.xcreatewindow.window;
            XSelectInput(screen.X(), window, StructureNotifyMask | PropertyChangeMask);
            // Mapped before it was watched: its own MapNotify went by unheard.
            XWindowAttributes attributes;
            if (XGetWindowAttributes(screen.X(), window, &attributes) &&
                attributes.map_state != IsUnmapped)
                isMapped(window);
        } else if (event.type == MapNotify && !event.xmap.override_redirect) {
            isMapped(event.xmap.window);
        } else if (event.type == UnmapNotify) {
            mapped.erase(event.xunmap.window);
        } else if (event.type == PropertyNotify && screen.IsTitleAtom(event.xproperty.atom) &&
                   mapped.count(event.xproperty.window) && fits(event.xproperty.window)) {
            frame = event.xproperty.window;
        }
    }
    run.mapped = SecondsSince(start);

    // Answering: Alt+F maps the File menu.
    screen.TypeAltF(frame);
    Clock::time_point typed = Clock::now();
    for (;;) {
        if (Clock::now() - start > RunLimit || process.Ended()) return failed("no menu came");
        if (Clock::now() - typed > RetypeAfter) {
            screen.TypeAltF(frame);
            typed = Clock::now();
            ++run.retyped;
        }
        XEvent event;
        if (!screen.NextEvent(event, milliseconds(20))) continue;
        if (event.type == MapNotify && event.xmap.override_redirect && screen.IsMenu(event.xmap.window))
            break;
    }
    run.answering = SecondsSince(start);
    return run;
}

DisplayWatch& TheScreen() {
    static DisplayWatch screen;
    return screen;
}

void BM_StartToAnsweringFrame(benchmark::State& state, const Program* program) {
    DisplayWatch& screen = TheScreen();
    if (const char* fault = screen.Fault()) {
        state.SkipWithError(fault);
        return;
    }
    Samples& samples = AllSamples()[program->name];
    for (auto _ : state) {
        const Run run = StartOnce(screen, *program);
        if (!run.fault.empty()) {
            state.SkipWithError(run.fault.c_str());
            break;
        }
        state.SetIterationTime(run.answering);
        samples.mapped.push_back(run.mapped);
        samples.answering.push_back(run.answering);
        samples.retyped += run.retyped;
        state.counters["mapped_s"] = run.mapped;
        if (program->splash) state.counters["less_splash_s"] = run.answering - SplashSeconds;
        state.counters["retyped"] = run.retyped;
    }
}

double Minimum(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void PrintSummary() {
    std::map<std::string, Samples>& all = AllSamples();
    std::printf("\nStart to the frame answering (seconds), fresh home per run:\n");
    std::printf("%-20s %5s %9s %9s %9s %9s %8s\n", "program", "runs", "map min", "map med",
                "total min", "total med", "retyped");
    for (const Program* program : {&TheProgram, &BareFrame}) {
        const Samples& s = all[program->name];
        std::printf("%-20s %5zu %9.3f %9.3f %9.3f %9.3f %8u\n", program->name, s.answering.size(),
                    Minimum(s.mapped), Median(s.mapped), Minimum(s.answering), Median(s.answering),
                    s.retyped);
    }
    const Samples& program = all[TheProgram.name];
    const Samples& bare = all[BareFrame.name];
    if (program.answering.empty() || bare.answering.empty()) return;
    std::printf("%s less the splash's %.0f ms: min %.3f, median %.3f\n", TheProgram.name,
                SplashSeconds * 1000, Minimum(program.answering) - SplashSeconds,
                Median(program.answering) - SplashSeconds);
    std::printf("ratio of the medians to %s: %.2f; less the splash: %.2f\n", BareFrame.name,
                Median(program.answering) / Median(bare.answering),
                (Median(program.answering) - SplashSeconds) / Median(bare.answering));
}

bool Given(const std::vector<char*>& arguments, const char* flag) {
    return std::any_of(arguments.begin(), arguments.end(),
                       [&](const char* a) { return std::strncmp(a, flag, std::strlen(flag)) == 0; });
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::vector<char*> again = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                                    const_cast<char*>("-s"),
                                    const_cast<char*>("-screen 0 1280x1024x24")};
        again.insert(again.end(), argv, argv + argc);
        again.push_back(nullptr);
        execvp("xvfb-run", again.data());
        std::perror("xvfb-run");
        return 1;
    }
    // One start per repetition, the two programs' repetitions interleaved, unless told otherwise.
    std::vector<char*> arguments(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=15";
    std::string interleaving = "--benchmark_enable_random_interleaving=true";
    if (!Given(arguments, "--benchmark_repetitions")) arguments.push_back(repetitions.data());
    if (!Given(arguments, "--benchmark_enable_random_interleaving"))
        arguments.push_back(interleaving.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
    for (const Program* program : {&TheProgram, &BareFrame}) {
        benchmark::RegisterBenchmark((std::string("BM_StartToAnsweringFrame/") + program->name).c_str(),
                                     BM_StartToAnsweringFrame, program)
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
