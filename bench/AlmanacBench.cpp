// The almanac on its sample disk, as a person waits for it: from a click to the last pixel of
// the screen it opens, for every section of the main menu and for the entry, map, database
// result and agenda day pages.
//
// The program runs in this process on the headless back end, driven by a script that walks to
// the place, clicks, and quits. The back end's clock is virtual: the fades' designed waiting
// takes no real time there, so the real time from the click to the last presentation
// it caused is the work (loading, drawing, blending the fade frames), and the virtual time over
// the same span is the designed waiting, reported apart. In a real window a person waits for
// both. A click counts from its press (the button's pressed look is drawn then; a double click
// acts at its second press). A click's presentations end at the first pause of more than 100 ms of virtual time
// without one (the fade frames come every 15 ms; a caret's blink or a movie's next frame is the
// new screen's life, not the click's).
//
// Each visit is a process of its own (this program started again with --visit N), as a person
// starts the program: no screen is entered warm from an earlier run. With --vs, a second build
// of this program (another version of the almanac and its disk) runs the same visits in turn
// with this one, so the two columns are measured under the same load.
//
// Goals: the work within 8 ms for every visit (half a 60 Hz frame, leaving the rest to the
// display); the designed waiting is the content's fade time, twice. With --vs, the work against
// the other build's, in processor time: at most 1.05 times its work over all the visits
// together, and at most 1.15 times on any one visit (`make bench ALMANAC_VS=OTHER_ALMANAC_BENCH`
// passes it).
//
//   almanac_bench [rounds] [--vs OTHER_ALMANAC_BENCH]   (default 11 rounds)
//   almanac_bench --visit N                             one visit: prints its figures

#include "app/AppHooks.h"
#include "app/Startup.h"
#include "bench/GoalLine.h"
#include "bench/Usage.h"
#include "platform/window/HeadlessBackend.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The processor time this thread has used: the work alone, whatever else the machine runs.
double threadCpuMs()
{
    timespec t {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

struct Visit {
    const char* name;
    // The steps that lead to the place (the main menu shown first); their clicks are not counted.
    const char* way;
    // The click that is measured.
    const char* click;
};

// The main menu's section buttons (MainForm.frm: 184 x 92 each, three columns, three rows), then
// the pages, reached as the scenario tests reach them.
const Visit visits[] = {
    { "Verbetes", "", "click 116 118" },
    { "Midias", "", "click 320 118" },
    { "Atlas", "", "click 524 118" },
    { "BancoDeDados", "", "click 116 224" },
    { "LinhaDoTempo", "", "click 320 224" },
    { "Retrospectiva", "", "click 524 224" },
    { "Agenda", "", "click 116 330" },
    { "Curiosidades", "", "click 320 330" },
    { "Jogo", "", "click 524 330" },
    // The entries home's "Geografia", "Brasil", and the list's first entry.
    { "entry page", "click 100 110\nwait 1000\nclick 124 174\nwait 300\nclick 300 166\nwait 300\n",
        "click 470 192" },
    // The atlas home's "Europa" and the list's first map.
    { "map page", "click 524 118\nwait 1500\nclick 340 134\nwait 500\n", "click 200 168" },
    // The database's "Paises": a new search of two continents' countries above a million people,
    // saved (the box that says so answered), then opened (as the database's scenario test makes it).
    { "database result",
        "click 116 224\nwait 1500\nclick 180 175\nwait 500\nclick 386 365\nwait 500\n"
        "dblclick 140 192\nwait 600\ndblclick 140 294\nwait 600\ndblclick 140 345\nwait 600\n"
        "click 406 200\nwait 600\nclick 406 200\nwait 600\nclick 490 180\nwait 600\nclick 490 249\nwait 600\n"
        "click 490 266\nwait 600\ndblclick 490 266\nwait 600\nclick 490 200\nwait 300\n"
        "text \">= 1000000\"\nkey Enter\nwait 300\nclick 250 420\nanswer 1\nwait 300\n",
        "click 114 420" },
    // The agenda (its day view) on 5 May 1998, its month view, the 13th double-clicked.
    { "agenda day", "click 116 330\nwait 1500\nclick 410 104\nwait 1500\n", "dblclick 320 280" },
};

std::string script(const Visit& visit)
{
    return std::string("date 1998-05-05 10:00\nwait 1500\n") + visit.way + visit.click
        + "\nwait 1500\nclose\nwait 100\nkey Enter\n";
}

struct Click {
    double workMs = 0; // real time from the press to the last presentation it caused
    double cpuMs = 0; // the program's processor time over the same span
    uint32_t waitMs = 0; // virtual time over the same span: the designed waiting
};

struct Timings {
    std::optional<double> firstFrame;
    std::vector<Click> clicks;
};

// The headless back end with real-clock stamps: the first presentation, and per click (from the
// left button's press: a double click acts at its second press) the last presentation before a
// pause.
class TimingBackend : public platform::Backend {
public:
    TimingBackend(std::unique_ptr<platform::Backend> inner, Clock::time_point start, Timings& timings)
        : m_inner(std::move(inner))
        , m_start(start)
        , m_timings(timings)
    {
    }
    ~TimingBackend() override { finishClick(); }

    uint32_t now() override { return m_inner->now(); }
    platform::gfx::Size screenSize() override { return m_inner->screenSize(); }
    bool openWindow(const platform::WindowParams& params) override { return m_inner->openWindow(params); }
    void closeWindow() override { m_inner->closeWindow(); }
    void showWindow() override { m_inner->showWindow(); }
    void minimizeWindow() override { m_inner->minimizeWindow(); }
    bool requestRaise() override { return m_inner->requestRaise(); }
    void wake() override { m_inner->wake(); }
    bool pollInput(platform::InputEvent& event, bool idle) override
    {
        bool got = m_inner->pollInput(event, idle);
        bool release = got && event.kind == platform::InputKind::ButtonUp;
        if (got && event.kind == platform::InputKind::ButtonDown && event.button == platform::MouseButton::Left) {
            finishClick();
            m_measuring = true;
            m_clickAt = Clock::now();
            m_clickCpu = threadCpuMs();
            m_clickVirtual = m_lastVirtual = m_inner->now();
            m_lastPresent.reset();
        } else if (got && m_measuring && !release && event.kind != platform::InputKind::MouseMove) {
            finishClick();
        }
        return got;
    }
    void waitInput(int32_t timeoutMs) override { m_inner->waitInput(timeoutMs); }
    void present(const platform::gfx::Surface& front, const platform::gfx::Rect& dirty) override
    {
        m_inner->present(front, dirty);
        presented();
    }
    std::optional<platform::gfx::SurfaceView> shownImage(const platform::gfx::Surface& front) override
    {
        return m_inner->shownImage(front);
    }
    void presentComposed(const platform::gfx::Rect& dirty) override
    {
        m_inner->presentComposed(dirty);
        presented();
    }
    void setCaret(const platform::gfx::Rect& rect, bool visible) override { m_inner->setCaret(rect, visible); }
    void setCursor(uint32_t standardId, const platform::CursorImage* image) override
    {
        m_inner->setCursor(standardId, image);
    }
    void setCapture(bool captured) override { m_inner->setCapture(captured); }
    int messageBox(const std::string& text, const std::string& caption, uint32_t type) override
    {
        return m_inner->messageBox(text, caption, type);
    }
    bool setClipboardText(const std::string& text) override { return m_inner->setClipboardText(text); }
    std::optional<std::string> clipboardText() override { return m_inner->clipboardText(); }
    bool setClipboardImage(std::span<const uint8_t> packedDib) override
    {
        return m_inner->setClipboardImage(packedDib);
    }
    void beep(uint32_t type) override { m_inner->beep(type); }
    bool hasAudioOutput() const override { return m_inner->hasAudioOutput(); }

private:
    // Stamps a presentation: the first frame, and the last one a measured click caused.
    void presented()
    {
        Clock::time_point at = Clock::now();
        if (!m_timings.firstFrame)
            m_timings.firstFrame = millisecondsBetween(m_start, at);
        if (!m_measuring)
            return;
        uint32_t virtualNow = m_inner->now();
        // Why 100 ms: the fade frames come every 15 ms, and the work between the two fades
        // takes no virtual time; a longer pause ends what the click caused.
        if (virtualNow - m_lastVirtual > 100) {
            finishClick();
            return;
        }
        m_lastPresent = at;
        m_lastCpu = threadCpuMs();
        m_lastVirtual = virtualNow;
    }

    void finishClick()
    {
        if (m_measuring && m_lastPresent)
            m_timings.clicks.push_back(
                { millisecondsBetween(m_clickAt, *m_lastPresent), m_lastCpu - m_clickCpu, m_lastVirtual - m_clickVirtual });
        m_measuring = false;
    }

    std::unique_ptr<platform::Backend> m_inner;
    Clock::time_point m_start;
    Timings& m_timings;
    bool m_measuring = false;
    Clock::time_point m_clickAt;
    double m_clickCpu = 0;
    double m_lastCpu = 0;
    uint32_t m_clickVirtual = 0;
    uint32_t m_lastVirtual = 0;
    std::optional<Clock::time_point> m_lastPresent;
};

// One visit on the disk; prints "FIRST_FRAME_MS WORK_MS CPU_MS WAIT_MS" for its measured click.
int runVisit(const Visit& visit)
{
    fs::path work = fs::temp_directory_path() / ("qel_almanac_bench_" + std::to_string(::getpid()));
    fs::create_directories(work / "user");
    fs::path scriptFile = work / "visit.script";
    {
        std::FILE* file = std::fopen(scriptFile.c_str(), "w");
        std::string text = script(visit);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    ::setenv("VELARIM_USER_DIR", (work / "user").c_str(), 1);

    Clock::time_point start = Clock::now();
    velarimNameProgram();
    velarimInstallServices();
    velarimOptions options;
    options.headless = true;
    options.disk = QEL_ALMANAC_BENCH_DISK;
    options.script = scriptFile.string();
    options.screens = work.string();
    Timings timings;
    qelEntryParams params;
    params.programFolder = options.disk;
    params.makeBackend = [&]() -> std::unique_ptr<platform::Backend> {
        auto inner = velarimMakeBackend(options);
        return inner ? std::make_unique<TimingBackend>(std::move(inner), start, timings) : nullptr;
    };
    int status = qelMain(params, velarimHooks());
    fs::remove_all(work);
    if (!timings.firstFrame || timings.clicks.empty())
        return 1;
    // The measured click is the last one of the script.
    const Click& click = timings.clicks.back();
    std::printf("%.3f %.3f %.3f %u\n", *timings.firstFrame, click.workMs, click.cpuMs, click.waitMs);
    return status;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Figures {
    std::vector<double> starts;
    std::map<std::string, std::vector<double>> work, cpu, wait;
};

void runOne(const std::string& program, size_t visit, Figures& figures)
{
    std::string command = "'" + program + "' --visit " + std::to_string(visit);
    double firstFrame = 0, work = 0, cpu = 0, wait = 0;
    std::FILE* run = ::popen(command.c_str(), "r");
    bool read = run && std::fscanf(run, "%lf %lf %lf %lf", &firstFrame, &work, &cpu, &wait) == 4;
    if (run)
        ::pclose(run);
    if (!read) {
        std::fprintf(stderr, "almanac_bench: %s measured nothing for %s\n", program.c_str(), visits[visit].name);
        return;
    }
    figures.starts.push_back(firstFrame);
    figures.work[visits[visit].name].push_back(work);
    figures.cpu[visits[visit].name].push_back(cpu);
    figures.wait[visits[visit].name].push_back(wait);
}

std::string cell(const std::vector<double>& values, const char* format)
{
    if (values.empty())
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, format, median(values));
    return text;
}

// The goals on the work against the --vs build's, from the medians of the visits both measured:
// over all of them together, and on the visit where ours is furthest behind. The work is taken
// in processor time (the page faults and reads the kernel does for the program included): on the
// real clock it also holds the time the program waits for a processor the machine's other work
// holds, which differs from run to run by more than the goals allow. Why 1.05 and 1.15: the runs
// are side by side and medians of many, so what stays beyond a few percent over all the visits,
// or beyond 15 percent on one, is slower code. Without a build to compare with the goals have no
// figure, and are not met.
void printComparedGoals(Figures& ours, Figures& theirs, bool both)
{
    const char* overAll = "click cpu, all visits, ours / --vs build";
    const char* worst = "click cpu, slowest visit, ours / --vs build";
    double oursTotal = 0, theirsTotal = 0, worstRatio = 0;
    std::string worstName;
    for (const Visit& visit : visits) {
        const std::vector<double>& a = ours.cpu[visit.name];
        const std::vector<double>& b = theirs.cpu[visit.name];
        if (a.empty() || b.empty() || !(median(b) > 0))
            continue;
        oursTotal += median(a);
        theirsTotal += median(b);
        if (median(a) / median(b) > worstRatio) {
            worstRatio = median(a) / median(b);
            worstName = visit.name;
        }
    }
    if (!both || !(theirsTotal > 0)) {
        bench::printUnmeasuredRatioGoal(overAll, 1.05);
        bench::printUnmeasuredRatioGoal(worst, 1.15);
        return;
    }
    std::printf("slowest visit against the --vs build: %s\n", worstName.c_str());
    bench::printRatioGoal(overAll, oursTotal / theirsTotal, 1.05);
    bench::printRatioGoal(worst, worstRatio, 1.15);
}

} // namespace

int main(int argc, char** argv)
{
    constexpr const char* usage
        = "Usage: almanac_bench [ROUNDS] [--vs OTHER_ALMANAC_BENCH]\n"
          "Times a click to the new screen's last pixel for every section, each visit a process of\n"
          "its own, ROUNDS times (11); --vs runs another build's almanac_bench the same way, in turn.\n";
    if (std::optional<int> status = bench::printUsageIfAsked(argc, argv, usage))
        return *status;
    if (argc == 3 && std::string(argv[1]) == "--visit")
        return runVisit(visits[std::clamp(std::atoi(argv[2]), 0, int(std::size(visits)) - 1)]);
    // Why 11: a visit's work swings with the machine's other load; the median of 11 holds against
    // a few slow runs where the median of 5 did not.
    int rounds = 11;
    std::string other;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--vs" && i + 1 < argc)
            other = argv[++i];
        else if (argv[i][0] == '-')
            return bench::refuseUnknown(argv[i], usage);
        else
            rounds = std::max(1, std::atoi(argv[i]));
    }
    Figures ours, theirs;
    for (int round = 0; round < rounds; ++round)
        for (size_t i = 0; i < std::size(visits); ++i) {
            runOne(argv[0], i, ours);
            if (!other.empty())
                runOne(other, i, theirs);
        }

    constexpr double workGoal = 8.0;
    bool both = !other.empty();
    std::printf("in-process start to first frame: median %.1f ms%s\n", median(ours.starts),
        both ? (" (other build " + cell(theirs.starts, "%.1f") + " ms)").c_str() : "");
    std::printf("click to the new screen's last pixel, medians of %d runs: the work on the real clock"
                " and in processor time, the designed waiting on the virtual clock\n",
        rounds);
    std::printf("%-16s %8s %8s", "visit", "work ms", "cpu ms");
    if (both)
        std::printf(" %10s %10s", "other work", "other cpu");
    std::printf(" %8s", "wait ms");
    if (both)
        std::printf(" %10s", "other wait");
    std::printf("\n");
    for (const Visit& visit : visits) {
        const char* name = visit.name;
        std::printf("%-16s %8s %8s", name, cell(ours.work[name], "%.2f").c_str(), cell(ours.cpu[name], "%.2f").c_str());
        if (both)
            std::printf(" %10s %10s", cell(theirs.work[name], "%.2f").c_str(), cell(theirs.cpu[name], "%.2f").c_str());
        std::printf(" %8s", cell(ours.wait[name], "%.0f").c_str());
        if (both)
            std::printf(" %10s", cell(theirs.wait[name], "%.0f").c_str());
        std::printf("\n");
    }
    printComparedGoals(ours, theirs, both);
    for (const Visit& visit : visits) {
        std::string what = std::string("click work: ") + visit.name;
        // A visit whose script stopped has no figure: it is not met, never a median of nothing.
        if (ours.work[visit.name].empty())
            bench::printUnmeasuredTimeGoal(what.c_str(), workGoal);
        else
            bench::printTimeGoal(what.c_str(), median(ours.work[visit.name]), workGoal);
    }
    return 0;
}
