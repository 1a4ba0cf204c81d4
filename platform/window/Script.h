#pragma once

// The input script of a headless run: UTF-8 text, one action a line, '#' starts a comment.
//
//   wait MS              MS milliseconds of clock time pass
//   move X Y             the mouse moves to client coordinates X, Y
//   down X Y / up X Y    the left button is pressed / released at X, Y
//   click X Y            down then up at X, Y
//   wheel X Y N          the wheel turned N notches with the pointer at X, Y: N above 0 away from
//                        the user (the view goes up), below 0 toward the user; at most 100
//   dblclick X Y         two clicks at X, Y at the same moment
//   key [MOD+]...NAME    a key pressed and released with modifiers shift+, ctrl+, alt+
//                        (NAME as virtualKeyNamed takes it: Enter, F4, A, ...)
//   text "..."           characters typed; \" and \\ are escapes; any character, as a desktop
//                        gives what is typed (one that cp1252 lacks too: InputKind::Text),
//                        but no control character (Escape, Tab, a line break are keys)
//   answer N             the next message box is answered with button N (1, 2, 6 or 7)
//   shot NAME            a screenshot NAME.png (letters, digits, '-', '_', '.'; no "..")
//   close                the user closes the window; in a message box's place (the box's
//                        answer), the window is closed while the box is up: the box goes as
//                        if closed, and the window then gets the close
//   date YYYY-MM-DD [HH:MM]
//                        the calendar clock is set to that local date and time (noon when no
//                        time is given); date lines before the first other action set it
//                        before the program starts
//
// Coordinates are 16-bit signed numbers, waits at most one day.
//
// A script may also be fed a line at a time while the run goes (HeadlessBackend's
// setScriptFeed): each line is asked for when the run needs its next action, or a message box
// its answer (every box: a notice takes "answer 1" and leaves any other line for after it), so
// a driver can choose it from what the screen offers. The feed knows one more line, which is no
// action:
//   controls             lists what the screen on top offers (ScreenOffer)

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

struct ScriptAction {
    enum class Kind { Wait, Move, Down, Up, Click, DoubleClick, Wheel, Key, Text, Answer, Shot, Close, Date };
    Kind kind = Kind::Wait;
    int line = 0;
    int x = 0;
    int y = 0;
    uint32_t milliseconds = 0;
    uint8_t vk = 0;
    bool shift = false;
    bool control = false;
    bool alt = false;
    int answer = 0;
    int notches = 0; // Wheel
    int64_t moment = 0; // Date: seconds since 1970
    std::string text; // UTF-8 for Text; the file name for Shot
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// What the screen on top offers the user, as the program's own controls tell it: the form (or
// dialog) and its visible, enabled controls with their areas in window coordinates. Names are
// cp1252.
struct ScreenOffer {
    struct Area {
        std::string kind;
        std::string name;
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
    };
    std::string form;
    std::string formClass;
    bool dialog = false;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<Area> areas;

    // The lines a fed script is answered with on "controls": "@form NAME\tCLASS\tform|dialog\tRECT"
    // (none without a form), one "@control KIND\tNAME\tRECT" an area, then "@end"; RECT is
    // "LEFT TOP WIDTH HEIGHT", the fields as feedField writes them.
    std::string feedLines() const;
    // Takes one of those lines into the offer (a driver reading the answer); false at "@end".
    bool readFeedLine(std::string_view line);
};

// A field of a line the feed writes: cp1252 text as UTF-8, line breaks, tabs and backslashes
// shown as \n, \t and \\ (carriage returns dropped), so that a field never breaks the line or its
// tab separation, and reads back as it was.
std::string feedField(std::string_view cp1252Text);
// A field the feed wrote, back to cp1252 text.
std::string fromFeedField(std::string_view field);

class Script {
public:
    // The actions of a script, or the first bad line.
    static std::variant<Script, ScriptError> parse(std::string_view utf8);
    // One line as an action; nothing for a blank or comment line; the message of a bad one.
    static std::variant<std::monostate, ScriptAction, std::string> parseOne(std::string_view utf8Line);

    const std::vector<ScriptAction>& actions() const { return m_actions; }

private:
    std::vector<ScriptAction> m_actions;
};

} // namespace platform
