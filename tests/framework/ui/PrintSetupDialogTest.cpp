// The print set-up dialog answered from a script: a typed file name taken by Enter or by OK (with
// ".pdf" added when missing), a new folder, Escape and Cancel, an empty, blank or "/" name and an
// empty folder refused with a message while the dialog stays open, a proposed folder named outside cp1252 kept as it
// is, a folder of any length the system takes, and the screen under it put back.

#include "ScreenProbe.h"

#include "framework/runtime/TextEncoding.h"
#include "framework/ui/PrintSetupDialog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The dialog (400 x 242: its one row, "Arquivo PDF", above the fields) is centred: its corner is
// at (120, 119). OK spans (312, 317)-(404, 345) on the window and Cancel (412, 317)-(504, 345);
// the folder field lies at y 227 to 251.
const std::string proposed = "/tmp/qel-impressos/Velarim 98.pdf";
// In a folder whose name cp1252 cannot spell ("user_ő"): shown as "user_?".
const std::string outside = "/tmp/qel-impressos/user_\xC5\x91/Velarim 98.pdf";
// In a folder whose path is longer than 255 bytes (the system takes up to 4,095).
const std::string longPrintFolder = "/tmp/qel-impressos/" + std::string(300, 'p');
const std::string longProposal = longPrintFolder + "/Velarim 98.pdf";

} // namespace

TEST(PrintSetupDialog, AnsweredFromTheScript)
{
    const std::string noName = "Digite um nome para o arquivo PDF.";
    const std::string separator = "O nome do arquivo não pode ter / nem \\. A pasta do arquivo é a do campo Pasta."_cp;
    const std::string noFolder = "Digite a pasta do arquivo PDF.";
    struct Case {
        const char* script;
        const std::string& proposal;
        std::optional<std::string> expected;
        // The messages told while the dialog stays open.
        std::vector<std::string> told;
    } cases[] = {
        { "key Enter\n", proposed, proposed, {} },
        { "text \"Relat\xC3\xB3rio\"\nkey Enter\n", proposed, "/tmp/qel-impressos/Relat\xC3\xB3rio.pdf", {} },
        { "text \"mapa.PDF\"\nclick 350 331\n", proposed, "/tmp/qel-impressos/mapa.PDF", {} },
        { "click 200 239\nkey Home\nkey shift+End\ntext \"/tmp/outra\"\nkey Enter\n", proposed,
            "/tmp/outra/Velarim 98.pdf", {} },
        { "key Backspace\nkey Enter\nanswer 1\nclick 350 331\nanswer 1\ntext \"atlas\"\nclick 350 331\n", proposed,
            "/tmp/qel-impressos/atlas.pdf", { noName, noName } },
        // The refused name is selected: what is typed next replaces it.
        { "text \"   \"\nkey Enter\nanswer 1\ntext \"a/b\"\nkey Enter\nanswer 1\ntext \"dia\"\nkey Enter\n", proposed,
            "/tmp/qel-impressos/dia.pdf", { noName, separator } },
        { "text \"a\\\\b\"\nkey Enter\nanswer 1\nkey Escape\n", proposed, std::nullopt, { separator } },
        // An erased or blank folder is refused, and selected, until one is typed.
        { "click 200 239\nkey Home\nkey shift+End\nkey Delete\nkey Enter\nanswer 1\ntext \"  \"\nclick 350 331\nanswer 1\n"
          "text \"/tmp/outra\"\nkey Enter\n",
            proposed, "/tmp/outra/Velarim 98.pdf", { noFolder, noFolder } },
        { "key Escape\n", proposed, std::nullopt, {} },
        { "click 450 331\n", proposed, std::nullopt, {} },
        // The folder shown as "user_?" is the folder itself, also with a folder typed under it.
        { "key Enter\n", outside, outside, {} },
        { "click 200 239\nkey End\ntext \"/2026\"\nkey Enter\n", outside,
            "/tmp/qel-impressos/user_\xC5\x91/2026/Velarim 98.pdf", {} },
        // A long folder takes what is typed after it.
        { "click 200 239\nkey End\ntext \"/2026\"\nkey Enter\n", longProposal, longPrintFolder + "/2026/Velarim 98.pdf",
            {} },
    };
    for (const Case& c : cases) {
        UiFixture ui(c.script);
        paintPattern(ui);
        std::vector<uint32_t> before = screenCopy(ui);
        std::optional<std::string> chosen = PrintSetupDialog::choose(c.proposal);
        EXPECT_EQ(chosen, c.expected) << c.script;
        std::vector<std::string> told;
        for (const auto& box : ui.headless->messageBoxes())
            told.push_back(box.text);
        EXPECT_EQ(told, c.told) << c.script;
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
