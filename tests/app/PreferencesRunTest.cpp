// The preferences in runs of the program, fed their script a line at a time as a driver feeds
// them (--script -): a preference changed in the preferences dialog, then the quit. A PREFS.DAT
// that the program cannot write over (too large to be read, held by another program, a folder in
// its place) is kept as it is, and the reader is told in a box that names the file and why, as the
// other user files tell theirs; every box reaches the driver as a line it can answer.

#include "platform/sys/ChildProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/HeldFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace preferencesRun {

namespace fs = std::filesystem;

namespace {

using qel::test::fileText;

// Why: a headless run of a few screens takes seconds even under the sanitizers; one that takes
// this long has hung.
constexpr int runLimitMs = 120000;

// The preferences dialog from the help menu, its first switch (the intro) turned and kept by OK;
// then the window's close, and its question answered by Enter.
const std::vector<std::string> introTurned = { "wait 1500", "click 410 452", "wait 300", "click 440 388", "wait 500",
    "click 170 162", "wait 100", "click 240 344", "wait 300", "close", "wait 100", "key Enter" };

// A run of the program on the user folder, fed its lines as it asks for them.
class FedRun {
public:
    FedRun(const fs::path& root, const fs::path& user)
        : m_err(root / "run.err")
    {
        fs::create_directories(root / "shots");
        std::string error;
        m_child = platform::ChildProcess::start(
            { std::string(QEL_BUILD_DIR) + "/bin/velarim", "--headless", "--disk",
                std::string(QEL_DISK_ROOT) + "/disk", "--script", "-", "--screens", (root / "shots").string() },
            { { "VELARIM_USER_DIR", user.string() },
                { "LSAN_OPTIONS", "suppressions=" + std::string(QEL_TEST_DATA) + "/../lsan.supp" } },
            root.string(), m_err.string(), error);
        EXPECT_TRUE(m_child) << error;
    }

    // The program's next line: "@ready", or "@box TYPE CAPTION<tab>TEXT"; empty once it ended.
    std::string next()
    {
        std::string line;
        while (m_child && m_child->readLine(line, runLimitMs) == platform::ChildProcess::Read::Line) {
            if (line.rfind("@ready", 0) == 0 || line.rfind("@box ", 0) == 0)
                return line;
        }
        return std::string();
    }

    bool give(const std::string& line) { return m_child && m_child->writeLine(line); }

    // Each line given as the program asks for it, each box met meanwhile answered (kept in boxes)
    // by `answer`, which sees its line; false when the run ended before its lines did.
    bool play(const std::vector<std::string>& lines, const std::function<int(const std::string&)>& answer)
    {
        for (const std::string& line : lines) {
            std::string asked;
            while ((asked = next()).rfind("@box ", 0) == 0)
                giveAnswer(asked, answer);
            if (asked.empty() || !give(line))
                return false;
        }
        return true;
    }

    // The run to its end: the boxes it still shows answered, the first `waits` lines it asks for
    // given as moments of 100 ms (the dark screen as the program ends), then no more lines. The
    // exit status.
    int finish(const std::function<int(const std::string&)>& answer, int waits)
    {
        for (std::string asked; !(asked = next()).empty();) {
            if (asked.rfind("@box ", 0) == 0)
                giveAnswer(asked, answer);
            else if (waits-- > 0)
                give("wait 100");
            else
                break;
        }
        if (m_child)
            m_child->closeInput();
        return m_child ? m_child->finish(runLimitMs) : -1;
    }

    std::string errors() const { return fileText(m_err); }

    // The texts of the boxes the driver was asked to answer (UTF-8, a line break as "\n").
    std::vector<std::string> boxes;

private:
    void giveAnswer(const std::string& box, const std::function<int(const std::string&)>& answer)
    {
        boxes.push_back(box.substr(box.find('\t') + 1));
        give("answer " + std::to_string(answer(box)));
    }

    fs::path m_err;
    std::unique_ptr<platform::ChildProcess> m_child;
};

// OK for a box that has only OK; Cancel where there is one (the quit's offer to try again: quit
// without the change).
int okOrCancel(const std::string& box)
{
    // The type's number holds the notice flag, its highest bit: beyond an int.
    return (std::strtoul(box.c_str() + 5, nullptr, 10) & 0xF) == 1 ? 2 : 1;
}

bool holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

// PREFS.DAT that the run cannot write over from its start to its end: the change is not written
// over it, and the reader is told in a box that names the preferences, the file and why.
TEST(PreferencesRun, PreferencesThatCannotBeWrittenOverAreKeptAndTold)
{
    struct Case {
        const char* name;
        const char* why; // UTF-8, as the box says it
        bool held; // another program holds it from before the start to the end
        std::function<void(const fs::path& prefs)> make;
        std::function<void(const fs::path& prefs)> kept;
    };
    // Why 3 GB: past the largest file an archive's 32-bit offsets reach; sparse, it takes no room.
    constexpr uintmax_t threeGigabytes = uintmax_t(3) << 30;
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
    const Case cases[] = {
        { "a 3 GB sparse file", "grande demais", false,
            [&](const fs::path& prefs) {
                std::ofstream(prefs).close();
                fs::resize_file(prefs, threeGigabytes);
            },
            [&](const fs::path& prefs) { EXPECT_EQ(fs::file_size(prefs), threeGigabytes); } },
        { "held by another program all through", "em uso por outro programa", true,
            [&](const fs::path& prefs) {
                std::ofstream(prefs) << "the user's own";
                fs::last_write_time(prefs, longAgo);
            },
            [&](const fs::path& prefs) {
                EXPECT_EQ(fileText(prefs), "the user's own");
                EXPECT_EQ(fs::last_write_time(prefs), longAgo);
            } },
        { "a folder in its place", "n\xC3\xA3o p\xC3\xB4" "de ser lido", false,
            [](const fs::path& prefs) { fs::create_directories(prefs / "dentro"); },
            [](const fs::path& prefs) { EXPECT_TRUE(fs::is_directory(prefs / "dentro")); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder root("velarim-prefs-kept");
        const fs::path user = root / "user";
        const fs::path prefs = user / "PREFS.DAT";
        fs::create_directories(user);
        c.make(prefs);
        std::unique_ptr<qel::test::BackgroundProcess> holder;
        if (c.held)
            holder = qel::test::holdFile(prefs, root.path());
        FedRun run(root.path(), user);
        ASSERT_TRUE(run.play(introTurned, okOrCancel)) << run.errors();
        // Why 20: the program's end asks for a few moments as its screen fades out.
        EXPECT_EQ(run.finish(okOrCancel, 20), 0) << run.errors();
        if (holder)
            holder->stop();
        c.kept(prefs);
        std::string told;
        for (const std::string& box : run.boxes) {
            if (holds(box, "salvar as prefer\xC3\xAAncias"))
                told = box;
        }
        EXPECT_TRUE(holds(told, prefs.string())) << told << "\n" << run.errors();
        EXPECT_TRUE(holds(told, c.why)) << told;
    }
}

// A driver whose lines are given answers the quit's question and then each box the program shows
// as it comes, and ends its input at the first line asked for after them: the box that says the
// preferences could not be saved reaches it as a line it answers, before the program asks for
// anything more, and the quit so answered ends with status 0. The box is the quit's for every
// user file not saved: it offers to try again, or to quit without the change (answered here).
TEST(PreferencesRun, ThePreferencesNotSavedAtTheQuitAreABoxTheDriverAnswers)
{
    TempFolder root("velarim-prefs-fed");
    const fs::path user = root / "user";
    fs::create_directories(user / "PREFS.DAT" / "dentro");
    FedRun run(root.path(), user);
    ASSERT_TRUE(run.play(introTurned, okOrCancel)) << run.errors();
    // The quit's question answered: what comes next is the box.
    const std::string box = run.next();
    EXPECT_EQ(box.rfind("@box 1 ", 0), 0u) << box << "\n" << run.errors();
    EXPECT_TRUE(holds(box, "salvar as prefer\xC3\xAAncias em " + (user / "PREFS.DAT").string())) << box;
    EXPECT_TRUE(holds(box, "Cancelar para sair sem salvar")) << box;
    ASSERT_TRUE(run.give("answer 2"));
    EXPECT_EQ(run.finish(okOrCancel, 0), 0) << run.errors();
    EXPECT_TRUE(fs::is_directory(user / "PREFS.DAT" / "dentro"));
    // The box the run showed is the one the driver answered, and it showed it once.
    std::string shown = fileText(root / "shots" / "boxes.txt");
    size_t at = shown.find("salvar as prefer\xC3\xAAncias");
    EXPECT_NE(at, std::string::npos) << shown;
    EXPECT_EQ(shown.find("salvar as prefer\xC3\xAAncias", at + 1), std::string::npos) << shown;
}

} // namespace preferencesRun
