/*
 * Talks to a CUPS scheduler over IPP. A process-wide address, read and written under a mutex,
 * decides whether to connect and where; each public call opens its own short-lived Connection,
 * which closes itself on scope exit. Destinations come from one CUPS-Get-Printers answer, split
 * into one group per queue and marked against CUPS-Get-Default. A destination's page comes from
 * Get-Printer-Attributes, tried first as a printer and then as a class, and is converted into
 * dots. A SpoolJob creates an empty job, later streams one PDF file into it over a new connection
 * or cancels it; m_done makes sure a job is completed or cancelled at most once.
 */
#include "platform/print/Spooler.h"

#include <cups/cups.h>
#include <cups/pwg.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sys/socket.h>

namespace platform::print {

namespace {

    // A scheduler that does not accept the connection within this time is taken as absent.
    constexpr int connectTimeoutMs = 1500;
    // A request that gets no answer within this time fails.
    constexpr double requestTimeoutSeconds = 5.0;
    constexpr int defaultDotsPerInch = 300;
    // A4 in hundredths of a millimetre.
    constexpr int a4Width = 21000;
    constexpr int a4Length = 29700;

    struct Address {
        bool enabled = false;
        std::string address;
    };

    Address& spooler()
    {
        static Address state;
        return state;
    }

    std::mutex& spoolerMutex()
    {
        static std::mutex mutex;
        return mutex;
    }

    Address currentAddress()
    {
        // A copy is returned, so callers get a consistent address without holding the lock during
        // network calls.
        std::lock_guard lock(spoolerMutex());
        return spooler();
    }

    // A connection to the scheduler with bounded waits, or null.
    http_t* connectToSpooler()
    {
        Address where = currentAddress();
        if (!where.enabled)
            return nullptr;
        // An empty address falls back to the library's configured server; a host starting with '/'
        // is a socket path, so no port is split off it.
        std::string host = where.address.empty() ? cupsServer() : where.address;
        int port = ippPort();
        if (!host.empty() && host[0] != '/') {
            // host:port, with an IPv6 host in brackets.
            size_t colon = host.rfind(':');
            size_t bracket = host.rfind(']');
            // Only a colon after the last ']' is taken as the port: "printhost:8631" gives port
            // 8631, "[::1]:631" gives host "[::1]" and port 631, and "[::1]" keeps the IPP default
            // port.
            if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
                port = std::atoi(host.c_str() + colon + 1);
                host.erase(colon);
            }
        }
        // The connect waits at most connectTimeoutMs; httpSetTimeout then bounds each later
        // request on it.
        http_t* http = httpConnect2(
            host.c_str(), port, nullptr, AF_UNSPEC, cupsEncryption(), 1, connectTimeoutMs, nullptr);
        if (http)
            httpSetTimeout(http, requestTimeoutSeconds, nullptr, nullptr);
        return http;
    }

    struct Connection {
        // The connection is opened on construction and closed in the destructor; a failed connect
        // leaves http null and the object false.
        http_t* http = connectToSpooler();
        ~Connection()
        {
            if (http)
                httpClose(http);
        }
        explicit operator bool() const { return http != nullptr; }
    };

    std::string printerUri(const std::string& name, const char* kind)
    {
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/%s/%s", kind,
            name.c_str());
        return uri;
    }

    std::string textOf(ipp_attribute_t* attribute)
    {
        const char* text = attribute ? ippGetString(attribute, 0, nullptr) : nullptr;
        return text ? text : "";
    }

    std::string defaultDestination(http_t* http)
    {
        ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
        ipp_t* response = cupsDoRequest(http, request, "/");
        std::string name;
        // Any status up to OK_CONFLICTING counts as success; otherwise the name stays empty, so no
        // destination is marked default.
        if (response && ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING)
            name = textOf(ippFindAttribute(response, "printer-name", IPP_TAG_NAME));
        ippDelete(response);
        return name;
    }

    // The destination's attributes, looked up as a printer and then as a class; null when it
    // is neither.
    ipp_t* destinationAttributes(http_t* http, const std::string& name)
    {
        static const char* const wanted[] = { "media-default", "printer-resolution-default", "printer-name" };
        for (const char* kind : { "printers", "classes" }) {
            ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(name, kind).c_str());
            ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                int(sizeof wanted / sizeof *wanted), nullptr, wanted);
            ipp_t* response = cupsDoRequest(http, request, "/");
            if (response && ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING)
                return response;
            ippDelete(response);
            // Only a not-found answer moves on to the class lookup; any other failure ends the
            // search at once.
            if (cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
                return nullptr;
        }
        return nullptr;
    }

    // Hundredths of a millimetre at a resolution, in whole dots.
    int dotsOf(int hundredthsOfMm, int dpi)
    {
        // 2540 hundredths of a millimetre per inch: A4's 21000 x 29700 at 288 dpi gives 2381.1 and
        // 3367.6, rounded to 2381 x 3368.
        return int(std::lround(hundredthsOfMm * double(dpi) / 2540.0));
    }

    PageFormat pageFrom(ipp_t* attributes)
    {
        int dpi = defaultDotsPerInch;
        if (ipp_attribute_t* resolution = ippFindAttribute(attributes, "printer-resolution-default", IPP_TAG_RESOLUTION)) {
            int yres = 0;
            ipp_res_t units = IPP_RES_PER_INCH;
            int xres = ippGetResolution(resolution, 0, &yres, &units);
            // A resolution in dots per centimetre is converted: 118 per cm gives 299.72, rounded
            // to 300.
            if (units == IPP_RES_PER_CM)
                xres = int(std::lround(xres * 2.54));
            if (xres > 0)
                dpi = xres;
        }
        // A 600 dpi printer is still drawn at maxDotsPerInch.
        dpi = std::min(dpi, PageFormat::maxDotsPerInch);
        int width = a4Width;
        int length = a4Length;
        std::string media = textOf(ippFindAttribute(attributes, "media-default", IPP_TAG_ZERO));
        // The media name is tried first as a PWG self-describing name, then as a legacy name; an
        // unknown or zero-sized medium leaves A4.
        pwg_media_t* size = media.empty() ? nullptr : pwgMediaForPWG(media.c_str());
        if (!size && !media.empty())
            size = pwgMediaForLegacy(media.c_str());
        if (size && size->width > 0 && size->length > 0) {
            width = size->width;
            length = size->length;
        }
        // At 300 dpi A4 becomes 2480 x 3508 dots, while the paper size stays in hundredths of a
        // millimetre.
        return { dpi, dotsOf(width, dpi), dotsOf(length, dpi), width, length };
    }

} // namespace

void setSpoolerAddress(std::optional<std::string> address)
{
    std::lock_guard lock(spoolerMutex());
    // Nothing turns the spooler off; an empty string turns it on with the system's scheduler.
    spooler().enabled = address.has_value();
    spooler().address = address.value_or("");
}

bool spoolerEnabled()
{
    return currentAddress().enabled;
}

std::vector<Destination> spoolerDestinations()
{
    Connection connection;
    if (!connection)
        return {};
    static const char* const wanted[] = { "printer-name", "printer-info" };
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
        int(sizeof wanted / sizeof *wanted), nullptr, wanted);
    ipp_t* response = cupsDoRequest(connection.http, request, "/");
    std::vector<Destination> found;
    if (response && ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING) {
        // The answer is one group of attributes per destination.
        Destination current;
        for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
            // Groups are separated by nameless attributes; a group with no printer-name is
            // dropped.
            if (!ippGetName(a)) {
                if (!current.name.empty())
                    found.push_back(current);
                current = {};
                continue;
            }
            if (std::strcmp(ippGetName(a), "printer-name") == 0)
                current.name = textOf(a);
            else if (std::strcmp(ippGetName(a), "printer-info") == 0)
                current.info = textOf(a);
        }
        // The last group has no separator after it, so it is added here.
        if (!current.name.empty())
            found.push_back(current);
    }
    ippDelete(response);
    if (!found.empty()) {
        // The default lookup reuses the same connection and runs only when there are destinations;
        // an empty default name matches none of them, since every kept name is non-empty.
        std::string byDefault = defaultDestination(connection.http);
        for (Destination& d : found)
            d.isDefault = d.name == byDefault;
    }
    return found;
}

std::optional<PageFormat> destinationPage(const std::string& name)
{
    Connection connection;
    if (!connection)
        return std::nullopt;
    ipp_t* attributes = destinationAttributes(connection.http, name);
    if (!attributes)
        return std::nullopt;
    PageFormat page = pageFrom(attributes);
    ippDelete(attributes);
    return page;
}

SpoolJob::SpoolJob(std::string destination, int id)
    : m_destination(std::move(destination))
    , m_id(id)
{
}

SpoolJob::~SpoolJob()
{
    // A job that was never sent is cancelled, so an abandoned job does not stay queued and empty.
    if (!m_done)
        cancel();
}

std::unique_ptr<SpoolJob> SpoolJob::create(const std::string& destination, const std::string& title, Refusal* why)
{
    auto refuse = [&](Refusal reason) {
        if (why)
            *why = reason;
        return nullptr;
    };
    Connection connection;
    if (!connection)
        return refuse(Refusal::MissingPrinter);
    // The job is created with no options; an id of 0 or less means the scheduler refused it, and a
    // not-found error is reported as a missing printer.
    int id = cupsCreateJob(connection.http, destination.c_str(), title.c_str(), 0, nullptr);
    if (id <= 0)
        return refuse(cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? Refusal::MissingPrinter : Refusal::Refused);
    if (why)
        *why = Refusal::None;
    // The constructor is private, so the job is built with new here.
    return std::unique_ptr<SpoolJob>(new SpoolJob(destination, id));
}

bool SpoolJob::send(const std::string& pdfPath)
{
    if (m_done)
        return false;
    std::ifstream file(pdfPath, std::ios::binary);
    Connection connection;
    // Each send opens its own connection, separate from the one that created the job.
    if (!file || !connection)
        return false;
    // The last-document flag is set, so this one document completes the job.
    if (cupsStartDocument(connection.http, m_destination.c_str(), m_id, nullptr, CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE)
        return false;
    char chunk[65536];
    bool written = true;
    // The file goes out in 64 KiB chunks: 150000 bytes go as 65536, 65536 and 18928, the last read
    // ending the stream but still counted by gcount.
    while (written && file) {
        file.read(chunk, sizeof chunk);
        if (file.gcount() > 0)
            written = cupsWriteRequestData(connection.http, chunk, size_t(file.gcount())) == HTTP_STATUS_CONTINUE;
    }
    // The document is finished even after a failed write; the job then stays not done, so cancel
    // or the destructor can still cancel it.
    bool accepted = cupsFinishDocument(connection.http, m_destination.c_str()) <= IPP_STATUS_OK_CONFLICTING;
    if (written && accepted)
        m_done = true;
    return m_done;
}

bool SpoolJob::cancel()
{
    if (m_done)
        return false;
    // m_done is set before the request, so a cancel that fails is not retried by the destructor.
    m_done = true;
    Connection connection;
    // Without a connection the cancel reports false.
    return connection && cupsCancelJob2(connection.http, m_destination.c_str(), m_id, 0) <= IPP_STATUS_OK_CONFLICTING;
}

} // namespace platform::print
