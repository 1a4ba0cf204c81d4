#include "framework/richtext/TextMeasurer.h"

#include "framework/display/Font.h"

#include <algorithm>

qelFontMeasurer::qelFontMeasurer(int32_t dotsPerInch)
    : m_dotsPerInch(dotsPerInch)
{
}

qelFontMeasures qelFontMeasurer::selectFont(const qelValue& font)
{
    qelFontObject* object = qelFontOf(font);
    if (!object)
        object = qelFontOf(qelDefaultFont());
    // The font provider keeps the fonts it made, each with the glyphs it rendered: the same font
    // asked for again is the one measured before.
    m_font = object->create(m_dotsPerInch);
    qelFontMeasures measures;
    m_overhang = 0;
    if (m_font) {
        const platform::gfx::TextMetrics& metrics = m_font->metrics();
        measures.ascent = metrics.ascent;
        measures.descent = metrics.descent;
        measures.maxCharWidth = metrics.maxCharWidth;
        measures.externalLeading = metrics.externalLeading;
        m_overhang = metrics.overhang;
    }
    return measures;
}

int32_t qelFontMeasurer::width(const char* text, int32_t length)
{
    if (!m_font)
        return 0;
    // A line's extent is the sum of its characters' advances (no kerning) plus the overhang.
    int64_t sum = m_overhang;
    for (int32_t i = 0; i < length; ++i)
        sum += m_font->glyph(uint8_t(text[i])).advance;
    return int32_t(std::clamp<int64_t>(sum, 0, 0x7FFFFFFF));
}
