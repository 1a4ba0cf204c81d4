#pragma once

// A print job written as a PDF file: pages are drawn through a PrintDc and each finished page
// becomes one PDF page of the job's page size. The document is kept in memory and replaces the
// file whole when the job ends (platform/sys/OutputFile.h), so an aborted or failed job leaves no
// half-written file.

#include "platform/print/PrintDc.h"
#include "platform/sys/OutputFile.h"

#include <memory>
#include <string>

namespace platform::print {

class PdfDocument {
public:
    // Opens a job that will write `path` (UTF-8) with the title (UTF-8) in its information and
    // pages of the format; null when the file cannot be made, with the reason in *why.
    static std::unique_ptr<PdfDocument> create(const std::string& path, const std::string& title,
        const PageFormat& format = PageFormat::pdf(), OutputError* why = nullptr);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    PrintDc& dc() { return m_dc; }
    const PageFormat& format() const { return m_format; }
    // A new white page; false when a page is already open.
    bool startPage();
    // Writes the open page; false when none is open or the PDF refuses it.
    bool endPage();
    // Completes the file and puts it in place; false when writing failed (nothing is left), with
    // the reason in *why.
    bool end(OutputError* why = nullptr);
    // Drops the job and its file.
    void abort();

    int pagesWritten() const { return m_pages; }

private:
    explicit PdfDocument(const PageFormat& format);

    struct Cairo;
    std::unique_ptr<Cairo> m_cairo;
    PrintDc m_dc;
    PageFormat m_format;
    std::string m_path;
    bool m_pageOpen = false;
    bool m_done = false;
    int m_pages = 0;
};

} // namespace platform::print
