// Memory through a long day: the program runs headless on the almanac's disk, fed its script a line
// at a time (--script -, from a file), once short and once long, and the peak resident memory of
// the long run over that of the short one is the goal (at most 1.1): what a run holds does not
// grow with what it did long ago.
//
//   database   Banco de Dados > Países > Nova Pesquisa, one field, Abrir; then Modificar and Abrir
//              again, 20 times against 200 (each result goes into the history as the screen is
//              left for the next)
//   prints     an entry printed to a PDF file 20 times against 200, each print answering the box
//              that tells where the file went
//   fed lines  1,000 mouse moves against 300,000
//
// Each run is a process of its own with a user folder of its own; its peak comes from the system's
// account of the child when it ends. A run that does not end normally, or whose work cannot be
// seen afterwards (the table's screen offered at the end, the PDF files written), measures
// nothing and its goal is not met.
//
//   memory_bench [--program VELARIM DISK]

#include "bench/GoalLine.h"
#include "bench/Usage.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// What the main menu's "Banco de Dados" leads to: "Países", then "Nova Pesquisa" in the saved
// searches' dialog, a double click on the first field ("Continente") and "Abrir". The table's
// "Modificar" (126, 43) reopens the criteria dialog, whose "Abrir" runs the search again.
std::string databaseScript(int visits)
{
    std::string script = "wait 1500\nclick 116 224\nwait 1500\nclick 180 175\nwait 500\nclick 386 365\nwait 500\n"
                         "dblclick 140 192\nwait 600\nclick 114 420\nwait 1500\n";
    for (int i = 0; i < visits; ++i)
        script += "click 126 43\nwait 500\nclick 114 420\nwait 1500\n";
    // The screen at the end tells the run reached the table.
    return script + "controls\nclose\nwait 100\nkey Enter\n";
}

// The entry "Brasil" as the tour reaches it (Verbetes > Geografia > Brasil, its first entry), then
// "Imprimir": Enter keeps the PDF file the print set-up proposes, and OK answers the box.
std::string printScript(int prints)
{
    std::string script = "wait 1500\nclick 116 118\nwait 1000\nclick 124 174\nwait 300\nclick 300 166\nwait 300\n"
                         "click 470 192\nwait 1500\n";
    for (int i = 0; i < prints; ++i)
        script += "click 570 446\nwait 300\nkey Enter\nanswer 1\nwait 300\n";
    return script + "close\nwait 100\nkey Enter\n";
}

// Moves between two points of the main menu.
std::string moveScript(int moves)
{
    std::string script = "wait 1500\n";
    for (int i = 0; i < moves; ++i)
        script += i % 2 ? "move 100 100\n" : "move 300 300\n";
    return script + "close\nwait 100\nkey Enter\n";
}

struct Outcome {
    std::optional<long> peakKb; // none when the run failed
    std::string output;          // what the run wrote on its standard output
    fs::path user;               // its user folder
};

// Runs the program headless on the disk, fed the script from a file; its peak resident memory.
Outcome run(const std::string& program, const std::string& disk, const fs::path& folder, const std::string& name,
    const std::string& script)
{
    Outcome outcome;
    outcome.user = folder / (name + "-user");
    fs::create_directories(outcome.user);
    fs::path input = folder / (name + ".script"), output = folder / (name + ".out"), errors = folder / (name + ".err");
    std::ofstream(input) << script;
    std::string userVariable = "VELARIM_USER_DIR=" + outcome.user.string();
    pid_t pid = ::fork();
    if (pid == 0) {
        ::putenv(userVariable.data());
        int in = ::open(input.c_str(), O_RDONLY);
        int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0)
            ::_exit(126);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        const char* argv[] = { program.c_str(), "--headless", "--disk", disk.c_str(), "--script", "-", nullptr };
        ::execv(argv[0], const_cast<char* const*>(argv));
        ::_exit(127);
    }
    if (pid < 0)
        return outcome;
    int status = 0;
    rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid)
        return outcome;
    std::ifstream out(output);
    outcome.output.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::ifstream err(errors);
        std::string said((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "memory_bench: the run %s ended with %d: %s\n", name.c_str(),
            WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), said.c_str());
        return outcome;
    }
    outcome.peakKb = usage.ru_maxrss; // kilobytes on Linux
    return outcome;
}

int filesNamed(const fs::path& folder, const std::string& extension)
{
    int n = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        n += entry.path().extension() == extension;
    return n;
}

struct Pair {
    const char* what;
    const char* unit;
    int few, many;
    std::function<std::string(int)> script;
    // Whether the run's work shows (its output, its user folder), for that many repetitions.
    std::function<bool(const Outcome&, int)> done;
};

} // namespace

int main(int argc, char** argv)
{
    constexpr const char* usage = "Usage: memory_bench [--program VELARIM DISK]\n"
                                  "Runs the program headless, fed, a few times and many times over (a database search\n"
                                  "redone, an entry printed, fed lines) and compares the peak memory of the two.\n";
    if (std::optional<int> status = bench::printUsageIfAsked(argc, argv, usage))
        return *status;
    std::string program = QEL_MEMORY_BENCH_PROGRAM, disk = QEL_MEMORY_BENCH_DISK;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) != "--program")
            return bench::refuseUnknown(argv[i], usage);
        if (i + 2 >= argc)
            return bench::refuse("--program needs VELARIM and DISK", usage);
        program = argv[++i];
        disk = argv[++i];
    }
    char pattern[] = "/tmp/velarim-memory-bench-XXXXXX";
    if (!::mkdtemp(pattern)) {
        std::fprintf(stderr, "memory_bench: cannot make a folder under /tmp\n");
        return 1;
    }
    const fs::path folder = pattern;

    const Pair pairs[] = {
        { "database searches", "visits", 20, 200, databaseScript,
            [](const Outcome& o, int) { return o.output.find("@form BDadosForm\t") != std::string::npos; } },
        { "entry printed", "prints", 20, 200, printScript,
            [](const Outcome& o, int n) { return filesNamed(o.user, ".pdf") == n; } },
        { "fed lines", "moves", 1000, 300000, moveScript,
            [](const Outcome& o, int n) {
                // A line is asked for before each one is read.
                size_t asked = 0;
                for (size_t at = o.output.find("@ready "); at != std::string::npos; at = o.output.find("@ready ", at + 1))
                    ++asked;
                return asked >= size_t(n);
            } },
    };
    std::printf("peak resident memory of the program run headless, short and long (MB)\n");
    std::printf("%-20s %10s %10s %10s %10s\n", "run", "few", "peak", "many", "peak");
    struct Result {
        const Pair* pair;
        std::optional<double> ratio;
    };
    std::vector<Result> results;
    for (const Pair& pair : pairs) {
        std::optional<long> peaks[2];
        int counts[2] = { pair.few, pair.many };
        for (int k = 0; k < 2; ++k) {
            std::string name = std::string(pair.unit) + "-" + std::to_string(counts[k]);
            Outcome outcome = run(program, disk, folder, name, pair.script(counts[k]));
            if (outcome.peakKb && !pair.done(outcome, counts[k]))
                std::fprintf(stderr, "memory_bench: the run %s did not do its work\n", name.c_str());
            else
                peaks[k] = outcome.peakKb;
        }
        auto mb = [](const std::optional<long>& kb) { return kb ? std::to_string(*kb / 1024.0).substr(0, 6) : std::string("none"); };
        std::printf("%-20s %10d %10s %10d %10s\n", pair.what, pair.few, mb(peaks[0]).c_str(), pair.many,
            mb(peaks[1]).c_str());
        Result result { &pair, std::nullopt };
        if (peaks[0] && peaks[1] && *peaks[0] > 0)
            result.ratio = double(*peaks[1]) / double(*peaks[0]);
        results.push_back(result);
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);

    bool met = true;
    for (const Result& result : results) {
        std::string what = std::string(result.pair->what) + ", " + std::to_string(result.pair->many) + " / "
            + std::to_string(result.pair->few) + " " + result.pair->unit;
        met = (result.ratio ? bench::printRatioGoal(what.c_str(), *result.ratio, 1.1)
                            : bench::printUnmeasuredRatioGoal(what.c_str(), 1.1))
            && met;
    }
    return met ? 0 : 1;
}
