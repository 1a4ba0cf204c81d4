#include "tools/explore/TwoAnswers.h"

#include "tools/explore/SameScreen.h"

#include "platform/sys/Cp1252.h"

#include <algorithm>
#include <array>

namespace explore {

namespace {

    // The buttons of the disk's dialogs that answer OK and Cancel, as their screens name them.
    constexpr std::array<const char*, 3> okButtons { "OKButton", "Ok", "OK" };
    constexpr std::array<const char*, 2> cancelButtons { "CancelButton", "Cancelar" };

    const platform::ScreenOffer::Area* buttonOf(const platform::ScreenOffer& offer, const char* const* names, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            for (const platform::ScreenOffer::Area& area : offer.areas)
                if (area.name == names[i])
                    return &area;
        return nullptr;
    }

    // The dialogs whose Enter answers another button than OK, and why; and the button it answers
    // instead while their list has the focus with a row chosen (a list keeps Enter to open its
    // row), which the explorer cannot see from the offer.
    struct EnterButton {
        const char* form;
        const char* button;
        const char* listButton;
        const char* why;
    };
    constexpr EnterButton enterButtons[] = {
        { "BuscaDialog", "Procurar", "Ok",
            "Enter searches the words typed, as Procurar does; OK opens the item chosen, as Enter on the list does" },
    };

    // The editors a dialog opens over its rows, which take Enter and Escape for themselves while
    // open (the README: what is typed over a search's criteria is kept by Enter, and only Escape
    // drops it): a figure's field, a list of a text's values.
    struct RowEditor {
        const char* form;
        const char* namePrefix;
    };
    constexpr RowEditor rowEditors[] = { { "BDMCDialog", "Valor" }, { "BDMCDialog", "StringCriteria" } };

    bool editsARow(const platform::ScreenOffer& offer)
    {
        for (const RowEditor& editor : rowEditors)
            for (const platform::ScreenOffer::Area& area : offer.areas)
                if (offer.form == editor.form && area.name.rfind(editor.namePrefix, 0) == 0)
                    return true;
        return false;
    }

    std::string clickOn(const platform::ScreenOffer::Area& area)
    {
        return "click " + std::to_string(area.left + area.width / 2) + " " + std::to_string(area.top + area.height / 2);
    }

} // namespace

std::optional<std::string> otherWayTo(const platform::ScreenOffer& offer, const std::string& line)
{
    const platform::ScreenOffer::Area* button = nullptr;
    if ((line == "key Enter" || line == "key Escape") && editsARow(offer))
        return std::nullopt;
    if (line == "key Enter" && offer.dialog) {
        button = buttonOf(offer, okButtons.data(), okButtons.size());
        for (const EnterButton& own : enterButtons)
            if (offer.form == own.form)
                button = buttonOf(offer, &own.button, 1);
    }
    else if (line == "key Escape" && offer.dialog)
        button = buttonOf(offer, cancelButtons.data(), cancelButtons.size());
    else if (line == "close" && offer.form == "MainForm") {
        // The main menu's Sair asks what the window's close asks (another page's Sair leaves
        // that page: the quiz's, the agenda's own).
        static const char* const sair[] = { "Sair" };
        button = buttonOf(offer, sair, 1);
    }
    if (!button)
        return std::nullopt;
    return clickOn(*button);
}

std::optional<std::string> listsWayTo(const platform::ScreenOffer& offer, const std::string& line)
{
    if (line != "key Enter" || !offer.dialog || editsARow(offer))
        return std::nullopt;
    for (const EnterButton& own : enterButtons)
        if (offer.form == own.form)
            if (const platform::ScreenOffer::Area* button = buttonOf(offer, &own.listButton, 1))
                return clickOn(*button);
    return std::nullopt;
}

std::vector<AnswerKey> answerKeys(const platform::ScreenOffer& offer)
{
    std::vector<AnswerKey> keys;
    for (const char* line : { "key Enter", "key Escape", "close" })
        if (std::optional<std::string> other = otherWayTo(offer, line))
            keys.push_back({ line, *other, listsWayTo(offer, line).value_or(std::string()) });
    return keys;
}

std::vector<std::string> linesAfterAnswer()
{
    // Why: longer than a dialog's way out and the screen's settling under it; the pointer rests
    // in the window's corner both ways, as the click moved it and the key did not.
    return { "move 639 479", "wait 1500", std::string("shot ") + answerShotName };
}

Fault answersFault(const RunOutcome& byKey, const RunOutcome& otherWay, const std::string& key, const std::string& other)
{
    if (Fault own = faultOf(byKey); own.any())
        return own;
    if (Fault own = faultOf(otherWay); own.any())
        return own;
    const std::string ways = "\"" + key + "\" and \"" + other.substr(0, other.find(' ')) + "\" on the button";
    if (byKey.answerShot.has_value() != otherWay.answerShot.has_value())
        return { "answered two ways", ways + " leave one a screen to show and the other none" };
    // The window's close against Sair: both ask the same question over the main menu, whose Sair
    // shows its press one way only; the screens are compared by what they show on top.
    bool pictures = key != "close";
    if (byKey.answerShot && otherWay.answerShot) {
        if (byKey.answerOffer.form != otherWay.answerOffer.form)
            return { "answered two ways",
                ways + " leave different screens, " + platform::cp1252::toUtf8(byKey.answerOffer.form) + " and "
                    + platform::cp1252::toUtf8(otherWay.answerOffer.form) };
    }
    if (pictures && byKey.answerShot && otherWay.answerShot) {
        // A click on a button takes the focus from the field typed in, a key leaves it there: a
        // field shows its caret or its selection one way only. The fields are left out.
        platform::gfx::Surface clicked = *otherWay.answerShot;
        for (const platform::ScreenOffer* offer : { &byKey.answerOffer, &otherWay.answerOffer })
            for (const platform::ScreenOffer::Area& area : offer->areas) {
                if (area.kind.find("Field") == std::string::npos)
                    continue;
                for (int y = std::max(0, area.top); y < std::min(area.top + area.height, clicked.height()); ++y)
                    for (int x = std::max(0, area.left); x < std::min(area.left + area.width, clicked.width()); ++x)
                        if (x < byKey.answerShot->width() && y < byKey.answerShot->height())
                            clicked.setPixel(x, y, byKey.answerShot->pixel(x, y));
            }
        ScreenDifference difference = screenDifference(*byKey.answerShot, byKey.answerOffer, clicked, otherWay.answerOffer);
        if (!difference.what.empty())
            return { "answered two ways", ways + " leave " + difference.what + " different", difference.seen };
    }
    // Every user file, the preferences included, the same both ways.
    std::map<std::string, std::string> files = byKey.userFileDumps;
    files.insert(otherWay.userFileDumps.begin(), otherWay.userFileDumps.end());
    for (const auto& [file, dump] : files) {
        auto one = byKey.userFileDumps.find(file);
        auto two = otherWay.userFileDumps.find(file);
        if (one == byKey.userFileDumps.end() || two == otherWay.userFileDumps.end() || one->second != two->second)
            return { "answered two ways", ways + " leave " + file + " different",
                one == byKey.userFileDumps.end() ? "written by the click alone"
                    : two == otherWay.userFileDumps.end() ? "written by the key alone" : "both wrote it, not the same" };
    }
    return {};
}

} // namespace explore
