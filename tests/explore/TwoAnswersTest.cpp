// The explorer's judgement of one dialog answered two ways (the README: in dialogs Enter answers
// OK and Escape cancels; the window's close asks what Sair asks), on offers, pictures and dumps
// made here: which click is the other way to each key, and what must be the same after both.

#include "tools/explore/Explorer.h"
#include "tools/explore/TwoAnswers.h"

#include <gtest/gtest.h>

using explore::RunOutcome;
using platform::ScreenOffer;
using platform::gfx::Surface;

namespace {

// The preferences' dialog as it offers itself (its screen: Prefs.frm, at 140, 100).
ScreenOffer preferences()
{
    ScreenOffer offer;
    offer.form = "PrefsDlg";
    offer.dialog = true;
    offer.areas = { { "CheckBox", "ShowIntro", 164, 152, 300, 20 }, { "Button", "OKButton", 180, 328, 120, 32 },
        { "Button", "CancelButton", 340, 328, 120, 32 } };
    return offer;
}

ScreenOffer page(const char* form, std::vector<ScreenOffer::Area> areas = {})
{
    ScreenOffer offer;
    offer.form = form;
    offer.areas = std::move(areas);
    return offer;
}

// What a run left after its answer: the screen on top, its picture (one colour, the pixels given
// painted another) and its user files' dumps.
RunOutcome left(const ScreenOffer& offer, std::initializer_list<std::pair<int, int>> painted = {},
    std::map<std::string, std::string> dumps = { { "PREFS.DAT", "item 0\n(table (\"ShowIntro\" true))\n" } })
{
    RunOutcome outcome;
    Surface picture(640, 480, 0x336699);
    for (auto [x, y] : painted)
        picture.setPixel(x, y, 0xFFFFFF);
    outcome.answerShot = picture;
    outcome.answerOffer = offer;
    outcome.userFileDumps = std::move(dumps);
    return outcome;
}

} // namespace

TEST(ExploreTwoAnswers, EachKeyIsAnsweredTheOtherWayByItsButton)
{
    ScreenOffer search = page("BuscaDialog", { { "TextField", "What2Find", 88, 67, 340, 22 },
                                                 { "Button", "Procurar", 440, 64, 120, 28 }, { "Button", "Ok", 440, 104, 120, 28 } });
    search.dialog = true;
    ScreenOffer rules = page("JogoRegrasDlg", { { "Button", "Cancelar", 360, 318, 120, 32 } });
    rules.dialog = true;
    struct Case {
        ScreenOffer offer;
        const char* line;
        std::optional<std::string> other;
    } cases[] = {
        { preferences(), "key Enter", "click 240 344" },
        { preferences(), "key Escape", "click 400 344" },
        { rules, "key Escape", "click 420 334" },
        { rules, "key Enter", std::nullopt },
        // The words' search: Enter searches, as Procurar does (OK opens the item chosen).
        { search, "key Enter", "click 500 78" },
        { page("MainForm", { { "Button", "Sair", 506, 432, 60, 40 } }), "close", "click 536 452" },
        // The quiz's Sair leaves the quiz, not the program.
        { page("Jogo0", { { "Button", "Sair", 50, 426, 60, 40 } }), "close", std::nullopt },
        { preferences(), "key Tab", std::nullopt },
        // A criterion's editor open over the search's rows takes Enter and Escape for itself.
        { page("BDMCDialog", { { "TextField", "Valor", 437, 171, 110, 16 }, { "Button", "Cancelar", 462, 404, 120, 32 } }),
            "key Escape", std::nullopt },
        { page("BDMCDialog", { { "PQMultiListBox", "StringCriteria2", 435, 170, 153, 100 }, { "Button", "Cancelar", 462, 404, 120, 32 } }),
            "key Escape", std::nullopt },
        { page("BDMCDialog", { { "Button", "Cancelar", 462, 404, 120, 32 } }), "key Escape", "click 522 420" },
    };
    for (Case& c : cases) {
        c.offer.dialog = c.offer.dialog || c.offer.form == "BDMCDialog";
        EXPECT_EQ(explore::otherWayTo(c.offer, c.line), c.other) << c.offer.form << " " << c.line;
    }
    // The words' list keeps Enter to open its chosen row, as the search's OK (Buscadlg.frm's "Ok")
    // opens it; no other dialog's list answers for another button.
    EXPECT_EQ(explore::listsWayTo(search, "key Enter"), "click 500 118");
    EXPECT_EQ(explore::listsWayTo(search, "key Escape"), std::nullopt);
    EXPECT_EQ(explore::listsWayTo(preferences(), "key Enter"), std::nullopt);
}

TEST(ExploreTwoAnswers, BothWaysLeaveTheSameScreenAndTheSameFiles)
{
    ScreenOffer menu = page("MainForm", { { "TextField", "Nome", 100, 100, 200, 20 } });
    struct Case {
        const char* what;
        RunOutcome byKey;
        RunOutcome byClick;
        const char* signature;
    } cases[] = {
        { "the same", left(menu), left(menu), ": " },
        { "Enter left the dialog open", left(preferences()), left(menu),
            "answered two ways: \"key Enter\" and \"click\" on the button leave different screens, PrefsDlg and MainForm" },
        { "a field's caret, where the focus stayed", left(menu, { { 150, 110 } }), left(menu), ": " },
        { "a picture drawn one way only", left(menu, { { 400, 300 } }), left(menu),
            "answered two ways: \"key Enter\" and \"click\" on the button leave MainForm: (outside its controls) different" },
        { "the preferences kept one way only", left(menu, {}, { { "PREFS.DAT", "item 0\n(table (\"ShowIntro\" false))\n" } }),
            left(menu), "answered two ways: \"key Enter\" and \"click\" on the button leave PREFS.DAT different" },
        { "a file written one way only", left(menu, {}, {}), left(menu),
            "answered two ways: \"key Enter\" and \"click\" on the button leave PREFS.DAT different" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(explore::answersFault(c.byKey, c.byClick, "key Enter", "click 240 344").signature(), c.signature) << c.what;
    // The window's close and Sair ask the same question; Sair shows its press one way only.
    ScreenOffer quit = page("QuitDlg");
    EXPECT_FALSE(explore::answersFault(left(quit, { { 536, 452 } }), left(quit), "close", "click 536 452").any());
    EXPECT_EQ(explore::answersFault(left(quit), left(menu), "close", "click 536 452").signature(),
        "answered two ways: \"close\" and \"click\" on the button leave different screens, QuitDlg and MainForm");
}

TEST(ExploreTwoAnswers, TheOtherWayIsKeptInTheScriptAndFollowsItsLines)
{
    auto script = explore::ScriptCase::parse("# answered two ways: line 2: click 240 344\na\nb\nkey Enter\nmove 639 479\n"
                                             "wait 1500\nshot two-answers\n");
    ASSERT_TRUE(script.answered);
    EXPECT_EQ(script.answered->line, 2u);
    EXPECT_EQ(script.answered->other, "click 240 344");
    EXPECT_EQ(script.text(), "# answered two ways: line 2: click 240 344\na\nb\nkey Enter\nmove 639 479\nwait 1500\nshot two-answers\n");
    EXPECT_EQ(script.answeredTheOtherWay().lines[2], "click 240 344");
    EXPECT_FALSE(script.answeredTheOtherWay().answered);
    auto either = explore::ScriptCase::parse("# answered two ways: line 0: click 500 78 or click 500 118\nkey Enter\n");
    EXPECT_EQ(either.answeredTheOtherWay().lines[0], "click 500 78");
    EXPECT_EQ(either.answeredTheOtherWay(true).lines[0], "click 500 118");
    EXPECT_EQ(either.text(), "# answered two ways: line 0: click 500 78 or click 500 118\nkey Enter\n");
    // A shrink keeps the answer and the lines that show what it left, and follows them.
    EXPECT_EQ(script.without(0, 1).answered->line, 1u);
    EXPECT_FALSE(script.cutsTheAnswer(0, 1));
    EXPECT_TRUE(script.cutsTheAnswer(1, 1)) << "the pointer's rest on the button";
    EXPECT_TRUE(script.cutsTheAnswer(1, 2));
    EXPECT_TRUE(script.cutsTheAnswer(5, 1));
}
