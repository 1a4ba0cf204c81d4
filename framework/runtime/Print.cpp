#include "framework/runtime/Print.h"

#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/Settings.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/TextEncoding.h"
#include "platform/print/PdfDocument.h"
#include "platform/print/Spooler.h"
#include "platform/sys/Cp1252.h"
#include "platform/sys/Folders.h"
#include "platform/sys/OutputFile.h"
#include "platform/sys/TemporaryFiles.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace {

constexpr const char* pdfDriver = "PDF";
constexpr const char* spoolerDriver = "CUPS";

struct PrintJob {
    qelPrinterChoice printer;
    // The running job (the printer's device context); null when idle.
    std::unique_ptr<platform::print::PdfDocument> document;
    // The scheduler's job, when the job goes to a printer; its document is the PDF file
    // `outputPath`, a temporary file.
    std::unique_ptr<platform::print::SpoolJob> spool;
    std::string documentName;
    std::string outputPath;
    int jobs = 0;
};

PrintJob& job()
{
    static PrintJob* state = new PrintJob;
    return *state;
}

// Tells the reader a printing failure in a message box, "Erro de impressão N." followed by what
// failed (cp1252), and answers the operation's result for it.
int32_t refuse(const char* code, const std::string& what, int32_t result = 0)
{
    std::string text = "Erro de impressão "_cp + std::string(code) + ". " + what;
    qelMessageBox(qelStringValueN(text.data(), int32_t(text.size())));
    return result;
}

constexpr const char* alreadyPrinting = "Já há um documento sendo impresso."_cp;
constexpr const char* notPrinting = "Nenhum documento está sendo impresso."_cp;

// A path or a printer's name (UTF-8, as the system names it) as the reader reads it.
std::string shown(const std::string& utf8)
{
    return platform::cp1252::fromUtf8(utf8);
}

std::string notWritten(const std::string& path, platform::OutputError why)
{
    return "O documento não pode ser gravado em "_cp + shown(path) + " (" + platform::outputErrorReason(why) + ").";
}

// A printer's document is a scratch file of the process's (spoolFile): the reader is told for
// which printer it was, and why it could not be written.
std::string notPrepared(const std::string& printer, platform::OutputError why)
{
    return "O documento para a impressora "_cp + shown(printer) + " não pode ser preparado ("_cp
        + platform::outputErrorReason(why) + ").";
}

std::string printerMissing(const std::string& printer)
{
    return "A impressora "_cp + shown(printer) + " não está disponível."_cp;
}

std::string noPrinterInformation(const std::string& printer)
{
    return "Não foi possível obter as informações da impressora "_cp + shown(printer) + ".";
}

bool endsWithPdf(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail)
        c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return tail == ".pdf";
}

// The document name as a file name: separators and control characters become "_".
std::string fileNameOf(const std::string& documentName)
{
    std::string name;
    for (char c : documentName)
        name += (c == '/' || c == '\\' || uint8_t(c) < 0x20) ? '_' : c;
    if (name.empty() || name == "." || name == "..")
        name = "document";
    return name;
}

// The file a job writes: the port itself when it names a PDF file, else a new file in the port's
// folder.
std::string outputFor(const std::string& port, const std::string& documentName)
{
    if (endsWithPdf(port))
        return port;
    std::filesystem::path folder(port.empty() ? "." : port);
    std::string base = fileNameOf(documentName);
    std::filesystem::path candidate = folder / (base + ".pdf");
    std::error_code error;
    for (int n = 2; std::filesystem::exists(candidate, error) && n < 10000; ++n)
        candidate = folder / (base + " (" + std::to_string(n) + ").pdf");
    return candidate.string();
}

bool onSpooler(const qelPrinterChoice& printer)
{
    return printer.driverName == spoolerDriver;
}

qelPrinterChoice spoolerPrinter(const std::string& name)
{
    return { spoolerDriver, name, name };
}

// The PDF printer writing to the folder of the setting "PrintFolder", else the user folder.
qelPrinterChoice pdfPrinter()
{
    qelValue folder = qelGetSetting(qelStringValue("PrintFolder"));
    std::string port = folder.isString() && qelCString(folder)[0] ? platform::cp1252::toUtf8(qelCString(folder))
                                                                  : platform::userFolder();
    return { pdfDriver, "PDF Printer", port };
}

// The file that holds a printer job's document until the scheduler has it, in the process's
// private scratch folder (platform/sys/TemporaryFiles.h).
// Empty (no job can start) when the folder cannot be made.
std::string spoolFile()
{
    const std::string& folder = platform::scratchFolder();
    return folder.empty() ? std::string() : folder + "/job-" + std::to_string(++job().jobs) + ".pdf";
}

void removeQuietly(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

void usePrinterContext(platform::gfx::Dc* dc)
{
    if (auto hook = qelPrintHooksNow().usePrinterContext)
        hook(dc);
}

// Ends the job's drawing on the printer; the document is then ended or dropped by the caller.
std::unique_ptr<platform::print::PdfDocument> detachJob()
{
    usePrinterContext(nullptr);
    return std::move(job().document);
}

void tellJobOver()
{
    if (auto over = qelPrintHooksNow().jobOver)
        over();
}

// A job told starting that does not open: the program is told it is over, then the reader why.
int32_t refuseOpening(const char* code, const std::string& what)
{
    tellJobOver();
    return refuse(code, what);
}

// The name of a job started by qelBeginPrinting.
std::string defaultDocumentName()
{
    qelValue name = qelGetSettingOr(qelStringValue("Print Document Name"), qelAppTitle());
    return platform::cp1252::toUtf8(name.isString() ? qelCString(name) : "");
}

// A size or resolution of the printer's page: the running job's, else the chosen printer's
// as it answers now. The codes are the messages of the size or resolution asked.
int32_t capability(int32_t platform::print::PageFormat::*field, const char* noDefault, const char* noInformation)
{
    if (qelIsPrinting())
        return job().document->format().*field;
    if (job().printer.deviceName.empty() && !qelUseDefaultPrinter())
        return refuse(noDefault, "Nenhuma impressora foi encontrada.", -1);
    if (!onSpooler(job().printer))
        return platform::print::PageFormat::pdf().*field;
    std::optional<platform::print::PageFormat> page = platform::print::destinationPage(job().printer.deviceName);
    if (!page)
        return refuse(noInformation, noPrinterInformation(job().printer.deviceName));
    return (*page).*field;
}

// Asks the chooser for the target, starting from the current printer and the file a job of
// the name would write; nothing when the user cancels. Without a chooser, the current target.
std::optional<qelPrintTarget> chooseTarget(const std::string& documentName)
{
    const qelPrinterChoice& printer = job().printer;
    qelPrintTarget current;
    if (onSpooler(printer))
        current.printer = printer.deviceName;
    std::string port = onSpooler(printer) ? pdfPrinter().portName : printer.portName;
    current.file = outputFor(port, documentName);
    auto choose = qelPrintHooksNow().chooseTarget;
    if (!choose)
        return current;
    return choose(qelAvailablePrinters(), current);
}

} // namespace

qelPrintHooks& qelPrintHooksNow()
{
    static qelPrintHooks hooks;
    return hooks;
}

const qelPrinterChoice& qelChosenPrinter()
{
    return job().printer;
}

int32_t qelIsPrinting()
{
    return job().document ? 1 : 0;
}

int32_t qelUseDefaultPrinter()
{
    if (qelIsPrinting())
        return refuse("1", alreadyPrinting);
    // The scheduler's default destination; the PDF printer when there is none (no scheduler,
    // no destination, or none marked as the default).
    for (const platform::print::Destination& d : platform::print::spoolerDestinations())
        if (d.isDefault) {
            job().printer = spoolerPrinter(d.name);
            return 1;
        }
    job().printer = pdfPrinter();
    return 1;
}

int32_t qelPrintSetupDialog()
{
    if (qelIsPrinting())
        return refuse("2", alreadyPrinting);
    if (job().printer.deviceName.empty() && !qelUseDefaultPrinter())
        return 0;
    if (!qelPrintHooksNow().chooseTarget)
        return 1;
    std::optional<qelPrintTarget> chosen = chooseTarget(defaultDocumentName());
    if (!chosen)
        return 0;
    if (!chosen->printer.empty())
        job().printer = spoolerPrinter(chosen->printer);
    else {
        job().printer = pdfPrinter();
        job().printer.portName = chosen->file;
    }
    return 1;
}

int32_t qelBeginPrinting()
{
    return qelStartDocument(qelGetSettingOr(qelStringValue("Print Document Name"), qelAppTitle()));
}

int32_t qelStartDocument(const qelValue& documentName)
{
    PrintJob& j = job();
    if (qelIsPrinting())
        return refuse("3", alreadyPrinting);
    if (j.printer.deviceName.empty() && !qelUseDefaultPrinter() && !qelPrintSetupDialog())
        return 0;
    j.documentName = documentName.isString() ? qelCString(documentName) : "";
    std::string name = platform::cp1252::toUtf8(j.documentName);
    // The job asks where it goes unless the set-up named a PDF file; a cancelled question is the
    // user's own cancel, which shows no message. The printer chosen stays chosen.
    qelPrintTarget target;
    if (onSpooler(j.printer))
        target.printer = j.printer.deviceName;
    else
        target.file = outputFor(j.printer.portName, name);
    if (qelPrintHooksNow().chooseTarget && !(!onSpooler(j.printer) && endsWithPdf(j.printer.portName))) {
        std::optional<qelPrintTarget> chosen = chooseTarget(name);
        if (!chosen)
            return 0;
        target = *chosen;
        if (!target.printer.empty())
            j.printer = spoolerPrinter(target.printer);
        else if (onSpooler(j.printer))
            j.printer = pdfPrinter();
    }
    if (auto starting = qelPrintHooksNow().jobStarting)
        starting();
    platform::OutputError why = platform::OutputError::None;
    if (target.printer.empty()) {
        // A file that cannot be made (no such folder, no permission) is message 5, with the
        // file and the reason.
        j.outputPath = target.file;
        // The PDF printer's own folder is the user folder, made when the first file goes there.
        if (std::filesystem::path(j.outputPath).parent_path() == platform::userFolder())
            platform::makeUserFolder();
        j.document = platform::print::PdfDocument::create(j.outputPath, name, platform::print::PageFormat::pdf(), &why);
        if (!j.document)
            return refuseOpening("5", notWritten(j.outputPath, why));
    } else {
        // A printer that has gone away has no page and takes no job: message 4; a job the
        // scheduler will not open: message 5.
        std::optional<platform::print::PageFormat> page = platform::print::destinationPage(target.printer);
        if (!page)
            return refuseOpening("4", printerMissing(target.printer));
        platform::print::SpoolJob::Refusal refusal = platform::print::SpoolJob::Refusal::None;
        j.spool = platform::print::SpoolJob::create(target.printer, name, &refusal);
        if (!j.spool)
            return refusal == platform::print::SpoolJob::Refusal::MissingPrinter
                ? refuseOpening("4", printerMissing(target.printer))
                : refuseOpening("5", "A impressora "_cp + shown(target.printer) + " recusou o documento.");
        j.outputPath = spoolFile();
        j.document = platform::print::PdfDocument::create(j.outputPath, name, *page, &why);
        if (!j.document) {
            j.spool->cancel();
            j.spool.reset();
            return refuseOpening("5", notPrepared(target.printer, why));
        }
    }
    usePrinterContext(&j.document->dc());
    return 1;
}

void qelEndDocument()
{
    if (!qelIsPrinting()) {
        refuse("6", notPrinting);
        return;
    }
    std::unique_ptr<platform::print::SpoolJob> spool = std::move(job().spool);
    std::unique_ptr<platform::print::PdfDocument> document = detachJob();
    platform::OutputError why = platform::OutputError::None;
    bool written = document->end(&why);
    tellJobOver();
    if (spool) {
        // The scheduler takes the finished document; a job it does not take is cancelled, so
        // that no empty job stays waiting on the printer.
        bool sent = written && spool->send(job().outputPath);
        removeQuietly(job().outputPath);
        job().outputPath = job().printer.deviceName;
        if (!sent)
            spool->cancel();
        if (!written)
            refuse("7", notPrepared(job().printer.deviceName, why));
        else if (!sent)
            refuse("7", "A impressora "_cp + shown(job().printer.deviceName) + " não recebeu o documento."_cp);
        return;
    }
    if (!written) {
        refuse("7", notWritten(job().outputPath, why));
        return;
    }
    if (auto tell = qelPrintHooksNow().jobWritten)
        tell(job().outputPath);
}

void qelAbortDocument()
{
    if (!qelIsPrinting()) {
        refuse("6a", notPrinting);
        return;
    }
    std::unique_ptr<platform::print::SpoolJob> spool = std::move(job().spool);
    detachJob()->abort();
    tellJobOver();
    if (spool && !spool->cancel())
        refuse("7a", "A impressora "_cp + shown(job().printer.deviceName) + " não cancelou o documento."_cp);
}

int32_t qelStartPage()
{
    if (!qelIsPrinting())
        return refuse("10", notPrinting);
    if (!job().document->startPage())
        return refuse("11", "Não foi possível começar uma página."_cp);
    return 1;
}

int32_t qelEndPage()
{
    if (!qelIsPrinting())
        return refuse("12", notPrinting);
    if (!job().document->endPage())
        return refuse("13", "Não foi possível terminar a página."_cp);
    return 1;
}

int32_t qelPrinterWidth()
{
    return capability(&platform::print::PageFormat::width, "14", "15");
}

int32_t qelPrinterHeight()
{
    return capability(&platform::print::PageFormat::height, "16", "17");
}

int32_t qelPrinterDpiX()
{
    return capability(&platform::print::PageFormat::dotsPerInch, "22", "23");
}

int32_t qelPrinterDpiY()
{
    return capability(&platform::print::PageFormat::dotsPerInch, "24", "25");
}

std::vector<qelPrinterEntry> qelAvailablePrinters()
{
    std::vector<qelPrinterEntry> printers;
    for (const platform::print::Destination& d : platform::print::spoolerDestinations())
        printers.push_back({ d.name, d.info });
    return printers;
}

std::string qelPrintOutputPath()
{
    return job().outputPath;
}

void qelResetPrinting()
{
    if (qelIsPrinting()) {
        if (job().spool)
            job().spool->cancel();
        detachJob()->abort();
        removeQuietly(job().outputPath);
    }
    int jobs = job().jobs;
    job() = PrintJob {};
    job().jobs = jobs;
}
