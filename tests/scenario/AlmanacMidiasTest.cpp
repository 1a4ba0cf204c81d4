// The media library on the almanac's disk, run headless: what a click in the item chooser shows
// (for an item without related entries, an empty box), what the "Ouvir" link of a sound's caption
// in the chooser does, where a link of a media page's related entries leads, the "see also" line
// of the entry it opens, and the list chooser's width.

#include "Scenario.h"

#include "tests/support/InkBands.h"

#include <fstream>
#include <iterator>
#include <string>

namespace almanacMidiasTest {

namespace {

// content/style: the item chooser's selected row, and the entries' band.
constexpr uint32_t selectedRow = 0x184860, entriesBand = 0x701818;
// The chooser's picture with its caption, and its related entries (window coordinates).
constexpr scenario::Area preview { 302, 126, 280, 156 }, related { 302, 306, 280, 52 };

} // namespace

TEST(AlmanacMidias, ASingleClickInTheChooserShowsThatItem)
{
    scenario::Run run("almanac_midias_fotos.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    run.expectProbes({ { "primeiro", { { 200, 129, selectedRow, "the first row chosen" } } },
        { "segundo", { { 200, 146, selectedRow, "the second row chosen" } } } });
    EXPECT_TRUE(run.differs("primeiro", "segundo", preview)) << "the picture and caption follow the click";
    EXPECT_TRUE(run.differs("primeiro", "segundo", related)) << "the related entries follow the click";
    // The related entries' box ends where the item list beside it ends (its frame's last row at
    // y 357): white on that row, the dialog's ground under it.
    constexpr uint32_t dialogGround = 0xECF4F8;
    run.expectProbes({ { "primeiro",
        { { 580, 357, 0xFFFFFF, "the entries' box beside the list's foot" },
            { 580, 360, dialogGround, "the ground under the entries' box" },
            { 580, 303, dialogGround, "the ground between the picture's box and the entries' box" } } } });
}

TEST(AlmanacMidias, AnItemWithoutRelatedEntriesLeavesTheirBoxEmpty)
{
    scenario::Run run("almanac_midias_sem_verbetes.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    // The box's inside, clear of its edges.
    const scenario::Area inside { 304, 308, 276, 46 };
    EXPECT_FALSE(run.isPlain("chagas", inside)) << "Carlos Chagas, the entry of the first item";
    EXPECT_TRUE(run.isPlain("maquina", inside)) << "the first item's entry left in the box";
}

TEST(AlmanacMidias, TheChooserSaysHowItsItemsOpen)
{
    scenario::Run run("almanac_midias_dica.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    // The hint's line inside the chooser (at 40, 60), on the chooser's ground.
    const scenario::Area hint { 300, 100, 286, 18 };
    EXPECT_TRUE(run.differs("sons", "infos", hint)) << "a sound and an infographic open in different ways";
    EXPECT_TRUE(run.differs("sons", "fotos", hint)) << "a sound and a photograph open in different ways";
    EXPECT_TRUE(run.differs("infos", "fotos", hint)) << "an infographic and a photograph open in different ways";
    EXPECT_FALSE(run.differs("fotos", "fotos2", hint)) << "the hint drawn again over itself";
    constexpr uint32_t ground = 0xECF4F8;
    for (const char* shot : { "sons", "infos", "fotos", "fotos2" })
        run.expectProbes({ { shot, { { 584, 101, ground, "the chooser's ground beside the hint" } } } });
    // Nothing drawn where the hint's place would be on the screen rather than in the chooser.
    EXPECT_FALSE(run.differs("home", "sons", { 260, 40, 140, 18 }));
}

TEST(AlmanacMidias, TheOuvirLinkInTheChooserPlaysTheSound)
{
    scenario::Run run("almanac_midias_sons.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    std::ifstream in(run.shots() / "sounds.txt");
    std::string heard((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(heard.find("batucada.wav"), std::string::npos) << heard;
    run.expectProbes({ { "ouvido", { { 200, 129, selectedRow, "the chooser still open on its first row" } } } });
}

TEST(AlmanacMidias, ARelatedEntryOfAMediaPageOpensTheEntry)
{
    scenario::Run run("almanac_midias_verbetes.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    run.expectProbes({ { "verbete", { { 200, 10, entriesBand, "the entries' band" } } } });
    EXPECT_TRUE(run.differs("livro", "verbete"));
}

TEST(AlmanacMidias, ARelatedEntryOpensEveryTimeAndVoltarComesBackToTheMediaPage)
{
    scenario::Run run("almanac_midias_verbetes_volta.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    // The box of related entries, its title band over the photograph.
    constexpr uint32_t boxBand = 0x701818;
    const scenario::Area box { 362, 122, 256, 196 };
    scenario::Probes probes;
    for (const char* shot : { "caixa1", "caixa2", "caixa3" })
        probes[shot] = { { 450, 126, boxBand, "the box of related entries open" } };
    for (const char* shot : { "verbete1", "verbete2", "verbete3" })
        probes[shot] = { { 200, 10, entriesBand, "the entry opened from the box" } };
    run.expectProbes(probes);
    for (const char* shot : { "caixa2", "caixa3" })
        EXPECT_FALSE(run.differs("caixa1", shot, box)) << shot << ": the same box, with its link";
    // Voltar on the entry shows the photograph as it first opened: no empty box over the entry,
    // no stray button.
    for (const char* shot : { "volta2", "volta3" })
        EXPECT_FALSE(run.differs("foto1", shot)) << shot;
}

TEST(AlmanacMidias, EachChooserIsTitledByItsCategory)
{
    scenario::Run run("almanac_midias_titulos.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    // The title bands: the item dialog's at (40, 60), the list dialog's at (150, 90). One title
    // for every category ("Mídias") would leave them alike.
    const scenario::Area itemTitle { 42, 62, 400, 28 }, listTitle { 152, 92, 336, 26 };
    EXPECT_TRUE(run.differs("fotos", "videos", itemTitle)) << "\"Fotos\" and \"V\xC3\xAD" "deos\"";
    EXPECT_TRUE(run.differs("crono", "tabelas", listTitle)) << "\"Cronologias\" and \"Tabelas\"";
    // The rest of the dialogs is the same ground.
    EXPECT_FALSE(run.differs("fotos", "videos", { 42, 92, 556, 8 }));
}

TEST(AlmanacMidias, TheSeeAlsoLineOfAnEntryLinksTheEntriesItNames)
{
    scenario::Run run("almanac_veja_tambem.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    run.expectProbes({ { "brasil", { { 200, 10, entriesBand, "still an entry" } } } });
    EXPECT_TRUE(run.differs("portugal", "brasil", { 40, 75, 200, 40 })) << "the entry's name changed";
}

TEST(AlmanacMidias, TheListChooserIsWideEnoughForTheLongestNames)
{
    // "Descobrimentos portugueses, 1415-1500", the fourth row, ends near x 460: the list's white
    // goes on past it.
    scenario::Run run("almanac_midias_cronologias.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    run.expectProbes({ { "cronologias", { { 470, 203, 0xFFFFFF, "the list beside the longest name's end" },
                                              { 470, 320, 0xFFFFFF, "the list's lower part" } } } });
}

TEST(AlmanacMidias, APrintedTableKeepsItsCaptionAndColumnHeadings)
{
    scenario::Run run("almanac_midias_tabela_impressa.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    scenario::fs::path pdf = run.shots() / "user" / "Velarim 98.pdf";
    ASSERT_TRUE(scenario::fs::exists(pdf));
    EXPECT_NE(scenario::Run::pdfInfo(pdf).find("Pages:           1\n"), std::string::npos);
    // The page's lines of print, top to bottom: the header, the item's name, the caption, the
    // column headings and the nine planets, as the screen shows them (the page is a picture:
    // each line is a band of dark rows).
    qel::test::GrayPage page = run.pdfFirstPage(pdf, 100);
    ASSERT_GT(page.height, 0);
    auto dark = [&](int y) { return page.darkIn(0, y, page.width, y + 1) > 0; };
    EXPECT_EQ(qel::test::inkBands(0, page.height * 9 / 10, dark).size(), 13u);

    // The set-up says where the print goes: "Arquivo PDF", chosen, its one row (the panel, 400 x
    // 242, centred at (120, 119)). "Imprimindo" is not on the band while it asks, and is gone
    // once the print has ended, under the box that says where the document went.
    constexpr uint32_t chosenRow = 0x103060;
    run.expectProbes({ { "setup", { { 450, 188, chosenRow, "the row \"Arquivo PDF\", chosen" } } } });
    EXPECT_FALSE(run.differs("tabela", "setup", scenario::printStatus)) << "\"Imprimindo\" over the print set-up";
    EXPECT_FALSE(run.differs("tabela", run.boxShot("O documento foi gravado em "), scenario::printStatus))
        << "\"Imprimindo\" under the box that says where the document went";
    EXPECT_FALSE(run.differs("tabela", "impressa")) << "the screen after the print";
}

TEST(AlmanacMidias, TheHelpMenuOpensAboveTheBarsOwnAjudaButton)
{
    // The home's bar holds fewer buttons than the main menu's: its "Ajuda" stands at x 258, where
    // the main menu's "Historico" does. The menu (180 by 104) opens over that button, its foot
    // four pixels above the bar, and its last item is where the reader sees it.
    scenario::Run run("almanac_midias_ajuda.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    EXPECT_TRUE(run.differs("home", "ajuda", { 258, 324, 180, 104 })) << "the menu over the button";
    EXPECT_FALSE(run.differs("home", "ajuda", { 440, 300, 200, 128 })) << "nothing where the main menu's \"Ajuda\" is";
    EXPECT_FALSE(run.differs("home", "ajuda", { 258, 300, 180, 24 })) << "nothing above the menu's top";
    EXPECT_FALSE(run.differs("home", "ajuda", { 0, 428, 640, 52 })) << "the bar left as it was";
    // "Cr\xE9" "ditos", clicked where the menu shows it: the credits' title band.
    EXPECT_TRUE(run.differs("home", "creditos", { 0, 0, 200, 56 })) << "the credits did not open";
}

} // namespace almanacMidiasTest
