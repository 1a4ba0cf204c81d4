// Whole outputs written through one writer: a file is replaced only once it is written whole, a
// device or a pipe is written into and never replaced, and a failure says why.

#include "platform/sys/OutputFile.h"
#include "platform/sys/File.h"
#include "platform/sys/TemporaryFiles.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::OutputError;

using qel::test::fileText;

TEST(OutputFile, ReplacesFilesWholeAndWritesIntoDevices)
{
    TempFolder folder("qel_output");
    std::ofstream(folder / "old.txt", std::ios::binary) << "old";
    fs::permissions(folder / "old.txt", fs::perms::owner_all | fs::perms::group_read);
    std::ofstream(folder / "target.txt", std::ios::binary) << "before";
    fs::create_symlink(folder / "target.txt", folder / "link.txt");
    // A link to a file not there yet, as the shell's ">" follows one.
    fs::create_symlink("made.txt", folder / "dangling.txt");
    fs::create_directory(folder / "folder.txt");
    ASSERT_EQ(std::system(("mkfifo '" + (folder / "pipe").string() + "'").c_str()), 0);

    struct Case {
        std::string path;
        OutputError error;
    };
    const Case cases[] = {
        { (folder / "new.txt").string(), OutputError::None },
        { (folder / "old.txt").string(), OutputError::None },
        { (folder / "link.txt").string(), OutputError::None },
        { (folder / "dangling.txt").string(), OutputError::None },
        { (folder / "folder.txt").string(), OutputError::IsDirectory },
        { (folder / "missing" / "new.txt").string(), OutputError::NoFolder },
        { "/dev/null", OutputError::None },
        { "/dev/full", OutputError::NoSpace },
        // A pipe nobody reads is refused at once, not waited on.
        { (folder / "pipe").string(), OutputError::NoReader },
        { "", OutputError::NoFolder },
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::writeOutputFile(c.path, "bytes"), c.error) << c.path;

    EXPECT_EQ(fileText(folder / "new.txt"), "bytes");
    EXPECT_EQ(fileText(folder / "old.txt"), "bytes");
    EXPECT_EQ(fs::status(folder / "old.txt").permissions(), fs::perms::owner_all | fs::perms::group_read);
    // The link stays a link; the file it names has the bytes.
    EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
    EXPECT_EQ(fileText(folder / "target.txt"), "bytes");
    EXPECT_TRUE(fs::is_symlink(folder / "dangling.txt"));
    EXPECT_EQ(fileText(folder / "made.txt"), "bytes");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
    EXPECT_TRUE(fs::is_fifo(folder / "pipe"));
    // No temporary is left beside the outputs.
    size_t names = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
        (void)entry;
        ++names;
    }
    EXPECT_EQ(names, 8u) << "new, old, target, link, dangling, made, folder, pipe";
    EXPECT_STREQ(platform::outputErrorText(OutputError::NoSpace), "no space left on device");
}

// The names in a folder.
std::vector<std::string> namesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Every file the system replaces (a user file, a tool's output, a printed document) takes its new
// bytes from a temporary of its own beside it, synced before it takes the name, the folder synced
// after: once the call has answered, a power cut brings back neither the old file nor no file.
TEST(OutputFile, AReplacementSyncsItsOwnTemporaryRenamesItAndSyncsTheFolder)
{
    TempFolder folder("qel_replace");
    const fs::path target = folder / "PREFS.DAT";
    std::ofstream(target, std::ios::binary) << "old";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    platform::FileOperationRecorder recorder;
    ASSERT_EQ(platform::replaceFile(target.string(), "new"), OutputError::None);
    std::vector<std::string> done = recorder.operations();
    ASSERT_EQ(done.size(), 3u);
    const std::string synced = "sync " + fs::canonical(folder.path()).string() + "/";
    ASSERT_EQ(done[0].rfind(synced, 0), 0u) << done[0];
    const std::string temporary = done[0].substr(synced.size());
    EXPECT_EQ(platform::replacementTarget(temporary), "PREFS.DAT") << temporary;
    EXPECT_EQ(done[1], "rename " + (folder / temporary).string() + " " + target.string());
    EXPECT_EQ(done[2], "sync folder " + folder.string());
    EXPECT_EQ(fileText(target), "new");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // A failed write keeps the old file and leaves no temporary.
    {
        platform::FullDiskStandIn full;
        EXPECT_EQ(platform::replaceFile(target.string(), "newer"), OutputError::NoSpace);
    }
    EXPECT_EQ(fileText(target), "new");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string> { "PREFS.DAT" });

    // What is no regular file is never replaced; a descriptor's name is refused, not followed.
    fs::create_directory(folder / "folder");
    EXPECT_EQ(platform::replaceFile((folder / "folder").string(), "x"), OutputError::IsDirectory);
    EXPECT_EQ(platform::replaceFile("/dev/null", "x"), OutputError::NotAFile);
    EXPECT_EQ(platform::replaceFile("/dev/stdout", "x"), OutputError::NotAFile);
    EXPECT_EQ(platform::replaceFile((folder / "missing" / "a").string(), "x"), OutputError::NoFolder);
}

// A name as long as the folder takes (255 bytes on the system's file systems) is legal: its
// replacement's temporary is named from a shorter part of it, cut before a character's first
// byte, and the file is written and replaced as any other. Only a name past the limit is refused,
// and so said.
TEST(OutputFile, ANameAsLongAsTheFolderTakesIsWrittenAndReplaced)
{
    TempFolder folder("qel_long_names");
    // Why 255: the limit on a name's length of the file systems a temporary folder lies on.
    constexpr size_t limit = 255;
    // A name whose last characters take two bytes each (a c with cedilla in UTF-8), where the
    // temporary's name is cut.
    std::string utf8 = std::string(241, 'a');
    while (utf8.size() + 2 <= limit)
        utf8 += "\xC3\xA7";
    const std::string names[] = { std::string(245, 'n'), std::string(250, 'n') + ".etn", std::string(limit, 'n'), utf8 };
    for (const std::string& name : names) {
        const fs::path target = folder / name;
        EXPECT_EQ(platform::writeOutputFile(target.string(), "first"), OutputError::None) << name.size();
        EXPECT_EQ(platform::replaceFile(target.string(), "second"), OutputError::None) << name.size();
        EXPECT_EQ(fileText(target), "second") << name.size();
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string> { name }) << "no temporary is left";
        fs::remove(target);
    }
    const std::string tooLong = (folder / std::string(limit + 1, 'n')).string();
    EXPECT_EQ(platform::replaceFile(tooLong, "x"), OutputError::NameTooLong);
    EXPECT_STREQ(platform::outputErrorText(OutputError::NameTooLong), "file name too long");
}

// A path as long as the system takes (PATH_MAX less its terminating byte) is written and
// replaced, though its temporary's path is longer than that; a longer path is refused, and so said.
TEST(OutputFile, APathAsLongAsTheSystemTakesIsWrittenAndReplaced)
{
    TempFolder folder("qel_long_paths");
    std::string path = folder.string();
    // Why 200: well inside the limit on a name's length of every file system.
    while (path.size() + 1 + 200 < PATH_MAX - 20)
        path += "/" + std::string(200, 'd');
    fs::create_directories(path);
    path += "/" + std::string(PATH_MAX - 1 - path.size() - 1, 'n');
    ASSERT_EQ(path.size(), size_t(PATH_MAX - 1));
    EXPECT_EQ(platform::writeOutputFile(path, "first"), OutputError::None);
    EXPECT_EQ(platform::replaceFile(path, "second"), OutputError::None);
    EXPECT_EQ(platform::checkReplaceable(path), OutputError::None);
    EXPECT_EQ(fileText(path), "second");
    EXPECT_EQ(namesIn(fs::path(path).parent_path()), std::vector<std::string> { fs::path(path).filename().string() })
        << "no temporary is left";
    EXPECT_EQ(platform::replaceFile(path + "x", "x"), OutputError::NameTooLong);
}

// Every failure says why, in the words a tool prints after the file's name; what has no name of
// its own is told with the system's reason.
TEST(OutputFile, AFailureAlwaysSaysWhy)
{
    struct Case {
        int code;
        OutputError error;
        const char* text;
    };
    const Case cases[] = {
        { ENOSPC, OutputError::NoSpace, "no space left on device" },
        { EDQUOT, OutputError::NoSpace, "no space left on device" },
        { ENAMETOOLONG, OutputError::NameTooLong, "file name too long" },
        { EIO, OutputError::IO, "cannot be written (input/output error)" },
        { EMLINK, OutputError::IO, "cannot be written (too many links)" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::outputErrorOf(c.code), c.error) << c.code;
        EXPECT_STREQ(platform::outputErrorText(platform::outputErrorOf(c.code)), c.text);
    }
}

// A folder whose sync fails once the new bytes have taken the name (a folder that may be written
// but not read, as a user other than root): the file is written, and said so, never told as a
// failure that kept the old file.
TEST(OutputFile, AFolderThatCannotBeSyncedAfterTheRenameLeavesTheFileWritten)
{
    TempFolder folder("qel_unsynced");
    const fs::path target = folder / "MARKLIST.DTT";
    std::ofstream(target, std::ios::binary) << "old";
    platform::UnsyncedFolderStandIn unsynced;
    const OutputError outcome = platform::replaceFile(target.string(), "new");
    EXPECT_EQ(outcome, OutputError::NotSynced);
    EXPECT_TRUE(platform::outputWritten(outcome));
    EXPECT_FALSE(platform::outputWritten(OutputError::NoSpace));
    EXPECT_EQ(fileText(target), "new");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string> { "MARKLIST.DTT" });
    EXPECT_EQ(std::string(platform::outputErrorText(outcome)).find("cannot"), std::string::npos);
}

// A replaced file keeps its set-user-ID and set-group-ID bits along with its owner: the owner is
// given back before the mode, as giving it clears them (even to root, even to the same owner).
TEST(OutputFile, AReplacementKeepsTheSetIdBitsAndTheOwner)
{
    TempFolder folder("qel_set_id");
    const fs::path target = folder / "tool";
    std::ofstream(target, std::ios::binary) << "old";
    const fs::perms mode = fs::perms::set_uid | fs::perms::set_gid | fs::perms::owner_all | fs::perms::group_read
        | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    // Another user's file, as root's tools replace them; giving a file away needs root.
    if (std::system(("chown 65534:65534 '" + target.string() + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "a file cannot be given to another user here (that needs root)";
    fs::permissions(target, mode);
    ASSERT_EQ(fs::status(target).permissions(), mode);
    ASSERT_EQ(platform::replaceFile(target.string(), "new"), OutputError::None);
    EXPECT_EQ(fileText(target), "new");
    EXPECT_EQ(fs::status(target).permissions(), mode);
    const fs::path owner = folder / "owner.txt";
    ASSERT_EQ(std::system(("stat -c %u:%g '" + target.string() + "' >'" + owner.string() + "'").c_str()), 0);
    EXPECT_EQ(fileText(owner), "65534:65534\n");
}

TEST(OutputFile, TheTemporariesOfReplacementsAreKnownByTheirNames)
{
    struct Case {
        const char* name;
        const char* target;
    };
    const Case cases[] = {
        { "Agenda.DTT.a1B2c3.tmp", "Agenda.DTT" },
        { "out.png.XyZ123.tmp", "out.png" },
        { "Agenda.DTT.tmp", "" },
        { "Agenda.DTT.a1B2c.tmp", "" },
        { "Agenda.DTT.a1B2c-.tmp", "" },
        { "Agenda.DTT.a1B2c3.tmp.txt", "" },
        { ".a1B2c3.tmp", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::replacementTarget(c.name), c.target) << c.name;
}

// The folder a test with a death test works in. The child of such a test is a new process (the
// scratch folder is made once per process, in the TMPDIR it then has) that runs the test anew:
// it finds the parent's folder in the environment rather than making one of its own.
class SharedWithChild {
public:
    explicit SharedWithChild(const char* stem)
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (const char* inherited = std::getenv(variable)) {
            m_path = inherited;
            return;
        }
        m_made.emplace(stem);
        m_path = m_made->path();
        ::setenv(variable, m_path.c_str(), 1);
        fs::create_directory(m_path / "tmp");
    }
    ~SharedWithChild()
    {
        if (m_made)
            ::unsetenv(variable);
    }
    const fs::path& path() const { return m_path; }

private:
    static constexpr const char* variable = "QEL_OUTPUT_FILE_TEST_FOLDER";
    std::optional<TempFolder> m_made;
    fs::path m_path;
};

// A tool ended by Ctrl+C in the middle of a save leaves neither the save's temporary nor its
// scratch folder, and still ends as Ctrl+C ends it.
TEST(TemporaryFiles, CtrlCRemovesThemAndStillEndsTheProcess)
{
    SharedWithChild folder("qel_end_signal");
    const fs::path tmp = folder.path() / "tmp";
    const fs::path pending = folder.path() / "out.png.a1B2c3.tmp";
    std::ofstream(pending) << "half";
    EXPECT_EXIT(
        {
            ::setenv("TMPDIR", tmp.c_str(), 1);
            const std::string scratch = platform::scratchFolder() + "/0-index.idx";
            std::ofstream(scratch) << "scratch";
            platform::TemporaryFile scratchFile(scratch);
            platform::TemporaryFile save(pending.string());
            std::raise(SIGINT);
        },
        testing::KilledBySignal(SIGINT), "");
    EXPECT_FALSE(fs::exists(pending));
    EXPECT_TRUE(fs::is_empty(tmp)) << "the scratch folder is gone";
}

// A tool ended by a signal while its threads make scratch files (its encoders, each writing a
// file of its own, and a library's file it never registered) leaves no scratch folder, and still
// ends as the signal ends it.
TEST(TemporaryFiles, ASignalWhileThreadsMakeScratchFilesRemovesTheFolderWhole)
{
    SharedWithChild folder("qel_scratch_threads");
    const fs::path tmp = folder.path() / "tmp";
    for (int signal : { SIGINT, SIGTERM }) {
        SCOPED_TRACE(signal);
        EXPECT_EXIT(
            {
                ::setenv("TMPDIR", tmp.c_str(), 1);
                const std::string scratch = platform::scratchFolder();
                std::ofstream(scratch + "/library.log") << "not registered";
                // Why 4: more makers than the cores of a small machine, so some run as the signal
                // comes.
                constexpr int makers = 4;
                std::atomic<int> started = 0;
                for (int maker = 0; maker < makers; ++maker)
                    std::thread([&, maker] {
                        for (int n = 0;; ++n) {
                            std::string name = scratch + "/" + std::to_string(maker) + "-" + std::to_string(n) + ".avi";
                            platform::TemporaryFile registered(name);
                            std::ofstream(name) << "frame";
                            if (n == 0)
                                ++started;
                            ::unlink(name.c_str());
                        }
                    }).detach();
                while (started < makers)
                    std::this_thread::yield();
                std::raise(signal);
            },
            testing::KilledBySignal(signal), "");
        EXPECT_TRUE(fs::is_empty(tmp)) << "the scratch folder is gone";
    }
}

// The scratch folder is the process's own: made anew in TMPDIR, readable by its owner alone,
// and gone once the process has ended.
TEST(TemporaryFiles, TheScratchFolderIsPrivateAndGoesWithTheProcess)
{
    SharedWithChild folder("qel_scratch");
    const fs::path tmp = folder.path() / "tmp";
    EXPECT_EXIT(
        {
            ::setenv("TMPDIR", tmp.c_str(), 1);
            const fs::path scratch = platform::scratchFolder();
            bool own = scratch.parent_path() == tmp && scratch.filename().string().rfind("qel-", 0) == 0
                && fs::status(scratch).permissions() == fs::perms::owner_all && platform::scratchFolder() == scratch;
            std::ofstream(scratch / "left.avi") << "x";
            std::exit(own ? 3 : 4);
        },
        testing::ExitedWithCode(3), "");
    EXPECT_TRUE(fs::is_empty(tmp));
}

} // namespace
