#include "platform/gfx/Bmp.h"
#include "platform/gfx/Png.h"
#include "platform/window/X11Clipboard.h"

// Kept apart from the X11 code, whose headers define names (None, Bool) that clash with ours.

namespace platform {

ClipboardPicture clipboardPictureOf(std::span<const uint8_t> packedDib)
{
    gfx::Dib dib;
    if (packedDib.empty() || gfx::decodeBmp(packedDib, dib) != gfx::BmpError::None || !dib.isValid())
        return {};
    gfx::Surface surface(dib.width(), dib.height());
    for (int y = 0; y < dib.height(); ++y) {
        uint32_t* row = surface.row(y);
        for (int x = 0; x < dib.width(); ++x)
            row[x] = dib.pixel(x, y);
    }
    ClipboardPicture picture;
    picture.png = gfx::encodePng(surface);
    picture.bmp = gfx::encodeBmp(dib);
    if (picture.png.empty() || picture.bmp.empty())
        return {};
    return picture;
}

} // namespace platform
