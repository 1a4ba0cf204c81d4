#include "platform/sys/ChildProcess.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <string_view>
#include <thread>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

    int64_t millisecondsNow()
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    int statusOf(int raw)
    {
        if (WIFEXITED(raw))
            return WEXITSTATUS(raw);
        if (WIFSIGNALED(raw))
            return 128 + WTERMSIG(raw);
        return -1;
    }

    // What the file-size limit's signal did as this program started (the default or ignored: an
    // exec keeps no handler). The program may ignore it for itself (EndSignals.h) while its
    // children, as those of a shell under `ulimit -f`, get it as the program found it.
    const struct sigaction inheritedFileSizeAction = [] {
        struct sigaction action = {};
        ::sigaction(SIGXFSZ, nullptr, &action);
        return action;
    }();

} // namespace

std::unique_ptr<ChildProcess> ChildProcess::start(const std::vector<std::string>& argv,
    const std::vector<std::pair<std::string, std::string>>& variables, const std::string& folder,
    const std::string& errorFile, std::string& error, int64_t fileSizeLimit)
{
    if (argv.empty()) {
        error = "no program";
        return nullptr;
    }
    // A child that ends while it is written to must not end this process. The child itself gets
    // back what this process had before, as any program started by it would: a program that a
    // pipe's reader leaves is ended by the signal unless its starter ignored it.
    static const auto inheritedPipeAction = std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    int toChild[2];
    int fromChild[2];
    if (::pipe2(toChild, O_CLOEXEC) != 0) {
        error = "no pipe";
        return nullptr;
    }
    if (::pipe2(fromChild, O_CLOEXEC) != 0) {
        ::close(toChild[0]);
        ::close(toChild[1]);
        error = "no pipe";
        return nullptr;
    }
    // Closed in the child by its exec (or its end): the start returns once the program runs.
    int started[2];
    if (::pipe2(started, O_CLOEXEC) != 0) {
        for (int fd : { toChild[0], toChild[1], fromChild[0], fromChild[1] })
            ::close(fd);
        error = "no pipe";
        return nullptr;
    }
    int errorFd = errorFile.empty() ? -1 : ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (!errorFile.empty() && errorFd < 0) {
        for (int fd : { toChild[0], toChild[1], fromChild[0], fromChild[1], started[0], started[1] })
            ::close(fd);
        error = "cannot write " + errorFile;
        return nullptr;
    }
    // Everything the child needs is made before the fork: after it the child only calls what is
    // safe there.
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // The environment too, this process's with the variables set over it: setting them in the
    // child could wait forever on a lock another thread of this process held at the fork.
    std::vector<std::string> settings;
    for (const auto& [name, value] : variables)
        settings.push_back(name + "=" + value);
    std::vector<char*> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string_view text(*entry);
        bool replaced = false;
        for (const auto& [name, value] : variables)
            replaced |= text.size() > name.size() && text.starts_with(name) && text[name.size()] == '=';
        if (!replaced)
            environment.push_back(*entry);
    }
    for (std::string& setting : settings)
        environment.push_back(setting.data());
    environment.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        ::dup2(errorFd >= 0 ? errorFd : fromChild[1], 2);
        std::signal(SIGPIPE, inheritedPipeAction);
        ::sigaction(SIGXFSZ, &inheritedFileSizeAction, nullptr);
        if (::chdir(folder.c_str()) != 0)
            ::_exit(127);
        if (fileSizeLimit > 0) {
            rlimit limit { rlim_t(fileSizeLimit), rlim_t(fileSizeLimit) };
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(127);
        }
        ::execve(args[0], args.data(), environment.data());
        ::_exit(127);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    if (errorFd >= 0)
        ::close(errorFd);
    ::close(started[1]);
    if (pid > 0) {
        char ignored;
        while (::read(started[0], &ignored, 1) < 0 && errno == EINTR) { }
    }
    ::close(started[0]);
    if (pid < 0) {
        ::close(toChild[1]);
        ::close(fromChild[0]);
        error = "cannot start " + argv[0];
        return nullptr;
    }
    std::unique_ptr<ChildProcess> child(new ChildProcess);
    child->m_pid = pid;
    child->m_input = toChild[1];
    child->m_output = fromChild[0];
    return child;
}

ChildProcess::~ChildProcess()
{
    if (m_pid > 0 && !m_reaped)
        finish(0);
    closeInput();
    if (m_output >= 0)
        ::close(m_output);
}

bool ChildProcess::writeLine(const std::string& line)
{
    if (m_input < 0)
        return false;
    std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(m_input, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

void ChildProcess::closeInput()
{
    if (m_input >= 0)
        ::close(m_input);
    m_input = -1;
}

ChildProcess::Read ChildProcess::readLine(std::string& line, int timeoutMs)
{
    int64_t deadline = millisecondsNow() + timeoutMs;
    while (true) {
        size_t end = m_buffered.find('\n');
        if (end != std::string::npos) {
            line = m_buffered.substr(0, end);
            m_buffered.erase(0, end + 1);
            return Read::Line;
        }
        if (m_outputEnded) {
            if (m_buffered.empty())
                return Read::End;
            line = std::move(m_buffered);
            m_buffered.clear();
            return Read::Line;
        }
        int64_t left = deadline - millisecondsNow();
        if (left <= 0)
            return Read::TimedOut;
        pollfd wanted { m_output, POLLIN, 0 };
        int ready = ::poll(&wanted, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        char chunk[4096];
        ssize_t n = ::read(m_output, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            m_outputEnded = true;
        else
            m_buffered.append(chunk, size_t(n));
    }
}

bool ChildProcess::terminate()
{
    if (m_pid <= 0 || m_reaped)
        return false;
    return ::kill(m_pid, SIGTERM) == 0;
}

bool ChildProcess::waitUntilCatchingTerminate(int timeoutMs)
{
    // Why 1 ms: the program's start-up sets its handlers within its first instructions; a poll
    // this often sends the signal close after them, at a small cost for the few tenths of a
    // second of a loaded machine's start.
    constexpr int pollMs = 1;
    int64_t deadline = millisecondsNow() + timeoutMs;
    std::string statusPath = "/proc/" + std::to_string(m_pid) + "/status";
    while (m_pid > 0 && !m_reaped && millisecondsNow() < deadline) {
        std::ifstream status(statusPath);
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("SigCgt:", 0) != 0)
                continue;
            // A mask of 64 signals in hexadecimal, signal n at bit n - 1.
            uint64_t caught = std::strtoull(line.c_str() + 7, nullptr, 16);
            if (caught & (uint64_t(1) << (SIGTERM - 1)))
                return true;
        }
        int raw = 0;
        if (::waitpid(m_pid, &raw, WNOHANG) == m_pid) {
            m_status = statusOf(raw);
            m_reaped = true;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
    return false;
}

bool ChildProcess::waitForEnd(int timeoutMs)
{
    if (m_reaped)
        return true;
    int64_t deadline = millisecondsNow() + timeoutMs;
    int raw = 0;
    while (true) {
        pid_t done = ::waitpid(m_pid, &raw, WNOHANG);
        if (done == m_pid) {
            m_status = statusOf(raw);
            m_reaped = true;
            return true;
        }
        if (done < 0 && errno != EINTR) {
            m_status = -1;
            m_reaped = true;
            return true;
        }
        if (millisecondsNow() >= deadline)
            return false;
        // Drains what it still writes, so that a full pipe does not hold it.
        std::string ignored;
        if (!m_outputEnded)
            readLine(ignored, 20);
        else
            ::usleep(2000);
    }
}

int ChildProcess::finish(int timeoutMs)
{
    if (m_reaped)
        return m_status;
    closeInput();
    if (!waitForEnd(timeoutMs)) {
        ::kill(m_pid, SIGKILL);
        m_killed = true;
        int raw = 0;
        while (::waitpid(m_pid, &raw, 0) < 0 && errno == EINTR) { }
        m_status = statusOf(raw);
        m_reaped = true;
    }
    return m_status;
}

} // namespace platform
