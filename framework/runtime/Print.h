#pragma once

// Printing: the one print job of the process. While a job runs, the main port draws into the
// printer's page instead of its offscreen buffer, so pages are drawn with the ordinary drawing
// operations between qelStartPage and qelEndPage.
//
// The printers are the machine's (the CUPS scheduler's destinations: driver "CUPS", device and
// port the queue's name) and, as one more choice, the PDF printer: driver "PDF", device "PDF
// Printer", and as port the output, a folder or a ".pdf" file. The default printer is the
// scheduler's default destination, else the PDF printer, whose default port is the folder named
// by the setting "PrintFolder", else the user folder; a job printed to a folder writes
// "<document name>.pdf" there ("<document name> (2).pdf" and so on when that file exists). The
// print set-up chooses among them through its chooser (tests script it; without a chooser the
// choice stays). A job also asks the chooser where it goes when it starts, unless the set-up
// named a PDF file: the user who cancels that question cancels the job, silently.
//
// A job on a printer is drawn as a PDF document of the destination's page (its default media
// and resolution) and handed to the scheduler under the document's name when it ends; an
// aborted job is cancelled there. A printer that has gone away is message 4, a job the
// scheduler refuses message 5 at the start and 7 at the end. PDF pages are A4 at 288 dots per
// inch.
//
// Every refusal or failure is a message box with a numbered message and a result of 0 (or -1);
// nothing here calls the error hook. The messages are the reader's language: "Erro de impressão
// N." and what failed, naming the file (with the system's reason: a PDF file that cannot be made
// in its folder is message 5, one that cannot be written at the end message 7) or the printer.

#include "framework/runtime/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::gfx {
class Dc;
}

// Where a job goes: a printer of the scheduler, or, when `printer` is empty, a PDF file.
struct qelPrintTarget {
    std::string printer; // the destination's name, UTF-8
    std::string file; // the PDF file a job would write, UTF-8
    bool operator==(const qelPrintTarget&) const = default;
};

// A printer offered by the set-up.
struct qelPrinterEntry {
    std::string name; // UTF-8
    std::string info;
};

struct qelPrintHooks {
    // Points the main port's drawing at the page's context; null points it back at the
    // offscreen buffer. The display layer installs it.
    void (*usePrinterContext)(platform::gfx::Dc* dc) = nullptr;
    // The print set-up: the target chosen among the printers and the PDF file, starting from
    // the current one; nothing when the user cancels. Null keeps the current target.
    std::optional<qelPrintTarget> (*chooseTarget)(
        const std::vector<qelPrinterEntry>& printers, const qelPrintTarget& current)
        = nullptr;
    // Tells the user where an ended job's file is (UTF-8). Null tells nothing.
    void (*jobWritten)(const std::string& path) = nullptr;
    // Told once a job has its target, just before its document opens, while drawing still
    // reaches the screen: the program shows that it prints from then on, and not while the
    // set-up asks where the job goes. Null tells nothing.
    void (*jobStarting)() = nullptr;
    // Told once a job told starting is over (its document ended or aborted, or refused as it
    // opened), drawing back on the screen, before any message says where its file went or why it
    // failed: the program stops showing that it prints. Null tells nothing.
    void (*jobOver)() = nullptr;
};
qelPrintHooks& qelPrintHooksNow();

// The chosen printer; empty names before one is chosen.
struct qelPrinterChoice {
    std::string driverName;
    std::string deviceName;
    std::string portName;
};
const qelPrinterChoice& qelChosenPrinter();
int32_t qelIsPrinting();

int32_t qelUseDefaultPrinter();
int32_t qelPrintSetupDialog();
// Starts a job named by the setting "Print Document Name" (the application title by default).
int32_t qelBeginPrinting();
int32_t qelStartDocument(const qelValue& documentName);
// Ends or aborts the job (an aborted job leaves no file). The job's state ends either way.
void qelEndDocument();
void qelAbortDocument();
int32_t qelStartPage();
int32_t qelEndPage();
// Page size in pixels and resolution in dots per inch.
int32_t qelPrinterWidth();
int32_t qelPrinterHeight();
int32_t qelPrinterDpiX();
int32_t qelPrinterDpiY();

// The file the running job writes, or the last job wrote (UTF-8); for a job on a printer, the
// printer's name.
std::string qelPrintOutputPath();
// The scheduler's printers, as the set-up offers them.
std::vector<qelPrinterEntry> qelAvailablePrinters();
// Ends a job without messages and forgets the chosen printer (shut-down, tests).
void qelResetPrinting();
