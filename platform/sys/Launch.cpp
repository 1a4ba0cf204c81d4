#include "platform/sys/Launch.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <poll.h>
#include <string_view>
#include <utility>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

    struct Recorder {
        std::mutex lock;
        bool on = false;
        DesktopOpen desktopOpens = DesktopOpen::Opened;
        bool programsStart = true;
        std::string file;
        std::vector<std::string> targets;
        std::vector<std::vector<std::string>> programs;
    };

    Recorder& recorder()
    {
        static Recorder instance;
        return instance;
    }

    void appendLine(const std::string& file, const std::string& line)
    {
        if (file.empty())
            return;
        if (FILE* f = std::fopen(file.c_str(), "ab")) {
            std::fprintf(f, "%s\n", line.c_str());
            std::fclose(f);
        }
    }

    std::string quoted(const std::string& argument)
    {
        std::string out = "\"";
        for (char c : argument) {
            if (c == '"' || c == '\\')
                out += '\\';
            out += c;
        }
        return out + "\"";
    }

    // How a detached start ended: the program runs (or ran and ended well), it could not be
    // started, or it ended, while watched, with this failing status.
    constexpr int spawnRunning = 0;
    constexpr int spawnNotStarted = -1;
    // The middle or watching process's own status when it could not fork: no program's status
    // (those it reports are 1 .. 125).
    constexpr int middleForkFailed = 126;

    // Where the middle process keeps the two pipes it writes to, once every other descriptor
    // above the standard three is closed.
    constexpr int reportSlot = 3;
    constexpr int toldSlot = 4;

    // The highest descriptor number the process may have plus one, for closing them one by one
    // where the system cannot close a range at once. Read before forking: getrlimit is not among
    // the calls allowed between fork and exec.
    int descriptorBound()
    {
        rlimit limit {};
        if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > (1u << 20))
            return 1 << 20;
        return int(limit.rlim_cur);
    }

    // Whether each signal was ignored as the program started; the others were at their default
    // (an exec keeps no handler). Noted before anything of the program runs, its static objects
    // included: the program later ignores some signals for itself (SIGXFSZ, EndSignals.h), the
    // libraries it loads ignore others (SIGPIPE), it catches the end signals, and the programs it
    // starts must get none of that.
    bool ignoredAtStart[NSIG] = {};

    [[gnu::constructor(101)]] void noteSignalsAtStart()
    {
        for (int signal = 1; signal < NSIG; ++signal) {
            struct sigaction action {};
            ignoredAtStart[signal] = sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
        }
    }

    // In the middle process, right after the fork: it becomes a process that holds nothing of the
    // program's but the standard input, output and error and the pipes it writes to, REPORT (and
    // TOLD, when not -1), moved to reportSlot and toldSlot, closed on exec. Every other
    // descriptor goes (the program's files and their locks, the single-instance socket, the
    // display's connection, whether or not they close on exec): the watcher lives on for seconds
    // after the program may have quit, and a process holding the user folder's locks then would
    // let a later start run as if the program still ran, or keep it from taking the folder. Every
    // signal is put back as the program found it at its start, ignored or at its default, with
    // none blocked, so that the program started (and what it starts in turn) gets them as it
    // would had the program's own starter started it: a signal the program ignores or catches
    // for itself, or one it was started ignoring and catches, would otherwise reach it ignored,
    // or at its default. Only async-signal-safe calls.
    void keepOnlyThePipes(int report, int told, int bound)
    {
        // The told pipe out of the report's slot first, so that moving the report does not close
        // it.
        if (told == reportSlot) {
            int moved = fcntl(told, F_DUPFD_CLOEXEC, toldSlot + 1);
            close(told);
            told = moved;
        }
        if (report != reportSlot) {
            dup3(report, reportSlot, O_CLOEXEC);
            close(report);
        }
        int first = reportSlot + 1;
        if (told >= 0) {
            if (told != toldSlot) {
                dup3(told, toldSlot, O_CLOEXEC);
                close(told);
            }
            first = toldSlot + 1;
        }
        bool closed = false;
#ifdef SYS_close_range
        closed = syscall(SYS_close_range, unsigned(first), ~0U, 0U) == 0;
#endif
        for (int fd = first; !closed && fd < bound; ++fd)
            close(fd);
        for (int signal = 1; signal < NSIG; ++signal) {
            if (signal == SIGKILL || signal == SIGSTOP)
                continue;
            struct sigaction action {};
            action.sa_handler = ignoredAtStart[signal] ? SIG_IGN : SIG_DFL;
            sigemptyset(&action.sa_mask);
            // Refused for the few signals the system keeps for itself, which stay as they are.
            sigaction(signal, &action, nullptr);
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
    }

    // Starts the program detached and tells how it went. The program is started by a middle
    // process, so it belongs to the system and no zombie is left behind whatever it does; the
    // middle process first lets go of every descriptor of the program's (keepOnlyThePipes), so
    // neither it, nor a watcher, nor the program started holds any. A pipe whose writing end
    // closes on exec tells the outcome: the child writes its errno into it only when it could not
    // enter the folder or run the program.
    //
    // With watchMs above 0 the program is watched that long: one that ends meanwhile with a
    // status other than 0 failed (the desktop's opener gives up when no program takes the file,
    // or the file is not there); one still running then has done its work or is showing the file
    // itself. Without `verdict` the middle process watches, ends with that status and the caller
    // waits for it. With `verdict` the caller does not wait: the middle process leaves the watch
    // to a process of its own and ends at once, and the watcher writes the status as one byte
    // into a pipe whose reading end `verdict` receives. The watcher holds nothing of the
    // program's but that pipe, however long it watches.
    int spawnDetached(const std::vector<std::string>& arguments, const std::string& folder, int watchMs = 0,
        int* verdict = nullptr)
    {
        // Everything the children need is made before forking: between fork and exec only
        // async-signal-safe calls are allowed, and the program may have other threads (audio).
        std::vector<std::string> copies = arguments;
        std::vector<char*> argv;
        for (std::string& argument : copies)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const char* directory = folder.empty() ? nullptr : folder.c_str();
        const int bound = descriptorBound();

        int report[2];
        if (pipe2(report, O_CLOEXEC) != 0)
            return spawnNotStarted;
        int told[2] = { -1, -1 };
        if (verdict && pipe2(told, O_CLOEXEC) != 0) {
            close(report[0]);
            close(report[1]);
            return spawnNotStarted;
        }
        auto closeTold = [&] {
            if (told[0] >= 0) {
                close(told[0]);
                close(told[1]);
            }
        };
        pid_t child = fork();
        if (child < 0) {
            close(report[0]);
            close(report[1]);
            closeTold();
            return spawnNotStarted;
        }
        if (child == 0) {
            close(report[0]);
            if (told[0] >= 0)
                close(told[0]);
            keepOnlyThePipes(report[1], told[1], bound);
            report[1] = reportSlot;
            if (told[1] >= 0) {
                told[1] = toldSlot;
                pid_t watcher = fork();
                if (watcher != 0)
                    _exit(watcher < 0 ? middleForkFailed : 0);
            }
            pid_t grandchild = fork();
            if (grandchild == 0) {
                if (!directory || chdir(directory) == 0)
                    execvp(argv[0], argv.data());
                int error = errno;
                ssize_t written = write(report[1], &error, sizeof error);
                (void)written;
                _exit(127);
            }
            int code = 0;
            if (grandchild < 0)
                code = middleForkFailed;
            close(report[1]);
            // Only async-signal-safe calls here: waitpid, write, and poll as the pause between
            // looks.
            constexpr int step = 10;
            for (int waited = 0; grandchild > 0 && waited < watchMs; waited += step) {
                int status = 0;
                pid_t done = waitpid(grandchild, &status, WNOHANG);
                if (done == grandchild) {
                    code = WIFEXITED(status) ? WEXITSTATUS(status) : 125;
                    code = code > 125 ? 125 : code;
                    break;
                }
                if (done < 0 && errno != EINTR)
                    break;
                poll(nullptr, 0, step);
            }
            if (told[1] >= 0) {
                unsigned char byte = static_cast<unsigned char>(code);
                ssize_t written = write(told[1], &byte, 1);
                (void)written;
            }
            _exit(code);
        }
        close(report[1]);
        if (told[1] >= 0)
            close(told[1]);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
        // The read ends when the program has replaced the child (nothing read) or the child has
        // written why it could not.
        int error = 0;
        ssize_t got;
        while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) { }
        close(report[0]);
        if (!WIFEXITED(status) || WEXITSTATUS(status) == middleForkFailed || got != 0) {
            if (told[0] >= 0)
                close(told[0]);
            return spawnNotStarted;
        }
        if (verdict)
            *verdict = told[0];
        return WEXITSTATUS(status);
    }

    // xdg-open's status when a tool it needs (a program to show the target) is missing.
    constexpr int openerFoundNoTool = 3;

    // The verdict of an opener that ended, or was watched to its bound, with this outcome.
    DesktopOpen verdictOf(int outcome)
    {
        if (outcome == spawnRunning)
            return DesktopOpen::Opened;
        return outcome == spawnNotStarted || outcome == openerFoundNoTool || outcome == middleForkFailed
            ? DesktopOpen::NoProgram
            : DesktopOpen::Failed;
    }

    // While recording: the target recorded, and what the desktop's opener answers; else nothing.
    std::optional<DesktopOpen> recordedOpen(const std::string& target)
    {
        Recorder& r = recorder();
        std::lock_guard guard(r.lock);
        if (!r.on)
            return std::nullopt;
        r.targets.push_back(target);
        appendLine(r.file, "open " + target);
        return r.desktopOpens;
    }

    // Appends the bytes percent-encoded, keeping the unreserved characters (and "/" when asked).
    void appendEncoded(std::string& out, const std::string& text, bool keepSlash)
    {
        static const char hex[] = "0123456789ABCDEF";
        for (char c : text) {
            // ASCII letters and digits by their codes: the locale's classes could take in more.
            bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            if (letterOrDigit || c == '-' || c == '.' || c == '_' || c == '~' || (keepSlash && c == '/')) {
                out += c;
                continue;
            }
            out += '%';
            unsigned char byte = static_cast<unsigned char>(c);
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        }
    }

} // namespace

std::string absoluteTarget(const std::string& target)
{
    if (target.empty() || target[0] == '/')
        return target;
    // An address keeps its scheme ("http:", "file:", "mailto:"): a letter, then letters, digits,
    // "+", "-" or ".", then a colon.
    size_t colon = target.find(':');
    if (colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(target[0]))) {
        bool scheme = true;
        for (size_t i = 0; i < colon && scheme; ++i) {
            unsigned char c = static_cast<unsigned char>(target[i]);
            scheme = std::isalnum(c) || c == '+' || c == '-' || c == '.';
        }
        if (scheme)
            return target;
    }
    char* folder = getcwd(nullptr, 0);
    if (!folder)
        return target;
    std::string absolute = folder;
    std::free(folder);
    if (absolute.empty() || absolute.back() != '/')
        absolute += '/';
    size_t start = target.starts_with("./") ? 2 : 0;
    return absolute + target.substr(start);
}

std::string fileAddress(const std::string& path, const std::string& fragment)
{
    if (path.empty())
        return {};
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        absolute = path;
    std::string address = "file://";
    appendEncoded(address, absolute.lexically_normal().string(), true);
    if (!fragment.empty()) {
        address += '#';
        appendEncoded(address, fragment, false);
    }
    return address;
}

DesktopOpening::DesktopOpening(DesktopOpen known)
    : m_verdict(known)
{
}

DesktopOpening::DesktopOpening(int verdictPipe)
    : m_pipe(verdictPipe)
{
}

DesktopOpening::DesktopOpening(DesktopOpening&& other) noexcept
    : m_pipe(std::exchange(other.m_pipe, -1))
    , m_verdict(other.m_verdict)
{
}

DesktopOpening& DesktopOpening::operator=(DesktopOpening&& other) noexcept
{
    if (this != &other) {
        if (m_pipe >= 0)
            close(m_pipe);
        m_pipe = std::exchange(other.m_pipe, -1);
        m_verdict = other.m_verdict;
    }
    return *this;
}

DesktopOpening::~DesktopOpening()
{
    // The watcher, should it still write, meets a closed pipe and ends: nothing waits for it.
    if (m_pipe >= 0)
        close(m_pipe);
}

std::optional<DesktopOpen> DesktopOpening::verdict()
{
    if (m_verdict || m_pipe < 0)
        return m_verdict;
    pollfd look { m_pipe, POLLIN, 0 };
    if (poll(&look, 1, 0) <= 0)
        return std::nullopt;
    unsigned char byte = 0;
    ssize_t got;
    while ((got = read(m_pipe, &byte, 1)) < 0 && errno == EINTR) { }
    if (got < 0 && errno == EAGAIN)
        return std::nullopt;
    close(m_pipe);
    m_pipe = -1;
    // A watcher that ended without a word (killed) said nothing against the target.
    m_verdict = got == 1 ? verdictOf(byte) : DesktopOpen::Opened;
    return m_verdict;
}

DesktopOpening openDesktop(const std::string& name)
{
    if (name.empty())
        return DesktopOpening(DesktopOpen::Failed);
    std::string target = absoluteTarget(name);
    if (std::optional<DesktopOpen> recorded = recordedOpen(target))
        return DesktopOpening(*recorded);
    // Why this long: without a desktop's own opener, xdg-open looks through every program it
    // knows of before it gives up, which takes seconds (six seen on a busy machine); watched
    // that long, its refusal is told instead of counting as an opened page. The bound is there
    // because an opener may also keep running with the browser it started until that closes.
    // The program does not wait for it: the watch is a process of its own.
    constexpr int openerWatchMs = 15000;
    int verdictPipe = -1;
    int outcome = spawnDetached({ "xdg-open", target }, {}, openerWatchMs, &verdictPipe);
    if (outcome != spawnRunning)
        return DesktopOpening(verdictOf(outcome));
    return DesktopOpening(verdictPipe);
}

bool openWithDesktop(const std::string& name)
{
    if (name.empty())
        return false;
    std::string target = absoluteTarget(name);
    if (std::optional<DesktopOpen> recorded = recordedOpen(target))
        return *recorded == DesktopOpen::Opened;
    // The opener ends at once when it cannot open the target (a file that is not there, an
    // address no program takes, on a desktop with its own opener); watched that long, its
    // refusal is reported instead of counting as opened, and the caller waits no longer.
    constexpr int openerWatchMs = 1500;
    return spawnDetached({ "xdg-open", target }, {}, openerWatchMs) == spawnRunning;
}

bool startProgram(const std::vector<std::string>& arguments, const std::string& folder)
{
    if (arguments.empty() || arguments[0].empty())
        return false;
    Recorder& r = recorder();
    {
        std::lock_guard guard(r.lock);
        if (r.on) {
            r.programs.push_back(arguments);
            std::string line = "start";
            for (const std::string& argument : arguments)
                line += " " + quoted(argument);
            appendLine(r.file, line);
            return r.programsStart;
        }
    }
    return spawnDetached(arguments, folder) == spawnRunning;
}

bool runToEnd(const std::vector<std::string>& arguments)
{
    if (arguments.empty() || arguments[0].empty())
        return false;
    // Made before forking: between fork and exec only async-signal-safe calls are allowed.
    std::vector<std::string> copies = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string preferredBrowser()
{
    const char* value = std::getenv("BROWSER");
    if (!value)
        return {};
    std::string first(value);
    first = first.substr(0, first.find(':'));
    return first.substr(0, first.find(' '));
}

void recordLaunches(const std::string& recordFile)
{
    Recorder& r = recorder();
    std::lock_guard guard(r.lock);
    r.on = true;
    r.desktopOpens = DesktopOpen::Opened;
    if (const char* answer = std::getenv("QEL_DESKTOP_OPENS")) {
        std::string_view given(answer);
        r.desktopOpens = given == "no-program" ? DesktopOpen::NoProgram
            : given == "failed"                ? DesktopOpen::Failed
                                               : DesktopOpen::Opened;
    }
    r.programsStart = true;
    r.file = recordFile;
    r.targets.clear();
    r.programs.clear();
}

void stopRecordingLaunches()
{
    Recorder& r = recorder();
    std::lock_guard guard(r.lock);
    r.on = false;
    r.file.clear();
}

bool recordingLaunches()
{
    Recorder& r = recorder();
    std::lock_guard guard(r.lock);
    return r.on;
}

void answerRecordedLaunches(bool desktopOpens, bool programsStart)
{
    Recorder& r = recorder();
    std::lock_guard guard(r.lock);
    r.desktopOpens = desktopOpens ? DesktopOpen::Opened : DesktopOpen::Failed;
    r.programsStart = programsStart;
}

void answerRecordedDesktopOpens(DesktopOpen answer)
{
    Recorder& r = recorder();
    std::lock_guard guard(r.lock);
    r.desktopOpens = answer;
}

std::vector<std::string> recordedLaunches()
{
    Recorder& r = recorder();
    std::lock_guard guard(r.lock);
    return r.targets;
}

std::vector<std::vector<std::string>> recordedPrograms()
{
    Recorder& r = recorder();
    std::lock_guard guard(r.lock);
    return r.programs;
}

} // namespace platform
