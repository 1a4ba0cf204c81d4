/*
 * Implements a framework window whose drawing calls all go to the device context held in m_target.
 * That target is normally the offscreen buffer built by makeOffscreenBuffer, and it can be
 * switched to an alternate context. Drawing coordinates are shifted by the origin, and screen
 * refresh rectangles are shifted again by the media offset. With autoRefresh set, each drawing
 * call invalidates the screen area it touched, and blit later copies that area from the offscreen
 * buffer to the window's front surface. Pen, brush and text colour follow the color field lazily
 * and are cached per target; targetChanged clears those caches whenever the target changes, and
 * the DisableDrawingAttributeCaching setting makes every call reapply them.
 */
#include "framework/display/WindowObject.h"

#include "framework/display/ContextImage.h"
#include "framework/display/ContextValue.h"
#include "framework/display/Font.h"
#include "framework/display/Geometry.h"
#include "framework/display/Image.h"
#include "framework/display/PaletteObject.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Error.h"
#include "framework/runtime/MakerHooks.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/Settings.h"
#include "framework/runtime/StringObject.h"
#include "platform/text/TextDraw.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>

using platform::gfx::Dc;
using platform::gfx::Rect;
using namespace platform::text;

namespace {

// The colour each new offscreen buffer starts drawing in.
constexpr int32_t white = 0xFFFFFF;

// Views a string value's characters in place; a value that is not a string gives an empty view, so
// drawing or measuring it draws or measures nothing.
std::string_view textOf(const qelValue& text)
{
    qelStringObject* s = qelStringOf(text);
    if (!s)
        return {};
    return { s->chars(), size_t(s->length()) };
}

int32_t add(int32_t a, int32_t b)
{
    // The sum is taken in 64 bits before clampToInt, so adding an origin to a coordinate cannot
    // overflow int32.
    return platform::gfx::clampToInt(int64_t(a) + b);
}

// A size of 0 draws an image at its own size: makes w and h the size that was drawn, for the
// refresh after drawing or stretching.
void fillInDrawnSize(const qelValue& image, int32_t& w, int32_t& h)
{
    // Only images are filled in. Any other value keeps its size of 0, so the refresh covers just
    // the 1-pixel edge that refreshRect adds.
    if (image.type() == QEL_IMAGE_TYPE) {
        if (w == 0)
            w = qelWidth(image);
        if (h == 0)
            h = qelHeight(image);
    }
}

// Gives nullptr without a window system or when its window is not open, so caret, invalidate and
// update calls made before opening or after closing do nothing.
platform::Window* openedWindow()
{
    platform::WindowSystem* system = qelWindowSystem();
    if (!system || !system->window().isOpen())
        return nullptr;
    return &system->window();
}

} // namespace

qelPortObject* qelPortOf(const qelValue& window)
{
    // The dynamic_cast gives nullptr when the window object is not a qelPortObject.
    return dynamic_cast<qelPortObject*>(qelWindowOf(window));
}

qelWindowObject::qelWindowObject() = default;

qelWindowObject::~qelWindowObject()
{
    // Drops the palette and context values so nothing the window holds still refers to them.
    m_palette = qelNil;
    m_previousPalette = qelNil;
    m_target = qelNil;
    m_alternateContext = qelNil;
    m_offscreenContext = qelNil;
}

void qelWindowObject::onCreate()
{
    qelWindowBase::onCreate();
}

Dc* qelWindowObject::target() const
{
    return qelContextDc(m_target);
}

void qelWindowObject::makeOffscreenBuffer()
{
    // A true-colour display: the palette-display flag stays 0.
    m_paletteDisplay = 0;
    // Each side is clamped to between 1 and Surface::maxSide, so a window of width 0 still gets a
    // 1-pixel-wide surface.
    int32_t w = std::clamp(width, 1, platform::gfx::Surface::maxSide);
    int32_t h = std::clamp(height, 1, platform::gfx::Surface::maxSide);
    m_offscreen = std::make_unique<platform::gfx::Surface>(w, h, 0);
    m_offscreenDc = std::make_unique<platform::gfx::MemoryDc>(*m_offscreen);
    // The context value wraps the memory DC and becomes the target, so drawing goes offscreen
    // until an alternate context is chosen.
    m_offscreenContext = qelContextValue(m_offscreenDc.get());
    m_target = m_offscreenContext;
    m_clip = { 0, 0, w, h };
    m_hasPen = m_hasBrush = false;
    targetChanged();
    selectFontInto(*m_offscreenDc, font);
    // The first attributes are applied whatever the cache says.
    m_cachingDisabled = 0;
    // color and backColor are first set to values unequal to the wanted ones, so that
    // setBackColor(-1) and setColor(white) do not return early on equality; setBackColor(-1) also
    // makes the DC's background transparent.
    backColor = 0;
    setBackColor(-1);
    color = 0;
    setColor(white);
    hasFocus = 0;
    caretActive = 0;
    m_alternateContext = qelNil;
    // Read only after the initial attributes are in place; from here on it decides whether the set
    // and make-current calls may skip work.
    m_cachingDisabled = qelGetBoolSetting(qelStringValue("DisableDrawingAttributeCaching"), 0);
}

void qelWindowObject::freeOffscreenBuffer()
{
    // The context values wrapping the memory DC are dropped before the DC and its surface are
    // destroyed. The pen and brush flags are cleared so that the next buffer selects its pen and
    // brush anew.
    m_target = qelNil;
    m_alternateContext = qelNil;
    m_offscreenContext = qelNil;
    m_palette = qelNil;
    m_offscreenDc.reset();
    m_offscreen.reset();
    m_hasPen = m_hasBrush = false;
}

void qelWindowObject::blit(const Rect& rect)
{
    platform::WindowSystem* system = qelWindowSystem();
    // Does nothing without a window system or before an offscreen buffer exists.
    if (!system || !m_offscreenDc)
        return;
    platform::gfx::Surface& front = system->window().front();
    // rect is in screen coordinates, and the source is shifted back by the media offset, so screen
    // point (mediaLeft, mediaTop) takes offscreen point (0, 0).
    platform::gfx::MemoryDc screen(front);
    // Always from the offscreen buffer: while printing the target is the printer's page.
    screen.bitBlt(rect.left, rect.top, rect.width(), rect.height(), *m_offscreenDc, rect.left - mediaLeft,
        rect.top - mediaTop, platform::gfx::RasterOp::SrcCopy);
    // The four bands around the media area are painted black across the whole screen size. For a
    // 800x600 screen with a 640x480 media area at (80, 60): the top band covers rows 0 to 60, the
    // bottom band rows 540 to 600, the left band columns 0 to 80 and the right band columns 720 to
    // 800, both for rows 60 to 540.
    if (mediaLeft != 0) {
        int32_t screenWidth = qelScreenWidth();
        int32_t screenHeight = qelScreenHeight();
        platform::gfx::Brush black { 0 };
        screen.fillRect({ 0, 0, screenWidth, mediaTop }, black);
        screen.fillRect({ 0, mediaTop + height, screenWidth, screenHeight }, black);
        screen.fillRect({ 0, mediaTop, mediaLeft, mediaTop + height }, black);
        screen.fillRect({ mediaLeft + width, mediaTop, screenWidth, mediaTop + height }, black);
    }
}

void qelWindowObject::onFocusGained()
{
    hasFocus = 1;
    // A caret requested while the window was unfocused is created only now, from the remembered
    // m_caret shifted to the screen by the media offset.
    if (!caretActive)
        return;
    if (platform::Window* window = openedWindow()) {
        window->createCaret(m_caret.width(), m_caret.height());
        window->setCaretPos(m_caret.left + mediaLeft, m_caret.top + mediaTop);
        window->showCaret();
    }
}

void qelWindowObject::onFocusLost()
{
    hasFocus = 0;
    // Only the platform caret goes away: caretActive stays set, so the caret is recreated on the
    // next focus gain.
    if (!caretActive)
        return;
    if (platform::Window* window = openedWindow()) {
        window->hideCaret();
        window->destroyCaret();
    }
}

Rect qelWindowObject::refreshRect(int32_t x, int32_t y, int32_t w, int32_t h) const
{
    // Shifts a drawing rectangle to screen coordinates and adds one pixel to the right and bottom
    // so that the exclusive edges cover the last column and row. For example, x 10, y 5, w 20, h 8
    // with origin (0, 0) and media (80, 60) gives left 90, top 65, right 111, bottom 74.
    int64_t left = int64_t(x) + originX + mediaLeft;
    int64_t top = int64_t(y) + originY + mediaTop;
    return { platform::gfx::clampToInt(left), platform::gfx::clampToInt(top), platform::gfx::clampToInt(left + w + 1),
        platform::gfx::clampToInt(top + h + 1) };
}

void qelWindowObject::invalidateWindow(const Rect& rect)
{
    // Only marks the area for the next paint, and only when a window is open; nothing is copied to
    // the screen here.
    if (platform::Window* window = openedWindow())
        window->invalidate(&rect, false);
}

void qelWindowObject::refresh(int32_t x, int32_t y, int32_t w, int32_t h)
{
    // Without autoRefresh the screen changes only when updateRect or a later paint covers the
    // area.
    if (autoRefresh)
        invalidateWindow(refreshRect(x, y, w, h));
}

void qelWindowObject::targetChanged()
{
    // The new target has none of the old one's attributes: the back colour and the font are
    // applied at once, pens, brushes and the text colour at the next drawing.
    if (Dc* dc = target()) {
        if (backColor == -1) {
            dc->setBkMode(platform::gfx::BkMode::Transparent);
        } else {
            dc->setBkMode(platform::gfx::BkMode::Opaque);
            dc->setBkColor(platform::gfx::ColorRef(backColor) & 0xFFFFFF);
        }
        // Only a DC that has no font gets the window's font; a DC that already has one keeps it.
        if (!dc->font())
            selectFontInto(*dc, font);
    }
    // Setting the caches to -1 and clearing the flags makes the next makePenCurrent,
    // makeBrushCurrent and makeTextColorCurrent select again on the new DC.
    m_penWidthCache = -1;
    m_penColorCache = -1;
    m_brushColorCache = -1;
    m_textColorApplied = false;
    m_hasPen = m_hasBrush = false;
}

void qelWindowObject::makePenCurrent()
{
    Dc* dc = target();
    if (!dc)
        return;
    // Skips only when a pen is selected with the same colour and width and caching is allowed.
    if (m_hasPen && m_penColorCache == color && m_penWidthCache == m_lineWidth && !m_cachingDisabled)
        return;
    platform::gfx::Pen pen;
    // A line width of 0 or less draws a 1-pixel pen, but the width is cached as given, so a later
    // width of 1 still selects a new pen.
    pen.width = std::max(m_lineWidth, 1);
    pen.color = platform::gfx::ColorRef(color) & 0xFFFFFF;
    dc->selectPen(pen);
    // Counts pens actually selected, which shows how often the cache missed.
    ++pensMade;
    m_hasPen = true;
    m_penColorCache = color;
    m_penWidthCache = m_lineWidth;
}

void qelWindowObject::makeBrushCurrent()
{
    Dc* dc = target();
    if (!dc)
        return;
    // Unlike the pen, the brush depends only on the colour.
    if (m_hasBrush && m_brushColorCache == color && !m_cachingDisabled)
        return;
    dc->selectBrush({ platform::gfx::ColorRef(color) & 0xFFFFFF });
    ++brushesMade;
    m_hasBrush = true;
    m_brushColorCache = color;
}

void qelWindowObject::makeTextColorCurrent()
{
    Dc* dc = target();
    if (!dc)
        return;
    // drawTextMap writes colours straight to the DC and clears m_textColorApplied, so this check
    // then reapplies color.
    if (m_textColorApplied && m_textColorCache == color && !m_cachingDisabled)
        return;
    dc->setTextColor(platform::gfx::ColorRef(color) & 0xFFFFFF);
    ++textColorsApplied;
    m_textColorApplied = true;
    m_textColorCache = color;
}

int32_t qelWindowObject::setColor(int32_t newColor)
{
    int32_t previous = color;
    // Only records the colour; pens, brushes and text pick it up at their next make-current call.
    // Returns the previous colour whether or not anything changed.
    if (newColor == color && !m_cachingDisabled)
        return previous;
    color = newColor;
    return previous;
}

int32_t qelWindowObject::setBackColor(int32_t newColor)
{
    int32_t previous = backColor;
    if (newColor == backColor && !m_cachingDisabled)
        return previous;
    backColor = newColor;
    // Unlike the colour, the background reaches the DC at once: -1 means transparent, and any
    // other value means opaque in its low 24 bits.
    if (Dc* dc = target()) {
        if (newColor == -1) {
            dc->setBkMode(platform::gfx::BkMode::Transparent);
        } else {
            dc->setBkMode(platform::gfx::BkMode::Opaque);
            dc->setBkColor(platform::gfx::ColorRef(newColor) & 0xFFFFFF);
        }
    }
    return previous;
}

int32_t qelWindowObject::setLineWidth(int32_t newWidth)
{
    int32_t previous = m_lineWidth;
    m_lineWidth = newWidth;
    return previous;
}

void qelWindowObject::selectFontInto(Dc& dc, const qelValue& value)
{
    qelFontObject* f = qelFontOf(value);
    // A value that is not a font falls back to the default font; if that is not a font either, the
    // DC keeps the font it had.
    if (!f)
        f = qelFontOf(qelDefaultFont());
    if (f)
        f->select(dc);
}

qelValue qelWindowObject::setFont(const qelValue& newFont)
{
    qelValue previous = font;
    if (newFont == font && !m_cachingDisabled)
        return previous;
    // The new font is selected into the current target at once; other targets get it from
    // targetChanged only if they have no font.
    if (Dc* dc = target())
        selectFontInto(*dc, newFont);
    font = newFont;
    return previous;
}

qelValue qelWindowObject::newContext(const qelValue& size)
{
    int32_t w = 0;
    int32_t h = 0;
    // A region, a list of at least two items or an image gives the size; any other value gives a
    // 0x0 context.
    if (size.type() == QEL_REGION_TYPE) {
        w = qelWidth(size);
        h = qelHeight(size);
    } else if (size.type() == QEL_LIST_TYPE && qelCount(size) >= 2) {
        w = qelIntValue(qelGet(size, 0));
        h = qelIntValue(qelGet(size, 1));
    }
    // An image gives its size and its picture: the context is a copy that can be drawn on.
    qelImageObject* source = size.type() == QEL_IMAGE_TYPE ? qelImageOf(size) : nullptr;
    if (source) {
        w = qelWidth(size);
        h = qelHeight(size);
    }
    qelValue image = qelMakeContextImage(w, h);
    qelContextImageObject* context = qelContextImageOf(image);
    // The new context takes the current target's palette, so that its colours match the target's.
    if (Dc* dc = target()) {
        if (context)
            context->dc()->selectPalette(dc->palette());
    }
    // An image's picture is copied in at 0, 0 at its full size.
    if (source && context && context->dc())
        source->drawIntoContext(*context->dc(), 0, 0, w, h, 0, 0, qelNil);
    return image;
}

void qelWindowObject::selectPalette(const qelValue& image, int32_t x, int32_t y, int32_t w, int32_t h)
{
    Dc* dc = target();
    if (!dc)
        return;
    qelValue newPalette = qelImagePalette(image);
    if (newPalette.isNil())
        newPalette = qelSystemPaletteValue();
    // The area the picture will cover is cleared in the port's colour first; in the target's
    // own coordinates, where the picture is drawn.
    makeBrushCurrent();
    // The brush uses the current colour, since makeBrushCurrent selects it.
    dc->fillRect(Rect::fromSize(0, 0, w, h), dc->brush());
    dc->selectPalette(qelPaletteData(newPalette));
    // The palette that was active is kept in m_previousPalette before the new one replaces it.
    m_previousPalette = m_palette;
    m_palette = newPalette;
    // The origin is reset to 0, 0, so later drawing uses the same target coordinates as the
    // picture drawn here.
    originX = 0;
    originY = 0;
    qelDrawImage(m_target, 0, 0, image, x, y, w, h);
    // The refresh is placed at the media offset without the origin, which is now 0.
    if (autoRefresh)
        invalidateWindow(Rect::fromSize(mediaLeft, mediaTop, w, h));
}

void qelWindowObject::drawImage(
    const qelValue& image, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t w, int32_t h)
{
    if (image.isNil())
        return;
    // refresh receives x and y without the origin, because refreshRect adds the origin itself.
    qelDrawImage(m_target, add(x, originX), add(y, originY), image, sx, sy, w, h);
    fillInDrawnSize(image, w, h);
    refresh(x, y, w, h);
}

void qelWindowObject::stretchImage(const qelValue& image, int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (image.isNil())
        return;
    qelStretchImage(m_target, add(x, originX), add(y, originY), image, 0, 0, w, h);
    fillInDrawnSize(image, w, h);
    refresh(x, y, w, h);
}

void qelWindowObject::update()
{
    if (platform::Window* window = openedWindow())
        window->update();
}

qelValue qelWindowObject::grabImage(int32_t x, int32_t y, int32_t w, int32_t h)
{
    // The image object takes the target value and the origin-shifted rectangle; nothing is
    // refreshed, since the screen does not change.
    return qelMakeObjectValue(
        QEL_IMAGE_TYPE, new qelContextImageObject(m_target, add(x, originX), add(y, originY), w, h));
}

void qelWindowObject::copyToImage(const qelValue& image, int32_t x, int32_t y, int32_t w, int32_t h)
{
    // Works as drawImage in reverse: the target is the source, and the picture lands at 0, 0 of
    // the image.
    qelDrawImage(image, 0, 0, m_target, add(x, originX), add(y, originY), w, h);
}

void qelWindowObject::rectangle(int32_t x, int32_t y, int32_t w, int32_t h)
{
    Dc* dc = target();
    if (!dc)
        return;
    // The outline uses the pen and the inside uses the brush, both in the current colour; the
    // right and bottom edges are left plus w and top plus h.
    makePenCurrent();
    makeBrushCurrent();
    int32_t left = add(x, originX);
    int32_t top = add(y, originY);
    dc->rectangle(left, top, add(left, w), add(top, h));
    refresh(x, y, w, h);
}

void qelWindowObject::polyline(int32_t count, const int32_t* points)
{
    Dc* dc = target();
    // points holds count pairs of x and y.
    if (!dc || count <= 0 || !points)
        return;
    makePenCurrent();
    int32_t minX = points[0], maxX = points[0], minY = points[1], maxY = points[1];
    // The first point is both the moveTo start and the first lineTo, which draws nothing there but
    // lets the loop treat every point alike.
    dc->moveTo(add(points[0], originX), add(points[1], originY));
    for (int32_t i = 0; i < count; ++i) {
        int32_t px = points[2 * i];
        int32_t py = points[2 * i + 1];
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
        dc->lineTo(add(px, originX), add(py, originY));
    }
    // The bounding box of the untranslated points is shifted by the origin and the media offset
    // and grown by 1 on the right and bottom. Points (2, 3) and (10, 1) with no origin or media
    // offset give a rectangle from (2, 1) to (11, 4).
    if (autoRefresh) {
        int64_t left = int64_t(minX) + originX + mediaLeft;
        int64_t top = int64_t(minY) + originY + mediaTop;
        int64_t right = int64_t(maxX) + originX + mediaLeft + 1;
        int64_t bottom = int64_t(maxY) + originY + mediaTop + 1;
        invalidateWindow({ platform::gfx::clampToInt(left), platform::gfx::clampToInt(top),
            platform::gfx::clampToInt(right), platform::gfx::clampToInt(bottom) });
    }
}

void qelWindowObject::drawText(
    const qelValue& text, int32_t x, int32_t y, int32_t w, int32_t h, int32_t alignment, int32_t wrap)
{
    Dc* dc = target();
    if (!dc)
        return;
    std::string_view chars = textOf(text);
    int32_t left = add(x, originX);
    int32_t top = add(y, originY);
    // With a box, the text is laid out inside it. Alignment 1 centres and 2 aligns right, while
    // any other value aligns left. A nonzero wrap breaks lines at words. Prefix characters are
    // drawn as they are, and nothing is clipped to the box.
    if (w != 0 && h != 0) {
        makeTextColorCurrent();
        unsigned format = drawTextNoPrefix | drawTextNoClip;
        if (wrap)
            format |= drawTextWordBreak;
        if (alignment == 1)
            format |= drawTextCenter;
        else if (alignment == 2)
            format |= drawTextRight;
        Rect box = Rect::fromSize(left, top, w, h);
        platform::text::drawText(*dc, chars, box, format);
        refresh(x, y, w, h);
        return;
    }
    // Without a box but with autoRefresh, the string is measured first, so the single line drawn
    // and the refreshed rectangle have the same size.
    if (autoRefresh) {
        int32_t tw = 0;
        int32_t th = 0;
        measureString(text, qelNil, &tw, &th);
        makeTextColorCurrent();
        Rect box = Rect::fromSize(left, top, tw, th);
        platform::text::drawText(*dc, chars, box, drawTextNoPrefix | drawTextNoClip | drawTextSingleLine);
        refresh(x, y, tw, th);
        return;
    }
    // Without a box or autoRefresh, the text goes out at the point, and nothing needs refreshing.
    makeTextColorCurrent();
    platform::text::textOut(*dc, left, top, chars);
}

int32_t qelWindowObject::drawTextMap(
    const qelValue& textMap, int32_t page, int32_t x, int32_t y, int32_t keepColors, int32_t start)
{
    // Draws one page of a text map. map.values[0] is the font list, and item 0 of item page of
    // map.values[1] is the list of runs. Each run is x, y and text, optionally followed by a font
    // index, a text colour and a back colour. Returns the index of the first run at or below the
    // clip top, or -1 when no such run exists or the value is not a text map.
    Dc* dc = target();
    qelEncodedFields map;
    if (!dc || textMap.type() != QEL_TEXTMAP_TYPE || !qelFieldsOf(textMap, map))
        return -1;
    const qelValue& fonts = map.values[0];
    qelValue runs = qelGet(qelGet(map.values[1], page), 0);
    // A negative start is treated as 0; runs before start are not drawn and cannot be the returned
    // index.
    if (start < 0)
        start = 0;
    makeTextColorCurrent();
    int32_t colorBefore = color;
    int32_t backBefore = backColor;
    int32_t firstVisible = -1;
    int32_t lastFont = -1;
    int32_t clipBottom = add(m_clip.top, m_clip.height);
    int32_t count = runs.type() == QEL_LIST_TYPE ? qelCount(runs) : 0;
    for (int32_t i = start; i < count; ++i) {
        qelValue run = qelGet(runs, i);
        if (run.type() != QEL_LIST_TYPE || qelCount(run) < 3)
            continue;
        int32_t rx = add(add(x, qelIntValue(qelGet(run, 0))), originX);
        int32_t ry = add(add(y, qelIntValue(qelGet(run, 1))), originY);
        // Drawing stops at the first run that starts below the clip bottom, so no later run is
        // drawn even if it sits higher.
        if (ry > clipBottom)
            break;
        if (firstVisible == -1 && ry >= m_clip.top)
            firstVisible = i;
        int32_t fields = qelCount(run);
        qelValue fontIndex = fields > 3 ? qelGet(run, 3) : qelNil;
        // A font is selected only when the index differs from the previous run's, so consecutive
        // runs in one font select it once.
        if (fontIndex.type() == QEL_INT_TYPE && fontIndex.payload() != lastFont) {
            qelFontObject* f = qelFontOf(qelGet(fonts, fontIndex.payload()));
            if (f)
                f->select(*dc);
            lastFont = fontIndex.payload();
        }
        qelValue textColor = fields > 4 ? qelGet(run, 4) : qelNil;
        // With keepColors 0, a run's colour goes straight to the DC and the text-colour cache is
        // marked stale. A run without a text colour keeps the colour the previous run left.
        if (!keepColors && textColor.type() == QEL_INT_TYPE) {
            dc->setTextColor(platform::gfx::ColorRef(textColor.payload()) & 0xFFFFFF);
            m_textColorApplied = false;
            qelValue back = fields > 5 ? qelGet(run, 5) : qelNil;
            if (back.type() == QEL_INT_TYPE)
                setBackColor(back.payload());
        }
        platform::text::textOut(*dc, rx, ry, textOf(qelGet(run, 2)));
    }
    if (autoRefresh)
        invalidateWindow(
            Rect::fromSize(add(add(x, originX), mediaLeft), add(add(y, originY), mediaTop), map.ints[0], map.ints[1]));
    // The runs' fonts and colours are not left behind.
    selectFontInto(*dc, qelNil);
    // After the default font has been selected, the window's font value becomes nil.
    font = qelNil;
    if (!keepColors) {
        dc->setTextColor(platform::gfx::ColorRef(colorBefore) & 0xFFFFFF);
        m_textColorApplied = true;
        m_textColorCache = colorBefore;
        setColor(colorBefore);
        int32_t saved = m_cachingDisabled;
        // Caching is forced off for this one call, so backBefore is written to the DC whatever
        // backColor holds after the runs.
        m_cachingDisabled = 1;
        setBackColor(backBefore);
        m_cachingDisabled = saved;
    }
    return firstVisible;
}

void qelWindowObject::updateRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    // Unlike refresh, this invalidates whatever autoRefresh says and then has the window process
    // the area at once.
    invalidateWindow(refreshRect(x, y, w, h));
    update();
}

void qelWindowObject::measureString(const qelValue& text, const qelValue& measureFont, int32_t* w, int32_t* h)
{
    // Measures one line of text, using measureFont when it is a font and the DC's own font
    // otherwise.
    Dc* dc = target();
    if (!dc)
        return;
    std::shared_ptr<const platform::gfx::Font> previous;
    qelFontObject* f = qelFontOf(measureFont);
    if (f)
        previous = f->select(*dc);
    // A DC without any font raises an error naming the text and leaves w and h untouched.
    if (!dc->font()) {
        std::string message = "Cannot measure size of string: ";
        message.append(textOf(text));
        qelError(message.c_str());
        return;
    }
    platform::gfx::Size extent = textExtent(*dc, textOf(text));
    // The font that was replaced is put back, so measuring does not change the target's font.
    if (f)
        dc->selectFont(previous);
    if (w)
        *w = extent.width;
    if (h)
        *h = extent.height;
}

void qelWindowObject::measureTextBox(const qelValue& text, const qelValue& measureFont, int32_t* w, int32_t* h)
{
    Dc* dc = target();
    if (!dc)
        return;
    std::shared_ptr<const platform::gfx::Font> previous;
    qelFontObject* f = qelFontOf(measureFont);
    if (f)
        previous = f->select(*dc);
    // On entry w and h give the box to wrap in (0 when null). On exit they are the right and
    // bottom edges of the calculated rectangle, that is, the size the wrapped text needs.
    Rect box { 0, 0, w ? *w : 0, h ? *h : 0 };
    platform::text::drawText(
        *dc, textOf(text), box, drawTextCalcRect | drawTextWordBreak | drawTextNoPrefix | drawTextNoClip);
    if (f)
        dc->selectFont(previous);
    if (w)
        *w = box.right;
    if (h)
        *h = box.bottom;
}

void qelWindowObject::showCaret(int32_t x, int32_t y, int32_t w, int32_t h)
{
    int32_t left = add(x, originX);
    int32_t top = add(y, originY);
    // The caret rectangle is stored in origin-shifted coordinates; the media offset is added only
    // when the platform caret is placed.
    m_caret = { left, top, add(left, w), add(top, h) };
    // The platform caret is made only while focused and not already active; when a caret is
    // already active, only the stored rectangle changes.
    if (hasFocus && !caretActive) {
        if (platform::Window* window = openedWindow()) {
            window->createCaret(w, h);
            window->setCaretPos(m_caret.left + mediaLeft, m_caret.top + mediaTop);
            window->showCaret();
        }
    }
    caretActive = 1;
}

void qelWindowObject::hideCaret()
{
    // The platform caret is destroyed only if it exists; caretActive is cleared in every case, so
    // focus changes no longer bring it back.
    if (hasFocus && caretActive) {
        if (platform::Window* window = openedWindow()) {
            window->hideCaret();
            window->destroyCaret();
        }
    }
    caretActive = 0;
}

void qelWindowObject::clipRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    int32_t left = add(x, originX);
    int32_t top = add(y, originY);
    // On the DC the rectangle is intersected with the current clip, so repeated calls narrow it.
    // m_clip keeps only the last left, top, width and height, which drawTextMap uses to stop and
    // to find the first visible run.
    if (Dc* dc = target())
        dc->intersectClipRect(Rect::fromSize(left, top, w, h));
    m_clip = { left, top, w, h };
}

void qelWindowObject::resetClip()
{
    Dc* dc = target();
    if (!dc)
        return;
    // The clip becomes the whole device, as large as its reported horizontal and vertical
    // resolution.
    dc->resetClip();
    m_clip = { 0, 0, dc->deviceCaps(platform::gfx::DeviceCap::HorzRes),
        dc->deviceCaps(platform::gfx::DeviceCap::VertRes) };
}

int32_t qelWindowObject::setOrigin(int32_t x, int32_t y)
{
    // Later drawing, caret and clip calls add this origin to their coordinates. Returns the new x.
    originX = x;
    originY = y;
    return x;
}

qelValue qelWindowObject::setAlternateContext(const qelValue& context)
{
    qelValue previous = m_alternateContext;
    m_alternateContext = context;
    // Only records the context unless the target is the previous alternate context;
    // useAlternateContext(1) switches to it.
    if (!previous.isNil() && qelContextDc(previous) == target()) {
        // Drawing was going to the old alternate context: it goes to the new one, or back to the
        // offscreen buffer when there is none, never to a context that has gone.
        m_target = context.isNil() ? m_offscreenContext : context;
        targetChanged();
    }
    return previous;
}

int32_t qelWindowObject::useAlternateContext(int32_t flag)
{
    // Flag 0 returns to the offscreen buffer, resetting attributes only if the target was
    // elsewhere, and answers 1.
    if (!flag) {
        if (qelContextDc(m_target) != qelContextDc(m_offscreenContext)) {
            m_target = m_offscreenContext;
            targetChanged();
        }
        return 1;
    }
    // A nonzero flag answers 0 when no alternate context is set; otherwise it switches to that
    // context and resets attributes even if it was already the target.
    if (m_alternateContext.isNil())
        return 0;
    m_target = m_alternateContext;
    targetChanged();
    return 1;
}

namespace {

qelWindowBase* makeWindowObject()
{
    return new qelWindowObject;
}

} // namespace

void qelInstallWindowObjectMaker()
{
    // Registers the factory, so that windows made through the window maker are qelWindowObjects.
    qelSetWindowMaker(makeWindowObject);
}
