#pragma once

// What the screen on top offers the user: the active form (or the modal dialog over it) and its
// visible, enabled controls with their hot spots in window coordinates, each followed by the
// areas inside it that act on their own (a text's links, kind "Link"). A scripted run lists it
// on request so that a driver outside the program can aim its input at real controls; reading it
// changes nothing.

#include <cstdint>
#include <string>
#include <vector>

struct qelListedControl {
    std::string kind; // the control's "Class" (cp1252), else its class name
    std::string name; // its "Name" (cp1252), empty without one
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct qelControlListing {
    std::string form; // the form's name (cp1252); empty when no form is active
    std::string formClass;
    bool dialog = false;
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<qelListedControl> controls;
};

qelControlListing qelListActiveControls();
