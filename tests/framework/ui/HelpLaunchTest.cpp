// Help by topic: the page's sections are its elements with the ids "t" + topic, and the launcher
// hands the desktop the page's file address at the topic's section, or at its top (the index)
// for a negative topic or one the page has no section for. A page the desktop cannot show is
// told, with its file.

#include "UiFixture.h"

#include "framework/runtime/Builtins.h"
#include "framework/runtime/FileLocator.h"
#include "framework/ui/HelpLaunch.h"
#include "platform/sys/Launch.h"
#include "platform/sys/ProcessId.h"
#include "tests/support/StandInOpener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A folder of the test's own, named after its process, with a blank and an accented letter in
// its name so that the address must encode them.
struct HelpFolder {
    HelpFolder()
        : path(fs::temp_directory_path() / ("qel-help-" + std::to_string(platform::processId())) / "Ajuda M\xC3\xAD" "dia")
    {
        fs::create_directories(path);
    }
    ~HelpFolder()
    {
        std::error_code ignored;
        fs::remove_all(path.parent_path(), ignored);
    }
    void write(const std::string& text) const { std::ofstream(path / "VL98.html", std::ios::binary) << text; }
    // The folder's name as the framework holds it (cp1252), and as the address spells it.
    std::string cp1252() const { return (path.parent_path() / "Ajuda M\xed" "dia").string(); }
    std::string address() const
    {
        return "file://" + path.parent_path().string() + "/Ajuda%20M%C3%ADdia/VL98.html";
    }
    fs::path path;
};

} // namespace

TEST(HelpLaunch, ThePagesTopicsAreItsIdsOfTAndANumber)
{
    HelpFolder folder;
    qelValue page = qelValue(folder.cp1252().c_str()) + "/VL98.html";
    struct Case {
        const char* text;
        std::set<int32_t> topics;
    };
    const Case cases[] = {
        { "<h2 id=\"t0\">a</h2><p id='t17'>b</p>", { 0, 17 } },
        { "<div\nid=\"t32\">", { 32 } },
        { "<p id=\"t123456789\">", { 123456789 } },
        // Another attribute's name, an id that is no topic, another case, leading zeros, no
        // quotes, unmatched quotes, too many digits.
        { "<a data-id=\"t3\" xid=\"t4\" id=\"t5x\" id=\"T6\" id=\"t07\" id=t8 id=\"t9'>", {} },
        { "<p id=\"t1234567890\">", {} },
        { "", {} },
    };
    for (const Case& c : cases) {
        folder.write(c.text);
        EXPECT_EQ(qelHelpPageTopics(page), c.topics) << c.text;
    }
    fs::remove(folder.path / "VL98.html");
    EXPECT_TRUE(qelHelpPageTopics(page).empty());
}

TEST(HelpLaunch, ATopicOpensItsSectionAndANegativeOrUnknownOneTheIndex)
{
    UiFixture ui;
    HelpFolder folder;
    folder.write("<nav id=\"indice\"></nav><h2 id=\"t0\">a</h2><h2 id=\"t17\">b</h2>");
    // The help file's name in another case still finds the page.
    qelValue helpFile = qelValue(folder.cp1252().c_str()) + "/vl98.HLP";
    struct Case {
        int32_t topic;
        std::string fragment;
    };
    const Case cases[] = { { 17, "#t17" }, { 0, "#t0" }, { -1, "" }, { 5, "" }, { 170, "" } };
    platform::recordLaunches();
    for (const Case& c : cases) {
        EXPECT_EQ(qelLaunchHelp(helpFile, c.topic), 1) << c.topic;
        EXPECT_EQ(platform::recordedLaunches().back(), folder.address() + c.fragment) << c.topic;
    }
    platform::stopRecordingLaunches();
    EXPECT_TRUE(ui.headless->messageBoxes().empty());
}

TEST(HelpLaunch, APageTheDesktopCannotShowIsToldWithItsFile)
{
    // The desktop's opener as it ends on a desktop without a browser (status 3, after seconds of
    // looking for one), when the action fails (4), and when it takes the page. The box names the
    // page's file, as the folder is named apart, so that the reader can open it otherwise. The
    // launch does not wait for the opener: the box comes when its verdict does, at a turn of the
    // event loop, turned here until no verdict is awaited (the opener is watched at most a
    // quarter of a minute; the bound leaves room for a loaded machine).
    UiFixture ui("answer 1\nanswer 1\n");
    HelpFolder folder;
    folder.write("<h2 id=\"t17\">b</h2>");
    const std::string page = folder.cp1252() + "/VL98.html";
    qelValue helpFile = qelValue(folder.cp1252().c_str()) + "/VL98.hlp";
    StandInOpener opener;
    struct Case {
        const char* body;
        std::string box;
    };
    const Case cases[] = {
        { "sleep 2; exit 3",
            "Nenhum programa para mostrar a p\xe1gina de ajuda foi encontrado. A p\xe1gina \xe9 o arquivo " + page
                + ", que um navegador pode abrir." },
        { "exit 4", "N\xe3o foi poss\xedvel abrir a ajuda (" + page + ")." },
        { "exit 0", "" },
    };
    size_t boxes = 0;
    for (const Case& c : cases) {
        opener.runs(c.body);
        auto start = std::chrono::steady_clock::now();
        int32_t opened = qelLaunchHelp(helpFile, 17);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.body;
        const auto giveUp = start + std::chrono::seconds(30);
        while (qelDesktopVerdictsAwaited() && std::chrono::steady_clock::now() < giveUp) {
            // A turn of the event loop that takes nothing: a short wait, on the virtual clock.
            qelEvent event;
            qelGetEvent(event, 0, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_FALSE(qelDesktopVerdictsAwaited()) << c.body;
        const auto& shown = ui.headless->messageBoxes();
        if (c.box.empty()) {
            EXPECT_EQ(opened, 1) << c.body;
            EXPECT_EQ(shown.size(), boxes) << c.body;
            continue;
        }
        ASSERT_EQ(shown.size(), ++boxes) << c.body;
        EXPECT_EQ(shown.back().text, c.box) << c.body;
    }
}
