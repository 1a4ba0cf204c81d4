/*
 * Finds the content folder and tells whether it can carry a start. velarimContentPlacesOfProcess
 * gathers the --disk value, the DISK environment variable, the program file's folder and the
 * configured installed folder. velarimFindContent returns the first two as they are, without
 * looking into them. Failing those, it returns the first searched place that holds the settings
 * file. velarimContentCandidates lists those same searched places for messages, and
 * velarimContentProblem names the first thing that keeps a chosen folder from carrying a start.
 */
#include "app/ContentFolder.h"

#include "platform/sys/Folders.h"
#include "platform/sys/ProgramName.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The cursors the start loads before anything else: the hand over controls and the key.
constexpr const char* requiredResources[] = { "cursors/102.cur", "cursors/104.cur" };

// Where an installation puts the content, relative to its prefix.
constexpr const char* installedDataFolder = "share/velarim/disk";

std::string clean(const fs::path& path)
{
    // Normalises the path, then drops trailing slashes but never a lone root:
    // "/opt/v/bin/../disk/" becomes "/opt/v/disk", and "/" stays "/".
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

bool holds(const std::string& folder, const std::string& file)
{
    std::error_code error;
    // The error_code overload makes a folder that cannot be examined count as not holding the file
    // instead of throwing; an empty folder never holds anything.
    return !folder.empty() && fs::is_regular_file(fs::path(folder) / file, error);
}

bool readable(const fs::path& file)
{
    // True only when the file can be opened for reading; its contents are not looked at.
    return bool(std::ifstream(file, std::ios::binary));
}

// The places after the two the user names, in order, each with how it was found.
std::vector<velarimContentChoice> searchedPlaces(const velarimContentPlaces& places)
{
    std::vector<velarimContentChoice> found;
    auto add = [&](const fs::path& folder, const char* how) {
        // Places are compared after cleaning, so a folder reached a second way is dropped and
        // keeps the label it was first found with.
        for (const velarimContentChoice& place : found) {
            if (place.folder == clean(folder))
                return;
        }
        found.push_back({ clean(folder), how });
    };
    if (!places.programFolder.empty()) {
        fs::path program(places.programFolder);
        add(program, "beside the program");
        // build/<tree>/bin/velarim runs on build/<tree>/disk; <prefix>/bin/velarim on the data
        // folder of its own prefix, wherever the installation was put.
        if (program.filename() == "bin") {
            add(program.parent_path() / "disk", "the build tree's disk");
            add(program.parent_path() / installedDataFolder, "the installed data folder");
        }
    }
    if (!places.installedFolder.empty())
        add(places.installedFolder, "the installed data folder");
    return found;
}

} // namespace

velarimContentPlaces velarimContentPlacesOfProcess(const std::string& given)
{
    velarimContentPlaces places;
    places.given = given;
    // The variable's name comes from programVariable("DISK"); when it is unset, variable stays
    // empty.
    if (const char* variable = std::getenv(platform::programVariable("DISK").c_str()))
        places.variable = variable;
    places.programFolder = platform::programFolder();
    // VELARIM_INSTALLED_DISK is a macro, so this place is fixed when the program is built.
    places.installedFolder = VELARIM_INSTALLED_DISK;
    return places;
}

velarimContentChoice velarimFindContent(const velarimContentPlaces& places, const std::string& settingsFile)
{
    // A user-chosen folder is returned even if it lacks the settings file, so that
    // velarimContentProblem can report it instead of the search passing it over.
    if (!places.given.empty())
        return { places.given, "--disk" };
    if (!places.variable.empty())
        return { places.variable, platform::programVariable("DISK") };
    for (const velarimContentChoice& place : searchedPlaces(places)) {
        if (holds(place.folder, settingsFile))
            return place;
    }
    // An empty folder tells the caller that no searched place holds the settings file.
    return {};
}

std::vector<std::string> velarimContentCandidates(const velarimContentPlaces& places)
{
    std::vector<std::string> candidates;
    for (const velarimContentChoice& place : searchedPlaces(places))
        candidates.push_back(place.folder);
    return candidates;
}

std::string velarimContentProblem(const std::string& folder, const std::string& settingsFile)
{
    std::error_code error;
    fs::file_status status = fs::status(folder, error);
    if (!fs::exists(status))
        return folder + " does not exist";
    if (!fs::is_directory(status))
        return folder + " is not a folder";
    // The listing is opened only to learn whether the folder can be read; its error text goes into
    // the message.
    fs::directory_iterator listing(folder, error);
    if (error)
        return folder + " cannot be read (" + error.message() + ")";
    fs::path root(folder);
    if (!holds(folder, settingsFile))
        return folder + " holds no " + settingsFile + " (the content's settings file)";
    if (!readable(root / settingsFile))
        return (root / settingsFile).string() + " cannot be read";
    std::string missing;
    // Each cursor that is absent or cannot be opened is added to the list, so with both missing
    // the message ends "cursors/102.cur, cursors/104.cur".
    for (const char* resource : requiredResources) {
        if (!holds(folder, resource) || !readable(root / resource))
            missing += std::string(missing.empty() ? "" : ", ") + resource;
    }
    if (!missing.empty())
        return folder + " lacks the program's cursors: " + missing;
    // An empty answer means every check passed; the checks stop at the first failing stage, so
    // only one problem is ever named.
    return {};
}
