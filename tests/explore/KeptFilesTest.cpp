// The explorer's judgement of what was typed and kept: a run played in trouble (a user file held
// by another program, a file-size limit) against the same script played without it, on dumps of
// user files written here; the trouble as a script keeps it.

#include "tools/explore/Explorer.h"
#include "tools/explore/KeptFiles.h"

#include <gtest/gtest.h>

using explore::RunOutcome;
using explore::Trouble;

namespace {

// The agenda's file as `qelc dump` prints it, with the appointment of 09:30 on day 350.
std::string agendaDump(const std::string& appointment)
{
    return "item 0\n(table (\"350\" (table (\"Compromissos\" (list (list \"09:00\"\n"
           "                                                 \"ANTIGO\")\n"
           "                                           (list \"09:30\"\n"
           "                                                 \""
        + appointment + "\"))))))\n";
}

RunOutcome endedWith(std::map<std::string, std::string> dumps, std::vector<std::string> boxes = {}, int status = 0)
{
    RunOutcome outcome;
    outcome.status = status;
    outcome.userFileDumps = std::move(dumps);
    outcome.boxTexts = std::move(boxes);
    return outcome;
}

// The same, the boxes shown once the held file was free again.
RunOutcome toldOnceFree(std::map<std::string, std::string> dumps, std::vector<std::string> boxes)
{
    RunOutcome outcome = endedWith(std::move(dumps), boxes);
    outcome.boxTextsOnceFree = boxes;
    return outcome;
}

// The same, ended while the file was still held (its hold to be freed at a later line).
RunOutcome endedWhileHeld(std::map<std::string, std::string> dumps, std::vector<std::string> boxes = {})
{
    RunOutcome outcome = endedWith(std::move(dumps), std::move(boxes));
    outcome.endedWhileHeld = true;
    return outcome;
}

Trouble heldUntil(std::optional<size_t> until)
{
    Trouble trouble;
    trouble.heldFile = "Agenda.DTT";
    trouble.holdFrom = 4;
    trouble.holdUntil = until;
    return trouble;
}

Trouble sizeLimit()
{
    Trouble trouble;
    trouble.sizeLimit = 400;
    return trouble;
}

} // namespace

TEST(ExploreKeptFiles, WhatTheRunWroteWithoutTroubleIsInItsFileWithIt)
{
    const char* refused = "Aviso! N\xe3o foi poss\xedvel salvar a agenda em RUN/user/Agenda.DTT.\nO arquivo est\xe1 em uso por outro programa.";
    // The quit's box, once the file was free again, and Cancelar chosen: quit without the agenda.
    const char* quitBox = "Aviso! N\xe3o foi poss\xedvel salvar a agenda em RUN/user/Agenda.DTT.\nO arquivo est\xe1 em uso por "
                          "outro programa.\n\nClique OK para tentar de novo ou Cancelar para sair sem salvar.";
    const char* prefsRefused = "Aviso! N\xE3o foi poss\xEDvel salvar prefer\xEAncias no disco!";
    RunOutcome without = endedWith({ { "Agenda.DTT", agendaDump("PENDENTE") }, { "PREFS.DAT", "item 0\n(table (\"Sound\" true))\n" } });
    const std::string prefs = "item 0\n(table (\"Sound\" true))\n";
    struct Case {
        const char* what;
        RunOutcome with;
        Trouble trouble;
        const char* signature;
    } cases[] = {
        { "kept whole", endedWith({ { "Agenda.DTT", agendaDump("PENDENTE") }, { "PREFS.DAT", prefs } }), heldUntil(9), ": " },
        { "refused while held, then lost though the file was free at the quit",
            endedWith({ { "Agenda.DTT", agendaDump("") }, { "PREFS.DAT", prefs } }, { refused }), heldUntil(9),
            "typed text lost: Agenda.DTT lacks what the run wrote into it without trouble, Agenda.DTT held a while by "
            "another program, then freed, and no box since said it would not be" },
        { "freed, then the quit's box said it would not be saved",
            toldOnceFree({ { "Agenda.DTT", agendaDump("") }, { "PREFS.DAT", prefs } }, { quitBox }), heldUntil(9), ": " },
        { "the run ended while the file was held, and said so", endedWhileHeld({ { "Agenda.DTT", agendaDump("") }, { "PREFS.DAT", prefs } }, { refused }),
            heldUntil(9), ": " },
        { "the run ended while the file was held, without a word", endedWhileHeld({ { "Agenda.DTT", agendaDump("") }, { "PREFS.DAT", prefs } }),
            heldUntil(9),
            "typed text lost: Agenda.DTT lacks what the run wrote into it without trouble, Agenda.DTT held by another "
            "program to the end, and no box said it was not saved" },
        { "held to the end, and the box said so", endedWith({ { "Agenda.DTT", agendaDump("") }, { "PREFS.DAT", prefs } }, { refused }),
            heldUntil(std::nullopt), ": " },
        { "held to the end, and no box said so", endedWith({ { "Agenda.DTT", agendaDump("") }, { "PREFS.DAT", prefs } }), heldUntil(std::nullopt),
            "typed text lost: Agenda.DTT lacks what the run wrote into it without trouble, Agenda.DTT held by another "
            "program to the end, and no box said it was not saved" },
        { "no file at all under the limit, a box said so of each", endedWith({}, { refused, prefsRefused }), sizeLimit(), ": " },
        { "no file at all under the limit, a box named the agenda only", endedWith({}, { refused }), sizeLimit(),
            "typed text lost: PREFS.DAT lacks what the run wrote into it without trouble, under a file-size limit, and "
            "no box said it was not saved" },
        { "no file at all under the limit, no box",  endedWith({}, { "Deseja sair do Velarim 98?" }), sizeLimit(),
            "typed text lost: Agenda.DTT lacks what the run wrote into it without trouble, under a file-size limit, and "
            "no box said it was not saved" },
        { "ended by the limit's signal", endedWith({}, {}, 153), sizeLimit(),
            "typed text lost: the run under a file-size limit ends by signal 25 (status 153)" },
        { "the preferences lost without a word", endedWith({ { "Agenda.DTT", agendaDump("PENDENTE") } }), heldUntil(9),
            "typed text lost: PREFS.DAT lacks what the run wrote into it without trouble, Agenda.DTT held a while by "
            "another program, then freed, and no box since said it would not be" },
        { "a row kept cut short, though a box named the file", endedWith({ { "Agenda.DTT", agendaDump("PEND") }, { "PREFS.DAT", prefs } }, { refused }),
            heldUntil(std::nullopt), "typed text lost: Agenda.DTT holds a value cut short, Agenda.DTT held by another program to the end" },
        { "a row kept twice", endedWith({ { "Agenda.DTT", agendaDump("PENDENTE") + agendaDump("PENDENTE") }, { "PREFS.DAT", prefs } }, { refused }),
            heldUntil(std::nullopt), "typed text lost: Agenda.DTT holds a value twice, Agenda.DTT held by another program to the end" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(explore::keptFault(without, c.with, c.trouble).signature(), c.signature) << c.what;
    EXPECT_EQ(explore::keptFault(without, cases[1].with, heldUntil(9)).seen, "missing: \"PENDENTE\"");
}

TEST(ExploreKeptFiles, AFileHoldsItsValuesEachAsOftenAsWritten)
{
    auto values = explore::dumpValues("item 0\n(table (\"a \\\"b\\\"\" (intlist 12 -3 12))\n   (\"x\" 1.5 true))\n");
    std::map<std::string, int> expected { { "\"a \\\"b\\\"\"", 1 }, { "intlist", 1 }, { "12", 2 }, { "-3", 1 },
        { "table", 1 }, { "\"x\"", 1 }, { "1.5", 1 }, { "true", 1 } };
    EXPECT_EQ(values, expected);
    // A mark written twice is two marks: one of them lost is told.
    RunOutcome without = endedWith({ { "MARKLIST.DTT", "item 0\n(intlist 12 12 40)\n" } });
    RunOutcome with = endedWith({ { "MARKLIST.DTT", "item 0\n(intlist 12 40)\n" } });
    EXPECT_TRUE(explore::keptFault(without, with, heldUntil(9)).any());
    EXPECT_FALSE(explore::keptFault(with, without, heldUntil(9)).any()) << "more than without is no loss";

    // Only a box that says something was not saved excuses a loss.
    for (const char* box : { "Aviso! N\xe3o foi poss\xedvel salvar as marcas em /u/MARKLIST.DTT.",
             "A agenda n\xe3o ser\xe1 salva.", "MARKLIST.DTT n\xe3o foi gravado: em uso" })
        EXPECT_TRUE(explore::saysNotSaved(box)) << box;
    for (const char* box : { "Deseja salvar a pesquisa?", "Documento gravado em /u/a.pdf", "N\xe3o h\xe1 marcas." })
        EXPECT_FALSE(explore::saysNotSaved(box)) << box;
    // And only for the files it names: by the path a refused save gives, or by what the file keeps
    // where the program's box says that instead (the preferences, the tours).
    struct Named {
        const char* box;
        const char* file;
        bool names;
    } named[] = {
        { "Aviso! N\xe3o foi poss\xedvel salvar as marcas em /u/MARKLIST.DTT.", "MARKLIST.DTT", true },
        { "Aviso! N\xe3o foi poss\xedvel salvar as marcas em /u/MARKLIST.DTT.", "Agenda.DTT", false },
        { "Aviso! N\xe3o foi poss\xedvel salvar a agenda em /u/agenda.dtt.", "Agenda.DTT", true },
        { "Aviso! N\xE3o foi poss\xEDvel salvar prefer\xEAncias no disco!", "PREFS.DAT", true },
        { "Aviso! N\xE3o foi poss\xEDvel salvar prefer\xEAncias no disco!", "RotPesq.DTT", false },
        { "N\xE3o foi poss\xEDvel gravar os roteiros no disco.", "RotPesq.DTT", true },
    };
    for (const Named& n : named)
        EXPECT_EQ(explore::namesFile(n.box, n.file), n.names) << n.box << " / " << n.file;
}

TEST(ExploreKeptFiles, TheTroubleIsKeptInTheScriptAndFollowsItsLines)
{
    auto script = explore::ScriptCase::parse("# hold: Agenda.DTT from 2 until 5\ndate 2026-12-17\na\nb\nc\nd\ne\nf\n");
    EXPECT_EQ(script.trouble.heldFile, "Agenda.DTT");
    EXPECT_EQ(script.trouble.holdFrom, 2u);
    EXPECT_EQ(script.trouble.holdUntil, 5u);
    EXPECT_EQ(script.text(), "# hold: Agenda.DTT from 2 until 5\ndate 2026-12-17\na\nb\nc\nd\ne\nf\n");
    // Lines left out before the hold, inside it, and after it.
    struct Case {
        size_t at, count, from, until;
    } cases[] = { { 0, 1, 1, 4 }, { 3, 1, 2, 4 }, { 1, 3, 1, 2 }, { 5, 2, 2, 5 } };
    for (const Case& c : cases) {
        auto shorter = script.without(c.at, c.count);
        EXPECT_EQ(shorter.trouble.holdFrom, c.from) << c.at << "+" << c.count;
        EXPECT_EQ(shorter.trouble.holdUntil, c.until) << c.at << "+" << c.count;
    }
    auto toTheEnd = explore::ScriptCase::parse("# hold: MARKLIST.DTT from 0\n# file size limit: 2048\nwait 1\n");
    EXPECT_FALSE(toTheEnd.trouble.holdUntil);
    EXPECT_EQ(toTheEnd.trouble.sizeLimit, 2048);
    EXPECT_TRUE(toTheEnd.trouble.lastsToTheEnd());
    EXPECT_EQ(toTheEnd.text(), "# hold: MARKLIST.DTT from 0\n# file size limit: 2048\nwait 1\n");
    EXPECT_FALSE(explore::ScriptCase::parse("wait 1\n").trouble.any());
}
