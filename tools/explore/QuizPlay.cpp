/*
 * QuizPlayer::next turns one screen offer into script lines: it finds areas of the offer by name,
 * clicks their centres, and ends any batch with a wait. It plays the quiz through its screens: the
 * start dialog (a saved game's code or a new game), the rules, the question button or the
 * next-screen control of a quiz screen, the level dialog, the question dialog and the end screen.
 * Between calls it keeps the question pressed, the level picked and the option chosen, so that the
 * question dialog's later view can record that option as right or wrong in m_learnt. known merges
 * m_learnt with m_known to steer later choices, and every area pressed is appended to the caller's
 * `pressed`.
 */
#include "tools/explore/QuizPlay.h"

#include <algorithm>

namespace explore {

namespace {

    constexpr const char* levelDialog = "JogoNivelDlg";
    constexpr const char* questionDialog = "JogoQuestionDlg";
    constexpr const char* startDialog = "JogoEntrarDlg";
    constexpr const char* rulesDialog = "JogoRegrasDlg";
    constexpr const char* nextScreen = "Pr\xF3ximo";
    constexpr const char* questionButton = "Pergunta";
    constexpr const char* quizEndScreen = "Jogo28";
    // The end screen's answers, each opening its pop-up; a press beside a pop-up shows the next.
    constexpr const char* endAnswers[] = { "Brasil", "Argentina", "Peru" };
    // The levelNames as the level dialog names them, from 1.
    constexpr const char* levelNames[] = { "F\xE1"
                                       "cil",
        "Dif\xED"
        "cil",
        "Muito Dif\xED"
        "cil" };

    // The first area with exactly this name, or nullptr when the offer has none; every caller
    // checks for null before pressing.
    const platform::ScreenOffer::Area* quizControl(const platform::ScreenOffer& offer, const std::string& name)
    {
        for (const platform::ScreenOffer::Area& area : offer.areas)
            if (area.name == name)
                return &area;
        return nullptr;
    }

    // Integer centre of the area: left 10 with width 21 gives x 20.
    std::string pressOn(const platform::ScreenOffer::Area& area)
    {
        return "click " + std::to_string(area.left + area.width / 2) + " " + std::to_string(area.top + area.height / 2);
    }

} // namespace

// A known right option replaces ours, while a zero one leaves ours as it is; wrong options are
// joined.
void QuizAnswer::learn(const QuizAnswer& other)
{
    if (other.right)
        right = other.right;
    wrong.insert(other.wrong.begin(), other.wrong.end());
}

// The key is the form, a tab, the question button's name, a tab and the level.
QuizAnswer QuizPlayer::known(const std::string& key) const
{
    QuizAnswer answer;
    if (auto before = m_known.find(key); before != m_known.end())
        answer.learn(before->second);
    if (auto now = m_learnt.find(key); now != m_learnt.end())
        answer.learn(now->second);
    // Two options wrong leave the third.
    if (!answer.right && answer.wrong.size() == 2)
        for (int option = 1; option <= 3; ++option)
            if (!answer.wrong.count(option))
                answer.right = option;
    // For example, wrong options {1, 3} with no right one give right = 2.
    return answer;
}

std::vector<std::string> QuizPlayer::next(
    const platform::ScreenOffer& offer, const std::vector<std::string>& codes, std::vector<std::string>& pressed)
{
    std::vector<std::string> lines;
    auto press = [&](const platform::ScreenOffer::Area& area) {
        pressed.push_back(area.name);
        lines.push_back(pressOn(area));
    };
    // The next-screen control is tried before any question button, so a screen that has both is
    // passed first.
    if (offer.formClass == "JogoForm" && !offer.dialog) {
        if (const auto* next = quizControl(offer, nextScreen)) {
            press(*next);
        } else if (auto question = std::find_if(offer.areas.begin(), offer.areas.end(),
                       [](const auto& area) {
                           return area.name.rfind(questionButton, 0) == 0 && area.kind == "Button";
                       });
                   question != offer.areas.end()) {
            press(*question);
            // Kept so the level and question dialogs that follow are tied to this question;
            // resetting level and choice drops what an earlier question left.
            m_question = offer.form + "\t" + question->name;
            m_level = 0;
            m_chosen = 0;
        } else if (offer.form == quizEndScreen) {
            // An answer, or the press beside its pop-up that shows the verdict on the game.
            std::vector<const platform::ScreenOffer::Area*> answers;
            for (const char* name : endAnswers)
                if (const auto* area = quizControl(offer, name))
                    answers.push_back(area);
            if (!answers.empty())
                press(*answers[size_t(m_chooser.number(0, int(answers.size()) - 1))]);
            else
                lines.push_back("click 6 6");
        }
    } else if (offer.form == levelDialog) {
        // The highest level whose right answer is known, else any.
        int level = 0;
        // From 3 down to 1, stopping at the first level with a known right answer; with no
        // question kept, none is looked up.
        for (int l = 3; l >= 1 && !level && !m_question.empty(); --l)
            if (known(m_question + "\t" + std::to_string(l)).right)
                level = l;
        if (!level)
            level = m_chooser.number(1, 3);
        const auto* button = quizControl(offer, levelNames[level - 1]);
        const auto* ok = quizControl(offer, "OKButton");
        // When either control is missing nothing is pressed and m_level stays as it was (0 after a
        // question press), which leaves the question dialog's key empty.
        if (button && ok) {
            m_level = level;
            press(*button);
            press(*ok);
        }
    } else if (offer.form == questionDialog) {
        std::string key = m_question.empty() || !m_level ? std::string() : m_question + "\t" + std::to_string(m_level);
        if (const auto* go = quizControl(offer, "Continuar")) {
            // Answered: "Ver a certa" is offered after a wrong answer only.
            if (!key.empty() && m_chosen) {
                QuizAnswer& learnt = m_learnt[key];
                if (quizControl(offer, "VerCerta"))
                    learnt.wrong.insert(m_chosen);
                else
                    learnt.right = m_chosen;
            }
            // Clearing the question makes the next level dialog pick at random until a new
            // question button is pressed.
            m_chosen = 0;
            m_question.clear();
            press(*go);
        } else {
            QuizAnswer answer = key.empty() ? QuizAnswer {} : known(key);
            std::vector<int> options;
            // With a known right answer only that option qualifies; otherwise each option shown
            // and not known wrong; when none qualify nothing is pressed.
            for (int option = 1; option <= 3; ++option)
                if (quizControl(offer, "Option" + std::to_string(option))
                    && (answer.right ? option == answer.right : !answer.wrong.count(option)))
                    options.push_back(option);
            if (!options.empty()) {
                m_chosen = options[size_t(m_chooser.number(0, int(options.size()) - 1))];
                press(*quizControl(offer, "Option" + std::to_string(m_chosen)));
            }
        }
    } else if (offer.form == startDialog) {
        const auto* ok = quizControl(offer, "Ok");
        const auto* code = quizControl(offer, "Senha");
        const auto* fresh = quizControl(offer, "Novo");
        // The code path needs saved-game codes and m_chooser.chance(50); otherwise a new game is
        // started when its control is shown.
        if (ok && code && !codes.empty() && m_chooser.chance(50)) {
            // The code field chooses the saved game.
            press(*code);
            lines.push_back(textLine(codes[size_t(m_chooser.number(0, int(codes.size()) - 1))]));
            press(*ok);
        } else if (ok && fresh) {
            press(*fresh);
            press(*ok);
        }
    } else if (offer.form == rulesDialog) {
        if (const auto* ok = quizControl(offer, "Ok"))
            press(*ok);
    }
    // Each batch ends with a wait so the next offer is read after the screen has moved on.
    if (!lines.empty())
        lines.push_back("wait 1500");
    return lines;
}

} // namespace explore
