// Print jobs on the PDF printer: the idle and printing states, every refusal with its numbered
// message in the recorded message boxes, the set-up's choice of output, and the files jobs
// leave (none after an abort or a failed start). Then the machine's printers: none without a
// scheduler, and jobs on a private scheduler's printer.

#include "HeadlessFixture.h"

#include "framework/runtime/Print.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/TextEncoding.h"
#include "platform/print/Spooler.h"
#include "platform/sys/File.h"
#include "platform/sys/ProcessId.h"
#include "tests/support/PrivateCups.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string answers(int count)
{
    std::string script;
    for (int i = 0; i < count; ++i)
        script += "answer 1\n";
    return script;
}

struct PrintFixture : HeadlessFixture {
    PrintFixture()
        : HeadlessFixture(1000, answers(20).c_str())
    {
        qelResetPrinting();
        setting("PrintFolder", qelStringValue(folder.string().c_str()));
    }
    ~PrintFixture()
    {
        qelResetPrinting();
        qelPrintHooksNow() = {};
    }
    std::vector<std::string> boxes() const
    {
        std::vector<std::string> texts;
        for (const auto& box : headless->messageBoxes())
            texts.push_back(box.text);
        return texts;
    }
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // A folder of this process per test: two runs at once never share the printed files.
    TempFolder scratch { "qel-print" };
    fs::path folder = scratch.path();
};

} // namespace

TEST(Print, RefusalsShowTheirNumberedMessages)
{
    PrintFixture f;
    qelEndDocument();
    qelAbortDocument();
    EXPECT_EQ(qelStartPage(), 0);
    EXPECT_EQ(qelEndPage(), 0);

    ASSERT_EQ(qelStartDocument(qelStringValue("Atlas")), 1);
    EXPECT_EQ(qelIsPrinting(), 1);
    EXPECT_EQ(qelStartDocument(qelStringValue("Other")), 0);
    EXPECT_EQ(qelUseDefaultPrinter(), 0);
    EXPECT_EQ(qelPrintSetupDialog(), 0);
    EXPECT_EQ(qelStartPage(), 1);
    EXPECT_EQ(qelStartPage(), 0);
    EXPECT_EQ(qelEndPage(), 1);
    EXPECT_EQ(qelEndPage(), 0);
    EXPECT_EQ(qelIsPrinting(), 1) << "refusals leave the running job alone";
    qelEndDocument();
    EXPECT_EQ(qelIsPrinting(), 0);

    const std::string idle = "Nenhum documento está sendo impresso."_cp;
    const std::string busy = "Já há um documento sendo impresso."_cp;
    const std::string printing = "Erro de impressão "_cp;
    const std::vector<std::string> expected = {
        printing + "6. " + idle,
        printing + "6a. " + idle,
        printing + "10. " + idle,
        printing + "12. " + idle,
        printing + "3. " + busy,
        printing + "1. " + busy,
        printing + "2. " + busy,
        printing + "11. " + "Não foi possível começar uma página."_cp,
        printing + "13. " + "Não foi possível terminar a página."_cp,
    };
    EXPECT_EQ(f.boxes(), expected);
    EXPECT_EQ(f.headless->messageBoxes()[0].type, 0u) << "an OK box";
    EXPECT_EQ(f.files(), std::vector<std::string> { "Atlas.pdf" });
}

TEST(Print, DefaultPrinterJobFilesAndAborts)
{
    PrintFixture f;
    // The size queries choose the default printer when none is chosen.
    EXPECT_EQ(qelPrinterWidth(), 2381);
    EXPECT_EQ(qelPrinterHeight(), 3368);
    EXPECT_EQ(qelPrinterDpiX(), 288);
    EXPECT_EQ(qelPrinterDpiY(), 288);
    EXPECT_EQ(qelChosenPrinter().deviceName, "PDF Printer");
    EXPECT_EQ(qelChosenPrinter().portName, f.folder.string());

    // The document name comes from the setting; a second job of that name gets a new file.
    f.setting("Print Document Name", qelStringValue("Pa\xEDses/1998"));
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(qelBeginPrinting(), 1);
        qelStartPage();
        qelEndPage();
        qelEndDocument();
    }
    // An aborted job leaves nothing.
    ASSERT_EQ(qelStartDocument(qelStringValue("Rascunho")), 1);
    qelStartPage();
    qelAbortDocument();
    EXPECT_EQ(qelIsPrinting(), 0);
    EXPECT_EQ(f.files(), (std::vector<std::string> { "Pa\xC3\xADses_1998 (2).pdf", "Pa\xC3\xADses_1998.pdf" }));
    EXPECT_TRUE(f.boxes().empty());
}

// A PDF file that cannot be made is message 5 at the start, one that cannot be written message 7
// at the end; either names the file as the reader reads it and says why, in Portuguese. The
// record is idle afterwards and no file is left.
TEST(Print, AFileThatCannotBeWrittenIsToldByNameAndReason)
{
    struct Case {
        const char* what;
        std::string port; // the PDF printer's folder or file under the fixture's folder, UTF-8
        bool fullDisk;
        // The one message told; "<folder>" stands for the fixture's folder.
        std::string told;
    };
    const std::string cannot = "Erro de impressão 5. O documento não pode ser gravado em "_cp;
    const std::string failed = "Erro de impressão 7. O documento não pode ser gravado em "_cp;
    const Case cases[] = {
        { "no such folder", "sem pasta/\xC3\xA3", false,
            cannot + "<folder>/sem pasta/\xE3/Atlas.pdf (" + "a pasta não existe"_cp + ")." },
        { "a folder in the file's place", "Pasta.pdf", false,
            cannot + "<folder>/Pasta.pdf (" + "é uma pasta"_cp + ")." },
        { "the disk full at the end", "", true,
            failed + "<folder>/Atlas.pdf (" + "não há espaço no disco"_cp + ")." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrintFixture f;
        fs::create_directory(f.folder / "Pasta.pdf");
        std::string folder = f.folder.string();
        f.setting("PrintFolder", qelStringValue(qelFromUtf8(folder + "/" + c.port).c_str()));
        std::optional<platform::FullDiskStandIn> full;
        if (c.fullDisk)
            full.emplace();
        if (qelStartDocument(qelStringValue("Atlas"))) {
            qelStartPage();
            qelEndPage();
            qelEndDocument();
        }
        EXPECT_EQ(qelIsPrinting(), 0);
        std::string told = c.told;
        told.replace(told.find("<folder>"), 8, folder);
        EXPECT_EQ(f.boxes(), std::vector<std::string> { told });
        EXPECT_EQ(f.files(), std::vector<std::string> { "Pasta.pdf" });
    }
}

TEST(Print, SetUpChoosesTheOutputOrIsCancelled)
{
    PrintFixture f;
    static std::optional<std::string> answer;
    qelPrintHooksNow().chooseTarget = [](const std::vector<qelPrinterEntry>&, const qelPrintTarget&) {
        return answer ? std::optional<qelPrintTarget>(qelPrintTarget { "", *answer }) : std::nullopt;
    };

    answer = std::nullopt;
    EXPECT_EQ(qelPrintSetupDialog(), 0);
    EXPECT_EQ(qelChosenPrinter().portName, f.folder.string()) << "cancelling keeps the default printer";

    answer = (f.folder / "Escolhido.PDF").string();
    ASSERT_EQ(qelPrintSetupDialog(), 1);
    ASSERT_EQ(qelStartDocument(qelStringValue("ignored")), 1);
    qelStartPage();
    qelEndPage();
    qelEndDocument();
    EXPECT_EQ(f.files(), std::vector<std::string> { "Escolhido.PDF" });
    EXPECT_EQ(qelPrintOutputPath(), answer);
    EXPECT_TRUE(f.boxes().empty());
}

// Printing to a folder, a job asks where its file goes, proposing the default one: a cancelled
// question cancels the job without a message; a chosen file is written and the user is told
// where it went; a job aborted is not told about. The program is told that a job starts only
// once it has its target, before its pages are drawn.
TEST(Print, AJobAsksWhereItGoesAndTellsWhereItWent)
{
    PrintFixture f;
    static std::vector<std::string> asked;
    static std::vector<std::string> told;
    static std::vector<std::string> started;
    static std::optional<std::string> answer;
    asked.clear();
    told.clear();
    started.clear();
    qelPrintHooksNow().jobStarting = [] {
        started.push_back(std::to_string(asked.size()) + (qelIsPrinting() ? " printing" : " asked"));
    };
    qelPrintHooksNow().chooseTarget = [](const std::vector<qelPrinterEntry>& printers, const qelPrintTarget& current) {
        EXPECT_TRUE(printers.empty()) << "no scheduler: the PDF file alone";
        EXPECT_EQ(current.printer, "");
        asked.push_back(current.file);
        return answer ? std::optional<qelPrintTarget>(qelPrintTarget { "", *answer }) : std::nullopt;
    };
    qelPrintHooksNow().jobWritten = [](const std::string& path) { told.push_back(path); };

    answer = std::nullopt;
    EXPECT_EQ(qelStartDocument(qelStringValue("Atlas")), 0);
    EXPECT_EQ(qelIsPrinting(), 0);
    EXPECT_EQ(asked, std::vector<std::string> { (f.folder / "Atlas.pdf").string() });
    EXPECT_TRUE(started.empty()) << "a cancelled job never starts";

    answer = (f.folder / "Mapas.pdf").string();
    ASSERT_EQ(qelStartDocument(qelStringValue("Atlas")), 1);
    // Told after the second question was answered, before the document was open.
    EXPECT_EQ(started, std::vector<std::string> { "2 asked" });
    qelStartPage();
    qelEndPage();
    qelEndDocument();
    EXPECT_EQ(told, std::vector<std::string> { *answer });

    ASSERT_EQ(qelStartDocument(qelStringValue("Rascunho")), 1);
    qelAbortDocument();
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(f.files(), std::vector<std::string> { "Mapas.pdf" });
    EXPECT_TRUE(f.boxes().empty());
    // The set-up is offered the file a job of the default name would write.
    asked.clear();
    answer = std::nullopt;
    f.setting("Print Document Name", qelStringValue("Mapas"));
    qelPrintSetupDialog();
    EXPECT_EQ(asked, std::vector<std::string> { (f.folder / "Mapas (2).pdf").string() });
}

// The program is told that a job it was told starting is over once its document is ended,
// aborted, or refused as it opens, drawing back on the screen, and before the reader is told
// where the file went or why it failed: what it shows while a job runs is gone under that box.
TEST(Print, AJobIsOverBeforeTheReaderIsToldWhereItWentOrWhyItFailed)
{
    PrintFixture f;
    static PrintFixture* fixture;
    static std::vector<std::string> events;
    fixture = &f;
    events.clear();
    qelPrintHooksNow().jobStarting = [] { events.push_back("starting"); };
    qelPrintHooksNow().jobOver = [] {
        events.push_back(std::string(qelIsPrinting() ? "over, printing, " : "over, ")
            + std::to_string(fixture->boxes().size()) + " boxes");
    };
    qelPrintHooksNow().jobWritten
        = [](const std::string& path) { events.push_back("told " + fs::path(path).filename().string()); };
    auto print = [] {
        if (qelStartDocument(qelStringValue("Atlas"))) {
            qelStartPage();
            qelEndPage();
            qelEndDocument();
        }
    };

    print();
    EXPECT_EQ(events, (std::vector<std::string> { "starting", "over, 0 boxes", "told Atlas.pdf" }));

    events.clear();
    ASSERT_EQ(qelStartDocument(qelStringValue("Rascunho")), 1);
    qelAbortDocument();
    EXPECT_EQ(events, (std::vector<std::string> { "starting", "over, 0 boxes" })) << "aborted";

    events.clear();
    {
        platform::FullDiskStandIn full;
        print();
    }
    EXPECT_EQ(events, (std::vector<std::string> { "starting", "over, 0 boxes" })) << "not written at the end";
    EXPECT_EQ(f.boxes().size(), 1u);

    events.clear();
    // The printer chosen again, in a folder that is not there.
    qelResetPrinting();
    f.setting("PrintFolder", qelStringValue((f.folder.string() + "/sem pasta").c_str()));
    print();
    EXPECT_EQ(events, (std::vector<std::string> { "starting", "over, 1 boxes" })) << "refused as it opens";
    EXPECT_EQ(f.boxes().size(), 2u);

    // A job whose set-up is cancelled never starts, and is never over.
    events.clear();
    qelPrintHooksNow().chooseTarget
        = [](const std::vector<qelPrinterEntry>&, const qelPrintTarget&) { return std::optional<qelPrintTarget>(); };
    print();
    EXPECT_TRUE(events.empty());
}

// Without a scheduler (no socket there, or nothing listening at an address), the printers are
// none and the default printer is the PDF printer; the set-up offers the PDF file alone.
TEST(Print, WithoutASchedulerThePdfPrinterIsTheOneChoice)
{
    PrintFixture f;
    static std::vector<size_t> offered;
    offered.clear();
    qelPrintHooksNow().chooseTarget = [](const std::vector<qelPrinterEntry>& printers, const qelPrintTarget& current) {
        offered.push_back(printers.size());
        return std::optional<qelPrintTarget>(current);
    };
    const std::string missing
        = (fs::temp_directory_path() / ("velarim-no-cups-" + std::to_string(platform::processId()) + ".sock")).string();
    for (const std::string& address : { missing, std::string("127.0.0.1:1") }) {
        platform::print::setSpoolerAddress(address);
        qelResetPrinting();
        EXPECT_TRUE(qelAvailablePrinters().empty()) << address;
        ASSERT_EQ(qelUseDefaultPrinter(), 1) << address;
        EXPECT_EQ(qelChosenPrinter().deviceName, "PDF Printer") << address;
        EXPECT_EQ(qelPrintSetupDialog(), 1) << address;
    }
    platform::print::setSpoolerAddress(std::nullopt);
    EXPECT_EQ(offered, (std::vector<size_t> { 0, 0 }));
    EXPECT_TRUE(f.boxes().empty());
}

// The scheduler's printers: the default destination is the default printer, its page and
// resolution are the printer's size (A6 at 150 dots per inch), a job reaches it under the
// document's name with its pages, an aborted job never prints, and a printer that has gone away
// is message 4 for a job and message 15 for its size.
TEST(Print, JobsOnTheSchedulersPrinter)
{
    qel::test::PrivateCups cups;
    ASSERT_TRUE(cups.ready());
    PrintFixture f;
    platform::print::setSpoolerAddress(cups.socket());

    std::vector<qelPrinterEntry> printers = qelAvailablePrinters();
    ASSERT_EQ(printers.size(), 1u);
    EXPECT_EQ(printers[0].name, "Prova");
    EXPECT_EQ(printers[0].info, "Impressora de prova");
    EXPECT_EQ(qelPrinterDpiX(), 150);
    EXPECT_EQ(qelPrinterDpiY(), 150);
    EXPECT_EQ(qelPrinterWidth(), 620) << "105 mm";
    EXPECT_EQ(qelPrinterHeight(), 874) << "148 mm";
    EXPECT_EQ(qelChosenPrinter().deviceName, "Prova");

    ASSERT_EQ(qelStartDocument(qelStringValue("Mapa do Brasil")), 1);
    EXPECT_EQ(qelPrinterWidth(), 620) << "the job's page";
    for (int page = 0; page < 2; ++page) {
        ASSERT_EQ(qelStartPage(), 1);
        ASSERT_EQ(qelEndPage(), 1);
    }
    qelEndDocument();
    std::string info = cups.printedInfo();
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       297.638 x 419.528 pts"), std::string::npos) << "A6: " << info;
    EXPECT_EQ(cups.titles(), "Mapa do Brasil\n");
    EXPECT_EQ(f.files(), std::vector<std::string> {}) << "nothing left behind in the PDF folder";

    ASSERT_EQ(qelStartDocument(qelStringValue("Rascunho")), 1);
    qelStartPage();
    qelAbortDocument();
    EXPECT_EQ(qelIsPrinting(), 0);
    EXPECT_TRUE(f.boxes().empty());

    // The set-up chooses a printer that the scheduler no longer has.
    qelPrintHooksNow().chooseTarget = [](const std::vector<qelPrinterEntry>&, const qelPrintTarget&) {
        return std::optional<qelPrintTarget>(qelPrintTarget { "Sumida", "" });
    };
    EXPECT_EQ(qelStartDocument(qelStringValue("Atlas")), 0);
    EXPECT_EQ(qelIsPrinting(), 0);
    EXPECT_EQ(qelPrinterWidth(), 0);
    EXPECT_EQ(f.boxes(),
        (std::vector<std::string> { "Erro de impressão 4. A impressora Sumida não está disponível."_cp,
            "Erro de impressão 15. Não foi possível obter as informações da impressora Sumida."_cp }));
    platform::print::setSpoolerAddress(std::nullopt);
    // Only the finished job printed.
    EXPECT_EQ(cups.titles(), "Mapa do Brasil\n");
}
