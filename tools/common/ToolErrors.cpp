#include "tools/common/ToolErrors.h"

#include "framework/runtime/Error.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/TextEncoding.h"
#include "platform/sys/ProgramExit.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void (*cleanUpBeforeExit)() = nullptr;

int printFrameworkError(const qelValue& message)
{
    std::string text = qelToUtf8(qelCString(message));
    if (const std::string& file = qelErrorFile(); !file.empty())
        text = qelToolDamageReport(file, text);
    std::fprintf(stderr, "%s\n", text.c_str());
    return 1; // end the tool through the fatal hook
}

[[noreturn]] void exitWithError(int)
{
    // The scratch files go with their folder at the exit (platform/sys/TemporaryFiles.h).
    if (cleanUpBeforeExit)
        cleanUpBeforeExit();
    platform::exitProgram(1);
}

} // namespace

void qelToolInstallErrorHooks(void (*cleanUp)())
{
    cleanUpBeforeExit = cleanUp;
    qelSetErrorHook(printFrameworkError);
    qelSetFatalHook(exitWithError);
}

void qelToolFail(const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    exitWithError(1);
}

void qelToolUsage(const char* usage)
{
    std::fputs(usage, stderr);
    platform::exitProgram(2);
}

void qelToolHelp(const char* usage)
{
    std::fputs(usage, stdout);
    platform::exitProgram(0);
}

bool qelToolHelpAsked(int argc, char** argv)
{
    return argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
}

std::string qelToolDamageReport(const std::string& path, const std::string& reason)
{
    return path + ": damaged: " + reason;
}
