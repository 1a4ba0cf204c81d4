#include "tools/common/ToolExit.h"

#include "platform/sys/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

// Whether everything written to the stream reached it: flushed, and closed when `close` (a file
// system that reports a failed write only at the close does so then). `code` is the system's
// reason for a failure, 0 when it gave none.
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
        // A stream whose descriptor the tool was started without (">&-") fails only when written to.
        if (std::fclose(stream) != 0 && (failed || errno != EBADF)) {
            failed = true;
            if (code == 0)
                code = errno;
        }
    }
    // A pipe's reader that went away (SIGPIPE ignored): its reader's choice, not the tool's fault.
    return !failed || code == EPIPE;
}

} // namespace

void qelToolExit(int status)
{
    int code = 0;
    // Standard output is closed; standard error stays open, flushed only, so that what the
    // system's end still writes there (the sanitizers' reports in the test builds) reaches it.
    if (!streamReached(stdout, true, code)) {
        std::fprintf(stderr, "standard output: %s\n", platform::outputErrorText(platform::outputErrorOf(code)));
        if (status == 0)
            status = 1;
    }
    if (!streamReached(stderr, false, code) && status == 0)
        status = 1;
    std::exit(status);
}
