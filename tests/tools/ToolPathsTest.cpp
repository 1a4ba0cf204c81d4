// Every command-line tool opens what it wrote, at any path the system takes: long ones (past 255
// and 259 bytes, up to the system's PATH_MAX, absolute and relative), names holding bytes that are
// not UTF-8, a backslash or a colon, and a scratch folder ($TMPDIR) of such a name. A path the
// system does not take (longer than PATH_MAX, or a name longer than the folder's limit) is refused
// with the path and "file name too long", status 1, and nothing is written elsewhere.

#include "tests/support/CommandOutput.h"
#include "tests/support/FileText.h"
#include "tests/support/NestedFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

using qel::test::fileText;

using qel::test::shellQuoted;

struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the build's program with the words, in `folder`, its scratch files going to `scratch`.
ToolRun runToolIn(const fs::path& records, const std::string& folder, const std::string& scratch,
    const std::string& program, const std::vector<std::string>& words)
{
    // Why the timeout: a tool that hung on a path would hold the test for ever.
    std::string command = "cd " + shellQuoted(folder) + " && TMPDIR=" + shellQuoted(scratch)
        + " LSAN_OPTIONS=suppressions=" + shellQuoted(std::string(QEL_TEST_DATA) + "/../lsan.supp") + " timeout 60 "
        + shellQuoted(std::string(QEL_BUILD_DIR) + "/bin/" + program);
    for (const std::string& word : words)
        command += " " + shellQuoted(word);
    fs::path out = records / "out.txt";
    fs::path err = records / "err.txt";
    command += " <" + shellQuoted("/dev/null") + " >" + shellQuoted(out.string()) + " 2>"
        + shellQuoted(err.string());
    int status = std::system(command.c_str());
    ToolRun run { WIFEXITED(status) ? WEXITSTATUS(status) : -1, fileText(out), fileText(err) };
    fs::remove(out);
    fs::remove(err);
    return run;
}

// A long folder (NestedFolder.h), checked to be as long as asked.
std::string nestedFolder(const std::string& base, size_t length, char fill)
{
    std::string path = nestedFolderOfLength(base, length, fill);
    EXPECT_EQ(path.size(), length);
    return path;
}

struct PathCase {
    std::string what;
    // The folder the outputs go to, as the tools are given it (relative to `cwd` when not
    // absolute), and the folder the tools run in.
    std::string folder;
    std::string cwd;
    // $TMPDIR for the run.
    std::string scratch;
    // When set, every output's whole path is this long (its name padded).
    size_t pathLength = 0;
    // The folder, under the test's records, where the case's runs keep their outputs.
    std::string records {};
};

// The name of an output in the case's folder: "STEM.EXT", padded to the case's length.
std::string outputPath(const PathCase& c, const std::string& stem, const std::string& extension)
{
    std::string name = stem + "." + extension;
    if (c.pathLength) {
        size_t pad = c.pathLength - c.folder.size() - 1 - name.size();
        name = stem + std::string(pad, 'p') + "." + extension;
    }
    return c.folder + "/" + name;
}

class ToolPaths : public testing::Test {
protected:
    // Runs the tool for the case and expects status 0.
    ToolRun expectRun(const PathCase& c, const std::string& program, const std::vector<std::string>& words)
    {
        ToolRun run = runToolIn(m_records.path() / c.records, c.cwd, c.scratch, program, words);
        std::string line = program;
        for (const std::string& word : words)
            line += " " + word.substr(0, 60) + (word.size() > 60 ? "...(" + std::to_string(word.size()) + ")" : "");
        EXPECT_EQ(run.status, 0) << c.what << ": " << line << "\n" << run.err;
        return run;
    }

    // Every tool writes into the case's folder and opens what it wrote.
    void expectEveryToolOpensWhatItWrote(const PathCase& c)
    {
        SCOPED_TRACE(c.what);
        const std::string data = QEL_TEST_DATA;
        const std::string tools = std::string(QEL_TEST_DATA) + "/../tools";

        // qelidx: built there, then every command on it.
        std::string index = outputPath(c, "indice", "idx");
        expectRun(c, "qelidx", { "build", tools + "/QelidxSample.tbl", "-o", index });
        expectRun(c, "qelidx", { "verify", index });
        EXPECT_EQ(expectRun(c, "qelidx", { "count", index }).out, "9\n");
        EXPECT_EQ(expectRun(c, "qelidx", { "get", index, "Sergipe" }).out, "\"Nordeste\"\n");
        EXPECT_EQ(expectRun(c, "qelidx", { "prefix", index, "Se" }).out, "\"Sergipe\" \"Nordeste\"\n");
        expectRun(c, "qelidx", { "dump", index });

        // qelc: a value and an archive of it, dumped back.
        std::string value = outputPath(c, "valor", "etn");
        expectRun(c, "qelc", { "compile", tools + "/QelidxSample.tbl", "-o", value });
        std::string archive = outputPath(c, "arquivo", "dtt");
        expectRun(c, "qelc", { "archive", archive, value });
        EXPECT_NE(expectRun(c, "qelc", { "dump", archive }).out.find("Nordeste"), std::string::npos);
        EXPECT_NE(expectRun(c, "qelc", { "dump", value }).out.find("Nordeste"), std::string::npos);

        // rtfdump draws a page there, qelavi makes a movie of it, which qelmovie reads and draws
        // a frame of.
        std::string page = outputPath(c, "pagina", "png");
        expectRun(c, "rtfdump", { "--layout", "40", "40", "--png", page, data + "/rtf/Sample.rtf" });
        std::string movie = outputPath(c, "filme", "avi");
        expectRun(c, "qelavi", { "--codec", "raw8", "-o", movie, page });
        EXPECT_NE(expectRun(c, "qelmovie", { "--info", movie }).out, "");
        std::string frame = outputPath(c, "quadro", "png");
        expectRun(c, "qelmovie", { movie, "0", "-o", frame });
        EXPECT_TRUE(fs::is_regular_file(fs::path(c.cwd) / frame));

        // qelimg and qelsound read a picture and a sound put there; qelimg converts the picture
        // there.
        std::string picture = outputPath(c, "figura", "bmp");
        fs::copy_file(data + "/images/bits8.bmp", fs::path(c.cwd) / picture);
        EXPECT_NE(expectRun(c, "qelimg", { "--info", picture }).out, "");
        std::string converted = outputPath(c, "figura", "png");
        expectRun(c, "qelimg", { picture, "-o", converted });
        EXPECT_TRUE(fs::is_regular_file(fs::path(c.cwd) / converted));
        std::string sound = outputPath(c, "som", "wav");
        fs::copy_file(data + "/sound/tone.wav", fs::path(c.cwd) / sound);
        EXPECT_EQ(expectRun(c, "qelsound", { "--info", sound }).out.rfind("wav ", 0), 0u);

        // diskbuild writes a text there.
        std::string text = outputPath(c, "texto", "txt");
        expectRun(c, "diskbuild", { "text", data + "/rtf/Sample.txt", text });
        EXPECT_EQ(fileText(fs::path(c.cwd) / text).empty(), false);
    }

    TempFolder m_root { "qel_tool_paths" };
    TempFolder m_records { "qel_tool_paths_records" };
};

} // namespace

TEST_F(ToolPaths, EveryToolOpensWhatItWroteAtAnyPathTheSystemTakes)
{
    const std::string root = m_root.string();
    const std::string shortScratch = root + "/tmp";
    fs::create_directories(shortScratch);
    std::vector<PathCase> cases;
    // Past the 255 and 259 bytes of older systems, the scratch folder in the same long folder.
    char fill = 'a';
    for (size_t length : { size_t(244), size_t(259), size_t(300), size_t(1000) }) {
        std::string folder = nestedFolder(root, length, fill++);
        cases.push_back({ std::to_string(length) + " bytes", folder, root, folder });
    }
    // Every output's path 4,090 bytes long: under PATH_MAX, its replacement's temporary over it.
    {
        std::string folder = nestedFolder(root, 4000, 'M');
        cases.push_back({ "4,090 bytes", folder, root, shortScratch, PATH_MAX - 6 });
    }
    // A relative path of 3,000 bytes whose first name holds a colon (no address scheme).
    {
        std::string relative = "rel:ativo";
        std::string folder = nestedFolder(root + "/" + relative, root.size() + 1 + 3000, 'R');
        cases.push_back({ "relative", folder.substr(root.size() + 1), root, shortScratch });
    }
    // Names that are not UTF-8, hold a backslash, or spell letters outside ASCII in UTF-8.
    {
        std::string folder = root + "/caf\xE9 \\ pasta/usu\xC3\xA1rio \xE6\x97\xA5";
        fs::create_directories(folder);
        cases.push_back({ "odd bytes", folder, root, folder });
    }
    // The cases side by side, each its runs one after another.
    std::vector<std::thread> threads;
    for (size_t i = 0; i < cases.size(); ++i) {
        cases[i].records = "case" + std::to_string(i);
        fs::create_directories(m_records.path() / cases[i].records);
        threads.emplace_back([this, &cases, i] { expectEveryToolOpensWhatItWrote(cases[i]); });
    }
    for (std::thread& thread : threads)
        thread.join();
}

TEST_F(ToolPaths, APathTheSystemDoesNotTakeIsRefusedByName)
{
    const std::string root = m_root.string();
    // A path over PATH_MAX, and a name over the folder's limit in a folder that is there.
    const std::string tooLong = root + "/" + std::string(PATH_MAX, 'x') + ".idx";
    const std::string longName = root + "/" + std::string(300, 'n') + ".idx";
    const std::string tools = std::string(QEL_TEST_DATA) + "/../tools";
    for (const std::string& path : { tooLong, longName }) {
        SCOPED_TRACE(path.size());
        struct Refused {
            const char* program;
            std::vector<std::string> words;
        };
        const Refused runs[] = {
            { "qelidx", { "build", tools + "/QelidxSample.tbl", "-o", path } },
            { "qelidx", { "count", path } },
            { "qelidx", { "verify", path } },
            { "qelc", { "compile", tools + "/QelidxSample.tbl", "-o", path } },
            { "qelc", { "dump", path } },
            { "rtfdump", { "--layout", "40", "40", "--png", path, std::string(QEL_TEST_DATA) + "/rtf/Sample.rtf" } },
            { "qelimg", { "--info", path } },
            { "qelsound", { "--info", path } },
            { "diskbuild", { "text", std::string(QEL_TEST_DATA) + "/rtf/Sample.txt", path } },
        };
        for (const Refused& r : runs) {
            ToolRun run = runToolIn(m_records.path(), root, root, r.program, r.words);
            EXPECT_EQ(run.status, 1) << r.program << " " << r.words[0] << ": " << run.err;
            // The first line: the leak checker may add its report of suppressions under it.
            EXPECT_EQ(run.err.substr(0, run.err.find('\n')), path + ": file name too long")
                << r.program << " " << r.words[0];
        }
        // Nothing was written in the folder in its place.
        size_t names = 0;
        for ([[maybe_unused]] const fs::directory_entry& entry : fs::directory_iterator(root))
            ++names;
        EXPECT_EQ(names, 0u);
    }
}
