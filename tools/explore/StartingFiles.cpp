#include "tools/explore/StartingFiles.h"

#include "tests/support/CommandOutput.h"

#include <cstdlib>
#include <fstream>

namespace explore {

namespace {

    struct SavedGame {
        std::string code;
        int screen;
        int score;
        bool champion = false;
    };

    // A game left at every screen a saved-games file may hold, so that each resume reaches a
    // screen of its own, and one more at the end screen with a champion's score: only a
    // champion's answer there opens the closing screen, and thirty screens of questions are
    // more than a run plays.
    std::vector<SavedGame> plantedGames()
    {
        // Why: the saved games' reader takes screens 1 to 28, the end screen; 770 points make a
        // champion.
        constexpr int firstScreen = 1;
        constexpr int endScreen = 28;
        constexpr int championScore = 800;
        std::vector<SavedGame> games;
        for (int screen = firstScreen; screen <= endScreen; ++screen)
            games.push_back(
                { std::string("JG") + char('A' + screen / 26) + char('A' + screen % 26), screen, 10 * screen });
        games.push_back({ "JOGO", endScreen, championScore, true });
        return games;
    }

    // Compiles the value's text into the file (`qelc VERB`: "compile" gives the encoded value,
    // "archive" an archive holding it); false when the compiler fails.
    bool compiled(const std::string& qelc, const std::string& verb, const std::string& source, const std::string& value,
        const std::string& out)
    {
        std::ofstream(source) << value << "\n";
        std::string command = qel::test::shellQuoted(qelc) + " " + verb + " "
            + (verb == "archive" ? qel::test::shellQuoted(out) + " " + qel::test::shellQuoted(source)
                                 : qel::test::shellQuoted(source) + " -o " + qel::test::shellQuoted(out))
            + " >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }

} // namespace

StartingFiles::StartingFiles(const std::string& qelc)
    : m_folder("velarim-explore-start")
{
    if (qelc.empty())
        return;
    std::string games = "(table";
    std::vector<SavedGame> planted = plantedGames();
    for (const SavedGame& game : planted)
        games += std::string(" (\"") + game.code + "\" (table (\"Tela\" " + std::to_string(game.screen)
            + ") (\"Score\" " + std::to_string(game.score) + ")))";
    games += ")";
    if (compiled(qelc, "archive", (m_folder / "games.txt").string(), games, (m_folder / "Jogo.DTT").string())) {
        m_savedGames = (m_folder / "Jogo.DTT").string();
        for (const SavedGame& game : planted)
            m_resumeCodes.push_back({ game.code, "Jogo" + std::to_string(game.champion ? game.screen + 1 : game.screen) });
    }
    if (compiled(qelc, "compile", (m_folder / "prefs.txt").string(), "(table (\"ShowIntro\" true))",
            (m_folder / "PREFS.DAT").string()))
        m_introPreferences = (m_folder / "PREFS.DAT").string();
}

} // namespace explore
