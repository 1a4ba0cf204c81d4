#include "platform/print/PdfDocument.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include "platform/sys/OutputFile.h"

#include <algorithm>
#include <exception>

namespace platform::print {

struct PdfDocument::Cairo {
    // The document's bytes as the library writes them, until the job ends.
    std::string bytes;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    ~Cairo()
    {
        if (cr)
            cairo_destroy(cr);
        if (surface)
            cairo_surface_destroy(surface);
    }
};

namespace {

    constexpr uint32_t whitePixel = 0xFFFFFF;

    // The smallest rectangle holding every pixel that is not white; empty for a blank page.
    gfx::Rect inkBounds(const gfx::Surface& page)
    {
        gfx::Rect box { page.width(), page.height(), 0, 0 };
        for (int y = 0; y < page.height(); ++y) {
            const uint32_t* row = page.row(y);
            int first = 0;
            while (first < page.width() && (row[first] & 0xFFFFFF) == whitePixel)
                ++first;
            if (first == page.width())
                continue;
            int last = page.width() - 1;
            while ((row[last] & 0xFFFFFF) == whitePixel)
                --last;
            box.left = std::min(box.left, first);
            box.right = std::max(box.right, last + 1);
            box.top = std::min(box.top, y);
            box.bottom = y + 1;
        }
        return box.isEmpty() ? gfx::Rect {} : box;
    }

    // Cairo's writer: no exception may cross its C frames, so memory running out is told as its
    // status, and the document fails as a write that failed does.
    cairo_status_t keep(void* closure, const unsigned char* data, unsigned int length)
    {
        try {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        } catch (const std::exception&) {
            return CAIRO_STATUS_NO_MEMORY;
        }
        return CAIRO_STATUS_SUCCESS;
    }

} // namespace

PdfDocument::PdfDocument(const PageFormat& format)
    : m_dc(format)
    , m_format(format)
{
}

std::unique_ptr<PdfDocument> PdfDocument::create(
    const std::string& path, const std::string& title, const PageFormat& format, OutputError* why)
{
    OutputError ignored;
    OutputError& error = why ? *why : ignored;
    error = OutputError::IO;
    if (format.dotsPerInch <= 0 || format.width <= 0 || format.height <= 0)
        return nullptr;
    std::unique_ptr<PdfDocument> document(new PdfDocument(format));
    const double pointsPerDot = 72.0 / format.dotsPerInch;
    document->m_path = path;
    // Why in memory: the file is replaced whole at the end (platform/sys/OutputFile.h); the folder
    // is asked now whether it takes it, so that a job is refused before its pages are drawn.
    error = checkReplaceable(path);
    if (error != OutputError::None)
        return nullptr;
    auto c = std::make_unique<Cairo>();
    constexpr double pointsPerHundredthMm = 72.0 / 2540.0;
    double width = format.paperWidth > 0 ? format.paperWidth * pointsPerHundredthMm : format.width * pointsPerDot;
    double height = format.paperHeight > 0 ? format.paperHeight * pointsPerHundredthMm : format.height * pointsPerDot;
    c->surface = cairo_pdf_surface_create_for_stream(keep, &c->bytes, width, height);
    if (cairo_surface_status(c->surface) != CAIRO_STATUS_SUCCESS) {
        error = OutputError::IO;
        return nullptr;
    }
    if (!title.empty())
        cairo_pdf_surface_set_metadata(c->surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    c->cr = cairo_create(c->surface);
    document->m_cairo = std::move(c);
    return document;
}

PdfDocument::~PdfDocument()
{
    if (!m_done)
        abort();
}

bool PdfDocument::startPage()
{
    if (m_done || m_pageOpen)
        return false;
    m_dc.clearPage();
    m_pageOpen = true;
    return true;
}

bool PdfDocument::endPage()
{
    if (m_done || !m_pageOpen)
        return false;
    m_pageOpen = false;
    const double pointsPerDot = 72.0 / m_format.dotsPerInch;
    cairo_t* cr = m_cairo->cr;
    const gfx::Surface& page = m_dc.page();
    gfx::Rect ink = inkBounds(page);
    if (!ink.isEmpty()) {
        // Only the inked part of the page goes into the file; the pixel layout (0x00RRGGBB,
        // rows of width x 4 bytes) is cairo's RGB24.
        auto* first = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(page.row(ink.top) + ink.left));
        cairo_surface_t* image = cairo_image_surface_create_for_data(
            first, CAIRO_FORMAT_RGB24, ink.width(), ink.height(), int(page.pitch()));
        cairo_save(cr);
        cairo_scale(cr, pointsPerDot, pointsPerDot);
        cairo_set_source_surface(cr, image, ink.left, ink.top);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(image);
    }
    cairo_show_page(cr);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        return false;
    ++m_pages;
    return true;
}

bool PdfDocument::end(OutputError* why)
{
    OutputError ignored;
    OutputError& error = why ? *why : ignored;
    error = OutputError::IO;
    if (m_done)
        return false;
    if (m_pageOpen)
        endPage();
    m_done = true;
    cairo_surface_finish(m_cairo->surface);
    // The library's own failure (memory running out) is a write that failed.
    if (cairo_surface_status(m_cairo->surface) == CAIRO_STATUS_SUCCESS)
        error = replaceFile(m_path, m_cairo->bytes);
    m_cairo.reset();
    return outputWritten(error);
}

void PdfDocument::abort()
{
    if (m_done)
        return;
    m_done = true;
    m_cairo.reset();
}

} // namespace platform::print
