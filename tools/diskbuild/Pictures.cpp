#include "tools/diskbuild/Pictures.h"

#include "framework/display/Font.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/runtime/TextNotation.h"
#include "platform/gfx/Bmp.h"
#include "platform/gfx/MemoryDc.h"
#include "platform/gfx/Png.h"
#include "platform/text/TextDraw.h"
#include "tools/diskbuild/Bytes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using platform::gfx::Brush;
using platform::gfx::Rect;

namespace {

int32_t intEntry(const qelValue& table, const char* key, int32_t defaultValue)
{
    qelValue value = qelTableOf(table)->get(key);
    return value.type() == QEL_INT_TYPE ? value.payload() : defaultValue;
}

void fill(platform::gfx::MemoryDc& dc, const Rect& rect, int32_t color)
{
    Brush brush;
    brush.color = platform::gfx::ColorRef(color);
    dc.fillRect(rect, brush);
}

// The room a centred line keeps on either side: clear of a button's frame and bevel (1 + 2
// pixels) by one more.
constexpr int centredMargin = 4;
// Why: below 8 points a label is no longer readable on the program's 640 x 480 screens.
constexpr int32_t smallestCentredPoints = 8;

// The first and last columns of a glyph's ink, or nothing for a glyph without ink (a space).
std::optional<std::pair<int, int>> inkColumns(const platform::gfx::Glyph& glyph)
{
    int first = glyph.width;
    int last = -1;
    for (int y = 0; y < glyph.height; ++y) {
        const uint8_t* row = glyph.bits.data() + size_t(y) * size_t(glyph.pitch);
        for (int x = 0; x < glyph.width; ++x) {
            if (row[x / 8] & (0x80 >> (x % 8))) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    if (last < 0)
        return std::nullopt;
    return std::pair { first, last };
}

bool isFigure(char c)
{
    return c >= '0' && c <= '9';
}

// Where a line's characters go: each one's pen position from the line's start, and the width.
struct LineLayout {
    std::vector<int> pens;
    int width = 0;
};

// A figure keeps one blank column between its ink and the ink of the glyph beside it: at 9 and 10
// points the face's hinted "0" reaches both edges of its advance, so "200" ran its zeros together
// and the "0" of "10" met the foot of the "1". A number is read figure by figure, with no word's
// shape to help; letters keep the face's own fit. The glyph after such a pair moves right until
// one blank column parts them: one pixel in the faces and sizes the disk's pictures use.
LineLayout layOutLine(const platform::gfx::Font& font, std::string_view text)
{
    LineLayout layout;
    int pen = 0;
    std::optional<int> lastInk; // the rightmost inked column so far
    bool lastWasFigure = false;
    for (char c : text) {
        const platform::gfx::Glyph& glyph = font.glyph(uint8_t(c));
        if (auto ink = inkColumns(glyph)) {
            int left = pen + glyph.left + ink->first;
            if (lastInk && (lastWasFigure || isFigure(c)) && left <= *lastInk + 1)
                pen += *lastInk + 2 - left;
            lastInk = pen + glyph.left + ink->second;
            lastWasFigure = isFigure(c);
        }
        layout.pens.push_back(pen);
        pen += glyph.advance;
    }
    layout.width = pen + font.metrics().overhang;
    return layout;
}

void drawTexts(platform::gfx::MemoryDc& dc, const qelValue& texts, int width, int height)
{
    qelListObject* list = qelListObjectOf(texts);
    if (!list)
        return;
    for (int32_t i = 0; i < list->count; ++i) {
        qelValue line = list->elementAt(i);
        if (qelCount(line) < 5)
            continue;
        qelValue text = qelGet(line, 0);
        qelFontObject* font = qelFontOf(qelGet(line, 3));
        if (!text.isString() || !font)
            continue;
        font->select(dc);
        dc.setTextColor(platform::gfx::ColorRef(qelIntValue(qelGet(line, 4))));
        dc.setBkMode(platform::gfx::BkMode::Transparent);
        if (!dc.font())
            continue;
        std::string_view characters(qelCString(text));
        LineLayout layout = layOutLine(*dc.font(), characters);
        int x = qelIntValue(qelGet(line, 1));
        int y = qelIntValue(qelGet(line, 2));
        // A line centred across the picture (a button's label) that would come closer than the
        // margin to its sides is drawn a point smaller, until it fits or reaches the smallest size.
        qelValue smaller = qelGet(line, 3);
        for (int32_t points = qelFontSize(smaller) - 1;
             x == -1 && layout.width > width - 2 * centredMargin && points >= smallestCentredPoints; --points) {
            smaller = qelFontValue(qelFontName(smaller), points, qelFontStyle(smaller));
            qelFontOf(smaller)->select(dc);
            layout = layOutLine(*dc.font(), characters);
        }
        if (x == -1)
            x = (width - layout.width) / 2;
        if (y == -1)
            y = (height - dc.font()->metrics().height) / 2;
        for (size_t i = 0; i < characters.size(); ++i)
            platform::text::textOut(dc, x + layout.pens[i], y, characters.substr(i, 1));
    }
}

// The framework's 0x00BBGGRR colour as a surface pixel 0x00RRGGBB.
uint32_t surfacePixel(int32_t color)
{
    uint32_t c = uint32_t(color);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Fills the polygon (even-odd rule) sampling each pixel at its centre, so that two shapes that
// share an edge never both cover a pixel.
void fillPolygon(platform::gfx::Surface& surface, const std::vector<std::pair<int, int>>& points, uint32_t pixel)
{
    if (points.size() < 3)
        return;
    std::vector<double> crossings;
    for (int y = 0; y < surface.height(); ++y) {
        double cy = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            auto [x0, y0] = points[i];
            auto [x1, y1] = points[(i + 1) % points.size()];
            if ((y0 <= cy) == (y1 <= cy))
                continue;
            crossings.push_back(x0 + (cy - y0) * double(x1 - x0) / double(y1 - y0));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            for (int x = std::max(0, int(std::ceil(crossings[i] - 0.5))); x < surface.width(); ++x) {
                if (x + 0.5 > crossings[i + 1])
                    break;
                surface.setPixel(x, y, pixel);
            }
        }
    }
}

void fillEllipse(platform::gfx::Surface& surface, int left, int top, int width, int height, uint32_t pixel)
{
    if (width <= 0 || height <= 0)
        return;
    double rx = width / 2.0;
    double ry = height / 2.0;
    for (int y = std::max(0, top); y < std::min(surface.height(), top + height); ++y) {
        for (int x = std::max(0, left); x < std::min(surface.width(), left + width); ++x) {
            double dx = (x + 0.5 - left - rx) / rx;
            double dy = (y + 0.5 - top - ry) / ry;
            if (dx * dx + dy * dy <= 1.0)
                surface.setPixel(x, y, pixel);
        }
    }
}

// Why: a line is a border or a river, never a stroke as wide as a shape.
constexpr int widestLine = 16;

// A polyline `width` pixels wide: a square of that side stamped along each segment every half
// pixel, centred on the line (a 1-pixel line takes the pixel under each point).
void drawLine(platform::gfx::Surface& surface, const std::vector<std::pair<int, int>>& points, int width, uint32_t pixel)
{
    width = std::clamp(width, 1, widestLine);
    auto stamp = [&](double x, double y) {
        int left = int(std::floor(x - (width - 1) / 2.0));
        int top = int(std::floor(y - (width - 1) / 2.0));
        for (int row = std::max(0, top); row < std::min(surface.height(), top + width); ++row)
            for (int column = std::max(0, left); column < std::min(surface.width(), left + width); ++column)
                surface.setPixel(column, row, pixel);
    };
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        auto [x0, y0] = points[i];
        auto [x1, y1] = points[i + 1];
        // Why: points come from a hand-written file; a segment is walked at most across the picture.
        int steps = std::min(2 * std::max(std::abs(x1 - x0), std::abs(y1 - y0)), 2 * (surface.width() + surface.height()));
        for (int step = 0; step <= steps; ++step) {
            double t = steps == 0 ? 0.0 : double(step) / steps;
            stamp(x0 + (x1 - x0) * t + 0.5, y0 + (y1 - y0) * t + 0.5);
        }
    }
}

// "Shapes": (list "polygon" colour x y x y ...), (list "ellipse" colour x y w h) or
// (list "line" colour width x y x y ...), in order.
void drawShapes(platform::gfx::Surface& surface, const qelValue& shapes)
{
    qelListObject* list = qelListObjectOf(shapes);
    if (!list)
        return;
    for (int32_t i = 0; i < list->count; ++i) {
        qelValue shape = list->elementAt(i);
        int32_t count = qelCount(shape);
        if (count < 2 || !qelGet(shape, 0).isString())
            continue;
        std::string kind = qelCString(qelGet(shape, 0));
        uint32_t pixel = surfacePixel(qelIntValue(qelGet(shape, 1)));
        if (kind == "ellipse" && count >= 6) {
            fillEllipse(surface, qelIntValue(qelGet(shape, 2)), qelIntValue(qelGet(shape, 3)),
                qelIntValue(qelGet(shape, 4)), qelIntValue(qelGet(shape, 5)), pixel);
        } else if (kind == "polygon") {
            std::vector<std::pair<int, int>> points;
            for (int32_t k = 2; k + 1 < count; k += 2)
                points.emplace_back(qelIntValue(qelGet(shape, k)), qelIntValue(qelGet(shape, k + 1)));
            fillPolygon(surface, points, pixel);
        } else if (kind == "line" && count >= 7) {
            std::vector<std::pair<int, int>> points;
            for (int32_t k = 3; k + 1 < count; k += 2)
                points.emplace_back(qelIntValue(qelGet(shape, k)), qelIntValue(qelGet(shape, k + 1)));
            drawLine(surface, points, qelIntValue(qelGet(shape, 2)), pixel);
        }
    }
}

} // namespace

bool drawPicture(const qelValue& description, platform::gfx::Surface& surface, std::string& error)
{
    if (!qelTableOf(description)) {
        error = "the description is not a table";
        return false;
    }
    int width = intEntry(description, "Width", 0);
    int height = intEntry(description, "Height", 0);
    // Why: the size comes from a hand-written file; the surface refuses what it cannot hold.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        error = "Width and Height must be between 1 and 4096";
        return false;
    }
    surface = platform::gfx::Surface(width, height);
    platform::gfx::MemoryDc dc(surface);
    fill(dc, Rect::fromSize(0, 0, width, height), intEntry(description, "Color", 0xFFFFFF));

    qelValue border = qelTableOf(description)->get("Border");
    if (border.type() == QEL_INT_TYPE) {
        int b = intEntry(description, "BorderWidth", 1);
        fill(dc, Rect::fromSize(0, 0, width, b), border.payload());
        fill(dc, Rect::fromSize(0, height - b, width, b), border.payload());
        fill(dc, Rect::fromSize(0, 0, b, height), border.payload());
        fill(dc, Rect::fromSize(width - b, 0, b, height), border.payload());
    }

    if (qelListObject* boxes = qelListObjectOf(qelTableOf(description)->get("Boxes"))) {
        for (int32_t i = 0; i < boxes->count; ++i) {
            qelValue box = boxes->elementAt(i);
            if (qelCount(box) < 5)
                continue;
            fill(dc,
                Rect::fromSize(qelIntValue(qelGet(box, 0)), qelIntValue(qelGet(box, 1)), qelIntValue(qelGet(box, 2)),
                    qelIntValue(qelGet(box, 3))),
                qelIntValue(qelGet(box, 4)));
        }
    }
    drawShapes(surface, qelTableOf(description)->get("Shapes"));
    drawTexts(dc, qelTableOf(description)->get("Texts"), width, height);
    return true;
}

platform::gfx::Dib indexedDib(const platform::gfx::Surface& surface)
{
    std::vector<uint32_t> colors;
    std::vector<uint8_t> indexes(size_t(surface.width()) * size_t(surface.height()));
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            uint32_t pixel = surface.pixel(x, y) & 0xFFFFFF;
            auto found = std::find(colors.begin(), colors.end(), pixel);
            if (found == colors.end()) {
                // Why: one byte per pixel addresses 256 colours.
                if (colors.size() == 256)
                    return {};
                colors.push_back(pixel);
                found = colors.end() - 1;
            }
            indexes[size_t(y) * size_t(surface.width()) + size_t(x)] = uint8_t(found - colors.begin());
        }
    }
    platform::gfx::Dib dib = platform::gfx::Dib::create(surface.width(), surface.height(), 8, int(colors.size()));
    for (size_t i = 0; i < colors.size(); ++i) {
        dib.colors[i].red = uint8_t(colors[i] >> 16);
        dib.colors[i].green = uint8_t(colors[i] >> 8);
        dib.colors[i].blue = uint8_t(colors[i]);
    }
    for (int y = 0; y < surface.height(); ++y)
        std::copy_n(&indexes[size_t(y) * size_t(surface.width())], surface.width(), dib.row(y));
    return dib;
}

bool writeBitmapFile(const platform::gfx::Surface& surface, const std::string& path, std::string& error)
{
    platform::gfx::Dib dib = indexedDib(surface);
    if (!dib.isValid())
        dib = platform::gfx::dibFromSurface(surface);
    std::vector<uint8_t> bytes = platform::gfx::encodeBmp(dib);
    if (bytes.empty()) {
        error = path + ": the picture cannot be encoded";
        return false;
    }
    return writeBytes(path, bytes, error);
}

bool writePictureFile(const std::string& description, const std::string& path, std::string& error)
{
    qelValue value = qelDecodeText(qelStringValueN(description.data(), int32_t(description.size())));
    platform::gfx::Surface surface;
    if (!drawPicture(value, surface, error)) {
        error = path + ": " + error;
        return false;
    }
    return writeBitmapFile(surface, path, error);
}

void drawTo(const std::string& description, const std::string& path)
{
    std::string error;
    if (!writePictureFile(description, path, error))
        throw Failure { error };
}

void convertPngFolder(const std::string& folder, const std::string& outFolder)
{
    std::vector<std::filesystem::path> sources;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".png")
            sources.push_back(entry.path());
    // Why: an empty or mistyped folder would leave every picture it should hold off the disk.
    if (error || sources.empty())
        throw Failure { folder + ": no PNG pictures" };
    std::sort(sources.begin(), sources.end());
    for (const std::filesystem::path& source : sources) {
        std::optional<platform::gfx::Surface> surface = platform::gfx::readPng(source.string());
        if (!surface)
            throw Failure { source.string() + ": not a PNG picture" };
        std::string written;
        if (!writeBitmapFile(*surface, outFolder + "/" + source.stem().string() + ".bmp", written))
            throw Failure { written };
    }
}

namespace {

// Each side of an icon's pixel is drawn this many times over: the pixel's colour is the mean of
// its covered samples and its opacity their share, so edges come out smooth at every size.
constexpr int iconSamples = 8;

// The list of shapes or boxes with every coordinate multiplied by `scale` (a shape's first two
// items are its kind and colour, a box's last is its colour).
qelValue scaledItems(const qelValue& items, int32_t scale, bool shapes)
{
    qelValue scaled = qelMakeList(8, 100, QEL_GENERAL_LIST);
    qelListObject* list = qelListObjectOf(items);
    for (int32_t i = 0; list && i < list->count; ++i) {
        qelValue item = list->elementAt(i);
        int32_t count = qelCount(item);
        qelValue copy = qelMakeList(count, 100, QEL_GENERAL_LIST);
        for (int32_t k = 0; k < count; ++k) {
            qelValue part = qelGet(item, k);
            bool coordinate = shapes ? k >= 2 : k < count - 1;
            qelListObjectOf(copy)->append(coordinate ? qelMakeInt(qelIntValue(part) * scale) : part);
        }
        qelListObjectOf(scaled)->append(copy);
    }
    return scaled;
}

} // namespace

bool drawIcon(const qelValue& description, int size, platform::gfx::Surface& colors, std::vector<uint8_t>& alpha,
    std::string& error)
{
    qelTableObject* fields = qelTableOf(description);
    if (!fields) {
        error = "the description is not a table";
        return false;
    }
    int width = intEntry(description, "Width", 0);
    int height = intEntry(description, "Height", 0);
    // Why: shapes are drawn at whole multiples of their own size, so that they keep their
    // proportions exactly.
    if (width <= 0 || width != height || size <= 0 || size > 256 || (size * iconSamples) % width != 0) {
        error = "an icon must be square, and each size a whole multiple of its side divided by "
            + std::to_string(iconSamples) + ", at most 256";
        return false;
    }
    int32_t scale = size * iconSamples / width;
    qelValue large = qelTable(8, 100, 75);
    qelTableObject* big = qelTableOf(large);
    big->put("Width", size * iconSamples);
    big->put("Height", size * iconSamples);
    big->put("Color", fields->get("Color"));
    big->put("Boxes", scaledItems(fields->get("Boxes"), scale, false));
    big->put("Shapes", scaledItems(fields->get("Shapes"), scale, true));
    platform::gfx::Surface drawn;
    if (!drawPicture(large, drawn, error))
        return false;

    uint32_t seeThrough = surfacePixel(intEntry(description, "Transparent", 0xFF00FF));
    colors = platform::gfx::Surface(size, size);
    alpha.assign(size_t(size) * size_t(size), 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            uint32_t red = 0, green = 0, blue = 0, covered = 0;
            for (int sy = 0; sy < iconSamples; ++sy) {
                const uint32_t* row = drawn.row(y * iconSamples + sy);
                for (int sx = 0; sx < iconSamples; ++sx) {
                    uint32_t pixel = row[x * iconSamples + sx] & 0xFFFFFF;
                    if (pixel == seeThrough)
                        continue;
                    red += (pixel >> 16) & 0xFF;
                    green += (pixel >> 8) & 0xFF;
                    blue += pixel & 0xFF;
                    ++covered;
                }
            }
            if (!covered) {
                colors.setPixel(x, y, 0);
                continue;
            }
            colors.setPixel(x, y,
                ((red + covered / 2) / covered) << 16 | ((green + covered / 2) / covered) << 8
                    | ((blue + covered / 2) / covered));
            constexpr uint32_t samples = iconSamples * iconSamples;
            alpha[size_t(y) * size_t(size) + size_t(x)] = uint8_t((covered * 255 + samples / 2) / samples);
        }
    }
    return true;
}
