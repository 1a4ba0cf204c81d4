// The entry page run headless on the almanac's disk: an entry opened from the word search, three
// links followed and the way back through the history; the text moved by its scroll bar; an
// entry marked and, in a later run, unmarked from the marks menu, with the user's MARKLIST.DTT
// byte for byte.

#include "Scenario.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace almanacVerbetesTest {

namespace fs = scenario::fs;

namespace {

// VrbtForm.frm: the entry's name, its category path and its text.
constexpr scenario::Area nameArea { 40, 74, 556, 28 };
constexpr scenario::Area pathArea { 40, 102, 556, 16 };
constexpr scenario::Area textArea { 40, 122, 556, 230 };

// Pixels of the scroll bar's pictures (content/style/scrollbar.tbl): the arrows' and thumb's
// face and frame, the thumb held, the track.
constexpr uint32_t barFace = 0xD4D0C8;
constexpr uint32_t barFrame = 0x282830;
constexpr uint32_t barThumbHeld = 0xF4E4AA;
constexpr uint32_t barTrack = 0xE4E0D8;

std::vector<char> fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

fs::path golden(const char* name)
{
    return fs::path(QEL_SCENARIO_DIR) / name;
}

} // namespace

TEST(AlmanacVerbetes, ThreeLinksFollowedAndTheWayBackThroughTheHistory)
{
    scenario::Run run("almanac_verbetes.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    // Each link shows another entry: its name and its text change.
    const char* const forward[] = { "brasil", "brasilia", "df", "goias" };
    for (int i = 0; i + 1 < 4; ++i) {
        EXPECT_TRUE(run.differs(forward[i], forward[i + 1], nameArea)) << forward[i + 1];
        EXPECT_TRUE(run.differs(forward[i], forward[i + 1], textArea)) << forward[i + 1];
    }
    // Back, one step at a time, through the same entries: each as it was shown (the searched
    // word still struck in "Brasil").
    const char* const back[][2] = { { "volta1", "df" }, { "volta2", "brasilia" }, { "volta3", "brasil" } };
    for (const auto& [shot, shown] : back) {
        EXPECT_FALSE(run.differs(shot, shown, nameArea)) << shot;
        EXPECT_FALSE(run.differs(shot, shown, textArea)) << shot;
        EXPECT_FALSE(run.differs(shot, shown, pathArea)) << shot;
    }
}

// The text's scroll bar (VrbtForm.frm: at 600, 122, 14 wide, 230 high, arrows 14 and thumb 20
// high) is drawn from the almanac's scroll bar pictures, and moves the text as the keys do.
TEST(AlmanacVerbetes, TheTextsScrollBarShowsItsPicturesAndMovesTheText)
{
    scenario::Run run("almanac_verbete_barra.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    run.expectProbes({ { "brasil",
                           { { 600, 122, barFrame, "the up arrow's frame" }, { 602, 124, barFace, "the up arrow" },
                               { 602, 140, barFace, "the thumb at the top" }, { 603, 250, barTrack, "the track" },
                               { 602, 340, barFace, "the down arrow" } } },
        { "arrasto", { { 603, 140, barTrack, "the thumb gone from the top" }, { 602, 320, barThumbHeld, "the thumb held at the bottom" } } } });
    // The down arrow: one line, as the key Down.
    EXPECT_TRUE(run.differs("brasil", "seta", textArea));
    EXPECT_FALSE(run.differs("seta", "tecla", textArea));
    // The thumb dragged to the bottom: the end of the text, as the key End, and the thumb there.
    EXPECT_TRUE(run.differs("brasil", "arrastado", textArea));
    EXPECT_FALSE(run.differs("arrastado", "fim", { 40, 122, 574, 230 }));
}

// The entry's text and its "see also" line begin on the first line of their boxes: the heading
// "Brasil" in the text's, the line in the see-also box (VrbtForm.frm: 40, 358, 556 x 38).
TEST(AlmanacVerbetes, TheTextAndTheSeeAlsoLineBeginAtTheTopOfTheirBoxes)
{
    scenario::Run run("almanac_verbete_barra.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    EXPECT_FALSE(run.isPlain("brasil", { 40, 123, 300, 18 })) << "the text's first line";
    EXPECT_FALSE(run.isPlain("brasil", { 40, 359, 556, 12 })) << "the see-also line";
}

TEST(AlmanacVerbetes, AnEntryMarkedAndUnmarkedFromTheMarksMenu)
{
    fs::path kept = fs::temp_directory_path() / ("velarim-marcas-" + std::to_string(std::random_device {}()));
    scenario::Run marking("almanac_marcar.script", "disk");
    ASSERT_TRUE(marking.exitedNormally());
    // One mark: the list id of "Brasil".
    EXPECT_EQ(fileBytes(marking.shots() / "user" / "MARKLIST.DTT"), fileBytes(golden("marklist_marcado.dtt")));
    fs::create_directories(kept);
    fs::copy_file(marking.shots() / "user" / "MARKLIST.DTT", kept / "MARKLIST.DTT");

    scenario::Run unmarking("almanac_desmarcar.script", "disk", "", kept);
    fs::remove_all(kept);
    ASSERT_TRUE(unmarking.exitedNormally());
    // No marks: an empty list.
    EXPECT_EQ(fileBytes(unmarking.shots() / "user" / "MARKLIST.DTT"), fileBytes(golden("marklist_vazio.dtt")));

    // The marks menu of the unmarked entry and of the marked one: "Marcar" and "Desmarcar" swap
    // their looks; "Roteiros" is the same in both.
    auto first = marking.shot("menu");
    auto second = unmarking.shot("menu");
    ASSERT_TRUE(first && second);
    // The menu opens just below its button at the top of the page (VrbtForm.frm: 460, 12, 32 x
    // 32), not above the bottom bar's button where its table places it (134, 324), far from the
    // icon that opened it.
    const uint32_t menuBorder = 0x102858;
    EXPECT_EQ(first->pixel(460, 100) & 0xFFFFFF, menuBorder) << "the menu's left edge under its button";
    EXPECT_NE(first->pixel(134, 380) & 0xFFFFFF, menuBorder) << "no menu at the bottom bar's place";
    auto rowDiffers = [&](int row) {
        // MarcadorMenu in global.tbl: rows of 24 from 4 down, here from (460, 46).
        for (int y = 50 + 24 * row; y < 74 + 24 * row; ++y)
            for (int x = 462; x < 638; ++x)
                if ((first->pixel(x, y) & 0xFFFFFF) != (second->pixel(x, y) & 0xFFFFFF))
                    return true;
        return false;
    };
    EXPECT_TRUE(rowDiffers(0)) << "Marcar";
    EXPECT_TRUE(rowDiffers(1)) << "Desmarcar";
    EXPECT_FALSE(rowDiffers(3)) << "Roteiros";
}

} // namespace almanacVerbetesTest
