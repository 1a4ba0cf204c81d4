/*
 * Exposes the drawing operations as free functions on one main port: the window value set by
 * qelSetMainPort, whose object must be a qelWindowObject. Each function gets the port through a
 * dynamic cast. When there is no port, it does nothing or returns a neutral result: 0, nil, -1 or
 * the text unchanged. A font argument may be a font value or a name; names go through a resolver
 * that the program installs. The setters return what the port hands back, which qelRectangle and
 * qelFontMetrics use as the previous value to restore.
 */
#include "framework/display/DrawingInterface.h"

#include "framework/display/AppWindow.h"
#include "framework/display/Font.h"
#include "framework/display/WindowObject.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Error.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/ValuePrinter.h"

#include <string>
#include <vector>
#include <optional>
#include <string_view>

namespace {

qelValue& mainPortValue()
{
    // Allocated once and never freed, so no destructor runs on it at program exit.
    static qelValue* value = new qelValue;
    return *value;
}

qelFontResolver& fontResolver()
{
    // Null until qelSetFontResolver installs one. While it is null, every font name resolves to
    // nil.
    static qelFontResolver resolver = nullptr;
    return resolver;
}

// A font value as it is; a name through the resolver.
qelValue resolveFont(const qelValue& fontOrName)
{
    if (fontOrName.type() != QEL_STRING_TYPE)
        return fontOrName;
    qelFontResolver resolver = fontResolver();
    return resolver ? resolver(fontOrName) : qelNil;
}

} // namespace

void qelSetMainPort(const qelValue& window)
{
    mainPortValue() = window;
}

qelValue qelMainPortValue()
{
    return mainPortValue();
}

qelWindowObject* qelMainPort()
{
    // Null when no main port is set or when its window object is not a qelWindowObject.
    return dynamic_cast<qelWindowObject*>(qelWindowOf(mainPortValue()));
}

void qelSetFontResolver(qelFontResolver resolver)
{
    fontResolver() = resolver;
}

qelValue qelMakeContext(const qelValue& size)
{
    qelWindowObject* port = qelMainPort();
    return port ? port->newContext(size) : qelNil;
}

int32_t qelSetColor(int32_t color)
{
    qelWindowObject* port = qelMainPort();
    return port ? port->setColor(color) : 0;
}

int32_t qelSetBackColor(int32_t color)
{
    qelWindowObject* port = qelMainPort();
    return port ? port->setBackColor(color) : 0;
}

int32_t qelSetLineWidth(int32_t width)
{
    qelWindowObject* port = qelMainPort();
    return port ? port->setLineWidth(width) : 0;
}

qelValue qelSetFont(const qelValue& fontOrName)
{
    qelWindowObject* port = qelMainPort();
    if (!port)
        return qelNil;
    qelValue font = resolveFont(fontOrName);
    // Anything that is not a font selects the default font.
    return port->setFont(font.type() == QEL_FONT_TYPE ? font : qelNil);
}

void qelDrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // A line is drawn as a two-point polyline.
    int32_t points[4] = { x1, y1, x2, y2 };
    qelDrawPolyline(2, points);
}

void qelDrawPolyline(int32_t count, const int32_t* points)
{
    if (qelWindowObject* port = qelMainPort())
        port->polyline(count, points);
}

void qelRectangle(int32_t x, int32_t y, int32_t width, int32_t height, int32_t color)
{
    qelWindowObject* port = qelMainPort();
    if (!port)
        return;
    // The colour is changed only for this rectangle; the port's previous colour is put back after
    // drawing.
    int32_t previous = port->setColor(color);
    port->rectangle(x, y, width, height);
    port->setColor(previous);
}

int32_t qelDrawTextMap(const qelValue& textMap, int32_t x, int32_t y, int32_t page, int32_t keepColors)
{
    return qelDrawTextMapEx(textMap, x, y, page, keepColors, 0);
}

// The port takes page before x and y. qelDrawTextMap always passes start 0.
int32_t qelDrawTextMapEx(const qelValue& textMap, int32_t x, int32_t y, int32_t page, int32_t keepColors, int32_t start)
{
    qelWindowObject* port = qelMainPort();
    return port ? port->drawTextMap(textMap, page, x, y, keepColors, start) : -1;
}

void qelDrawTextInRect(
    const qelValue& text, int32_t x, int32_t y, int32_t width, int32_t height, int32_t alignment, int32_t wrap)
{
    if (qelWindowObject* port = qelMainPort())
        port->drawText(text, x, y, width, height, alignment, wrap);
}

// Returns the previous flag, or 0 when there is no port.
int32_t qelSetAutoRefresh(int32_t flag)
{
    qelWindowObject* port = qelMainPort();
    if (!port)
        return 0;
    int32_t previous = port->autoRefresh;
    port->autoRefresh = flag;
    return previous;
}

void qelShowCaret(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (qelWindowObject* port = qelMainPort())
        port->showCaret(x, y, width, height);
}

void qelHideCaret()
{
    if (qelWindowObject* port = qelMainPort())
        port->hideCaret();
}

void qelMeasureString(const qelValue& text, const qelValue& fontOrName, int32_t* width, int32_t* height)
{
    if (qelWindowObject* port = qelMainPort())
        port->measureString(text, resolveFont(fontOrName), width, height);
}

void qelStringWidth(const qelValue& text, int32_t* width, int32_t* height)
{
    if (qelWindowObject* port = qelMainPort())
        port->measureString(text, qelNil, width, height);
}

void qelDrawTextMeasure(const qelValue& text, const qelValue& fontOrName, int32_t* width, int32_t* height)
{
    if (qelWindowObject* port = qelMainPort())
        port->measureTextBox(text, resolveFont(fontOrName), width, height);
}

// Returns the text unchanged when there is no port, the width is not positive, the value is not a
// string, or the text already fits.
qelValue qelFitTextToWidth(const qelValue& text, const qelValue& fontOrName, int32_t width)
{
    qelWindowObject* port = qelMainPort();
    if (!port || width <= 0 || !text.isString())
        return text;
    qelValue font = resolveFont(fontOrName);
    auto fits = [&](const qelValue& candidate) {
        int32_t w = 0, h = 0;
        port->measureString(candidate, font, &w, &h);
        return w <= width;
    };
    if (fits(text))
        return text;
    std::string whole(qelCString(text), size_t(qelCount(text)));
    // Stripping repeats, so "word, -" loses all three marks and becomes "word...".
    auto ended = [](std::string_view part) {
        // No space, separator or dash (cp1252's en dash too) left before the dots.
        while (!part.empty() && std::string_view(" ,;:-\x96").find(part.back()) != std::string_view::npos)
            part.remove_suffix(1);
        std::string cut(part);
        cut += "...";
        return qelStringValueN(cut.data(), int32_t(cut.size()));
    };
    // The longest prefix whose cut fits, found by halving: a longer prefix is never narrower, so
    // a long row costs a few measurements rather than one per word and letter. Whole words
    // first: a reader sees where the text was cut.
    auto longestFitting = [&](const std::vector<size_t>& lengths) -> std::optional<qelValue> {
        std::optional<qelValue> best;
        // Example with word ends [5, 9] in "Hello big world": middle 1 tries "Hello big...". If it
        // fits, low becomes 2 and that is the result; otherwise middle 0 tries "Hello...". If
        // nothing fits, best stays empty.
        size_t low = 0, high = lengths.size();
        while (low < high) {
            size_t middle = (low + high) / 2;
            qelValue candidate = ended(std::string_view(whole).substr(0, lengths[middle]));
            if (fits(candidate)) {
                best = candidate;
                low = middle + 1;
            } else {
                high = middle;
            }
        }
        return best;
    };
    std::vector<size_t> wordEnds;
    // The search starts at 1, so a leading space never yields an empty first word. The whole text
    // is left out because it is already known not to fit.
    for (size_t space = whole.find(' ', 1); space != std::string::npos; space = whole.find(' ', space + 1))
        wordEnds.push_back(space);
    if (std::optional<qelValue> cut = longestFitting(wordEnds))
        return *cut;
    // Character prefixes of every length from 0 to size - 1. Length 0 gives the bare dots.
    std::vector<size_t> lengths(whole.size());
    for (size_t length = 0; length < lengths.size(); ++length)
        lengths[length] = length;
    if (std::optional<qelValue> cut = longestFitting(lengths))
        return *cut;
    // Reached only when not even the bare dots fit; they are returned anyway.
    return qelValue("...");
}

void qelClipRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (qelWindowObject* port = qelMainPort())
        port->clipRect(x, y, width, height);
}

void qelResetClip()
{
    if (qelWindowObject* port = qelMainPort())
        port->resetClip();
}

void qelSetOrigin(int32_t x, int32_t y, int32_t* previousX, int32_t* previousY)
{
    qelWindowObject* port = qelMainPort();
    if (!port)
        return;
    // The previous origin is written before setOrigin changes it, and null output pointers are
    // skipped.
    if (previousX)
        *previousX = port->originX;
    if (previousY)
        *previousY = port->originY;
    port->setOrigin(x, y);
}

void qelSetOriginXY(int32_t x, int32_t y, int32_t* previousX, int32_t* previousY)
{
    qelSetOrigin(x, y, previousX, previousY);
}

int32_t qelOriginX()
{
    qelWindowObject* port = qelMainPort();
    return port ? port->originX : 0;
}

int32_t qelOriginY()
{
    qelWindowObject* port = qelMainPort();
    return port ? port->originY : 0;
}

int32_t qelMediaWidth()
{
    // Read from the settings on each call, not from the window's placement.
    return qelMediaSizeSetting("MediaWidth", 640);
}

int32_t qelMediaHeight()
{
    return qelMediaSizeSetting("MediaHeight", 480);
}

platform::gfx::Dc* qelMainWindowDC()
{
    qelWindowObject* port = qelMainPort();
    return port ? port->offscreenDc() : nullptr;
}

void qelFontMetrics(const qelValue& fontOrName, int32_t* ascent, int32_t* descent, int32_t* maxCharWidth,
    int32_t* internalLeading, int32_t* externalLeading, int32_t* overhang)
{
    qelWindowObject* port = qelMainPort();
    if (!port)
        return;
    // The font is selected on the port so that the metrics come from its target; the previous font
    // returned here is put back at the end. Null output pointers are skipped.
    qelValue previous = qelSetFont(fontOrName);
    platform::gfx::Dc* dc = port->target();
    const platform::gfx::Font* font = dc ? dc->font().get() : nullptr;
    // With no target, or no font selected on it, the error names the argument as printed.
    if (!font) {
        std::string message = "Cannot select font: ";
        message += qelCString(qelValueToString(fontOrName));
        qelError(message.c_str());
    } else {
        const platform::gfx::TextMetrics& m = font->metrics();
        if (ascent)
            *ascent = m.ascent;
        if (descent)
            *descent = m.descent;
        if (maxCharWidth)
            *maxCharWidth = m.maxCharWidth;
        if (internalLeading)
            *internalLeading = m.internalLeading;
        if (externalLeading)
            *externalLeading = m.externalLeading;
        if (overhang)
            *overhang = m.overhang;
    }
    port->setFont(previous);
}

qelValue qelMainWindowPalette()
{
    qelWindowObject* port = qelMainPort();
    return port ? port->palette() : qelNil;
}

void qelInvalidateMain(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // The rectangle goes through the port's refreshRect before it is invalidated.
    if (qelWindowObject* port = qelMainPort())
        port->invalidateWindow(port->refreshRect(x, y, width, height));
}
