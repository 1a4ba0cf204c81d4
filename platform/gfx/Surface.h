#pragma once

// A 32-bit XRGB pixel store: width x height pixels of 0x00RRGGBB, rows top-down, `stride()`
// pixels apart (`pitch()` bytes). It owns its memory; copies are deep.

#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace platform::gfx {

// Rows of 32-bit XRGB pixels in memory the view does not own: a surface's, or the image a
// window back end shows. Good while that memory is. A view of writable pixels is also a view of
// readable ones.
template<typename Pixel> struct BasicSurfaceView {
    Pixel* pixels = nullptr;
    int width = 0;
    int height = 0;
    size_t stride = 0; // pixels from the start of one row to the next

    BasicSurfaceView() = default;
    BasicSurfaceView(Pixel* p, int w, int h, size_t s)
        : pixels(p)
        , width(w)
        , height(h)
        , stride(s)
    {
    }
    template<typename Other>
    BasicSurfaceView(const BasicSurfaceView<Other>& other)
        requires(std::is_same_v<Pixel, const Other>)
        : BasicSurfaceView(other.pixels, other.width, other.height, other.stride)
    {
    }

    Pixel* row(int y) const { return pixels + size_t(y) * stride; }
    Rect bounds() const { return { 0, 0, width, height }; }
};
using SurfaceView = BasicSurfaceView<uint32_t>;
using ConstSurfaceView = BasicSurfaceView<const uint32_t>;

class Surface {
public:
    // Largest side accepted; larger requests make an empty surface rather than a huge allocation.
    static constexpr int maxSide = 16384;

    Surface() = default;
    Surface(int width, int height, uint32_t fill = 0);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int stride() const { return m_width; }
    size_t pitch() const { return size_t(m_width) * 4; }
    bool isEmpty() const { return m_width == 0 || m_height == 0; }
    Rect bounds() const { return { 0, 0, m_width, m_height }; }

    SurfaceView view() { return { m_pixels.data(), m_width, m_height, size_t(m_width) }; }
    ConstSurfaceView view() const { return { m_pixels.data(), m_width, m_height, size_t(m_width) }; }
    uint32_t* data() { return m_pixels.data(); }
    const uint32_t* data() const { return m_pixels.data(); }
    uint32_t* row(int y) { return m_pixels.data() + size_t(y) * size_t(m_width); }
    const uint32_t* row(int y) const { return m_pixels.data() + size_t(y) * size_t(m_width); }

    // Unchecked access: callers clip first.
    uint32_t pixel(int x, int y) const { return row(y)[x]; }
    void setPixel(int x, int y, uint32_t value) { row(y)[x] = value; }

    // Fills the part of `rect` inside the surface.
    void fill(const Rect& rect, uint32_t value);
    void fill(uint32_t value) { fill(bounds(), value); }

    bool operator==(const Surface& other) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
};

} // namespace platform::gfx
