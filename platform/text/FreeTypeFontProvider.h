#pragma once

// Fonts from the system's font files through fontconfig and FreeType, rendered monochrome.
// Face names go through a fixed substitution table first (the faces the program's content
// names, mapped to metric-compatible free faces); other names go to fontconfig as they are.

#include "platform/text/FontProvider.h"

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace platform::text {

struct ResolvedFace {
    std::string family; // the family fontconfig chose, UTF-8
    std::string path;
    int index = 0;
    bool bold = false; // the file itself is bold (else boldness is synthesised)
    bool italic = false; // the file itself is italic or oblique
};

class FreeTypeFontProvider final : public FontProvider {
public:
    FreeTypeFontProvider();
    ~FreeTypeFontProvider() override;
    FreeTypeFontProvider(const FreeTypeFontProvider&) = delete;
    FreeTypeFontProvider& operator=(const FreeTypeFontProvider&) = delete;

    // The family a face name is looked up as: the substitute from the table, or the name.
    static std::string substituteFamily(std::string_view face);
    // The file fontconfig matches for the face, bold at a weight of 600 or more. A match is
    // asked once per family and style: screens make their fonts at every visit.
    ResolvedFace resolveFace(std::string_view face, int weight, bool italic) const;

    // A font asked for again (screens make their fonts at every visit) is the one made before,
    // with the glyphs it has rendered: the last `keptFonts` fonts made are kept.
    std::shared_ptr<const gfx::Font> createFont(const FontSpec& request) override;

    // Why 32: a screen uses a few faces and sizes, and 32 covers the screens a person moves
    // between; a font holds its face and at most 256 small monochrome glyphs.
    static constexpr size_t keptFonts = 32;

    // The FreeType library, shared by the provider and every font it made.
    struct Library;

private:
    ResolvedFace matchFace(const std::string& family, bool bold, bool italic) const;

    std::shared_ptr<Library> m_library;
    // The matches made, by family and style. Why 256 at most (the map starts again past it): the
    // content names a handful of families, each in four styles; a text naming hundreds of faces
    // must not grow it without end.
    static constexpr size_t maxMatched = 256;
    mutable std::map<std::tuple<std::string, bool, bool>, ResolvedFace> m_matched;
    // The fonts made, most recently asked for first.
    struct KeptFont {
        std::tuple<std::string, int, int, bool, bool, bool> key;
        std::shared_ptr<const gfx::Font> font;
    };
    std::vector<KeptFont> m_fonts;
};

} // namespace platform::text
