#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/CurrentEnvironment.h"
#include "framework/runtime/EventQueue.h"
#include "framework/runtime/StringObject.h"
#include "platform/sys/Folders.h"
#include "platform/sys/LocalTime.h"
#include "platform/sys/ProcessId.h"
#include "platform/sys/SingleInstance.h"
#include "platform/window/HeadlessBackend.h"
#include "platform/window/WindowSystem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// What the application saw of its run.
struct Run {
    int created = 0;
    std::vector<std::string> words;
    std::string folder;
    int second = -1; // exit status of a copy started during the run
    int raises = 0;
    bool deleted = false;
};
Run run;
std::vector<std::string> secondWords;
bool secondRun = false;

// A headless back end standing in for one with a window, which a later copy's request raises.
class WindowedBackend : public platform::HeadlessBackend {
public:
    using HeadlessBackend::HeadlessBackend;
    bool requestRaise() override
    {
        HeadlessBackend::requestRaise();
        return true;
    }
};

// The entry's parameters over a headless back end; with `window`, one that stands for a
// window a later copy raises.
qelEntryParams headless(std::vector<std::string> words, std::string folder = {}, bool window = true)
{
    qelEntryParams params;
    params.programFolder = std::move(folder);
    params.words = std::move(words);
    params.makeBackend = [window]() -> std::unique_ptr<platform::Backend> {
        if (window)
            return std::make_unique<WindowedBackend>(platform::HeadlessBackend::Options {});
        return std::make_unique<platform::HeadlessBackend>(platform::HeadlessBackend::Options {});
    };
    return params;
}

class RecordingEnvironment : public qelEnvironmentBase {
public:
    ~RecordingEnvironment() override { run.deleted = true; }
};

qelValue version()
{
    return "1.0";
}
qelValue title()
{
    return "Velarim 98";
}
qelValue otherTitle()
{
    return "Outro";
}
qelValue shortName()
{
    return "VL98";
}

const qelAppHooks* currentHooks = nullptr;

void createApplication(const qelValue& commandLine)
{
    ++run.created;
    for (int32_t i = 0; i < qelCount(commandLine); ++i)
        run.words.emplace_back(qelCString(qelGet(commandLine, i)));
    run.folder = qelCString(qelAppDirectory());
    (new RecordingEnvironment())->makeCurrent();
    if (secondRun) {
        secondRun = false;
        run.second = qelMain(headless(secondWords), *currentHooks);
        // The request reached this copy's back end; the next wait takes it.
        qelWait(10);
        run.raises = static_cast<platform::HeadlessBackend&>(qelWindowSystem()->backend()).raiseCount();
    }
}

const qelAppHooks hooks { version, title, shortName, createApplication };
const qelAppHooks otherHooks { version, otherTitle, shortName, createApplication };

// Gives each test its own user folder, where the single-instance lock lives.
struct UserFolder {
    explicit UserFolder(const char* name)
    {
        std::filesystem::path path
            = std::filesystem::path(testing::TempDir()) / (name + std::string("-") + std::to_string(platform::processId()));
        std::filesystem::create_directories(path);
        setenv(platform::userFolderVariable().c_str(), path.c_str(), 1);
        run = Run {};
        secondRun = false;
        secondWords.clear();
    }
    ~UserFolder() { unsetenv(platform::userFolderVariable().c_str()); }
};

int runMain(const qelEntryParams& params, const qelAppHooks& with = hooks)
{
    currentHooks = &with;
    return qelMain(params, with);
}

TEST(ProgramEntry, CommandLineBecomesAListOfWordsSplitAtEveryBlank)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> words;
    };
    for (const Case& c : {
             Case { {}, {} },
             Case { { "Agenda" }, { "Agenda" } },
             Case { { "a", "", "b" }, { "a", "", "b" } },
             Case { { "x y" }, { "x", "y" } },
         }) {
        UserFolder folder("entry-words");
        EXPECT_EQ(runMain(headless(c.args)), 0);
        EXPECT_EQ(run.created, 1);
        EXPECT_EQ(run.words, c.words);
        // After the run the environment is deleted and the title and folder are forgotten.
        EXPECT_TRUE(run.deleted);
        EXPECT_EQ(qelCurrentEnvironment(), nullptr);
        EXPECT_TRUE(qelAppTitle().isNil());
        EXPECT_TRUE(qelAppDirectory().isNil());
        EXPECT_EQ(qelWindowSystem(), nullptr);
    }
}

TEST(ProgramEntry, TheGivenFolderIsTheProgramFolder)
{
    UserFolder folder("entry-disk");
    EXPECT_EQ(runMain(headless({}, "/srv/disk")), 0);
    EXPECT_EQ(run.folder, "/srv/disk");
}

TEST(ProgramEntry, ABackEndThatCannotStartEndsWithStatusTwo)
{
    UserFolder folder("entry-options");
    qelEntryParams failing;
    failing.makeBackend = [] { return std::unique_ptr<platform::Backend>(); };
    EXPECT_EQ(runMain(failing), 2);
    EXPECT_EQ(runMain(qelEntryParams {}), 2);
    EXPECT_EQ(run.created, 0);
    EXPECT_EQ(qelWindowSystem(), nullptr);
}

TEST(ProgramEntry, ASecondCopyAsksTheFirstToRaiseItsWindowAndEndsAtOnce)
{
    UserFolder folder("entry-second");
    secondRun = true;
    secondWords = { "Agenda" };
    EXPECT_EQ(runMain(headless({})), 0);
    EXPECT_EQ(run.created, 1); // the second copy created nothing
    EXPECT_EQ(run.second, 0);
    EXPECT_EQ(run.raises, 1);
}

// A running copy that has no window to raise does not take the start: the later copy runs. A
// headless run takes no part in the one-copy rule: it runs beside a copy with a window, and
// does not ask it to raise its window.
TEST(ProgramEntry, ACopyWithoutAWindowOrOutsideTheRuleDoesNotTakeTheStart)
{
    struct Case {
        const char* what;
        bool firstHasWindow;
        bool singleCopy;
        int raises;
    };
    for (const Case& c : { Case { "the running copy has no window", false, true, 1 },
             Case { "the new copy is headless", true, false, 0 } }) {
        SCOPED_TRACE(c.what);
        UserFolder folder("entry-no-window");
        std::atomic<int> raises = 0;
        platform::SingleInstance first(platform::userFolder(), "Velarim 98");
        ASSERT_TRUE(first.acquire([&] {
            ++raises;
            return c.firstHasWindow;
        }));
        qelEntryParams params = headless({ "Agenda" });
        params.singleCopy = c.singleCopy;
        EXPECT_EQ(runMain(params), 0);
        EXPECT_EQ(run.created, 1);
        EXPECT_EQ(run.words, (std::vector<std::string> { "Agenda" }));
        EXPECT_EQ(raises, c.raises);
    }
}

TEST(ProgramEntry, ACopyWithAnotherTitleDoesNotBlock)
{
    UserFolder folder("entry-titles");
    platform::SingleInstance other(platform::userFolder(), "Outro");
    ASSERT_TRUE(other.acquire([] { return true; }));
    EXPECT_EQ(runMain(headless({})), 0);
    EXPECT_EQ(run.created, 1);
    EXPECT_EQ(runMain(headless({}), otherHooks), 0);
    EXPECT_EQ(run.created, 1);
}

class FailingEnvironment : public qelEnvironmentBase {
public:
    ~FailingEnvironment() override
    {
        std::fputs("environment deleted\n", stderr);
        // A failure while the environment goes away calls the fatal hook again.
        qelEntryFatalHook(-1);
    }
};

TEST(ProgramEntry, FatalHookDeletesTheEnvironmentOnceAndExitsWithMinusOne)
{
    EXPECT_EXIT(
        {
            (new FailingEnvironment())->makeCurrent();
            qelEntryFatalHook(-1);
        },
        testing::ExitedWithCode(255), "environment deleted\n\n\\[Exiting abnormally...\\]");
}

// An environment that tells on standard error when it saves what a quit saves and when it goes;
// its saving may itself fail.
class SavingEnvironment : public qelEnvironmentBase {
public:
    explicit SavingEnvironment(bool failWhileSaving)
        : m_failWhileSaving(failWhileSaving)
    {
    }
    ~SavingEnvironment() override { std::fputs("environment deleted\n", stderr); }

protected:
    void saveUserFiles() override
    {
        std::fputs("saved\n", stderr);
        if (m_failWhileSaving)
            qelEntryFatalHook(-1);
    }

private:
    bool m_failWhileSaving;
};

TEST(ProgramEntry, FatalHookSavesWhatAQuitSavesOnceBeforeTheEnd)
{
    struct Case {
        const char* what;
        bool failWhileSaving;
        bool savedByTheRunsEnd;
        const char* said;
    };
    const Case cases[] = {
        { "an error of the program", false, false, "^saved\nenvironment deleted\n\n\\[Exiting abnormally...\\]\n$" },
        // The saving failed: the end comes at once, nothing saved again or deleted.
        { "an error of the saving", true, false, "^saved\n\n\\[Exiting abnormally...\\]\n$" },
        { "an error after the run's end saved", false, true,
            "^saved\nenvironment deleted\n\n\\[Exiting abnormally...\\]\n$" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                auto* environment = new SavingEnvironment(c.failWhileSaving);
                environment->makeCurrent();
                if (c.savedByTheRunsEnd)
                    environment->saveForEnd();
                qelEntryFatalHook(-1);
            },
            testing::ExitedWithCode(255), c.said);
    }
}

TEST(ProgramEntry, DateTimeBreaksTheLocalTimeDown)
{
    // Brazil's old daylight-saving rule, written out so that no time-zone files are needed. The
    // C library reads TZ once for localtime_r, so it is told to read it again, here and when the
    // machine's zone is put back for the next cases (at an assertion too).
    struct MachineZoneAfter {
        std::optional<std::string> zone;
        MachineZoneAfter()
        {
            if (const char* set = std::getenv("TZ"))
                zone = set;
        }
        ~MachineZoneAfter()
        {
            if (zone)
                setenv("TZ", zone->c_str(), 1);
            else
                unsetenv("TZ");
            tzset();
        }
    } machineZoneAfter;
    setenv("TZ", "BRT3BRST,M10.3.0/0,M2.3.0/0", 1);
    tzset();
    qelValue january = qelDateTime(1579089600); // 2020-01-15 12:00 UTC
    EXPECT_EQ(qelGet(january, qelValue("Month")), 0);
    EXPECT_EQ(qelGet(january, qelValue("Year")), 2020);
    EXPECT_EQ(qelGet(january, qelValue("Day")), 15);
    EXPECT_EQ(qelGet(january, qelValue("Hours")), 10);
    EXPECT_EQ(qelGet(january, qelValue("Day of Week")), 3);
    EXPECT_EQ(qelGet(january, qelValue("Day of Year")), 14);
    EXPECT_EQ(qelGet(january, qelValue("Daylight Savings Time")), qelTrue);
    qelValue july = qelDateTime(1594814400); // 2020-07-15 12:00 UTC
    EXPECT_EQ(qelGet(july, qelValue("Month")), 6);
    EXPECT_EQ(qelGet(july, qelValue("Hours")), 9);
    EXPECT_EQ(qelGet(july, qelValue("Daylight Savings Time")), qelFalse);
}

TEST(ProgramEntry, TheClockGivesEveryDateFrom1900To2199)
{
    // The clock set to noon of each date (the machine's time zone), read back as the agenda reads
    // it. Before December 1901 and after January 2038 the seconds need more than 32 bits.
    struct Case {
        int year, month, day; // month 1-12
        int dayOfYear, weekday;
    } cases[] = {
        { 1900, 1, 1, 0, 1 },
        { 1901, 12, 13, 346, 5 },
        { 2000, 2, 29, 59, 2 },
        { 2038, 1, 19, 18, 2 },
        { 2038, 1, 20, 19, 3 },
        { 2100, 2, 28, 58, 0 },
        { 2100, 3, 1, 59, 1 },
        { 2106, 2, 8, 38, 1 },
        { 2199, 12, 31, 364, 2 },
    };
    // The real clock again when the test ends, at an assertion too: the next tests read it.
    struct RealClockAfter {
        ~RealClockAfter() { platform::setCalendarClock(std::nullopt); }
    } realClockAfter;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        std::optional<int64_t> noon = platform::localMoment(c.year, c.month - 1, c.day, 12, 0);
        ASSERT_TRUE(noon) << "no moment for the date";
        platform::setCalendarClock(noon);
        int64_t now = qelCurrentTime();
        EXPECT_EQ(now, *noon);
        qelValue date = qelDateTime(now);
        EXPECT_EQ(qelGet(date, qelValue("Year")), c.year);
        EXPECT_EQ(qelGet(date, qelValue("Month")), c.month - 1);
        EXPECT_EQ(qelGet(date, qelValue("Day")), c.day);
        EXPECT_EQ(qelGet(date, qelValue("Hours")), 12);
        EXPECT_EQ(qelGet(date, qelValue("Day of Year")), c.dayOfYear);
        EXPECT_EQ(qelGet(date, qelValue("Day of Week")), c.weekday);
    }
    // Half a second before a whole second of 1900 is still the second before it.
    platform::setCalendarClock(platform::localMoment(1900, 0, 1, 12, 0));
    platform::advanceCalendarClock(500);
    EXPECT_EQ(qelCurrentTime(), *platform::localMoment(1900, 0, 1, 12, 0));
}

} // namespace
