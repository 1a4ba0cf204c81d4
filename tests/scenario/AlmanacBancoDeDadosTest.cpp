// The country database run headless on the almanac's disk: from the main menu to a new search
// built in the criteria dialog (fields, sort, a number and two values), its result table (column
// order, stripes, missing figures), the table scrolled with the keys, printed in pages of rows
// and bands of columns, and the search saved and reopened from the home screen.

#include "Scenario.h"
#include "tests/support/GrayPage.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace almanacBancoDeDadosTest {

namespace fs = scenario::fs;
using scenario::Area;

namespace {

// The database's look (content/almanac/pictures-bdados.tbl, tools/diskbuild/Headings.cpp).
constexpr uint32_t band = 0x403070, ink = 0xF6F0FF, strip = 0xF0ECFA, stripe = 0xF0E6FA, white = 0xFFFFFF;
constexpr uint32_t rule = 0x010000;

// The table: the key column 170 pixels wide from x 1, then columns of 130 with a pixel between;
// the cells from y 115, rows of two lines (24 pixels).
constexpr int separators[] = { 170, 301, 432, 563 };
constexpr int rowTop(int row) { return 115 + row * 24; }
constexpr Area rowArea(int row) { return { 1, rowTop(row), 562, 24 }; }
// The altitude's cells, and the criterion strips under the headings.
constexpr Area altitude(int row) { return { 436, rowTop(row), 124, 24 }; }
constexpr Area criterionStrip(int column) { return { 174 + column * 131, 96, 124, 14 }; }

// Whether an area of one screenshot shows what another area of the same size shows in another.
bool sameArea(const platform::gfx::Surface& a, Area first, const platform::gfx::Surface& b, Area second)
{
    for (int y = 0; y < first.h; ++y)
        for (int x = 0; x < first.w; ++x)
            if ((a.pixel(first.x + x, first.y + y) & 0xFFFFFF) != (b.pixel(second.x + x, second.y + y) & 0xFFFFFF))
                return false;
    return true;
}

// Pixels of the area in neither of two background colours.
int inkIn(const platform::gfx::Surface& s, Area area, uint32_t background, uint32_t other)
{
    int n = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x) {
            uint32_t p = s.pixel(x, y) & 0xFFFFFF;
            n += p != background && p != other;
        }
    return n;
}

// The leftmost and rightmost inked columns of the page's label line (below the footer), in a
// page rendered at 72 dots per inch.
std::pair<int, int> labelExtent(const qel::test::GrayPage& page)
{
    int left = page.width, right = -1;
    for (int y = 816; y < 826; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.at(x, y) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return { left, right };
}

// The column rules of a printed table: the columns of the page dark in nearly every row from the
// first row of cells (y) to the table's foot.
std::vector<int> printedRules(const qel::test::GrayPage& page, int y, int foot)
{
    std::vector<int> rules;
    for (int x = 0; x < page.width; ++x)
        if (page.darkIn(x, y, x + 1, foot) * 10 >= (foot - y) * 9)
            rules.push_back(x);
    return rules;
}

// The narrowest blank between a rule at x and the ink of the cells on either side of it, over
// the rows from y to foot (a row without ink near the rule counts as wide as the search).
int narrowestGapAt(const qel::test::GrayPage& page, int x, int y, int foot)
{
    constexpr int reach = 40;
    int narrowest = reach;
    for (int row = y; row < foot; ++row)
        for (int side : { -1, 1 }) {
            int gap = 0;
            while (gap < reach && page.at(x + side * (gap + 1), row) >= 128)
                ++gap;
            narrowest = std::min(narrowest, gap);
        }
    return narrowest;
}

// The saved searches of a file as text (qelc dump; cp1252 letters as \\xNN escapes).
std::string savedSearches(const fs::path& file)
{
    return scenario::Run::commandOutput("'" + std::string(QEL_BUILD_DIR) + "/bin/qelc' dump '" + file.string() + "'");
}

int occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(AlmanacBancoDeDados, ANewSearchItsTableItsPrintoutAndItsReopening)
{
    scenario::Run run("almanac_bdados.script", "disk");
    ASSERT_TRUE(run.exitedNormally());

    auto table = run.shot("tabela");
    ASSERT_TRUE(table);
    // The key column, then three columns, nothing after the fourth.
    for (int x : separators)
        EXPECT_EQ(table->pixel(x, 300) & 0xFFFFFF, rule) << "column edge at " << x;
    EXPECT_EQ(table->pixel(2, 62) & 0xFFFFFF, band) << "the key column's heading";
    EXPECT_EQ(table->pixel(600, 300) & 0xFFFFFF, white) << "no fifth column";
    // Column order: the continent (its values, no sort mark), the population (its number and the
    // descending mark), the altitude (neither).
    EXPECT_GT(inkIn(*table, criterionStrip(0), strip, strip), 0) << "the continents' criterion";
    EXPECT_GT(inkIn(*table, criterionStrip(1), strip, strip), 0) << "the population's criterion";
    EXPECT_EQ(inkIn(*table, criterionStrip(2), strip, strip), 0) << "no altitude criterion";
    // Each criterion keeps a blank from its strip's border (a pixel after the column's rule), as
    // the cells' text below it does: on the border it read as part of the column before.
    for (int column : { 0, 1 }) {
        int border = separators[column] + 2;
        int x = border + 1;
        while (x < border + 40 && inkIn(*table, { x, 96, 1, 14 }, strip, strip) == 0)
            ++x;
        EXPECT_GE(x - border - 1, 3) << "the criterion of column " << column << " against its border";
    }
    // The mark at the right end of the criterion's strip (its descending triangle's middle 7, 5
    // inside its 14 pixels, a pixel short of the column's rule), the name's band above it bare.
    EXPECT_EQ(table->pixel(424, 102) & 0xFFFFFF, ink) << "the sort mark on the population";
    EXPECT_EQ(table->pixel(426, 65) & 0xFFFFFF, band) << "the mark over the population's name";
    EXPECT_EQ(table->pixel(293, 102) & 0xFFFFFF, strip) << "no mark on the continent";
    EXPECT_EQ(table->pixel(555, 102) & 0xFFFFFF, strip) << "no mark on the altitude";
    // Odd rows striped.
    EXPECT_EQ(table->pixel(290, rowTop(0) + 12) & 0xFFFFFF, white);
    EXPECT_EQ(table->pixel(290, rowTop(1) + 12) & 0xFFFFFF, stripe);
    EXPECT_EQ(table->pixel(290, rowTop(2) + 12) & 0xFFFFFF, white);
    // Vietnam (row 7) and Myanmar (row 13) have no altitude figure: both read "n.d."; Iran's
    // (row 9) is a number.
    EXPECT_GT(inkIn(*table, altitude(7), white, stripe), 0);
    EXPECT_TRUE(sameArea(*table, altitude(7), *table, altitude(13)));
    EXPECT_FALSE(sameArea(*table, altitude(7), *table, altitude(9)));

    // Down moves one row, Page Down eleven (22 lines of two), End shows the last eleven rows,
    // Home the first again.
    auto down = run.shot("abaixo");
    auto page = run.shot("pagina");
    auto end = run.shot("fim");
    ASSERT_TRUE(down && page && end);
    EXPECT_TRUE(sameArea(*table, rowArea(1), *down, rowArea(0)));
    EXPECT_TRUE(sameArea(*table, rowArea(12), *page, rowArea(0)));
    EXPECT_GT(inkIn(*end, rowArea(10), white, stripe), 0);
    EXPECT_EQ(inkIn(*end, { 174, rowTop(11), 124, 60 }, white, stripe), 0) << "nothing after the last row";
    EXPECT_FALSE(run.differs("tabela", "inicio"));
    EXPECT_FALSE(run.differs("tabela", "impresso"));
    // The box telling where the document went (the second, after the one that confirmed the
    // search saved) stands over the table, not over the print set-up just closed: above and below
    // the box (two lines of a long path), where the set-up stood, the table shows; and
    // "Imprimindo" is gone.
    EXPECT_FALSE(run.differs("tabela", "box-2", { 120, 142, 400, 16 }));
    EXPECT_FALSE(run.differs("tabela", "box-2", { 120, 322, 400, 16 }));
    EXPECT_FALSE(run.differs("tabela", "box-2", scenario::printStatus))
        << "\"Imprimindo\" under the box that says where the document went";

    // Two pages of rows, each in two bands (the altitude does not fit beside the others), no
    // page more. The labels: "Página 1 de 2" (a blank for the first band), "Página 1a de 2", then
    // the second page of rows.
    fs::path pdf = run.shots() / "user" / "Paises.pdf";
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_NE(scenario::Run::pdfInfo(pdf).find("Pages:           4\n"), std::string::npos) << scenario::Run::pdfInfo(pdf);
    std::string command = "pdftoppm -gray -r 72 '" + pdf.string() + "' '" + (run.shots() / "page").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    qel::test::GrayPage pages[4];
    for (int n = 0; n < 4; ++n) {
        pages[n] = qel::test::readPgm(run.shots() / ("page-" + std::to_string(n + 1) + ".pgm"));
        ASSERT_GT(pages[n].width, 0) << "page " << n + 1;
    }
    auto [left1, right1] = labelExtent(pages[0]);
    auto [left2, right2] = labelExtent(pages[1]);
    auto [left3, right3] = labelExtent(pages[2]);
    auto [left4, right4] = labelExtent(pages[3]);
    EXPECT_GT(right1, left1) << "a label on the first page";
    EXPECT_GT(right2 - left2, right1 - left1) << "\"1a\" is wider than \"1 \"";
    EXPECT_EQ(right3 - left3, right1 - left1);
    EXPECT_EQ(right4 - left4, right2 - left2);
    EXPECT_NE(pages[0].darkIn(0, 816, 596, 826), pages[2].darkIn(0, 816, 596, 826)) << "\"1\" and \"2\"";
    // The key column opens both bands, the same names in the same place; the second band holds
    // the altitude beside it, a narrow column, and nothing further right.
    EXPECT_GT(pages[0].darkIn(0, 100, 160, 700), 0);
    EXPECT_EQ(pages[0].darkIn(0, 100, 160, 700), pages[1].darkIn(0, 100, 160, 700)) << "the names on the second band";
    EXPECT_GT(pages[0].darkIn(0, 100, 596, 700), pages[1].darkIn(0, 100, 596, 700));
    EXPECT_GT(pages[1].darkIn(160, 100, 340, 700), 0) << "the altitude";
    EXPECT_EQ(pages[1].darkIn(340, 40, 596, 760), 0);

    // On paper the figures, right-aligned, keep a blank from the rule, and the next column's
    // names another after it; the headings' texts stay inside their bands: the name's band ends
    // in rows of its own colour ("(1998)" under "Popula\xE7\xE3o" included), the criterion keeps
    // clear of the strip's border. At the printout's own 288 dots per inch the table
    // begins half an inch from the top and the left, its heading 53 screen pixels high (203
    // dots), the name's band 34 (130).
    qel::test::GrayPage fine = run.pdfFirstPage(pdf, 288);
    ASSERT_GT(fine.width, 0);
    constexpr int margin = 144, cellsTop = margin + 203 + 2, tableFoot = 3000;
    std::vector<int> rules = printedRules(fine, cellsTop, tableFoot);
    ASSERT_EQ(rules.size(), 3u) << "the key column, the continent, the population";
    for (int rule : rules)
        EXPECT_GE(narrowestGapAt(fine, rule, cellsTop, tableFoot), 6) << "the rule at " << rule;
    // The key column's heading has no text at this x, and no criterion.
    const int plain = margin + 40;
    int nameBandEnd = margin;
    while (nameBandEnd < cellsTop && fine.at(plain, nameBandEnd) < 128)
        ++nameBandEnd;
    EXPECT_NEAR(nameBandEnd, margin + 130, 2);
    int border = nameBandEnd;
    while (border < cellsTop && fine.at(plain, border) >= 128)
        ++border;
    for (size_t column = 0; column < rules.size(); ++column) {
        int from = (column == 0 ? margin : rules[column - 1]) + 8, to = rules[column] - 8;
        for (int y = nameBandEnd - 6; y < nameBandEnd; ++y)
            for (int x = from; x < to; ++x)
                ASSERT_LT(fine.at(x, y), 128) << "the name's ink at " << x << ", " << y;
    }
    // The continents' criterion begins a blank after the strip's left border (the picture's
    // border, a screen pixel: four dots).
    int criterionGap = 40;
    for (int y = nameBandEnd + 2; y < border - 1; ++y) {
        // Past the rule and the border, and the grey dots the enlargement leaves beside them.
        int x = rules[0] + 1;
        while (x < rules[1] && fine.at(x, y) < 200)
            ++x;
        int gap = 0;
        while (x + gap < rules[1] && fine.at(x + gap, y) >= 128)
            ++gap;
        criterionGap = std::min(criterionGap, gap);
    }
    EXPECT_GE(criterionGap, 4) << "the criterion against the strip's border";

    // Saved on the way, reopened as it was.
    EXPECT_TRUE(fs::exists(run.shots() / "user" / "PesqPais.DTT"));
    EXPECT_FALSE(run.differs("tabela", "reaberta"));

    // "Notas" shows its panel over the table and "Fechar" takes it away; "Fontes" shows the
    // other, and going back with it open leaves for the home screen as it was.
    EXPECT_TRUE(run.differs("reaberta", "notas", { 110, 120, 420, 230 }));
    EXPECT_FALSE(run.differs("reaberta", "fechado"));
    EXPECT_TRUE(run.differs("notas", "fontes", { 110, 120, 420, 230 }));
    EXPECT_FALSE(run.differs("home", "voltou"));
}

TEST(AlmanacBancoDeDados, TabKeepsACriterionInItsOwnRow)
{
    scenario::Run run("almanac_bdados_tab.script", "disk");
    ASSERT_TRUE(run.exitedNormally()) << "no message box about a search that finds nothing";
    // The criterion cells of "Continente" and "População" in the chosen fields' list.
    constexpr Area continente { 438, 172, 108, 14 }, populacao { 438, 192, 108, 14 };
    EXPECT_TRUE(run.differs("campos", "saiu", populacao)) << "Tab keeps the number typed, as Enter does";
    EXPECT_TRUE(run.isPlain("depois", continente)) << "the number typed is not Continente's criterion";
    EXPECT_FALSE(run.isPlain("depois", populacao)) << "Populacao keeps its criterion";
}

TEST(AlmanacBancoDeDados, APressOnAbrirKeepsTheCriterionTypedAndRunsTheSearchWithIt)
{
    scenario::Run run("almanac_bdados_clique_abrir.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    // One press on "Abrir" left the criterion's editor and ran the search: the table shows the
    // criterion over the population's column, and it is the table Enter then "Abrir" gives.
    auto clique = run.shot("clique");
    ASSERT_TRUE(clique);
    EXPECT_GT(inkIn(*clique, criterionStrip(0), strip, strip), 0) << "the population's criterion";
    scenario::Run enter("almanac_bdados_enter_abrir.script", "disk");
    ASSERT_TRUE(enter.exitedNormally());
    auto reference = enter.shot("enter");
    ASSERT_TRUE(reference);
    EXPECT_TRUE(sameArea(*clique, scenario::wholeScreen, *reference, scenario::wholeScreen))
        << "the search a press on Abrir runs is not the one Enter commits";

    // Escape drops the criterion erased in the editor: the search opened again keeps it, and
    // keeps out the countries of fewer people (Andorra, the fifth row once it is erased).
    EXPECT_FALSE(run.differs("clique", "escape", criterionStrip(0)));
    EXPECT_TRUE(run.isPlain("sem", criterionStrip(0))) << "Enter took the criterion erased";
    EXPECT_TRUE(run.differs("escape", "sem", { 1, 115, 168, 340 })) << "the criterion no longer filters";
}

TEST(AlmanacBancoDeDados, SavingUnderATakenNameAsksBeforeReplacing)
{
    const std::string southAmerica = "\"->Am\\xe9rica do Sul\"";
    const std::string asia = "\"->\\xc1sia\"";

    // Refused: the search saved first stays, alone.
    scenario::Run refused("almanac_bdados_substituir.script", "disk");
    ASSERT_TRUE(refused.exitedNormally());
    fs::path file = refused.shots() / "user" / "PesqPais.DTT";
    std::string kept = savedSearches(file);
    EXPECT_EQ(occurrences(kept, "(\"Name\" \"Minha Pesquisa\")"), 1) << kept;
    EXPECT_EQ(occurrences(kept, southAmerica), 1) << kept;
    EXPECT_EQ(occurrences(kept, asia), 0) << kept;
    // The continents' list opened on the saved value, chosen (its row in the list's selection
    // colour, the row above it white; "África" comes first, with its plain form); the question
    // came over the dialog and went away again.
    refused.expectProbes({ { "escolhidos",
        { { 530, 243, 0x401870, "\"Am\xE9rica do Sul\" chosen" }, { 530, 226, white, "\"Am\xE9rica do Norte\" not" } } } });
    EXPECT_TRUE(refused.differs("criterios", "pergunta"));
    EXPECT_FALSE(refused.differs("criterios", "recusada"));

    // Consent, in a later run over that file: the new search replaces the old one.
    fs::path earlier = refused.shots() / "anterior";
    fs::create_directories(earlier);
    fs::copy_file(file, earlier / "PesqPais.DTT");
    scenario::Run replaced("almanac_bdados_substituir_sim.script", "disk", "", earlier);
    ASSERT_TRUE(replaced.exitedNormally());
    std::string now = savedSearches(replaced.shots() / "user" / "PesqPais.DTT");
    EXPECT_EQ(occurrences(now, "(\"Name\" \"Minha Pesquisa\")"), 1) << now;
    EXPECT_EQ(occurrences(now, asia), 1) << now;
    EXPECT_EQ(occurrences(now, southAmerica), 0) << now;
}

TEST(AlmanacBancoDeDados, ABlocSearchShowsTheBlocsOwnFieldAsItsRowSays)
{
    // A Mercosul search with the bloc's own field chosen as a row and the population above 20
    // million. Shown: the bloc's column, then the population's, rows of three lines (the bloc's
    // field needs them). Unticked after "Modificar": the population's column beside the names,
    // rows of two lines (the names'). Either way the population's heading shows its criterion.
    scenario::Run run("almanac_bdados_bloco.script", "disk");
    ASSERT_TRUE(run.exitedNormally()) << "no box, no error";
    struct Case {
        const char* shot;
        std::vector<int> rules; // the columns' right edges
        int populationLeft;
        int secondRowTop, secondRowBottom; // the striped row's lines
    };
    const Case cases[]
        = { { "mostrado", { 170, 347, 478 }, 349, 151, 187 }, { "oculto", { 170, 301 }, 172, 139, 163 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        auto table = run.shot(c.shot);
        ASSERT_TRUE(table);
        std::vector<int> rules;
        for (int x = 0; x < 640; ++x)
            if ((table->pixel(x, 300) & 0xFFFFFF) != white)
                rules.push_back(x);
        EXPECT_EQ(rules, c.rules);
        EXPECT_GT(inkIn(*table, { c.populationLeft + 2, 96, 124, 14 }, strip, strip), 0)
            << "the population's criterion";
        EXPECT_EQ(table->pixel(100, c.secondRowTop - 1) & 0xFFFFFF, white);
        EXPECT_EQ(table->pixel(100, c.secondRowTop) & 0xFFFFFF, stripe);
        EXPECT_EQ(table->pixel(100, c.secondRowBottom - 1) & 0xFFFFFF, stripe);
        EXPECT_EQ(table->pixel(100, c.secondRowBottom) & 0xFFFFFF, white);
    }
}

} // namespace almanacBancoDeDadosTest
