// Every kind of list of the almanac reaches its last item three ways (its scroll bar, the keys,
// the wheel) and opens it. Each script copies the row it reached with Control+C and, where the
// screen opened has a copy of its own, that screen's text too: the clipboard's lines (the
// headless run writes them to clipboard.txt) say what was reached and what opened. The shots of
// each list with its scroll bar are kept in the build tree (scenario-lists/), to be looked at.

#include "Scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Keeps the run's shots of its lists in the build tree under the test's name.
void keepShots(const scenario::Run& run, const std::string& test, const std::vector<std::string>& names)
{
    fs::path folder = fs::path(QEL_BUILD_DIR) / "scenario-lists";
    fs::create_directories(folder);
    for (const std::string& name : names) {
        fs::path shot = run.shots() / (name + ".png");
        EXPECT_TRUE(fs::exists(shot)) << name;
        if (fs::exists(shot))
            fs::copy_file(shot, folder / (test + "-" + name + ".png"), fs::copy_options::overwrite_existing);
    }
}

// Pixels of the scroll bar's pictures (content/style/scrollbar.tbl): the arrows' and thumb's
// face, their frame, the track.
constexpr uint32_t barFace = 0xD4D0C8;
constexpr uint32_t barFrame = 0x282830;
constexpr uint32_t barTrack = 0xE4E0D8;

} // namespace

TEST(AlmanacLists, TheEntriesIndexReachesItsLastEntryByBarKeysAndWheel)
{
    scenario::Run run("almanac_listas_indice.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    // The copied page: its heading without the note in braces, then its text, which opens with
    // the name as the text writes it.
    const std::string opened = "Villa-Lobos, Heitor\\n\\nHeitor Villa-Lobos\\n\\n";
    std::vector<std::string> lines = run.clipboardLines();
    ASSERT_EQ(lines.size(), 7u);
    // The bar: the page of the last entry.
    EXPECT_EQ(lines[0].rfind(opened, 0), 0u) << lines[0];
    // End: the row, then its page.
    EXPECT_EQ(lines[1], "Villa-Lobos");
    EXPECT_EQ(lines[2].rfind(opened, 0), 0u) << lines[2];
    // Page Down from the top, then "v": the same row; its page.
    EXPECT_EQ(lines[3], "Villa-Lobos");
    EXPECT_EQ(lines[4], "Villa-Lobos");
    EXPECT_EQ(lines[5].rfind(opened, 0), 0u) << lines[5];
    // The wheel.
    EXPECT_EQ(lines[6].rfind(opened, 0), 0u) << lines[6];

    // The bar shows beside the rows: the arrows at its ends, the thumb at the top, then at the end.
    run.expectProbes({ { "indice",
                           { { 519, 121, barFrame, "the up arrow's frame" }, { 508, 121, barFace, "the up arrow" },
                               { 508, 328, barFace, "the down arrow" }, { 508, 140, barFace, "the thumb at the top" },
                               { 508, 250, barTrack, "the track" } } },
        { "indice_seta", { { 508, 140, barTrack, "the thumb gone from the top" }, { 508, 300, barFace, "the thumb at the end" } } } });
    keepShots(run, "indice", { "indice", "indice_seta", "indice_topo", "indice_fim", "indice_letra", "indice_roda" });
}

TEST(AlmanacLists, TheSearchResultsReachTheirLastRowByBarKeysAndWheel)
{
    scenario::Run run("almanac_listas_busca.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    const std::string row = "Verbetes: Tarsila do Amaral";
    // The copied page: the heading once (the text opens with it), then the text.
    const std::string opened = "Tarsila do Amaral\\n\\nPintora nascida";
    std::vector<std::string> lines = run.clipboardLines();
    ASSERT_EQ(lines.size(), 8u);
    // Each way: the row reached (the bar, End, Page Down, "v"), the page it opened.
    for (int i : { 0, 2, 4, 5 })
        EXPECT_EQ(lines[i], row) << i;
    for (int i : { 1, 3, 6, 7 })
        EXPECT_EQ(lines[i].rfind(opened, 0), 0u) << i << ": " << lines[i];

    run.expectProbes({ { "busca",
                           { { 425, 110, barFrame, "the up arrow's frame" }, { 414, 110, barFace, "the up arrow" },
                               { 414, 278, barFace, "the down arrow" }, { 414, 125, barFace, "the thumb at the top" },
                               { 414, 200, barTrack, "the track" } } },
        { "busca_seta", { { 414, 125, barTrack, "the thumb gone from the top" }, { 414, 265, barFace, "the thumb at the end" } } } });
    keepShots(run, "busca", { "busca", "busca_seta", "busca_barra", "busca_fim", "busca_letra", "busca_roda" });
}

TEST(AlmanacLists, TheCriteriaValueListsReachEuropaOceaniaNaftaAndUniaoEuropeia)
{
    scenario::Run run("almanac_listas_criterios.script", "disk");
    // A search that found nothing would have asked its question: the run would not end normally.
    ASSERT_TRUE(run.exitedNormally());
    EXPECT_EQ(run.clipboardLines(),
        (std::vector<std::string> { "Europa", "Oceania", "Nafta", "Uni\xC3\xA3o Europ\xC3\xA9ia" }));

    // Each search gives its own countries: the key column of each table has names, and no two
    // tables show the same names.
    const scenario::Area keys { 0, 114, 170, 340 };
    const std::vector<std::string> tables { "europa", "oceania", "nafta", "uniao" };
    for (const std::string& table : tables) {
        auto shot = run.shot(table);
        ASSERT_TRUE(shot) << table;
        int ink = 0;
        for (int x = 0; x < 170; ++x)
            ink += (shot->pixel(x, 122) & 0xFFFFFF) == 0x010000;
        EXPECT_GT(ink, 5) << table << ": the first country's name";
    }
    for (size_t a = 0; a < tables.size(); ++a)
        for (size_t b = a + 1; b < tables.size(); ++b)
            EXPECT_TRUE(run.differs(tables[a], tables[b], keys)) << tables[a] << " and " << tables[b];

    // The value list's bar: the thumb at the top, then at the end.
    run.expectProbes({ { "valores",
                           { { 587, 200, barFrame, "the up arrow's frame" }, { 576, 200, barFace, "the up arrow" },
                               { 576, 284, barFace, "the down arrow" }, { 576, 240, barTrack, "the track" } } },
        { "valores_seta", { { 576, 240, barTrack, "the track" }, { 576, 270, barFace, "the thumb at the end" } } } });
    keepShots(run, "criterios", { "valores", "valores_seta", "valores_fim", "blocos_letra", "blocos_cursor", "blocos_roda" });
}

TEST(AlmanacLists, TheAtlasIndexReachesItsLastMapByBarKeysAndWheel)
{
    scenario::Run run("almanac_listas_atlas.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    // End, Page Down and "z" (twice: Zâmbia, then Zimbábue) reach the last row.
    EXPECT_EQ(run.clipboardLines(), std::vector<std::string>(3, "Zimb\xC3\xA1" "bue"));
    // The page each way opened is that map's, the same every time.
    for (const char* way : { "mapa_fim", "mapa_letra", "mapa_roda" })
        EXPECT_FALSE(run.differs("mapa_barra", way)) << way;
    EXPECT_TRUE(run.differs("mapa_barra", "atlas"));

    run.expectProbes({ { "atlas",
                           { { 411, 163, barFrame, "the up arrow's frame" }, { 400, 163, barFace, "the up arrow" },
                               { 400, 365, barFace, "the down arrow" }, { 400, 175, barFace, "the thumb at the top" },
                               { 400, 300, barTrack, "the track" } } },
        { "atlas_cursor", { { 400, 175, barTrack, "the thumb gone from the top" }, { 400, 350, barFace, "the thumb at the end" } } } });
    keepShots(run, "atlas", { "atlas", "atlas_cursor", "atlas_fim", "atlas_letra", "atlas_roda", "mapa_barra" });
}

TEST(AlmanacLists, TheMediaChooserReachesItsLastFlagByBarKeysAndWheel)
{
    scenario::Run run("almanac_listas_midias.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    // The bar's row, End, Page Down, Up and "z" (Zâmbia's, then Zimbábue's).
    EXPECT_EQ(run.clipboardLines(), std::vector<std::string>(4, "Zimb\xC3\xA1" "bue, bandeira"));
    // Each way opened that flag in the viewer.
    for (const char* way : { "visor_fim", "visor_letra", "visor_roda" })
        EXPECT_FALSE(run.differs("visor_barra", way)) << way;
    EXPECT_TRUE(run.differs("visor_barra", "midias"));

    run.expectProbes({ { "midias",
                           { { 283, 128, barFrame, "the up arrow's frame" }, { 273, 128, barFace, "the up arrow" },
                               { 273, 352, barFace, "the down arrow" }, { 273, 140, barFace, "the thumb at the top" },
                               { 273, 250, barTrack, "the track" } } },
        { "midias_cursor", { { 273, 140, barTrack, "the thumb gone from the top" }, { 273, 336, barFace, "the thumb at the end" } } } });
    keepShots(run, "midias", { "midias", "midias_cursor", "midias_fim", "midias_letra", "midias_roda", "visor_barra" });
}

TEST(AlmanacLists, TheHistoryReachesItsOldestScreenByBarKeysAndWheel)
{
    scenario::Run run("almanac_listas_historico.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    // End, Page Down and End-Up-"t" reach the last row: the first main menu.
    EXPECT_EQ(run.clipboardLines(), std::vector<std::string>(3, "Tela inicial do Velarim"));
    // Each way went back to it: the main menu as it showed at the start (its "Voltar" now on).
    const scenario::Area above { 0, 0, 640, 420 };
    for (const char* way : { "menu_barra", "menu_fim", "menu_pagina", "menu_letra", "menu_roda" })
        EXPECT_FALSE(run.differs("menu", way, above)) << way;

    run.expectProbes({ { "historico",
                           { { 483, 160, barFrame, "the up arrow's frame" }, { 472, 160, barFace, "the up arrow" },
                               { 472, 319, barFace, "the down arrow" }, { 472, 175, barFace, "the thumb at the top" },
                               { 472, 250, barTrack, "the track" } } },
        { "historico_seta", { { 472, 175, barTrack, "the thumb gone from the top" }, { 472, 300, barFace, "the thumb at the end" } } } });
    keepShots(run, "historico", { "historico", "historico_seta", "historico_cursor", "historico_fim", "historico_letra", "historico_roda" });
}

TEST(AlmanacLists, TheHistoryListsTheMediaPagesLeftByVoltar)
{
    scenario::Run run("almanac_historico_midias.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    // Newest first: the video, the home it was opened from, the photograph, the home again and
    // the main menu.
    const std::string home = "Tela inicial de M\xC3\xAD" "dias";
    EXPECT_EQ(run.clipboardLines(),
        (std::vector<std::string> { "M\xC3\xAD" "dias - V\xC3\xAD" "deo: Carnaval no Rio", home,
            "M\xC3\xAD" "dias - Foto: Arara-azul-grande", home, "Tela inicial do Velarim" }));
}

TEST(AlmanacLists, TheHistoryListsAPlayedGameAsOneEntryThatOpensItsFirstScreen)
{
    scenario::Run run("almanac_historico_jogo.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    // Newest first: the game (whatever its screens and steps back), then the main menu it was
    // entered from; the last Down stays on the main menu.
    EXPECT_EQ(run.clipboardLines(),
        (std::vector<std::string> { "Tela inicial do Jogo", "Tela inicial do Velarim", "Tela inicial do Velarim" }));
    // The game's entry opens its first screen, as entered from the menu, not the screen it was
    // left on; there "Próximo" offers the game kept.
    EXPECT_FALSE(run.differs("jogo_inicio", "jogo_historico"));
    EXPECT_TRUE(run.differs("jogo_historico", "jogo_entrar"));
    keepShots(run, "historico-jogo", { "historico", "jogo_historico", "jogo_entrar" });
}

TEST(AlmanacLists, TheSavedSearchesReachTheLastOneByBarKeysAndWheel)
{
    scenario::Run run("almanac_listas_pesquisas.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    // The bar's row, End, Page Down and "u": the row shows the search's name.
    EXPECT_EQ(run.clipboardLines(), std::vector<std::string>(4, "\xC3\x9Altimos pa\xC3\xADses"));
    // Each way opened that search's table.
    for (const char* way : { "tabela_fim", "tabela_letra", "tabela_roda" })
        EXPECT_FALSE(run.differs("tabela_barra", way)) << way;

    run.expectProbes({ { "pesquisas",
                           { { 283, 152, barFrame, "the up arrow's frame" }, { 272, 152, barFace, "the up arrow" },
                               { 272, 322, barFace, "the down arrow" }, { 272, 168, barFace, "the thumb at the top" },
                               { 272, 250, barTrack, "the track" } } },
        { "pesquisas_seta", { { 272, 168, barTrack, "the thumb gone from the top" }, { 272, 300, barFace, "the thumb at the end" } } } });
    keepShots(run, "pesquisas", { "pesquisas", "pesquisas_seta", "pesquisas_cursor", "pesquisas_fim", "pesquisas_letra", "pesquisas_roda" });
}

TEST(AlmanacLists, AnEntryOpenedFromTheMarksStepsThroughTheMarkedEntries)
{
    // The user's marks: Portugal, Paraná and Moçambique (list ids 10, 30 and 50).
    fs::path user = fs::temp_directory_path() / ("velarim-marcados-" + std::to_string(std::random_device {}()));
    fs::create_directories(user);
    fs::copy_file(fs::path(QEL_SCENARIO_DIR) / "marklist_tres.dtt", user / "MARKLIST.DTT",
        fs::copy_options::overwrite_existing);
    scenario::Run run("almanac_listas_marcados.script", "disk", "", user);
    fs::remove_all(user);
    ASSERT_TRUE(run.exitedNormally());
    std::vector<std::string> lines = run.clipboardLines();
    ASSERT_EQ(lines.size(), 5u);
    // Próximo three times (after the last mark comes the first), then Anterior.
    const char* const headings[] = { "Portugal\\n", "Paran\xC3\xA1\\n", "Mo\xC3\xA7" "ambique\\n", "Portugal\\n",
        "Mo\xC3\xA7" "ambique\\n" };
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].rfind(headings[i], 0), 0u) << i << ": " << lines[i];
    keepShots(run, "marcados", { "marcados" });
}

TEST(AlmanacLists, TheAgendasRowsReachTheLastHourByBarKeysAndWheel)
{
    scenario::Run run("almanac_listas_agenda.script", "disk", "Agenda");
    ASSERT_TRUE(run.exitedNormally());
    // The row reached (End, Page Down) and the row edited each way: the last hour.
    EXPECT_EQ(run.clipboardLines(), std::vector<std::string>(6, "23:30"));
    // The last text typed there is the day's record in the agenda's file.
    std::string agenda = scenario::Run::commandOutput(
        "'" + std::string(QEL_BUILD_DIR) + "/bin/qelc' dump '" + (run.shots() / "user" / "Agenda.DTT").string() + "'");
    std::string flat;
    for (char c : agenda) {
        bool blank = c == ' ' || c == '\n';
        if (!blank || (!flat.empty() && flat.back() != ' '))
            flat += blank ? ' ' : c;
    }
    EXPECT_NE(flat.find("(list \"23:30\" \"roda\")"), std::string::npos) << agenda;

    run.expectProbes({ { "agenda",
                           { { 617, 152, barFrame, "the up arrow's frame" }, { 606, 152, barFace, "the up arrow" },
                               { 606, 360, barFace, "the down arrow" }, { 606, 168, barFace, "the thumb at the top" },
                               { 606, 250, barTrack, "the track" } } },
        { "agenda_seta", { { 606, 168, barTrack, "the thumb gone from the top" }, { 606, 345, barFace, "the thumb at the end" } } } });
    keepShots(run, "agenda", { "agenda", "agenda_seta", "agenda_cursor", "agenda_fim", "agenda_roda", "agenda_escrita" });
}
