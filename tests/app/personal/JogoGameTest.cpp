// A whole quiz game on the almanac's disk, played by a script over a headless window: the
// player answers through the first screens, leaves on screen 5 keeping the game, comes back,
// and resumes it with its code typed in small letters.

#include "app/personal/JogoEntrarDlg.h"
#include "app/personal/JogoForm.h"
#include "app/personal/JogoNivelDlg.h"
#include "app/personal/JogoQuestionDlg.h"
#include "app/personal/JogoRegrasDlg.h"
#include "app/personal/JogoSairDlg.h"
#include "app/personal/JogoScoreDlg.h"
#include "app/personal/QuizGame.h"
#include "app/personal/SavedGames.h"
#include "app/shell/Registrations.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/History.h"
#include "platform/gfx/Png.h"
#include "platform/sys/Folders.h"
#include "platform/sys/ProcessId.h"
#include "platform/sys/Random.h"
#include "tests/framework/ui/UiFixture.h"
#include "tests/support/QelcDump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The screen the game is entered from: a press anywhere in its corner goes to "Jogo0".
class StartScreen : public qelFormObject {
public:
    using qelFormObject::qelFormObject;
    void handleControl(const qelValue&) override { qelHistoryGoTo("Jogo0", qelNil); }
};

// The main menu as the game meets it: a press in its top left corner goes back one step, as the
// menu bar's "Voltar" does; one in its top right corner opens screen 27 as the list of screens
// seen opens a screen, recording the menu.
class MainMenu : public qelFormObject {
public:
    using qelFormObject::qelFormObject;
    void handleControl(const qelValue& control) override
    {
        if (qelControlOf(control)->getProperty("Name") == "Voltar")
            qelHistoryGo(1, 1);
        else
            qelHistoryGoTo("Jogo27", "Back");
    }
};

// Where the script presses, in window coordinates (the screens' and dialogs' resources).
const std::string enter = "click 10 10\n";
const std::string next = "click 560 446\n";
const std::string leave = "click 210 446\n";
const std::string rulesOk = "click 320 382\n";
const std::string question1 = "click 120 196\n";
const std::string question2 = "click 120 246\n";
const std::string veryHard = "click 330 321\nclick 510 261\n";
const std::string easy = "click 510 261\n";
const std::string cancelLevel = "click 510 311\n";
const std::string back = "click 80 446\n";
const std::string keepGame = "click 230 316\n";
const std::string savedGame = "click 420 176\n";
const std::string startOk = "click 220 334\n";
const std::string final = "click 560 396\n";
const std::string menuBack = "click 10 10\n";
const std::string menuToScreen27 = "click 630 10\n";

// Option k of the question dialog, then "Continuar".
std::string option(int k)
{
    return "click 116 " + std::to_string(214 + 42 * (k - 1)) + "\nclick 250 356\n";
}

class QuizGameOnTheDisk : public testing::Test {
protected:
    void SetUp() override
    {
        user = fs::temp_directory_path() / ("qel-jogo-user-" + std::to_string(std::random_device {}()));
        fs::create_directories(user);
        setenv(platform::userFolderVariable().c_str(), user.string().c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv(platform::userFolderVariable().c_str());
        fs::remove_all(user);
    }

    void install(UiFixture& ui)
    {
        ui.environment->setSetting("SourceDisk", (std::string(QEL_DISK_ROOT) + "/disk").c_str());
        ui.environment->setSetting("MediaPath", "Media");
        for (qelNamedObject* prototype : std::initializer_list<qelNamedObject*> { new JogoForm, new JogoNivelDlg,
                 new JogoQuestionDlg, new JogoEntrarDlg, new JogoSairDlg, new JogoScoreDlg, new JogoRegrasDlg })
            ui.environment->registerClass(prototype);
        velarimRegister(0, velarimRegistrations.size());
        start = qelFormValue(new StartScreen(UiFixture::read(
            "(table (\"Resource Table\" (table (\"Control List\" (list (control (\"Class\" \"HotSpot\")"
            " (\"Name\" \"Entrar\") (\"Hot Spot\" (rect 0 0 40 40))))))))")));
        qelFormOf(start)->name = "Inicio";
        qelPut(ui.environment->globals, "Inicio", start);
        platform::randomSeed(1);
        qelHistoryGoTo("Inicio", qelNil);
    }

    // Jogo.DTT holding one game kept under CODE, on SCREEN with SCORE points; false when it was
    // not written.
    static bool writeKeptGame(const char* code, int screen, int score)
    {
        qelValue games = quizTable();
        qelValue entry = quizTable();
        qelPut(entry, "Tela", qelMakeInt(screen));
        qelPut(entry, "Score", qelMakeInt(score));
        qelPut(games, code, entry);
        return writeSavedGames(games);
    }

    Bytes savedBytes() const
    {
        std::ifstream in(user / "Jogo.DTT", std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    static std::vector<std::string> historyNames()
    {
        std::vector<std::string> names;
        qelValue list = qelGet(qelHistoryTable(), "List");
        for (int32_t i = 0; i < qelCount(list); ++i)
            names.push_back(qelCString(qelGet(qelGet(list, i), 0)));
        return names;
    }

    // The screens seen as the list of them shows them, oldest first: each entry's form name and
    // its text ("" when it has none).
    static std::vector<std::pair<std::string, std::string>> seenEntries()
    {
        std::vector<std::pair<std::string, std::string>> seen;
        qelValue list = qelHistorySeenList();
        for (int32_t i = 0; i < qelCount(list); ++i) {
            qelValue entry = qelGet(list, i);
            qelValue text = qelGet(entry, 1);
            seen.emplace_back(qelCString(qelGet(entry, 0)), text.isString() ? qelCString(text) : "");
        }
        return seen;
    }

    fs::path user;
    qelValue start;
};

TEST_F(QuizGameOnTheDisk, AGameLeftOnScreen5ResumesThereWithItsScore)
{
    // Screens 0 and 1 (the rules), then every question at the top level, all answered right:
    // screen 2 has two (1960; Palmas), screens 3 and 4 one each (São Francisco; Pacífico).
    std::string script = enter + next + rulesOk + next + question1 + veryHard + option(2) + question2 + veryHard
        + option(3) + next + question1 + veryHard + option(3) + next + question1 + veryHard + option(2) + next;
    // On screen 5 the player leaves and keeps the game: back on the start screen.
    std::string resume = leave + keepGame + enter + next + savedGame + "text \"aofv\"\n" + startOk;
    UiFixture ui((script + resume).c_str());
    install(ui);
    ui.runScript();
    EXPECT_TRUE(recordedErrors().empty()) << (recordedErrors().empty() ? "" : recordedErrors()[0]);

    // The game kept under the first code of the generator seeded with 1, "AOFV": screen 5 and
    // 120 points. The archive's header ("0QEL", the directory at 49); from 8 the table
    // (capacity 4, one pair) of the code and its table (capacity 4, two pairs) of "Tela" 5 and
    // "Score" 120, small ints; then the directory, the int list [8].
    const Bytes golden { 0x30, 0x51, 0x45, 0x4C, 0x31, 0, 0, 0,
        0x09, 4, 0, 0, 0, 1, 0, 0, 0, 0x22, 4, 'A', 'O', 'F', 'V',
        0x09, 4, 0, 0, 0, 2, 0, 0, 0, 0x22, 4, 'T', 'e', 'l', 'a', 0x20, 5, 0x22, 5, 'S', 'c', 'o', 'r', 'e', 0x20, 120,
        0x08, 1, 0, 0, 0, 3, 8, 0, 0, 0 };
    EXPECT_EQ(savedBytes(), golden);

    // Resumed: on screen 5 with the score, the history as if walked there from "Jogo0".
    qelFormObject* form = qelFormOf(ui.environment->activeForm);
    ASSERT_TRUE(form);
    EXPECT_EQ(std::string(qelCString(form->name)), "Jogo5");
    EXPECT_EQ(quizGame().score, 120);
    EXPECT_EQ(quizGame().steps, 6);
    EXPECT_EQ(historyNames(), (std::vector<std::string> { "Inicio", "Jogo0", "Jogo1", "Jogo2", "Jogo3", "Jogo4" }));
}

// A game another program kept with a score next to the int's limit, resumed on screen 5 and
// answered right there, then left on screen 6 and kept: the score stays at the limit, never
// wrapping to a negative one, in the game and in the file.
TEST_F(QuizGameOnTheDisk, AScoreAtTheIntLimitStaysThereWhenPointsAreAdded)
{
    qel::test::qelcArchive(user / "Jogo.DTT", R"((table ("ABCD" (table ("Tela" 5) ("Score" 2147483640)))))");
    // Screen 5's question right at the first level: 10 points.
    std::string script = enter + next + savedGame + "text \"abcd\"\n" + startOk + question1 + easy + option(1) + next
        + leave + keepGame;
    UiFixture ui(script.c_str());
    install(ui);
    ui.runScript();
    EXPECT_TRUE(recordedErrors().empty()) << (recordedErrors().empty() ? "" : recordedErrors()[0]);

    EXPECT_EQ(quizGame().score, 2147483647);
    const std::string games = qel::test::qelcDump(user / "Jogo.DTT");
    const std::string kept = qel::test::qelcDumpedEntry(games, "AOFV");
    EXPECT_NE(kept.find("(\"Tela\" 6)"), std::string::npos) << games;
    EXPECT_NE(kept.find("(\"Score\" 2147483647)"), std::string::npos) << games;
}

TEST_F(QuizGameOnTheDisk, AFinishedGameIsNotReenteredAndSairGoesBackToWhereItWasEntered)
{
    // A game resumed on the end screen ("Jogo28", the history as if walked there from "Jogo0"),
    // ended by "Final" on the main menu; then the menu's "Voltar", or screen 27 opened from the
    // menu and left by "Sair".
    struct Case {
        const char* what;
        std::string after;
        const char* expected;
    } cases[] = {
        { "Voltar on the main menu", menuBack, "Inicio" },
        { "Sair on a screen opened from the main menu", menuToScreen27 + leave, "MainForm" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string script = enter + next + savedGame + "text \"fimm\"\n" + startOk + final + c.after;
        UiFixture ui(script.c_str());
        install(ui);
        qelValue menu = qelFormValue(new MainMenu(UiFixture::read(
            "(table (\"Resource Table\" (table (\"Control List\" (list"
            " (control (\"Class\" \"HotSpot\") (\"Name\" \"Voltar\") (\"Hot Spot\" (rect 0 0 40 40)))"
            " (control (\"Class\" \"HotSpot\") (\"Name\" \"Tela\") (\"Hot Spot\" (rect 600 0 40 40))))))))")));
        qelFormOf(menu)->name = "MainForm";
        qelPut(ui.environment->globals, "MainForm", menu);
        ASSERT_TRUE(writeKeptGame("FIMM", 28, 190));
        ui.runScript();
        EXPECT_TRUE(recordedErrors().empty()) << (recordedErrors().empty() ? "" : recordedErrors()[0]);

        qelFormObject* form = qelFormOf(ui.environment->activeForm);
        ASSERT_TRUE(form);
        EXPECT_EQ(std::string(qelCString(form->name)), c.expected);
        std::vector<std::string> quizScreens;
        for (const std::string& name : historyNames())
            if (name.starts_with("Jogo"))
                quizScreens.push_back(name);
        EXPECT_TRUE(quizScreens.empty()) << "the finished game's screens are still in the history, the last "
                                         << quizScreens.back();
    }
}

TEST_F(QuizGameOnTheDisk, TheScreensSeenHoldTheGameOnceAsItsFirstScreen)
{
    // A game walked to screen 4 (every question at the first level), one step back and on again,
    // left by "Sair"; or a game resumed on screen 27 and left there.
    std::string walked = enter + next + rulesOk + next + question1 + easy + option(1) + question2 + easy + option(1)
        + next + question1 + easy + option(1) + next + back + next + leave;
    struct Case {
        const char* what;
        std::string script;
        bool kept;
    } cases[] = {
        { "walked, stepped back and left", walked, false },
        { "resumed on screen 27 and left", enter + next + savedGame + "text \"fimm\"\n" + startOk + leave, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiFixture ui(c.script.c_str());
        install(ui);
        if (c.kept) {
            ASSERT_TRUE(writeKeptGame("FIMM", 27, 190));
        }
        ui.runScript();
        EXPECT_TRUE(recordedErrors().empty()) << (recordedErrors().empty() ? "" : recordedErrors()[0]);
        qelFormObject* form = qelFormOf(ui.environment->activeForm);
        ASSERT_TRUE(form);
        EXPECT_EQ(std::string(qelCString(form->name)), "Inicio");
        // One entry for the whole game, named as a screen, that opens the game's first screen.
        EXPECT_EQ(seenEntries(),
            (std::vector<std::pair<std::string, std::string>> { { "Inicio", "" }, { "Jogo0", "Tela inicial do Jogo" } }));
    }
}

TEST_F(QuizGameOnTheDisk, LeavingAfterSteppingBackOffersTheFurthestScreenAndItsScore)
{
    // Every question at the first level, always the first option: right on screens 2 (the first
    // question), 3 and 5, 30 points by screen 7. On screen 3 the level is cancelled once first:
    // the question stays open and is asked again.
    std::string script = enter + next + rulesOk + next + question1 + easy + option(1) + question2 + easy + option(1)
        + next + question1 + cancelLevel + question1 + easy + option(1) + next;
    for (int screen = 4; screen <= 6; ++screen)
        script += question1 + easy + option(1) + next;
    // From 7: back to 6 and on again (7 opens fresh, 6 adds nothing), then back twice to 5 and
    // leave, keeping the game.
    script += back + next + back + back + leave + keepGame;
    UiFixture ui(script.c_str());
    install(ui);
    ui.runScript();
    EXPECT_TRUE(recordedErrors().empty()) << (recordedErrors().empty() ? "" : recordedErrors()[0]);

    qelValue archive = qelOpenArchive(qelStringValue((user / "Jogo.DTT").string().c_str()), 0);
    ASSERT_EQ(qelCount(archive), 1);
    qelValue entry = qelGet(qelGet(archive, 0), qelValue("AOFV"));
    EXPECT_EQ(qelGetInt(entry, "Tela"), 7);
    EXPECT_EQ(qelGetInt(entry, "Score"), 30);
    // Back on the screen the game was entered from.
    qelFormObject* form = qelFormOf(ui.environment->activeForm);
    ASSERT_TRUE(form);
    EXPECT_EQ(std::string(qelCString(form->name)), "Inicio");
}

} // namespace

TEST_F(QuizGameOnTheDisk, TheLevelChoiceLeavesTheScenesQuestionsInSight)
{
    // Screen 2's second question (60, 230, 120 x 32) looks the same with the level choice open
    // over the scene as before it (the first question was pressed: the pointer rests on it).
    fs::path screens = user / ("shots-" + std::to_string(platform::processId()));
    fs::create_directories(screens);
    std::string script
        = enter + next + rulesOk + next + "wait 100\nshot scene\n" + question1 + "wait 100\nshot level\n" + cancelLevel;
    {
        UiFixture ui(script.c_str(), screens.string());
        install(ui);
        ui.runScript();
        EXPECT_TRUE(recordedErrors().empty()) << (recordedErrors().empty() ? "" : recordedErrors()[0]);
    }
    auto scene = platform::gfx::readPng((screens / "scene.png").string());
    auto level = platform::gfx::readPng((screens / "level.png").string());
    ASSERT_TRUE(scene && level);
    int changed = 0;
    for (int y = 230; y < 262; ++y)
        for (int x = 60; x < 180; ++x)
            changed += (scene->pixel(x, y) & 0xFFFFFF) != (level->pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(changed, 0) << "the level choice covers the question";
    // The choice was open: its buttons (from 270, 225) are on the screen.
    int shown = 0;
    for (int y = 225; y < 257; ++y)
        for (int x = 270; x < 390; ++x)
            shown += (scene->pixel(x, y) & 0xFFFFFF) != (level->pixel(x, y) & 0xFFFFFF);
    EXPECT_GT(shown, 0);
}

TEST_F(QuizGameOnTheDisk, ACodeTheSavedGamesLackIsToldAndTheDialogWaitsForAnother)
{
    // A game kept at screen 5 with 120 points. The player types a code the file lacks: told,
    // still in the dialog with the code selected, the right one typed over it resumes the game.
    std::string script = enter + next + savedGame + "text \"zzzz\"\n" + startOk + "answer 1\n" + "text \"aofv\"\n" + startOk;
    UiFixture ui(script.c_str());
    install(ui);
    ASSERT_TRUE(writeKeptGame("AOFV", 5, 120));
    ui.runScript();
    EXPECT_TRUE(recordedErrors().empty()) << (recordedErrors().empty() ? "" : recordedErrors()[0]);

    const auto& boxes = ui.headless->messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].text.starts_with("Senha n\xE3o encontrada")) << boxes[0].text;
    qelFormObject* form = qelFormOf(ui.environment->activeForm);
    ASSERT_TRUE(form);
    EXPECT_EQ(std::string(qelCString(form->name)), "Jogo5");
    EXPECT_EQ(quizGame().score, 120);
}

// A kept game whose score is below 0 (any int, as the file's format keeps it; the file made by
// qelc): its code resumes it, at its screen and with its score, without a word.
TEST_F(QuizGameOnTheDisk, AGameKeptWithAScoreBelowZeroResumes)
{
    for (const char* score : { "-1", "-120", "-2147483648" }) {
        SCOPED_TRACE(score);
        qel::test::qelcArchive(user / "Jogo.DTT",
            std::string("(table (\"AOFV\" (table (\"Tela\" 7) (\"Score\" ") + score + "))))");
        std::string script = enter + next + savedGame + "text \"aofv\"\n" + startOk;
        UiFixture ui(script.c_str());
        install(ui);
        ui.runScript();
        EXPECT_TRUE(recordedErrors().empty()) << (recordedErrors().empty() ? "" : recordedErrors()[0]);
        EXPECT_TRUE(ui.headless->messageBoxes().empty()) << ui.headless->messageBoxes()[0].text;
        qelFormObject* form = qelFormOf(ui.environment->activeForm);
        ASSERT_TRUE(form);
        EXPECT_EQ(std::string(qelCString(form->name)), "Jogo7");
        EXPECT_EQ(std::to_string(quizGame().score), score);
    }
}

TEST_F(QuizGameOnTheDisk, TheLevelChosenShowsPressed)
{
    // The level choice (its buttons at window 270, 225 / 265 / 305, 120 x 32): "Fácil" is the
    // level "OK" plays when the choice opens, and it shows so; a click on "Difícil" moves the
    // pressed look there. The face of a button beside its label tells the two looks apart.
    fs::path screens = user / ("shots-" + std::to_string(platform::processId()));
    fs::create_directories(screens);
    std::string script = enter + next + rulesOk + next + question1 + "wait 100\nshot opened\nclick 330 281\nwait 100\nshot hard\n"
        + cancelLevel;
    {
        UiFixture ui(script.c_str(), screens.string());
        install(ui);
        ui.runScript();
        EXPECT_TRUE(recordedErrors().empty()) << (recordedErrors().empty() ? "" : recordedErrors()[0]);
    }
    constexpr uint32_t pressed = 0xB8B4AC; // the look's "Pressed" face (184, 180, 172)
    for (auto [shot, chosen] : { std::pair { "opened", 0 }, std::pair { "hard", 1 } }) {
        auto picture = platform::gfx::readPng((screens / (std::string(shot) + ".png")).string());
        ASSERT_TRUE(picture) << shot;
        for (int level = 0; level < 3; ++level)
            EXPECT_EQ((picture->pixel(278, 241 + 40 * level) & 0xFFFFFF) == pressed, level == chosen)
                << shot << ", level " << level + 1;
    }
}

TEST_F(QuizGameOnTheDisk, TheRulesSayHowTheTitleIsWon)
{
    // The rules open on screen 1 with their words in sight (the text's place, window 96..544 by
    // 114..354, is inked), and they say what the title asks (770 points) and what the scenes'
    // questions, all right, give at each level: the question archive holds three questions (one
    // a level) for every question button, and three for the end scene's shortcut.
    fs::path screens = user / ("shots-" + std::to_string(platform::processId()));
    fs::create_directories(screens);
    std::string text;
    int32_t buttons = 0;
    {
        UiFixture ui((enter + next + "wait 100\nshot rules\n" + rulesOk).c_str(), screens.string());
        install(ui);
        ui.runScript();
        EXPECT_TRUE(recordedErrors().empty()) << (recordedErrors().empty() ? "" : recordedErrors()[0]);
        qelValue archive = qelOpenArchive(qelStringValue((std::string(QEL_DISK_ROOT) + "/disk/Media/Jogo.DAT").c_str()), 0);
        buttons = (qelCount(archive) - 3) / 3;
        qelFormObject* rules = qelFormOf(qelGet(ui.environment->globals, "JogoRegrasDlg"));
        ASSERT_TRUE(rules);
        rules->loadResourceTable();
        qelValue words = qelGet(qelResolve(rules->getProperty("Texto")), "Text");
        ASSERT_TRUE(words.isString());
        text = qelCString(words);
    }
    ASSERT_GT(buttons, 0);
    for (const std::string& said : { std::string("770 pontos"), std::to_string(10 * buttons) + " pontos no F\xE1" "cil",
             std::to_string(20 * buttons) + " no Dif\xED" "cil", std::to_string(30 * buttons) + " no Muito Dif\xED" "cil" })
        EXPECT_NE(text.find(said), std::string::npos) << said << " in: " << text;
    auto shot = platform::gfx::readPng((screens / "rules.png").string());
    ASSERT_TRUE(shot);
    // The dialog's ground, in its margin left of the text.
    uint32_t paper = shot->pixel(88, 200) & 0xFFFFFF;
    int inked = 0;
    for (int y = 114; y < 354; ++y)
        for (int x = 96; x < 544; ++x)
            inked += (shot->pixel(x, y) & 0xFFFFFF) != paper;
    EXPECT_GT(inked, 2000) << "the rules' box is empty";
}
