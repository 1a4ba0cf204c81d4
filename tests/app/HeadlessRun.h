#pragma once

// The velarim program run headless inside the test, on the almanac's disk, with a user folder
// and a screens folder of its own (removed when the run goes): the test may give the program
// another application object, and look at the user files and pictures the run left.

#include "app/AppHooks.h"
#include "app/Startup.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

struct HeadlessRun {
    HeadlessRun()
    {
        root = std::filesystem::temp_directory_path() / ("velarim-run-" + std::to_string(std::random_device {}()));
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
        std::filesystem::remove_all(root);
    }
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // Plays SCRIPT; CREATE, when given, makes the application object; WORDS follow as the
    // program's command line. The run's exit status, or -1 when the options are refused.
    int play(const std::string& script, void (*create)(const qelValue&) = nullptr,
        const std::vector<std::string>& words = {})
    {
        std::ofstream(root / "input.script") << script;
        velarimNameProgram();
        velarimInstallServices();
        qelAppHooks hooks = velarimHooks();
        if (create)
            hooks.CreateApplication = create;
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

    std::filesystem::path root;
};
