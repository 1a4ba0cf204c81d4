#pragma once

// The same screen reached two ways. After an action that steps a form to a state (the agenda's
// arrows, month buttons and views; an entry's, a medium's or an atlas map's previous and next;
// the timeline's lines; a page opened by a link, a search, the history or the way back), the
// explorer takes a picture of the form, then leaves the state and comes back to it by another
// way (wayBackTo), and takes a second picture. The two must be the same pixel for pixel, but for
// what is meant to differ between two ways to one state (leftOut()).
//
// The pictures are the run's shots "two-ways-N-a" and "two-ways-N-b" (sameScreenShot): a
// script that holds both is judged by the explorer wherever it runs, its replays included.

#include "platform/gfx/Surface.h"
#include "platform/window/Script.h"

#include <optional>
#include <string>
#include <vector>

namespace explore {

// Whether pressing the control steps the form on the screen to another state of itself (the
// agenda's arrows and month buttons, an entry's previous and next and its links to other
// entries, the media's and the atlas's previous and next, the timeline's lines and pages).
bool stepsTheForm(const std::string& form, const std::string& control);

// The clicks that leave the state on the screen and come back to it by another way, each with
// the form it leads to: for a page its history entry reopens whole (the agenda's views, an entry,
// an atlas page, an article of the review), the house, then the main menu's way back; for the
// agenda alone, which has no house, another view and this one again; else, after a step that
// has an opposite (previous and next), the opposite, then the step again. None where the state
// has no such way. `step` is the control whose press reached the state, empty when the page was
// opened.
struct WayBack {
    struct Click {
        std::string control;
        std::string leadsTo;
    };
    std::vector<Click> clicks;
    // Whether the way opens the page afresh (from its history entry, or as another view leaves
    // it): it then reaches only what the page's opening and its steps make of it, not a scroll
    // or a choice made on it since. An opposite step and the step again reach any state.
    bool reopens = true;
};
std::optional<WayBack> wayBackTo(const platform::ScreenOffer& offer, const std::string& step);

// A part of a form's picture that two ways to one state may show differently, and why.
struct LeftOut {
    const char* form; // "*": every form
    const char* control;
    const char* why;
};
const std::vector<LeftOut>& leftOut();

// A part of a form's picture that tells which of the form's states it shows, on a form where a
// step and its opposite are not inverse everywhere by design: where it differs, the way back
// reached another state, both right, and the pair is not judged.
struct StateMark {
    const char* form;
    platform::gfx::Rect where;
    const char* why;
};
const std::vector<StateMark>& stateMarks();

// A way back that may land on another page than the one it left, and why. Any other that does is a
// fault of the run (the way back of wayBackTo() reopens the page from its history entry, or steps
// back and again on it). The state marks above are the ways that may land on another state of the
// page.
struct LandsElsewhere {
    const char* form;
    const char* landsOn;
    const char* why;
};
const std::vector<LandsElsewhere>& landsElsewhere();

// The name of the shot of pair `n`: its first picture (`second` false) or the second.
std::string sameScreenShot(int n, bool second);
// The pair and picture a shot's name is, as sameScreenShot names them.
struct ShotOfPair {
    int pair = 0;
    bool second = false;
};
std::optional<ShotOfPair> shotOfPair(const std::string& name);

// Two pictures of one form, each with the offer of the screen when it was taken.
struct ScreenDifference {
    std::string what; // "<form>: <the controls whose areas differ>", or empty when none do
    std::string seen; // how many pixels, and where
};
// What differs between the pictures, leaving out the areas leftOut() names on either offer; empty
// when nothing does, or when the pictures' state marks differ (the way back reached another state
// of the page, as it may). The second offer of another form than the first is a way back that
// landed elsewhere: told, unless landsElsewhere() names it.
ScreenDifference screenDifference(const platform::gfx::Surface& first, const platform::ScreenOffer& firstOffer,
    const platform::gfx::Surface& second, const platform::ScreenOffer& secondOffer);

// A point of the window inside none of the offer's areas, where the pointer rests for both
// pictures, so that no control shows itself pointed at in one of them.
std::pair<int, int> restingPoint(const platform::ScreenOffer& offer);

} // namespace explore
