// The explorer's judgement of a figure criterion typed in a new database search, against the
// disk's own figures (content/almanac/data/paises.tbl): Afghanistan's mean temperature is 13.37,
// which its cell shows as 13,4; Canada's, the lowest of all, is -4.03, shown as -4,0, and the
// next lowest, -3.79, is shown as -3,8.

#include "tools/explore/FigureCriteria.h"
#include "tools/explore/ScriptCase.h"

#include "platform/sys/Cp1252.h"

#include <gtest/gtest.h>

#include <algorithm>

using explore::FigureCheck;
using explore::RunOutcome;
using platform::ScreenOffer;

namespace {

explore::ProgramPlace disk()
{
    explore::ProgramPlace place;
    place.disk = QEL_DISK;
    return place;
}

std::string cp(const char* utf8)
{
    return platform::cp1252::fromUtf8(utf8);
}

// The criteria dialog of a new country search with the field added, the criterion's editor open.
ScreenOffer dialogWith(const std::string& field)
{
    ScreenOffer offer;
    offer.form = "BDMCDialog";
    offer.dialog = true;
    offer.areas = { { "TextField", "Valor", 437, 171, 110, 16 }, { "Row", cp("SelectedListBox País"), 246, 150, 342, 20 },
        { "Row", "SelectedListBox " + field, 246, 170, 342, 20 }, { "Button", "Abrir", 54, 404, 120, 32 } };
    return offer;
}

RunOutcome typed(const std::string& field, bool foundNothing)
{
    RunOutcome outcome;
    outcome.figureOffer = dialogWith(field);
    outcome.figureFoundNothing = foundNothing;
    return outcome;
}

} // namespace

TEST(FigureCriteria, TheRowsACriterionMustFindAreThoseWhoseCellsShowAFigureThatMeetsIt)
{
    std::string temperature = cp("Temperatura média");
    std::vector<std::string> fields = explore::figureFields(disk(), cp("Países"));
    ASSERT_NE(std::find(fields.begin(), fields.end(), temperature), fields.end());
    struct Case {
        const char* criterion;
        const char* found; // a country among the rows, or none
        size_t count;
    } cases[] = { { "= 13,4", "Afeganistão", 0 }, { "< -4,0", nullptr, 0 }, { "<= -4,0", "Canadá", 1 },
        { "< -3,8", "Canadá", 1 }, { "<= -3,8", "Canadá", 2 } };
    for (const Case& c : cases) {
        auto rows = explore::rowsMeeting(disk(), cp("Países"), temperature, c.criterion);
        ASSERT_TRUE(rows) << c.criterion;
        if (c.found) {
            EXPECT_NE(std::find(rows->begin(), rows->end(), cp(c.found)), rows->end()) << c.criterion;
        }
        if (c.count > 0 || !c.found) {
            EXPECT_EQ(rows->size(), c.count) << c.criterion;
        }
    }
    std::vector<std::string> shown = explore::shownFigures(disk(), cp("Países"), temperature);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "13,4"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "-4,0"), shown.end());
    EXPECT_EQ(explore::neighbourFigure("-4,0", 1), "-3,9");
    EXPECT_EQ(explore::neighbourFigure("0,0", -1), "-0,1");
    EXPECT_EQ(explore::neighbourFigure("1.034", 1), "1035");
}

TEST(FigureCriteria, ASearchThatFindsNothingOrSomethingAgainstTheCellsIsAFault)
{
    std::string temperature = cp("Temperatura média");
    FigureCheck check { 10, 14, cp("Países"), temperature, "= 13,4" };
    // Nothing found where Afghanistan's cell shows 13,4; found where it does not.
    EXPECT_EQ(explore::figureFault(disk(), typed(temperature, true), check).kind, "database figures");
    EXPECT_FALSE(explore::figureFault(disk(), typed(temperature, false), check).any());
    // Rows found below -4,0, where no cell shows a figure below it.
    check.criterion = "< -4,0";
    EXPECT_EQ(explore::figureFault(disk(), typed(temperature, false), check).kind, "database figures");
    EXPECT_FALSE(explore::figureFault(disk(), typed(temperature, true), check).any());
    // A run that did not reach the dialog with that one field is not judged.
    RunOutcome elsewhere = typed(cp("Área"), false);
    EXPECT_FALSE(explore::figureFault(disk(), elsewhere, check).any());
    elsewhere.figureOffer->form = "BDadosForm";
    EXPECT_FALSE(explore::figureFault(disk(), elsewhere, check).any());
}

TEST(FigureCriteria, AScriptKeepsItsCriterionThroughItsFileAndTheShrink)
{
    explore::ScriptCase script;
    script.lines = { "wait 1", "wait 2", "dblclick 140 362", "wait 600", "click 490 180", "wait 300", "text \"= 13,4\"", "key Enter" };
    script.figures = FigureCheck { 2, 7, cp("Países"), cp("Temperatura média"), "= 13,4" };
    explore::ScriptCase read = explore::ScriptCase::parse(script.text());
    ASSERT_TRUE(read.figures);
    EXPECT_EQ(read.figures->field, cp("Temperatura média"));
    EXPECT_EQ(read.figures->criterion, "= 13,4");
    EXPECT_TRUE(read.cutsTheFigures(1, 2));
    EXPECT_FALSE(read.cutsTheFigures(0, 2));
    explore::ScriptCase shorter = read.without(0, 2);
    EXPECT_EQ(shorter.figures->from, 0u);
    EXPECT_EQ(shorter.lines[shorter.figures->line], "key Enter");
}
