// One country, one name and the same facts on every screen: the sources of the atlas
// (content/almanac/data/atlas.tbl, its maps' and flags' media rows in midias-atlas.tbl) and of
// the country database (data/paises.tbl), read side by side country by country: the atlas page
// is titled by the database's name, and names the same capitals, population, area, continent and
// further data; its media rows and regional maps carry that name too.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace almanacCountriesTest {

namespace {

namespace fs = std::filesystem;

fs::path dataFolder()
{
    return fs::path(QEL_CONTENT_ROOT) / "almanac" / "data";
}

std::vector<std::string> lines(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << file;
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

std::string trimmed(std::string text)
{
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The text of the quoted field KEY on the line (its escapes as the source writes them), or "".
std::string field(const std::string& line, const std::string& key)
{
    const std::string opening = "(\"" + key + "\" \"";
    size_t at = line.find(opening);
    if (at == std::string::npos)
        return std::string();
    size_t from = at + opening.size();
    size_t end = from;
    while (end < line.size() && line[end] != '"')
        end += line[end] == '\\' ? 2 : 1;
    return line.substr(from, end - from);
}

// A figure of the database's record: its digits as the source writes them, or "".
std::string figure(const std::string& line, const std::string& key)
{
    std::smatch match;
    if (std::regex_search(line, match, std::regex("\\(\"" + key + "\" (-?[0-9.]+)\\)")))
        return match[1].str();
    return std::string();
}

// The names a capital line gives: its parts at ";" and " e ", each without a remark in brackets
// ("La Paz (governo) e Sucre (constitucional)": La Paz, Sucre). A remark says what a capital is
// and names no other place: one with a capital letter in it is kept as a name, so that it differs.
std::set<std::string> capitalNames(const std::string& text)
{
    const std::regex remark(" *\\(([^)]*)\\)");
    for (std::sregex_iterator r(text.begin(), text.end(), remark), end; r != end; ++r) {
        if (std::regex_search((*r)[1].str(), std::regex("[A-Z]")))
            return { text };
    }
    std::string plain = std::regex_replace(text, std::regex(" *\\([^)]*\\)"), "");
    plain = std::regex_replace(plain, std::regex(" e "), ";");
    std::set<std::string> names;
    std::istringstream in(plain);
    for (std::string part; std::getline(in, part, ';');)
        names.insert(trimmed(part));
    return names;
}

// A page's lines ("{\\b Name}\\par Capital: ...") by their labels; the title under "".
std::map<std::string, std::string> pageLines(const std::string& text)
{
    std::map<std::string, std::string> out;
    const std::string separator = "\\\\par ";
    size_t from = 0;
    while (true) {
        size_t end = text.find(separator, from);
        std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
        size_t colon = line.find(": ");
        if (line.rfind("{\\\\b ", 0) == 0)
            out[""] = line.substr(5, line.size() - 6);
        else if (colon != std::string::npos)
            out[line.substr(0, colon)] = line.substr(colon + 2);
        if (end == std::string::npos)
            break;
        from = end + separator.size();
    }
    return out;
}

// A figure the atlas prints ("17.075.400", "0,44") as the number it is.
double printedFigure(std::string text)
{
    std::string digits;
    for (char c : text.substr(0, text.find(' ')))
        digits += c == '.' ? std::string() : c == ',' ? std::string(".") : std::string(1, c);
    return std::strtod(digits.c_str(), nullptr);
}

struct AtlasPage {
    std::string name;
    std::string map;
    std::map<std::string, std::string> text;
    std::map<std::string, std::string> more;
};

} // namespace

TEST(AlmanacCountries, TheAtlasAndTheDatabaseGiveEachCountryOneNameAndTheSameFacts)
{
    // The atlas's pages by their map file.
    std::map<std::string, AtlasPage> pages;
    std::vector<std::string> atlas = lines(dataFolder() / "atlas.tbl");
    for (size_t i = 0; i + 2 < atlas.size(); ++i) {
        if (atlas[i].find("(table (\"Nome\"") == std::string::npos)
            continue;
        AtlasPage page { field(atlas[i], "Nome"), field(atlas[i], "Mapa"), pageLines(field(atlas[i + 1], "Texto")),
            pageLines(field(atlas[i + 2], "Mais")) };
        pages[page.map] = page;
    }
    // The media rows' names by their files.
    std::map<std::string, std::string> mediaNames;
    for (const std::string& line : lines(dataFolder() / "midias-atlas.tbl")) {
        if (line.find("(table (\"Nome\"") != std::string::npos)
            mediaNames[field(line, "Arquivo")] = field(line, "Nome");
    }

    int countries = 0;
    const std::pair<const char*, const char*> moreFields[] = { { "Regi\xC3\xA3o", "Regi\xC3\xA3o" },
        { "Dom\xC3\xADnio", "Dom\xC3\xADnio na Internet" }, { "Sem sa\xC3\xAD" "da para o mar", "Sem sa\xC3\xAD" "da para o mar" },
        { "Blocos econ\xC3\xB4micos", "Blocos econ\xC3\xB4micos" } };
    for (const std::string& line : lines(dataFolder() / "paises.tbl")) {
        if (line.find("(table (\"Nome\"") == std::string::npos)
            continue;
        ++countries;
        const std::string name = field(line, "Nome");
        const std::string code = field(line, "Sigla");
        SCOPED_TRACE(name);
        std::string lower = code;
        for (char& c : lower)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        const std::string map = code == "BR" ? "mapbras.bmp" : "m_" + lower + ".bmp";
        ASSERT_TRUE(pages.count(map)) << "no atlas page";
        const AtlasPage& page = pages[map];

        // One name: the page's, its title's, its further data's and its media rows'.
        EXPECT_EQ(page.name, name);
        EXPECT_EQ(page.text.at(""), name);
        EXPECT_EQ(page.more.count("") ? page.more.at("") : std::string(), name + ": outros dados");
        for (const char* kind : { "m_", "b_" }) {
            std::string file = kind + lower + ".bmp";
            if (mediaNames.count(file)) {
                EXPECT_EQ(mediaNames[file], name + (kind == std::string("m_") ? ", mapa" : ", bandeira"));
            }
        }
        // A country's regional maps are named after it.
        for (const auto& [file, regional] : pages) {
            if (file.rfind("m_" + lower + "_", 0) == 0) {
                EXPECT_EQ(regional.name.rfind(name + ", ", 0), 0u) << regional.name;
            }
        }

        // The same capitals, name by name, whatever the page adds to say what each is.
        ASSERT_TRUE(page.text.count("Capital")) << "no capital on the page";
        std::set<std::string> databaseCapitals;
        std::istringstream capitals(field(line, "Capital"));
        for (std::string part; std::getline(capitals, part, ';');)
            databaseCapitals.insert(trimmed(part));
        EXPECT_EQ(capitalNames(page.text.at("Capital")), databaseCapitals) << page.text.at("Capital");

        // The same figures and continent.
        EXPECT_EQ(printedFigure(page.text.at("Popula\xC3\xA7\xC3\xA3o")),
            std::strtod(figure(line, "Popula\xC3\xA7\xC3\xA3o").c_str(), nullptr));
        double area = std::strtod(figure(line, "\xC3\x81rea").c_str(), nullptr);
        EXPECT_EQ(printedFigure(page.text.at("\xC3\x81rea")), area < 1 ? area : std::floor(area));
        EXPECT_EQ(page.text.at("Continente"), field(line, "Continente"));

        // The same further data, where the database has it and only there.
        for (const auto& [key, label] : moreFields) {
            std::string value = field(line, key);
            if (value.empty()) {
                EXPECT_EQ(page.more.count(label), 0u) << label;
            } else {
                EXPECT_EQ(page.more.count(label) ? page.more.at(label) : std::string(), value) << label;
            }
        }
        std::string calling = field(line, "DDI");
        EXPECT_EQ(page.more.count("C\xC3\xB3" "digo telef\xC3\xB4nico internacional")
                ? page.more.at("C\xC3\xB3" "digo telef\xC3\xB4nico internacional")
                : std::string(),
            calling.empty() ? std::string() : "+" + calling);
    }
    EXPECT_EQ(countries, 191);
}

} // namespace almanacCountriesTest
