// The almanac in a real window, as a person meets it: the program started on an X server of
// this benchmark's own (Xvfb, started and stopped here), timed from its launch to the main menu
// fully drawn (the last pixel of every tile and text), then a click on the main menu's "Verbetes"
// and one on the bar's home button, each timed to the first changed frame and to the last one
// (the new screen fully shown, its fades included). The first frame of the start (the loading
// picture) is reported too, for information.
//
// Everything is seen from outside, as a person sees it: the benchmark reads the screen back from
// the server (a frame is the screen's picture; a change is any pixel that differs) every
// millisecond or two, and clicks through the server's test extension. The main menu is drawn
// when the screen first shows the picture it settles on; every run's settled picture must be the
// first run's, so a start that ends elsewhere (a message box, a half-drawn menu) counts as failed.
// The program is any build of velarim, so two builds are measured in turn, under the same load,
// with --vs; the goals are judged on the first.
//
// Goals: launch to the main menu fully drawn within 300 ms; a whole screen change, fades
// included, within 400 ms.
//
//   window_bench [--runs N] [--program VELARIM --disk DISK] [--vs VELARIM DISK]

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include "bench/GoalLine.h"
#include "bench/Usage.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// Why these bounds: a start or a screen change that takes longer is broken, not slow; a screen
// that has not changed for a second has finished changing (the fades' frames come every 15 ms).
constexpr double startLimitMs = 10000;
constexpr double changeLimitMs = 5000;
constexpr double settledMs = 1000;
// Why 1 ms between looks at the screen: each look makes the server copy the whole screen, on the
// cores the program draws on; a pause this short keeps the figures within a look of the truth
// while leaving the program most of the time.
constexpr auto lookPause = std::chrono::milliseconds(1);

// The goals: the main menu usable within 300 ms of the launch; a screen change, fades included,
// within 400 ms of the click.
constexpr double menuGoalMs = 300;
constexpr double changeGoalMs = 400;

// A child process, killed and reaped when it goes.
class Child {
public:
    Child(const std::vector<std::string>& args, const std::vector<std::string>& environment, int outputFd = -1)
    {
        m_pid = ::fork();
        if (m_pid != 0)
            return;
        ::setpgid(0, 0);
        for (const std::string& setting : environment)
            ::putenv(const_cast<char*>(setting.c_str()));
        if (outputFd >= 0)
            ::dup2(outputFd, 1);
        int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 2);
        if (outputFd < 0)
            ::dup2(quiet, 1);
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ~Child() { stop(); }
    void stop()
    {
        if (m_pid <= 0)
            return;
        ::kill(-m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    bool running() { return m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == 0; }

private:
    pid_t m_pid = -1;
};

// An Xvfb of this benchmark: it picks a free display itself and writes its number (-displayfd).
class Server {
public:
    Server()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_server.emplace(std::vector<std::string> { "Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-br", "-screen",
                             "0", "800x600x24" },
            std::vector<std::string> {}, fds[1]);
        ::close(fds[1]);
        std::string number;
        char c;
        Clock::time_point start = Clock::now();
        while (msSince(start) < startLimitMs && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.empty())
            m_name = ":" + number;
    }
    const std::string& name() const { return m_name; }

private:
    std::optional<Child> m_server;
    std::string m_name;
};

// The screen as the server shows it.
class ServerScreen {
public:
    ServerScreen(const ServerScreen&) = delete;
    ServerScreen& operator=(const ServerScreen&) = delete;
    explicit ServerScreen(const std::string& name)
        : m_display(XOpenDisplay(name.c_str()))
    {
    }
    ~ServerScreen()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool open() const { return m_display != nullptr; }

    std::vector<uint32_t> frame()
    {
        Window root = DefaultRootWindow(m_display);
        XImage* image = XGetImage(m_display, root, 0, 0, 800, 600, AllPlanes, ZPixmap);
        std::vector<uint32_t> pixels;
        if (!image)
            return pixels;
        pixels.resize(800 * 600);
        for (int y = 0; y < 600; ++y)
            std::memcpy(&pixels[size_t(y) * 800], image->data + size_t(y) * size_t(image->bytes_per_line), 800 * 4);
        XDestroyImage(image);
        return pixels;
    }
    // Where the program's window is: the one top-level window of the server.
    std::optional<std::pair<int, int>> windowOrigin()
    {
        Window root = DefaultRootWindow(m_display), parent, *children = nullptr;
        unsigned count = 0;
        std::optional<std::pair<int, int>> origin;
        if (!XQueryTree(m_display, root, &root, &parent, &children, &count))
            return origin;
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(m_display, children[i], &attributes) && attributes.map_state == IsViewable
                && attributes.width == 640 && attributes.height == 480)
                origin = std::make_pair(attributes.x, attributes.y);
        }
        if (children)
            XFree(children);
        return origin;
    }
    // The pointer out of the program's window (the screen's corner), where it rests on no
    // control: a pointer left on a button would light it up, or open its help after a second.
    void movePointerAway()
    {
        XTestFakeMotionEvent(m_display, -1, 0, 0, CurrentTime);
        XFlush(m_display);
    }
    void click(int x, int y)
    {
        XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
        XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
        XFlush(m_display);
    }

private:
    Display* m_display;
};

bool blank(const std::vector<uint32_t>& frame)
{
    return std::all_of(frame.begin(), frame.end(), [](uint32_t p) { return (p & 0xFFFFFF) == 0; });
}

struct Change {
    double first = -1; // ms to the first changed frame
    double last = -1; // ms to the last changed frame
};

// Clicks at the window's point and follows the screen until it has settled.
Change clickAndFollow(ServerScreen& screen, int x, int y)
{
    std::vector<uint32_t> shown = screen.frame();
    Clock::time_point start = Clock::now();
    screen.click(x, y);
    Change change;
    while (msSince(start) < changeLimitMs) {
        std::this_thread::sleep_for(lookPause);
        std::vector<uint32_t> now = screen.frame();
        double at = msSince(start);
        if (now != shown) {
            if (change.first < 0)
                change.first = at;
            change.last = at;
            shown = std::move(now);
        } else if (change.first >= 0 && at - change.last > settledMs) {
            break;
        }
    }
    return change;
}

struct Run {
    double firstFrame = -1;
    double menuDrawn = -1; // the first time the screen showed the picture the start settled on
    Change section, home;
};

struct Program {
    std::string binary, disk;
    std::vector<Run> runs;
    std::vector<uint32_t> menu; // the main menu as the first run settled on it
};

// Follows the start from the launch until the screen has settled: the first frame that is not
// black, and the time the settled picture was first shown. Answers that picture (empty when
// the program ended or showed nothing in time).
std::vector<uint32_t> followStart(ServerScreen& screen, Child& velarim, Clock::time_point launch, Run& run)
{
    std::vector<uint32_t> shown = screen.frame();
    double changed = -1;
    while (msSince(launch) < startLimitMs && velarim.running()) {
        std::this_thread::sleep_for(lookPause);
        std::vector<uint32_t> now = screen.frame();
        double at = msSince(launch);
        if (now != shown) {
            if (run.firstFrame < 0 && !blank(now))
                run.firstFrame = at;
            changed = at;
            shown = std::move(now);
        } else if (run.firstFrame >= 0 && at - changed > settledMs) {
            run.menuDrawn = changed;
            return shown;
        }
    }
    return {};
}

Run measure(const Server& server, ServerScreen& screen, Program& program)
{
    Run run;
    fs::path user = fs::temp_directory_path() / ("qel_window_bench_" + std::to_string(::getpid()));
    fs::remove_all(user);
    fs::create_directories(user);
    screen.movePointerAway();
    Clock::time_point launch = Clock::now();
    Child velarim({ program.binary, "--disk", program.disk },
        { "DISPLAY=" + server.name(), "VELARIM_USER_DIR=" + user.string(), "SDL_AUDIODRIVER=dummy" });
    std::vector<uint32_t> settled = followStart(screen, velarim, launch, run);
    if (program.menu.empty())
        program.menu = settled;
    if (settled.empty() || settled != program.menu) {
        std::fprintf(stderr, "window_bench: a start of %s did not settle on the main menu\n", program.binary.c_str());
        run.menuDrawn = -1;
    }
    std::optional<std::pair<int, int>> origin = screen.windowOrigin();
    if (run.menuDrawn >= 0 && origin) {
        // The main menu's "Verbetes", then the bar's home button back to the main menu.
        run.section = clickAndFollow(screen, origin->first + 116, origin->second + 118);
        run.home = clickAndFollow(screen, origin->first + 612, origin->second + 28);
    }
    velarim.stop();
    fs::remove_all(user);
    return run;
}

double median(std::vector<double> values)
{
    std::erase_if(values, [](double v) { return v < 0; });
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template<typename F> double medianOf(const Program& program, F pick)
{
    std::vector<double> values;
    for (const Run& run : program.runs)
        values.push_back(pick(run));
    return median(values);
}

template<typename F> std::string column(const Program& program, F pick)
{
    double m = medianOf(program, pick);
    char text[32];
    std::snprintf(text, sizeof text, m < 0 ? "-" : "%.1f", m);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    constexpr const char* usage = "Usage: window_bench [--runs N] [--program BIN DISK] [--disk DISK] [--vs BIN DISK]\n"
                                  "Times the program's real window on a private X server, N runs (5); --vs measures\n"
                                  "another build side by side.\n";
    if (std::optional<int> status = bench::printUsageIfAsked(argc, argv, usage))
        return *status;
    int runs = 5;
    std::vector<Program> programs { { QEL_WINDOW_BENCH_PROGRAM, QEL_WINDOW_BENCH_DISK, {}, {} } };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--program" && i + 2 < argc) {
            programs[0].binary = argv[++i];
            programs[0].disk = argv[++i];
        } else if (arg == "--disk" && i + 1 < argc)
            programs[0].disk = argv[++i];
        else if (arg == "--vs" && i + 2 < argc) {
            programs.push_back({ argv[i + 1], argv[i + 2], {}, {} });
            i += 2;
        } else if (arg == "--runs" || arg == "--program" || arg == "--disk" || arg == "--vs")
            return bench::refuse(arg + " needs its values", usage);
        else
            return bench::refuseUnknown(argv[i], usage);
    }
    Server server;
    if (server.name().empty()) {
        std::fprintf(stderr, "window_bench: Xvfb did not start (the package xvfb)\n");
        return 1;
    }
    // Why 100 tries 20 ms apart: the server answers within a few milliseconds of writing its
    // number; two seconds means it will not.
    std::unique_ptr<ServerScreen> screen = std::make_unique<ServerScreen>(server.name());
    for (int attempt = 0; !screen->open() && attempt < 100; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        screen = std::make_unique<ServerScreen>(server.name());
    }
    if (!screen->open()) {
        std::fprintf(stderr, "window_bench: cannot reach the display %s\n", server.name().c_str());
        return 1;
    }
    for (int round = 0; round < runs; ++round)
        for (Program& program : programs)
            program.runs.push_back(measure(server, *screen, program));

    std::printf("a real window on Xvfb, medians of %d runs (ms from the launch or the click)\n", runs);
    std::printf("%-44s %12s %12s %12s %12s %12s %12s\n", "program", "first frame", "menu drawn", "Verbetes 1st",
        "Verbetes end", "home 1st", "home end");
    for (const Program& program : programs) {
        std::string name = program.binary.size() > 44 ? "..." + program.binary.substr(program.binary.size() - 41)
                                                       : program.binary;
        std::printf("%-44s %12s %12s %12s %12s %12s %12s\n", name.c_str(),
            column(program, [](const Run& r) { return r.firstFrame; }).c_str(),
            column(program, [](const Run& r) { return r.menuDrawn; }).c_str(),
            column(program, [](const Run& r) { return r.section.first; }).c_str(),
            column(program, [](const Run& r) { return r.section.last; }).c_str(),
            column(program, [](const Run& r) { return r.home.first; }).c_str(),
            column(program, [](const Run& r) { return r.home.last; }).c_str());
    }
    // A goal never measured (every run failed) is not met.
    auto goal = [](const char* what, double ms, double ceiling) {
        if (ms < 0)
            bench::printUnmeasuredTimeGoal(what, ceiling);
        else
            bench::printTimeGoal(what, ms, ceiling);
    };
    const Program& measured = programs[0];
    goal("main menu drawn, exec to last pixel", medianOf(measured, [](const Run& r) { return r.menuDrawn; }),
        menuGoalMs);
    goal("Verbetes shown, click to last pixel", medianOf(measured, [](const Run& r) { return r.section.last; }),
        changeGoalMs);
    goal("main menu again, click to last pixel", medianOf(measured, [](const Run& r) { return r.home.last; }),
        changeGoalMs);
    return 0;
}
