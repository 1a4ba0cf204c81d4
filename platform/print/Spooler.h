#pragma once

// The machine's printers, through the CUPS scheduler: its destinations and its default, the page
// of a destination (media and resolution), and jobs sent to it as PDF documents.
//
// The spooler is off until the program names one (setSpoolerAddress): tests and scripted runs
// never reach the machine's printers unless they point at a scheduler of their own. Every
// exchange is bounded by short time-outs, so a scheduler that is missing or does not answer
// leaves the program with no printer at once rather than waiting on it.

#include "platform/print/PrintDc.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::print {

// Nothing: no spooler (the default). An empty string: the system's scheduler (the CUPS_SERVER
// variable, the client configuration, else the local socket). Otherwise the scheduler's
// address: a socket path, or host[:port].
void setSpoolerAddress(std::optional<std::string> address);
bool spoolerEnabled();

struct Destination {
    std::string name; // the queue's name, UTF-8
    std::string info; // its description; may be empty
    bool isDefault = false;
};

// The scheduler's destinations in its order; empty when it is off, unreachable or has none.
std::vector<Destination> spoolerDestinations();

// The page of a destination: its default media and resolution (A4 and 300 dots per inch where
// it names none). The raster is drawn at most at PageFormat::maxDotsPerInch. Nothing when the
// destination does not exist or the scheduler cannot be reached.
std::optional<PageFormat> destinationPage(const std::string& name);

// One job on a destination: created empty when the program starts printing, its one document
// sent when the program ends, cancelled when it aborts.
class SpoolJob {
public:
    enum class Refusal { None, MissingPrinter, Refused };

    // The job, or nothing with the reason.
    static std::unique_ptr<SpoolJob> create(const std::string& destination, const std::string& title, Refusal* why);
    ~SpoolJob();
    SpoolJob(const SpoolJob&) = delete;
    SpoolJob& operator=(const SpoolJob&) = delete;

    // Sends the PDF file as the job's document, which completes the job; false when the
    // scheduler refuses it.
    bool send(const std::string& pdfPath);
    // Cancels the job; false when the scheduler refuses.
    bool cancel();
    int id() const { return m_id; }

private:
    SpoolJob(std::string destination, int id);

    std::string m_destination;
    int m_id = 0;
    bool m_done = false;
};

} // namespace platform::print
