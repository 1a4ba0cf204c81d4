// Feeds fuzzed bytes to the readers of the user's files, each as the program calls it, in a user
// folder of the harness's own. Byte 0 picks the file (the agenda, the four databases' saved
// searches, the marks, the tours, the saved games, the preferences); the rest is the file. No
// reader may report an error or end the program: the file either reads (and stays as it was) or
// is set aside whole as its damaged copy.

#include "ScratchFolder.h"
#include "app/atlas/database/SavedSearches.h"
#include "app/personal/AgendaFile.h"
#include "app/personal/SavedGames.h"
#include "app/reference/TourFile.h"
#include "app/shell/MarkList.h"
#include "app/shell/Preferences.h"
#include "framework/runtime/Environment.h"
#include "framework/runtime/Error.h"
#include "framework/runtime/Path.h"
#include "framework/runtime/StringObject.h"
#include "platform/sys/Folders.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

int abortOnError(const qelValue&)
{
    std::abort();
}

void abortOnFatal(int)
{
    std::abort();
}

// "Países", "Estados", "Região", "Bloco econômico" (cp1252).
const char* const databases[] = { "Pa\xEDses", "Estados", "Regi\xE3o", "Bloco econ\xF4mico" };

struct UserFile {
    std::string name;
    std::string aside;
    std::function<void()> read;
};

std::vector<UserFile> userFiles()
{
    std::vector<UserFile> files = {
        { "Agenda.DTT", "Agenda.BAD", [] { readAgendaFile(); } },
        { "MARKLIST.DTT", "MARKLIST.BAD",
            [] {
                releaseMarkList();
                getMarkList();
            } },
        { "RotPesq.DTT", "RotPesq.BAD", [] { readTours(); } },
        { "Jogo.DTT", "JOGO.BAD", [] { readSavedGames(); } },
        { "PREFS.DAT", "PREFS.BAD", [] { loadPreferences(); } },
    };
    for (const char* database : databases) {
        qelValue name(database);
        files.push_back(
            { qelCString(qelFileNamePart(savedSearchPath(name))), qelCString(savedSearchAsideName(name)), [database] {
                 releaseSavedSearches();
                 loadSavedSearches(qelValue(database));
             } });
    }
    return files;
}

std::string bytesOf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static qelEnvironment* environment = nullptr;
    static std::filesystem::path user;
    static std::vector<UserFile> files;
    if (!environment) {
        user = fuzz::scratchFolder("qel_user_files_fuzz");
        setenv(platform::userFolderVariable().c_str(), user.c_str(), 1);
        environment = new qelEnvironment;
        environment->makeCurrent();
        qelSetErrorHook(abortOnError);
        qelSetFatalHook(abortOnFatal);
        files = userFiles();
    }
    if (size == 0)
        return 0;
    const UserFile& file = files[data[0] % files.size()];
    std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::filesystem::path path = user / file.name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    file.read();
    // Read, and kept as it was; or damaged, and set aside whole.
    std::filesystem::path aside = user / file.aside;
    if (std::filesystem::exists(path) ? bytesOf(path) != bytes : bytesOf(aside) != bytes)
        std::abort();
    std::filesystem::remove(path);
    std::filesystem::remove(aside);
    return 0;
}
