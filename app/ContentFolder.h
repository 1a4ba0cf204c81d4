#pragma once

// Where the program finds its content, and whether a folder can carry a start.
//
// The content folder holds the settings file (VL98.ini, after the application's short name) and
// the program's own resources (its cursors, cursors/102.cur and cursors/104.cur, which the start
// reads before anything else). The almanac's media may sit elsewhere (the settings' source
// disk): a missing disc is the program's to ask for, not the start-up's.
//
// It is looked for in order: the folder given with --disk; the folder named by VELARIM_DISK;
// the program's own folder when it holds the settings file; the build tree's disk (the program
// run from build/<tree>/bin finds build/<tree>/disk); the installed data folder, first as it lies
// beside the program's bin folder (an installation moved or installed under a staging folder),
// then where the installation's prefix puts it. The first two are taken as given, good or not:
// the user chose them, and a wrong choice must be reported, not passed over.

#include <string>
#include <vector>

// The places a search looks at, so that tests can give their own.
struct velarimContentPlaces {
    std::string given; // --disk, or empty
    std::string variable; // VELARIM_DISK, or empty
    std::string programFolder; // the folder of the program file
    std::string installedFolder; // $prefix/share/velarim/disk, fixed when the build was configured
};

struct velarimContentChoice {
    std::string folder; // empty when no place holds the settings file
    std::string how; // how it was found: "--disk", "VELARIM_DISK", "beside the program", ...
};

// The places of this process: the option, the environment, the program file's folder and the
// configured installation.
velarimContentPlaces velarimContentPlacesOfProcess(const std::string& given);

// The folder to run on. When no place holds the settings file the answer has no folder.
velarimContentChoice velarimFindContent(const velarimContentPlaces& places, const std::string& settingsFile);

// Every place a search looks at, in its order, for messages ("looked in ...").
std::vector<std::string> velarimContentCandidates(const velarimContentPlaces& places);

// What keeps the folder from carrying a start, in one sentence naming the folder and what is
// missing ("/x does not exist", "/x holds no VL98.ini", "/x lacks cursors/102.cur"); empty when
// the folder exists, can be read and holds the settings file and the program's cursors. Damaged
// files are not looked into: the program reports them as it reads them.
std::string velarimContentProblem(const std::string& folder, const std::string& settingsFile);
