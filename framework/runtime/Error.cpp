/*
 * Routes every framework error through two swappable process-wide hooks: the error hook gets a
 * string message and answers whether to end, and a nonzero answer passes -1 to the fatal hook. A
 * per-thread file name tells which file the error concerns. Each scope saves the outer name, sets
 * its own, and restores the outer one on destruction, first reporting lost mapped pages. File
 * errors and the event loop's page-loss reports run through such scopes.
 */
#include "framework/runtime/Error.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/TextEncoding.h"
#include "framework/runtime/Value.h"
#include "platform/sys/MapGuard.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
qelErrorHook errorHook = qelDefaultErrorHook;
qelFatalHook fatalHook = qelDefaultFatalHook;

// The file of the innermost scope of this thread: a scope on another thread is about another
// reading.
std::string& errorFile()
{
    // thread_local gives each thread its own chain of nested scopes.
    thread_local std::string file;
    return file;
}
} // namespace

qelErrorHook qelSetErrorHook(qelErrorHook hook)
{
    qelErrorHook previous = errorHook;
    errorHook = hook;
    return previous;
}

qelFatalHook qelSetFatalHook(qelFatalHook hook)
{
    qelFatalHook previous = fatalHook;
    fatalHook = hook;
    return previous;
}

int qelDefaultErrorHook(const qelValue& message)
{
    std::string text = qelToUtf8(qelCString(message));
    text += '\n';
    std::fputs(text.c_str(), stderr);
    return 1;
}

void qelDefaultFatalHook(int code)
{
    std::fputs("\n[Exiting abnormally...]\n", stderr);
    std::fflush(nullptr);
    std::_Exit(code);
}

void qelFatal(int code)
{
    if (fatalHook)
        fatalHook(code);
}

void qelError(const qelValue& message)
{
    // With no fatal hook either, qelFatal returns, so this returns too.
    if (!errorHook) {
        qelFatal(-1);
        return;
    }
    int endProgram;
    if (message.type() == QEL_STRING_TYPE)
        endProgram = errorHook(message);
    else
        endProgram = errorHook(qelValue("Bogus argument passed to qelError()"));
    if (endProgram)
        qelFatal(-1);
}

void qelError(const char* message)
{
    qelError(qelValue(message));
}

qelFileErrorScope::qelFileErrorScope(const std::string& file)
    : m_outer(errorFile())
{
    errorFile() = file;
}

qelFileErrorScope::~qelFileErrorScope()
{
    // Reported before restoring, so qelErrorFile() still names this scope's file while the hook
    // runs.
    if (platform::takeMissingPagesOf(errorFile()))
        qelError("Cannot read the file");
    // A report of a report (the hook failing on the file) keeps the outer file named.
    errorFile() = m_outer;
}

void qelFileError(const char* message, const std::string& file)
{
    qelFileErrorScope scope(file);
    qelError(message);
}

void qelTellMissingMappedPages()
{
    // Each file gets its own scope, so the hook sees that file named.
    for (const std::string& file : platform::takeFilesWithMissingPages())
        qelFileError("Cannot read the file", file);
}

const std::string& qelErrorFile()
{
    return errorFile();
}

void qelArgTypeError(const char* signature, int32_t argumentNumber)
{
    // For example, signature "f(a)" and 2 give "Bad type for argument 2 of f(a).".
    std::string text = "Bad type for argument " + std::to_string(argumentNumber) + " of " + signature + ".";
    qelError(qelStringValueN(text.data(), int32_t(text.size())));
}
