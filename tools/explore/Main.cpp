// velarim_explore: the program explores itself.
//
//   velarim_explore --program BIN --disk DIR --qelc BIN --screens-list FILE
//                   [--seed N] [--runs N] [--seconds N] [--jobs N] [--max-actions N]
//                   [--reply-timeout-ms N] [--shrink-replays N] [--shrink-seconds N]
//                   [--signal-percent N] [--signal-grace-ms N] [--input-end-percent N]
//                   [--trouble-percent N] [--compare-percent N] [--answer-percent N]
//                   [--second-copy-percent N] [--figure-percent N] [--search-percent N]
//                   [--quiz-percent N] [--out DIR] [--verbose]
//       runs the explorer (Explorer.h): status 0 only when no run failed; without --qelc and
//       --screens-list it counts no coverage
//   velarim_explore --program BIN --disk DIR --replay FOLDER [--qelc BIN] [--reply-timeout-ms N]
//                   [--signal-grace-ms N]
//       replays every FOLDER/*.script with the explorer's oracles, each followed by the quit
//       the explorer ends its runs with (or by SIGTERM, where its "# signal:" line says):
//       status 0 only when none fails
//
// With --qelc, runs start with saved quiz games in their user folders, and some with the intro
// on (StartingFiles.h); the user files of a run sent SIGTERM are read back with it. A share of
// runs (--signal-percent, 20 by default) is sent SIGTERM, which must end it within
// --signal-grace-ms (1000 by default); a share (--input-end-percent, 10) has its input end at a
// random moment; a share (--trouble-percent, 8) is played again in trouble; after a step, a run
// compares the state with it reached another way at that chance (--compare-percent, 60); a share
// (--answer-percent, 25) answers a dialog by its key and checks it against a click on its button;
// a share (--second-copy-percent, 8) is played with a second copy on the same user folder; a share
// (--figure-percent, 20) that reaches the database types a figure criterion in a new search. On
// the word search a run types, at that chance (--search-percent, 50), a query of the words of a
// page seen, and then acts on its results; a share of runs (--quiz-percent, 70) plays the quiz by
// what it says of each answer.
//
// A seed of "random" (the default) takes one from the system and prints it.

#include "platform/sys/ProgramExit.h"
#include "tools/explore/Explorer.h"
#include "tools/explore/StartingFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

const char usage[] =
    "Usage: velarim_explore --program BIN --disk DIR --qelc BIN --screens-list FILE\n"
    "                       [--seed N] [--runs N] [--seconds N] [--jobs N] [--max-actions N]\n"
    "                       [--reply-timeout-ms N] [--shrink-replays N] [--shrink-seconds N]\n"
    "                       [--signal-percent N] [--signal-grace-ms N] [--input-end-percent N]\n"
    "                       [--trouble-percent N] [--compare-percent N] [--answer-percent N]\n"
    "                       [--second-copy-percent N] [--figure-percent N] [--search-percent N]\n"
    "                       [--quiz-percent N] [--out DIR] [--verbose]\n"
    "       velarim_explore --program BIN --disk DIR --replay FOLDER [--qelc BIN]\n"
    "                       [--reply-timeout-ms N] [--signal-grace-ms N]\n"
    "Walks the program's screens at random, headless, from SEED (\"random\" by default, printed),\n"
    "and judges every run; with --replay, replays every FOLDER/*.script with the same judges.\n"
    "Status 0 only when no run failed.\n";

// A command line the tool does not take: what is wrong, then the usage, on standard error; the
// status of a usage error.
int refuse(const std::string& what)
{
    std::fprintf(stderr, "velarim_explore: %s\n", what.c_str());
    std::fputs(usage, stderr);
    return 2;
}

int replayFolder(const explore::ProgramPlace& place, const std::string& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".script")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    int failed = 0;
    for (const auto& file : files) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        // A header whose number does not read (a script edited by hand) fails that script alone.
        explore::ScriptCase script;
        try {
            script = explore::ScriptCase::parse(text.str());
        } catch (const std::logic_error&) {
            std::printf("%s: a header line's number does not read\n", file.filename().c_str());
            ++failed;
            continue;
        }
        explore::Fault fault = explore::judge(place, script);
        std::printf("%s: %s\n", file.filename().c_str(), fault.any() ? fault.signature().c_str() : "ok");
        failed += fault.any();
    }
    std::printf("replay: %zu scripts, %d failed\n", files.size(), failed);
    return failed == 0 ? 0 : 1;
}

// The tool's run; its status.
int run(int argc, char** argv)
{
    explore::ExploreOptions options;
    std::string qelc, screensList, replayFrom, seed = "random";
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                platform::exitProgram(refuse(word + " needs a value"));
            return argv[++i];
        };
        if (word == "--help" || word == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (word == "--program")
            options.place.program = value();
        else if (word == "--disk")
            options.place.disk = value();
        else if (word == "--qelc")
            qelc = value();
        else if (word == "--screens-list")
            screensList = value();
        else if (word == "--seed")
            seed = value();
        else if (word == "--runs")
            options.runs = std::stoi(value());
        else if (word == "--seconds")
            options.seconds = std::stoi(value());
        else if (word == "--jobs")
            options.jobs = std::max(1, std::stoi(value()));
        else if (word == "--reply-timeout-ms")
            options.place.replyTimeoutMs = std::stoi(value());
        else if (word == "--max-actions")
            options.maxActions = std::max(1, std::stoi(value()));
        else if (word == "--signal-percent")
            options.signalPercent = std::clamp(std::stoi(value()), 0, 100);
        else if (word == "--input-end-percent")
            options.inputEndPercent = std::clamp(std::stoi(value()), 0, 100);
        else if (word == "--trouble-percent")
            options.troublePercent = std::clamp(std::stoi(value()), 0, 100);
        else if (word == "--compare-percent")
            options.comparePercent = std::clamp(std::stoi(value()), 0, 100);
        else if (word == "--answer-percent")
            options.answerPercent = std::clamp(std::stoi(value()), 0, 100);
        else if (word == "--second-copy-percent")
            options.secondCopyPercent = std::clamp(std::stoi(value()), 0, 100);
        else if (word == "--figure-percent")
            options.figurePercent = std::clamp(std::stoi(value()), 0, 100);
        else if (word == "--search-percent")
            options.searchPercent = std::clamp(std::stoi(value()), 0, 100);
        else if (word == "--quiz-percent")
            options.quizPercent = std::clamp(std::stoi(value()), 0, 100);
        else if (word == "--signal-grace-ms")
            options.place.signalGraceMs = std::max(1, std::stoi(value()));
        else if (word == "--shrink-replays")
            options.shrinkReplays = std::stoi(value());
        else if (word == "--shrink-seconds")
            options.shrinkSeconds = std::stoi(value());
        else if (word == "--out")
            options.outFolder = value();
        else if (word == "--replay")
            replayFrom = value();
        else if (word == "--verbose")
            options.verbose = true;
        else
            return refuse("unknown option " + word);
    }
    if (options.place.program.empty() || options.place.disk.empty())
        return refuse("--program and --disk are needed");
    // Each run starts in a folder of its own.
    options.place.program = std::filesystem::absolute(options.place.program).string();
    options.place.disk = std::filesystem::absolute(options.place.disk).string();
    // The saved games and the intro's preferences, in the compiler's encoding.
    options.place.qelc = qelc.empty() ? qelc : std::filesystem::absolute(qelc).string();
    explore::StartingFiles startingFiles(qelc);
    options.place.savedGames = startingFiles.savedGames();
    options.place.introPreferences = startingFiles.introPreferences();
    options.knownTexts = startingFiles.resumeCodes();
    if (!replayFrom.empty())
        return replayFolder(options.place, replayFrom);
    if (seed.empty() || seed == "random")
        options.seed = std::random_device {}() % 1000000;
    else
        options.seed = std::stoull(seed);
    explore::ScreenUniverse universe;
    if (!qelc.empty() && !screensList.empty())
        universe = explore::readScreenUniverse(qelc, options.place.disk, screensList);
    explore::Explorer explorer(options, universe);
    return explorer.run() == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // An option's number that does not read (--seed x, --jobs 1e99) is a usage error.
    int status = 2;
    try {
        status = run(argc, argv);
    } catch (const std::logic_error&) {
        status = refuse("an option's value is not a number it takes");
    }
    platform::exitProgram(status);
}
