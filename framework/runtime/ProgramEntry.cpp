#include "framework/runtime/ProgramEntry.h"

#include "framework/runtime/Builtins.h"
#include "framework/runtime/CurrentEnvironment.h"
#include "framework/runtime/EnvironmentServices.h"
#include "framework/runtime/Error.h"
#include "framework/runtime/List.h"
#include "framework/runtime/Path.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "platform/sys/Cp1252.h"
#include "platform/sys/EndSignals.h"
#include "platform/sys/File.h"
#include "platform/sys/Folders.h"
#include "platform/sys/LocalTime.h"
#include "platform/sys/MemoryReuse.h"
#include "platform/sys/SingleInstance.h"
#include "platform/window/WindowSystem.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

const qelAppHooks* installedHooks = nullptr;
qelValue applicationTitle;
platform::WindowSystem* windowSystem = nullptr;
// The back end that a later copy's request raises; read on the single-instance listener thread.
std::atomic<platform::Backend*> raiseTarget = nullptr;
// Set while the run's end tears down the window layer: a later copy then finds nothing to raise.
std::atomic<bool> ending = false;

std::string entryTextOf(const qelValue& value)
{
    if (qelStringObject* string = qelStringOf(value))
        return std::string(string->chars(), size_t(string->length()));
    return {};
}

// The words of the command line as the list the application receives: the words joined with
// blanks and split again at every blank, so an empty line gives an empty list.
qelValue commandLineList(const std::vector<std::string>& words)
{
    std::string line;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i)
            line += ' ';
        line += words[i];
    }
    if (line.empty())
        return qelMakeList(4, 100, QEL_GENERAL_LIST);
    std::string cp1252 = platform::cp1252::fromUtf8(line);
    return qelTokenize(qelStringValueN(cp1252.data(), int32_t(cp1252.size())), " ");
}

} // namespace

const qelAppHooks* qelApplicationHooks()
{
    return installedHooks;
}

qelValue qelAppTitle()
{
    return applicationTitle;
}

platform::WindowSystem* qelWindowSystem()
{
    return windowSystem;
}

void qelSetWindowSystem(platform::WindowSystem* system)
{
    windowSystem = system;
}

void qelDebugOutput(const qelValue& text)
{
    std::string utf8 = platform::cp1252::toUtf8(entryTextOf(text));
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}

namespace {

int showBox(const qelValue& text, const std::string& caption, uint32_t type)
{
    if (!windowSystem) {
        qelDebugOutput(text);
        qelDebugOutput("\n");
        return 0;
    }
    return windowSystem->messageBox(entryTextOf(text), caption, type);
}

} // namespace

void qelMessageBox(const qelValue& text)
{
    showBox(text, entryTextOf(applicationTitle), platform::MB_OK);
}

void qelNoticeBox(const qelValue& text)
{
    showBox(text, entryTextOf(applicationTitle), platform::MB_OK | platform::MB_ICONEXCLAMATION | platform::MB_NOTICE);
}

int32_t qelConfirmBox(const qelValue& text)
{
    return showBox(text, entryTextOf(applicationTitle), platform::MB_OKCANCEL) == platform::IDOK ? 1 : 0;
}

int64_t qelCurrentTime()
{
    return platform::currentTimeSeconds();
}

qelValue qelDateTime(int64_t time)
{
    qelValue table = qelTable(9, 100, 75);
    qelTableObject* t = qelTableOf(table);
    auto parts = platform::localTime(time);
    if (!parts)
        return table;
    t->put("Seconds", parts->second);
    t->put("Minutes", parts->minute);
    t->put("Hours", parts->hour);
    t->put("Day", parts->day);
    t->put("Month", parts->month);
    t->put("Year", parts->year);
    t->put("Day of Week", parts->weekDay);
    t->put("Day of Year", parts->yearDay);
    t->put("Daylight Savings Time", parts->daylightSaving ? qelMakeBoolean(*parts->daylightSaving) : qelNil);
    return table;
}

namespace {

// Whether another program holds FILE so that no reader may open it (a whole-file lock taken for
// writing): the file may be whole, and the report must not call it damaged.
bool heldByAnotherProgram(const std::string& file)
{
    platform::FileError why = platform::FileError::None;
    platform::File::open(file, platform::FileOpenOptions {}, &why);
    return why == platform::FileError::SharingViolation;
}

// The report of a content file that cannot be read, for the user: in the program's language,
// naming the file (within the content folder when it lies there) and the content folder, with
// the framework's own message as its last line. A file another program holds is said to be in
// use, not damaged. cp1252.
std::string damagedFileReport(const std::string& message, const std::string& file)
{
    std::string folder = qelProgramFolderNow().utf8;
    std::string shown = file;
    if (!folder.empty() && file.size() > folder.size() + 1 && file.compare(0, folder.size(), folder) == 0
        && file[folder.size()] == '/')
        shown = file.substr(folder.size() + 1);
    std::string title = entryTextOf(applicationTitle);
    bool held = heldByAnotherProgram(file);
    std::string text = "O arquivo " + platform::cp1252::fromUtf8(shown)
        + (held ? " est\xE1 em uso por outro programa e n\xE3o p\xF4"
                  "de ser lido"
                : " est\xE1 danificado ou n\xE3o p\xF4"
                  "de ser lido")
        + ", e o " + title + " n\xE3o pode continuar.\n\n";
    if (!folder.empty())
        text += "Pasta do disco: " + platform::cp1252::fromUtf8(folder) + "\n\n";
    text += held ? "Feche o outro programa e abra o " + title + " de novo.\n\n(" + message + ")"
                 : "Copie de novo o disco do " + title + " ou use outra c\xF3pia dele.\n\n(" + message + ")";
    return text;
}

} // namespace

int qelEntryErrorHook(const qelValue& message)
{
    // A content file found damaged is told to the user in a box of the program's own, which names
    // it; the standard error names it too.
    if (const std::string& file = qelErrorFile(); !file.empty()) {
        std::string report = damagedFileReport(entryTextOf(message), file);
        std::string utf8 = platform::cp1252::toUtf8(report);
        std::fprintf(stderr, "%s\n", utf8.c_str());
        std::fflush(stderr);
        if (windowSystem)
            windowSystem->messageBox(report, entryTextOf(applicationTitle), platform::MB_OK | platform::MB_ICONHAND);
        return 1;
    }
    qelDebugOutput(message);
    qelDebugOutput("\n");
    if (windowSystem)
        windowSystem->messageBox(entryTextOf(message), "ERROR", platform::MB_OK);
    return 1;
}

void qelEntryFatalHook(int)
{
    // The failing call may sit inside the environment's own work, and its destructor may fail
    // again: the environment is deleted once, and a second call goes straight to the exit.
    static bool ending = false;
    if (!ending) {
        ending = true;
        // What a quit saves is saved first, as when the system asks the program to end: an error
        // of the program costs the user nothing kept. A failure within that saving comes back
        // here and goes straight to the exit.
        if (qelEnvironmentBase* environment = qelCurrentEnvironment())
            environment->saveForEnd();
        qelDeleteCurrentEnvironment();
    }
    std::fputs("\n[Exiting abnormally...]\n", stderr);
    std::fflush(nullptr);
    std::_Exit(255);
}

int qelMain(const qelEntryParams& params, const qelAppHooks& hooks)
{
    qelFatalHook previousFatal = qelSetFatalHook(&qelEntryFatalHook);
    qelErrorHook previousError = qelSetErrorHook(&qelEntryErrorHook);
    struct RestoreHooks {
        qelFatalHook fatal;
        qelErrorHook error;
        ~RestoreHooks()
        {
            qelSetErrorHook(error);
            qelSetFatalHook(fatal);
            installedHooks = nullptr;
        }
    } restore { previousFatal, previousError };
    installedHooks = &hooks;
    // From the entry on, a signal to end is the program's own quit, which saves what the quit
    // saves: one that comes before the application runs ends the entry with nothing to save. (A
    // start-up that took the signals before the entry keeps them, and the request it saw.)
    platform::EndSignals entrySignals({});
    platform::keepFreedMemoryForReuse();
    applicationTitle = hooks.appTitle ? hooks.appTitle() : qelEmptyString();

    // One copy per user folder and title; a later copy asks the running one to raise its window.
    // A run that shows no window (headless) stays out of it: scripted runs go on beside a user's
    // window and beside each other.
    std::unique_ptr<platform::SingleInstance> instance;
    if (params.singleCopy) {
        // The copy's lock lives in the user folder, so a run with a window makes the folder.
        platform::makeUserFolder();
        instance = std::make_unique<platform::SingleInstance>(
            platform::userFolder(), platform::cp1252::toUtf8(entryTextOf(applicationTitle)));
        bool first = instance->acquire([]() -> std::optional<bool> {
            // A copy still starting has no back end yet: it cannot tell whether its window will
            // show (the display may yet refuse it), and the later copy asks again.
            platform::Backend* backend = raiseTarget.load();
            if (backend)
                return backend->requestRaise();
            if (ending.load())
                return false;
            return std::nullopt;
        });
        if (!first)
            return 0;
    }
    if (platform::endRequested())
        return 0;

    std::unique_ptr<platform::Backend> backend = params.makeBackend ? params.makeBackend() : nullptr;
    // A back end given up for the end asked meanwhile (a script waited for on a pipe) ends the
    // entry as the request does, with nothing to save.
    if (!backend)
        return platform::endRequested() ? 0 : qelNoBackendExitStatus;
    raiseTarget = backend.get();
    auto system = std::make_unique<platform::WindowSystem>(std::move(backend));
    windowSystem = system.get();
    // From here a signal to end also wakes the window layer's waits.
    auto endSignals = std::make_unique<platform::EndSignals>([&system] { system->backend().wake(); });

    bool named = !params.programFolder.empty();
    qelSetProgramFolder(named ? params.programFolder : platform::programFolder(), named);

    // The display is true colour: there is no system palette to clear before the window opens.

    qelValue commandLine = commandLineList(params.words);
    if (hooks.CreateApplication && !platform::endRequested())
        hooks.CreateApplication(commandLine);

    applicationTitle = qelNil;
    qelForgetProgramFolder();
    qelDeleteCurrentEnvironment();
    // Nothing made over the window layer may outlive it: an entry run again in the same process
    // (a test's) would otherwise meet the movie player of a pump that is gone.
    qelServices().windowLayerEnding();
    // A scripted run whose script could not take it further ended as at a signal, with a status
    // of its own.
    int status = system->backend().endStatus();

    // The listener and the signals' watcher must stop before the back end they reach goes away.
    ending = true;
    raiseTarget = nullptr;
    instance.reset();
    endSignals.reset();
    windowSystem = nullptr;
    system.reset();
    ending = false;
    return status;
}
