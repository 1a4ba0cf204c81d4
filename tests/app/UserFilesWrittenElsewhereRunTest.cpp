// User files the program did not write as it writes them, in runs of the program: a file of
// another program that keeps the files' format, a file saved on another content folder. Each is
// read with no box and shown as its format says (checked against a run given the file as the
// program itself would have written it), and each save keeps all of it.

#include "platform/gfx/Png.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/FileText.h"
#include "tests/support/QelcDump.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace userFilesWrittenElsewhereRun {

namespace fs = std::filesystem;

namespace {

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

// The 34 rows of a day in text notation, TEXT at 09:00.
std::string dayRows(const std::string& text)
{
    std::string rows = "(list";
    for (int hour = 7; hour <= 23; ++hour) {
        for (const char* minutes : { ":00", ":30" }) {
            std::string time = (hour < 10 ? "0" : "") + std::to_string(hour) + minutes;
            rows += " (list \"" + time + "\" \"" + (time == "09:00" ? text : "") + "\")";
        }
    }
    return rows + ")";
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

} // namespace userFilesWrittenElsewhereRun
