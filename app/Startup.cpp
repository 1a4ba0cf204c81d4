#include "app/Startup.h"

#include "app/AppHooks.h"
#include "app/ContentFolder.h"
#include "app/HookTable.h"
#include "framework/display/Sound.h"
#include "framework/runtime/StringObject.h"
#include "framework/ui/ControlListing.h"
#include "platform/print/Spooler.h"
#include "platform/sys/Cp1252.h"
#include "platform/sys/EndSignals.h"
#include "platform/sys/Folders.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Launch.h"
#include "platform/sys/ProgramExit.h"
#include "platform/sys/ProgramName.h"
#include "platform/sys/Random.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/Script.h"
#include "platform/window/SdlBackend.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

// ---- The program's name --------------------------------------------------------------------

const velarimProgram velarimAlmanac { "velarim", "[options] [Agenda]", "", "", "Agenda" };

void velarimNameProgram(const velarimProgram& program)
{
    platform::setProgramName(program.name);
}

// ---- Options -------------------------------------------------------------------------------

namespace {

std::string hookText(qelValue (*hook)())
{
    qelValue value = hook ? hook() : qelNil;
    return value.isString() ? platform::cp1252::toUtf8(qelCString(value)) : std::string();
}

// The settings file the content folder holds: VL98.ini after the application's short name.
std::string settingsFileOf(const qelAppHooks& hooks)
{
    return hookText(hooks.appShortName) + ".ini";
}

// The usage line and the options, on standard output for --help, on standard error after a
// wrong command line.
void printUsage(std::FILE* out, const velarimProgram& program, const std::string& settings)
{
    std::fprintf(out,
        "Usage: %s %s\n"
        "%s"
        "\n"
        "Options:\n"
        "%s"
        "  --headless      run without a display (virtual clock, nothing shown)\n"
        "  --disk DIR      run an installation on the content folder DIR: %s and the\n"
        "                  registry file are read from DIR, and DIR is the source disk\n"
        "  --script FILE   the input script of a headless run; '-' reads it a line at a\n"
        "                  time from standard input as the run needs the next action,\n"
        "                  each asked for on standard output (tests/explore drives it)\n"
        "  --screens DIR   where the script's shot lines write their pictures, and each\n"
        "                  message box its own (box-1.png..., its text in boxes.txt);\n"
        "                  without it a headless run writes no pictures and no lists\n"
        "  --version       the program's name and version\n"
        "  -h, --help      this text\n",
        program.name, program.synopsis, program.about, program.ownOptions, settings.c_str());
}

void printHelp(const velarimProgram& program, const qelAppHooks& hooks, velarimContent content)
{
    std::string name = platform::programName();
    std::string settings = settingsFileOf(hooks);
    printUsage(stdout, program, settings);
    std::printf("\n"
                "A second start while the program runs brings its window to the front.\n"
                "Exit status: 0 when the program ends normally (a quit, or SIGTERM, SIGINT,\n"
                "SIGHUP or the display gone, which end it without asking and save what a quit\n"
                "saves, from its first instant on); 1 when what it printed could not be written\n"
                "to standard output, or a message to standard error; 2 for a wrong command\n"
                "line, no display (or one without true colour), or a content folder that\n"
                "cannot carry a start; 3 when a headless run waits for input its script does\n"
                "not give; 255 when a content file is found damaged.\n"
                "\n"
                "Environment:\n");
    if (content == velarimContent::Found)
        std::printf("  %-17s the content folder, when --disk gives none\n", platform::programVariable("DISK").c_str());
    std::printf("  %-17s the folder for the user's files (preferences, marks, agenda);\n"
                "                    without it $XDG_DATA_HOME/%s, or ~/.local/share/%s\n"
                "  %-17s folders for the drive letters that settings and content name,\n"
                "                    for example D=/media/cdrom;E=/srv/velarim\n",
        platform::userFolderVariable().c_str(), name.c_str(), name.c_str(),
        platform::programVariable("DRIVES").c_str());
    if (content == velarimContent::Found) {
        velarimContentPlaces places = velarimContentPlacesOfProcess("");
        std::printf("\n"
                    "Content:\n"
                    "  The content folder holds %s and the program's cursors. Without --disk or\n"
                    "  %s it is the program's own folder when that holds %s, else the\n"
                    "  build tree's disk (bin/../disk), else the installed data folder\n"
                    "  (bin/../share/%s/disk, then %s).\n",
            settings.c_str(), platform::programVariable("DISK").c_str(), settings.c_str(), name.c_str(),
            places.installedFolder.c_str());
    }
    std::printf("\nThe user's files are kept in %s\n", platform::userFolder().c_str());
}

// Where this run would find its content, as the help text ends.
void printContentChoice(const velarimContentChoice& choice, const velarimContentPlaces& places,
    const std::string& settings)
{
    if (!choice.folder.empty()) {
        std::printf("The content folder is %s (%s)\n", choice.folder.c_str(), choice.how.c_str());
        return;
    }
    std::printf("No content folder found: none of these holds %s:\n", settings.c_str());
    for (const std::string& folder : velarimContentCandidates(places))
        std::printf("  %s\n", folder.c_str());
}

// A content folder that cannot carry a start: the reason on standard error, and in a box when
// the run has a display.
void reportContentProblem(const std::string& problem, const std::string& settings, const velarimOptions& options,
    const qelAppHooks& hooks)
{
    std::string text = "Cannot start: " + problem + ".\nThe content folder holds " + settings
        + " and the program's cursors (cursors/102.cur, cursors/104.cur). Give it with --disk DIR or "
        + platform::programVariable("DISK") + "; " + platform::programName() + " --help says where it is looked for.";
    std::fprintf(stderr, "%s: %s\n", platform::programName().c_str(), text.c_str());
    // A signal to end closes the box (the start took the signals), and the start ends as it
    // would once the box is read.
    if (!options.headless)
        platform::SdlBackend::showErrorBox(hookText(hooks.appTitle), text);
}

// Whether `given` is the program's word in some letter case.
bool isProgramWord(const std::string& given, const char* word)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (!word || given.size() != std::strlen(word))
        return false;
    for (size_t i = 0; i < given.size(); ++i)
        if (lower(given[i]) != lower(word[i]))
            return false;
    return true;
}

} // namespace

bool velarimParseOptions(int argc, char** argv, velarimOptions& options, const velarimProgram& program)
{
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        auto valueOf = [&](std::string& target) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s: %s needs a value\n", platform::programName().c_str(), word.c_str());
                return false;
            }
            target = argv[++i];
            return true;
        };
        if (word == "--headless")
            options.headless = true;
        else if (word == "--help" || word == "-h")
            options.help = true;
        else if (word == "--version")
            options.version = true;
        else if (word == "--script" || word == "--screens" || word == "--disk") {
            if (!valueOf(word == "--script" ? options.script : word == "--screens" ? options.screens : options.disk))
                return false;
        } else if (word.size() > 1 && word[0] == '-') {
            // The application's own words ("Agenda") never start with a dash: this is a
            // mistyped option, which must not start the program as if it were not there.
            std::fprintf(stderr, "%s: unknown option %s\n", platform::programName().c_str(), word.c_str());
            return false;
        } else if (isProgramWord(word, program.word)) {
            // The one word the program takes (the almanac's: the agenda on its own), in any
            // letter case, as a desktop whose file names ignore case would have passed it. The
            // application reads it as the program writes it.
            options.words.push_back(program.word);
        } else {
            // Any other word is a mistake too: starting the whole program without a word would
            // hide it.
            std::string only
                = program.word ? " (the only word the program takes is " + std::string(program.word) + ")" : "";
            std::fprintf(
                stderr, "%s: unknown option %s%s\n", platform::programName().c_str(), word.c_str(), only.c_str());
            return false;
        }
    }
    if (!options.script.empty() && !options.headless) {
        std::fprintf(stderr, "%s: --script needs --headless\n", platform::programName().c_str());
        return false;
    }
    // A headless run takes all its input from the script: without one it would wait for input
    // that never comes, for ever.
    if (options.headless && options.script.empty() && !options.help && !options.version) {
        std::fprintf(stderr, "%s: --headless needs --script\n", platform::programName().c_str());
        return false;
    }
    return true;
}

// ---- The window back end -------------------------------------------------------------------

namespace {

// What the screen on top offers, for a script fed a line at a time.
platform::ScreenOffer screenOffer()
{
    qelControlListing listing = qelListActiveControls();
    platform::ScreenOffer offer { listing.form, listing.formClass, listing.dialog, listing.left, listing.top,
        listing.width, listing.height, {} };
    for (const qelListedControl& control : listing.controls)
        offer.areas.push_back({ control.kind, control.name, control.left, control.top, control.width, control.height });
    return offer;
}

// What waits for an answer on the screen, for the reason a headless run that stops gives: the
// quit's question, or a dialog by its name; nothing when a screen is on top.
std::string waitingOnScreen()
{
    qelControlListing listing = qelListActiveControls();
    if (!listing.dialog)
        return {};
    std::string name = "the dialog " + platform::cp1252::toUtf8(listing.form);
    // The almanac asks it when its window is closed or Sair is chosen (VelarimApp::onQuit).
    if (listing.formClass == "QuitDlg")
        return "the quit's question (" + name + ")";
    return name;
}

} // namespace

std::unique_ptr<platform::Backend> velarimMakeBackend(const velarimOptions& options)
{
    // The program prints on the machine's printers; a headless run reaches a print scheduler
    // only when VELARIM_PRINT_SERVER names one (its socket, or host:port), so scripted runs and
    // tests never print on the machine's printers by accident.
    if (!options.headless)
        platform::print::setSpoolerAddress(std::string());
    else if (const char* server = std::getenv("VELARIM_PRINT_SERVER"); server && *server)
        platform::print::setSpoolerAddress(std::string(server));
    else
        platform::print::setSpoolerAddress(std::nullopt);
    if (!options.headless) {
        // Each copy of the program draws numbers of its own (the quiz's resume codes among them):
        // started alike, two copies on one user folder would offer the same codes. A headless run
        // keeps the generator's first seed, so that a script played again draws what it drew
        // before (a test's pictures, the explorer's states compared run with run).
        platform::randomSeed(platform::processOwnSeed());
        std::string error;
        auto backend = platform::SdlBackend::create(&error);
        if (!backend)
            std::fprintf(stderr, "%s: cannot open the display: %s\n", platform::programName().c_str(), error.c_str());
        return backend;
    }
    // What the run is given to read and write must be there before it starts: a run that found
    // out at its first shot, or waited on a standard input that was closed, would end as one
    // whose script went wrong.
    std::error_code noFolder;
    if (!options.screens.empty() && !std::filesystem::is_directory(options.screens, noFolder)) {
        std::fprintf(stderr, "%s: the screens folder %s is not there\n", platform::programName().c_str(),
            options.screens.c_str());
        return nullptr;
    }
    if (options.script == "-" && !platform::standardInputGiven()) {
        std::fprintf(stderr,
            "%s: --script - reads the script from standard input, which the program was started without\n",
            platform::programName().c_str());
        return nullptr;
    }
    // The run writes only into the screens folder it was given; without one it writes nothing.
    auto beside = [&](const char* file) { return options.screens.empty() ? std::string() : options.screens + "/" + file; };
    platform::HeadlessBackend::Options headlessOptions;
    headlessOptions.screensFolder = options.screens;
    headlessOptions.boxShots = !options.screens.empty();
    // What the program puts on the clipboard is listed beside the shots too.
    headlessOptions.clipboardFile = beside("clipboard.txt");
    // And the texts of its message boxes, whose pictures are box-1.png and on.
    headlessOptions.boxesFile = beside("boxes.txt");
    // A headless run never starts a browser: what it would open is listed beside the shots.
    platform::recordLaunches(beside("launches.txt"));
    // The sounds it starts are listed there as well.
    qelRecordSoundsTo(beside("sounds.txt"));
    auto backend = std::make_unique<platform::HeadlessBackend>(headlessOptions);
    backend->setWaitingNamer(waitingOnScreen);
    if (options.script == "-") {
        backend->setScriptFeed(stdin, stdout);
        backend->setOfferLister(screenOffer);
    } else if (!options.script.empty()) {
        // Scripts are a few hundred lines; the bound keeps a wrong file from filling memory.
        auto text = platform::readSmallFile(options.script, 16 * 1024 * 1024);
        // A script on a pipe may be waited for until the end is asked for: the run ends then.
        if (!text && platform::endRequested())
            return nullptr;
        if (!text) {
            std::fprintf(
                stderr, "%s: cannot read the script %s\n", platform::programName().c_str(), options.script.c_str());
            return nullptr;
        }
        auto parsed = platform::Script::parse(*text);
        if (auto* error = std::get_if<platform::ScriptError>(&parsed)) {
            std::fprintf(stderr, "%s: %s:%d: %s\n", platform::programName().c_str(), options.script.c_str(),
                error->line, error->message.c_str());
            return nullptr;
        }
        backend->setScript(std::get<platform::Script>(parsed));
    }
    return backend;
}

// ---- Services ----------------------------------------------------------------------------
// The runtime installs its own resource makers when an environment is made; every hook a layer
// fills for the layers below it is a row of the hook table (HookTable.h).

void velarimInstallServices()
{
    for (const velarimHookRow& row : velarimHookTable())
        row.fill();
}

// ---- The run -------------------------------------------------------------------------------

int velarimRun(const velarimOptions& options, const qelAppHooks& hooks)
{
    qelEntryParams params;
    params.programFolder = options.disk;
    params.words = options.words;
    params.makeBackend = [&options] { return velarimMakeBackend(options); };
    params.singleCopy = !options.headless;
    return qelMain(params, hooks);
}

int velarimStart(int argc, char** argv, const qelAppHooks& hooks, velarimContent content, const velarimProgram& program)
{
    // A signal to end is the program's own quit from the first instruction on: one that comes
    // before the application runs ends the start with status 0, nothing being there to save yet.
    platform::EndSignals ending({});
    velarimNameProgram(program);
    velarimOptions options;
    if (!velarimParseOptions(argc, argv, options, program)) {
        printUsage(stderr, program, settingsFileOf(hooks));
        return velarimUsageExitStatus;
    }
    if (options.version) {
        std::printf("%s %s\n", hookText(hooks.appTitle).c_str(), hookText(hooks.appVersion).c_str());
        return 0;
    }
    std::string settings = settingsFileOf(hooks);
    velarimContentPlaces places = velarimContentPlacesOfProcess(options.disk);
    velarimContentChoice choice;
    if (content == velarimContent::Found)
        choice = velarimFindContent(places, settings);
    if (options.help) {
        printHelp(program, hooks, content);
        if (content == velarimContent::Found)
            printContentChoice(choice, places, settings);
        return 0;
    }
    if (content == velarimContent::Found) {
        // Checked before any window, resource or user file: a wrong folder gets one message.
        std::string problem;
        if (choice.folder.empty()) {
            std::string looked;
            for (const std::string& folder : velarimContentCandidates(places))
                looked += (looked.empty() ? "" : ", ") + folder;
            problem = "no content folder found (none of " + looked + " holds " + settings + ")";
        } else {
            problem = velarimContentProblem(choice.folder, settings);
        }
        if (!problem.empty()) {
            reportContentProblem(problem, settings, options, hooks);
            return velarimContentExitStatus;
        }
        options.disk = choice.folder;
    }
    // Without a desktop session a window would open nowhere: the start ends here, before the
    // single-copy lock is taken or anything is read.
    if (!options.headless && !platform::SdlBackend::sessionAvailable()) {
        std::fprintf(stderr, "%s: no display: set DISPLAY (X11) or WAYLAND_DISPLAY, or use --headless\n",
            platform::programName().c_str());
        return velarimNoDisplayExitStatus;
    }
    if (platform::endRequested())
        return 0;
    velarimInstallServices();
    return velarimRun(options, hooks);
}
