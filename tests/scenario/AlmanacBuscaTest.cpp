// The word search run headless on the almanac's disk from the menu bar's "Busca": the query
// typed is searched and its count shown, the advanced panel's "Verbetes" box narrows the rows to
// the entries (a new count drawn over the ground, not over the old count), and the chosen row
// opens the entry page; one click chooses a row and a double click opens it; the timeline's
// events come in the timeline's order.

#include "Scenario.h"

namespace almanacBuscaTest {

namespace {

// Buscadlg.frm at the dialog's origin (70, 5): the ground under the count line, the count's ink,
// and the result list.
constexpr uint32_t dialogGround = 0xECF0F8, ink = 0x010000, selectedRow = 0x0000FF, entriesBand = 0x701818;
constexpr scenario::Area resultList { 86, 101, 340, 184 };
// Two points of the count's first digit: ink of a "9" and not of a "2", and the other way round.
constexpr int nineX = 87, nineY = 296, twoX = 89, twoY = 301;

} // namespace

TEST(AlmanacBusca, AQueryFromTheMenuBarIsCountedFilteredAndOpensTheEntryChosen)
{
    scenario::Run run("almanac_busca.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    run.expectProbes({
        { "vazia",
            { { twoX, twoY, dialogGround, "no count before the first search" },
                { nineX, nineY, dialogGround, "no count before the first search" } } },
        // "brasil" in every section: 95 items, nine of them days of the agenda.
        { "todas",
            { { nineX, nineY, ink, "the count \"95 itens encontrados\"" },
                { twoX, twoY, dialogGround, "the count \"95 itens encontrados\"" } } },
        // The entries only: 29 items, the old count gone.
        { "verbetes",
            { { twoX, twoY, ink, "the count \"29 itens encontrados\"" },
                { nineX, nineY, dialogGround, "the old count erased under the new one" } } },
        { "escolhida", { { 300, 110, selectedRow, "the first row chosen" } } },
        // The entry page: its band, its page, the entry's name above its text and the bold
        // heading of the text.
        { "verbete",
            { { 300, 10, entriesBand, "the entries' band" }, { 300, 390, 0xFFFCF0, "the entry's page" },
                { 48, 81, entriesBand, "the entry's name" }, { 46, 129, ink, "the text's heading" } } },
    });
    EXPECT_TRUE(run.differs("todas", "verbetes", resultList)) << "the filter left the rows as they were";
}

TEST(AlmanacBusca, TheResultsFollowTheOrderOfTheEntriesIndex)
{
    scenario::Run run("almanac_busca_ordem.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    // Accents count only between names alike without them; a name comes before its longer
    // extensions.
    EXPECT_EQ(run.clipboardLines(),
        (std::vector<std::string> { "Atlas: Afeganist\xC3\xA3o", "Atlas: \xC3\x81" "frica do Sul", "Atlas: Alb\xC3\xA2nia",
            "Verbetes: Brasil", "Verbetes: Bras\xC3\xADlia" }));
}

// One click on a row only chooses it, drawn in the list's readable colours, and the dialog stays
// with its count; a double click on the row opens the entry, as the help page says.
TEST(AlmanacBusca, OneClickChoosesAResultAndADoubleClickOpensIt)
{
    scenario::Run run("almanac_busca_clique.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    run.expectProbes({
        { "um-clique",
            { { 300, 110, selectedRow, "the first row chosen" },
                { twoX, twoY, ink, "the dialog still open with its count \"29 itens encontrados\"" } } },
        { "clique-duplo",
            { { 300, 10, entriesBand, "the entries' band" }, { 48, 81, entriesBand, "the entry's name" } } },
    });
}

// The timeline's events among the results come in the timeline's order, not by their dates'
// text (which put 12/7/1998 before 1532).
TEST(AlmanacBusca, TheTimelinesEventsFollowTheTimeline)
{
    scenario::Run run("almanac_busca_linha.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    EXPECT_EQ(run.clipboardLines(),
        (std::vector<std::string> {
            "Linha do Tempo: 22/4/1500 \xE2\x80\x93 A frota de Pedro \xC3\x81lvares Cabral chega ao Brasil.",
            "Linha do Tempo: 1532 \xE2\x80\x93 Martim Afonso de Sousa funda S\xC3\xA3o Vicente, primeira vila do Brasil.",
            "Linha do Tempo: 1534 \xE2\x80\x93 Dom Jo\xC3\xA3o III divide o Brasil em capitanias heredit\xC3\xA1rias." }));
}

} // namespace almanacBuscaTest
