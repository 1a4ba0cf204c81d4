#include "framework/richtext/TextMeasurer.h"

#include "framework/display/Font.h"

#include <algorithm>
#include <bitset>
#include <map>
#include <string>
#include <tuple>

qelFontMeasurer::qelFontMeasurer(int32_t dotsPerInch)
    : m_dotsPerInch(dotsPerInch)
{
}

// What the measurer needs of a platform font: its metrics and the advances of its characters.
// An advance is taken when a text first measures the character: the font renders the glyph for
// it, and a text uses far fewer than the 256 characters (rendering them all is most of the time
// a page's first layout takes).
struct qelMeasuredFont {
    std::shared_ptr<const platform::gfx::Font> font;
    qelFontMeasures measures;
    std::array<int32_t, 256> advances {};
    std::bitset<256> known;
    int32_t overhang = 0;

    int32_t advance(uint8_t c)
    {
        if (!known[c]) {
            advances[c] = font->glyph(c).advance;
            known[c] = true;
        }
        return advances[c];
    }
};

namespace {

using Measured = std::shared_ptr<qelMeasuredFont>;

// Every text is parsed into font values of its own, so the same fonts come back on every layout:
// they are measured once per description and resolution, and kept (a few dozen at most).
// Why a cache here beside the font provider's (which keeps the fonts it made, each with its
// glyphs): the layout selects a font at every run of text and measures every character, and
// asking the provider each time (its list of recent fonts) and each glyph for its advance made
// the pages with the most text 2 to 5 ms slower in almanac_bench (entry page, map page, agenda
// day, database).
std::map<std::tuple<std::string, int, int, int, bool, bool>, Measured>& measuredFonts()
{
    static std::map<std::tuple<std::string, int, int, int, bool, bool>, Measured> fonts;
    return fonts;
}

constexpr size_t mostMeasuredFonts = 256;

// The provider the fonts were made by: another one (a test's) empties the cache.
std::weak_ptr<platform::text::FontProvider>& measuredProvider()
{
    static std::weak_ptr<platform::text::FontProvider> provider;
    return provider;
}

} // namespace

qelFontMeasures qelFontMeasurer::selectFont(const qelValue& font)
{
    qelFontObject* object = qelFontOf(font);
    if (!object)
        object = qelFontOf(qelDefaultFont());
    platform::text::FontSpec request = qelFontSpec(*object, m_dotsPerInch);
    auto key = std::make_tuple(
        request.face, request.height, request.weight, m_dotsPerInch, request.italic, request.underline);
    auto& fonts = measuredFonts();
    std::shared_ptr<platform::text::FontProvider> provider = qelSharedFontProvider();
    if (measuredProvider().lock() != provider || fonts.size() >= mostMeasuredFonts) {
        fonts.clear();
        measuredProvider() = provider;
    }
    auto found = fonts.find(key);
    if (found == fonts.end()) {
        auto m = std::make_shared<qelMeasuredFont>();
        m->font = object->create(m_dotsPerInch);
        if (m->font) {
            const platform::gfx::TextMetrics& metrics = m->font->metrics();
            m->measures.ascent = metrics.ascent;
            m->measures.descent = metrics.descent;
            m->measures.maxCharWidth = metrics.maxCharWidth;
            m->measures.externalLeading = metrics.externalLeading;
            m->overhang = metrics.overhang;
        }
        found = fonts.emplace(key, std::move(m)).first;
    }
    // Shared: a measurer keeps its font when the cache lets it go.
    m_measured = found->second;
    return m_measured->measures;
}

int32_t qelFontMeasurer::width(const char* text, int32_t length)
{
    if (!m_measured || !m_measured->font)
        return 0;
    // A line's extent is the sum of its characters' advances (no kerning) plus the overhang.
    int64_t sum = m_measured->overhang;
    for (int32_t i = 0; i < length; ++i)
        sum += m_measured->advance(uint8_t(text[i]));
    return int32_t(std::clamp<int64_t>(sum, 0, 0x7FFFFFFF));
}
