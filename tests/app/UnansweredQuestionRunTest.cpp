// A question whose "Sim" would replace the user's thing, left unanswered when the run ends, is no
// "Sim": a country search saved as "Minha Pesquisa" (the South American countries) by an earlier
// run, then a new one (the Asian countries) saved under the same name, and the run ends while
// "Já existe uma pesquisa com este nome" waits for its answer: the script's end (status 3),
// SIGTERM to a run fed its script on standard input, and SIGTERM to the program in its window on
// an X server of the test's own (Xvfb), where each step is first awaited in the picture of the
// same moment of the script's run. Each time the saved searches' file, read back, keeps the old
// search under its name and holds the new one as "Minha Pesquisa 1", and standard error says so.
// Beside them, another copy of the program saves while the question waits: a name it took is not
// the one told, and a search it put in place of the one asked about stays when "Sim" comes.

#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/StringObject.h"
#include "platform/gfx/Png.h"
#include "platform/sys/ChildProcess.h"
#include "tests/support/DisplayWindow.h"
#include "tests/support/FileText.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/QelcDump.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace unansweredQuestionRunTest {

namespace fs = std::filesystem;

namespace {

using qel::test::fileText;

// Why: a headless run of a few screens takes seconds even under the sanitizers, a window's start
// up to 9 s with the tests running side by side, and the end's saves and leak check up to 6 s;
// a run or a picture that takes this long has hung.
constexpr int limitMs = 120000;

// "Banco de Dados", "Países", "Nova Pesquisa", the continent's field (a double click), its values,
// "Ásia" (a double click) and "Salvar": the search is named "Minha Pesquisa" as every new one is.
// A picture before each step, which the window's run awaits before it takes the step.
struct Step {
    const char* shot;
    const char* action;
};
const Step steps[] = { { "inicio", "click 116 224" }, { "bdados", "click 180 175" }, { "pesquisas", "click 386 365" },
    { "nova", "dblclick 140 192" }, { "campo", "click 490 180" }, { "valores", "dblclick 490 266" },
    { "escolhido", "click 250 420" } };
// The question shows: the run ends here.
const char* const questionShot = "pergunta";

std::string stepsScript()
{
    std::string script;
    for (const Step& step : steps)
        script += std::string("wait 1500\nshot ") + step.shot + "\n" + step.action + "\n";
    return script + "wait 1500\nshot " + questionShot + "\n";
}

// The earlier run: the South American countries saved as "Minha Pesquisa" (its notice answered),
// and the program left.
const char* const earlierScript = "wait 1500\nclick 116 224\nwait 1500\nclick 180 175\nwait 500\n"
                                  "click 386 365\nwait 500\ndblclick 140 192\nwait 600\nclick 490 180\nwait 600\n"
                                  "dblclick 490 249\nwait 600\nclick 250 420\nanswer 1\nwait 300\nkey Escape\n"
                                  "wait 1000\nclose\nwait 100\nkey Enter\n";

// A folder of the case's own: the user folder, the pictures, the program's standard error.
struct Folder {
    Folder()
        : root("velarim-unanswered")
    {
        fs::create_directories(user());
        fs::create_directories(shots());
    }
    fs::path user() const { return root / "user"; }
    fs::path shots() const { return root / "shots"; }
    fs::path errors() const { return root / "err.txt"; }

    std::unique_ptr<platform::ChildProcess> start(const std::vector<std::string>& arguments) const
    {
        std::vector<std::string> argv { std::string(QEL_BUILD_DIR) + "/bin/velarim", "--disk",
            std::string(QEL_DISK_ROOT) + "/disk" };
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::string error;
        auto child = platform::ChildProcess::start(argv,
            { { "VELARIM_USER_DIR", user().string() },
                { "LSAN_OPTIONS", "suppressions=" + std::string(QEL_TEST_DATA) + "/../lsan.supp" } },
            root.string(), errors().string(), error);
        EXPECT_TRUE(child) << error;
        return child;
    }
    // Plays SCRIPT headless (its pictures into the shots folder); the exit status.
    int play(const std::string& script) const
    {
        std::ofstream(root / "input.script") << script;
        auto child = start({ "--headless", "--script", (root / "input.script").string(), "--screens", shots().string() });
        return child ? child->finish(limitMs) : -1;
    }

    TempFolder root;
};

// The saved searches of the file read back as an archive (its one item, the list of searches):
// each one's "Contents" by its "Name".
std::map<std::string, std::string> savedSearches(const fs::path& file)
{
    std::map<std::string, std::string> searches;
    qelValue archive = qelOpenArchive(qelValue(file.c_str()), 0);
    qelValue list = archive.type() == QEL_ARCHIVE_TYPE && qelCount(archive) == 1 ? qelGet(archive, 0) : qelNil;
    for (int32_t i = 0; list.type() == QEL_LIST_TYPE && i < qelCount(list); ++i) {
        qelValue search = qelGet(list, i);
        qelValue contents = qelGet(search, "Contents");
        std::string lines;
        for (int32_t k = 0; contents.type() == QEL_LIST_TYPE && k < qelCount(contents); ++k)
            lines += std::string(qelCString(qelGet(contents, k))) + "\n";
        searches[qelCString(qelGet(search, "Name"))] = lines;
    }
    return searches;
}

// The user folder as the earlier run left it, made once: its saved searches' file.
const std::string& earlierFile()
{
    static const std::string file = [] {
        Folder earlier;
        EXPECT_EQ(earlier.play(earlierScript), 0) << fileText(earlier.errors());
        return fileText(earlier.user() / "PesqPais.DTT");
    }();
    return file;
}

// The case's user folder starts as the earlier run left it.
void seed(const Folder& folder)
{
    ASSERT_FALSE(earlierFile().empty()) << "the earlier run saved its search";
    std::ofstream(folder.user() / "PesqPais.DTT", std::ios::binary) << earlierFile();
}

// What the case's run left: the old search kept under its name, the new one under the next, and
// a line on standard error that says so (the notice, which nobody can read at the end); the
// notice that a search was saved under the name asked for is not there.
void expectBothKept(const Folder& folder)
{
    std::map<std::string, std::string> searches = savedSearches(folder.user() / "PesqPais.DTT");
    ASSERT_EQ(searches.size(), 2u) << qel::test::qelcDump(folder.user() / "PesqPais.DTT");
    EXPECT_NE(searches["Minha Pesquisa"].find("->Am\xE9rica do Sul"), std::string::npos) << searches["Minha Pesquisa"];
    EXPECT_EQ(searches["Minha Pesquisa"].find("->\xC1sia"), std::string::npos) << searches["Minha Pesquisa"];
    EXPECT_NE(searches["Minha Pesquisa 1"].find("->\xC1sia"), std::string::npos) << searches["Minha Pesquisa 1"];
    std::string errors = fileText(folder.errors());
    EXPECT_NE(errors.find("ela foi mantida.\nA sua foi salva como \"Minha Pesquisa 1\"."), std::string::npos) << errors;
    EXPECT_EQ(errors.find("\"Minha Pesquisa\" foi salva"), std::string::npos) << errors;
}

// A run fed the steps on its standard input, each line once the program asks for it ("@ready",
// or a notice's "@box", which leaves a line other than its answer for after it), until it asks
// for the line after the last: the question shows.
void feedToTheQuestion(const Folder& folder, std::unique_ptr<platform::ChildProcess>& child)
{
    child = folder.start({ "--headless", "--script", "-", "--screens", folder.shots().string() });
    ASSERT_TRUE(child);
    auto asked = [&] {
        std::string line;
        while (child->readLine(line, limitMs) == platform::ChildProcess::Read::Line) {
            // Why: the notice flag is the type's highest bit.
            if (line.rfind("@ready", 0) == 0
                || (line.rfind("@box ", 0) == 0 && (std::strtoul(line.c_str() + 5, nullptr, 10) & 0x80000000u)))
                return true;
        }
        return false;
    };
    std::istringstream lines(stepsScript());
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("shot", 0) == 0)
            continue;
        ASSERT_TRUE(asked()) << line << ": " << fileText(folder.errors());
        child->writeLine(line);
    }
    ASSERT_TRUE(asked()) << fileText(folder.errors());
}

} // namespace

TEST(UnansweredQuestionRun, TheScriptsEndKeepsTheSavedSearchOfTheName)
{
    Folder folder;
    ASSERT_NO_FATAL_FAILURE(seed(folder));
    EXPECT_EQ(folder.play(stepsScript()), 3) << fileText(folder.errors());
    EXPECT_NE(fileText(folder.errors()).find("headless run stopped"), std::string::npos) << fileText(folder.errors());
    expectBothKept(folder);
}

TEST(UnansweredQuestionRun, ASignalToAFedRunKeepsTheSavedSearchOfTheName)
{
    Folder folder;
    ASSERT_NO_FATAL_FAILURE(seed(folder));
    std::unique_ptr<platform::ChildProcess> child;
    ASSERT_NO_FATAL_FAILURE(feedToTheQuestion(folder, child));
    child->terminate();
    EXPECT_EQ(child->finish(limitMs), 0) << fileText(folder.errors());
    expectBothKept(folder);
}

// Another copy saves the name this run's search would take while the question waits: the run's
// end saves the search under the next free name of its series as the file then stands, and its
// one line names that name.
TEST(UnansweredQuestionRun, TheNameTakenMeanwhileByAnotherCopyIsNotTheOneTold)
{
    Folder folder;
    ASSERT_NO_FATAL_FAILURE(seed(folder));
    std::unique_ptr<platform::ChildProcess> child;
    ASSERT_NO_FATAL_FAILURE(feedToTheQuestion(folder, child));

    // The other copy: the South American countries named "Minha Pesquisa 1" (the name field's
    // text at its end) and saved, its notice answered.
    std::string other = earlierScript;
    other.insert(other.find("click 250 420"), "click 350 110\nkey End\ntext \" 1\"\n");
    std::ofstream(folder.root / "other.script") << other;
    std::string error;
    auto otherCopy = platform::ChildProcess::start(
        { std::string(QEL_BUILD_DIR) + "/bin/velarim", "--disk", std::string(QEL_DISK_ROOT) + "/disk", "--headless",
            "--script", (folder.root / "other.script").string() },
        { { "VELARIM_USER_DIR", folder.user().string() },
            { "LSAN_OPTIONS", "suppressions=" + std::string(QEL_TEST_DATA) + "/../lsan.supp" } },
        folder.root.string(), (folder.root / "other.err").string(), error);
    ASSERT_TRUE(otherCopy) << error;
    ASSERT_EQ(otherCopy->finish(limitMs), 0) << fileText(folder.root / "other.err");
    ASSERT_NE(savedSearches(folder.user() / "PesqPais.DTT")["Minha Pesquisa 1"].find("->Am\xE9rica do Sul"),
        std::string::npos)
        << qel::test::qelcDump(folder.user() / "PesqPais.DTT");

    child->terminate();
    EXPECT_EQ(child->finish(limitMs), 0) << fileText(folder.errors());
    std::map<std::string, std::string> searches = savedSearches(folder.user() / "PesqPais.DTT");
    ASSERT_EQ(searches.size(), 3u) << qel::test::qelcDump(folder.user() / "PesqPais.DTT");
    EXPECT_NE(searches["Minha Pesquisa"].find("->Am\xE9rica do Sul"), std::string::npos);
    EXPECT_NE(searches["Minha Pesquisa 1"].find("->Am\xE9rica do Sul"), std::string::npos);
    EXPECT_NE(searches["Minha Pesquisa 2"].find("->\xC1sia"), std::string::npos);
    std::string errors = fileText(folder.errors());
    const std::string told = "A sua foi salva como \"";
    size_t first = errors.find(told);
    ASSERT_NE(first, std::string::npos) << errors;
    EXPECT_EQ(errors.find(told, first + 1), std::string::npos) << "told once: " << errors;
    EXPECT_EQ(errors.substr(first + told.size(), 16), "Minha Pesquisa 2") << errors;
    EXPECT_NE(errors.find("ela foi mantida.\nA sua foi salva como \"Minha Pesquisa 2\"."), std::string::npos) << errors;
}

// The question answered "Sim" after another copy replaced the search it asks about: the "Sim"
// replaces the search it was asked about, which is no longer there; the other copy's stays under
// its name, and this run's search goes under the next free name, which the reader is told.
TEST(UnansweredQuestionRun, ASimAfterAnotherCopyReplacedTheSearchKeepsTheOtherCopys)
{
    Folder folder;
    ASSERT_NO_FATAL_FAILURE(seed(folder));
    std::unique_ptr<platform::ChildProcess> child;
    ASSERT_NO_FATAL_FAILURE(feedToTheQuestion(folder, child));

    // The other copy: the African countries saved as "Minha Pesquisa", its own question answered
    // "Sim" (the dialog's button at 240, 308) and its notice OK.
    std::ofstream(folder.root / "other.script")
        << "wait 1500\nclick 116 224\nwait 1500\nclick 180 175\nwait 500\nclick 386 365\nwait 500\n"
           "dblclick 140 192\nwait 600\nclick 490 180\nwait 600\ndblclick 490 215\nwait 600\nclick 250 420\n"
           "wait 1500\nclick 240 308\nanswer 1\nwait 300\nkey Escape\nwait 1000\nclose\nwait 100\nkey Enter\n";
    fs::create_directories(folder.root / "other");
    std::string error;
    auto otherCopy = platform::ChildProcess::start(
        { std::string(QEL_BUILD_DIR) + "/bin/velarim", "--disk", std::string(QEL_DISK_ROOT) + "/disk", "--headless",
            "--script", (folder.root / "other.script").string(), "--screens", (folder.root / "other").string() },
        { { "VELARIM_USER_DIR", folder.user().string() },
            { "LSAN_OPTIONS", "suppressions=" + std::string(QEL_TEST_DATA) + "/../lsan.supp" } },
        folder.root.string(), (folder.root / "other.err").string(), error);
    ASSERT_TRUE(otherCopy) << error;
    ASSERT_EQ(otherCopy->finish(limitMs), 0) << fileText(folder.root / "other.err");
    ASSERT_EQ(fileText(folder.root / "other" / "boxes.txt"), "A pesquisa \"Minha Pesquisa\" foi salva.\n");
    ASSERT_NE(savedSearches(folder.user() / "PesqPais.DTT")["Minha Pesquisa"].find("->\xC1" "frica"), std::string::npos)
        << qel::test::qelcDump(folder.user() / "PesqPais.DTT");

    // "Sim" here, then the quit.
    for (const char* line : { "click 240 308", "wait 300", "key Escape", "wait 1000", "close", "wait 100", "key Enter" })
        ASSERT_TRUE(child->writeLine(line));
    child->closeInput();
    EXPECT_EQ(child->finish(limitMs), 0) << fileText(folder.errors());

    std::map<std::string, std::string> searches = savedSearches(folder.user() / "PesqPais.DTT");
    ASSERT_EQ(searches.size(), 2u) << qel::test::qelcDump(folder.user() / "PesqPais.DTT");
    EXPECT_NE(searches["Minha Pesquisa"].find("->\xC1" "frica"), std::string::npos) << searches["Minha Pesquisa"];
    EXPECT_NE(searches["Minha Pesquisa 1"].find("->\xC1sia"), std::string::npos) << searches["Minha Pesquisa 1"];
    // The notice names the name saved, and nothing says the search went under its own.
    std::string boxes = fileText(folder.shots() / "boxes.txt");
    EXPECT_NE(boxes.find("salva por outra c\xC3\xB3pia do programa.\\nA sua foi salva como \"Minha Pesquisa 1\"."),
        std::string::npos)
        << boxes;
    EXPECT_EQ(boxes.find("\"Minha Pesquisa\" foi salva"), std::string::npos) << boxes;
}

TEST(UnansweredQuestionRun, ASignalToTheWindowKeepsTheSavedSearchOfTheName)
{
    // The pictures of each step, from the script's run on a user folder of its own.
    Folder twin;
    ASSERT_NO_FATAL_FAILURE(seed(twin));
    ASSERT_EQ(twin.play(stepsScript()), 3) << fileText(twin.errors());

    qel::test::PrivateDisplay display("1024x768x24", { "xwininfo", "xdotool", "xwd" });
    ASSERT_TRUE(display.ready());
    Folder folder;
    ASSERT_NO_FATAL_FAILURE(seed(folder));
    auto child = folder.start({});
    ASSERT_TRUE(child);
    std::string window = qel::test::shownWindow("Velarim 98", limitMs);
    ASSERT_FALSE(window.empty()) << "the window opens: " << fileText(folder.errors());
    // The pointer starts off the window, as in the headless run: over it, it would light what it
    // rests on.
    qel::test::commandOutput("timeout 10 xdotool mousemove 0 0");
    auto await = [&](const std::string& shot) {
        std::optional<platform::gfx::Surface> expected = platform::gfx::readPng((twin.shots() / (shot + ".png")).string());
        ASSERT_TRUE(expected) << shot;
        ASSERT_TRUE(qel::test::pollUntil(
            [&] { return qel::test::showsAsIn(qel::test::windowPicture(window), *expected); }, limitMs))
            << shot << ": " << fileText(folder.errors());
    };
    for (const Step& step : steps) {
        ASSERT_NO_FATAL_FAILURE(await(step.shot));
        // "click X Y" or "dblclick X Y", by the server's own input, as a user's (80 ms between the
        // clicks of a double click: well within the double-click time).
        std::istringstream words(step.action);
        std::string verb, x, y;
        words >> verb >> x >> y;
        qel::test::commandOutput("timeout 10 xdotool mousemove --window " + window + " " + x + " " + y
            + (verb == "dblclick" ? " click --repeat 2 --delay 80 1" : " click 1"));
    }
    ASSERT_NO_FATAL_FAILURE(await(questionShot));
    child->terminate();
    EXPECT_EQ(child->finish(limitMs), 0) << fileText(folder.errors());
    expectBothKept(folder);
}

} // namespace unansweredQuestionRunTest
