#pragma once

#include <cstdint>
#include <string>

class qelValue;

// Errors of the framework go through two process-wide hooks.
//
// The error hook receives the message (a string value) and answers nonzero to end the program,
// 0 to let the caller go on with its neutral result. The fatal hook receives -1 and ends the
// process when it does not return. Both start as the defaults below; start-up replaces the error
// hook with one that also shows a message box, and tests install a hook that records and returns.

using qelErrorHook = int (*)(const qelValue& message);
using qelFatalHook = void (*)(int code);

// Install a hook and return the previous one. A null error hook sends every error straight to
// the fatal hook; with no fatal hook either, qelError simply returns.
qelErrorHook qelSetErrorHook(qelErrorHook hook);
qelFatalHook qelSetFatalHook(qelFatalHook hook);

// Writes the message to stderr (as UTF-8) and asks for the end of the program.
int qelDefaultErrorHook(const qelValue& message);
// Writes "\n[Exiting abnormally...]\n" to stderr and ends the process.
[[noreturn]] void qelDefaultFatalHook(int code);

// Reports a failure. A message that is not a string value reaches the hook as
// "Bogus argument passed to qelError()". Never throws.
void qelError(const qelValue& message);
void qelError(const char* message);

// Reports a failure about one file, found damaged or unreadable: the hooks receive the message
// as qelError gives it, and while they run qelErrorFile() names the file (UTF-8), so that the
// report can say which file it is.
void qelFileError(const char* message, const std::string& file);
// The file of the error being reported; empty for errors about no file.
const std::string& qelErrorFile();

// While one lives, every error reported is about the file it names (UTF-8): a reader wraps the
// reading and decoding of a file in one, and whatever fails inside (a short read, a bad picture
// header, a value that does not decode) reaches the hooks with qelErrorFile() naming that file.
// Scopes nest; the innermost file is the one named. Each thread has its own scopes. A mapped file
// that lost pages (cut short, or its drive failing: platform/sys/MapGuard.h) did not read: a
// scope about that file reports "Cannot read the file" when it ends, unless an inner one told it
// already. A scope about another file never reports that loss: qelTellMissingMappedPages does.
class qelFileErrorScope {
public:
    explicit qelFileErrorScope(const std::string& file);
    ~qelFileErrorScope();
    qelFileErrorScope(const qelFileErrorScope&) = delete;
    qelFileErrorScope& operator=(const qelFileErrorScope&) = delete;

private:
    std::string m_outer;
};

// Reports each mapped file that lost pages since it was last told of (on any thread, in a scope
// about another file or in none) as qelFileError does, "Cannot read the file" about that file.
// The event loop calls it at every turn.
void qelTellMissingMappedPages();

// "Bad type for argument " + argumentNumber + " of " + signature + "."
void qelArgTypeError(const char* signature, int32_t argumentNumber);

// Calls the fatal hook, if any, with the code (the allocator uses it when memory is refused).
void qelFatal(int code);
