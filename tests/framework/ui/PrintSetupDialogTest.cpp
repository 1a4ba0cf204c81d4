// The print set-up dialog answered from a script: a typed file name taken by Enter or by OK (with
// ".pdf" added when missing), a new folder, Escape and Cancel, an empty name refused with a beep
// while the dialog stays open, and the screen under it put back.

#include "ScreenProbe.h"

#include "framework/ui/PrintSetupDialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// The dialog (400 x 242: its one row, "Arquivo PDF", above the fields) is centred: its corner is
// at (120, 119). OK spans (312, 317)-(404, 345) on the window and Cancel (412, 317)-(504, 345);
// the folder field lies at y 227 to 251.
const std::string proposed = "/tmp/qel-impressos/Velarim 98.pdf";

} // namespace

TEST(PrintSetupDialog, AnsweredFromTheScript)
{
    struct Case {
        const char* script;
        std::optional<std::string> expected;
        size_t beeps;
    } cases[] = {
        { "key Enter\n", proposed, 0 },
        { "text \"Relat\xC3\xB3rio\"\nkey Enter\n", "/tmp/qel-impressos/Relat\xC3\xB3rio.pdf", 0 },
        { "text \"mapa.PDF\"\nclick 350 331\n", "/tmp/qel-impressos/mapa.PDF", 0 },
        { "click 200 239\nkey Home\nkey shift+End\ntext \"/tmp/outra\"\nkey Enter\n", "/tmp/outra/Velarim 98.pdf",
            0 },
        { "key Backspace\nkey Enter\nclick 350 331\ntext \"atlas\"\nclick 350 331\n", "/tmp/qel-impressos/atlas.pdf",
            2 },
        { "text \"a/b\"\nkey Enter\nkey Escape\n", std::nullopt, 1 },
        { "key Escape\n", std::nullopt, 0 },
        { "click 450 331\n", std::nullopt, 0 },
    };
    for (const Case& c : cases) {
        UiFixture ui(c.script);
        paintPattern(ui);
        std::vector<uint32_t> before = screenCopy(ui);
        std::optional<std::string> chosen = PrintSetupDialog::choose(proposed);
        EXPECT_EQ(chosen, c.expected) << c.script;
        EXPECT_EQ(ui.headless->beeps().size(), c.beeps) << c.script;
        EXPECT_EQ(firstDifference(screenCopy(ui), before), "") << c.script;
        EXPECT_TRUE(recordedErrors().empty()) << c.script;
    }
}

// With printers, the set-up lists them and "Arquivo PDF" below: the current printer is chosen
// at first, a click chooses another row, Enter or OK takes the chosen row (for "Arquivo PDF",
// the file in the fields), and the screen under the taller panel is put back.
TEST(PrintSetupDialog, ChoosesAmongThePrintersAndThePdfFile)
{
    // Three rows make the panel 400 x 286, centred at (120, 97): the rows' middles lie at y 166,
    // 188 and 210, OK spans (312, 339)-(404, 367).
    const std::vector<qelPrinterEntry> printers = { { "Prova", "Impressora de prova" }, { "Outra", "" } };
    struct Case {
        const char* script;
        qelPrintTarget current;
        std::optional<qelPrintTarget> expected;
    } cases[] = {
        { "key Enter\n", { "Prova", proposed }, qelPrintTarget { "Prova", "" } },
        { "key Enter\n", { "Outra", proposed }, qelPrintTarget { "Outra", "" } },
        { "click 300 188\nclick 350 353\n", { "Prova", proposed }, qelPrintTarget { "Outra", "" } },
        { "click 300 210\ntext \"mapa\"\nkey Enter\n", { "Prova", proposed },
            qelPrintTarget { "", "/tmp/qel-impressos/mapa.pdf" } },
        // A printer that has gone away: the PDF file is chosen at first.
        { "key Enter\n", { "Sumida", proposed }, qelPrintTarget { "", proposed } },
        { "click 300 166\nkey Escape\n", { "", proposed }, std::nullopt },
    };
    for (const Case& c : cases) {
        UiFixture ui(c.script);
        paintPattern(ui);
        std::vector<uint32_t> before = screenCopy(ui);
        std::optional<qelPrintTarget> chosen = PrintSetupDialog::choose(printers, c.current);
        EXPECT_EQ(chosen, c.expected) << c.script;
        EXPECT_EQ(firstDifference(screenCopy(ui), before), "") << c.script;
        EXPECT_TRUE(recordedErrors().empty()) << c.script;
    }
}
