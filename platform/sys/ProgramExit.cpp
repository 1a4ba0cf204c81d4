#include "platform/sys/ProgramExit.h"

#include "platform/sys/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

    bool inputGiven = true;

    // Runs before the static objects are made (the lowest priority number a program may use), so
    // that no file they or main open takes a standard descriptor's number.
    [[gnu::constructor(101)]] void openClosedStandardDescriptors()
    {
        for (int fd = 0; fd <= 2; ++fd) {
            if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
                continue;
            // Opened read only: /dev/null takes the lowest free number, which is this one.
            int opened = ::open("/dev/null", O_RDONLY);
            if (opened >= 0 && opened != fd) {
                ::dup2(opened, fd);
                ::close(opened);
            }
            if (fd == 0)
                inputGiven = false;
        }
    }

    // Whether everything written to the stream reached it: flushed, and closed when `close` (a
    // file system that reports a failed write only at the close does so then). `code` is the
    // system's reason for a failure, 0 when it gave none.
    bool streamReached(std::FILE* stream, bool close, int& code)
    {
        bool failed = std::ferror(stream) != 0;
        errno = 0;
        // A flush after a failed write tries the kept bytes again, and so gives the reason anew.
        if (std::fflush(stream) != 0)
            failed = true;
        code = errno;
        if (close) {
            errno = 0;
            if (std::fclose(stream) != 0) {
                failed = true;
                if (code == 0)
                    code = errno;
            }
        }
        // A pipe's reader that went away (SIGPIPE ignored): its reader's choice, not the program's
        // fault.
        return !failed || code == EPIPE;
    }

} // namespace

bool standardInputGiven()
{
    return inputGiven;
}

void exitProgram(int status)
{
    int code = 0;
    // Standard output is closed; standard error stays open, flushed only, so that what the
    // system's end still writes there (the sanitizers' reports in the test builds) reaches it.
    if (!streamReached(stdout, true, code)) {
        std::fprintf(stderr, "standard output: %s\n", outputErrorText(outputErrorOf(code)));
        if (status == 0)
            status = 1;
    }
    if (!streamReached(stderr, false, code) && status == 0)
        status = 1;
    std::exit(status);
}

} // namespace platform
