#include "platform/sys/Launch.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <poll.h>
#include <string_view>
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
    // The middle process's own status when it could not fork the program: no program's status
    // (those it reports are 1 .. 125).
    constexpr int middleForkFailed = 126;

    // Starts the program detached and tells how it went. The program is started by a middle
    // process, so it belongs to the system and no zombie is left behind whatever it does. A pipe
    // whose writing end closes on exec tells the outcome: the child writes its errno into it only
    // when it could not enter the folder or run the program.
    //
    // With watchMs above 0 the middle process watches the program that long before it ends: a
    // program that ends meanwhile with a status other than 0 failed, and the middle process ends
    // with that status (the desktop's opener gives up when no program takes the file, or the file
    // is not there). One still running then has done its work or is showing the file itself.
    int spawnDetached(const std::vector<std::string>& arguments, const std::string& folder, int watchMs = 0)
    {
        // Everything the children need is made before forking: between fork and exec only
        // async-signal-safe calls are allowed, and the program may have other threads (audio).
        std::vector<std::string> copies = arguments;
        std::vector<char*> argv;
        for (std::string& argument : copies)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const char* directory = folder.empty() ? nullptr : folder.c_str();

        int report[2];
        if (pipe2(report, O_CLOEXEC) != 0)
            return spawnNotStarted;
        pid_t child = fork();
        if (child < 0) {
            close(report[0]);
            close(report[1]);
            return spawnNotStarted;
        }
        if (child == 0) {
            close(report[0]);
            pid_t grandchild = fork();
            if (grandchild == 0) {
                if (!directory || chdir(directory) == 0)
                    execvp(argv[0], argv.data());
                int error = errno;
                ssize_t written = write(report[1], &error, sizeof error);
                (void)written;
                _exit(127);
            }
            if (grandchild < 0)
                _exit(middleForkFailed);
            close(report[1]);
            // Only async-signal-safe calls here: waitpid, and poll as the pause between looks.
            constexpr int step = 10;
            for (int waited = 0; waited < watchMs; waited += step) {
                int status = 0;
                pid_t done = waitpid(grandchild, &status, WNOHANG);
                if (done == grandchild) {
                    int code = WIFEXITED(status) ? WEXITSTATUS(status) : 125;
                    _exit(code == 0 ? 0 : code > 125 ? 125 : code);
                }
                if (done < 0 && errno != EINTR)
                    break;
                poll(nullptr, 0, step);
            }
            _exit(0);
        }
        close(report[1]);
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
        // The read ends when the program has replaced the child (nothing read) or the child has
        // written why it could not.
        int error = 0;
        ssize_t got;
        while ((got = read(report[0], &error, sizeof error)) < 0 && errno == EINTR) { }
        close(report[0]);
        if (!WIFEXITED(status) || WEXITSTATUS(status) == middleForkFailed || got != 0)
            return spawnNotStarted;
        return WEXITSTATUS(status);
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

DesktopOpen openDesktop(const std::string& name)
{
    if (name.empty())
        return DesktopOpen::Failed;
    std::string target = absoluteTarget(name);
    Recorder& r = recorder();
    {
        std::lock_guard guard(r.lock);
        if (r.on) {
            r.targets.push_back(target);
            appendLine(r.file, "open " + target);
            return r.desktopOpens;
        }
    }
    // Why this long: without a desktop's own opener, xdg-open looks through every program it
    // knows of before it gives up, which takes seconds (six seen on a busy machine); watched
    // that long, its refusal is told instead of counting as an opened page. The bound is there
    // because an opener may also keep running with the browser it started until that closes.
    constexpr int openerWatchMs = 15000;
    // xdg-open's status when a tool it needs (a program to show the target) is missing.
    constexpr int openerFoundNoTool = 3;
    int outcome = spawnDetached({ "xdg-open", target }, {}, openerWatchMs);
    if (outcome == spawnRunning)
        return DesktopOpen::Opened;
    return outcome == spawnNotStarted || outcome == openerFoundNoTool ? DesktopOpen::NoProgram : DesktopOpen::Failed;
}

bool openWithDesktop(const std::string& target)
{
    return openDesktop(target) == DesktopOpen::Opened;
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
