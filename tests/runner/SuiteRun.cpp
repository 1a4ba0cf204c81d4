// qel_suite_run: the command of every CTest test of a GoogleTest program (cmake/GTestSuites.cmake
// writes them). It runs the test's cases and judges the test by what GoogleTest reports each case
// did, not by the program's exit status alone, nor by the lines of its output: a case that exits
// the program with status 0 would otherwise pass the test, and the cases after it would neither
// run nor be named; and a case may print anything, GoogleTest's markers too (a test that relays a
// child program's output does).
//
//   qel_suite_run CASE... -- PROGRAM ARGUMENT...
//
// PROGRAM ARGUMENT... runs the cases (its --gtest_filter selects them); CASE... are their full names
// as --gtest_list_tests gives them (Suite.Case, Suite/0.Case/1). The program's output, its standard
// error joined to it, is passed on a line at a time as it comes. Each process writes GoogleTest's
// report of its run (--gtest_output=json) to a file of this process's that has no name, which
// GoogleTest writes only once every case of the run has ended. The test passes only when the
// reports say that every case ran and passed or skipped, and every process ended with status 0
// after writing its report; it is skipped (status 77, which cmake/GTestSuites.cmake gives CTest as
// the tests' SKIP_RETURN_CODE) when they say that every case skipped.
//
// When a process ends without its report (a crash, an abort, an exit), GoogleTest's lines, at the
// start of a line, tell how far it got: the case it started last is named "[ NOT ENDED ]" with
// the status, whatever the lines after it said, and the cases no process has started yet run in a
// new process of the same command, narrowed to them by a later --gtest_filter (GoogleTest takes
// the last); a case no process started is named "[ NOT RUN  ]". A test that CTest ends at its
// timeout ends with this process: scripts/failed-tests then names its cases from the command line
// and the output.

#include "GTestReport.h"
#include "platform/sys/ChildProcess.h"
#include "platform/sys/UnnamedFile.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

enum class Outcome { NotRun, Running, Passed, Failed, Skipped, NotEnded };

struct Case {
    std::string name;
    Outcome outcome = Outcome::NotRun;
};

// The cases of the test in the order listed, and any other case a report says was run. A case
// found stays where it is as others are added.
class Ledger {
public:
    explicit Ledger(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            add(name);
    }

    Case& add(std::string_view name)
    {
        auto [at, added] = m_index.try_emplace(std::string(name), m_cases.size());
        if (added)
            m_cases.push_back({ std::string(name) });
        return m_cases[at->second];
    }

    Case* find(std::string_view name)
    {
        auto at = m_index.find(std::string(name));
        return at == m_index.end() ? nullptr : &m_cases[at->second];
    }

    std::vector<std::string> notStarted() const
    {
        std::vector<std::string> names;
        for (const Case& c : m_cases)
            if (c.outcome == Outcome::NotRun)
                names.push_back(c.name);
        return names;
    }

    int count(Outcome outcome) const
    {
        int n = 0;
        for (const Case& c : m_cases)
            n += c.outcome == outcome;
        return n;
    }

    int size() const { return int(m_cases.size()); }

private:
    std::deque<Case> m_cases;
    std::unordered_map<std::string, size_t> m_index;
};

void say(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// LINE without its terminal colour codes (GTEST_COLOR=yes puts them around the markers).
std::string withoutColour(std::string line)
{
    size_t at;
    while ((at = line.find('\x1b')) != std::string::npos) {
        size_t end = line.find('m', at);
        line.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
    }
    return line;
}

// The case a line of GoogleTest's names after MARKER, at the start of LINE: "Suite.Case", then
// " (N ms)" or ", where GetParam() = ..." on a closing line. Empty when LINE does not start so.
std::string_view named(std::string_view line, std::string_view marker)
{
    if (!line.starts_with(marker))
        return {};
    std::string_view name = line.substr(marker.size());
    return name.substr(0, name.find_first_of(" ,"));
}

struct ProcessEnd {
    int status = 0;
    bool reported = false;
    bool startedAny = false;
    std::vector<Case*> unended;
};

// Runs COMMAND to its end, passing its output on, and notes in LEDGER what its report says each
// case did. Without a report, its lines tell which cases it started and how far each got.
ProcessEnd runProgram(std::vector<std::string> command, Ledger& ledger, platform::UnnamedFile& report)
{
    ProcessEnd end;
    std::string error;
    command.push_back("--gtest_output=json:" + report.path());
    if (!report.empty()) {
        say("qel_suite_run: cannot empty the file of GoogleTest's report");
        end.status = 127;
        return end;
    }
    auto program = platform::ChildProcess::start(command, {}, ".", "", error);
    if (!program) {
        say("qel_suite_run: " + error);
        end.status = 127;
        return end;
    }
    program->closeInput();
    // The cases the lines say this process started, in order; a line names only a case of the
    // ledger that no earlier process started (any other is a line a case printed).
    std::vector<Case*> started;
    std::string line;
    while (true) {
        // Why an hour: the reads only wait for the program's output or its end; CTest's timeout
        // ends a test that hangs.
        auto read = program->readLine(line, 3'600'000);
        if (read == platform::ChildProcess::Read::End)
            break;
        if (read != platform::ChildProcess::Read::Line)
            continue;
        say(line);
        if (!line.starts_with("[") && !line.starts_with("\x1b"))
            continue;
        if (line[0] == '\x1b')
            line = withoutColour(std::move(line));
        if (Case* c = ledger.find(named(line, "[ RUN      ] "))) {
            if (c->outcome == Outcome::NotRun) {
                c->outcome = Outcome::Running;
                started.push_back(c);
            } else if (std::find(started.begin(), started.end(), c) != started.end()) {
                std::erase(started, c);
                started.push_back(c);
            }
            continue;
        }
        // How a case started here ended, as far as the lines tell: the last of its closing lines.
        for (auto [marker, outcome] : { std::pair { "[       OK ] ", Outcome::Passed },
                 std::pair { "[  FAILED  ] ", Outcome::Failed }, std::pair { "[  SKIPPED ] ", Outcome::Skipped } }) {
            Case* c = ledger.find(named(line, marker));
            if (c && std::find(started.begin(), started.end(), c) != started.end())
                c->outcome = outcome;
        }
    }
    end.status = program->finish(3'600'000);
    end.startedAny = !started.empty();
    if (auto reported = readGTestReport(report.text())) {
        end.reported = true;
        for (Case* c : started)
            c->outcome = Outcome::NotRun;
        for (const ReportedCase& r : *reported) {
            Outcome outcome = r.verdict == Verdict::Passed ? Outcome::Passed
                : r.verdict == Verdict::Failed             ? Outcome::Failed
                : r.verdict == Verdict::Skipped            ? Outcome::Skipped
                                                           : Outcome::NotRun;
            if (outcome != Outcome::NotRun)
                ledger.add(r.name).outcome = outcome;
        }
        return end;
    }
    // The process ended before GoogleTest reported the run: in the case it started last, or after
    // it, whatever that case's lines said. A case the lines never closed did not end either.
    for (Case* c : started)
        if (c == started.back() || c->outcome == Outcome::Running) {
            c->outcome = Outcome::NotEnded;
            end.unended.push_back(c);
        }
    return end;
}

// The status CTest reads as a skipped test.
constexpr int skippedStatus = 77;

std::string describe(int status)
{
    std::string text = "status " + std::to_string(status);
    if (status > 128)
        text += " (signal " + std::to_string(status - 128) + ")";
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> names;
    std::vector<std::string> command;
    bool inCommand = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (!inCommand && arg == "--")
            inCommand = true;
        else
            (inCommand ? command : names).push_back(arg);
    }
    if (command.empty()) {
        std::fputs("usage: qel_suite_run CASE... -- PROGRAM ARGUMENT...\n", stderr);
        return 2;
    }
    // Each process's report, in a file of which nothing is left, whatever ends this process.
    platform::UnnamedFile report;
    if (!report.usable()) {
        std::perror("qel_suite_run: no file for GoogleTest's report");
        return 2;
    }

    Ledger ledger(names);
    std::vector<std::string> run = command;
    int badStatus = 0;
    bool unreported = false;
    bool restarted = false;
    while (true) {
        ProcessEnd end = runProgram(run, ledger, report);
        if (end.status != 0 && badStatus == 0)
            badStatus = end.status;
        if (end.reported)
            break;
        unreported = true;
        for (Case* c : end.unended)
            say("[ NOT ENDED ] " + c->name + " (the program ended with " + describe(end.status)
                + " in it or after it, before GoogleTest reported the run)");
        if (end.unended.empty())
            say("qel_suite_run: the program ended with " + describe(end.status)
                + " without GoogleTest's report of its run.");
        std::vector<std::string> left = ledger.notStarted();
        if (left.empty() || !end.startedAny)
            break;
        say("qel_suite_run: the program ended with " + describe(end.status) + " before " + std::to_string(left.size())
            + " of its cases started; they run in a new process.");
        std::string filter;
        for (const std::string& name : left)
            filter += (filter.empty() ? "--gtest_filter=" : ":") + name;
        run = command;
        run.push_back(filter);
        restarted = true;
    }

    int unended = ledger.count(Outcome::NotEnded);
    std::vector<std::string> notRun = ledger.notStarted();
    for (const std::string& name : notRun)
        say("[ NOT RUN  ] " + name);
    int skipped = ledger.count(Outcome::Skipped);
    int passed = ledger.count(Outcome::Passed) + skipped;
    if (restarted || unended || !notRun.empty())
        say("qel_suite_run: of " + std::to_string(ledger.size()) + (ledger.size() == 1 ? " case, " : " cases, ")
            + std::to_string(passed) + " passed or skipped, " + std::to_string(ledger.count(Outcome::Failed))
            + " failed, " + std::to_string(unended) + " did not end and " + std::to_string(notRun.size())
            + " did not run.");
    else if (badStatus != 0 && passed == ledger.size())
        say("qel_suite_run: every case passed or skipped, but the program ended with " + describe(badStatus) + ".");
    if (passed != ledger.size() || badStatus != 0 || unreported)
        return 1;
    return skipped > 0 && skipped == ledger.size() ? skippedStatus : 0;
}
