// Printing on the machine's printers, against a real print scheduler that the test starts for
// itself (PrivateCups: the printer "Prova", A6 paper, its device a file). The program reaches it
// through VELARIM_PRINT_SERVER; an entry and a database table are printed through the print
// set-up, and the pages that reach the printer's file are read with pdfinfo (pages are printed
// as pictures, so there is no text to read back).

#include "Scenario.h"

#include "tests/support/PrivateCups.h"

#include <cstdlib>

using scenario::Probes;

namespace {

int pagesOf(const std::string& info)
{
    size_t at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::atoi(info.c_str() + at + 6);
}

// Surface pixels are 0x00RRGGBB. With two rows the set-up (400 x 264) is centred at (120, 108);
// its rows lie at y 166 to 188 ("Prova", chosen) and 188 to 210 ("Arquivo PDF").
constexpr uint32_t chosenRow = 0x103060;
constexpr uint32_t white = 0xFFFFFF;

} // namespace

TEST(PrintCups, AnEntryAndATableReachTheTestPrinterThroughTheSetUp)
{
    qel::test::PrivateCups cups;
    ASSERT_TRUE(cups.ready());

    {
        scenario::Installation installation(false, QEL_PAGES_ETN);
        scenario::Run run("print_cups_entry.script", installation.path());
        ASSERT_TRUE(run.exitedNormally());
        // The set-up lists the printer, chosen as the default, and "Arquivo PDF" below it; once
        // "Arquivo PDF" is clicked, that row is the chosen one.
        run.expectProbes({
            { "setup", { { 430, 170, chosenRow, "Prova, chosen" }, { 430, 200, white, "Arquivo PDF" } } },
            { "arquivo", { { 430, 170, white, "Prova" }, { 430, 200, chosenRow, "Arquivo PDF, chosen" } } },
        });
        EXPECT_FALSE(run.differs("pagina", "impressa"));

        // The entry reached the printer: two pages of its A6 paper, under the document's name.
        std::string info = cups.printedInfo();
        EXPECT_EQ(pagesOf(info), 2) << info;
        EXPECT_NE(info.find("Page size:       297.638 x 419.528 pts"), std::string::npos) << "A6: " << info;
        EXPECT_EQ(cups.titles(), "Velarim 98\n");
        // "Arquivo PDF" wrote the file it proposed, in the user's folder.
        EXPECT_TRUE(scenario::fs::exists(run.shots() / "user" / "Velarim 98.pdf"));
    }

    cups.clearOutput();
    {
        scenario::Run run("print_cups_table.script", "disk");
        ASSERT_TRUE(run.exitedNormally());
        EXPECT_FALSE(run.differs("tabela", "impresso"));
        std::string info = cups.printedInfo();
        EXPECT_GE(pagesOf(info), 2) << info;
        EXPECT_NE(info.find("Page size:       297.638 x 419.528 pts"), std::string::npos) << "A6: " << info;
        EXPECT_EQ(cups.titles(), "Velarim 98\nVL98 - Banco de Dados\n");
    }
}
