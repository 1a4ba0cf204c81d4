// A criterion of the database typed as a desktop may give it: "< −3,5" with the minus sign
// (U+2212, which a keypad or a paste can give) or with the en dash opens the countries whose
// average temperature the content's data puts below -3.5, as "< -3,5" typed with the key "-"
// does, never those below 3.5 as if the sign had not been typed.

#include "platform/gfx/Png.h"
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace typedCriterionRunTest {

namespace fs = std::filesystem;

namespace {

// The countries of the content's data (the source of the disk's country database) whose
// "Temperatura média" is below the figure.
int countriesBelow(double figure)
{
    std::ifstream data(fs::path(QEL_TEST_DATA) / ".." / ".." / "content" / "almanac" / "data" / "paises.tbl");
    EXPECT_TRUE(data) << "paises.tbl";
    const std::string key = "(\"Temperatura m\xC3\xA9" "dia\" ";
    int count = 0;
    for (std::string line; std::getline(data, line);) {
        size_t at = line.find(key);
        if (line.find("(table (\"Nome\"") != std::string::npos && at != std::string::npos
            && std::strtod(line.c_str() + at + key.size(), nullptr) < figure)
            ++count;
    }
    return count;
}

// The rows of the result table in the screenshot: the lines of dark text in its first column
// ("País"), below its header and the sort mark.
int resultRows(const fs::path& picture)
{
    auto shot = platform::gfx::readPng(picture.string());
    EXPECT_TRUE(shot) << picture;
    int rows = 0;
    bool inLine = false;
    for (int y = 114; shot && y < 470; ++y) {
        bool ink = false;
        for (int x = 4; x < 168 && !ink; ++x)
            ink = (shot->pixel(x, y) & 0xFFFFFF) < 0x606060;
        rows += ink && !inLine ? 1 : 0;
        inLine = ink;
    }
    return rows;
}

} // namespace

TEST(TypedCriterionRun, AMinusSignOrAnEnDashTypedInACriterionIsItsMinus)
{
    const int expected = countriesBelow(-3.5);
    ASSERT_GT(expected, 0);
    ASSERT_LT(expected, countriesBelow(3.5)) << "the sign lost would show more countries";
    struct Way {
        const char* name;
        const char* minus; // UTF-8
    } ways[] = { { "the key \"-\"", "-" }, { "the minus sign", "\xE2\x88\x92" }, { "the en dash", "\xE2\x80\x93" } };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        HeadlessRun run;
        // The countries' new search, "Temperatura média" added, its criterion cell, the text, Enter
        // and "Abrir": the result table.
        const std::string script = std::string("wait 1500\nclick 116 224\nwait 1500\nclick 180 175\nwait 500\n"
                                               "click 386 365\nwait 500\ndblclick 100 362\nwait 600\n"
                                               "click 460 179\nwait 300\ntext \"< ")
            + way.minus + "3,5\"\nkey Enter\nwait 300\nclick 113 420\nwait 1500\nshot result\n"
                          "close\nwait 100\nkey Enter\n";
        EXPECT_EQ(run.play(script), 0);
        EXPECT_EQ(resultRows(run.root / "shots" / "result.png"), expected);
    }
}

} // namespace typedCriterionRunTest
