// Every command-line tool on inputs it cannot use and outputs it cannot write: a missing file, a
// folder, an empty file, bytes that are no such file, and an output that is a device, a pipe no one
// reads, or a file on a full file system. Each run ends with status 1 (verify's damage: 2) and a
// message that starts with the file at fault; it leaves no file behind (nor any scratch file), keeps
// an output that was there, and never replaces a device or a pipe. Standard output and standard
// error are outputs too: a write to them that fails is a failure of the run.

#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ToolCase {
    const char* name;
    const char* program;
    // The arguments, separated by blanks; IN stands for the input and OUT for the output.
    const char* arguments;
    // The input's extension, by which some tools choose their reader.
    const char* extension;
    // What the tool takes as it comes, so that it is no damage: an empty file, any bytes.
    bool takesEmpty = false;
    bool takesAnyBytes = false;
    // The status of an input that reads but is damaged (verify answers 2).
    int damageStatus = 1;
};

// The case as the test's listing shows it.
void PrintTo(const ToolCase& tool, std::ostream* out)
{
    *out << tool.program << " " << tool.arguments;
}

const ToolCase toolCases[] = {
    { "QelcCompile", "qelc", "compile IN -o OUT", "tbl" },
    { "QelcDump", "qelc", "dump IN", "etn" },
    { "QelcArchive", "qelc", "archive OUT IN", "etn" },
    { "QelidxBuild", "qelidx", "build IN -o OUT", "tbl" },
    { "QelidxCount", "qelidx", "count IN", "idx" },
    { "QelidxGet", "qelidx", "get IN key", "idx" },
    { "QelidxPrefix", "qelidx", "prefix IN k", "idx" },
    { "QelidxVerify", "qelidx", "verify IN", "idx", false, false, 2 },
    { "QelidxDump", "qelidx", "dump IN", "idx" },
    // Rich text takes any bytes: what is no control word is text.
    { "Rtfdump", "rtfdump", "IN", "rtf", false, true },
    { "RtfdumpText", "rtfdump", "--text IN", "rtf", false, true },
    { "RtfdumpLayout", "rtfdump", "--layout 40 40 --png OUT IN", "rtf", false, true },
    { "Qelimg", "qelimg", "IN -o OUT", "bmp" },
    { "QelimgInfo", "qelimg", "--info IN", "bmp" },
    { "QelsoundInfo", "qelsound", "--info IN", "wav" },
    { "QelmovieInfo", "qelmovie", "--info IN", "avi" },
    { "QelmovieFrame", "qelmovie", "IN 0 -o OUT", "avi" },
    { "Qelavi", "qelavi", "--codec raw8 -o OUT IN", "png" },
    { "DiskbuildGlobal", "diskbuild", "global IN screens.txt -o OUT", "tbl" },
    // A text is copied as it comes, empty or not.
    { "DiskbuildText", "diskbuild", "text IN OUT", "txt", true, true },
};

using qel::test::fileText;

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string quoted(const std::string& word)
{
    std::string out = "'";
    for (char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

int shell(const std::string& command)
{
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The command line that runs the build's program, its scratch files going to `scratch`.
std::string toolInvocation(const std::string& program, const fs::path& scratch)
{
    // Why the timeout: a tool that waited on a pipe no one reads would hold the test for ever.
    return "TMPDIR=" + quoted(scratch.string()) + " LSAN_OPTIONS=suppressions="
        + quoted(std::string(QEL_TEST_DATA) + "/../lsan.supp") + " timeout 60 "
        + quoted(std::string(QEL_BUILD_DIR) + "/bin/" + program);
}

struct Outcome {
    int status = -1;
    std::string err;
};

// Runs a shell script in `folder`: its status, and what went to its standard error, read through a
// pipe (a file would take the script's limits on what it writes), kept meanwhile in `records`.
Outcome runScriptIn(const fs::path& folder, const fs::path& records, const std::string& script)
{
    fs::path status = records / "status.txt";
    fs::path err = records / "stderr.txt";
    std::string command = "cd " + quoted(folder.string()) + " && { { " + script + "; } </dev/null; echo $? >"
        + quoted(status.string()) + "; } 2>&1 >/dev/null | cat >" + quoted(err.string());
    shell(command);
    Outcome outcome { std::atoi(fileText(status).c_str()), fileText(err) };
    fs::remove(status);
    fs::remove(err);
    return outcome;
}

// The names in a folder and, below it, in its subfolders.
std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

class ToolFailures : public testing::TestWithParam<ToolCase> {
protected:
    void SetUp() override
    {
        fs::create_directory(m_folder / "scratch");
        const std::string extension = GetParam().extension;
        fs::create_directory(m_folder / ("folder." + extension));
        writeFile(m_folder / ("empty." + extension), "");
        // Fixed bytes, so that every run sees the same: a first byte that begins no value, no
        // picture, no sound, no movie and no record file, then noise.
        std::string noise(1, '\xFF');
        uint32_t state = 76;
        for (int i = 0; i < 300; ++i) {
            state = state * 1103515245u + 12345u;
            noise += char(state >> 24);
        }
        writeFile(m_folder / ("random." + extension), noise);
        writeFile(m_folder / "screens.txt", "");
    }

    // A sound input of the case's kind, for the runs whose output is at fault.
    fs::path goodInput()
    {
        const std::string extension = GetParam().extension;
        fs::path path = m_folder / ("good." + extension);
        if (extension == "tbl")
            writeFile(path, "(table (\"ValidInfos\" (list)) (\"key\" 1))");
        else if (extension == "etn")
            writeFile(path, std::string("\x20\x05", 2));
        else if (extension == "rtf")
            writeFile(path, "{\\rtf1 abc}");
        else if (extension == "txt")
            writeFile(path, "abc");
        else if (extension == "bmp")
            fs::copy_file(fs::path(QEL_TEST_DATA) / "images" / "bits8.bmp", path);
        else if (extension == "png")
            fs::copy_file(fs::path(QEL_TEST_DATA) / "images" / "bits8.png", path);
        else if (extension == "avi") {
            EXPECT_EQ(run("qelavi", "--codec raw8 --pattern 4x4 --frames 2 -o OUT", "", path.string()).status, 0);
        }
        return path;
    }

    // Runs the program with the arguments, IN and OUT replaced, in the test's folder, its scratch
    // files going to a folder of the test's own.
    Outcome run(const std::string& program, const std::string& arguments, const std::string& in, const std::string& out)
    {
        std::string words;
        std::istringstream split(arguments);
        for (std::string word; split >> word;)
            words += " " + quoted(word == "IN" ? in : word == "OUT" ? out : word);
        fs::path err = m_folder / "stderr.txt";
        std::string command = "cd " + quoted(m_folder.string()) + " && " + toolInvocation(program, m_folder / "scratch")
            + words + " >/dev/null 2>" + quoted(err.string()) + " </dev/null";
        Outcome outcome { shell(command), fileText(err) };
        fs::remove(err);
        return outcome;
    }

    // Runs the case and checks what every failure owes: the status, the message that starts with
    // the file at fault, and no file left in the test's folder or the scratch folder.
    void expectRefused(
        const std::string& what, const std::string& in, const std::string& out, const std::string& atFault, int status)
    {
        const ToolCase& tool = GetParam();
        std::set<std::string> before = namesIn(m_folder.path());
        Outcome outcome = run(tool.program, tool.arguments, in, out);
        EXPECT_EQ(outcome.status, status) << what << ": " << outcome.err;
        // "FILE: reason", or "FILE:LINE: reason" for a mistake in a text source.
        EXPECT_EQ(outcome.err.rfind(atFault + ":", 0), 0u) << what << ": " << outcome.err;
        EXPECT_EQ(namesIn(m_folder.path()), before) << what;
    }

    bool writesOutput() const { return std::string(GetParam().arguments).find("OUT") != std::string::npos; }

    // The case's command line on the good input, writing `out`, as a shell runs it in the test's
    // folder, its scratch files going to a folder of the test's own.
    std::string toolCommand(const std::string& out)
    {
        const ToolCase& tool = GetParam();
        std::string words;
        std::istringstream split(tool.arguments);
        for (std::string word; split >> word;)
            words += " " + quoted(word == "IN" ? m_good : word == "OUT" ? out : word);
        return toolInvocation(tool.program, m_folder / "scratch") + words;
    }

    // Runs a shell script in the test's folder (runScriptIn).
    Outcome runScript(const std::string& script) { return runScriptIn(m_folder.path(), m_records.path(), script); }

    TempFolder m_folder { "qel_tool_failures" };
    // What runScript keeps of a run, outside the folder the runs are checked on.
    TempFolder m_records { "qel_tool_records" };
    std::string m_good;
};

TEST_P(ToolFailures, RefuseWhatTheyCannotReadOrWrite)
{
    const ToolCase& tool = GetParam();
    const std::string extension = tool.extension;
    const std::string out = (m_folder / "out.new").string();
    auto input = [&](const char* stem) { return (m_folder / (std::string(stem) + "." + extension)).string(); };

    expectRefused("a missing input", input("missing"), out, input("missing"), 1);
    expectRefused("a folder", input("folder"), out, input("folder"), 1);
    if (!tool.takesEmpty)
        expectRefused("an empty input", input("empty"), out, input("empty"), tool.damageStatus);
    if (!tool.takesAnyBytes)
        expectRefused("bytes that are no such file", input("random"), out, input("random"), tool.damageStatus);
    // What follows is about the output; a tool that writes none has had its inputs checked.
    if (!writesOutput())
        return;

    std::string good = goodInput().string();
    // A device node whose writes find no room (the system's "full" device): written into, refused
    // with the reason, and still the device. Where nodes cannot be made, the system's own.
    fs::path device = m_folder / "device";
    if (shell("mknod " + quoted(device.string()) + " c 1 7 2>/dev/null") != 0)
        device = "/dev/full";
    expectRefused("a device", good, device.string(), device.string(), 1);
    EXPECT_TRUE(fs::is_character_file(device));
    fs::path pipe = m_folder / "pipe";
    ASSERT_EQ(shell("mkfifo " + quoted(pipe.string())), 0);
    expectRefused("a pipe no one reads", good, pipe.string(), pipe.string(), 1);
    EXPECT_TRUE(fs::is_fifo(pipe));

    // A file system with no room left, holding the output of an earlier run: the output is kept.
    // Why 64 KiB: room for the old output, filled by a few writes, and never a burden on memory.
    fs::path full = m_folder / "full";
    fs::create_directory(full);
    if (shell("mount -t tmpfs -o size=64k tmpfs " + quoted(full.string()) + " 2>/dev/null") != 0)
        GTEST_SKIP() << "a small file system cannot be mounted here (mounting needs root)";
    struct Unmount {
        fs::path folder;
        ~Unmount() { shell("umount " + quoted(folder.string())); }
    } unmount { full };
    writeFile(full / "out.old", "old");
    {
        std::ofstream filler(full / "filler", std::ios::binary);
        std::string block(4096, 'x');
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
        }
    }
    std::string kept = (full / "out.old").string();
    expectRefused("a full file system", good, kept, kept, 1);
    EXPECT_EQ(fileText(kept), "old");
}

// An output's name is followed where it leads, as the shell's ">" follows it: the name of a
// descriptor the tool inherited is written through that descriptor (at its offset, appending
// when it appends; a deleted file stays deleted, a closed descriptor is refused), a link to a
// missing file makes the file and stays a link.
TEST_P(ToolFailures, WriteWhereTheOutputsNameLeads)
{
    if (!writesOutput())
        GTEST_SKIP() << "the tool writes no output";
    m_good = goodInput().string();
    ASSERT_EQ(runScript(toolCommand("reference")).status, 0);
    const std::string bytes = fileText(m_folder / "reference");
    ASSERT_FALSE(bytes.empty());
    fs::remove(m_folder / "reference");
    std::set<std::string> before = namesIn(m_folder.path());
    std::set<std::string> withLog = before;
    withLog.insert("log");

    struct Case {
        const char* what;
        std::string script;
        std::string log;
    };
    const Case cases[] = {
        { "/dev/stdout appending", "printf keep >log && " + toolCommand("/dev/stdout") + " >>log", "keep" + bytes },
        { "/dev/fd/1 appending", "printf keep >log && " + toolCommand("/dev/fd/1") + " >>log", "keep" + bytes },
        { "/proc/self/fd/1 at its offset",
            "{ printf keep && " + toolCommand("/proc/self/fd/1") + " && printf end; } >log", "keep" + bytes + "end" },
        { "/dev/stderr", "printf keep >log && " + toolCommand("/dev/stderr") + " 2>>log", "keep" + bytes },
    };
    for (const Case& c : cases) {
        Outcome outcome = runScript(c.script);
        EXPECT_EQ(outcome.status, 0) << c.what << ": " << outcome.err;
        EXPECT_EQ(fileText(m_folder / "log"), c.log) << c.what;
        EXPECT_EQ(namesIn(m_folder.path()), withLog) << c.what;
        fs::remove(m_folder / "log");
    }

    // Standard output a file deleted since: written through, and nothing made in its place.
    Outcome deleted = runScript("exec >gone && rm gone && " + toolCommand("/proc/self/fd/1"));
    EXPECT_EQ(deleted.status, 0) << deleted.err;
    EXPECT_EQ(namesIn(m_folder.path()), before);

    // A descriptor the tool did not inherit.
    Outcome closed = runScript(toolCommand("/dev/fd/7"));
    EXPECT_EQ(closed.status, 1);
    EXPECT_EQ(closed.err.rfind("/dev/fd/7: ", 0), 0u) << closed.err;
    EXPECT_NE(closed.err.find("no such open descriptor"), std::string::npos) << closed.err;
    EXPECT_EQ(namesIn(m_folder.path()), before);

    // A link to a file not there yet: the file is made whole, the link kept.
    fs::create_symlink("made", m_folder / "link");
    Outcome linked = runScript(toolCommand("link"));
    EXPECT_EQ(linked.status, 0) << linked.err;
    EXPECT_TRUE(fs::is_symlink(m_folder / "link"));
    EXPECT_EQ(fileText(m_folder / "made"), bytes);
}

// A write cut short by the file-size limit, whether the limit's signal is ignored (the write
// fails: told, status 1) or ends the tool: the output written before stays whole, and neither a
// temporary beside it nor a scratch file is left. Runs as any user.
TEST_P(ToolFailures, KeepTheOldOutputWhenTheFileSizeLimitCutsTheWrite)
{
    if (!writesOutput())
        GTEST_SKIP() << "the tool writes no output";
    m_good = goodInput().string();
    writeFile(m_folder / "out.old", "old");
    std::set<std::string> before = namesIn(m_folder.path());
    const std::string limited = "ulimit -f 0 && " + toolCommand("out.old");
    Outcome refused = runScript("(trap '' XFSZ && " + limited + ")");
    EXPECT_EQ(refused.status, 1) << refused.err;
    EXPECT_FALSE(refused.err.empty());
    EXPECT_EQ(fileText(m_folder / "out.old"), "old");
    EXPECT_EQ(namesIn(m_folder.path()), before) << "signal ignored";

    Outcome ended = runScript("(" + limited + ")");
    EXPECT_NE(ended.status, 0);
    EXPECT_EQ(fileText(m_folder / "out.old"), "old");
    EXPECT_EQ(namesIn(m_folder.path()), before) << "ended by the signal";
}

// The index builder's scratch file lives in a folder of the process's own, made for it alone:
// a file another user put in the shared temporary folder under any name stays as it is, and the
// folder goes when the tool ends.
TEST(ToolScratchFiles, StayInAFolderOfTheProcesssOwn)
{
    TempFolder folder("qel_tool_scratch");
    fs::path scratch = folder / "scratch";
    fs::create_directory(scratch);
    writeFile(folder / "in.tbl", "(table (\"ValidInfos\" (list)) (\"key\" 1))");
    // The shell takes the tool's process number (exec), so the name below is what the tool would
    // guess for its first scratch file were it named after the process.
    std::string planted = quoted(scratch.string()) + "/qel-$$-0-index.idx";
    const std::string script = "printf mine >" + planted + " && exec env TMPDIR=" + quoted(scratch.string())
        + " LSAN_OPTIONS=suppressions=" + quoted(std::string(QEL_TEST_DATA) + "/../lsan.supp") + " timeout 60 "
        + quoted(std::string(QEL_BUILD_DIR) + "/bin/qelidx") + " build in.tbl -o out.idx";
    ASSERT_EQ(shell("cd " + quoted(folder.string()) + " && sh -c " + quoted(script)), 0);
    EXPECT_FALSE(fileText(folder / "out.idx").empty());
    std::set<std::string> left = namesIn(scratch);
    ASSERT_EQ(left.size(), 1u) << "the scratch folder is gone";
    EXPECT_EQ(fileText(scratch / *left.begin()), "mine");
}

// Every tool that prints to standard output, on a sound input: a standard output that takes no
// more (a full file system, /dev/full) fails the run with status 1 and says so on standard error,
// and where standard error takes nothing either the status still tells. A pipe whose reader went
// away ends the tool by the signal, as it ends any program, or, the signal ignored, is no failure.
TEST(ToolStandardStreams, AFailedWriteToThemIsAFailure)
{
    TempFolder folder("qel_tool_streams");
    TempFolder records("qel_tool_streams_records");
    const fs::path scratch = folder / "scratch";
    fs::create_directory(scratch);
    auto tool = [&](const char* program) { return toolInvocation(program, scratch); };
    writeFile(folder / "good.tbl", "(table (\"ValidInfos\" (list)) (\"key\" 1))");
    writeFile(folder / "good.rtf", "{\\rtf1 abc}");
    fs::copy_file(fs::path(QEL_TEST_DATA) / "images" / "bits8.bmp", folder / "good.bmp");
    fs::copy_file(fs::path(QEL_TEST_DATA) / "sound" / "tone.wav", folder / "good.wav");
    fs::copy_file(fs::path(QEL_TEST_DATA) / "sound" / "tune.mid", folder / "good.mid");
    auto run = [&](const std::string& script) { return runScriptIn(folder.path(), records.path(), script); };
    const std::string made = tool("qelc") + " compile good.tbl -o good.etn && " + tool("qelidx")
        + " build good.tbl -o good.idx && " + tool("qelavi") + " --codec raw8 --pattern 4x4 --frames 2 -o good.avi";
    ASSERT_EQ(run(made).status, 0);

    const std::string commands[] = {
        tool("qelc") + " dump good.etn",
        tool("qelidx") + " dump good.idx",
        tool("qelidx") + " count good.idx",
        tool("qelidx") + " get good.idx key",
        tool("qelidx") + " prefix good.idx k",
        tool("rtfdump") + " good.rtf",
        tool("rtfdump") + " --text good.rtf",
        tool("qelimg") + " --info good.bmp",
        tool("qelsound") + " --info good.wav",
        tool("qelsound") + " --info good.mid",
        tool("qelmovie") + " --info good.avi",
    };
    for (const std::string& command : commands) {
        Outcome written = run(command + " >out.txt");
        EXPECT_EQ(written.status, 0) << command << ": " << written.err;
        EXPECT_FALSE(fileText(folder / "out.txt").empty()) << command;

        Outcome full = run(command + " >/dev/full");
        EXPECT_EQ(full.status, 1) << command;
        EXPECT_EQ(full.err, "standard output: no space left on device\n") << command;
    }
    // What follows is the one exit's, the same for every tool.
    const std::string& dump = commands[0];
    // The message cannot be told: the status alone tells.
    Outcome bothFull = run(dump + " >/dev/full 2>/dev/full");
    EXPECT_EQ(bothFull.status, 1);
    // A pipe that no process reads any more: opened by this shell for reading and writing, then
    // for writing, and its reading end closed.
    const std::string readerGone = "mkfifo gone && exec 3<>gone 4>gone 3<&- && ";
    // 141: the shell's status of a program the signal ended (128 + SIGPIPE's 13).
    Outcome ended = run(readerGone + dump + " >&4");
    EXPECT_EQ(ended.status, 141) << ended.err;
    fs::remove(folder / "gone");
    Outcome ignored = run("trap '' PIPE && " + readerGone + dump + " >&4");
    EXPECT_EQ(ignored.status, 0) << ignored.err;
    EXPECT_EQ(ignored.err, "");
    // A run that writes nothing to standard output has nothing to fail there, even where the tool
    // was started without one; a run that writes there then fails.
    for (const char* redirection : { " >/dev/full", " >&-" }) {
        Outcome verified = run(tool("qelidx") + " verify good.idx" + redirection);
        EXPECT_EQ(verified.status, 0) << redirection << ": " << verified.err;
    }
    Outcome closed = run(dump + " >&-");
    EXPECT_EQ(closed.status, 1) << closed.err;
    EXPECT_EQ(closed.err.rfind("standard output: ", 0), 0u) << closed.err;
}

// A program the build makes, by its path under bin/, and how its usage begins; a benchmark that
// Google Benchmark runs answers --help with that library's text.
struct BuiltProgram {
    std::string program;
    std::string usage;
    bool helpOfItsOwn = true;
};

// Every program the build makes: the tools, the program, its explorer and the benchmarks, where
// this tree builds them.
std::vector<BuiltProgram> everyProgram()
{
    std::vector<BuiltProgram> programs = {
        { "qelc", "usage: qelc" },
        { "qelidx", "usage: qelidx" },
        { "qelimg", "usage: qelimg" },
        { "qelsound", "usage: qelsound" },
        { "qelmovie", "usage: qelmovie" },
        { "qelavi", "usage: qelavi" },
        { "rtfdump", "usage: rtfdump" },
        { "diskbuild", "usage: diskbuild" },
        { "msgview", "usage: msgview" },
        { "qelevents", "Usage: qelevents" },
        { "velarim_explore", "Usage: velarim_explore" },
        { "velarim", "Usage: velarim" },
    };
    for (const char* bench : { "almanac_bench", "memory_bench", "search_bench", "search_marks_bench", "window_bench" })
        if (fs::exists(fs::path(QEL_BUILD_DIR) / "bench" / bench))
            programs.push_back({ std::string("../bench/") + bench, std::string("Usage: ") + bench });
    for (const char* bench : { "encoding_bench", "environment_startup_bench", "gfx_bench", "index_bench",
             "richtext_bench", "textview_bench", "runtime_collections_bench", "timeline_bench" })
        if (fs::exists(fs::path(QEL_BUILD_DIR) / "bench" / bench))
            programs.push_back({ std::string("../bench/") + bench, std::string("Usage: ") + bench, false });
    return programs;
}

// Every tool's --help, and the program's --help and --version, print on standard output with
// status 0 (the usage, or the name and version); a standard output that takes nothing fails the run
// with status 1 and says so, as every output of a tool does.
TEST(ToolStandardStreams, HelpIsPrintedOnStandardOutput)
{
    TempFolder folder("qel_tool_help");
    TempFolder records("qel_tool_help_records");
    const fs::path scratch = folder / "scratch";
    fs::create_directory(scratch);
    auto run = [&](const std::string& script) { return runScriptIn(folder.path(), records.path(), script); };
    // The program, the word, and how what it prints begins: each program its own usage.
    struct Case {
        std::string program;
        const char* word;
        std::string begins;
    };
    std::vector<Case> cases;
    for (const BuiltProgram& built : everyProgram())
        if (built.helpOfItsOwn)
            cases.push_back({ built.program, "--help", built.usage });
    cases.push_back({ "velarim", "--version", "Velarim 98 " });
    for (const auto& c : cases) {
        const std::string command = toolInvocation(c.program, scratch) + " " + c.word;
        Outcome shown = run(command + " >out.txt");
        EXPECT_EQ(shown.status, 0) << command << ": " << shown.err;
        EXPECT_EQ(shown.err, "") << command;
        std::string out = fileText(folder / "out.txt");
        EXPECT_EQ(out.rfind(c.begins, 0), 0u) << command << ": " << out;

        Outcome full = run(command + " >/dev/full");
        EXPECT_EQ(full.status, 1) << command;
        EXPECT_EQ(full.err, "standard output: no space left on device\n") << command;
    }
}

// An unknown option is a usage error in every program the build makes (the README's status 2):
// nothing on standard output, and on standard error the program's own usage, as its --help
// begins, and no other program's name where a program names itself. Each refuses it before it
// does anything else (a benchmark measures nothing).
TEST(ToolStandardStreams, AnUnknownOptionIsRefusedWithTheProgramsOwnUsage)
{
    TempFolder folder("qel_tool_unknown_option");
    TempFolder records("qel_tool_unknown_option_records");
    const fs::path scratch = folder / "scratch";
    fs::create_directory(scratch);
    auto run = [&](const std::string& script) { return runScriptIn(folder.path(), records.path(), script); };
    for (const BuiltProgram& built : everyProgram()) {
        const std::string command = toolInvocation(built.program, scratch);
        std::string usageLine = built.usage;
        if (built.helpOfItsOwn) {
            ASSERT_EQ(run(command + " --help >out.txt").status, 0) << command;
            const std::string help = fileText(folder / "out.txt");
            usageLine = help.substr(0, help.find('\n') + 1);
        }
        const std::string name = fs::path(built.program).filename().string();

        Outcome refused = run(command + " --bogus >out.txt");
        EXPECT_EQ(refused.status, 2) << command << ": " << refused.err;
        EXPECT_EQ(fileText(folder / "out.txt"), "") << command;
        EXPECT_NE(refused.err.find(usageLine), std::string::npos) << command << ": " << refused.err;
        std::istringstream lines(refused.err);
        for (std::string line; std::getline(lines, line);) {
            // "usage: NAME ...", "Usage: NAME ..." or "NAME: unknown option --bogus".
            size_t unknown = line.find(": unknown option");
            if (line.find("sage: ") == 1) {
                EXPECT_EQ(line.substr(7, name.size() + 1), name + " ") << command << ": " << line;
            } else if (unknown != std::string::npos) {
                EXPECT_EQ(line.substr(0, unknown), name) << command << ": " << line;
            }
        }
    }
}

// A legal output name as long as the folder takes (255 bytes), new and then replaced: written,
// whatever the temporary beside it is called.
TEST(ToolOutputNames, ANameAsLongAsTheFolderTakesIsWritten)
{
    TempFolder folder("qel_tool_long_name");
    TempFolder records("qel_tool_long_name_records");
    fs::create_directory(folder / "scratch");
    writeFile(folder / "in.tbl", "(table (\"key\" 1))");
    const std::string name(255, 'n');
    const std::string compile = toolInvocation("qelc", folder / "scratch") + " compile in.tbl -o " + name;
    for (const char* when : { "new", "replaced" }) {
        Outcome outcome = runScriptIn(folder.path(), records.path(), compile);
        EXPECT_EQ(outcome.status, 0) << when << ": " << outcome.err;
        EXPECT_FALSE(fileText(folder / name).empty()) << when;
    }
    EXPECT_EQ(namesIn(folder.path()), (std::set<std::string> { "in.tbl", "scratch", name }));
}

INSTANTIATE_TEST_SUITE_P(EveryTool, ToolFailures, testing::ValuesIn(toolCases),
    [](const testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

} // namespace
