// The almanac's main menu and menu bar, run headless on the almanac's disk: the section menu
// leads to a section, the marks menu offers its list only while there are marks, and the
// preferences chosen in their dialog are in PREFS.DAT at exit, byte for byte, and in force at the
// next start. A damaged PREFS.DAT gives the shipped preferences and is written anew at exit. The
// help menu's index opens the disk's help page. The main menu speaks its help once, and "Ouvir"
// says it again.

#include "Scenario.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace almanacMenusTest {

namespace fs = scenario::fs;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes fileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const fs::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A key as the encoding writes a short string.
Bytes key(const std::string& text)
{
    Bytes out { 0x22, uint8_t(text.size()) };
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

constexpr uint8_t yes = 0x1E, no = 0x1F;

// PREFS.DAT: the preferences table (type 9, room for 8, 8 pairs in the table's slot order), each
// switch a boolean byte and the volume a small int.
Bytes prefsFile(uint8_t showIntro, uint8_t volume, uint8_t fullVideo, uint8_t narrator = yes)
{
    return Bytes { 0x09, 8, 0, 0, 0, 8, 0, 0, 0 } + key("ShowIntro") + Bytes { showIntro } + key("Volume")
        + Bytes { 0x20, volume } + key("PlayNarrator") + Bytes { narrator } + key("FullScreenVideo") + Bytes { fullVideo }
        + key("ShowFullScreen") + Bytes { fullVideo } + key("SoundEffects") + Bytes { yes } + key("MaximizeWindow")
        + Bytes { fullVideo } + key("RolloverHelp") + Bytes { yes };
}

// The preferences first written: the shipped table (volume 75, videos in their window) with the
// switches as the disk's VL98.ini set them, the intro off.
const Bytes shippedPrefs = prefsFile(no, 75, no);

// The lines of a text file the run wrote; none when it wrote no such file.
std::vector<std::string> fileLines(const fs::path& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A folder of user files for a run to start with.
struct UserFolder {
    explicit UserFolder(const std::string& name)
        : path(fs::temp_directory_path() / ("velarim-user-" + name + "-" + std::to_string(std::random_device {}())))
    {
        fs::create_directories(path);
    }
    ~UserFolder() { fs::remove_all(path); }
    fs::path path;
};

// content/style and shell.tbl: the main menu's ground, a menu's face and a switched-off item.
constexpr uint32_t ground = 0x1C4080, menuFace = 0xE8ECF4, itemOff = 0xD0D2D8;

} // namespace

TEST(AlmanacMenus, TheSectionMenuLeadsToTheSectionChosen)
{
    scenario::Run run("almanac_sections.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    // The menu above the "Velarim" button, and the curiosities' screen (its section's cream).
    run.expectProbes({ { "menu", { { 14, 310, menuFace, "the section menu over the button row" } } },
        { "curio", { { 20, 100, 0xFCF0C8, "the curiosities' screen" } } } });
}

TEST(AlmanacMenus, TheHelpIndexOpensTheDisksHelpPageInTheBrowser)
{
    scenario::Run run("almanac_ajuda.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    std::string launches;
    for (uint8_t c : fileBytes(run.shots() / "launches.txt"))
        launches += char(c);
    // The main menu's topic is the index: the page's address without a section.
    EXPECT_EQ(launches, "open file://" + (fs::path(QEL_DISK_ROOT) / "disk" / "VL98.html").string() + "\n");
    EXPECT_TRUE(fs::is_regular_file(fs::path(QEL_DISK_ROOT) / "disk" / "VL98.html"));
}

TEST(AlmanacMenus, F1OpensTheHelpPageAtTheTopicOfTheScreenInFront)
{
    scenario::Run run("almanac_ajuda_f1.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    // Some of the screens F1 was pressed on: the preferences, the criteria dialog, the entry
    // page, the word search and the infographic.
    run.expectProbes({ { "prefs", { { 480, 112, 0x102858, "the preferences' title bar" } } },
        { "criterios", { { 120, 77, 0x403070, "the criteria dialog's title bar" } } },
        { "verbete", { { 20, 420, 0x701818, "the entries' foot band" } } },
        { "busca", { { 300, 73, 0xffffff, "the search's word field" } } },
        { "infografico", { { 380, 50, 0x501848, "the infographics' band" } } } });
    std::string launches;
    for (uint8_t c : fileBytes(run.shots() / "launches.txt"))
        launches += char(c);
    // Each opens its own section (the disk's "HelpContext"): the main menu t1, the preferences
    // t17, the criteria t32, the database t6, the timeline t7, the entries' home and page t2, the
    // search t3 (F1 and its "Ajuda" button), the infographic t0.
    const std::string page = "open file://" + (fs::path(QEL_DISK_ROOT) / "disk" / "VL98.html").string();
    std::string expected;
    for (int topic : { 1, 17, 32, 6, 7, 2, 2, 3, 3, 0 })
        expected += page + "#t" + std::to_string(topic) + "\n";
    EXPECT_EQ(launches, expected);
}

TEST(AlmanacMenus, TheMarksListIsOffWithoutMarksAndOnWithOne)
{
    // Row 0 ("Marcar") is off on every screen but the entry page; row 2 is "Lista de Marcados".
    {
        scenario::Run run("almanac_marks.script", "disk");
        ASSERT_TRUE(run.exitedNormally());
        run.expectProbes({ { "marks", { { 140, 340, itemOff, "Marcar" }, { 140, 388, itemOff, "Lista de Marcados" } } },
            { "still", { { 140, 388, itemOff, "the click on the switched-off item left the menu open" } } } });
    }
    // MARKLIST.DTT holding the mark 5: the archive's magic, its directory's place, the int list
    // [5], and the directory (one item, at byte 8).
    UserFolder user("marks");
    writeBytes(user.path / "MARKLIST.DTT",
        { '0', 'Q', 'E', 'L', 18, 0, 0, 0, 8, 1, 0, 0, 0, 3, 5, 0, 0, 0, 8, 1, 0, 0, 0, 3, 8, 0, 0, 0 });
    scenario::Run run("almanac_marks.script", "disk", "", user.path);
    ASSERT_TRUE(run.exitedNormally());
    run.expectProbes({ { "marks", { { 140, 340, itemOff, "Marcar" }, { 140, 388, menuFace, "Lista de Marcados" } } } });
}

TEST(AlmanacMenus, PreferencesChosenAreSavedAndHoldAtTheNextStart)
{
    UserFolder saved("prefs");
    // The check box's inner square (shell.tbl) at the "FullVideo" box's corner plus 6.
    constexpr int boxX = 170, boxY = 188;
    {
        scenario::Run run("almanac_prefs.script", "disk");
        ASSERT_TRUE(run.exitedNormally());
        run.expectProbes({ { "prefs", { { boxX, boxY, 0xFFFFFF, "full-screen video off" } } } });
        // The intro stays off as VL98.ini had it, the volume is the slider's (the preferences'
        // 75, which the dialog showed), and the three full-screen keys follow the one box.
        EXPECT_EQ(fileBytes(run.shots() / "user" / "PREFS.DAT"), prefsFile(no, 75, yes));
        fs::copy(run.shots() / "user" / "PREFS.DAT", saved.path / "PREFS.DAT");
    }
    scenario::Run again("almanac_prefs_again.script", "disk", "", saved.path);
    ASSERT_TRUE(again.exitedNormally());
    again.expectProbes({ { "prefs", { { boxX, boxY, 0x102858, "full-screen video on" } } } });
    EXPECT_EQ(fileBytes(again.shots() / "user" / "PREFS.DAT"), prefsFile(no, 75, yes));
}

TEST(AlmanacMenus, TheFirstPreferencesShowTheVolumeThePreferencesHold)
{
    // A fresh user folder: the dialog shows the volume the preferences hold, which PREFS.DAT
    // keeps at the quit and the next start shows; the dialog of the first start and the one of
    // the next are the same, thumb and number.
    UserFolder saved("volume");
    std::optional<platform::gfx::Surface> first;
    {
        scenario::Run run("almanac_prefs_again.script", "disk");
        ASSERT_TRUE(run.exitedNormally());
        // Escape changed nothing: the shipped preferences, volume 75, are written as they are.
        EXPECT_EQ(fileBytes(run.shots() / "user" / "PREFS.DAT"), shippedPrefs);
        fs::copy(run.shots() / "user" / "PREFS.DAT", saved.path / "PREFS.DAT");
        first = run.shot("prefs");
    }
    scenario::Run again("almanac_prefs_again.script", "disk", "", saved.path);
    ASSERT_TRUE(again.exitedNormally());
    std::optional<platform::gfx::Surface> second = again.shot("prefs");
    ASSERT_TRUE(first && second);
    // The dialog's rectangle (Prefs.frm: at 140, 100, 360 x 280).
    int differing = 0;
    for (int y = 100; y < 380; ++y)
        for (int x = 140; x < 500; ++x)
            differing += (first->pixel(x, y) & 0xFFFFFF) != (second->pixel(x, y) & 0xFFFFFF);
    EXPECT_EQ(differing, 0) << "pixels of the first start's dialog unlike the next start's";
}

TEST(AlmanacMenus, TheVolumeNumberShowsOnlyTheSlidersValue)
{
    // The slider goes from 100 to 50: the number beside it (the dialog's "VolumeValue" at 420, 282,
    // 56 x 20 on the screen) is the two digits of 50, with nothing of the three of 100 left after them.
    scenario::Run run("almanac_prefs_volume.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    EXPECT_FALSE(run.isPlain("volume", { 420, 282, 22, 20 })) << "the number is drawn";
    EXPECT_TRUE(run.isPlain("volume", { 442, 282, 34, 20 })) << "no third digit beside it";
}

TEST(AlmanacMenus, TheRegistrationFormIsFramedOverTheMainMenusBand)
{
    // The form at 20, 20 stands on the main menu's dark title band: its frame's gold line runs
    // along its top and sides there too, so the band and the form's title bar do not run together.
    scenario::Run run("almanac_registro.script", "disk");
    ASSERT_TRUE(run.exitedNormally());
    constexpr uint32_t frame = 0xF0B828;
    run.expectProbes({ { "registro",
        { { 320, 20, frame, "top edge" }, { 20, 36, frame, "left edge by the title" },
            { 619, 36, frame, "right edge by the title" } } } });
}

TEST(AlmanacMenus, ADamagedPreferencesFileGivesTheShippedOnes)
{
    struct Case {
        const char* what;
        Bytes file;
    };
    // A form inside the table: type 17 with an empty data table.
    Bytes withForm = Bytes { 0x09, 8, 0, 0, 0, 1, 0, 0, 0 } + key("Volume") + Bytes { 0x17, 0x09, 1, 0, 0, 0, 0, 0, 0, 0 };
    // A table claiming two thousand million pairs.
    Bytes hugeCount = Bytes { 0x09, 8, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F } + key("Volume") + Bytes { 0x20, 50 };
    const Case cases[] = {
        { "cut short", Bytes(shippedPrefs.begin(), shippedPrefs.begin() + 40) },
        { "a form inside", withForm },
        { "a huge count", hugeCount },
        { "not a table", Bytes { 0x20, 75 } },
    };
    for (const Case& c : cases) {
        UserFolder user("damaged");
        writeBytes(user.path / "PREFS.DAT", c.file);
        scenario::Run run("almanac_quit.script", "disk", "", user.path);
        ASSERT_TRUE(run.exitedNormally()) << c.what;
        run.expectProbes({ { "main", { { 218, 100, ground, "the main menu" } } } });
        // The damaged file is kept aside as it was; the first preferences were written at exit.
        EXPECT_EQ(fileBytes(run.shots() / "user" / "PREFS.BAD"), c.file) << c.what;
        EXPECT_EQ(fileBytes(run.shots() / "user" / "PREFS.DAT"), shippedPrefs) << c.what;
    }
}

TEST(AlmanacMenus, AStartAfterAnInterruptedSaveAndAnotherDamagedFileKeepsEveryCopy)
{
    // The last run was killed while saving, and had already set a damaged PREFS.DAT aside; this
    // start finds PREFS.DAT damaged again. The script does not answer the box that tells so.
    UserFolder user("again");
    const Bytes earlier = { 'a', 'n', 't', 'e', 's' };
    const Bytes damaged = { 0x20, 75 };
    writeBytes(user.path / "PREFS.BAD", earlier);
    writeBytes(user.path / "PREFS.DAT", damaged);
    writeBytes(user.path / "PREFS.DAT.new", { 0x09 });
    writeBytes(user.path / "Registro.dat.tmp", { '0', 'Q' });
    scenario::Run run("almanac_quit.script", "disk", "", user.path);
    ASSERT_TRUE(run.exitedNormally());
    fs::path folder = run.shots() / "user";
    EXPECT_EQ(fileBytes(folder / "PREFS.BAD"), earlier);
    EXPECT_EQ(fileBytes(folder / "PREFS.1.BAD"), damaged);
    EXPECT_EQ(fileBytes(folder / "PREFS.DAT"), shippedPrefs);
    EXPECT_FALSE(fs::exists(folder / "Registro.dat.tmp"));
    EXPECT_FALSE(fs::exists(folder / "PREFS.DAT.new"));
    // The box was shown over the start, as the user saw it.
    EXPECT_TRUE(fs::exists(run.shots() / "box-1.png"));
    EXPECT_FALSE(fs::exists(run.shots() / "box-2.png"));
}

TEST(AlmanacMenus, TheMainMenuSpeaksItsHelpOnceAndOuvirRepeatsIt)
{
    // The script opens the main menu, the curiosities, the main menu again, presses "Ouvir",
    // then opens the word search twice.
    struct Case {
        const char* what;
        uint8_t narrator; // "PlayNarrator" in the PREFS.DAT the run starts with
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        { "narration on", yes, { "principal.wav", "curiosidades.wav", "principal.wav", "busca.wav" } },
        { "narration off: only the button speaks", no, { "principal.wav" } },
    };
    for (const Case& c : cases) {
        UserFolder user("narrator");
        writeBytes(user.path / "PREFS.DAT", prefsFile(no, 75, no, c.narrator));
        scenario::Run run("almanac_narracao.script", "disk", "", user.path);
        ASSERT_TRUE(run.exitedNormally()) << c.what;
        run.expectProbes({ { "ouvir", { { 218, 100, ground, "back on the main menu" } } } });
        EXPECT_EQ(fileLines(run.shots() / "sounds.txt"), c.heard) << c.what;
    }
}

} // namespace almanacMenusTest
