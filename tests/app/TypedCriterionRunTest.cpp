// A criterion of the database typed as a desktop may give it: "< −3,5" with the minus sign
// (U+2212, which a keypad or a paste can give) or with the en dash opens the countries whose
// average temperature the content's data puts below -3.5, as "< -3,5" typed with the key "-"
// does, never those below 3.5 as if the sign had not been typed.

#include "tests/support/CountryResults.h"
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <string>

namespace typedCriterionRunTest {

using qel::test::countriesWhere;
using qel::test::resultTableRows;

namespace {

// The countries whose "Temperatura média" is below the figure.
int countriesBelow(double figure)
{
    return countriesWhere("Temperatura m\xC3\xA9" "dia", [figure](double t) { return t < figure; });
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
        EXPECT_EQ(resultTableRows(run.root / "shots" / "result.png"), expected);
    }
}

} // namespace typedCriterionRunTest
