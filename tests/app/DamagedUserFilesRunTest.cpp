// Damaged user files in runs of the program: each file the program wrote, damaged (a byte of a
// saved search's "Ordered Field" flipped, a criteria row of one item, marks kept as texts...), is
// told in the box of damaged files and set aside whole, and the program goes on without it to a
// normal end; the user files that are whole stay as they were.

#include "tests/support/CommandOutput.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace damagedUserFilesRun {

namespace fs = std::filesystem;

namespace {

using qel::test::commandOutput;
using qel::test::fileText;
using qel::test::shellQuoted;

// On 5 May 1998, every user file read: the preferences at the start; the marks menu (it counts
// the marks); the saved searches of the countries, the states, the regions and the blocs; the
// agenda's day view, the next day and the month; the quiz (a saved game asked for by a code no
// game has, which the saved games are read for, then a new game, then Sair); the word search's
// tour editor (Cancelar); then the quit.
const char* const readingEveryFile = R"(date 1998-05-05 10:00
wait 1500
click 164 452
wait 300
key Escape
wait 300
click 116 224
wait 1500
click 180 175
wait 500
key Escape
wait 300
click 460 175
wait 500
key Escape
wait 300
click 180 305
wait 500
key Escape
wait 300
click 460 305
wait 500
key Escape
wait 300
click 356 28
wait 1500
click 116 330
wait 1500
click 72 104
wait 300
click 412 104
wait 1500
click 356 28
wait 1500
click 524 330
wait 1500
click 560 446
wait 1500
click 420 175
wait 300
click 330 231
text "ZZZZ"
click 220 334
answer 1
wait 1500
click 220 175
wait 300
click 220 334
wait 1500
click 320 382
wait 300
click 210 446
wait 1500
click 100 452
wait 300
click 200 73
text "tarsila"
key Enter
wait 100
click 500 247
wait 100
click 280 420
wait 100
click 500 197
wait 300
click 490 380
wait 300
close
wait 100
key Enter
)";

std::string bytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file the program wrote (the user files' seed corpus of the fuzz harness, byte 0 its choice
// of file), as it is in the user folder.
std::string written(const char* seed)
{
    return bytesOf(fs::path(QEL_TEST_DATA) / "../../fuzz/corpus/user_files" / seed).substr(1);
}

// The bytes with the first byte of `part` (its first occurrence) flipped.
std::string flippedIn(std::string bytes, const std::string& part, size_t at = 0)
{
    size_t where = bytes.find(part);
    EXPECT_NE(where, std::string::npos) << part;
    if (where != std::string::npos)
        bytes[where + at] = char(bytes[where + at] ^ 0xFF);
    return bytes;
}

// A user file holding the one value written in text notation, compiled and archived by qelc.
std::string archivedNotation(const fs::path& scratch, const std::string& notation)
{
    fs::path text = scratch / "value.txt";
    fs::path value = scratch / "value.bin";
    fs::path file = scratch / "value.DTT";
    std::ofstream(text) << notation;
    std::string qelc = shellQuoted(std::string(QEL_BUILD_DIR) + "/bin/qelc");
    commandOutput(qelc + " compile " + shellQuoted(text.string()) + " -o " + shellQuoted(value.string()) + " && "
        + qelc + " archive " + shellQuoted(file.string()) + " " + shellQuoted(value.string()));
    std::string bytes = bytesOf(file);
    fs::remove(file);
    return bytes;
}

struct UserFileDamage {
    const char* name;
    const char* aside;
    std::string whole;
    std::string damaged;
};

} // namespace

// Two runs: each finds half the files damaged and the others whole.
TEST(DamagedUserFilesRun, EachDamagedFileIsToldAndSetAsideAndTheProgramGoesOn)
{
    TempFolder root("velarim-damaged-user-files");
    // A search of the states whose second row names its field alone.
    std::string oneItemRow = archivedNotation(root.path(),
        "(list (table (\"Name\" \"Grandes\") (\"Tipo\" \"Estados\") (\"Contents\" (list \"Estado\"))"
        " (\"Criteria Table\" (table (\"Estado\" 0) (\"\xC3\x81rea\" 5)))"
        " (\"Criteria List\" (list (list \"Estado\" \"Ascen\" \"\" 1) (list \"\xC3\x81rea\")))"
        " (\"Ordered Field\" 0) (\"Order\" \"Ascen\")))");
    // An agenda whose day keeps a number where its reminders go.
    std::string numberReminders = archivedNotation(root.path(),
        "(table (\"124\" (table (\"Compromissos\" (list (list \"07:00\" \"Dentista\"))) (\"Lembretes\" 5))))");
    // Marks kept as texts, and a tour whose entries are texts.
    std::string textMarks = archivedNotation(root.path(), "(list \"7\")");
    std::string textTour
        = archivedNotation(root.path(), "(table (\"ListaDeRoteiros\" (list \"Viagem\")) (\"Viagem\" (list \"7\")))");
    const std::vector<UserFileDamage> files = {
        { "Agenda.DTT", "Agenda.BAD", written("agenda"), numberReminders },
        { "PesqPais.DTT", "PesqPais.BAD", written("paises"), flippedIn(written("paises"), "Ordered Field", 3) },
        { "PesqEsta.DTT", "PesqEsta.BAD", written("estados"), oneItemRow },
        { "PesqRegi.DTT", "PesqRegi.BAD", written("regiao"), flippedIn(written("regiao"), "Ordered Field", 12) },
        { "PesqBloc.DTT", "PesqBloc.BAD", written("bloco"), flippedIn(written("bloco"), "Criteria List", 1) },
        { "MARKLIST.DTT", "MARKLIST.BAD", written("marks"), textMarks },
        { "RotPesq.DTT", "RotPesq.BAD", written("tours"), textTour },
        { "Jogo.DTT", "JOGO.BAD", written("games"), written("games").substr(0, 20) },
        { "PREFS.DAT", "PREFS.BAD", written("preferences"), flippedIn(written("preferences"), "Volume", 6) },
    };
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        fs::path user = root / ("user-" + std::to_string(run));
        fs::path shots = root / ("shots-" + std::to_string(run));
        fs::create_directories(user);
        fs::create_directories(shots);
        for (size_t i = 0; i < files.size(); ++i)
            std::ofstream(user / files[i].name, std::ios::binary) << (i % 2 == size_t(run) ? files[i].damaged : files[i].whole);
        std::ofstream(root / "input.script") << readingEveryFile;
        fs::path err = root / "stderr.txt";
        std::string command = "VELARIM_USER_DIR=" + shellQuoted(user.string()) + " LSAN_OPTIONS=suppressions="
            + shellQuoted(std::string(QEL_TEST_DATA) + "/../lsan.supp") + " "
            + shellQuoted(std::string(QEL_BUILD_DIR) + "/bin/velarim") + " --headless --disk "
            + shellQuoted(std::string(QEL_DISK_ROOT) + "/disk") + " --script " + shellQuoted((root / "input.script").string())
            + " --screens " + shellQuoted(shots.string()) + " 2>" + shellQuoted(err.string());
        int status = std::system(command.c_str());
        std::string said = fileText(err);
        std::string boxes = fileText(shots / "boxes.txt");
        ASSERT_TRUE(WIFEXITED(status)) << said;
        EXPECT_EQ(WEXITSTATUS(status), 0) << said;
        EXPECT_EQ(said.find("ERROR"), std::string::npos) << said;
        for (size_t i = 0; i < files.size(); ++i) {
            const UserFileDamage& file = files[i];
            SCOPED_TRACE(file.name);
            if (i % 2 == size_t(run)) {
                EXPECT_EQ(bytesOf(user / file.aside), file.damaged);
                EXPECT_NE(boxes.find(std::string("O arquivo ") + file.name + " estava danificado"), std::string::npos)
                    << boxes;
            } else {
                EXPECT_EQ(bytesOf(user / file.name), file.whole);
                EXPECT_FALSE(fs::exists(user / file.aside));
            }
        }
    }
}

} // namespace damagedUserFilesRun
