#include "framework/runtime/Error.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/TextEncoding.h"
#include "framework/runtime/Value.h"
#include "platform/sys/MapGuard.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
qelErrorHook errorHook = qelDefaultErrorHook;
qelFatalHook fatalHook = qelDefaultFatalHook;

std::string& errorFile()
{
    static std::string* file = new std::string;
    return *file;
}

// The count of mapped files' missing pages when each living file error scope began, the
// innermost last (scopes end in the reverse order they begin), and the count already told: an
// outer scope does not tell the loss an inner one told.
std::vector<uint64_t>& missingPagesAtScopes()
{
    static auto* counts = new std::vector<uint64_t>;
    return *counts;
}
uint64_t toldMissingPages = 0;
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
    missingPagesAtScopes().push_back(platform::missingMappedPages());
    errorFile() = file;
}

qelFileErrorScope::~qelFileErrorScope()
{
    uint64_t atStart = missingPagesAtScopes().back();
    missingPagesAtScopes().pop_back();
    uint64_t missing = platform::missingMappedPages();
    if (missing > std::max(atStart, toldMissingPages)) {
        toldMissingPages = missing;
        qelError("Cannot read the file");
    }
    // A report of a report (the hook failing on the file) keeps the outer file named.
    errorFile() = m_outer;
}

void qelFileError(const char* message, const std::string& file)
{
    qelFileErrorScope scope(file);
    qelError(message);
}

const std::string& qelErrorFile()
{
    return errorFile();
}

void qelArgTypeError(const char* signature, int32_t argumentNumber)
{
    std::string text = "Bad type for argument " + std::to_string(argumentNumber) + " of " + signature + ".";
    qelError(qelStringValueN(text.data(), int32_t(text.size())));
}
