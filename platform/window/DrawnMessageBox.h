#pragma once

// A message box drawn into the window itself, in the program's look: a framed panel centred
// over what the window shows, the caption on a dark band, the text broken into lines that fit
// the window, and a row of raised buttons (OK, Cancelar, Sim, Não). The back ends show it and
// take its answer: the SDL back end in a modal loop of its own, the headless one from the
// script. The box only lays itself out and draws; it keeps no window state. The system's own
// box, which breaks no line itself, is given the text as this box lays it out (shownText), so
// that every box wraps its text and fits the screen, whatever the message's length.

#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Surface.h"
#include "platform/window/Backend.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The buttons of a message box's type from left to right: their answers (IDOK...) and labels
// (cp1252), which the system's own box shows too.
struct MessageBoxButton {
    int answer;
    const char* label;
};
std::vector<MessageBoxButton> messageBoxButtons(uint32_t type);

class DrawnMessageBox {
public:
    // Texts are cp1252; `type` is the message box's button set (MB_OK...); `window` the client
    // size the box must stay inside.
    DrawnMessageBox(std::string text, std::string caption, uint32_t type, gfx::Size window);

    gfx::Rect bounds() const { return m_bounds; }
    // The text as the box shows it (cp1252): its lines, none wider than the box's text, joined
    // by line breaks. A word wider than a line is broken between characters; a text longer
    // than the window holds is cut after the lines that fit, the last ending in "...".
    std::string shownText() const;
    // Whether the box shows its whole text: false when the window is too small for its lines,
    // which are then cut at the box's foot.
    bool showsWholeText() const { return m_wholeText; }
    // The buttons' answers (IDOK...) from left to right, and their rectangles in the window.
    const std::vector<int>& answers() const { return m_answers; }
    const std::vector<gfx::Rect>& buttons() const { return m_buttons; }
    // The answer of the button under the point; none elsewhere.
    std::optional<int> answerAt(int x, int y) const;
    // Enter chooses the first button; Escape the answer a closed box gives (none for Sim/Não).
    int enterAnswer() const { return m_answers.front(); }
    std::optional<int> escapeAnswer() const;

    // Takes one input event of the window while the box is up: a button answers when the left
    // button went down and comes up on it (`pressed` keeps the index of the button held, -1
    // none), Enter and Escape as above, the window's closing as Escape or, without an answer
    // for it, -1. Other input is for the box alone and goes nowhere.
    std::optional<int> take(const InputEvent& event, int& pressed) const;

    // Draws the box over `screen`, the button at `pressed` (an index of buttons()) sunken.
    void drawOn(gfx::Surface& screen, int pressed = -1) const;

private:
    void layOut(gfx::Size window);

    std::string m_text;
    std::string m_caption;
    uint32_t m_type = 0;
    std::shared_ptr<const gfx::Font> m_textFont;
    std::shared_ptr<const gfx::Font> m_boldFont;
    gfx::Rect m_bounds;
    gfx::Rect m_textRect;
    std::vector<std::string> m_lines;
    bool m_wholeText = true;
    std::vector<int> m_answers;
    std::vector<gfx::Rect> m_buttons;
};

} // namespace platform
