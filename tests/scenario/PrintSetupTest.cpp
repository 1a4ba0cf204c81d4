// Printing from the text screen on the sample disk, run headless: the print set-up dialog over
// the screen, a file name typed into it, the PDF where that name says, the screen as it was once
// the dialog closed, and a cancelled print that writes nothing. Then the agenda's print into a
// user folder named outside cp1252, and what the reader is told when a print cannot go ahead.

#include "Scenario.h"

#include <fstream>
#include <string>
#include <vector>

namespace printSetupTest {

using scenario::Probes;

namespace {

// Surface pixels are 0x00RRGGBB. The dialog (400 x 242) is centred at (120, 119).
constexpr uint32_t titleBand = 0x103060;
constexpr uint32_t panel = 0xD8D8D8;
constexpr uint32_t buttonFace = 0xECECEC;

} // namespace

TEST(PrintSetup, TheTypedFileNameIsWhereThePdfGoes)
{
    scenario::Run run("print.script");
    ASSERT_TRUE(run.exitedNormally());
    run.expectProbes({
        { "setup",
            { { 300, 146, titleBand, "title band" }, { 126, 330, panel, "panel" },
                { 330, 331, buttonFace, "OK button" }, { 500, 331, buttonFace, "Cancel button" },
                { 450, 188, titleBand, "the one row, \"Arquivo PDF\", chosen" } } },
    });
    EXPECT_FALSE(run.differs("texto", "printed"));
    EXPECT_FALSE(run.differs("texto", "cancelled"));

    std::vector<std::string> pdfs;
    for (const auto& entry : scenario::fs::directory_iterator(run.shots() / "user"))
        if (entry.path().extension() == ".pdf")
            pdfs.push_back(entry.path().filename().string());
    EXPECT_EQ(pdfs, std::vector<std::string> { "Amazonas.pdf" });

    std::string output = scenario::Run::pdfInfo(run.shots() / "user" / "Amazonas.pdf");
    EXPECT_NE(output.find("Pages:           1\n"), std::string::npos) << output;
}

// The user folder "user_ő" ('ő' has no cp1252 form): the set-up shows it as "user_?" and the PDF
// is written into the folder itself. Every refusal and failure is a box in Portuguese that says
// what to mend: the blank and the "/" names, then a folder that does not exist, by name and why.
TEST(PrintSetup, ThePdfGoesIntoAUserFolderOfAnyNameAndFailuresAreTold)
{
    const std::string userFolder = "user_\xC5\x91";
    scenario::Run run("print_user_folder.script", "disk", "Agenda", {}, userFolder);
    ASSERT_TRUE(run.exitedNormally());
    scenario::fs::path pdf = run.shots() / userFolder / "Dia.pdf";
    std::ifstream file(pdf, std::ios::binary);
    char head[5] = {};
    file.read(head, 4);
    EXPECT_EQ(std::string(head), "%PDF") << pdf;

    const std::string shownFolder = (run.shots() / "user_?").string();
    const std::vector<std::string> told = {
        // "   " typed as the name.
        "Digite um nome para o arquivo PDF.",
        // "a/b" typed as the name.
        "O nome do arquivo n\xC3\xA3o pode ter / nem \\\\. A pasta do arquivo \xC3\xA9 a do campo Pasta.",
        // "Dia", written into the user folder.
        "O documento foi gravado em " + shownFolder + "/Dia.pdf",
        // The folder typed over the proposed one.
        "Erro de impress\xC3\xA3o 5. O documento n\xC3\xA3o pode ser gravado em /velarim sem pasta/n\xC3\xA3o "
        "h\xC3\xA1/Velarim 98.pdf (a pasta n\xC3\xA3o existe).",
    };
    EXPECT_EQ(run.boxLines(), told);
}

} // namespace printSetupTest
