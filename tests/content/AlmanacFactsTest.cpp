// The almanac's facts as an editor of 1998 would print them: the texts state what was known and
// published that year (no hindsight, no later law or finding), every figure's year label is 1998
// or before, and a reader's screens name the sources of the data in words, never the software
// packages they were converted from (those stay in content/SOURCES.md).

#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/runtime/TextEncoding.h"

#include "tests/content/EachString.h"
#include "tools/common/SourcesTable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path mediaFolder()
{
    return fs::path(QEL_DISK_ROOT) / "disk" / "Media";
}

fs::path almanacSources()
{
    return fs::path(QEL_CONTENT_ROOT) / "almanac";
}

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A content source as a reader meets it: its lines but the comments, in cp1252.
std::string readerLines(const fs::path& path)
{
    std::istringstream in(fileText(path));
    std::string kept;
    for (std::string line; std::getline(in, line);) {
        size_t first = line.find_first_not_of(" \t");
        if (first != std::string::npos && line[first] != ';')
            kept += line + "\n";
    }
    return qelFromUtf8(kept);
}

// The table of data sets in SOURCES.md: its rows' cells, without the backticks.
std::vector<std::vector<std::string>> dataSets()
{
    std::istringstream in(fileText(fs::path(QEL_CONTENT_ROOT) / "SOURCES.md"));
    std::vector<std::vector<std::string>> rows;
    for (SourcesRow& row : readSourcesTable(in))
        rows.push_back(std::move(row.cells));
    return rows;
}

// What a reader sees, by where it comes from: the sources of the screens and of the pictures
// drawn from descriptions, the help page (by their paths under content/almanac), and the disk's
// texts (by their file names in Media).
std::vector<std::pair<std::string, std::string>> readersTexts()
{
    std::vector<std::pair<std::string, std::string>> texts;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(almanacSources())) {
        std::string extension = entry.path().extension().string();
        if (extension == ".tbl" || extension == ".frm" || extension == ".html")
            texts.emplace_back(fs::relative(entry.path(), almanacSources()).string(), readerLines(entry.path()));
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(mediaFolder())) {
        std::string extension = entry.path().extension().string();
        for (char& c : extension)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (extension == ".dat" || extension == ".etn" || extension == ".dtt")
            texts.emplace_back(entry.path().filename().string(), fileText(entry.path()));
    }
    return texts;
}

} // namespace

TEST(AlmanacFacts, TheTextsPrintWhatWasKnownIn1998)
{
    // Each fault a reader of 1998 would catch, by the disk file (or the pictures' source) the
    // text reaches the screen from: what must not come back, and what stands in its place. In
    // cp1252.
    struct Fact {
        fs::path file;
        const char* wrong;
        const char* right;
    };
    const Fact facts[] = {
        // The Pico da Bandeira is the third highest peak, after the 31 de Março.
        { almanacSources() / "pictures-atlas-infos.tbl", "o segundo, o Pico da Bandeira", "31 de Mar\xE7o (AM), com" },
        // Nine South American countries and France, by French Guiana.
        { mediaFolder() / "DBCurio.dat", "todos os da Am\xE9rica do Sul, menos o Chile e o Equador.",
            "e a Fran\xE7" "a, pela Guiana Francesa" },
        // Ceará's four neighbours.
        { mediaFolder() / "Verbetes.DAT", "Piau\xED}!\\{jump:VerbeteForm;piau\xED\\} e o {\\uldb Rio Grande do Norte}",
            "{\\uldb Para\xED" "ba}!\\{jump:VerbeteForm;para\xED" "ba\\} e {\\uldb Pernambuco}" },
        // The historic centre of Goiás was protected by the IPHAN; UNESCO listed it in 2001.
        { mediaFolder() / "Verbetes.DAT", "centro hist\xF3rico \xE9 Patrim\xF4nio Mundial", "tombado pelo IPHAN" },
        { mediaFolder() / "Verbetes.DAT", "de onde em diante", "da\xED em diante o rio se chama" },
        // Avocado: native to Mexico, which the atlas puts in North America, and Central America.
        { mediaFolder() / "Verbetes.DAT", "nativa da {\\uldb Am\xE9rica Central}", "nativa do {\\uldb M\xE9xico}" },
        // Maize in Mexico as the references of 1998 dated it.
        { mediaFolder() / "TimeLine.dat", "c. 7000 a.C.", "c. 5000 a.C." },
        // The day of the children's book is a law of 2002.
        { mediaFolder() / "Agenda.dat", "Dia Nacional do Livro Infantil", "Monteiro Lobato" },
        // The reviews tell what the press of their year covered, not what mattered later.
        { mediaFolder() / "Retro.DAT", "Harry Potter", "Guggenheim" },
        { mediaFolder() / "Retro98.DAT", "Google", "Fundo Monet\xE1rio Internacional" },
        // The Kyoto Protocol was adopted in December 1997 and opened for signature in March 1998.
        { mediaFolder() / "Retro.DAT", "Assinado o Protocolo de Kyoto", "Aprovado o Protocolo de Kyoto" },
        // Macedonia's currency has been the denar since 1992.
        { mediaFolder() / "Atlas.DAT", "Dinar maced\xF4nio", "Denar maced\xF4nio (MKD)" },
        // The Andean Pact is the Andean Community since June 1997, in the database and the atlas.
        { mediaFolder() / "DBPaises.dat", "Pacto Andino", "ALADI; Comunidade Andina" },
        { mediaFolder() / "Atlas.DAT", "Pacto Andino", "Blocos econ\xF4micos: ALADI; Comunidade Andina" },
        // France's population and area on one base: metropolitan France.
        { mediaFolder() / "Atlas.DAT", "60.186.284", "Popula\xE7\xE3o: 58.500.000 (1998, aproximada)\\par \xC1rea: 551.500 km\xB2" },
        // The capitals as the references of 1998 qualified them (in the words the page's box has
        // room for): Bolivia's two; Israel's, where most embassies were not, said beside it.
        { mediaFolder() / "Atlas.DAT", "Capital: La Paz\\par", "Capital: La Paz (governo) e Sucre (constitucional)" },
        { mediaFolder() / "Atlas.DAT", "Capital: Jerusal\xE9m (", "Sede da maioria das embaixadas: Tel Aviv" },
        // The Amazon forest spreads over eight countries and French Guiana.
        { mediaFolder() / "DBCurio.dat", "em nove pa\xEDses", "em oito pa\xEDses da Am\xE9rica do Sul e na Guiana Francesa" },
        // Brasília was built in a little over three years, as the curiosity's text says.
        { mediaFolder() / "DBCurio.dat", "Uma capital em mil dias", "Uma capital em tr\xEAs anos" },
        // The Federal District has no municipalities: the IBGE counts Brasília as one.
        { almanacSources() / "pictures-bdados.tbl", "Munic\xEDpios: 1998.\"", "o conta como um s\xF3: Bras\xEDlia." },
    };
    for (const Fact& fact : facts) {
        SCOPED_TRACE(fact.file.filename().string());
        std::string text = fact.file.extension() == ".tbl" ? readerLines(fact.file) : fileText(fact.file);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.find(fact.wrong), std::string::npos) << fact.wrong;
        EXPECT_NE(text.find(fact.right), std::string::npos) << fact.right;
    }
}

TEST(AlmanacFacts, NoFigureIsLabelledWithAYearAfter1998)
{
    // A year in brackets beside a figure, or a census or count named by its year: on the atlas's
    // pages, the database's notes and sources, the infographics and the credits, none is later
    // than the almanac's.
    const std::regex label("(\\(|Censo |Contagem de |estimativa de )((19|20)[0-9][0-9])");
    const fs::path files[] = { mediaFolder() / "Atlas.DAT", almanacSources() / "pictures-atlas-infos.tbl",
        almanacSources() / "pictures-bdados.tbl", almanacSources() / "pictures-infographics.tbl",
        almanacSources() / "intro.tbl" };
    for (const fs::path& file : files) {
        std::string text = file.extension() == ".tbl" ? readerLines(file) : fileText(file);
        ASSERT_FALSE(text.empty()) << file;
        int labels = 0;
        for (std::sregex_iterator at(text.begin(), text.end(), label), end; at != end; ++at, ++labels)
            EXPECT_LE(std::stoi((*at)[2].str()), 1998) << file.filename().string() << ": " << at->str();
        if (file.filename() != "intro.tbl") {
            EXPECT_GT(labels, 0) << file.filename().string();
        }
    }
}

TEST(AlmanacFacts, NoPackageNameOrVersionReachesAReadersScreen)
{
    // The packages of SOURCES.md's table by name ("npm world-atlas (countries-110m.json...)")
    // and version, and the two tools the build runs.
    std::set<std::string> names = { "espeak", "fonts-liberation", "npm " };
    std::vector<std::string> credits;
    const std::vector<std::vector<std::string>> rows = dataSets();
    ASSERT_FALSE(rows.empty());
    for (const std::vector<std::string>& row : rows) {
        ASSERT_GE(row.size(), 6u);
        std::string package = row[1].substr(0, row[1].find(" ("));
        names.insert(package.substr(package.rfind(' ') + 1));
        names.insert(row[2]);
        credits.push_back(qelFromUtf8(row[5]));
    }
    EXPECT_TRUE(names.count("world-atlas") && names.count("2.0.2"));

    // What a reader sees, and the credit lines the credits screen shows.
    std::vector<std::pair<std::string, std::string>> texts = readersTexts();
    for (const std::string& credit : credits)
        texts.emplace_back("credits: " + credit.substr(0, 40), credit);
    for (const auto& [where, text] : texts) {
        for (const std::string& name : names)
            EXPECT_EQ(text.find(name), std::string::npos) << where << " names \"" << name << "\"";
    }
}

TEST(AlmanacFacts, TheMapsDataSetIsNamedOnlyByTheCreditsAndTheAboutBox)
{
    // The countries' outlines come from a data set published after 1998: the credits (SOURCES.md's
    // credit lines) and the about box name it, no map, caption or page of the almanac does.
    const std::string dataSet = "Natural Earth";
    for (auto [where, text] : readersTexts()) {
        if (where == "pictures.tbl") {
            // The about box's picture, up to the next picture of the table.
            size_t about = text.find("(\"sobre.bmp\"");
            ASSERT_NE(about, std::string::npos);
            size_t next = text.find("\n  (\"", about);
            EXPECT_NE(text.substr(about, next - about).find(dataSet), std::string::npos) << "the about box";
            text.erase(about, next - about);
        }
        EXPECT_EQ(text.find(dataSet), std::string::npos) << where;
    }
}

TEST(AlmanacFacts, AStatesEntryNamesAllItsNeighbours)
{
    // The states that share a border with each (cp1252), for the entries that say "Faz divisa
    // com": the links of that sentence are all of them.
    const std::map<std::string, std::set<std::string>> neighbours = {
        { "Acre", { "Amazonas", "Rond\xF4nia" } },
        { "Cear\xE1", { "Piau\xED", "Rio Grande do Norte", "Para\xED" "ba", "Pernambuco" } },
        { "Rio Grande do Norte", { "Cear\xE1", "Para\xED" "ba" } },
        { "Para\xED" "ba", { "Rio Grande do Norte", "Cear\xE1", "Pernambuco" } },
        { "Sergipe", { "Alagoas", "Bahia" } },
        { "Alagoas", { "Pernambuco", "Sergipe", "Bahia" } },
        { "Esp\xEDrito Santo", { "Bahia", "Minas Gerais", "Rio de Janeiro" } },
        { "Rio de Janeiro", { "Esp\xEDrito Santo", "Minas Gerais", "S\xE3o Paulo" } },
        { "Santa Catarina", { "Paran\xE1", "Rio Grande do Sul" } },
        { "Rio Grande do Sul", { "Santa Catarina" } },
        { "Distrito Federal", { "Goi\xE1s", "Minas Gerais" } },
        { "Amap\xE1", { "Par\xE1" } },
        { "Roraima", { "Amazonas", "Par\xE1" } },
        { "Rond\xF4nia", { "Acre", "Amazonas", "Mato Grosso" } },
    };
    const std::regex entry("^\\{\\\\b ([^}]*)\\}");
    const std::regex sentence("Faz divisa com ([^.]*)\\.");
    const std::regex link("\\{\\\\uldb ([^}]*)\\}");
    qelValue archive = qelOpenArchive(qelStringValue((mediaFolder() / "Verbetes.DAT").c_str()), 0);
    ASSERT_GT(qelCount(archive), 0);
    int checked = 0;
    for (int32_t r = 0; r < qelCount(archive); ++r) {
        eachString(qelGet(archive, r), [&](const std::string& text) {
            std::smatch name, borders;
            if (!std::regex_search(text, name, entry) || !std::regex_search(text, borders, sentence))
                return;
            std::string state = name[1].str();
            // "Amazonas, estado" is the state of Amazonas.
            state = state.substr(0, state.find(','));
            auto known = neighbours.find(state);
            ASSERT_NE(known, neighbours.end()) << state << ": give its neighbours here";
            std::set<std::string> named;
            std::string list = borders[1].str();
            for (std::sregex_iterator at(list.begin(), list.end(), link), end; at != end; ++at)
                named.insert((*at)[1].str());
            EXPECT_EQ(named, known->second) << state;
            ++checked;
        });
    }
    EXPECT_GT(checked, 0);
}
