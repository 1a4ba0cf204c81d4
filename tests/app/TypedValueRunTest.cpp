// A value of the database's criterion lists picked by typing its name, in the program on the
// almanac's disk: the keys typed in quick succession look for the letters typed so far, in any
// case and with or without accents, a pause starts a new word, and Enter takes the value the list
// shows, which the search saved under its name then holds, read back with qelc.

#include "tests/support/CommandOutput.h"
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <string>

namespace typedValueRunTest {

using qel::test::commandOutput;
using qel::test::shellQuoted;

namespace {

// The database's home from the main menu, "Países", its saved searches' dialog and "Nova
// Pesquisa": the criteria dialog with the name row ("País", its criterion cell at 490, 160).
const char* const newCountrySearch = "wait 1500\nclick 116 224\nwait 1500\nclick 180 175\nwait 500\n"
                                     "click 386 365\nwait 500\n";
// "Capital" added from the field list as the second row (its criterion cell at 490, 180): a search
// of the name row alone is not one to open or save.
const char* const capitalAdded = "dblclick 100 243\nwait 600\n";
// "Salvar" (its box answered), the dialog closed, the quit.
const char* const savedAndQuit = "click 250 420\nanswer 1\nwait 300\nkey Escape\nwait 500\nclose\nwait 100\nkey Enter\n";

// The criterion the saved search's row holds, as qelc dumps PesqPais.DTT: the third element of
// the row's list, which follows the field's name and its sort. Empty when there is none.
std::string savedCriterion(const HeadlessRun& run, const std::string& field)
{
    const std::string dump = commandOutput(shellQuoted(std::string(QEL_BUILD_DIR) + "/bin/qelc") + " dump "
        + shellQuoted((run.root / "user" / "PesqPais.DTT").string()) + " 2>&1");
    size_t at = dump.find("(list \"" + field + "\"");
    if (at == std::string::npos)
        return std::string();
    // The field's name, its sort and its criterion: three quoted texts.
    size_t quote = at;
    std::string texts[3];
    for (std::string& text : texts) {
        size_t open = dump.find('"', quote);
        size_t close = dump.find('"', open + 1);
        if (open == std::string::npos || close == std::string::npos)
            return std::string();
        text = dump.substr(open + 1, close - open - 1);
        quote = close + 1;
    }
    return texts[2];
}

} // namespace

TEST(TypedValueRun, TheKeysTypedInAValueListPickTheValueByTheLettersTypedSoFar)
{
    struct Case {
        const char* name;
        bool capital; // the Capital's list, else the country's
        const char* typed; // script lines, over the open list
        const char* saved; // as qelc writes it (cp1252 escaped)
    };
    const Case cases[] = {
        { "a country's name in small letters", false, "text \"portugal\"\n", "Portugal" },
        { "a capital in capitals, its accent typed", true, "text \"BRAS\xC3\x8DLIA\"\n", "Bras\\xedlia" },
        { "a capital without its accent", true, "text \"brasilia\"\n", "Bras\\xedlia" },
        // A wait shorter than the pause goes on with the same word.
        { "a word typed in two runs a moment apart", false, "text \"por\"\nwait 300\ntext \"tugal\"\n", "Portugal" },
        // After the pause "ca" is a new word: the first name that begins with it, Cabo Verde.
        { "a pause starts a new word", false, "text \"por\"\nwait 1500\ntext \"ca\"\n", "Cabo Verde" },
        // Without it, "porca" begins no name: Portugal, found on the way, stays shown.
        { "letters that begin no name leave the last one found", false, "text \"por\"\nwait 100\ntext \"ca\"\n",
            "Portugal" },
        // The same letter again steps on to the next name it begins, as a letter alone does.
        { "one letter again and again", false, "text \"lll\"\n", "Let\\xf4nia" },
        // A blank goes on with a word that a name goes on with; "costa r" is Costa Rica, not
        // Costa do Marfim, which "costa" finds first.
        { "a blank within a name", false, "text \"costa r\"\n", "Costa Rica" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessRun run;
        std::string script = std::string(newCountrySearch) + capitalAdded
            + (c.capital ? "click 490 180\n" : "click 490 160\n") + "wait 300\n" + c.typed + "key Enter\nwait 300\n"
            + savedAndQuit;
        EXPECT_EQ(run.play(script), 0);
        EXPECT_EQ(savedCriterion(run, c.capital ? "Capital" : "Pa\\xeds"), c.saved);
    }
}

} // namespace typedValueRunTest
