#include "tools/explore/Chooser.h"

#include <algorithm>

namespace explore {

namespace {

    constexpr int windowWidth = 640;
    constexpr int windowHeight = 480;

    bool scrolls(const std::string& kind)
    {
        for (const char* part : { "List", "TextView", "Scroller", "Slider", "Combo", "Table" })
            if (kind.find(part) != std::string::npos)
                return true;
        return false;
    }

    bool takesText(const std::string& kind)
    {
        return kind.find("Field") != std::string::npos || kind.find("Combo") != std::string::npos
            || kind.find("Edit") != std::string::npos;
    }

    // Whether the offer shows rows of the list (areas of kind "Row" named after it) and every one
    // of them has been opened before: a list the user has seen all of, as far as it shows.
    bool showsOnlyOpenedRows(const platform::ScreenOffer& offer, const platform::ScreenOffer::Area& list, const std::set<std::string>& used)
    {
        std::string prefix = list.name + " ";
        bool anyRow = false;
        for (const platform::ScreenOffer::Area& area : offer.areas)
            if (area.kind == "Row" && area.name.rfind(prefix, 0) == 0) {
                if (!used.count(controlKey(offer.form, area)))
                    return false;
                anyRow = true;
            }
        return anyRow;
    }

} // namespace

std::string controlKey(const std::string& form, const platform::ScreenOffer::Area& control)
{
    return form + "\t" + control.name;
}

int Chooser::number(int low, int high)
{
    return low + int(m_random() % uint64_t(high - low + 1));
}

int Chooser::answer(uint32_t boxType)
{
    switch (boxType & 0xF) {
    case 1: // OK, Cancel
        return chance(50) ? 1 : 2;
    case 3: { // Yes, No, Cancel
        int n = number(0, 2);
        return n == 0 ? 6 : n == 1 ? 7 : 2;
    }
    case 4: // Yes, No
        return chance(50) ? 6 : 7;
    default:
        return 1;
    }
}

std::string Chooser::pointIn(const platform::ScreenOffer::Area& control)
{
    // Mostly near the middle, where a control is sure to take the press; sometimes anywhere
    // inside it (a list's rows, a scroll bar's arrows at its ends).
    int x;
    int y;
    if (chance(40)) {
        x = control.left + control.width / 2;
        y = control.top + control.height / 2;
    } else {
        x = control.left + number(0, std::max(0, control.width - 1));
        y = control.top + number(0, std::max(0, control.height - 1));
    }
    return std::to_string(x) + " " + std::to_string(y);
}

std::string Chooser::clickAt(const platform::ScreenOffer::Area& control)
{
    return "click " + pointIn(control);
}

std::string Chooser::key()
{
    static const char* const keys[] = { "Enter", "Escape", "Tab", "shift+Tab", "Left", "Right", "Up", "Down", "PageUp",
        "PageDown", "Home", "End", "Delete", "Backspace", "F1", "Enter", "Escape", "Down", "Up", "A", "M", "ctrl+C",
        "ctrl+V", "shift+Down", "ctrl+Home", "ctrl+End", "Insert", "alt+F4" };
    size_t n = sizeof keys / sizeof keys[0];
    size_t which = size_t(number(0, int(n) - 1));
    // Alt+F4 asks to quit: seldom, or runs would end too soon.
    if (std::string(keys[which]) == "alt+F4" && !chance(25))
        which = 0;
    return std::string("key ") + keys[which];
}

std::string textLine(const std::string& text)
{
    std::string line = "text \"";
    for (char c : text)
        line += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return line + "\"";
}

void Chooser::remember(const std::string& textLine, bool known)
{
    std::vector<std::string>& texts = known ? m_known : m_typed;
    if (std::find(texts.begin(), texts.end(), textLine) == texts.end())
        texts.push_back(textLine);
}

std::string Chooser::text()
{
    // Now and then a text typed before: the second save under a name the first one took, or a
    // code the user knows.
    if (chance(35)) {
        const std::vector<std::string>& texts = !m_known.empty() && (m_typed.empty() || chance(50)) ? m_known : m_typed;
        if (!texts.empty())
            return texts[size_t(number(0, int(texts.size()) - 1))];
    }
    static const char* const texts[] = { "S\xC3\xA3o Paulo", "a\xC3\xA7\xC3\xBA" "car", "Bras\xC3\xADlia", "\xC3\xA9", "1998", "Am\xC3\xA9rica",
        "cora\xC3\xA7\xC3\xA3o", "> 20000000", "<= 5", "x", "12/10/1998", "Ol\xC3\xA1 \xC3\x80 \xC3\x87 \xC3\x95", "zz", "0", "-1",
        "Bras", "a", "   ", "\xC3\x81gua", "99999999999999999999", "P\xC3\xA1gina \\\"1\\\"",
        // Half a row's length: two of them joined (two copies' texts on one row) pass its editor's.
        "Consulta no dentista \xC3\xA0s 15h e depois a reuni\xC3\xA3o" };
    size_t n = sizeof texts / sizeof texts[0];
    std::string line = std::string("text \"") + texts[number(0, int(n) - 1)] + "\"";
    remember(line);
    return line;
}

std::string Chooser::wheelIn(const platform::ScreenOffer::Area& control)
{
    // Mostly toward the user (a negative count), down the list, which starts at its top.
    return "wheel " + pointIn(control) + " " + std::to_string(chance(70) ? -number(1, 10) : number(1, 4));
}

std::vector<std::string> Chooser::aimAt(const platform::ScreenOffer::Area& control, bool seenAllShown, bool& worked)
{
    std::vector<std::string> lines;
    worked = true;
    if (seenAllShown) {
        // Every row it shows was opened: it is scrolled, and a row that scrolls in is taken.
        lines.push_back(wheelIn(control));
        lines.push_back(chance(50) ? clickAt(control) : "dblclick " + pointIn(control));
    } else if (scrolls(control.kind)) {
        int way = number(0, 9);
        if (way <= 3)
            lines.push_back(clickAt(control));
        else if (way <= 5)
            lines.push_back("dblclick " + pointIn(control));
        else if (way == 6) {
            // Scrolled, then a row of what scrolled in chosen or opened: the rows a list shows
            // first are not all it holds.
            lines.push_back(wheelIn(control));
            int then = number(0, 9);
            if (then < 4)
                lines.push_back(clickAt(control));
            else if (then < 8)
                lines.push_back("dblclick " + pointIn(control));
        } else if (way == 7) {
            // A drag inside it: a scroll box or a slider's knob follows.
            lines.push_back("down " + pointIn(control));
            lines.push_back("move " + pointIn(control));
            lines.push_back("up " + pointIn(control));
        } else {
            lines.push_back(clickAt(control));
            lines.push_back(key());
        }
    } else if (control.kind == "Row") {
        // A list's row: chosen, or opened; sometimes the row that scrolls into its place, so
        // that the rows further down a long list are taken as often as the first ones.
        // It counts as used once it was opened: chosen only, it may still open a page; and a
        // row scrolled away was not the one opened.
        bool scrolled = chance(30);
        if (scrolled)
            lines.push_back(wheelIn(control));
        bool opened = chance(50);
        lines.push_back(opened ? "dblclick " + pointIn(control) : clickAt(control));
        worked = opened && !scrolled;
    } else {
        lines.push_back(chance(85) ? clickAt(control) : "dblclick " + pointIn(control));
    }
    if (takesText(control.kind) && chance(70)) {
        lines.push_back(text());
        if (chance(50))
            lines.push_back(chance(70) ? "key Enter" : key());
    }
    return lines;
}

std::vector<std::string> Chooser::next(const platform::ScreenOffer& offer, const std::set<std::string>& used, std::vector<std::string>& aimed)
{
    std::vector<std::string> lines;
    int roll = number(1, 100);
    if (!offer.areas.empty() && roll <= 70) {
        // The controls not used yet weigh more. A list's rows are many and each worth less than
        // a control: a row not yet opened weighs a third of an unused control. A list whose
        // shown rows were all opened weighs as an unused control, for the rows further down.
        std::vector<int> weights;
        std::vector<bool> seenAllShown;
        for (const platform::ScreenOffer::Area& control : offer.areas) {
            bool isRow = control.kind == "Row";
            seenAllShown.push_back(!isRow && showsOnlyOpenedRows(offer, control, used));
            bool unused = seenAllShown.back() || !used.count(controlKey(offer.form, control));
            weights.push_back(!unused ? 1 : isRow ? 2 : 6);
        }
        std::discrete_distribution<size_t> pick(weights.begin(), weights.end());
        size_t chosen = pick(m_random);
        const platform::ScreenOffer::Area& control = offer.areas[chosen];
        bool worked = true;
        lines = aimAt(control, seenAllShown[chosen], worked);
        if (worked)
            aimed.push_back(controlKey(offer.form, control));
    } else if (roll <= 82) {
        lines.push_back(key());
    } else if (roll <= 87) {
        lines.push_back(text());
    } else {
        // A point at random: in a dialog mostly inside it, sometimes outside.
        int left = 0, top = 0, width = windowWidth, height = windowHeight;
        if (offer.dialog && offer.width > 0 && offer.height > 0 && chance(80)) {
            left = offer.left;
            top = offer.top;
            width = offer.width;
            height = offer.height;
        }
        int x = left + number(0, width - 1);
        int y = top + number(0, height - 1);
        lines.push_back(std::string(chance(80) ? "click " : chance(50) ? "dblclick " : "move ") + std::to_string(x) + " "
            + std::to_string(y));
        for (const platform::ScreenOffer::Area& control : offer.areas)
            if (x >= control.left && x < control.left + control.width && y >= control.top && y < control.top + control.height) {
                aimed.push_back(controlKey(offer.form, control));
                break;
            }
    }
    // Time for what the action starts (a screen's fade, a timer, a movie's frames).
    if (chance(60))
        lines.push_back("wait " + std::to_string(chance(70) ? number(50, 600) : number(600, 2500)));
    return lines;
}

} // namespace explore
