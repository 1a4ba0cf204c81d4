// The explorer's judgement of one state reached two ways, on pictures and offers made here: what
// differs and where, what is left out as meant to differ, the ways back to a state, and the
// names of the pairs of shots.

#include "tools/explore/Explorer.h"
#include "tools/explore/Oracle.h"
#include "tools/explore/SameScreen.h"

#include <gtest/gtest.h>

using platform::ScreenOffer;
using platform::gfx::Surface;

namespace {

// The day view as it offers itself: the way back, the arrows, the moon's text, a month's cell.
ScreenOffer dayView(bool wayBackOffered = true)
{
    ScreenOffer offer;
    offer.form = "AgenDiaForm";
    offer.areas = { { "Button", "MainHome", 340, 12, 32, 32 }, { "Button", "Next", 56, 92, 32, 24 },
        { "TextView", "LuaText", 78, 252, 142, 44 }, { "MultiTypeListBox", "Compromissos", 240, 146, 378, 222 },
        { "Row", "Compromissos 07:00", 240, 146, 364, 20 } };
    if (wayBackOffered)
        offer.areas.push_back({ "Button", "GoBack", 580, 12, 32, 32 });
    return offer;
}

// A window's picture of one colour, with the pixels given painted another.
Surface picture(std::initializer_list<std::pair<int, int>> painted = {})
{
    Surface surface(640, 480, 0x336699);
    for (auto [x, y] : painted)
        surface.setPixel(x, y, 0xFFFFFF);
    return surface;
}

} // namespace

TEST(ExploreSameScreen, WhatDiffersIsNamedByTheControlsWhereItIs)
{
    struct Case {
        const char* what;
        Surface second;
        ScreenOffer secondOffer;
        const char* differs;
    } cases[] = {
        { "the same picture", picture(), dayView(), "" },
        { "the moon's text kept from the day before", picture({ { 100, 260 }, { 101, 260 } }), dayView(), "AgenDiaForm: LuaText" },
        { "a row of the appointments", picture({ { 300, 150 } }), dayView(), "AgenDiaForm: Compromissos" },
        { "the moon's picture, no control", picture({ { 40, 260 } }), dayView(), "AgenDiaForm: (outside its controls)" },
        { "two places", picture({ { 40, 260 }, { 100, 260 } }), dayView(), "AgenDiaForm: (outside its controls), LuaText" },
        // Left out: the way back is there or not by the pages seen before.
        { "the way back, offered the second time only", picture({ { 590, 20 } }), dayView(), "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(explore::screenDifference(picture(), dayView(false), c.second, c.secondOffer).what, c.differs) << c.what;
    EXPECT_EQ(explore::screenDifference(picture(), dayView(), picture({ { 590, 20 } }), dayView()).what, "") << "offered both times";

    auto difference = explore::screenDifference(picture(), dayView(), picture({ { 100, 260 }, { 110, 270 } }), dayView());
    EXPECT_EQ(difference.seen, "2 pixels in 100,260 11x11");
    // The way back went elsewhere: told, whatever the pictures.
    ScreenOffer month = dayView();
    month.form = "AgenMesForm";
    EXPECT_EQ(explore::screenDifference(picture(), dayView(), picture({ { 100, 260 } }), month).what,
        "AgenDiaForm: the way back lands on AgenMesForm");
    EXPECT_EQ(explore::screenDifference(picture(), dayView(), picture(), month).what, "AgenDiaForm: the way back lands on AgenMesForm");
}

TEST(ExploreSameScreen, APairWhoseEraDiffersIsNotJudged)
{
    // The timeline's ◀ from an era's first line reaches the last full page of the era before,
    // and ▶ then one line further: a state of the era before, not the one the step reached.
    ScreenOffer timeline;
    timeline.form = "LinhaTempoForm";
    timeline.areas = { { "Button", "NextLine", 112, 378, 38, 30 } };
    EXPECT_EQ(explore::screenDifference(picture(), timeline, picture({ { 40, 70 }, { 100, 200 } }), timeline).what, "")
        << "another era";
    EXPECT_EQ(explore::screenDifference(picture(), timeline, picture({ { 100, 200 } }), timeline).what,
        "LinhaTempoForm: (outside its controls)")
        << "the same era, another line";
}

TEST(ExploreSameScreen, TheCellsOfAMonthThatDifferAreOneFault)
{
    ScreenOffer month;
    month.form = "AgenMesForm";
    for (int cell = 1; cell <= 35; ++cell)
        month.areas.push_back({ "Bitmap", "Spot" + std::to_string(cell), 41 + (cell - 1) % 7 * 80, 153 + (cell - 1) / 7 * 52, 78, 50 });
    // Cells 3 and 17 one time, cell 30 another: the same fault.
    EXPECT_EQ(explore::screenDifference(picture(), month, picture({ { 210, 160 }, { 45, 310 } }), month).what, "AgenMesForm: Spot#");
    EXPECT_EQ(explore::screenDifference(picture(), month, picture({ { 130, 370 } }), month).what, "AgenMesForm: Spot#");
}

TEST(ExploreSameScreen, AStateIsReachedAgainByAWayThatKeepsIt)
{
    auto clicks = [](const std::optional<explore::WayBack>& way) {
        std::string text;
        for (const explore::WayBack::Click& click : way ? way->clicks : std::vector<explore::WayBack::Click> {})
            text += (text.empty() ? "" : ", ") + click.control + " > " + click.leadsTo;
        return text;
    };
    ScreenOffer standAlone;
    standAlone.form = "AgenDiaForm";
    standAlone.areas = { { "Button", "Next", 56, 92, 32, 24 }, { "Button", "Dia", 300, 92, 72, 24 }, { "Button", "M\xEAs", 376, 92, 72, 24 } };
    ScreenOffer media;
    media.form = "MidiasForm";
    media.areas = { { "Button", "Previous", 20, 440, 40, 30 }, { "Button", "Next", 70, 440, 40, 30 }, { "Button", "GoBack", 580, 440, 40, 30 } };
    ScreenOffer lastMedium = media;
    lastMedium.areas.erase(lastMedium.areas.begin());
    ScreenOffer database;
    database.form = "BDadosForm";
    database.areas = { { "Button", "MainHome", 340, 12, 32, 32 }, { "Button", "GoBack", 580, 12, 32, 32 } };
    ScreenOffer dialog = dayView();
    dialog.dialog = true;
    struct Case {
        const char* what;
        ScreenOffer offer;
        const char* step;
        const char* way;
    } cases[] = {
        { "a day the arrow reached: its history entry reopens it", dayView(), "Next", "MainHome > MainForm, GoBack > AgenDiaForm" },
        { "a day opened", dayView(), "", "MainHome > MainForm, GoBack > AgenDiaForm" },
        { "the agenda alone has no house", standAlone, "Next", "M\xEAs > AgenMesForm, Dia > AgenDiaForm" },
        { "a medium the arrow reached: back and forth", media, "Next", "Previous > MidiasForm, Next > MidiasForm" },
        { "a medium the other arrow reached", media, "Previous", "Next > MidiasForm, Previous > MidiasForm" },
        { "a medium opened: no opposite to take", media, "", "" },
        { "the opposite not offered", lastMedium, "Next", "" },
        { "a page its history entry does not keep whole", database, "", "" },
        { "a dialog", dialog, "Next", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(clicks(explore::wayBackTo(c.offer, c.step)), c.way) << c.what;
    // The house reopens the day from its history entry: a scroll made on it since is not kept.
    // Back and forth keeps whatever the medium's page showed.
    EXPECT_TRUE(explore::wayBackTo(dayView(), "Next")->reopens);
    EXPECT_FALSE(explore::wayBackTo(media, "Next")->reopens);

    EXPECT_TRUE(explore::stepsTheForm("AgenSemanaForm", "Dez"));
    EXPECT_TRUE(explore::stepsTheForm("VerbeteForm", "jump:VerbeteForm;brasil"));
    EXPECT_FALSE(explore::stepsTheForm("VerbeteForm", "info:in0016")) << "another page";
    EXPECT_FALSE(explore::stepsTheForm("AgenDiaForm", "Compromissos")) << "a row chosen is no step";
}

TEST(ExploreSameScreen, ThePointerRestsWhereNoControlIs)
{
    ScreenOffer offer = dayView();
    auto [x, y] = explore::restingPoint(offer);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(639, 479));
    offer.areas.push_back({ "Button", "Corner", 600, 440, 40, 40 });
    offer.areas.push_back({ "Button", "Other", 0, 440, 40, 40 });
    std::tie(x, y) = explore::restingPoint(offer);
    for (const ScreenOffer::Area& area : offer.areas)
        EXPECT_FALSE(x >= area.left && x < area.left + area.width && y >= area.top && y < area.top + area.height) << area.name;

    // The pairs' shots, named and read back.
    EXPECT_EQ(explore::sameScreenShot(3, false), "two-ways-3-a");
    auto pair = explore::shotOfPair("two-ways-12-b");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->pair, 12);
    EXPECT_TRUE(pair->second);
    for (const char* other : { "two-ways--a", "two-ways-3-c", "two-ways-x-a", "box-1", "shot-two-ways-3-a" })
        EXPECT_FALSE(explore::shotOfPair(other)) << other;
}

TEST(ExploreSameScreen, ADifferenceIsAFaultOfTheRun)
{
    explore::RunOutcome outcome;
    outcome.screenDifference = "AgenDiaForm: LuaText";
    outcome.screenSeen = "710 pixels in 79,254 97x31";
    explore::Fault fault = explore::faultOf(outcome);
    EXPECT_EQ(fault.signature(), "screen two ways: AgenDiaForm: LuaText differ between the state reached and it reached again");
    EXPECT_EQ(fault.seen, "710 pixels in 79,254 97x31");
}

TEST(ExploreSameScreen, AShrinkLeavesOutAPairWholeOrNotAtAll)
{
    // 0 date, 1 step, 2 rest, 3 settle, 4 first shot, 5 way back, 6 settle, 7 second shot, 8 after.
    auto script = explore::ScriptCase::parse("date 1998-03-01\nclick 72 104\nmove 639 479\nwait 1200\n"
                                             "shot two-ways-1-a\nclick 56 104\nwait 1500\nshot two-ways-1-b\nkey Enter\n");
    struct Case {
        size_t at, count;
        bool cuts;
    } cases[] = {
        { 0, 2, false }, // the date and the step: the pair judges the state before it
        { 8, 1, false },
        { 2, 6, false }, // the whole pair
        { 0, 9, false },
        { 2, 1, true }, // the pointer's rest
        { 5, 1, true }, // the way back
        { 7, 2, true }, // the second shot
        { 1, 4, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(script.cutsAPair(c.at, c.count), c.cuts) << c.at << "+" << c.count;
}
