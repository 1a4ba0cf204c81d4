#include "framework/display/Fade.h"

#include "framework/display/PaletteObject.h"
#include "framework/display/WindowObject.h"
#include "framework/runtime/Environment.h"
#include "framework/runtime/Error.h"
#include "framework/runtime/EventQueue.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/Settings.h"
#include "framework/runtime/StringObject.h"
#include "platform/window/Messages.h"
#include "platform/window/Presentation.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>

using platform::gfx::Rect;

// A fade blends the whole media area about 20 times a screen change: where the processor has
// AVX2 the loop runs eight pixels at a time (one version is chosen when the program loads).
// Defined before its first use: a function called before it is declared with several versions
// cannot become one.
__attribute__((target_clones("avx2", "default"))) void qelFadeBlend(
    platform::gfx::ConstSurfaceView from, platform::gfx::SurfaceView into, const Rect& rect, uint32_t pixel, int weight)
{
    Rect area = rect.intersected(into.bounds()).intersected(from.bounds());
    // Red and blue share one multiply, green has its own: each channel's product is at most
    // 255 x 128 < 2^16, so the two in a word never reach each other, and the shift and the masks
    // take each channel's (p x (128 - w) + c x w) >> 7 exactly.
    const uint32_t keep = uint32_t(128 - std::clamp(weight, 0, 128));
    const uint32_t take = 128 - keep;
    const uint32_t redBlue = (pixel & 0xFF00FFu) * take;
    const uint32_t green = (pixel & 0x00FF00u) * take;
    for (int y = area.top; y < area.bottom; ++y) {
        const uint32_t* source = from.row(y);
        uint32_t* row = into.row(y);
        for (int x = area.left; x < area.right; ++x) {
            uint32_t p = source[x];
            uint32_t rb = (((p & 0xFF00FFu) * keep + redBlue) >> 7) & 0xFF00FFu;
            uint32_t g = (((p & 0x00FF00u) * keep + green) >> 7) & 0x00FF00u;
            row[x] = rb | g;
        }
    }
}

namespace {

// Frames of a fade are at least this far apart: the display shows no more.
constexpr uint32_t frameMs = 15;
// Over every other layer (movie pictures included): a palette fade changes every shown colour.
constexpr int fadeLayerRank = 1000;

// Blends the media area of what is shown with the fade colour.
class FadeLayer final : public platform::PresentationLayer {
public:
    bool active() const override { return m_active; }
    void compose(platform::gfx::SurfaceView shown, Rect& dirty) override { blend(shown, shown, dirty); }
    Rect replaces() const override { return m_area; }
    void composeFrom(const platform::gfx::Surface& front, platform::gfx::SurfaceView shown, Rect& dirty) override
    {
        blend(front.view(), shown, dirty);
    }

    void start(const Rect& area, int32_t color)
    {
        m_area = area;
        m_pixel = platform::gfx::toPixel(uint32_t(color));
        m_active = true;
        platform::addPresentationLayer(this, fadeLayerRank);
    }
    void setWeight(int weight) { m_weight = std::clamp(weight, 0, 128); }
    void stop()
    {
        m_active = false;
        platform::removePresentationLayer(this);
    }

private:
    void blend(platform::gfx::ConstSurfaceView from, platform::gfx::SurfaceView shown, Rect& dirty) const
    {
        Rect area = m_area.intersected(shown.bounds());
        qelFadeBlend(from, shown, area, m_pixel, m_weight);
        dirty = dirty.united(area);
    }

    Rect m_area;
    uint32_t m_pixel = 0;
    int m_weight = 0;
    bool m_active = false;
};

FadeLayer& fadeLayer()
{
    static FadeLayer* layer = new FadeLayer;
    return *layer;
}

platform::Window* openWindow()
{
    platform::WindowSystem* system = qelWindowSystem();
    return system && system->window().isOpen() ? &system->window() : nullptr;
}

Rect mediaArea(const qelWindowObject& port)
{
    return Rect::fromSize(port.mediaLeft, port.mediaTop, port.width, port.height);
}

bool emulated()
{
    return qelGetBoolSetting(qelStringValue("EmulatePaletteFades"), 1) != 0;
}

// A palette value that has lost its data cannot be faded (a nil palette is the system's).
bool checkPalette(const qelValue& palette)
{
    if (!palette.isNil() && !qelPaletteData(palette)) {
        qelError("Trying to use a deallocated palette!\n");
        return false;
    }
    return true;
}

// Runs the blend over `time` ms: the weight towards the colour goes from `from` to `to` (0 or
// 128) as k = elapsed x 128 / time. Each weight is shown as it is reached.
void runBlend(platform::Window* window, const Rect& area, int32_t color, int from, int to, int32_t time)
{
    bool blend = window && emulated();
    FadeLayer& layer = fadeLayer();
    if (blend) {
        layer.setWeight(from);
        layer.start(area, color);
    }
    uint32_t start = qelClockNow();
    int last = -1;
    while (true) {
        uint32_t now = qelClockNow();
        int64_t elapsed = std::min<int64_t>(int32_t(now - start) < 0 ? 0 : int32_t(now - start), time);
        int k = int(elapsed * 128 / time);
        // The first weight shows the screen as it is and the last one the end state, which the
        // fade presents when it ends: only the weights between are frames of their own.
        if (blend && k != last && k > 0 && k < 128) {
            layer.setWeight(from + (to - from) * k / 128);
            window->frontChanged(area);
            window->flush();
            last = k;
        }
        // The system's request to end ends the blend where it is; the end state follows.
        if (elapsed >= time || !window || qelQuitFlag() == QEL_QUIT_BY_SYSTEM)
            break;
        uint32_t next = now + frameMs;
        uint32_t end = start + uint32_t(time);
        qelPaceUntil(platform::timeReached(next, end) ? end : next);
    }
    if (blend)
        layer.stop();
}

// Whether every pixel of the area is within one step of the colour in each channel: a fade out
// from such a picture shows nothing a person could see change (the window's first screen fades
// out from black to colour 1, say), so its time need not be waited.
bool showsOnly(const platform::gfx::Surface& shown, const Rect& rect, uint32_t pixel)
{
    Rect area = rect.intersected(shown.bounds());
    auto near = [](uint32_t a, uint32_t b) { return a + 1 >= b && b + 1 >= a; };
    for (int y = area.top; y < area.bottom; ++y) {
        const uint32_t* row = shown.row(y);
        for (int x = area.left; x < area.right; ++x) {
            uint32_t p = row[x];
            if (!near((p >> 16) & 0xFF, (pixel >> 16) & 0xFF) || !near((p >> 8) & 0xFF, (pixel >> 8) & 0xFF)
                || !near(p & 0xFF, pixel & 0xFF))
                return false;
        }
    }
    return true;
}

void fillFront(platform::Window* window, const Rect& area, int32_t color)
{
    if (!window)
        return;
    window->front().fill(area, platform::gfx::toPixel(uint32_t(color)));
    window->frontChanged(area);
}

} // namespace

void qelPaceUntil(uint32_t deadline)
{
    if (!qelWindowSystem())
        return;
    // The system's request to end cuts the pace short: what is being shown ends at once.
    while (!platform::timeReached(qelClockNow(), deadline) && qelQuitFlag() != QEL_QUIT_BY_SYSTEM)
        qelWait(int32_t(deadline - qelClockNow()));
}

qelValue qelFadePalette(int32_t color)
{
    auto base = qelPaletteData(qelSystemPaletteValue());
    platform::gfx::Palette palette = base ? *base : platform::gfx::Palette {};
    for (int i = 10; i <= 245; ++i) {
        palette.entries[size_t(i)].red = platform::gfx::redOf(uint32_t(color));
        palette.entries[size_t(i)].green = platform::gfx::greenOf(uint32_t(color));
        palette.entries[size_t(i)].blue = platform::gfx::blueOf(uint32_t(color));
    }
    return qelMakePaletteValue(palette);
}

int32_t qelCanFadeDisplay()
{
    return qelIsPaletteDisplay() || emulated() ? 1 : 0;
}

void qelPortFadeOut(qelWindowObject& port, int32_t color, int32_t time)
{
    qelValue fade = qelFadePalette(color);
    if (!checkPalette(port.palette()))
        return;
    platform::Window* window = openWindow();
    Rect area = mediaArea(port);
    // A time of 0 or less would divide by zero: the screen takes the colour at once. So does a
    // screen that already shows the colour.
    bool invisible = window && showsOnly(window->front(), area, platform::gfx::toPixel(uint32_t(color)));
    if (time > 0 && !invisible)
        runBlend(window, area, color, 0, 128, time);
    port.setColor(color);
    if (platform::gfx::MemoryDc* offscreen = port.offscreenDc())
        offscreen->fillRect(offscreen->deviceBounds(), platform::gfx::Brush { uint32_t(color) });
    fillFront(window, area, color);
    if (window)
        window->flush();
    if (platform::gfx::MemoryDc* offscreen = port.offscreenDc())
        offscreen->selectPalette(qelPaletteData(fade));
    port.realizedPalette = fade;
}

void qelPortFadeIn(qelWindowObject& port, int32_t color, int32_t time)
{
    if (!checkPalette(port.palette()))
        return;
    platform::Window* window = openWindow();
    Rect area = mediaArea(port);
    port.setColor(color);
    port.realizedPalette = qelFadePalette(color);
    bool blend = window && time > 0 && emulated();
    if (blend) {
        // The picture goes to the screen under the layer at full colour: nothing shows early.
        fadeLayer().setWeight(128);
        fadeLayer().start(area, color);
    } else {
        fillFront(window, area, color);
        if (window)
            window->flush();
    }
    if (window && port.offscreenDc()) {
        platform::gfx::MemoryDc front(window->front());
        front.bitBlt(area.left, area.top, area.width(), area.height(), *port.offscreenDc(), 0, 0,
            platform::gfx::RasterOp::SrcCopy);
        if (!blend)
            window->frontChanged(area);
    }
    if (time > 0)
        runBlend(window, area, color, 128, 0, time);
    if (window) {
        window->frontChanged(area);
        window->flush();
    }
    port.realizedPalette = port.palette();
}
