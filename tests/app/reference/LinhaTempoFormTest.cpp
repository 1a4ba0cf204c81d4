// The timeline: its pages and their crossing into the neighbouring eras, the year search after
// and before Christ, the restore from its history table and from a word search result, the press
// that leaves the list. The screen's controls are stand-ins that keep what they are told; the
// events are an archive on a disk of the test's own. Then the almanac's own timeline: every event
// whole on its line, and the year search against the timeline's source.

#include "app/reference/LinhaTempoForm.h"
#include "app/shell/Registrations.h"
#include "framework/display/Region.h"
#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/KeyCodes.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/History.h"
#include "platform/text/FreeTypeFontProvider.h"
#include "tests/framework/ui/UiFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A control that keeps its text and answers "getText" with it.
class StandIn : public qelControlObject {
public:
    using qelControlObject::qelControlObject;
    qelValue perform(const qelValue& action, const qelValue& data) override
    {
        if (action == "SetText")
            text = data;
        else if (action == "getText")
            return text;
        else if (action == "Draw")
            ++draws;
        else if (action == "Select")
            selected = qelIsTrue(data);
        return qelNil;
    }
    bool disabled() { return qelIsTrue(getProperty("Disabled")); }

    qelValue text;
    int draws = 0;
    bool selected = false;
};

// Era sizes of the test's timeline: one era shorter than a page, one of exactly a page and one
// of 30 events starting at item 31.
constexpr int32_t eraSizes[6] = { 5, 14, 12, 30, 8, 11 };
const char* const eraNames[6]
    = { "BigBang", "PreHist\xf3ria", "Antiguidade", "IdadeM\xe9" "dia", "IdadeModerna", "IdadeContempor\xe2nea" };

struct Era {
    int32_t begin;
    int32_t end;
};

qelValue eventOf(int32_t item, int32_t year, int32_t era)
{
    qelValue event = qelMakeList(5, 100, QEL_GENERAL_LIST);
    qelAddItem(event, qelMakeInt(item));
    qelAddItem(event, qelMakeInt(year));
    qelAddItem(event, qelValue("sem uso"));
    qelAddItem(event, qelStringValue(("e" + std::to_string(item)).c_str()));
    qelAddItem(event, qelMakeInt(era));
    return event;
}

class Timeline : public testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("qel-ltempo-" + std::to_string(std::random_device {}()));
        fs::create_directories(root / "Media");
        ui.environment->setSetting("SourceDisk", root.string().c_str());
        ui.environment->setSetting("MediaPath", "Media");
        ui.environment->setSetting("dat", (root / "Media").string().c_str());
        // Years: 100 apart, the first 4000 before Christ, so eras 0 to 3 reach back before it.
        {
            // The writer keeps other openers out until it goes.
            qelValue archive = qelCreateArchive(qelStringValue((root / "Media" / "TimeLine.dat").string().c_str()), 0);
            int32_t item = 0;
            for (int32_t era = 0; era < 6; ++era) {
                eras.push_back({ item, item + eraSizes[era] - 1 });
                for (int32_t n = 0; n < eraSizes[era]; ++n, ++item)
                    qelArchiveOf(archive)->add(eventOf(item, -4000 + 100 * item, era + 1));
            }
            ASSERT_TRUE(qelArchiveOf(archive)->flush());
        }

        resources = qelTable(4, 100, 75);
        qelValue group = qelMakeList(6, 100, QEL_GENERAL_LIST);
        for (int32_t era = 0; era < 6; ++era) {
            qelValue button = add(eraNames[era]);
            qelControlOf(button)->setProperty("TypeID", qelMakeInt(era));
            qelControlOf(button)->setProperty("Begin", qelMakeInt(eras[size_t(era)].begin));
            qelControlOf(button)->setProperty("End", qelMakeInt(eras[size_t(era)].end));
            qelAddItem(group, button);
            qelPut(resources, qelValue(eraNames[era]) + "Img", qelValue(eraNames[era]) + ".bmp");
        }
        qelPut(resources, "ControlGroup", group);
        // The lines start hidden, as the screen has them.
        for (int k = 1; k <= 12; ++k) {
            lines.push_back(standIn(add(("Texto" + std::to_string(k)).c_str())));
            lines.back()->setProperty("Disabled", qelTrue);
        }
        const std::pair<const char*, int32_t> moves[]
            = { { "PreviousPage", -12 }, { "PreviousLine", -1 }, { "NextLine", 1 }, { "NextPage", 12 } };
        for (const auto& [name, by] : moves)
            qelControlOf(add(name))->setProperty("Move", qelMakeInt(by));
        for (const char* name : { "CompBackground", "What2Find", "IrPara", "AC", "DC" })
            add(name);
        qelPut(resources, "ViewerBounds", UiFixture::read("(rect 20 60 600 360)"));

        qelValue properties = qelTable(4, 100, 75);
        qelPut(properties, "Resource Table", resources);
        form = new LinhaTempoForm(properties);
        formValue = qelFormValue(form);
        form->resources = resources;
        qelSetActiveForm(formValue);
        form->open(UiFixture::read("(table (\"NoFade\" true))"));
    }
    void TearDown() override
    {
        form->close();
        qelSetActiveForm(qelNil);
        fs::remove_all(root);
    }

    qelValue add(const char* name)
    {
        qelValue data = qelTable(4, 100, 75);
        qelPut(data, "Name", name);
        qelValue control = qelControlValue(new StandIn(data));
        qelPut(resources, name, control);
        return control;
    }
    static StandIn* standIn(const qelValue& control) { return static_cast<StandIn*>(qelControlOf(control)); }
    StandIn* named(const char* name) { return standIn(qelGet(resources, name)); }
    void press(const char* name) { form->handleControl(qelGet(resources, name)); }
    void search(const char* typed, const char* era = "DC")
    {
        press(era);
        named("What2Find")->text = qelStringValue(typed);
        press("IrPara");
    }

    // The shown lines: their events' numbers while enabled, "-" for the hidden ones.
    std::string shown()
    {
        std::string out;
        for (StandIn* line : lines) {
            out += out.empty() ? "" : " ";
            std::string text = line->text.isString() ? qelCString(line->text) : "?";
            out += line->disabled() ? "-" : text.substr(text.empty() ? 0 : 1);
        }
        return out;
    }
    // The events from..to on the lines, the rest hidden.
    static std::string page(int32_t from, int32_t to)
    {
        std::string out;
        for (int32_t k = 0; k < 12; ++k) {
            out += k ? " " : "";
            out += from + k <= to ? std::to_string(from + k) : "-";
        }
        return out;
    }

    UiFixture ui;
    fs::path root;
    std::vector<Era> eras;
    std::vector<StandIn*> lines;
    qelValue resources;
    LinhaTempoForm* form = nullptr;
    qelValue formValue;
};

} // namespace

TEST_F(Timeline, OpensOnTheEraPictureAndAnEraButtonShowsItsFirstPage)
{
    EXPECT_EQ(form->m_entryCount, 80);
    EXPECT_EQ(form->m_topLine, -1);
    EXPECT_EQ(shown(), page(0, -1));
    press("IdadeM\xe9" "dia");
    EXPECT_EQ(form->m_era, 3);
    EXPECT_EQ(shown(), page(31, 42));
    EXPECT_EQ(named("CompBackground")->getProperty("Image"), "IdadeM\xe9" "dia.bmp");
    EXPECT_FALSE(named("CompBackground")->disabled());
    EXPECT_TRUE(named("BigBang")->disabled()) << "the era picture's buttons are off under the list";
    EXPECT_FALSE(named("NextPage")->disabled());
    EXPECT_TRUE(recordedErrors().empty());
}

TEST_F(Timeline, AnEventWiderThanItsLineIsCutInsteadOfWrappingUnderTheNext)
{
    // The test font advances 6 pixels a character: "e32" fits an 18-pixel line, "e31" is cut
    // on a 15-pixel one.
    lines[0]->setProperty("TextRegion", UiFixture::read("(rect 30 94 15 22)"));
    lines[1]->setProperty("TextRegion", UiFixture::read("(rect 30 116 18 22)"));
    press("IdadeM\xe9" "dia");
    EXPECT_EQ(form->m_topLine, 31);
    EXPECT_EQ(std::string(qelCString(lines[0]->text)), "...");
    EXPECT_EQ(std::string(qelCString(lines[1]->text)), "e32");
}

TEST_F(Timeline, LinesAndPagesMoveWithinAnEraAndCrossIntoItsNeighbours)
{
    press("IdadeM\xe9" "dia");
    press("NextLine");
    EXPECT_EQ(shown(), page(32, 43));
    // To the era's last event, one line at a time: the page shrinks to one line.
    for (int32_t n = 0; n < 28; ++n)
        press("NextLine");
    EXPECT_EQ(form->m_topLine, 60);
    EXPECT_EQ(shown(), page(60, 60));
    // One more enters the next era at its first event.
    press("NextLine");
    EXPECT_EQ(form->m_era, 4);
    EXPECT_EQ(shown(), page(61, 68));
    EXPECT_EQ(named("CompBackground")->getProperty("Image"), "IdadeModerna.bmp");

    // Back a line from an era's first event: the previous era's last twelve when it has twelve
    // or more, else its first event on the first line.
    press("PreviousLine");
    EXPECT_EQ(form->m_era, 3);
    EXPECT_EQ(shown(), page(49, 60));
    press("PreviousPage");
    EXPECT_EQ(shown(), page(37, 48));
    // A page back that would pass the era's first event stops at the era's first page, so the
    // events before the page left (31 to 36) are shown before the era before.
    press("PreviousPage");
    EXPECT_EQ(form->m_era, 3);
    EXPECT_EQ(shown(), page(31, 42));
    // A page back from the era's first page shows the previous era's last page.
    press("PreviousPage");
    EXPECT_EQ(form->m_era, 2);
    EXPECT_EQ(shown(), page(19, 30)) << "an era of exactly twelve";
    press("PreviousLine");
    EXPECT_EQ(form->m_era, 1);
    EXPECT_EQ(shown(), page(7, 18));
    press("PreviousPage");
    EXPECT_EQ(form->m_era, 1);
    EXPECT_EQ(shown(), page(5, 16));
    press("PreviousPage");
    EXPECT_EQ(form->m_era, 0);
    EXPECT_EQ(shown(), page(0, 4)) << "an era of five starts at its first";
    // Nothing lies before the first era: the page starts at its first event.
    press("PreviousPage");
    EXPECT_EQ(form->m_era, 0);
    EXPECT_EQ(shown(), page(0, 4));
}

TEST_F(Timeline, TheKeysAndTheWheelPageTheListAndEnterSearchesTheYear)
{
    // On the era picture the keys page nothing.
    form->key(QEL_KEY_DOWN, 0);
    EXPECT_EQ(form->m_topLine, -1);
    press("IdadeM\xe9" "dia");
    struct Case {
        const char* what;
        std::function<void()> act;
        int32_t top;
    } cases[] = {
        { "Down", [&] { form->key(QEL_KEY_DOWN, 0); }, 32 },
        { "Page Down", [&] { form->key(QEL_KEY_PAGE_DOWN, 0); }, 44 },
        { "Up", [&] { form->key(QEL_KEY_UP, 0); }, 43 },
        { "the wheel toward the end, over the lines", [&] { form->wheelRows(300, 200, 3, 0); }, 46 },
        { "the wheel back", [&] { form->wheelRows(300, 200, -3, 0); }, 43 },
        { "the wheel outside the viewer", [&] { form->wheelRows(300, 450, 3, 0); }, 43 },
        { "Page Up past the era's start: the previous era's last page", [&] {
             form->key(QEL_KEY_PAGE_UP, 0);
             form->key(QEL_KEY_PAGE_UP, 0);
         }, 19 },
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(form->m_topLine, c.top) << c.what;
    }
    // Enter in the year field searches as "IrPara" does.
    press("AC");
    named("What2Find")->text = qelStringValue("500");
    form->activeControl = qelGet(resources, "What2Find");
    form->key(QEL_KEY_ENTER, 0);
    EXPECT_EQ(form->m_topLine, 35);
    EXPECT_EQ(form->m_era, 3);
}

TEST_F(Timeline, MovingPastTheLastEventLeavesThePageWhereItWas)
{
    press("IdadeContempor\xe2nea");
    EXPECT_EQ(shown(), page(69, 79));
    press("NextPage");
    EXPECT_EQ(shown(), page(69, 79));
    for (int32_t n = 0; n < 10; ++n)
        press("NextLine");
    EXPECT_EQ(shown(), page(79, 79));
    press("NextLine");
    EXPECT_EQ(form->m_topLine, 79);
    EXPECT_EQ(form->m_era, 5);
}

TEST_F(Timeline, TheYearSearchAfterAndBeforeChrist)
{
    struct Case {
        const char* typed;
        const char* era;
        int32_t top;
        int32_t shownEra;
    };
    // Item n is the year -4000 + 100 n.
    const Case cases[] = {
        { "1500", "DC", 55, 3 },
        { "1450", "DC", 55, 3 }, // the first event of the year or later
        { "500", "AC", 35, 3 },
        { "  -500", "DC", 35, 3 }, // a typed sign counts too
        { "3950", "AC", 1, 0 },
        { "4000", "AC", 0, 0 },
        { "999999", "AC", 0, 0 },
        { "2900", "DC", 68, 5 }, // within the last page: the last twelve events
        { "9999999999", "DC", 68, 5 }, // held at the 32-bit limit: later than every event
        { "1500 d.C.xy", "DC", 55, 3 }, // what follows the digits is not read
        { "-2300", "DC", 17, 1 }, // a minus is before Christ whichever button is chosen
        { "-2300 AC", "AC", 17, 1 },
        { "-0", "DC", 40, 3 },
        // No digits name no year: the era picture stays, as the press outside left it.
        { "", "DC", -1, 2 },
        { "ano", "DC", -1, 2 },
        { "-", "AC", -1, 2 },
    };
    for (const Case& c : cases) {
        press("Antiguidade");
        form->mouseDown(5, 5, 0, 1);
        search(c.typed, c.era);
        EXPECT_EQ(form->m_topLine, c.top) << c.typed << " " << c.era;
        EXPECT_EQ(form->m_era, c.shownEra) << c.typed << " " << c.era;
    }
    // The era buttons show the era a typed minus searched.
    search("-1000", "DC");
    EXPECT_EQ(form->m_yearSign, -1);
    EXPECT_TRUE(named("AC")->selected);
    EXPECT_FALSE(named("DC")->selected);
    // The last page shows the last era's events as far as they go and the earlier ones before.
    search("2900");
    EXPECT_EQ(shown(), page(68, 79));
    EXPECT_EQ(form->m_yearSign, 1);
    search("10", "AC");
    EXPECT_EQ(form->m_yearSign, -1);
}

TEST_F(Timeline, TheSearchOnAThreeThousandEventTimelineFindsEveryYear)
{
    // The search as the benchmark times it: 3,000 events, three to a year from 500 before
    // Christ, six eras of 500.
    std::string path = (root / "Media" / "Grande.dat").string();
    {
        qelValue writer = qelCreateArchive(qelStringValue(path.c_str()), 0);
        for (int32_t item = 0; item < 3000; ++item)
            qelArchiveOf(writer)->add(eventOf(item, -500 + item / 3, 1 + item / 500));
        ASSERT_TRUE(qelArchiveOf(writer)->flush());
    }
    qelValue archive = qelOpenArchive(qelStringValue(path.c_str()), 0);
    for (int32_t year : { -500, -1, 0, 1, 250, 499 }) {
        TimelineStop stop = timelineFindYear(archive, 3000, year);
        EXPECT_EQ(stop.item, 3 * (year + 500)) << year;
        EXPECT_EQ(stop.era, stop.item / 500) << year;
    }
    TimelineStop past = timelineFindYear(archive, 3000, 500);
    EXPECT_EQ(past.item, 3000);
    EXPECT_EQ(past.era, 5) << "the era of the last event";
    EXPECT_EQ(timelinePageStart(past.item, 3000), 2988);
    EXPECT_EQ(timelinePageStart(2989, 3000), 2988);
    EXPECT_EQ(timelinePageStart(2988, 3000), 2988);
    EXPECT_EQ(timelinePageStart(3, 5), 0) << "a timeline shorter than a page";
}

// Deep time: the first era's events lie 13.5 to 2 billion years back, four of them beyond 32
// bits. The timeline holds a 32-bit year for each, -2147483647 (the lowest a year typed in 32
// bits reaches: its largest number, before Christ) for those beyond; the archive beside it keeps
// them whole. The search finds each event by its own year with those years, and without them
// every year beyond 32 bits finds the first of them, as a reader of the timeline alone does.
TEST_F(Timeline, TheYearsOfDeepTimeAreFoundByTheYearsKeptBesideTheTimeline)
{
    const int64_t deepYears[5] = { -13500000000, -4600000000, -4500000000, -3000000000, -2000000000 };
    const int32_t lowest32 = -2147483647;
    // The screen lets its files go while the test writes them.
    form->close();
    {
        qelValue archive = qelCreateArchive(qelStringValue((root / "Media" / "TimeLine.dat").string().c_str()), 0);
        int32_t item = 0;
        for (int32_t era = 0; era < 6; ++era) {
            for (int32_t n = 0; n < eraSizes[era]; ++n, ++item) {
                int32_t year = item < 4 ? lowest32 : item == 4 ? int32_t(deepYears[4]) : -4000 + 100 * item;
                qelArchiveOf(archive)->add(eventOf(item, year, era + 1));
            }
        }
        ASSERT_TRUE(qelArchiveOf(archive)->flush());
    }
    auto writeYears = [&](const char* entries) {
        qelValue archive = qelCreateArchive(qelStringValue((root / "Media" / "TimeLineYears.dat").string().c_str()), 0);
        ASSERT_NE(qelArchiveOf(archive), nullptr);
        qelValue list = UiFixture::read(entries);
        for (int32_t n = 0; n < qelCount(list); ++n)
            qelArchiveOf(archive)->add(qelGet(list, n));
        ASSERT_TRUE(qelArchiveOf(archive)->flush());
    };
    struct Case {
        const char* typed;
        const char* era;
        int32_t top;
    };
    auto searchAll = [&](const char* files, std::initializer_list<Case> cases) {
        form->open(UiFixture::read("(table (\"NoFade\" true))"));
        for (const Case& c : cases) {
            form->mouseDown(5, 5, 0, 1);
            search(c.typed, c.era);
            EXPECT_EQ(form->m_topLine, c.top) << files << ": " << c.typed << " " << c.era;
            EXPECT_EQ(form->m_era, c.top < eraSizes[0] ? 0 : 1) << files << ": " << c.typed << " " << c.era;
        }
    };
    // Items 0 to 3 whole, in any order; item 5's entry is of another timeline (item 5 holds the
    // year -3500, not the limit) and item 90 is none of this one; the entries that are no
    // (item "year") are passed over.
    writeYears("(list (list 3 \"-3000000000\") (list 0 \"-13500000000\") (list 1 \"-4600000000\")"
               " (list 2 \"-4500000000\") (list 5 \"-9000000000\") (list 90 \"-9000000000\")"
               " (list 1 -4) (list \"2\" \"-1\") (list 3) 17 (list 3 \"-3e9\"))");
    searchAll("with the years beside",
        { { "-13500000000", "AC", 0 }, { "-13500000001", "DC", 0 }, { "-13000000000", "DC", 1 },
            { "4600000000", "AC", 1 }, { "4550000000", "AC", 2 }, { "4500000000", "AC", 2 },
            { "3000000001", "AC", 3 }, { "3000000000", "AC", 3 }, { "2999999999", "AC", 4 },
            { "2147483647", "AC", 4 }, { "2000000000", "AC", 4 }, { "1999999999", "AC", 5 },
            { "9000000000", "AC", 1 } });
    form->close();
    fs::remove(root / "Media" / "TimeLineYears.dat");
    searchAll("alone",
        { { "-13500000000", "AC", 0 }, { "4500000000", "AC", 0 }, { "3000000000", "AC", 0 },
            { "2147483647", "AC", 0 }, { "2147483646", "AC", 4 }, { "2000000000", "AC", 4 },
            { "1999999999", "AC", 5 } });
    EXPECT_TRUE(recordedErrors().empty());
}

TEST_F(Timeline, TheHistoryTableRestoresTheEraAndTheLine)
{
    press("AC");
    press("Antiguidade");
    press("NextLine");
    qelValue state = form->historyText();
    EXPECT_EQ(qelGet(state, "History Text"), "Linha do Tempo: Antig\xfc" "idade");
    EXPECT_EQ(qelGet(state, "Index"), qelMakeInt(20));
    EXPECT_EQ(qelGet(state, "Multiplier"), qelMakeInt(-1));
    EXPECT_EQ(qelGet(state, "Begin"), qelMakeInt(19));
    EXPECT_EQ(qelGet(state, "End"), qelMakeInt(30));
    EXPECT_EQ(qelGet(state, "Era"), qelMakeInt(2));

    // A fresh visit opens on the era picture with the sign after Christ, and the table gives
    // the page back.
    form->close();
    form->open(UiFixture::read("(table (\"NoFade\" true))"));
    EXPECT_EQ(form->m_topLine, -1);
    EXPECT_EQ(form->m_yearSign, 1);
    form->reenter(state);
    EXPECT_EQ(shown(), page(20, 30));
    EXPECT_EQ(form->m_yearSign, -1);
    EXPECT_TRUE(named("AC")->selected && !named("DC")->selected) << "the sign shown is the one restored";
    EXPECT_EQ(named("CompBackground")->getProperty("Image"), "Antiguidade.bmp");
    EXPECT_TRUE(named("BigBang")->disabled());

    // A state left on the era picture names the era last shown and brings back its list at
    // its first event, whose arrows move it: never an empty list.
    form->mouseDown(5, 5, 0, 1);
    qelValue picture = form->historyText();
    EXPECT_EQ(qelGet(picture, "Index"), qelMakeInt(-1));
    EXPECT_EQ(qelGet(picture, "History Text"), "Linha do Tempo: Antig\xfc" "idade");
    form->reenter(picture);
    EXPECT_EQ(shown(), page(19, 30));
    EXPECT_FALSE(named("CompBackground")->disabled());
    EXPECT_FALSE(named("NextLine")->disabled());
    press("NextLine");
    EXPECT_EQ(shown(), page(20, 30));

    // The history names the era as a reader does.
    form->mouseDown(5, 5, 0, 1);
    press("IdadeM\xe9" "dia");
    EXPECT_EQ(qelGet(form->historyText(), "History Text"), "Linha do Tempo: Idade M\xe9" "dia");

    // Anything but a table changes nothing.
    form->mouseDown(5, 5, 0, 1);
    press("BigBang");
    EXPECT_EQ(qelGet(form->historyText(), "History Text"), "Linha do Tempo: Big Bang");
    form->reenter(qelNil);
    form->reenter(qelMakeInt(4));
    EXPECT_EQ(shown(), page(0, 4));
}

TEST_F(Timeline, AWordSearchResultShowsTheEventItNames)
{
    qelValue result = UiFixture::read(
        "(table (\"Text\" \"e44\") (\"BrowseList\" (list 524299 524332 524340)) (\"Index\" 1))");
    form->reenter(result);
    EXPECT_EQ(form->m_era, 3);
    EXPECT_EQ(form->m_eraBegin, 31);
    EXPECT_EQ(shown(), page(44, 55));
    // A position outside the list, or an event the archive lacks, leaves the page as it is.
    for (const char* bad : { "(table (\"BrowseList\" (list 524299)) (\"Index\" 3))",
             "(table (\"BrowseList\" (list 524299)) (\"Index\" -1))",
             "(table (\"BrowseList\" (list 525000)) (\"Index\" 0))", "(table (\"BrowseList\" 7) (\"Index\" 0))" }) {
        form->reenter(UiFixture::read(bad));
        EXPECT_EQ(shown(), page(44, 55)) << bad;
    }
    EXPECT_TRUE(recordedErrors().empty());
}

TEST_F(Timeline, APressOutsideTheViewerGoesBackToTheEraPicture)
{
    press("Antiguidade");
    form->mouseDown(300, 200, 0, 1);
    EXPECT_EQ(form->m_topLine, 19) << "inside the viewer the list stays";
    form->mouseDown(300, 460, 0, 1);
    EXPECT_EQ(form->m_topLine, -1);
    EXPECT_EQ(shown(), page(0, -1));
    EXPECT_TRUE(named("CompBackground")->disabled());
    EXPECT_TRUE(named("NextLine")->disabled());
    EXPECT_FALSE(named("Antiguidade")->disabled());
    // The era picture's buttons answer again, and an era starts at its first event.
    press("IdadeModerna");
    EXPECT_EQ(shown(), page(61, 68));
}

TEST_F(Timeline, TheFirstPressOnAMenuBarButtonClosesTheListAndActs)
{
    // "Sair" of the menu bar, below the viewer, taken on the press.
    qelValue sair = UiFixture::read("(control (\"Class\" \"HotSpot\") (\"Name\" \"Sair\")"
                                    " (\"Hot Spot\" (rect 560 440 60 30)) (\"ReleaseOnMouseDown\" true))");
    form->setControlList(qelListOf({ sair }));
    qelFlushEvents(QEL_ALL_EVENTS);
    press("Antiguidade");
    form->mouseDown(580, 450, 0, 1);
    EXPECT_EQ(form->m_topLine, -1) << "the list closed";
    EXPECT_EQ(shown(), page(0, -1));
    qelEvent event;
    qelGetEvent(event, QEL_QUIT_EVENT, 0);
    EXPECT_EQ(event.type, QEL_QUIT_EVENT) << "and the button quits at the same press";
}

namespace {

// The almanac's timeline screen, opened on the disk the build wrote, in the disk's faces.
LinhaTempoForm* openAlmanacTimeline(UiFixture& ui)
{
    qelSetFontProvider(std::make_shared<platform::text::FreeTypeFontProvider>());
    ui.environment->setSetting("SourceDisk", (std::string(QEL_DISK_ROOT) + "/disk").c_str());
    ui.environment->setSetting("MediaPath", "Media");
    ui.environment->registerClass(new LinhaTempoForm);
    velarimRegister(0, velarimRegistrations.size());
    qelHistoryGoTo("LinhaTempoForm", qelNil);
    return dynamic_cast<LinhaTempoForm*>(qelFormOf(qelActiveForm()));
}

struct SourceEvent {
    int64_t year;
    int32_t era; // 0-5
};

// The events of the timeline's source, content/almanac/data/ltempo.tbl, read from its lines in
// the order the disk numbers them: an era opens with its line (table ("Nome" ...), and each event
// is a line (list year ...) whose year is an integer or, for deep time, a decimal text.
std::vector<SourceEvent> timelineSourceEvents()
{
    std::ifstream in(fs::path(QEL_CONTENT_ROOT) / "almanac" / "data" / "ltempo.tbl");
    const std::regex eraLine(R"re(^\s*\(table \("Nome")re");
    const std::regex eventLine(R"re(^\s*\(list "?(-?[0-9]+)"? ")re");
    std::vector<SourceEvent> events;
    int32_t era = -1;
    std::smatch match;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_search(line, eraLine))
            ++era;
        else if (std::regex_search(line, match, eventLine))
            events.push_back({ std::stoll(match[1]), era });
    }
    return events;
}

} // namespace

// Every year the "Ano" field takes (eleven digits), searched before Christ, opens the list at the
// first event the timeline's source dates in that year or later: the years of deep time, beyond
// 32 bits, as the smaller ones.
TEST(TimelineOnTheDisk, TheYearSearchFindsTheSourcesEventForEveryYearTheFieldTakes)
{
    std::vector<SourceEvent> events = timelineSourceEvents();
    ASSERT_GT(events.size(), 100u);
    std::vector<int64_t> years { 99999999999, 13500000000, 9999999999, 4500000000, 3000000000, 2400000000, 2147483648, 2147483647, 2000000000,
        1350000000, 500 };
    // Each event of deep time's own year, and a year either side of it.
    for (const SourceEvent& event : events) {
        if (-event.year >= 1000000000 && -event.year <= 99999999999)
            years.insert(years.end(), { -event.year - 1, -event.year, -event.year + 1 });
    }
    UiFixture ui;
    LinhaTempoForm* form = openAlmanacTimeline(ui);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(size_t(form->m_entryCount), events.size());
    for (int64_t year : years) {
        size_t first = 0;
        while (first < events.size() && events[first].year < -year)
            ++first;
        ASSERT_LT(first, events.size() - LinhaTempoForm::lineCount) << year << ": an event on a page of its own";
        form->handleControl(form->findControl("Name", "AC"));
        qelPerform(form->findControl("Name", "What2Find"), "SetText", qelStringValue(std::to_string(year).c_str()));
        form->handleControl(form->findControl("Name", "IrPara"));
        EXPECT_EQ(form->m_topLine, int32_t(first)) << year << " a.C.";
        EXPECT_EQ(form->m_era, events[first].era) << year << " a.C.";
    }
    EXPECT_TRUE(recordedErrors().empty());
    form->close();
    qelSetActiveForm(qelNil);
}

// A reader types the year of each event of the timeline's source into the "Ano" field, key by
// key, with "AC" chosen for a year before Christ, and presses "Ir": the list opens on the first
// event of that year (on the last page for the last events), the Big Bang's 13500000000 among
// them. A year pasted whole is taken as typed; a paste longer than the field takes is refused
// with the beep and leaves the year in the field as it was.
TEST(TimelineOnTheDisk, EveryEventIsReachedByItsYearTypedOrPasted)
{
    std::vector<SourceEvent> events = timelineSourceEvents();
    ASSERT_GT(events.size(), 100u);
    UiFixture ui;
    LinhaTempoForm* form = openAlmanacTimeline(ui);
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(size_t(form->m_entryCount), events.size());
    qelValue field = form->findControl("Name", "What2Find");
    ASSERT_TRUE(form->activeControl == field) << "the field has the keys as the screen opens";
    auto clear = [&] {
        form->key(QEL_KEY_END, 0);
        for (int n = 0; n < 16; ++n)
            form->key(8, 0); // Backspace
    };
    auto go = [&](int64_t year) {
        form->handleControl(form->findControl("Name", year < 0 ? "AC" : "DC"));
        form->handleControl(form->findControl("Name", "IrPara"));
    };
    // The page the screen shows an event on: from the event, or the last full page.
    const int32_t lastPage = int32_t(events.size()) - LinhaTempoForm::lineCount;
    for (size_t item = 0; item < events.size(); ++item) {
        const int64_t year = events[item].year;
        if (item > 0 && events[item - 1].year == year)
            continue;
        clear();
        for (char digit : std::to_string(year < 0 ? -year : year))
            form->key(uint8_t(digit), 0);
        go(year);
        EXPECT_EQ(form->m_topLine, std::min(int32_t(item), lastPage)) << year;
        EXPECT_EQ(form->m_era, events[size_t(form->m_topLine)].era) << year;
    }
    EXPECT_TRUE(ui.headless->beeps().empty()) << "every year typed whole";

    struct Paste {
        const char* clipboard;
        const char* held; // the field's text after the paste
        size_t beeps;
        int32_t top; // where "Ir" then opens the list (with "AC")
    };
    const Paste pastes[] = {
        { "13500000000", "13500000000", 0, 0 },
        { "-13500000000", "-13500000000", 0, 0 },
        { "4600000000", "4600000000", 0, 1 },
        { "1350000000000", "4600000000", 1, 1 },
        { "-135000000000", "4600000000", 1, 1 },
    };
    for (const Paste& p : pastes) {
        clear();
        for (char digit : std::string("4600000000"))
            form->key(uint8_t(digit), 0);
        form->key(QEL_KEY_HOME, QEL_SHIFT_KEY);
        ui.headless->setClipboard(std::string(p.clipboard));
        size_t before = ui.headless->beeps().size();
        form->key(0x16, QEL_CONTROL_KEY); // ctrl+V
        qelValue held = qelPerformAction(field, "getText");
        EXPECT_EQ(std::string(held.isString() ? qelCString(held) : "?"), p.held) << p.clipboard;
        EXPECT_EQ(ui.headless->beeps().size() - before, p.beeps) << p.clipboard;
        go(-1);
        EXPECT_EQ(form->m_topLine, p.top) << p.clipboard;
    }
    EXPECT_TRUE(recordedErrors().empty());
    form->close();
    qelSetActiveForm(qelNil);
}

// The almanac's timeline in the disk's faces: paged from its first event to its last, every line
// shows its event whole (a line too long for its width would be cut, ending in "...").
TEST(TimelineOnTheDisk, EveryEventShowsWholeOnItsLine)
{
    UiFixture ui;
    LinhaTempoForm* form = openAlmanacTimeline(ui);
    ASSERT_NE(form, nullptr);
    form->handleControl(form->findControl("Name", "BigBang"));
    int32_t shown = 0;
    for (int32_t page = 0; page < 100 && form->m_topLine >= 0; ++page) {
        for (int k = 1; k <= LinhaTempoForm::lineCount && form->m_topLine + k - 1 <= form->m_eraEnd; ++k) {
            qelValue text = qelGet(form->findControl("Name", ("Texto" + std::to_string(k)).c_str()), "Text");
            ASSERT_TRUE(text.isString());
            std::string line = qelCString(text);
            EXPECT_FALSE(line.ends_with("...")) << line;
            ++shown;
        }
        int32_t top = form->m_topLine;
        form->handleControl(form->findControl("Name", "NextPage"));
        if (form->m_topLine == top)
            break;
    }
    EXPECT_EQ(shown, form->m_entryCount) << "every event was shown once";
    // And back, a page at a time from the last page to the first era's first: every event is
    // shown too, each era's first page before the era before.
    std::set<int32_t> seen;
    for (int32_t page = 0; page < 100; ++page) {
        for (int k = 1; k <= LinhaTempoForm::lineCount && form->m_topLine + k - 1 <= form->m_eraEnd; ++k)
            seen.insert(form->m_topLine + k - 1);
        int32_t top = form->m_topLine;
        form->handleControl(form->findControl("Name", "PreviousPage"));
        if (form->m_topLine == top)
            break;
    }
    EXPECT_EQ(int32_t(seen.size()), form->m_entryCount) << "every event was shown going back";
    form->close();
    qelSetActiveForm(qelNil);
}
