// The user's files in a user folder of any path the system takes: long (around the 255 and 259
// bytes of older systems and well past them, through nested folders) or named in bytes that are
// not UTF-8. Runs of the program type an appointment, mark an entry and save a search there; each
// file is written whole and reads back: the agenda in a later run, which adds to it, and every
// file through the file layer as the program's readers open it.

#include "framework/runtime/Archive.h"
#include "framework/runtime/FileStream.h"
#include "framework/runtime/StringObject.h"
#include "platform/sys/SystemPath.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/FileText.h"
#include "tests/support/NestedFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using qel::test::fileText;
using qel::test::shellQuoted;

// The agenda alone on 5 May 1998, its day view: TEXT typed in the row at Y.
std::string userFolderAppointment(int y, const std::string& text)
{
    return "date 1998-05-05 10:00\nwait 1500\nclick 336 104\nwait 1500\nclick 400 " + std::to_string(y) + "\ntext \""
        + text + "\"\nkey Enter\nwait 100\n";
}

// The entry "Brasil" from the word search, then "Marcar" from the menu bar's marks menu; the
// quit, confirmed, saves the preferences.
const char* const userFolderMark = R"(wait 1500
click 100 452
wait 300
click 200 73
text "exceto"
key Enter
wait 100
click 500 247
wait 100
click 280 420
wait 100
click 150 110
wait 100
click 500 117
wait 1500
click 476 28
wait 300
click 550 58
wait 300
close
wait 100
key Enter
)";

// A country search of the South American countries saved as "Minha Pesquisa", then the quit.
const char* const userFolderSearch = R"(wait 1500
click 116 224
wait 1500
click 180 175
wait 500
click 386 365
wait 500
dblclick 140 192
wait 600
click 490 180
wait 600
dblclick 490 249
wait 600
click 250 420
answer 1
wait 300
key Escape
wait 1000
close
wait 100
key Enter
)";

// The program run headless on the almanac's disk with the user folder USER, the script and the
// words; its exit status, what it said on the error output in *said.
int runWithUserFolder(const fs::path& work, const std::string& user, const std::string& script,
    const std::string& words, std::string* said)
{
    fs::create_directories(work / "shots");
    std::ofstream(work / "input.script") << script;
    fs::path err = work / "stderr.txt";
    // Why 120 s: a run of a few screens takes seconds even under the sanitizers; one that takes
    // this long has hung.
    std::string command = "VELARIM_USER_DIR=" + shellQuoted(user)
        + " LSAN_OPTIONS=suppressions=" + shellQuoted(std::string(QEL_TEST_DATA) + "/../lsan.supp")
        + " timeout 120 " + shellQuoted(std::string(QEL_BUILD_DIR) + "/bin/velarim") + " --headless --disk "
        + shellQuoted(std::string(QEL_DISK_ROOT) + "/disk") + " --script "
        + shellQuoted((work / "input.script").string()) + " --screens "
        + shellQuoted((work / "shots").string()) + " " + words + " 2>" + shellQuoted(err.string());
    int status = std::system(command.c_str());
    *said = fileText(err);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct UserFolderOutcome {
    std::string what;
    std::vector<std::string> faults;
};

// Every user file saved in the folder and read back by a later run; the faults found.
void saveAndReadBack(const fs::path& work, const std::string& user, UserFolderOutcome& outcome)
{
    auto fault = [&](const std::string& text) { outcome.faults.push_back(text); };
    auto run = [&](const std::string& what, const std::string& script, const std::string& words) {
        std::string said;
        int status = runWithUserFolder(work / what, user, script, words, &said);
        // The first line tells enough: the rest repeats it for each file.
        said = said.substr(0, said.find('\n'));
        // A box left without its answer (a failed save, a damaged file) ends the run with 3.
        if (status != 0)
            fault(what + ": status " + std::to_string(status) + ", said: " + said);
        if (said.find("Cannot") != std::string::npos || said.find("danificad") != std::string::npos)
            fault(what + " said: " + said);
    };
    fs::path folder(user);
    const std::string scenario = std::string(QEL_TEST_DATA) + "/../scenario/";

    run("agenda", userFolderAppointment(237, "SEED"), "Agenda");
    if (fileText(folder / "Agenda.DTT").find("SEED") == std::string::npos)
        fault("Agenda.DTT holds no SEED");
    run("marks", userFolderMark, "");
    if (fileText(folder / "MARKLIST.DTT") != fileText(scenario + "marklist_marcado.dtt"))
        fault("MARKLIST.DTT does not hold the mark");
    if (!fs::is_regular_file(folder / "PREFS.DAT"))
        fault("no PREFS.DAT");
    run("search", userFolderSearch, "");
    if (fileText(folder / "PesqPais.DTT").find("Minha Pesquisa") == std::string::npos)
        fault("PesqPais.DTT holds no saved search");

    // Read back by a later run: the agenda gains a second appointment beside the first.
    run("agenda again", userFolderAppointment(263, "MAIS"), "Agenda");
    std::string agenda = fileText(folder / "Agenda.DTT");
    if (agenda.find("SEED") == std::string::npos || agenda.find("MAIS") == std::string::npos)
        fault("Agenda.DTT does not hold both appointments");
    // No save left a temporary behind.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() == ".tmp")
            fault("left " + entry.path().filename().string());
    }
}

// Every user file read back through the file layer as the program's readers open it: the
// folder's own bytes kept (as the program keeps the user folder), the file's name after it.
void readBackUserFiles(const std::string& user, UserFolderOutcome& outcome)
{
    std::string folder = platform::keepSystemFolder(user);
    auto pathValue = [&](const char* name) {
        std::string path = folder + "/" + name;
        return qelStringValueN(path.data(), int32_t(path.size()));
    };
    for (const char* name : { "Agenda.DTT", "MARKLIST.DTT", "PesqPais.DTT" }) {
        if (!fs::is_regular_file(fs::path(user) / name))
            continue; // told already
        qelValue archive = qelOpenArchive(pathValue(name), 0);
        qelArchiveObject* object = archive.isNil() ? nullptr : qelArchiveOf(archive);
        if (!object || object->count() < 1 || object->get(0).isNil())
            outcome.faults.push_back(std::string(name) + " does not read back");
    }
    if (!fs::is_regular_file(fs::path(user) / "PREFS.DAT"))
        return;
    std::string bytes = fileText(fs::path(user) / "PREFS.DAT");
    qelValue stream = qelOpenFileStream(pathValue("PREFS.DAT"), qelFileStream::Readable, 1);
    std::string read(bytes.size() + 1, '\0');
    int32_t got = stream.isNil()
        ? -1
        : qelStreamOf(stream)->read(reinterpret_cast<uint8_t*>(read.data()), int32_t(read.size()));
    if (got != int32_t(bytes.size()) || read.substr(0, bytes.size()) != bytes)
        outcome.faults.push_back("PREFS.DAT does not read back");
}

} // namespace

TEST(UserFolderPathsRun, EveryUserFileIsSavedAndReadBackInAFolderOfAnyPath)
{
    TempFolder root("velarim-user-paths");
    std::vector<UserFolderOutcome> outcomes;
    std::vector<std::string> folders;
    // Lengths around the 255 and 259 bytes of older systems, and well past them.
    char fill = 'a';
    for (size_t length : { size_t(244), size_t(250), size_t(256), size_t(300), size_t(1000) }) {
        folders.push_back(nestedFolderOfLength(root.string() + "/len", length, fill++));
        outcomes.push_back({ std::to_string(length) + " bytes", {} });
    }
    // A name in Latin-1 (not UTF-8) holding a backslash, past 255 bytes.
    folders.push_back(nestedFolderOfLength(root.string() + "/usu\xE1rio \\ dados", 280, 'z'));
    outcomes.push_back({ "not UTF-8", {} });

    // The folders' runs side by side: each folder's runs one after another.
    std::vector<std::thread> threads;
    for (size_t i = 0; i < folders.size(); ++i) {
        threads.emplace_back([&, i] {
            fs::path work = root / ("run" + std::to_string(i));
            saveAndReadBack(work, folders[i], outcomes[i]);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (size_t i = 0; i < folders.size(); ++i)
        readBackUserFiles(folders[i], outcomes[i]);
    for (size_t i = 0; i < outcomes.size(); ++i) {
        SCOPED_TRACE(outcomes[i].what + ": " + std::to_string(folders[i].size()) + " bytes");
        for (const std::string& fault : outcomes[i].faults)
            ADD_FAILURE() << fault;
    }
}
