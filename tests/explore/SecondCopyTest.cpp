// The explorer's judgement of two copies of the program on one user folder, on dumps made here
// as `qelc dump` writes them. The README: a save writes only what that copy changed, into the
// file as it stands, so what the other copy saved stays; a row typed over one the copy could not
// see keeps both texts ("one / other"); a name the other copy took is saved as another, which a
// notice names; the preferences are the copy's that saves them last.

#include "tools/explore/Chooser.h"
#include "tools/explore/Explorer.h"
#include "tools/explore/SecondCopy.h"

#include <gtest/gtest.h>

using explore::RunOutcome;
using explore::TogetherOutcome;

namespace {

// The agenda's file with the 11:30 row of day 349.
std::string agenda(const std::string& row)
{
    return "item 0\n(table (\"349\" (table (\"Compromissos\" (list (list \"11:30\" \"" + row + "\"))))))\n";
}

// The countries' saved searches, each a name and its one criterion.
std::string searches(std::vector<std::pair<std::string, std::string>> saved)
{
    std::string dump = "item 0\n(table";
    for (const auto& [name, criterion] : saved)
        dump += " (\"" + name + "\" (list \"Popula\\xe7\\xe3o\" \"" + criterion + "\"))";
    return dump + ")\n";
}

// The quiz's saved games, each a code with its screen and score.
std::string games(std::vector<std::pair<std::string, int>> saved)
{
    std::string dump = "item 0\n(table";
    for (const auto& [code, screen] : saved)
        dump += " (\"" + code + "\" (table (\"Tela\" " + std::to_string(screen) + ") (\"Score\" "
            + std::to_string(10 * screen) + ")))";
    return dump + ")\n";
}

RunOutcome alone(std::map<std::string, std::string> dumps)
{
    RunOutcome outcome;
    outcome.userFileDumps = std::move(dumps);
    return outcome;
}

TogetherOutcome together(std::map<std::string, std::string> dumps, std::vector<std::string> firstBoxes = {},
    std::vector<std::string> secondBoxes = {})
{
    TogetherOutcome outcome;
    outcome.userFileDumps = std::move(dumps);
    outcome.first.boxTexts = std::move(firstBoxes);
    outcome.second.boxTexts = std::move(secondBoxes);
    return outcome;
}

} // namespace

TEST(ExploreSecondCopy, WhatEitherCopyWroteIsInTheFilesTheyLeft)
{
    RunOutcome firstRow = alone({ { "Agenda.DTT", agenda("JANELA DA SALA") } });
    RunOutcome secondRow = alone({ { "Agenda.DTT", agenda("LINHA DO OUTRO") } });
    RunOutcome firstSearch = alone({ { "PesqPais.DTT", searches({ { "Minha", "> 10" } }) } });
    RunOutcome secondSearch = alone({ { "PesqPais.DTT", searches({ { "Minha", "< 5" } }) } });
    RunOutcome secondRenamedSearch = alone({ { "PesqPais.DTT", searches({ { "Minha", "< 5" }, { "MinhaX", "< 5" } }) } });
    const char* renamedNotice = "J\xE1 existe uma pesquisa chamada \"Minha\", salva por outra c\xF3pia do programa.\nA sua foi salva como \"Minha 2\".";
    const char* refused = "Aviso! N\xe3o foi poss\xedvel salvar a agenda em RUN/user/Agenda.DTT.\nO arquivo est\xe1 em uso por outro programa.";
    struct Case {
        const char* what;
        const RunOutcome& first;
        const RunOutcome& second;
        TogetherOutcome both;
        const char* signature;
    } cases[] = {
        { "the row joined", firstRow, secondRow, together({ { "Agenda.DTT", agenda("JANELA DA SALA / LINHA DO OUTRO") } }), ": " },
        { "the first copy's row replaced", firstRow, secondRow, together({ { "Agenda.DTT", agenda("LINHA DO OUTRO") } }),
            "two copies: Agenda.DTT lacks what the first copy wrote, and no box of it said it was not saved" },
        { "the first copy's row replaced, and that copy told so", firstRow, secondRow,
            together({ { "Agenda.DTT", agenda("LINHA DO OUTRO") } }, { refused }), ": " },
        { "a box of the other copy tells nothing of this one's", firstRow, secondRow,
            together({ { "Agenda.DTT", agenda("LINHA DO OUTRO") } }, {}, { refused }),
            "two copies: Agenda.DTT lacks what the first copy wrote, and no box of it said it was not saved" },
        { "a joined row cut to its editor's length", firstRow, secondRow, together({ { "Agenda.DTT", agenda("JANELA DA SALA / LIN") } }),
            "two copies: Agenda.DTT holds a value the second copy wrote cut short" },
        { "a joined row emptied", firstRow, secondRow, together({ { "Agenda.DTT", agenda("") } }),
            "two copies: Agenda.DTT lacks what the first copy wrote, and no box of it said it was not saved" },
        { "the search saved under the next name, and the notice says so", firstSearch, secondSearch,
            together({ { "PesqPais.DTT", searches({ { "Minha", "> 10" }, { "Minha 2", "< 5" } }) } }, {},
                { "J\xE1 existe uma pesquisa chamada \"Minha\", salva por outra c\xF3pia do programa.\nA sua foi salva como \"Minha 2\"." }),
            ": " },
        // Renamed, the copy's field shows the new name: a name it types over it later is not the
        // one it typed alone, but its save under the new name must be kept.
        { "the search renamed, then saved again under a name typed over the new one", firstSearch, secondRenamedSearch,
            together({ { "PesqPais.DTT", searches({ { "Minha", "> 10" }, { "Minha 2", "< 5" }, { "Minha 2X", "< 5" } }) } }, {},
                { renamedNotice }),
            ": " },
        { "the search renamed, and the renamed one lost", firstSearch, secondRenamedSearch,
            together({ { "PesqPais.DTT", searches({ { "Minha", "> 10" } }) } }, {}, { renamedNotice }),
            "two copies: PesqPais.DTT lacks what the second copy wrote, and no box of it said it was not saved" },
        { "the first copy's search replaced", firstSearch, secondSearch, together({ { "PesqPais.DTT", searches({ { "Minha", "< 5" } }) } }),
            "two copies: PesqPais.DTT lacks what the first copy wrote, and no box of it said it was not saved" },
        { "a row kept twice", firstRow, alone({}), together({ { "Agenda.DTT", agenda("JANELA DA SALA") + agenda("JANELA DA SALA") } }),
            "two copies: Agenda.DTT holds a value more often than both copies wrote it" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(explore::twoCopiesFault(c.first, c.second, c.both).signature(), c.signature) << c.what;
    EXPECT_EQ(explore::twoCopiesFault(firstRow, secondRow, cases[1].both).seen, "missing: \"JANELA DA SALA\"");
}

// A notice of a save under another name is of the file its words name: a search's ("pesquisa") of
// the searches' file, a game's ("partida", "senha") of the saved games'. The name it gave is looked
// for there alone, and every other value of that file is checked as any file's.
TEST(ExploreSecondCopy, ANoticeIsOfTheFileItsWordsName)
{
    // The games every run starts with hold one under the code the copies name their search by.
    const std::string planted = games({ { "JGAY", 24 }, { "JGAZ", 25 } });
    RunOutcome firstSearch = alone({ { "Jogo.DTT", planted }, { "PesqPais.DTT", searches({ { "JGAY", "> 10" } }) } });
    RunOutcome secondSearch = alone({ { "Jogo.DTT", planted }, { "PesqPais.DTT", searches({ { "JGAY", "< 5" } }) } });
    RunOutcome secondSearchAndGame = alone({ { "Jogo.DTT", games({ { "JGAY", 24 }, { "JGAZ", 25 }, { "QWER", 3 } }) },
        { "PesqPais.DTT", searches({ { "JGAY", "< 5" } }) } });
    RunOutcome secondTwoSearches
        = alone({ { "Jogo.DTT", planted }, { "PesqPais.DTT", searches({ { "JGAY", "< 5" }, { "Outra", "= 7" } }) } });
    const char* searchRenamed = "J\xE1 existe uma pesquisa chamada \"JGAY\", salva por outra c\xF3pia do programa.\n"
                                "A sua foi salva como \"JGAY 1\".";
    const std::string bothSearches = searches({ { "JGAY", "> 10" }, { "JGAY 1", "< 5" } });

    RunOutcome firstGame = alone({ { "Jogo.DTT", games({ { "ABCD", 6 } }) } });
    RunOutcome secondGame = alone({ { "Jogo.DTT", games({ { "ABCD", 5 } }) } });
    const char* gameRecoded = "J\xE1 existe uma partida salva com a senha ABCD por outra c\xF3pia do programa.\n"
                              "A sua foi salva com a senha WXYZ: \xE9 com ela que esta partida ser\xE1 retomada.";
    struct Case {
        const char* what;
        const RunOutcome& first;
        const RunOutcome& second;
        TogetherOutcome both;
        const char* signature;
        // What the fault's "seen" begins with.
        const char* seen;
    } cases[] = {
        { "a search renamed, the game of the same code untouched", firstSearch, secondSearch,
            together({ { "Jogo.DTT", planted }, { "PesqPais.DTT", bothSearches } }, {}, { searchRenamed }), ": ", "" },
        { "a search renamed, and a game the copy saved lost", firstSearch, secondSearchAndGame,
            together({ { "Jogo.DTT", planted }, { "PesqPais.DTT", bothSearches } }, {}, { searchRenamed }),
            "two copies: Jogo.DTT lacks what the second copy wrote, and no box of it said it was not saved",
            "missing: \"QWER\"" },
        { "a search renamed, and another search of the copy's lost", firstSearch, secondTwoSearches,
            together({ { "Jogo.DTT", planted }, { "PesqPais.DTT", bothSearches } }, {}, { searchRenamed }),
            "two copies: PesqPais.DTT lacks what the second copy wrote, and no box of it said it was not saved",
            "missing: \"= 7\" \"Outra\"" },
        { "a game saved under another code, which the notice gives", firstGame, secondGame,
            together({ { "Jogo.DTT", games({ { "ABCD", 6 }, { "WXYZ", 5 } }) } }, {}, { gameRecoded }), ": ", "" },
        { "a game saved under another code, and lost", firstGame, secondGame,
            together({ { "Jogo.DTT", games({ { "ABCD", 6 } }) } }, {}, { gameRecoded }),
            "two copies: Jogo.DTT lacks what the second copy wrote, and no box of it said it was not saved",
            "missing: \"WXYZ\"" },
    };
    for (const Case& c : cases) {
        explore::Fault fault = explore::twoCopiesFault(c.first, c.second, c.both);
        EXPECT_EQ(fault.signature(), c.signature) << c.what;
        EXPECT_EQ(fault.seen.substr(0, std::string(c.seen).size()), c.seen) << c.what << ": " << fault.seen;
    }
}

// Renamed, the copy's field shows the new name, and what it types or pastes after lands by the
// pointer's place: a word of the name double-clicked and typed over ("Minha Pesquisa 1" becomes
// "Minha Pesquisa 01" where alone "Minha Pesquisa" became "Minha 01"). The save then goes under a
// name the copy never wrote alone, which the box that told it was saved gives; that name must be
// kept, and stands for one value of the copy's play alone, no more.
TEST(ExploreSecondCopy, ASaveToldAfterARenameStandsForANameTypedOtherwise)
{
    RunOutcome first = alone({ { "PesqPais.DTT", searches({ { "Minha Pesquisa", "> 10" } }) } });
    RunOutcome second = alone({ { "PesqPais.DTT", searches({ { "Minha Pesquisa", "< 5" }, { "Minha 01", "< 5" } }) } });
    RunOutcome secondAndAnother = alone(
        { { "PesqPais.DTT", searches({ { "Minha Pesquisa", "< 5" }, { "Minha 01", "< 5" }, { "Outra", "< 5" } }) } });
    RunOutcome firstTypedIt
        = alone({ { "PesqPais.DTT", searches({ { "Minha Pesquisa", "> 10" }, { "Minha Pesquisa 01", "< 5" } }) } });
    const std::string renamed
        = "J\xE1 existe uma pesquisa chamada \"Minha Pesquisa\", salva por outra c\xF3pia do programa.\n"
          "A sua foi salva como \"Minha Pesquisa 1\".";
    const std::string told = "A pesquisa \"Minha Pesquisa 01\" foi salva.";
    const std::string kept
        = searches({ { "Minha Pesquisa", "> 10" }, { "Minha Pesquisa 1", "< 5" }, { "Minha Pesquisa 01", "< 5" } });
    const std::string lost = searches({ { "Minha Pesquisa", "> 10" }, { "Minha Pesquisa 1", "< 5" } });
    const char* missing
        = "two copies: PesqPais.DTT lacks what the second copy wrote, and no box of it said it was not saved";
    struct Case {
        const char* what;
        const RunOutcome& first;
        const RunOutcome& second;
        TogetherOutcome both;
        const char* signature;
    } cases[] = {
        { "saved under the name its field showed, and kept", first, second,
            together({ { "PesqPais.DTT", kept } }, {}, { renamed, told }), ": " },
        { "told saved, and not in the file", first, second,
            together({ { "PesqPais.DTT", lost } }, {}, { renamed, told }), missing },
        { "told saved before the notice, when its field still showed the name given", first, second,
            together({ { "PesqPais.DTT", kept } }, {}, { told, renamed }), missing },
        { "the name told is the other copy's own", firstTypedIt, second,
            together({ { "PesqPais.DTT", kept } }, {}, { renamed, told }), missing },
        { "one save told, two of the copy's searches not kept", first, secondAndAnother,
            together({ { "PesqPais.DTT", kept } }, {}, { renamed, told }), missing },
        { "the notice of the other copy's file names nothing of this one's", first, second,
            together({ { "PesqPais.DTT", kept } }, { renamed, told }, {}), missing },
    };
    for (const Case& c : cases)
        EXPECT_EQ(explore::twoCopiesFault(c.first, c.second, c.both).signature(), c.signature) << c.what;
}

TEST(ExploreSecondCopy, ThePreferencesAreOneCopys)
{
    std::string quiet = "item 0\n(table (\"Volume\" 10))\n", loud = "item 0\n(table (\"Volume\" 90))\n";
    RunOutcome first = alone({ { "PREFS.DAT", quiet } }), second = alone({ { "PREFS.DAT", loud } });
    EXPECT_FALSE(explore::twoCopiesFault(first, second, together({ { "PREFS.DAT", loud } })).any());
    EXPECT_FALSE(explore::twoCopiesFault(first, second, together({ { "PREFS.DAT", quiet } })).any());
    EXPECT_EQ(explore::twoCopiesFault(first, second, together({ { "PREFS.DAT", "item 0\n(table (\"Volume\" 50))\n" } })).signature(),
        "two copies: PREFS.DAT is neither copy's preferences");
}

TEST(ExploreSecondCopy, TheSecondCopyPlaysTheFirstCopysLinesInTheirPlaces)
{
    explore::Chooser chooser(7);
    EXPECT_FALSE(explore::secondCopyLine("shot two-ways-1-a", chooser));
    EXPECT_EQ(explore::secondCopyLine("click 10 20", chooser), "click 10 20");
    // A text is typed as it was, or as another: a word with " B", a figure one digit longer.
    std::set<std::string> typed;
    for (int i = 0; i < 40; ++i) {
        typed.insert(*explore::secondCopyLine("text \"Sala\"", chooser));
        typed.insert(*explore::secondCopyLine("text \"> 20\"", chooser));
    }
    EXPECT_EQ(typed, (std::set<std::string> { "text \"Sala\"", "text \"Sala B\"", "text \"> 20\"", "text \"> 201\"" }));
    EXPECT_EQ(explore::dumpedText("Bras\xedlia \"x\""), "\"Bras\\xedlia \\\"x\\\"\"");

    auto script = explore::ScriptCase::parse("date 2026-12-15\n2> date 2026-12-15\nclick 1 2\n2> answer 1\n2> click 1 2\n");
    EXPECT_TRUE(script.twoCopies());
    EXPECT_EQ(script.copyAlone(1).lines, (std::vector<std::string> { "date 2026-12-15", "click 1 2" }));
    EXPECT_EQ(script.copyAlone(2).lines, (std::vector<std::string> { "date 2026-12-15", "answer 1", "click 1 2" }));
    EXPECT_FALSE(script.copyAlone(1).twoCopies());
}
