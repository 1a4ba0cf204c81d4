// User files the program did not write as it writes them, in runs of the program: a file of
// another program that keeps the files' format, a file saved on another content folder. Each is
// read with no box and shown as its format says (checked against a run given the file as the
// program itself would have written it), and each save keeps all of it.

#include "platform/gfx/Png.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/FileText.h"
#include "tests/support/MirroredDisk.h"
#include "tests/support/QelcDump.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace userFilesWrittenElsewhereRun {

namespace fs = std::filesystem;

namespace {

using qel::test::commandOutput;
using qel::test::fileText;
using qel::test::qelcArchive;
using qel::test::qelcDump;
using qel::test::qelcDumpedEntry;
using qel::test::shellQuoted;

// What a run of the program left: its exit status, what it wrote on standard error, the boxes it
// showed; its pictures are in `shots`.
struct ProgramRun {
    int status = -1;
    std::string said;
    std::string boxes;
    fs::path shots;
};

// Runs the program headless on the content folder DISK with the user folder USER and the script;
// WORDS follow the options. NAME names its pictures' folder below ROOT.
ProgramRun runProgram(const fs::path& root, const std::string& name, const fs::path& disk, const fs::path& user,
    const std::string& script, const std::string& words = "")
{
    ProgramRun run;
    run.shots = root / ("shots-" + name);
    fs::create_directories(run.shots);
    fs::create_directories(user);
    fs::path input = root / (name + ".script");
    fs::path err = root / (name + ".err");
    std::ofstream(input) << script;
    std::string command = "VELARIM_USER_DIR=" + shellQuoted(user.string()) + " LSAN_OPTIONS=suppressions="
        + shellQuoted(std::string(QEL_TEST_DATA) + "/../lsan.supp") + " "
        + shellQuoted(std::string(QEL_BUILD_DIR) + "/bin/velarim") + " --headless --disk " + shellQuoted(disk.string())
        + " --script " + shellQuoted(input.string()) + " --screens " + shellQuoted(run.shots.string()) + " " + words
        + " 2>" + shellQuoted(err.string());
    int status = std::system(command.c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.said = fileText(err);
    run.boxes = fileText(run.shots / "boxes.txt");
    return run;
}

fs::path almanacDisk()
{
    return fs::path(QEL_DISK_ROOT) / "disk";
}

// How many pixels of the picture NAME differ between two runs' pictures (-1: one is missing or
// of another size).
int pixelsApart(const ProgramRun& one, const ProgramRun& other, const std::string& name)
{
    auto a = platform::gfx::readPng((one.shots / (name + ".png")).string());
    auto b = platform::gfx::readPng((other.shots / (name + ".png")).string());
    if (!a || !b || a->width() != b->width() || a->height() != b->height())
        return -1;
    int apart = 0;
    for (int y = 0; y < a->height(); ++y) {
        for (int x = 0; x < a->width(); ++x)
            apart += (a->pixel(x, y) & 0xFFFFFF) != (b->pixel(x, y) & 0xFFFFFF) ? 1 : 0;
    }
    return apart;
}

// When the file was last written; the earliest time for no file.
fs::file_time_type writtenAt(const fs::path& file)
{
    std::error_code error;
    fs::file_time_type at = fs::last_write_time(file, error);
    return error ? fs::file_time_type::min() : at;
}

// The index file INDEX of the almanac's disk without the key KEY, as qelidx lists and builds it
// (scratch files below SCRATCH).
std::string indexWithout(const fs::path& index, const std::string& key, const fs::path& scratch)
{
    std::string qelidx = shellQuoted(std::string(QEL_BUILD_DIR) + "/bin/qelidx");
    std::istringstream items(commandOutput(qelidx + " prefix " + shellQuoted(index.string()) + " ''"));
    std::string source = "(table";
    for (std::string line; std::getline(items, line);) {
        if (line.rfind("\"" + key + "\" ", 0) != 0 && line.rfind("\"__QEL_INDEX_COUNT__\"", 0) != 0)
            source += "\n(" + line + ")";
    }
    fs::path text = scratch / (index.filename().string() + ".txt");
    fs::path built = scratch / index.filename();
    std::ofstream(text) << source << ")\n";
    commandOutput(qelidx + " build " + shellQuoted(text.string()) + " -o " + shellQuoted(built.string()));
    return fileText(built);
}

// The 34 rows of a day in text notation, each the text TEXTS give its time ("09:00") or none.
std::string dayRows(const std::map<std::string, std::string>& texts)
{
    std::string rows = "(list";
    for (int hour = 7; hour <= 23; ++hour) {
        for (const char* minutes : { ":00", ":30" }) {
            std::string time = (hour < 10 ? "0" : "") + std::to_string(hour) + minutes;
            auto text = texts.find(time);
            rows += " (list \"" + time + "\" \"" + (text == texts.end() ? "" : text->second) + "\")";
        }
    }
    return rows + ")";
}

// The 34 rows of a day in text notation, TEXT at 09:00.
std::string dayRows(const std::string& text)
{
    return dayRows({ { "09:00", text } });
}

} // namespace

// The agenda alone on 5 May 1998, whose record keeps its rows and no reminders: the day view
// shows the rows and, in the reminders' place, what a day with the empty reminders shows; an
// appointment typed on the next day is saved beside the day as it was.
TEST(UserFilesWrittenElsewhereRun, ADayWithoutOneOfItsListsIsShownAndKept)
{
    TempFolder root("velarim-elsewhere-agenda");
    // The day view of 5 May, then 09:00 of the 6th typed; the script's end closes the window.
    const std::string script = "date 1998-05-05 10:00\nwait 1500\nclick 336 104\nwait 1500\nshot day\n"
                               "click 72 104\nwait 100\nclick 400 237\ntext \"OUTRA\"\nkey Enter\nwait 100\n";
    const std::string rows = dayRows("Dentista");
    fs::path user = root / "user";
    fs::path whole = root / "whole";
    fs::create_directories(user);
    fs::create_directories(whole);
    qelcArchive(user / "Agenda.DTT", "(table (\"124\" (table (\"Compromissos\" " + rows + "))))");
    qelcArchive(whole / "Agenda.DTT",
        "(table (\"124\" (table (\"Compromissos\" " + rows + ") (\"Lembretes\" (list \"   \")))))");
    const std::string stored = qelcDump(user / "Agenda.DTT");
    ASSERT_FALSE(qelcDumpedEntry(stored, "124").empty()) << stored;

    ProgramRun run = runProgram(root.path(), "read", almanacDisk(), user, script, "Agenda");
    ProgramRun reference = runProgram(root.path(), "whole", almanacDisk(), whole, script, "Agenda");
    ASSERT_EQ(run.status, 0) << run.said;
    ASSERT_EQ(reference.status, 0) << reference.said;
    EXPECT_EQ(run.boxes, "");
    EXPECT_FALSE(fs::exists(user / "Agenda.BAD"));
    EXPECT_EQ(pixelsApart(run, reference, "day"), 0);
    const std::string saved = qelcDump(user / "Agenda.DTT");
    EXPECT_EQ(qelcDumpedEntry(saved, "124"), qelcDumpedEntry(stored, "124")) << saved;
    EXPECT_NE(qelcDumpedEntry(saved, "125").find("OUTRA"), std::string::npos) << saved;
}

// The agenda alone on 5 May 1998, whose record keeps one of its lists empty, a list of texts or a
// list of integers (empty, either is a list of no texts): the day view offers the empty rows, or
// the blank reminder, in its place as a run given the day with that list as the program writes it
// does, and a reminder or an appointment typed there and kept by Enter is shown and saved as in
// that run, with the rest of the day.
TEST(UserFilesWrittenElsewhereRun, ADayWithAnEmptyListOffersItsRowsAndSavesWhatIsTypedThere)
{
    const std::string rows = dayRows("Dentista");
    const std::string emptyRows = dayRows("");
    const std::string reminders = "(list \"Ligar\" \"    \")";
    struct Case {
        const char* name;
        std::string record;
        std::string ordinary;
        // Where the text is typed: the reminders' first entry, or the 09:00 row.
        const char* place;
        // The day's text the file held, and the one typed.
        const char* kept;
        const char* typed;
    };
    const Case cases[] = {
        { "reminders-list", "(\"Compromissos\" " + rows + ") (\"Lembretes\" (list))",
            "(\"Compromissos\" " + rows + ") (\"Lembretes\" (list \"   \"))", "410 399", "Dentista", "LEMBRAR" },
        { "reminders-intlist", "(\"Compromissos\" " + rows + ") (\"Lembretes\" (intlist))",
            "(\"Compromissos\" " + rows + ") (\"Lembretes\" (list \"   \"))", "410 399", "Dentista", "LEMBRAR" },
        { "rows-list", "(\"Compromissos\" (list)) (\"Lembretes\" " + reminders + ")",
            "(\"Compromissos\" " + emptyRows + ") (\"Lembretes\" " + reminders + ")", "400 237", "Ligar", "OUTRA" },
        { "rows-intlist", "(\"Compromissos\" (intlist)) (\"Lembretes\" " + reminders + ")",
            "(\"Compromissos\" " + emptyRows + ") (\"Lembretes\" " + reminders + ")", "400 237", "Ligar", "OUTRA" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder root("velarim-elsewhere-empty-list");
        const std::string script = "date 1998-05-05 10:00\nwait 1500\nclick 336 104\nwait 1500\nshot day\n"
                                   "click "
            + std::string(c.place) + "\nwait 100\ntext \"" + c.typed + "\"\nkey Enter\nwait 100\nshot typed\n";
        fs::path user = root / "user";
        fs::path ordinary = root / "ordinary";
        fs::create_directories(user);
        fs::create_directories(ordinary);
        qelcArchive(user / "Agenda.DTT", "(table (\"124\" (table " + c.record + ")))");
        qelcArchive(ordinary / "Agenda.DTT", "(table (\"124\" (table " + c.ordinary + ")))");
        const std::string stored = qelcDump(user / "Agenda.DTT");
        ASSERT_NE(qelcDumpedEntry(stored, "124").find(c.kept), std::string::npos) << stored;

        ProgramRun run = runProgram(root.path(), "read", almanacDisk(), user, script, "Agenda");
        ProgramRun reference = runProgram(root.path(), "ordinary", almanacDisk(), ordinary, script, "Agenda");
        ASSERT_EQ(run.status, 0) << run.said;
        ASSERT_EQ(reference.status, 0) << reference.said;
        EXPECT_EQ(run.boxes, "");
        EXPECT_FALSE(fs::exists(user / "Agenda.BAD"));
        EXPECT_EQ(pixelsApart(run, reference, "day"), 0);
        EXPECT_EQ(pixelsApart(run, reference, "typed"), 0);
        const std::string saved = qelcDump(user / "Agenda.DTT");
        const std::string day = qelcDumpedEntry(saved, "124");
        EXPECT_NE(day.find(c.typed), std::string::npos) << saved;
        EXPECT_NE(day.find(c.kept), std::string::npos) << saved;
        EXPECT_EQ(day, qelcDumpedEntry(qelcDump(ordinary / "Agenda.DTT"), "124")) << saved;
    }
}

// The agenda alone on 31 December 2004, a leap year, whose file keeps that day as a program
// counting the days of the leap year saves it, under "365": alone, or beside "364" (the day's key
// in a common year's count). The month view marks the day, and the day view shows the two records
// as one, as a run given one record "364" holding both shows it: the rows both hold joined as two
// copies' rows are ("364"'s text / "365"'s), the reminders of both. An appointment typed there is
// saved under "364" with all the day showed, as in that run, and "365", whose texts are now in
// "364", leaves the file.
TEST(UserFilesWrittenElsewhereRun, TheLastDayOfALeapYearShowsWhatItsOwnCountSavedForIt)
{
    const std::string day365 = "(\"365\" (table (\"Compromissos\" " + dayRows("Ceia")
        + ") (\"Lembretes\" (list \"Champanhe\" \"Vinho\" \"    \"))))";
    struct Case {
        const char* name;
        std::string records;
        std::string ordinary;
    };
    const Case cases[] = {
        { "alone", day365,
            "(\"364\" (table (\"Compromissos\" " + dayRows("Ceia")
                + ") (\"Lembretes\" (list \"Champanhe\" \"Vinho\" \"    \"))))" },
        { "beside-364",
            "(\"364\" (table (\"Compromissos\" " + dayRows({ { "09:00", "Missa" }, { "10:00", "Festa" } })
                + ") (\"Lembretes\" (list \"Ligar\" \"Champanhe\" \"    \")))) " + day365,
            "(\"364\" (table (\"Compromissos\" " + dayRows({ { "09:00", "Missa / Ceia" }, { "10:00", "Festa" } })
                + ") (\"Lembretes\" (list \"Ligar\" \"Champanhe\" \"Vinho\" \"    \"))))" },
    };
    // The month view, the day view, then NOVO typed at 11:00; the script's end closes the window.
    const std::string script = "date 2004-12-31 10:00\nwait 1500\nshot month\nclick 336 104\nwait 1500\nshot day\n"
                               "click 400 317\nwait 100\ntext \"NOVO\"\nkey Enter\nwait 100\nshot typed\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder root("velarim-elsewhere-leap-year");
        fs::path user = root / "user";
        fs::path ordinary = root / "ordinary";
        fs::create_directories(user);
        fs::create_directories(ordinary);
        qelcArchive(user / "Agenda.DTT", "(table " + c.records + ")");
        qelcArchive(ordinary / "Agenda.DTT", "(table " + c.ordinary + ")");
        const std::string stored = qelcDump(user / "Agenda.DTT");
        ASSERT_NE(qelcDumpedEntry(stored, "365").find("Ceia"), std::string::npos) << stored;

        ProgramRun run = runProgram(root.path(), "read", almanacDisk(), user, script, "Agenda");
        ProgramRun reference = runProgram(root.path(), "ordinary", almanacDisk(), ordinary, script, "Agenda");
        ASSERT_EQ(run.status, 0) << run.said;
        ASSERT_EQ(reference.status, 0) << reference.said;
        EXPECT_EQ(run.boxes, "");
        EXPECT_FALSE(fs::exists(user / "Agenda.BAD"));
        for (const char* shot : { "month", "day", "typed" })
            EXPECT_EQ(pixelsApart(run, reference, shot), 0) << shot;
        const std::string saved = qelcDump(user / "Agenda.DTT");
        const std::string day = qelcDumpedEntry(saved, "364");
        for (const char* text : { "NOVO", "Ceia", "Vinho" })
            EXPECT_NE(day.find(text), std::string::npos) << text << " in " << saved;
        EXPECT_EQ(day, qelcDumpedEntry(qelcDump(ordinary / "Agenda.DTT"), "364")) << saved;
        EXPECT_EQ(qelcDumpedEntry(saved, "365"), "") << saved;
    }
}

namespace {

// The marks ("Marcas", "Lista de Marcados") and the tours (the entries' home, "Roteiros") on
// 5 May 1998, each pictured.
const std::string marksAndTours = "date 1998-05-05 10:00\nwait 1500\n"
                                  "click 164 452\nwait 300\nclick 210 389\nwait 500\nshot marks\nkey Escape\nwait 300\n"
                                  "click 116 117\nwait 1500\nclick 120 294\nwait 500\nshot tours\n";
// The quit, its question answered.
const std::string quit = "close\nwait 100\nkey Enter\n";

// Marks and a tour of Brasil, Bras\xedlia and S\xe3o Paulo (entries 1, 2, 3), or of the two
// without Bras\xedlia.
void writeMarksAndTour(const fs::path& user, const std::string& ids)
{
    fs::create_directories(user);
    qelcArchive(user / "MARKLIST.DTT", "(intlist " + ids + ")");
    qelcArchive(user / "RotPesq.DTT", "(table (\"ListaDeRoteiros\" (list \"Viagem\")) (\"Viagem\" (intlist " + ids + ")))");
}

} // namespace

// Marks and a tour made on the almanac's disk, then a run on a copy of the disk without one of
// their entries, then the disk again. On the copy the files are read with no box, the marks and
// the tour list the entries the copy has (as a run given marks and a tour of those alone lists
// them), the second row of the tour opens the entry in that row, and unmarking it and marking it
// again, and taking it out of the tour and in again, save files that keep the entry the copy
// lacks; back on the disk, everything is there as before.
TEST(UserFilesWrittenElsewhereRun, AMarkOrATourStepOfAnEntryAnotherDiskLacksIsKeptThere)
{
    TempFolder root("velarim-elsewhere-marks");
    fs::path full = root / "disk";
    fs::path without = root / "disk-without-2";
    qel::test::mirrorDisk(almanacDisk(), full, {});
    std::map<fs::path, std::optional<std::string>> indexes;
    for (const char* index : { "VDBLstID.IDX", "VDBNList.IDX" })
        indexes[fs::path("Media") / index] = indexWithout(almanacDisk() / "Media" / index, "2", root.path());
    qel::test::mirrorDisk(almanacDisk(), without, indexes);

    fs::path user = root / "user";
    fs::path twoEntries = root / "user-two";
    writeMarksAndTour(user, "1 2 3");
    writeMarksAndTour(twoEntries, "1 3");
    const std::string marks = qelcDump(user / "MARKLIST.DTT");
    const std::string tours = qelcDump(user / "RotPesq.DTT");

    ProgramRun before = runProgram(root.path(), "before", full, user, marksAndTours + quit);
    // The tour's second row double-clicked, the entry it opens unmarked and marked again, taken
    // out of the tour ("Roteiros", its row in the tour, "Excluir verbete") and in again
    // ("Incluir verbete", "OK").
    const std::string edits = "click 340 176\nclick 340 176\nwait 1500\n"
                              "click 476 28\nwait 300\nclick 510 86\nwait 300\n"
                              "click 476 28\nwait 300\nclick 510 62\nwait 300\n"
                              "click 476 28\nwait 300\nclick 510 134\nwait 500\n"
                              "click 346 156\nwait 300\nclick 346 381\nwait 300\nclick 346 349\nwait 300\nclick 495 349\nwait 300\n";
    const fs::file_time_type marksWritten = writtenAt(user / "MARKLIST.DTT");
    const fs::file_time_type toursWritten = writtenAt(user / "RotPesq.DTT");
    ProgramRun elsewhere = runProgram(root.path(), "elsewhere", without, user, marksAndTours + edits + quit);
    EXPECT_GT(writtenAt(user / "MARKLIST.DTT"), marksWritten) << "the marks were not saved";
    EXPECT_GT(writtenAt(user / "RotPesq.DTT"), toursWritten) << "the tour was not saved";
    ProgramRun reference = runProgram(root.path(), "reference", without, twoEntries, marksAndTours + quit);
    ProgramRun back = runProgram(root.path(), "back", full, user, marksAndTours + quit);
    for (const ProgramRun* run : { &before, &elsewhere, &reference, &back }) {
        SCOPED_TRACE(run->shots.filename().string());
        ASSERT_EQ(run->status, 0) << run->said;
        EXPECT_EQ(run->boxes, "");
    }
    EXPECT_EQ(pixelsApart(elsewhere, reference, "marks"), 0);
    EXPECT_EQ(pixelsApart(elsewhere, reference, "tours"), 0);
    EXPECT_EQ(qelcDump(user / "MARKLIST.DTT"), marks);
    EXPECT_EQ(qelcDump(user / "RotPesq.DTT"), tours);
    EXPECT_FALSE(fs::exists(user / "MARKLIST.BAD"));
    EXPECT_FALSE(fs::exists(user / "RotPesq.BAD"));
    EXPECT_EQ(pixelsApart(back, before, "marks"), 0);
    EXPECT_EQ(pixelsApart(back, before, "tours"), 0);
    EXPECT_GT(pixelsApart(back, reference, "marks"), 0);
}

// A tour whose third step keeps the section of the word search's result it came from in its high
// bits (4194334: entries' section 64, entry 30, Paran\xe1) lists, opens and offers that entry as
// a run given the same tour with the entry's own list id does: the tours, the entry page the
// third row opens, and the tour editor opened on that page ("Incluir verbete" off: the tour holds
// the entry). The file is read with no box, and the entry taken out of the tour in the editor
// takes its step out of the file.
TEST(UserFilesWrittenElsewhereRun, ATourStepNamesTheEntryOfItsLow16Bits)
{
    TempFolder root("velarim-elsewhere-sections");
    const std::string script = "date 1998-05-05 10:00\nwait 1500\n"
                               "click 116 117\nwait 1500\nclick 120 294\nwait 500\nshot tours\n"
                               "click 340 195\nclick 340 195\nwait 1500\nshot entry\n"
                               "click 476 28\nwait 300\nclick 510 134\nwait 500\nshot editor\n"
                               "click 346 175\nwait 300\nclick 346 381\nwait 300\nclick 495 349\nwait 300\n"
                               + quit;
    fs::path user = root / "user";
    fs::path plain = root / "user-plain";
    for (const auto& [folder, ids] : { std::pair { user, "1 10 4194334" }, std::pair { plain, "1 10 30" } }) {
        fs::create_directories(folder);
        qelcArchive(folder / "RotPesq.DTT",
            "(table (\"ListaDeRoteiros\" (list \"Viagem\")) (\"Viagem\" (intlist " + std::string(ids) + ")))");
    }
    ProgramRun run = runProgram(root.path(), "sections", almanacDisk(), user, script);
    ProgramRun reference = runProgram(root.path(), "plain", almanacDisk(), plain, script);
    ASSERT_EQ(run.status, 0) << run.said;
    ASSERT_EQ(reference.status, 0) << reference.said;
    EXPECT_EQ(run.boxes, "");
    EXPECT_FALSE(fs::exists(user / "RotPesq.BAD"));
    for (const char* picture : { "tours", "entry", "editor" })
        EXPECT_EQ(pixelsApart(run, reference, picture), 0) << picture;
    EXPECT_EQ(qelcDumpedEntry(qelcDump(user / "RotPesq.DTT"), "Viagem"), "(\"Viagem\" (intlist 1 10))");
}

namespace {

// The word search for "tarsila" among the entries, its results saved as a tour ("Salvar como
// roteiro": the editor offers "Meu Roteiro"), the editor pictured and its "OK"; then the quit.
const std::string tourSaved = "wait 1500\nclick 100 452\nwait 300\nclick 200 73\ntext \"tarsila\"\nkey Enter\n"
                              "wait 100\nclick 500 247\nwait 100\nclick 280 420\nwait 100\nclick 500 197\nwait 300\n"
                              "shot editor\nclick 490 348\nwait 300\n"
                              + quit;

} // namespace

// RotPesq.DTT whose list of tour names is an empty list of integers, which a program keeping the
// format may write for no names: the tour editor the word search opens shows no tour but the one
// it offers, as a run without the file does, and the tour saved is in the file, named there.
TEST(UserFilesWrittenElsewhereRun, AnEmptyListOfAnyKindIsNoTourNames)
{
    TempFolder root("velarim-elsewhere-no-names");
    fs::path none = root / "user-none";
    fs::path user = root / "user";
    fs::create_directories(user);
    qelcArchive(user / "RotPesq.DTT", "(table (\"ListaDeRoteiros\" (intlist)))");
    ProgramRun reference = runProgram(root.path(), "none", almanacDisk(), none, tourSaved);
    ProgramRun run = runProgram(root.path(), "empty", almanacDisk(), user, tourSaved);
    ASSERT_EQ(reference.status, 0) << reference.said;
    ASSERT_EQ(run.status, 0) << run.said;
    const std::string saved = qelcDumpedEntry(qelcDump(none / "RotPesq.DTT"), "Meu Roteiro");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(run.boxes, "");
    const std::string tours = qelcDump(user / "RotPesq.DTT");
    EXPECT_EQ(qelcDumpedEntry(tours, "Meu Roteiro"), saved) << tours;
    EXPECT_EQ(qelcDumpedEntry(tours, "ListaDeRoteiros"), "(\"ListaDeRoteiros\" (list \"Meu Roteiro\"))") << tours;
    EXPECT_EQ(pixelsApart(run, reference, "editor"), 0);
}

// RotPesq.DTT whose "ListaDeRoteiros" is no list (the integer 5) beside a tour "A": the file is
// read with no box and nothing set aside, its value naming no tour; the tour editor the word
// search opens shows the tour it offers alone, as a run without the file does, and saves it in
// the file, named there, with "A" kept as it was through that save and the next.
TEST(UserFilesWrittenElsewhereRun, TourNamesThatAreNoListNameNoTourAndTheToursStay)
{
    TempFolder root("velarim-elsewhere-names-no-list");
    fs::path none = root / "user-none";
    fs::path user = root / "user";
    fs::create_directories(user);
    qelcArchive(user / "RotPesq.DTT", "(table (\"ListaDeRoteiros\" 5) (\"A\" (intlist 1 2)))");
    const std::string stored = qelcDump(user / "RotPesq.DTT");
    ASSERT_FALSE(qelcDumpedEntry(stored, "A").empty()) << stored;
    ProgramRun reference = runProgram(root.path(), "none", almanacDisk(), none, tourSaved);
    ASSERT_EQ(reference.status, 0) << reference.said;
    const std::string saved = qelcDumpedEntry(qelcDump(none / "RotPesq.DTT"), "Meu Roteiro");
    ASSERT_FALSE(saved.empty());
    std::vector<ProgramRun> runs;
    for (const char* run : { "first", "second" }) {
        SCOPED_TRACE(run);
        const ProgramRun& made = runs.emplace_back(runProgram(root.path(), run, almanacDisk(), user, tourSaved));
        ASSERT_EQ(made.status, 0) << made.said;
        EXPECT_EQ(made.boxes, "");
        EXPECT_FALSE(fs::exists(user / "RotPesq.BAD"));
        const std::string tours = qelcDump(user / "RotPesq.DTT");
        EXPECT_EQ(qelcDumpedEntry(tours, "A"), qelcDumpedEntry(stored, "A")) << tours;
        EXPECT_EQ(qelcDumpedEntry(tours, "Meu Roteiro"), saved) << tours;
    }
    const std::string tours = qelcDump(user / "RotPesq.DTT");
    // The names as one line (qelc wraps a long list).
    std::string names;
    for (char c : qelcDumpedEntry(tours, "ListaDeRoteiros")) {
        if (c != '\n' && !(c == ' ' && !names.empty() && names.back() == ' '))
            names += c;
        else if (c == '\n')
            names += ' ';
    }
    EXPECT_EQ(names, "(\"ListaDeRoteiros\" (list \"Meu Roteiro\" \"Meu Roteiro 1\"))") << tours;
    EXPECT_EQ(pixelsApart(runs.front(), reference, "editor"), 0);
}

// RotPesq.DTT as a program keeping the format may write it otherwise than the almanac: the tour a
// general list holding its entries' ids, or the table holding a key of its own that no name
// lists. The file is read with no box and nothing set aside, the tours list the tour's entries as
// a run given the tour as an int list does, and the tour the word search saves is added to the
// file with everything else in it as it was.
TEST(UserFilesWrittenElsewhereRun, ATourOfIntegersInAnyListAndAKeyNoNameListsAreKept)
{
    TempFolder root("velarim-elsewhere-tour-shapes");
    // The entries' home, "Roteiros", the tours pictured and the browser left.
    const std::string toursShown = "date 1998-05-05 10:00\nwait 1500\nclick 116 117\nwait 1500\nclick 120 294\n"
                                   "wait 500\nshot tours\nkey Escape\nwait 300\n";
    const std::string names = "(\"ListaDeRoteiros\" (list \"Viagem\"))";
    fs::path plain = root / "user-plain";
    fs::create_directories(plain);
    qelcArchive(plain / "RotPesq.DTT", "(table " + names + " (\"Viagem\" (intlist 1 10)))");
    ProgramRun reference = runProgram(root.path(), "plain", almanacDisk(), plain, toursShown + quit);
    ASSERT_EQ(reference.status, 0) << reference.said;
    struct Case {
        const char* name;
        std::string notation;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        { "general-list", "(table " + names + " (\"Viagem\" (list 1 10)))", { "Viagem" } },
        { "unlisted-key", "(table " + names + " (\"Viagem\" (intlist 1 10)) (\"Notas\" (table (\"De\" \"outro\"))))",
            { "Viagem", "Notas" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path user = root / c.name;
        fs::create_directories(user);
        qelcArchive(user / "RotPesq.DTT", c.notation);
        const std::string stored = qelcDump(user / "RotPesq.DTT");
        ProgramRun run = runProgram(root.path(), c.name, almanacDisk(), user, toursShown + tourSaved);
        ASSERT_EQ(run.status, 0) << run.said;
        EXPECT_EQ(run.boxes, "");
        EXPECT_FALSE(fs::exists(user / "RotPesq.BAD"));
        EXPECT_EQ(pixelsApart(run, reference, "tours"), 0);
        const std::string tours = qelcDump(user / "RotPesq.DTT");
        for (const std::string& key : c.kept) {
            ASSERT_FALSE(qelcDumpedEntry(stored, key).empty()) << stored;
            EXPECT_EQ(qelcDumpedEntry(tours, key), qelcDumpedEntry(stored, key)) << tours;
        }
        const std::string listed = qelcDumpedEntry(tours, "ListaDeRoteiros");
        EXPECT_LT(listed.find("\"Viagem\""), listed.find("\"Meu Roteiro\"")) << tours;
        EXPECT_NE(listed.find("\"Meu Roteiro\""), std::string::npos) << tours;
        EXPECT_FALSE(qelcDumpedEntry(tours, "Meu Roteiro").empty()) << tours;
    }
}

// A tour that names Portinari (entry 62) in three steps, the third with a word search's section in
// its high bits (0x1003E), as a program keeping the format may write it. In the tour editor opened
// on Portinari's page one of its rows is chosen and taken out ("Excluir verbete"), then "OK": the
// file loses that step alone, the other two rows of Portinari staying, and the editor opened again
// lists what it listed before "OK".
TEST(UserFilesWrittenElsewhereRun, TakingOutARowOfATourTakesThatStepAlone)
{
    TempFolder root("velarim-elsewhere-one-step");
    // The tours, the entry of the first row, its marks menu's tour editor.
    const std::string editor
        = "date 1998-05-05 10:00\nwait 1500\nclick 116 117\nwait 1500\nclick 120 294\nwait 500\n"
          "click 340 157\nclick 340 157\nwait 1500\nclick 476 28\nwait 300\nclick 510 134\nwait 500\n";
    // The editor's first row chosen and pictured.
    const std::string pictured = "click 346 137\nwait 300\nshot editor\n";
    struct Case {
        const char* name;
        int row;
        const char* saved;
    };
    const Case cases[] = {
        { "second", 1, "(\"Viagem\" (intlist 62 60 65598))" },
        { "fourth", 3, "(\"Viagem\" (intlist 62 62 60))" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path user = root / c.name;
        fs::create_directories(user);
        qelcArchive(user / "RotPesq.DTT",
            "(table (\"ListaDeRoteiros\" (list \"Viagem\")) (\"Viagem\" (intlist 62 62 60 65598)))");
        const std::string excluded
            = "click 346 " + std::to_string(137 + 19 * c.row) + "\nwait 300\nclick 346 381\nwait 300\n";
        ProgramRun run = runProgram(root.path(), std::string("edit-") + c.name, almanacDisk(), user,
            editor + excluded + pictured + "click 495 349\nwait 300\n" + quit);
        ASSERT_EQ(run.status, 0) << run.said;
        EXPECT_EQ(run.boxes, "");
        EXPECT_EQ(qelcDumpedEntry(qelcDump(user / "RotPesq.DTT"), "Viagem"), c.saved);
        ProgramRun again = runProgram(root.path(), std::string("again-") + c.name, almanacDisk(), user,
            editor + pictured + "key Escape\nwait 300\n" + quit);
        ASSERT_EQ(again.status, 0) << again.said;
        EXPECT_EQ(pixelsApart(run, again, "editor"), 0);
    }
}

} // namespace userFilesWrittenElsewhereRun
