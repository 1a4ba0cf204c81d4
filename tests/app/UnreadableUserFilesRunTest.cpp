// The user files in runs of the program. A user file that is there but cannot be read (no
// permission to read it, a folder or a FIFO in its place) is not taken as missing: the start
// tells it in the box of damaged files, the program goes on without it, and no save writes over
// it, the preferences' at the exit among them. The content folder and the user folder may be named in
// characters outside cp1252: the program finds its content there (nothing intact is taken for
// damaged) and saves the user's files there.

#include "tests/support/CommandOutput.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

using qel::test::fileText;

// The marks menu (it counts the marks), the database's saved searches of the countries, then the
// quit (Enter confirms it), which saves the preferences.
const std::string visits = R"(wait 1500
click 164 452
wait 300
key Escape
wait 300
click 116 224
wait 1500
click 180 175
wait 500
key Escape
wait 300
close
wait 100
key Enter
)";

// The program run headless on DISK with the user folder USER and the script under ROOT; its exit
// status, what it said on the error output in *said.
int runProgram(const fs::path& root, const fs::path& disk, const fs::path& user, const std::string& script,
    std::string* said, const std::string& prefix = "")
{
    fs::create_directories(root / "shots");
    std::ofstream(root / "input.script") << script;
    fs::path err = root / "stderr.txt";
    // Why the bound: a run that hangs (a file opened to wait) is a failure of its own, not a hung
    // test; a run takes a few seconds, up to 20 under the sanitizers on a loaded machine.
    std::string command = "VELARIM_USER_DIR='" + user.string() + "' LSAN_OPTIONS=suppressions='"
        + std::string(QEL_TEST_DATA) + "/../lsan.supp' timeout -k 5 120 " + prefix + "'" + std::string(QEL_BUILD_DIR)
        + "/bin/velarim' --headless --disk '" + disk.string() + "' --script '" + (root / "input.script").string()
        + "' --screens '" + (root / "shots").string() + "' 2>'" + err.string() + "'";
    int status = std::system(command.c_str());
    *said = fileText(err);
    return status;
}

} // namespace

TEST(UnreadableUserFilesRun, AFileThatCannotBeReadIsToldAndKept)
{
    // A superuser reads every file whatever its permissions: the program then runs in a user
    // namespace of its own, where it is the files' owner without the superuser's powers.
    std::string prefix;
    if (qel::test::commandOutput("id -u") == "0\n") {
        if (qel::test::commandOutput("unshare -U true 2>/dev/null && echo yes") != "yes\n")
            GTEST_SKIP() << "run as the superuser, and no user namespace can be made to read as a user";
        prefix = "unshare -U ";
    }
    const char* files[] = { "PREFS.DAT", "MARKLIST.DTT", "PesqPais.DTT" };
    // A FIFO that no one writes would hold an open for reading for ever.
    enum Kind { NoPermission, Folder, Fifo };
    for (Kind kind : { NoPermission, Folder, Fifo }) {
        SCOPED_TRACE(kind == Folder ? "a folder in its place"
                : kind == Fifo      ? "a FIFO in its place"
                                    : "no permission to read it");
        TempFolder root("velarim-unreadable");
        fs::path user = root / "user";
        fs::create_directories(user);
        for (const char* name : files) {
            if (kind == Folder) {
                fs::create_directories(user / name / "dentro");
            } else if (kind == Fifo) {
                ASSERT_EQ(std::system(("mkfifo '" + (user / name).string() + "'").c_str()), 0);
            } else {
                std::ofstream(user / name, std::ios::binary) << "the user's own " << name;
                fs::permissions(user / name, fs::perms::none);
            }
        }
        // The preferences' save at the exit is refused, and its box answered.
        std::string said;
        int status = runProgram(root.path(), fs::path(QEL_DISK_ROOT) / "disk", user, visits + "answer 1\n", &said, prefix);
        ASSERT_TRUE(WIFEXITED(status)) << said;
        // A box left without its answer (the preferences' at the exit) would end the run with 3.
        EXPECT_EQ(WEXITSTATUS(status), 0) << said;
        for (const char* name : files) {
            SCOPED_TRACE(name);
            EXPECT_NE(said.find((user / name).string() + " n\xC3\xA3o pode ser lido; mantido como est\xC3\xA1"),
                std::string::npos)
                << said;
            if (kind == Folder) {
                EXPECT_TRUE(fs::exists(user / name / "dentro"));
            } else if (kind == Fifo) {
                EXPECT_TRUE(fs::is_fifo(user / name));
            } else {
                EXPECT_EQ(fs::status(user / name).permissions() & fs::perms::all, fs::perms::none);
                fs::permissions(user / name, fs::perms::owner_read);
                EXPECT_EQ(fileText(user / name), std::string("the user's own ") + name);
            }
        }
    }
}

TEST(UnreadableUserFilesRun, TheContentAndTheUserFilesLiveInFoldersOfAnyName)
{
    TempFolder root("velarim-folder-names");
    // "disco 日本" and "usuário 日本" in UTF-8; the disk is the almanac's, through a link.
    fs::path disk = root / "disco \xE6\x97\xA5\xE6\x9C\xAC";
    fs::path user = root / "usu\xC3\xA1rio \xE6\x97\xA5\xE6\x9C\xAC";
    fs::create_directory_symlink(fs::path(QEL_DISK_ROOT) / "disk", disk);
    std::string said;
    int status = runProgram(root.path(), disk, user, visits, &said);
    ASSERT_TRUE(WIFEXITED(status)) << said;
    // A box left without its answer (a failed save, a damaged file) would end the run with 3.
    EXPECT_EQ(WEXITSTATUS(status), 0) << said;
    EXPECT_EQ(said.find("danificado"), std::string::npos) << said;
    EXPECT_EQ(said.find("Cannot"), std::string::npos) << said;
    EXPECT_TRUE(fs::is_regular_file(user / "PREFS.DAT"));
    // Read, and found missing: a run that marked and saved nothing makes no such file.
    for (const char* name : { "MARKLIST.DTT", "PesqPais.DTT" }) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(fs::exists(user / name));
    }
}
