// A content file found damaged, whatever its kind and whenever it is read (at the start or when a
// screen opens), ends the program with status 255 after the box that names the file and the
// content folder; standard error says the same. Each case runs the program headless on a copy of
// the almanac's disk in which one file is empty, cut to half, or garbage that begins like the
// file (a valid value, a valid header) and goes on with random bytes; or a record file whose
// records all decode but are not what their screen reads (an element of another type, or no list
// at all). The runs go side by side.

#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/FileLocator.h"
#include "framework/runtime/List.h"
#include "tests/support/FileText.h"
#include "tests/support/HeldFile.h"
#include "tests/support/MirroredDisk.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using qel::test::fileText;

// The scripts that reach the screen reading the file: the damaged file is read by the action
// before "answer 1", which takes the box.
constexpr const char* atStart = "answer 1\n";
constexpr const char* curiosities = "wait 1500\nclick 320 330\nwait 1500\nclick 185 188\nanswer 1\n";
constexpr const char* quizQuestion = "wait 1500\nclick 524 330\nwait 1500\nclick 560 446\nwait 1500\n"
                                     "click 220 334\nwait 1500\nclick 320 382\nwait 300\nclick 560 446\n"
                                     "wait 1500\nclick 120 196\nwait 500\nclick 510 260\nanswer 1\n";
// The first video's page, and "Tocar" on it.
constexpr const char* firstVideo = "wait 1500\nclick 320 118\nwait 1500\nclick 175 250\nwait 500\n"
                                   "dblclick 160 130\nwait 1500\nclick 445 399\nanswer 1\n";
constexpr const char* reviewArticle = "wait 1500\nclick 524 224\nwait 1500\nclick 398 374\nwait 500\n"
                                      "click 260 143\nanswer 1\n";

struct Kind {
    const char* file; // below the disk's folder
    const char* script;
    const char* words; // the program's command line after the options
    // How the garbage begins: these bytes, or (when null) the original's first `keep` bytes.
    const char* begin;
    size_t keep;
};

const Kind kinds[] = {
    // Record files read at the start.
    { "Media/Midias.DAT", atStart, "", nullptr, 4 },
    { "Media/ATNamLst.IDX", atStart, "", nullptr, 1024 },
    // A form, a file of one value (true, then bytes), a picture, a cursor, the program's icon,
    // the narration.
    { "Media/MainForm.etn", atStart, "", nullptr, size_t(-1) },
    { "Media/global.etn", atStart, "", "\x1E", 0 },
    { "Media/bbajuda_up.bmp", atStart, "", nullptr, 2 },
    { "cursors/104.cur", atStart, "", nullptr, 4 },
    { "cursors/101.ico", atStart, "", nullptr, 4 },
    { "Media/Narracao/principal.wav", atStart, "", nullptr, 12 },
    // Record files read when a screen opens.
    { "Media/DBCurio.dat", curiosities, "", nullptr, 4 },
    { "Media/CVSbCatL.dtt", curiosities, "", nullptr, 4 },
    { "Media/Jogo.DAT", quizQuestion, "", nullptr, 4 },
    { "Media/JGIDList.IDX", quizQuestion, "", nullptr, 1024 },
    { "Media/RTTitulo.IDX", reviewArticle, "", nullptr, 1024 },
    // A movie, played from its page: cut to half it still begins as a whole one.
    { "Media/Movies/vd0001.avi", firstVideo, "", nullptr, 12 },
    // The agenda's content and tables.
    { "Media/Agenda.dat", atStart, "Agenda", nullptr, 4 },
    { "Media/agferiad.tbl", atStart, "Agenda", "(list 1 2)", 0 },
    { "Media/agregras.tbl", atStart, "Agenda", "(list 1 2)", 0 },
};

// The scripts that reach the screens reading the record files, as the ones above: the review's
// list of June (its records' titles), Austria's map in the atlas, the first entry of the entries'
// category "Brasil", and the timeline's Middle Ages.
constexpr const char* reviewList = "wait 1500\nclick 524 224\nwait 1500\nclick 398 374\nanswer 1\n";
constexpr const char* atlasMap = "wait 1500\nclick 524 118\nwait 1500\nclick 340 134\nwait 800\n"
                                 "dblclick 175 233\nanswer 1\n";
constexpr const char* entryPage = "wait 1500\nclick 100 110\nwait 1000\nclick 124 174\nwait 300\n"
                                  "click 300 166\nwait 300\nclick 470 192\nanswer 1\n";
constexpr const char* timelineEra = "wait 1500\nclick 320 224\nwait 1500\nclick 116 292\nanswer 1\n";

// A record's element set to the value.
qelValue withElement(const qelValue& record, int32_t element, const qelValue& value)
{
    qelValue changed = qelCopy(record);
    qelPut(changed, element, value);
    return changed;
}

struct RecordDamage {
    const char* file; // below the disk's folder
    const char* script;
    const char* what;
    qelValue (*change)(const qelValue& record);
};

const RecordDamage recordDamages[] = {
    { "Media/DBCurio.dat", curiosities, "the layout nil", [](const qelValue& r) { return withElement(r, 1, qelNil); } },
    { "Media/Retro.DAT", reviewList, "the category an empty list of integers",
        [](const qelValue& r) { return withElement(r, 1, qelNewIntList(4)); } },
    { "Media/Atlas.DAT", atlasMap, "a number, no list", [](const qelValue&) { return qelMakeInt(7); } },
    { "Media/Atlas.DAT", atlasMap, "the marker's x a text",
        [](const qelValue& r) { return withElement(r, 8, qelValue("116")); } },
    { "Media/Verbetes.DAT", entryPage, "a number, no list", [](const qelValue&) { return qelMakeInt(7); } },
    { "Media/TimeLine.dat", timelineEra, "a number, no list", [](const qelValue&) { return qelMakeInt(7); } },
    { "Media/TimeLine.dat", timelineEra, "the line a number",
        [](const qelValue& r) { return withElement(r, 3, qelMakeInt(1500)); } },
};

// The bytes of the disk's record file with every item changed, written through FOLDER.
std::string changedRecords(const RecordDamage& damage, const fs::path& folder)
{
    fs::path written = folder / fs::path(damage.file).filename();
    {
        qelValue original = qelOpenArchive(qelValue((fs::path(QEL_DISK_ROOT) / "disk" / damage.file).c_str()), 0);
        qelValue changed = qelCreateArchive(qelValue(written.c_str()), 0);
        EXPECT_TRUE(qelArchiveOf(original) && qelArchiveOf(changed)) << damage.file;
        if (!qelArchiveOf(original) || !qelArchiveOf(changed))
            return {};
        for (int32_t i = 0; i < qelArchiveOf(original)->count(); ++i)
            qelArchiveOf(changed)->add(damage.change(qelArchiveOf(original)->get(i)));
        qelArchiveOf(changed)->flush();
    }
    return fileText(written);
}

enum class Damage { Empty, Half, Garbage };
constexpr Damage damages[] = { Damage::Empty, Damage::Half, Damage::Garbage };
constexpr const char* damageNames[] = { "empty", "cut to half", "garbage after a valid beginning" };

std::string damaged(const std::string& original, const Kind& kind, Damage damage)
{
    switch (damage) {
    case Damage::Empty:
        return {};
    case Damage::Half:
        return original.substr(0, original.size() / 2);
    case Damage::Garbage:
        break;
    }
    std::string bytes = kind.begin ? std::string(kind.begin) : original.substr(0, std::min(kind.keep, original.size()));
    std::mt19937 random(7);
    size_t more = std::max<size_t>(64, original.size() > bytes.size() ? original.size() - bytes.size() : 0);
    for (size_t i = 0; i < more; ++i)
        bytes += char(random());
    return bytes;
}

struct Case {
    std::string what;
    std::string file;
    fs::path folder;
    fs::path disk;
};

// The runs of the cases, each a program headless on its own copy of the disk, whose file FILE
// holds BYTES; run side by side by runAndCheck.
class DamagedRuns {
public:
    explicit DamagedRuns(const fs::path& scratch)
        : m_scratch(scratch)
    {
    }

    void add(const std::string& what, const std::string& file, const std::string& bytes, const char* script,
        const char* words)
    {
        Case c;
        c.what = what;
        c.file = file;
        c.folder = m_scratch / ("case" + std::to_string(m_cases.size()));
        c.disk = c.folder / "disk";
        // The copy is its own source disk: no "SourceDisk" leads back to the original.
        qel::test::mirrorDisk(fs::path(QEL_DISK_ROOT) / "disk", c.disk, { { file, bytes } });
        fs::create_directories(c.folder / "user");
        fs::create_directories(c.folder / "shots");
        std::ofstream(c.folder / "input.script") << script;
        // Why the bound: a run that never ends is a failure of its own, not a hung test.
        std::ofstream(c.folder / "run.sh")
            << "cd '" << c.folder.string() << "' || exit 1\n"
            << "VELARIM_USER_DIR=user LSAN_OPTIONS=suppressions='" << QEL_TEST_DATA << "/../lsan.supp' "
            << "timeout -k 5 240 '" << QEL_BUILD_DIR << "/bin/velarim' --headless --disk '" << c.disk.string()
            << "' --script input.script --screens shots " << words << " >out.txt 2>err.txt </dev/null\n"
            << "echo $? >status.txt\n";
        m_commands += "'" + (c.folder / "run.sh").string() + "'\n";
        m_cases.push_back(c);
    }

    // Runs every case and checks that each ended with status 255 after the report that names its
    // file and the content folder, on standard error and in the program's box.
    void runAndCheck()
    {
        std::ofstream(m_scratch / "runs.txt") << m_commands;
        // Four runs at a time: each is one core's work, and the test runner runs other tests beside.
        unsigned parallel = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
        std::string all
            = "xargs -P " + std::to_string(parallel) + " -n 1 sh <'" + (m_scratch / "runs.txt").string() + "'";
        ASSERT_EQ(std::system(all.c_str()), 0);

        for (const Case& c : m_cases) {
            SCOPED_TRACE(c.what);
            std::string said = fileText(c.folder / "err.txt");
            EXPECT_EQ(std::atoi(fileText(c.folder / "status.txt").c_str()), 255) << said;
            const std::string named = "O arquivo " + c.file + " est\xC3\xA1 danificado";
            const std::string folder = "Pasta do disco: " + c.disk.string();
            EXPECT_NE(said.find(named), std::string::npos) << said;
            EXPECT_NE(said.find(folder), std::string::npos) << said;
            std::string boxes = fileText(c.folder / "shots" / "boxes.txt");
            EXPECT_NE(boxes.find(named), std::string::npos) << boxes;
            EXPECT_NE(boxes.find(folder), std::string::npos) << boxes;
        }
    }

private:
    fs::path m_scratch;
    std::vector<Case> m_cases;
    std::string m_commands;
};

} // namespace

TEST(DamagedContentRun, EveryDamagedContentFileIsToldInTheBoxThatNamesItAndEndsWith255)
{
    TempFolder scratch("velarim-damaged");
    const fs::path disk = fs::path(QEL_DISK_ROOT) / "disk";
    DamagedRuns runs(scratch.path());
    for (const Kind& kind : kinds) {
        std::string original = fileText(disk / kind.file);
        ASSERT_FALSE(original.empty()) << kind.file;
        for (Damage damage : damages)
            runs.add(std::string(kind.file) + ", " + damageNames[int(damage)], kind.file,
                damaged(original, kind, damage), kind.script, kind.words);
    }
    runs.runAndCheck();
}

TEST(DamagedContentRun, ARecordFileWhoseRecordsTheScreenCannotReadIsToldAsDamagedAndEndsWith255)
{
    TempFolder scratch("velarim-records");
    DamagedRuns runs(scratch.path());
    for (const RecordDamage& damage : recordDamages) {
        std::string bytes = changedRecords(damage, scratch.path());
        ASSERT_FALSE(bytes.empty()) << damage.file;
        runs.add(std::string(damage.file) + ", every record " + damage.what, damage.file, bytes, damage.script, "");
    }
    runs.runAndCheck();
}

// A whole content file that another program holds for writing (flock -x) cannot be read either,
// but it is not damaged: the box says it is in use, and the program still ends with status 255.
TEST(DamagedContentRun, AContentFileAnotherProgramHoldsIsToldAsInUseNotAsDamaged)
{
    TempFolder scratch("velarim-held-content");
    for (const char* file : { "Media/ATNamLst.IDX", "Media/Midias.DAT" }) {
        SCOPED_TRACE(file);
        fs::path folder = scratch.path() / fs::path(file).filename();
        fs::path disk = folder / "disk";
        // The held file is a copy of its own: the mirror's other files are links to the disk the
        // other tests read, and a lock on a link would hold that disk's file.
        const fs::path original = fs::path(QEL_DISK_ROOT) / "disk" / file;
        qel::test::mirrorDisk(fs::path(QEL_DISK_ROOT) / "disk", disk, { { file, fileText(original) } });
        ASSERT_FALSE(fs::is_symlink(disk / file));
        fs::create_directories(folder / "user");
        fs::create_directories(folder / "shots");
        std::ofstream(folder / "input.script") << atStart;
        auto holder = qel::test::holdFile(disk / file, folder);
        std::string run = "cd '" + folder.string() + "' && VELARIM_USER_DIR=user LSAN_OPTIONS=suppressions='"
            + QEL_TEST_DATA + "/../lsan.supp' timeout -k 5 240 '" + QEL_BUILD_DIR + "/bin/velarim' --headless --disk '"
            + disk.string()
            + "' --script input.script --screens shots >out.txt 2>err.txt </dev/null; echo $? >status.txt";
        std::system(run.c_str());
        holder.reset();
        EXPECT_EQ(std::atoi(fileText(folder / "status.txt").c_str()), 255) << fileText(folder / "err.txt");
        std::string boxes = fileText(folder / "shots" / "boxes.txt");
        EXPECT_NE(
            boxes.find("O arquivo " + std::string(file) + " est\xC3\xA1 em uso por outro programa"), std::string::npos)
            << boxes;
        EXPECT_EQ(boxes.find("danificado"), std::string::npos) << boxes;
    }
}
