#pragma once

// The velarim program run headless inside the test, on the almanac's disk, with a user folder
// and a screens folder of its own (removed when the run goes): the test may give the program
// another application object, or hooks of its own, and look at the user files and pictures the
// run left. For the test programs that link the program's libraries (tests/app and below).

#include "app/AppHooks.h"
#include "app/Startup.h"
#include "framework/runtime/Environment.h"
#include "framework/runtime/EnvironmentServices.h"
#include "framework/runtime/MakerHooks.h"
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Puts back, when it goes (at an assertion too), what a run of the program leaves the process
// with that the next case of the process must not meet: the framework's own services and makers
// (an application object made without a disk would otherwise ask the program's cursors of a disk
// it has not got), and no quit flag (a run ended by a signal leaves it set, and the next
// environment would then take its own end for the system's and skip its fade).
struct FrameworkAsAtStart {
    FrameworkAsAtStart() = default;
    FrameworkAsAtStart(const FrameworkAsAtStart&) = delete;
    FrameworkAsAtStart& operator=(const FrameworkAsAtStart&) = delete;
    ~FrameworkAsAtStart()
    {
        qelResetServices();
        qelResetMakers();
        qelSetQuitFlag(0);
    }
};

struct HeadlessRun {
    HeadlessRun()
        : folder("velarim-run")
        , root(folder.path())
    {
        std::filesystem::create_directories(root / "user");
        std::filesystem::create_directories(root / "shots");
        ::setenv("VELARIM_USER_DIR", (root / "user").c_str(), 1);
    }
    ~HeadlessRun()
    {
        ::unsetenv("VELARIM_USER_DIR");
        // Set to a folder, the run's screenshots are kept there for a look.
        if (const char* keep = std::getenv("VELARIM_KEEP_SHOTS"))
            std::filesystem::copy(root / "shots", keep,
                std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);
    }
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // Plays SCRIPT with the program's services installed; CREATE, when given, makes the
    // application object; WORDS follow as the program's command line. The run's exit status, or
    // -1 when the options are refused. The framework's own services and makers are back once it
    // returns (playWith).
    int play(const std::string& script, void (*create)(const qelValue&) = nullptr,
        const std::vector<std::string>& words = {})
    {
        velarimNameProgram();
        velarimInstallServices();
        qelAppHooks hooks = velarimHooks();
        if (create)
            hooks.CreateApplication = create;
        return playWith(script, hooks, words);
    }

    // Plays SCRIPT with HOOKS as they are: the services are the test's to install. Once the run
    // ends, the framework is as the next case of the process expects it (FrameworkAsAtStart).
    int playWith(const std::string& script, const qelAppHooks& hooks, const std::vector<std::string>& words = {})
    {
        FrameworkAsAtStart after;
        std::ofstream(root / "input.script") << script;
        std::vector<std::string> args { "velarim", "--headless", "--disk", std::string(QEL_DISK_ROOT) + "/disk",
            "--script", (root / "input.script").string(), "--screens", (root / "shots").string() };
        args.insert(args.end(), words.begin(), words.end());
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        velarimOptions options;
        if (!velarimParseOptions(int(argv.size()), argv.data(), options))
            return -1;
        return velarimRun(options, hooks);
    }

    TempFolder folder;
    std::filesystem::path root;
};
