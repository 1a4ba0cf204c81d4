#pragma once

// The explorer's choice of the next input: mostly aimed at what the screen offers (its visible,
// enabled controls, the ones not used yet first), each kind of control worked as a user works
// it (buttons clicked, lists clicked, double-clicked, scrolled and dragged, fields typed into),
// plus keys, typed text with accents, and a share of points and keys at random. All of it from
// one seeded generator, so a seed gives the same runs.

#include "tools/explore/ProgramRun.h"

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace explore {

class Chooser {
public:
    explicit Chooser(uint64_t seed)
        : m_random(seed)
    {
    }

    // A whole number from low to high, both included; a chance of `percent` in 100.
    int number(int low, int high);
    bool chance(int percent) { return number(1, 100) <= percent; }

    // The lines of the next action (a press may be followed by typed text or keys, and a
    // wait), and in `aimed` the controls of the offer it aims at ("form\tname").
    std::vector<std::string> next(const platform::ScreenOffer& offer, const std::set<std::string>& used, std::vector<std::string>& aimed);
    // The answer to a message box of the type: each of its buttons in turn.
    int answer(uint32_t boxType);
    // A press at the control (a line that clicks it).
    std::string clickAt(const platform::ScreenOffer::Area& control);
    // A "text" line typed before, which the run may type again: a name saved once is saved again
    // under the same name. A known one (a saved game's code) is typed again as often as all the
    // others together, so that it meets the field that asks for it.
    void remember(const std::string& textLine, bool known = false);

private:
    // The lines that work the control, `seenAllShown` for a list whose shown rows were all
    // opened; `worked` tells whether the control now counts as used.
    std::vector<std::string> aimAt(const platform::ScreenOffer::Area& control, bool seenAllShown, bool& worked);
    std::string wheelIn(const platform::ScreenOffer::Area& control);
    std::string pointIn(const platform::ScreenOffer::Area& control);
    std::string key();
    std::string text();

    std::mt19937_64 m_random;
    std::vector<std::string> m_typed;
    std::vector<std::string> m_known;
};

// The script line that types the text (UTF-8).
std::string textLine(const std::string& text);

// The key of a control in the coverage: its form and name.
std::string controlKey(const std::string& form, const platform::ScreenOffer::Area& control);

} // namespace explore
