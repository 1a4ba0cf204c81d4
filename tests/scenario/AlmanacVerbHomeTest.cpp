// The entries section run headless on the almanac's disk: its home screen, a category's pop-up
// menu and the list beside it down to an entry, the list's longest names; and a tour saved from
// the word search in one run, then read in the next from the home's tour browser; a tour saved
// from a phrase search holds the entries whose text holds the phrase.

#include "Scenario.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

namespace almanacVerbHomeTest {

namespace {

// The entries' colours: the band, the list's ground, the menus' panel.
constexpr uint32_t band = 0x701818, white = 0xFFFFFF, panel = 0xFFFCF0;

// The list ids (their places in the source's list of entries, from 1) of the entries of
// content/almanac/data/verbetes.tbl whose title, text or "see also" line, as a reader sees them
// (the rich text's control words, braces and hidden link targets left out, letters in lower
// case), hold PHRASE.
std::set<int> sourceEntriesHolding(const std::string& phrase)
{
    std::stringstream file;
    file << std::ifstream(QEL_ALMANAC_DATA "/verbetes.tbl").rdbuf();
    std::string source = file.str();
    const std::string entryStart = "(table (\"Titulo\" \"";
    size_t at = source.find(entryStart, source.find("(\"Verbetes\""));
    std::set<int> holding;
    for (int id = 1; at != std::string::npos; ++id) {
        size_t next = source.find(entryStart, at + 1);
        std::string entry = source.substr(at, next == std::string::npos ? std::string::npos : next - at);
        std::string shown;
        for (size_t i = 0; i < entry.size(); ++i) {
            if (entry.compare(i, 4, "!\\\\{") == 0) {
                size_t end = entry.find("\\\\}", i);
                i = end == std::string::npos ? entry.size() : end + 2;
            } else if (entry.compare(i, 2, "\\\\") == 0 && i + 2 < entry.size()
                && std::isalpha((unsigned char)entry[i + 2])) {
                i += 2;
                while (i < entry.size() && std::isalnum((unsigned char)entry[i]))
                    ++i;
                if (i < entry.size() && entry[i] != ' ')
                    --i;
            } else if (entry[i] != '{' && entry[i] != '}') {
                char c = std::isspace((unsigned char)entry[i]) ? ' ' : char(std::tolower((unsigned char)entry[i]));
                if (c != ' ' || shown.empty() || shown.back() != ' ')
                    shown += c;
            }
        }
        if (shown.find(phrase) != std::string::npos)
            holding.insert(id);
        at = next;
    }
    return holding;
}

} // namespace

TEST(AlmanacVerbHome, TheHomeOpensACategoryListBesideItsMenuAndAnEntryFromIt)
{
    scenario::Run run("almanac_verbetes_home.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    run.expectProbes({
        { "home", { { 300, 10, band, "the entries' band" }, { 25, 110, band, "the \"Indice\" button's edge" } } },
        // The menu beside "Geografia" (at 228, 150), the pressed button shown while it is open.
        { "menu", { { 300, 200, panel, "the category menu" }, { 100, 160, 0xB8B4AC, "the pressed button" } } },
        // The list opens beside "Brasil" (230, 154, 176, 24): on its right, five pixels higher.
        { "lista",
            { { 408, 150, band, "the list's frame at its corner" }, { 560, 400, white, "the list box's ground" } } },
        { "verbete", { { 300, 10, band, "the entries' band" } } },
    });
    EXPECT_TRUE(run.differs("home", "menu")) << "no menu opened";
    EXPECT_TRUE(run.differs("lista", "verbete")) << "the entry page did not open";
}

TEST(AlmanacVerbHome, TheCategoryListShowsTheLongestNamesWhole)
{
    scenario::Run run("almanac_verbetes_lista_nomes.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    std::optional<platform::gfx::Surface> shot = run.shot("rio");
    ASSERT_TRUE(shot);
    // The right ends of the rows' texts (dark ink) in the list's first 167 pixels, where no frame or
    // scroll bar is: rows are told apart by the blank pixel rows between them.
    std::vector<int> rightEnds;
    bool inRow = false;
    for (int y = 188; y < 398; ++y) {
        int right = -1;
        for (int x = 418; x < 585; ++x) {
            uint32_t p = shot->pixel(x, y);
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 300)
                right = x;
        }
        if (right >= 0 && !inRow)
            rightEnds.push_back(right);
        else if (right >= 0)
            rightEnds.back() = std::max(rightEnds.back(), right);
        inRow = right >= 0;
    }
    // Pernambuco, Piauí, Rio de Janeiro, Rio de Janeiro (estado): the state's row runs on past the
    // city's by " (estado)", not by the three dots of a cut name.
    ASSERT_GE(rightEnds.size(), 4u);
    EXPECT_GT(rightEnds[3] - rightEnds[2], 40);
}

TEST(AlmanacVerbHome, TheButtonsLookAsBeforeOnceTheirMenuOrListCloses)
{
    scenario::Run run("almanac_verbetes_home_fechar.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    // The four buttons' column: no button keeps the pressed look its menu showed.
    const scenario::Area buttons { 24, 90, 200, 228 };
    EXPECT_FALSE(run.differs("home", "menu_fechado", buttons)) << "after the pop-up menu";
    EXPECT_FALSE(run.differs("home", "lista_fechada", buttons)) << "after the index's list";
}

TEST(AlmanacVerbHome, ATourSavedInOneRunIsReadInTheNext)
{
    scenario::Run making("almanac_roteiro_criar.script", "disk");
    ASSERT_TRUE(making.exitedNormally());
    std::filesystem::path tours = making.shots() / "user" / "RotPesq.DTT";
    ASSERT_TRUE(std::filesystem::exists(tours));
    char magic[4] = {};
    std::ifstream(tours, std::ios::binary).read(magic, 4);
    EXPECT_EQ(std::string(magic, 4), "0QEL");

    // The next run starts with the tours only (the first run's lock is not the next one's).
    std::filesystem::path kept = making.shots() / "kept";
    std::filesystem::create_directories(kept);
    std::filesystem::copy_file(tours, kept / "RotPesq.DTT");
    scenario::Run reading("almanac_roteiro_ler.script", "disk", "", kept);
    ASSERT_TRUE(reading.exitedNormally());
    // The browser at (110, 90): the tour's entries listed on the right.
    reading.expectProbes({
        { "roteiros", { { 111, 200, band, "the browser's frame" } } },
        { "verbete", { { 300, 10, band, "the entries' band" } } },
    });
    EXPECT_TRUE(reading.differs("roteiros", "verbete")) << "the entry page did not open";
}

TEST(AlmanacVerbHome, ATourSavedFromTheSearchTakesNoSecondCopyOfAnEntryItHolds)
{
    scenario::Run run("almanac_roteiro_incluir.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    // The editor at (80, 70): "Incluir verbete"'s label at (293, 343), grey when the button is
    // off, black when on. Saved from the search it offers no entry; opened from the search's
    // first entry, which the tour already holds, it offers none either (an entry is in a tour
    // once), and the click on it adds nothing: the tour's fourth row (y 186 to 202) stays empty
    // when the editor opens again.
    constexpr uint32_t greyLabel = 0x96928C;
    run.expectProbes({
        { "salvo", { { 293, 343, greyLabel, "no entry offered by the search" } } },
        { "escolhido", { { 293, 343, greyLabel, "no second copy of an entry the tour holds" } } },
    });
    const scenario::Area fourthRow { 276, 186, 124, 16 };
    EXPECT_TRUE(run.isPlain("escolhido", fourthRow)) << "the search's tour has three entries";
    EXPECT_TRUE(run.isPlain("de_volta", fourthRow)) << "the entry was added a second time";
}

TEST(AlmanacVerbHome, ATourSavedFromAPhraseSearchHoldsTheEntriesWhoseTextHoldsThePhrase)
{
    // The phrase search keeps the entries' list ids and records open while the dialog is up; the
    // editor it opens looks every entry up in the same files.
    scenario::Run run("almanac_roteiro_frase.script", "disk");
    ASSERT_TRUE(run.exitedNormally()) << "the editor's look-up of the entries ended the program";
    EXPECT_TRUE(run.boxLines().empty());
    // The editor's band at (80, 70), over the search dialog.
    run.expectProbes({ { "editor", { { 300, 80, band, "the tour editor's band" } } } });
    std::string dump = scenario::Run::commandOutput(
        "'" + std::string(QEL_BUILD_DIR) + "/bin/qelc' dump '" + (run.shots() / "user" / "RotPesq.DTT").string() + "'");
    const std::string tour = "(\"Meu Roteiro\" (intlist ";
    size_t from = dump.find(tour);
    ASSERT_NE(from, std::string::npos) << dump;
    from += tour.size();
    std::istringstream ids(dump.substr(from, dump.find(')', from) - from));
    std::multiset<int> saved;
    for (int id; ids >> id;)
        saved.insert(id);
    std::set<int> expected = sourceEntriesHolding("rio de janeiro");
    EXPECT_EQ(expected.size(), 12u) << "the almanac's entries that name Rio de Janeiro";
    EXPECT_EQ(saved, std::multiset<int>(expected.begin(), expected.end())) << dump;
}

TEST(AlmanacVerbHome, ARefusedTourNameIsToldOnOneLineAboveTheButtons)
{
    scenario::Run run("almanac_roteiro_reservado.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    // The name dialog at (160, 160): the notice's line (y 248 to 266) shows the refusal, and
    // nothing of it wraps into the gap above OK and Cancelar (which start at y 272).
    EXPECT_FALSE(run.isPlain("reservado", { 176, 250, 288, 14 })) << "no notice shown";
    EXPECT_TRUE(run.isPlain("reservado", { 176, 266, 288, 6 })) << "the notice runs into the buttons";
}

TEST(AlmanacVerbHome, ADamagedTourFileIsKeptAsideAndTheBrowserShowsNoTours)
{
    std::filesystem::path kept = std::filesystem::temp_directory_path()
        / ("velarim-roteiro-danificado-" + std::to_string(std::random_device {}()));
    std::filesystem::create_directories(kept);
    const std::string damaged = "0QEL isto nao e um arquivo de roteiros";
    std::ofstream(kept / "RotPesq.DTT", std::ios::binary) << damaged;
    scenario::Run run("almanac_roteiro_danificado.script", "disk", "", kept);
    std::filesystem::remove_all(kept);
    ASSERT_TRUE(run.exitedNormally());
    // No tour selected in the browser at (110, 90), and a press outside it closes it.
    run.expectProbes({ { "roteiros", { { 111, 200, band, "the browser's frame" }, { 200, 157, panel, "no tour" } } },
        { "fechado", { { 111, 200, 0xF6EEDA, "the home's ground again" } } } });
    std::filesystem::path user = run.shots() / "user";
    std::string aside;
    std::getline(std::ifstream(user / "RotPesq.BAD", std::ios::binary), aside);
    EXPECT_EQ(aside, damaged);
    EXPECT_FALSE(std::filesystem::exists(user / "RotPesq.DTT"));
}

} // namespace almanacVerbHomeTest
