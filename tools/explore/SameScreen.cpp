#include "tools/explore/SameScreen.h"

#include "tools/explore/Oracle.h"

#include <algorithm>
#include <array>
#include <set>

namespace explore {

namespace {

    const platform::ScreenOffer::Area* areaNamed(const platform::ScreenOffer& offer, const std::string& name)
    {
        for (const platform::ScreenOffer::Area& area : offer.areas)
            if (area.name == name)
                return &area;
        return nullptr;
    }

    platform::gfx::Rect rectOf(const platform::ScreenOffer::Area& area)
    {
        return platform::gfx::Rect::fromSize(area.left, area.top, area.width, area.height);
    }

    // A control's name with its number left out ("Spot12" is "Spot#"): the cells of a month or
    // the rows of a list that differ are one fault, whichever of them differ.
    std::string numberless(const std::string& name)
    {
        size_t end = name.size();
        while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9')
            --end;
        return end == name.size() || end == 0 ? name : name.substr(0, end) + "#";
    }

    bool leftOutOf(const std::string& form, const std::string& control)
    {
        for (const LeftOut& row : leftOut())
            if ((std::string(row.form) == "*" || form == row.form) && control == row.control)
                return true;
        return false;
    }

    // The steps that have an opposite, both ways.
    constexpr std::array<std::pair<const char*, const char*>, 8> opposites { {
        { "Previous", "Next" },
        { "Next", "Previous" },
        { "PreviousLine", "NextLine" },
        { "NextLine", "PreviousLine" },
        { "PreviousPage", "NextPage" },
        { "NextPage", "PreviousPage" },
        { "PrevMapa", "NextMapa" },
        { "NextMapa", "PrevMapa" },
    } };

    // The pages whose history entry names their state whole: the way back reopens them as they
    // were (the agenda's views on their date, an entry, an atlas map, an article).
    bool reopenedWhole(const std::string& form)
    {
        return isAgendaView(form) || form == "VerbeteForm" || form == "AtlasForm" || form == "RetroForm";
    }

    const char* oppositeOf(const std::string& step)
    {
        for (const auto& [one, other] : opposites)
            if (step == one)
                return other;
        return nullptr;
    }

} // namespace

bool stepsTheForm(const std::string& form, const std::string& control)
{
    if (isAgendaView(form))
        return control == "Previous" || control == "Next" || isMonthButton(control);
    if (form == "VerbeteForm")
        return control == "Previous" || control == "Next" || control.rfind("jump:VerbeteForm;", 0) == 0;
    if (form == "MidiasForm")
        return control == "Previous" || control == "Next";
    if (form == "AtlasForm")
        return control == "PrevMapa" || control == "NextMapa";
    if (form == "LinhaTempoForm")
        return control == "PreviousLine" || control == "NextLine" || control == "PreviousPage" || control == "NextPage";
    return false;
}

std::optional<WayBack> wayBackTo(const platform::ScreenOffer& offer, const std::string& step)
{
    if (offer.dialog || offer.form.empty())
        return std::nullopt;
    // The house leads to the main menu, whose way back reopens the page from its history entry.
    if (reopenedWhole(offer.form) && areaNamed(offer, "MainHome"))
        return WayBack { { { "MainHome", "MainForm" }, { "GoBack", offer.form } } };
    // The agenda alone has no house: another view, then this one again, opens it on its date.
    const char* month = "M\xEAs";
    if (offer.form == "AgenDiaForm" && areaNamed(offer, month))
        return WayBack { { { month, "AgenMesForm" }, { "Dia", offer.form } } };
    if ((offer.form == "AgenMesForm" || offer.form == "AgenSemanaForm") && areaNamed(offer, "Dia"))
        return WayBack { { { "Dia", "AgenDiaForm" }, { offer.form == "AgenMesForm" ? month : "Semana", offer.form } } };
    // A step back where the step came from, and the step again: the opposite of a step is
    // always there to take after it.
    const char* opposite = oppositeOf(step);
    if (opposite && stepsTheForm(offer.form, step) && areaNamed(offer, opposite))
        return WayBack { { { opposite, offer.form }, { step, offer.form } }, false };
    return std::nullopt;
}

const std::vector<LeftOut>& leftOut()
{
    static const std::vector<LeftOut> rows = {
        { "*", "GoBack", "the way back is offered or not by the pages seen before, which the two ways differ in" },
    };
    return rows;
}

const std::vector<StateMark>& stateMarks()
{
    static const std::vector<StateMark> rows = {
        { "LinhaTempoForm", platform::gfx::Rect::fromSize(16, 64, 608, 30),
            "the era's band: the lines cross into the neighbouring era at either end, going back onto its last full "
            "page and going on onto its first line, so a step back over an era's end and the step again reach another "
            "line of the era before" },
    };
    return rows;
}

const std::vector<LandsElsewhere>& landsElsewhere()
{
    // None yet: every way back of wayBackTo() reaches the page it left.
    static const std::vector<LandsElsewhere> rows = {};
    return rows;
}

std::string sameScreenShot(int n, bool second)
{
    return "two-ways-" + std::to_string(n) + (second ? "-b" : "-a");
}

std::optional<ShotOfPair> shotOfPair(const std::string& name)
{
    const std::string prefix = "two-ways-";
    if (name.rfind(prefix, 0) != 0 || name.size() < prefix.size() + 3)
        return std::nullopt;
    std::string end = name.substr(name.size() - 2);
    std::string number = name.substr(prefix.size(), name.size() - prefix.size() - 2);
    if ((end != "-a" && end != "-b") || number.empty() || number.size() > 6
        || !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return ShotOfPair { std::stoi(number), end == "-b" };
}

ScreenDifference screenDifference(const platform::gfx::Surface& first, const platform::ScreenOffer& firstOffer,
    const platform::gfx::Surface& second, const platform::ScreenOffer& secondOffer)
{
    if (firstOffer.form.empty() || secondOffer.form.empty())
        return {};
    const std::string& form = firstOffer.form;
    // The way back left the page and came back to another: told, unless that way may.
    if (firstOffer.form != secondOffer.form) {
        for (const LandsElsewhere& row : landsElsewhere())
            if (form == row.form && secondOffer.form == row.landsOn)
                return {};
        return { form + ": the way back lands on " + secondOffer.form, "left " + form + ", came back to " + secondOffer.form };
    }
    if (first.width() != second.width() || first.height() != second.height())
        return { form + ": the picture's size", std::to_string(first.width()) + "x" + std::to_string(first.height()) + " and "
                + std::to_string(second.width()) + "x" + std::to_string(second.height()) };
    for (const StateMark& mark : stateMarks()) {
        if (form != mark.form)
            continue;
        for (int y = std::max(0, mark.where.top); y < std::min(mark.where.bottom, first.height()); ++y)
            for (int x = std::max(0, mark.where.left); x < std::min(mark.where.right, first.width()); ++x)
                if (first.pixel(x, y) != second.pixel(x, y))
                    return {};
    }
    // The areas of both offers: a control one way offers and the other does not (disabled there)
    // still has its place on the screen.
    std::vector<platform::ScreenOffer::Area> areas = firstOffer.areas;
    areas.insert(areas.end(), secondOffer.areas.begin(), secondOffer.areas.end());
    std::vector<platform::gfx::Rect> skipped;
    for (const platform::ScreenOffer::Area& area : areas)
        if (leftOutOf(form, area.name))
            skipped.push_back(rectOf(area));
    std::set<std::string> where;
    platform::gfx::Rect box;
    long pixels = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            if (first.pixel(x, y) == second.pixel(x, y))
                continue;
            if (std::any_of(skipped.begin(), skipped.end(), [&](const platform::gfx::Rect& r) { return r.contains(x, y); }))
                continue;
            ++pixels;
            box = box.united(platform::gfx::Rect::fromSize(x, y, 1, 1));
            bool inArea = false;
            for (const platform::ScreenOffer::Area& area : areas)
                if (area.kind != "Row" && rectOf(area).contains(x, y)) {
                    where.insert(numberless(area.name));
                    inArea = true;
                }
            if (!inArea)
                where.insert("(outside its controls)");
        }
    if (pixels == 0)
        return {};
    std::string names;
    for (const std::string& name : where)
        names += (names.empty() ? "" : ", ") + name;
    return { form + ": " + names,
        std::to_string(pixels) + " pixels in " + std::to_string(box.left) + "," + std::to_string(box.top) + " "
            + std::to_string(box.width()) + "x" + std::to_string(box.height()) };
}

std::pair<int, int> restingPoint(const platform::ScreenOffer& offer)
{
    auto free = [&](int x, int y) {
        return std::none_of(offer.areas.begin(), offer.areas.end(),
            [&](const platform::ScreenOffer::Area& area) { return rectOf(area).contains(x, y); });
    };
    // The window's corners first, then a coarse grid.
    constexpr int width = 640;
    constexpr int height = 480;
    for (auto [x, y] : { std::pair { width - 1, height - 1 }, { 0, height - 1 }, { width - 1, 0 }, { 0, 0 } })
        if (free(x, y))
            return { x, y };
    for (int y = 4; y < height; y += 8)
        for (int x = 4; x < width; x += 8)
            if (free(x, y))
                return { x, y };
    return { width - 1, height - 1 };
}

} // namespace explore
