// The explorer's word search and quiz player, on offers as the program's feed lists them (the
// screens' rectangles of Buscadlg.frm, JogoQstn.frm, JogNivel.frm): the entries' titles taken from
// what screens show, the queries made of an entry's title and text (its text as the disk's source
// table writes it), every control acting on the results pressed in turn, and the quiz answered
// by what its question dialog offers after each answer.

#include "tools/explore/WordSearch.h"
#include "tools/explore/QuizPlay.h"

#include "platform/sys/Cp1252.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

using platform::ScreenOffer;

namespace {

ScreenOffer offerOf(const char* form, bool dialog, std::vector<ScreenOffer::Area> areas, const char* formClass = "")
{
    ScreenOffer offer;
    offer.form = form;
    offer.formClass = *formClass ? formClass : form;
    offer.dialog = dialog;
    offer.areas = std::move(areas);
    return offer;
}

// The word search after "(rio de janeiro)" was searched, as the feed lists it.
ScreenOffer searchWithResults()
{
    return offerOf("BuscaDialog", true,
        { { "TextField", "What2Find", 88, 67, 336, 22 }, { "VLListBox", "ResultsListBox", 86, 101, 340, 184 },
            { "Row", "ResultsListBox Verbetes: Brasil", 86, 101, 326, 19 },
            { "Row", "ResultsListBox Verbetes: Esp\xEDrito Santo", 86, 120, 326, 19 },
            { "Row", "ResultsListBox Verbetes: Rio de Janeiro", 86, 139, 326, 19 },
            { "CheckBox", "Todas", 86, 315, 160, 18 }, { "Button", "Procurar", 440, 61, 120, 32 },
            { "Button", "Ok", 440, 101, 120, 32 }, { "Button", "Limpar", 440, 141, 120, 32 },
            { "Button", "Salvar", 440, 181, 120, 32 },
            { "Button",
                "Avan\xE7"
                "adoAbrir",
                440, 231, 120, 32 },
            { "Button", "Ajuda", 440, 271, 120, 32 }, { "Button", "Fechar", 440, 425, 120, 32 } });
}

// The control whose rectangle holds the line's point, on the offer.
std::string controlAt(const ScreenOffer& offer, const std::string& line)
{
    std::smatch match;
    static const std::regex press("^(click|dblclick) (-?[0-9]+) (-?[0-9]+)$");
    if (!std::regex_match(line, match, press))
        return "(no press: " + line + ")";
    int x = std::stoi(match[2]);
    int y = std::stoi(match[3]);
    std::string found = "(nothing)";
    for (const ScreenOffer::Area& area : offer.areas)
        if (x >= area.left && x < area.left + area.width && y >= area.top && y < area.top + area.height)
            found = area.name; // the innermost: rows are listed after their list
    return found;
}

// An entry's text as its source table writes it (the titles' heading and its links' markup left
// out, as its page shows it), in cp1252.
std::string sourceText(const std::string& title)
{
    std::ifstream in(QEL_ENTRIES_SOURCE);
    std::string line;
    // The heading, or the heading and what its braces add ("{1888}").
    std::string wanted = "(\"Titulo\" \"" + platform::cp1252::toUtf8(title);
    while (std::getline(in, line)) {
        size_t at = line.find(wanted);
        if (at != std::string::npos && line.find_first_of("\" ", at + wanted.size()) == at + wanted.size()
            && std::getline(in, line))
            break;
    }
    size_t start = line.find("\\\\par\\\\par ");
    if (start == std::string::npos)
        return {};
    std::string text = line.substr(start);
    text = std::regex_replace(text, std::regex("!\\\\\\\\\\{[^}]*\\\\\\\\\\}"), "");
    text = std::regex_replace(text, std::regex("\\{\\\\\\\\uldb |\\{img [^}]*\\\\\\\\\\}|\\\\\\\\par|[{}]"), "");
    return platform::cp1252::fromUtf8(text);
}

std::string lowered(std::string text)
{
    return explore::foldedTitle(text);
}

} // namespace

TEST(ExploreWordSearch, TheTitlesOfEntriesAreTakenFromWhatScreensShow)
{
    struct Case {
        ScreenOffer offer;
        std::vector<std::string> titles;
    } cases[] = {
        { offerOf("VerbetesDlg", true,
              { { "VLListBox", "Lista", 415, 185, 212, 216 }, { "Row", "Lista Acre", 415, 187, 198, 22 },
                  { "Row", "Lista Amazonas (estado)", 415, 253, 198, 22 } },
              "ListasDlg"),
            { "Acre", "Amazonas (estado)" } },
        { offerOf("VerbeteForm", false,
              { { "TextView", "Texto", 40, 122, 556, 230 }, { "Link", "jump:VerbeteForm;brasil", 414, 173, 50, 25 },
                  { "Link", "info:mbpolit", 380, 298, 114, 25 },
                  { "Link", "jump:VerbeteForm;rond\xF4nia", 145, 298, 81, 25 },
                  { "Link", "jump:VerbeteForm;brasil", 40, 358, 50, 18 } }),
            { "brasil", "rond\xF4nia" } },
        // Rows of other sections name no entry.
        { offerOf("BuscaDialog", true,
              { { "Row", "ResultsListBox Atlas: Brasil", 86, 101, 326, 19 },
                  { "Row", "ResultsListBox Verbetes: Rio de Janeiro", 86, 120, 326, 19 } }),
            { "Rio de Janeiro" } },
        // The media's list is no list of entries.
        { offerOf("MidiasDlg", true, { { "Row", "Lista Brasil", 415, 187, 198, 22 } }, "ListasDlg"), {} },
        { offerOf("MainForm", false, { { "Button", "Verbetes", 24, 72, 184, 92 } }), {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(explore::entryTitlesShown(c.offer), c.titles) << c.offer.form;
    // A title folds as the search folds its words, however a list writes it.
    EXPECT_EQ(explore::foldedTitle("Amazonas (estado)"), explore::foldedTitle("Amazonas, estado"));
    EXPECT_EQ(explore::foldedTitle("  Rond\xD4NIA "), "rondonia");
}

TEST(ExploreWordSearch, AQueryIsTheTitleTwoWordsOfTheTextInParenthesesOrAWordsStart)
{
    const auto& texts = explore::entryPageTexts(QEL_DISK);
    for (const char* title : { "Acre", "Rio de Janeiro", "Aboli\xC3\xA7\xC3\xA3o da escravatura" }) {
        std::string cp1252Title = platform::cp1252::fromUtf8(title);
        auto text = texts.find(explore::foldedTitle(cp1252Title));
        ASSERT_NE(text, texts.end()) << title;
        std::string reference = lowered(sourceText(cp1252Title));
        ASSERT_FALSE(reference.empty()) << title;
        std::set<std::string> kinds;
        for (uint64_t seed = 1; seed <= 120; ++seed) {
            explore::Chooser chooser(seed);
            std::string query = explore::searchQuery(cp1252Title, text->second, chooser);
            if (query == cp1252Title) {
                kinds.insert("title");
            } else if (query.front() == '(' && query.back() == ')') {
                // Two words that follow each other in the text as its page shows it.
                std::string words = query.substr(1, query.size() - 2);
                EXPECT_EQ(std::count(words.begin(), words.end(), ' '), 1) << query;
                EXPECT_NE((" " + reference + " ").find(" " + lowered(words) + " "), std::string::npos)
                    << title << ": " << query;
                kinds.insert("phrase");
            } else {
                ASSERT_EQ(query.back(), '*') << query;
                std::string start = lowered(query.substr(0, query.size() - 1));
                EXPECT_GE(start.size(), 3u) << query;
                EXPECT_NE((" " + reference).find(" " + start), std::string::npos) << title << ": " << query;
                kinds.insert("start");
            }
        }
        EXPECT_EQ(kinds, (std::set<std::string> { "phrase", "start", "title" })) << title;
    }
    // An entry whose text is not known still gives its title or a word of it.
    explore::Chooser chooser(7);
    for (int i = 0; i < 20; ++i) {
        std::string query = explore::searchQuery("Rio de Janeiro", "", chooser);
        EXPECT_TRUE(query == "Rio de Janeiro" || query == "Rio*" || query.rfind("Jan", 0) == 0) << query;
    }
}

TEST(ExploreWordSearch, TheQueryIsTypedOverTheLastAndEveryControlOfTheResultsIsPressed)
{
    ScreenOffer search = searchWithResults();
    std::vector<std::string> lines = explore::searchLines(search, "(Cora\xE7\xE3o de)");
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(controlAt(search, lines[0]), "What2Find");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
        (std::vector<std::string> {
            "key Home", "key ctrl+Delete", "text \"(Cora\xC3\xA7\xC3\xA3o de)\"", "key Enter", "wait 1500" }));
    // Not the word search: nothing to type.
    EXPECT_TRUE(explore::searchLines(offerOf("MainForm", false, {}), "x").empty());

    // Every button of the dialog, a row chosen then Ok, a row opened.
    std::set<std::string> pressed;
    std::set<std::string> rowsOpened;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        explore::Chooser chooser(seed);
        std::string name;
        std::vector<std::string> result = explore::resultLines(search, chooser, name);
        ASSERT_GE(result.size(), 2u);
        EXPECT_EQ(result.back(), "wait 1500");
        if (result.size() == 3) {
            EXPECT_EQ(controlAt(search, result[1]), "Ok");
            EXPECT_EQ(controlAt(search, result[0]), name);
            pressed.insert("row, then Ok");
        } else if (result[0].rfind("dblclick ", 0) == 0) {
            EXPECT_EQ(controlAt(search, result[0]), name);
            rowsOpened.insert(name);
            pressed.insert("row opened");
        } else {
            EXPECT_EQ(controlAt(search, result[0]), name);
            pressed.insert(name);
        }
    }
    EXPECT_EQ(pressed,
        (std::set<std::string> { "Procurar", "Ok", "Limpar", "Salvar",
            "Avan\xE7"
            "adoAbrir",
            "Ajuda", "Fechar", "row, then Ok", "row opened" }));
    EXPECT_GE(rowsOpened.size(), 2u);
    // No results shown: nothing acts on them.
    ScreenOffer empty = offerOf("BuscaDialog", true, { search.areas[0], search.areas[1], search.areas[6] });
    explore::Chooser chooser(1);
    std::string name;
    EXPECT_TRUE(explore::resultLines(empty, chooser, name).empty());
}

namespace {

const ScreenOffer::Area nextButton { "Button", "Pr\xF3ximo", 560, 420, 60, 40 };

ScreenOffer quizScreen(bool answered)
{
    std::vector<ScreenOffer::Area> areas { { "Button", "Voltar", 20, 420, 60, 40 },
        { "Button", "Sair", 100, 420, 60, 40 } };
    areas.push_back(answered ? nextButton : ScreenOffer::Area { "Button", "Pergunta1", 300, 200, 80, 80 });
    return offerOf("Jogo5", false, areas, "JogoForm");
}

// JogNivel.frm and JogoQstn.frm at their origins.
ScreenOffer levelDialog()
{
    return offerOf("JogoNivelDlg", true,
        { { "RadioButton",
              "F\xE1"
              "cil",
              150, 200, 120, 32 },
            { "RadioButton",
                "Dif\xED"
                "cil",
                150, 240, 120, 32 },
            { "RadioButton",
                "Muito Dif\xED"
                "cil",
                150, 280, 120, 32 },
            { "Button", "OKButton", 330, 220, 120, 32 }, { "Button", "CancelButton", 330, 270, 120, 32 } });
}

// The question before its answer, or after the option given: the other two disabled, "Continuar"
// offered, and "Ver a certa" when the answer was wrong.
ScreenOffer questionDialog(int answered = 0, bool wrong = false)
{
    std::vector<ScreenOffer::Area> areas;
    for (int option = 1; option <= 3; ++option)
        if (!answered || option == answered)
            areas.push_back({ "Button", "Option" + std::to_string(option), 66, 108 + 42 * (option - 1), 120, 32 });
    if (answered) {
        if (wrong)
            areas.push_back({ "Button", "VerCerta", 66, 250, 120, 32 });
        areas.push_back({ "Button", "Continuar", 200, 250, 120, 32 });
    }
    areas.push_back({ "Button", "Fechar", 474, 250, 120, 32 });
    return offerOf("JogoQuestionDlg", true, areas);
}

// One question played: the screen's question, the level, the option; then what the dialog says
// (the right option is `right`). Answers the option chosen and the level.
std::pair<int, std::string> playOne(explore::QuizPlayer& player, int right)
{
    std::vector<std::string> pressed;
    std::vector<std::string> lines = player.next(quizScreen(false), {}, pressed);
    EXPECT_EQ(pressed, std::vector<std::string> { "Pergunta1" });
    pressed.clear();
    player.next(levelDialog(), {}, pressed);
    EXPECT_EQ(pressed.size(), 2u);
    std::string level = pressed.empty() ? std::string() : pressed.front();
    EXPECT_EQ(pressed.back(), "OKButton");
    pressed.clear();
    lines = player.next(questionDialog(), {}, pressed);
    EXPECT_EQ(pressed.size(), 1u);
    int chosen = pressed.empty() ? 0 : pressed.front().back() - '0';
    EXPECT_EQ(controlAt(questionDialog(), lines.front()), "Option" + std::to_string(chosen));
    pressed.clear();
    player.next(questionDialog(chosen, chosen != right), {}, pressed);
    EXPECT_EQ(pressed, std::vector<std::string> { "Continuar" });
    return { chosen, level };
}

} // namespace

TEST(ExploreQuizPlay, TheQuizIsPlayedByWhatItSaysOfEachAnswer)
{
    // The right option is 2 at every level. A player who knows nothing learns from the dialog:
    // an answer followed by "Ver a certa" was wrong, one without it right.
    // What the runs before learnt is played on: no option known wrong is chosen again.
    const std::vector<std::string> levels { "F\xE1"
                                            "cil",
        "Dif\xED"
        "cil",
        "Muito Dif\xED"
        "cil" };
    explore::QuizKnowledge known;
    std::set<int> chosenAtFirst;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        explore::Chooser chooser(seed);
        explore::QuizPlayer player(known, chooser);
        auto [chosen, level] = playOne(player, 2);
        std::string key = "Jogo5\tPergunta1\t"
            + std::to_string(std::find(levels.begin(), levels.end(), level) - levels.begin() + 1);
        if (known.empty())
            chosenAtFirst.insert(chosen);
        EXPECT_FALSE(known[key].wrong.count(chosen)) << key << " " << chosen;
        if (known[key].right) {
            EXPECT_EQ(chosen, 2) << key;
        }
        ASSERT_EQ(player.learnt().size(), 1u);
        EXPECT_EQ(player.learnt().begin()->first, key);
        const explore::QuizAnswer& answer = player.learnt().begin()->second;
        EXPECT_EQ(answer.right, chosen == 2 ? 2 : 0);
        EXPECT_EQ(answer.wrong, chosen == 2 ? std::set<int> {} : std::set<int> { chosen });
        known[key].learn(answer);
    }
    // The right answer was learnt, at a level that is then played each time.
    int levelsKnown = 0;
    for (const char* level : { "1", "2", "3" })
        levelsKnown += known[std::string("Jogo5\tPergunta1\t") + level].right == 2;
    EXPECT_GE(levelsKnown, 1);
    // A player who knows nothing takes any option.
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        explore::QuizKnowledge none;
        explore::Chooser chooser(seed);
        explore::QuizPlayer player(none, chooser);
        chosenAtFirst.insert(playOne(player, 2).first);
    }
    EXPECT_EQ(chosenAtFirst, (std::set<int> { 1, 2, 3 }));

    // Once the right answer of a level is known, that level and that answer are played.
    explore::QuizKnowledge learnt { { "Jogo5\tPergunta1\t3", { 0, { 1, 3 } } } };
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        explore::Chooser chooser(seed);
        explore::QuizPlayer player(learnt, chooser);
        auto [chosen, level] = playOne(player, 2);
        EXPECT_EQ(chosen, 2);
        EXPECT_EQ(level,
            "Muito Dif\xED"
            "cil");
    }
    // An answered screen goes on; a known code resumes a saved game.
    explore::Chooser chooser(3);
    explore::QuizPlayer player(learnt, chooser);
    std::vector<std::string> pressed;
    player.next(quizScreen(true), {}, pressed);
    EXPECT_EQ(pressed, std::vector<std::string> { "Pr\xF3ximo" });
    ScreenOffer start = offerOf("JogoEntrarDlg", true,
        { { "RadioButton", "Novo", 160, 150, 120, 32 }, { "RadioButton", "Salvo", 360, 150, 120, 32 },
            { "TextField", "Senha", 270, 208, 120, 26 }, { "Button", "Ok", 160, 308, 120, 32 },
            { "Button", "Cancelar", 360, 308, 120, 32 } });
    std::set<std::string> starts;
    for (int i = 0; i < 20; ++i) {
        pressed.clear();
        std::vector<std::string> lines = player.next(start, { "JGAF" }, pressed);
        ASSERT_FALSE(pressed.empty());
        EXPECT_EQ(pressed.back(), "Ok");
        if (pressed.front() == "Senha") {
            EXPECT_EQ(lines[1], "text \"JGAF\"");
        }
        starts.insert(pressed.front());
    }
    EXPECT_EQ(starts, (std::set<std::string> { "Novo", "Senha" }));
}
