#pragma once

// The quiz played as a player plays it, by what it says of each answer, so that runs go past its
// first screens. On a quiz screen the player presses a question not answered yet, or "Próximo"
// once every one is; in the level's dialog chooses a level and confirms it; in the question's
// dialog chooses the option known to be right for that question and level, else one not known
// to be wrong, and once answered reads the verdict as the dialog gives it: "Ver a certa" offered
// means the answer was wrong, and its absence that it was right. What was learnt
// of each question is kept for the later runs, which then score more and reach the end screen's
// last page. On the first screen's start dialog the player begins a new game, or resumes a saved
// one by a code it knows.

#include "tools/explore/Chooser.h"
#include "tools/explore/ProgramRun.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace explore {

// What is known of the answers of one question at one level: its right option (0 unknown) and
// the options found wrong.
struct QuizAnswer {
    int right = 0;
    std::set<int> wrong;
    // Folded in: what another run learnt.
    void learn(const QuizAnswer& other);
};

// By "FORM\tQUESTION\tLEVEL".
using QuizKnowledge = std::map<std::string, QuizAnswer>;

class QuizPlayer {
public:
    // Plays on what `known` holds (the runs before); learns into its own.
    QuizPlayer(const QuizKnowledge& known, Chooser& chooser)
        : m_known(known)
        , m_chooser(chooser)
    {
    }

    // The lines of the player's next action on the offer, and in `pressed` the controls it
    // presses; none when the offer is not the quiz's or the player has nothing to do there (a
    // pop-up of the end screen, a dialog it does not play): the explorer's own choice then.
    // `codes` are the saved games' codes the player knows.
    std::vector<std::string> next(
        const platform::ScreenOffer& offer, const std::vector<std::string>& codes, std::vector<std::string>& pressed);

    // What this run learnt.
    const QuizKnowledge& learnt() const { return m_learnt; }

private:
    QuizAnswer known(const std::string& key) const;

    const QuizKnowledge& m_known;
    Chooser& m_chooser;
    QuizKnowledge m_learnt;
    // The question being asked: its screen and button, then its level and the option chosen.
    std::string m_question;
    int m_level = 0;
    int m_chosen = 0;
};

} // namespace explore
