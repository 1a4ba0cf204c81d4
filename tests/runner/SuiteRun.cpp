// qel_suite_run: the command of every CTest test of a GoogleTest program (cmake/GTestSuites.cmake
// writes them). It runs the test's cases and judges the test by what each case did, not by the
// program's exit status alone: a case that exits the program with status 0 would otherwise pass
// the test, and the cases after it would neither run nor be named.
//
//   qel_suite_run CASE... -- PROGRAM ARGUMENT...
//
// PROGRAM ARGUMENT... runs the cases (its --gtest_filter selects them); CASE... are their full names
// as --gtest_list_tests gives them (Suite.Case, Suite/0.Case/1). The program's output, its standard
// error joined to it, is passed on a line at a time as it comes. The test passes only when every
// case ran and passed or skipped, and every process ended with status 0. When the program ends
// before a case it started does (a crash, an abort, an exit), that case is named "[ NOT ENDED ]"
// with the status, and the cases no process has started yet run in a new process of the same
// command, narrowed to them by a later --gtest_filter (GoogleTest takes the last); a case no
// process started is named "[ NOT RUN  ]". A test that CTest ends at its timeout ends with this
// process: scripts/failed-tests then names its cases from the command line and the output.

#include "platform/sys/ChildProcess.h"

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

// The cases of the test in the order listed, and any other case a program said it ran. A case
// found stays where it is as others are added.
class Ledger {
public:
    explicit Ledger(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            find(name);
    }

    Case& find(std::string_view name)
    {
        auto [at, added] = m_index.try_emplace(std::string(name), m_cases.size());
        if (added)
            m_cases.push_back({ std::string(name) });
        return m_cases[at->second];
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

// What follows MARKER in LINE, empty when it is not there. Anywhere in the line: a case that
// printed text without a line break has GoogleTest's next marker on the end of that text.
std::string_view after(std::string_view line, std::string_view marker)
{
    size_t at = line.find(marker);
    return at == std::string_view::npos ? std::string_view() : line.substr(at + marker.size());
}

// Whether TEXT, what follows a marker, names the case NAME as its closing line does: the name,
// then " (N ms)" or ", where GetParam() = ...". GoogleTest's summary names the case bare.
bool closes(std::string_view text, const std::string& name)
{
    return text.size() > name.size() && text.starts_with(name)
        && (text[name.size()] == ' ' || text[name.size()] == ',');
}

struct ProcessEnd {
    int status = 0;
    Case* unended = nullptr;
    bool startedAny = false;
};

// Runs COMMAND to its end, passing its output on and noting in LEDGER each case it starts and ends.
ProcessEnd runProgram(const std::vector<std::string>& command, Ledger& ledger)
{
    ProcessEnd end;
    std::string error;
    auto program = platform::ChildProcess::start(command, {}, ".", "", error);
    if (!program) {
        say("qel_suite_run: " + error);
        end.status = 127;
        return end;
    }
    program->closeInput();
    Case* running = nullptr;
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
        if (line.find("[ ") == std::string::npos)
            continue;
        if (line.find('\x1b') != std::string::npos)
            line = withoutColour(std::move(line));
        if (std::string_view name = after(line, "[ RUN      ] "); !name.empty()) {
            running = &ledger.find(name);
            end.startedAny |= running->outcome == Outcome::NotRun;
            running->outcome = Outcome::Running;
            continue;
        }
        if (!running)
            continue;
        if (closes(after(line, "[       OK ] "), running->name))
            running->outcome = Outcome::Passed;
        else if (closes(after(line, "[  FAILED  ] "), running->name))
            running->outcome = Outcome::Failed;
        else if (closes(after(line, "[  SKIPPED ] "), running->name))
            running->outcome = Outcome::Skipped;
        if (running->outcome != Outcome::Running)
            running = nullptr;
    }
    end.status = program->finish(3'600'000);
    if (running) {
        running->outcome = Outcome::NotEnded;
        end.unended = running;
    }
    return end;
}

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

    Ledger ledger(names);
    std::vector<std::string> run = command;
    int badStatus = 0;
    bool restarted = false;
    while (true) {
        ProcessEnd end = runProgram(run, ledger);
        if (end.status != 0 && badStatus == 0)
            badStatus = end.status;
        if (end.unended)
            say("[ NOT ENDED ] " + end.unended->name + " (the program ended with " + describe(end.status)
                + " while it ran)");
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
    int passed = ledger.count(Outcome::Passed) + ledger.count(Outcome::Skipped);
    if (restarted || unended || !notRun.empty())
        say("qel_suite_run: of " + std::to_string(ledger.size()) + (ledger.size() == 1 ? " case, " : " cases, ")
            + std::to_string(passed) + " passed or skipped, " + std::to_string(ledger.count(Outcome::Failed))
            + " failed, " + std::to_string(unended) + " did not end and " + std::to_string(notRun.size())
            + " did not run.");
    else if (badStatus != 0 && passed == ledger.size())
        say("qel_suite_run: every case passed or skipped, but the program ended with " + describe(badStatus) + ".");
    return passed == ledger.size() && badStatus == 0 ? 0 : 1;
}
