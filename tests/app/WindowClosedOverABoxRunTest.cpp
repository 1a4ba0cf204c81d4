// The program's window closed by a window manager (openbox, as its close button does) while a
// message box is up, on an X server of the test's own (Xvfb): the box goes and the quit's question
// comes, as a close over a dialog asks it, and its answer is the run's. The boxes: "A pesquisa ...
// foi salva." over the database's search dialog (a country search saved), and the help's box that
// no program shows the page (the desktop's opener, first on PATH, gives up at once). "Sim" ends
// the run with status 0; "Não" leaves the reader where the box was, and a second close asks
// again. The saved search is in the file read back by qelc at the end. Each picture awaited in
// the window is the one of the same moment of the same steps played headless, where the script's
// "close" in the box's answer's place closes the window over the box as the manager does.

#include "platform/gfx/Png.h"
#include "platform/sys/ChildProcess.h"
#include "tests/support/DisplayWindow.h"
#include "tests/support/FileText.h"
#include "tests/support/PrivateDisplay.h"
#include "tests/support/QelcDump.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace windowClosedOverABoxRunTest {

namespace fs = std::filesystem;

namespace {

using qel::test::fileText;

// Why: a window's start takes up to 9 s with the tests running side by side (more under the
// sanitizers), the end's saves and leak check up to 6 s; a run that takes this long has hung.
constexpr int runLimitMs = 120000;
// Why: a picture comes within a second or two of its step; one missing this long never comes.
constexpr int pictureLimitMs = 30000;

// What brings the box up: the steps, each awaited in its picture (NAME.png of the headless run)
// before it is taken; "click X Y", "dblclick X Y" or "key NAME".
struct Step {
    const char* shot;
    const char* action;
};

// "Banco de Dados", "Países", "Nova Pesquisa", the continent's field, its values, "América do
// Sul" and "Salvar": the search is saved as "Minha Pesquisa", and the box says so.
const std::vector<Step> savingSteps = { { "inicio", "click 116 224" }, { "bdados", "click 180 175" },
    { "pesquisas", "click 386 365" }, { "nova", "dblclick 140 192" }, { "campo", "click 490 180" },
    { "valores", "dblclick 490 249" }, { "escolhido", "click 250 420" } };
// F1 on the main menu: the help's page, which no program shows.
const std::vector<Step> helpSteps = { { "inicio", "key F1" } };

enum class Answer { Sim, NaoThenSim };

struct Case {
    const char* name;
    const std::vector<Step>* steps;
    Answer answer;
    // The box's text, as the headless run writes it.
    std::string box;
    // In the window, each key of the steps is pressed twice at once: two requests for the page,
    // whose second box, the same as the first, may come before the question.
    bool twice = false;
};

// The headless run of the case: the steps, the close in the box's answer's place, and the
// question's answer; "Não" is followed by the screen as it is then, and a second close.
std::string twinScript(const Case& c)
{
    std::string script;
    for (const Step& step : *c.steps)
        script += std::string("wait 1500\nshot ") + step.shot + "\n" + step.action + "\n";
    script += "close\nwait 1500\nshot pergunta\n";
    if (c.answer == Answer::NaoThenSim)
        script += "key Escape\nwait 1500\nshot ficou\nclose\nwait 1500\nshot pergunta\n";
    return script + "key Enter\n";
}

// A folder of the run's own: the user folder, the pictures, the program's standard error, and a
// folder first on PATH whose xdg-open finds no program (its status 3) at once.
struct Folder {
    Folder()
        : root("velarim-closed-over-box")
    {
        fs::create_directories(user());
        fs::create_directories(shots());
        fs::create_directories(root / "bin");
        std::ofstream(root / "bin" / "xdg-open") << "#!/bin/sh\nexit 3\n";
        fs::permissions(root / "bin" / "xdg-open", fs::perms::owner_all);
    }
    fs::path user() const { return root / "user"; }
    fs::path shots() const { return root / "shots"; }
    fs::path errors() const { return root / "err.txt"; }

    std::unique_ptr<platform::ChildProcess> start(
        const std::vector<std::string>& arguments, std::vector<std::pair<std::string, std::string>> environment) const
    {
        std::vector<std::string> argv { std::string(QEL_BUILD_DIR) + "/bin/velarim", "--disk",
            std::string(QEL_DISK_ROOT) + "/disk" };
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const char* path = std::getenv("PATH");
        environment.push_back({ "VELARIM_USER_DIR", user().string() });
        environment.push_back({ "PATH", (root / "bin").string() + ":" + (path ? path : "/usr/bin:/bin") });
        environment.push_back({ "LSAN_OPTIONS", "suppressions=" + std::string(QEL_TEST_DATA) + "/../lsan.supp" });
        std::string error;
        auto child = platform::ChildProcess::start(argv, environment, root.string(), errors().string(), error);
        EXPECT_TRUE(child) << error;
        return child;
    }

    TempFolder root;
};

// The search saved before the box, as the file holds it after the run.
void expectSearchSaved(const Folder& folder)
{
    std::string dump = qel::test::qelcDump(folder.user() / "PesqPais.DTT");
    EXPECT_NE(dump.find("(\"Name\" \"Minha Pesquisa\")"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"->Am\\xe9rica do Sul\""), std::string::npos) << dump;
}

std::string xdotool(const std::string& arguments)
{
    return qel::test::commandOutput("timeout 10 xdotool " + arguments);
}

} // namespace

TEST(WindowClosedOverABoxRun, TheBoxGoesAndTheQuitsQuestionDecides)
{
    const std::string page = std::string(QEL_DISK_ROOT) + "/disk/VL98.html";
    const std::string helpBox = "Nenhum programa para mostrar a p\xc3\xa1gina de ajuda foi encontrado. A p\xc3\xa1gina "
                                "\xc3\xa9 o arquivo "
        + page + ", que um navegador pode abrir.\n";
    const Case cases[] = {
        { "saved search, Sim", &savingSteps, Answer::Sim, "A pesquisa \"Minha Pesquisa\" foi salva.\n" },
        { "saved search, N\xC3\xA3o then Sim", &savingSteps, Answer::NaoThenSim,
            "A pesquisa \"Minha Pesquisa\" foi salva.\n" },
        { "help, Sim", &helpSteps, Answer::Sim, helpBox },
        { "help asked twice, Sim", &helpSteps, Answer::Sim, helpBox, true },
    };

    // The twins first, headless: the same steps, the box closed by the script's close. Their
    // launches are recorded and find no program, as the window's opener does.
    std::vector<std::unique_ptr<Folder>> twins;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto twin = std::make_unique<Folder>();
        std::ofstream(twin->root / "input.script") << twinScript(c);
        auto child = twin->start({ "--headless", "--script", (twin->root / "input.script").string(), "--screens",
                                     twin->shots().string() },
            { { "QEL_DESKTOP_OPENS", "no-program" } });
        ASSERT_TRUE(child);
        EXPECT_EQ(child->finish(runLimitMs), 0) << fileText(twin->errors());
        EXPECT_EQ(fileText(twin->shots() / "boxes.txt"), c.box);
        if (c.steps == &savingSteps)
            expectSearchSaved(*twin);
        twins.push_back(std::move(twin));
    }
    ASSERT_FALSE(HasFailure());

    // Each case in a window of its own, on a display of its own (where no window of the case
    // before can still be listed under the title), one after the other; a case that fails leaves
    // the others to run.
    auto inWindow = [&](const Case& c, const Folder& twin) {
        qel::test::PrivateDisplay display("1024x768x24", { "xwininfo", "xdotool", "xwd" });
        ASSERT_TRUE(display.ready());
        qel::test::WindowManager manager;
        ASSERT_TRUE(manager.ready());
        Folder folder;
        auto child = folder.start({}, {});
        ASSERT_TRUE(child);
        std::string window = qel::test::shownWindow("Velarim 98", runLimitMs);
        ASSERT_FALSE(window.empty()) << "the window opens: " << fileText(folder.errors());
        // The keys go to the window; the pointer starts off it, as in the headless run: over it,
        // it would light what it rests on.
        xdotool("windowactivate --sync " + window);
        xdotool("mousemove 0 0");
        auto await = [&](const std::string& shot) {
            std::optional<platform::gfx::Surface> expected
                = platform::gfx::readPng((twin.shots() / (shot + ".png")).string());
            ASSERT_TRUE(expected) << shot;
            ASSERT_TRUE(qel::test::pollUntil(
                [&] { return qel::test::showsAsIn(qel::test::windowPicture(window), *expected); }, pictureLimitMs))
                << "the window never showed " << shot << ": " << fileText(folder.errors());
        };
        for (const Step& step : *c.steps) {
            ASSERT_NO_FATAL_FAILURE(await(step.shot));
            std::istringstream words(step.action);
            std::string verb, x, y;
            words >> verb >> x >> y;
            if (verb == "key")
                xdotool("key " + x + (c.twice ? " " + x : ""));
            else
                xdotool("mousemove --window " + window + " " + x + " " + y
                    + (verb == "dblclick" ? " click --repeat 2 --delay 80 1" : " click 1"));
        }
        // The box as the twin drew it, then the manager's close over it: the box goes and the
        // question comes.
        ASSERT_NO_FATAL_FAILURE(await("box-1"));
        ASSERT_TRUE(manager.close(window));
        if (c.twice) {
            // The second request's box, when it comes before the question, is answered; then
            // the question comes all the same.
            std::optional<platform::gfx::Surface> box = platform::gfx::readPng((twin.shots() / "box-1.png").string());
            std::optional<platform::gfx::Surface> question
                = platform::gfx::readPng((twin.shots() / "pergunta.png").string());
            ASSERT_TRUE(box && question);
            bool asked = false;
            ASSERT_TRUE(qel::test::pollUntil(
                [&] {
                    qel::test::WindowPicture shown = qel::test::windowPicture(window);
                    asked = qel::test::showsAsIn(shown, *question);
                    return asked || qel::test::showsAsIn(shown, *box);
                },
                pictureLimitMs));
            if (!asked)
                xdotool("key Return");
        }
        ASSERT_NO_FATAL_FAILURE(await("pergunta"));
        if (c.answer == Answer::NaoThenSim) {
            // "Não": the dialog the box stood over, as it was, and a second close asks again.
            xdotool("key Escape");
            ASSERT_NO_FATAL_FAILURE(await("ficou"));
            // The search is in the file while the reader goes on.
            expectSearchSaved(folder);
            ASSERT_TRUE(manager.close(window));
            ASSERT_NO_FATAL_FAILURE(await("pergunta"));
        }
        // "Sim" (Enter) ends the run.
        xdotool("key Return");
        EXPECT_EQ(child->finish(runLimitMs), 0) << fileText(folder.errors());
        if (c.steps == &savingSteps)
            expectSearchSaved(folder);
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        inWindow(cases[i], *twins[i]);
    }
}

} // namespace windowClosedOverABoxRunTest
