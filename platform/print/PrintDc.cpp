/*
 * Draws a printed page into a white raster surface through an internal memory context, while
 * drawing attributes such as pen, brush, font, colours, position and clip live on this context's
 * gfx::Dc base. Every drawing override goes through raster(), which copies those attributes onto
 * the memory context just before the call, so the drawing code sets attributes here and they take
 * effect on the next drawing call.
 */
#include "platform/print/PrintDc.h"

namespace platform::print {

namespace {

    constexpr uint32_t blankPaper = 0xFFFFFF;

} // namespace

// m_page must be declared before m_raster, since members are built in declaration order and the
// memory context is built on the page's surface.
PrintDc::PrintDc(const PageFormat& format)
    : m_format(format)
    , m_page(format.width, format.height, blankPaper)
    , m_raster(m_page)
{
    initClip();
}

void PrintDc::clearPage()
{
    m_page.fill(blankPaper);
}

int PrintDc::deviceCaps(gfx::DeviceCap cap) const
{
    switch (cap) {
    case gfx::DeviceCap::HorzRes:
        return m_format.width;
    case gfx::DeviceCap::VertRes:
        return m_format.height;
    case gfx::DeviceCap::LogPixelsX:
    case gfx::DeviceCap::LogPixelsY:
        return m_format.dotsPerInch;
    case gfx::DeviceCap::BitsPixel:
        // The raster is described to callers as 24-bit colour; capabilities not listed here report
        // 0.
        return 24;
    default:
        return 0;
    }
}

gfx::MemoryDc& PrintDc::raster()
{
    m_raster.selectPen(pen());
    m_raster.selectBrush(brush());
    m_raster.selectFont(font());
    m_raster.selectPalette(palette());
    m_raster.setTextColor(textColor());
    m_raster.setBkColor(bkColor());
    m_raster.setBkMode(bkMode());
    // The current position is copied too, so a lineTo starts where this context's last moveTo or
    // lineTo left it.
    m_raster.moveTo(currentPosition().x, currentPosition().y);
    m_raster.selectClipRect(clipBox());
    return m_raster;
}

void PrintDc::fillRect(const gfx::Rect& rect, const gfx::Brush& brush)
{
    raster().fillRect(rect, brush);
}

void PrintDc::rectangle(int left, int top, int right, int bottom)
{
    raster().rectangle(left, top, right, bottom);
}

void PrintDc::lineTo(int x, int y)
{
    raster().lineTo(x, y);
    // The memory context's own pen position is overwritten on every raster() call, so the end
    // point is kept on this context for the next line.
    moveTo(x, y);
}

bool PrintDc::bitBlt(int x, int y, int w, int h, const gfx::Dc& source, int sx, int sy, gfx::RasterOp op)
{
    return raster().bitBlt(x, y, w, h, source, sx, sy, op);
}

bool PrintDc::stretchBlt(
    int x, int y, int w, int h, const gfx::Dc& source, int sx, int sy, int sw, int sh, gfx::RasterOp op)
{
    return raster().stretchBlt(x, y, w, h, source, sx, sy, sw, sh, op);
}

int PrintDc::stretchDIBits(
    int x, int y, int w, int h, int sx, int sy, int sw, int sh, const gfx::Dib& dib, gfx::RasterOp op)
{
    return raster().stretchDIBits(x, y, w, h, sx, sy, sw, sh, dib, op);
}

void PrintDc::drawMask(int x, int y, int width, int height, const uint8_t* bits, int pitch, gfx::ColorRef color)
{
    raster().drawMask(x, y, width, height, bits, pitch, color);
}

} // namespace platform::print
