#include "tools/explore/Explorer.h"

#include "tools/explore/SameScreen.h"
#include "tools/explore/SecondCopy.h"
#include "tools/explore/TwoAnswers.h"

#include "platform/sys/Cp1252.h"
#include "platform/sys/FileHold.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <thread>

namespace explore {

namespace {

    // The longest way to a form that later runs start on.
    constexpr size_t maxWayLines = 600;

    uint64_t mixed(uint64_t x)
    {
        // splitmix64: the runs' seeds spread from the explorer's.
        x += 0x9E3779B97F4A7C15ull;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        return x ^ (x >> 31);
    }

    double secondsSince(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // The date a new run starts on: a third of the runs on a date where calendars and clocks go
    // wrong (the first and last days of the agenda's years, leap days and the century years that
    // have none, the days around the ends of 32-bit seconds, signed and unsigned), the others on
    // any day of 1900 to 2199.
    CalendarClock startDate(Chooser& chooser)
    {
        static const CalendarClock notable[] = { { 1900, 1, 1 }, { 1900, 2, 28 }, { 1900, 3, 1 }, { 1900, 12, 31 },
            { 1901, 12, 13 }, { 1901, 12, 14 }, { 1969, 12, 31 }, { 1970, 1, 1 }, { 1999, 12, 31 }, { 2000, 2, 29 },
            { 2000, 12, 31 }, { 2024, 2, 29 }, { 2038, 1, 19 }, { 2038, 1, 20 }, { 2100, 2, 28 }, { 2100, 3, 1 },
            { 2106, 2, 7 }, { 2106, 2, 8 }, { 2196, 2, 29 }, { 2199, 12, 31 } };
        constexpr int notableCount = int(sizeof notable / sizeof notable[0]);
        if (chooser.chance(33))
            return notable[chooser.number(0, notableCount - 1)];
        using namespace std::chrono;
        sys_days first { year(1900) / January / 1 };
        sys_days last { year(2199) / December / 31 };
        year_month_day day { first + days(chooser.number(0, int((last - first).count()))) };
        return { int(day.year()), int(unsigned(day.month())), int(unsigned(day.day())) };
    }

} // namespace

Explorer::Explorer(const ExploreOptions& options, const ScreenUniverse& universe)
    : m_options(options)
    , m_universe(universe)
{
}

size_t Explorer::unusedControls(const std::string& form) const
{
    auto known = m_universe.forms.find(form);
    if (known == m_universe.forms.end())
        return 0;
    size_t unused = 0;
    for (const std::string& control : known->second)
        unused += !m_used.count(form + "\t" + control);
    return unused;
}

std::optional<size_t> Explorer::chooseWay(Chooser& chooser) const
{
    if (m_ways.empty() || chooser.chance(35))
        return std::nullopt;
    // A form found from a way weighs as much as a few forms' worth of unused controls: a way
    // that found one (a list of pages, the quiz's resume) is likely to find more.
    constexpr int findWeight = 40;
    std::vector<int> weights;
    int total = 0;
    for (const Way& way : m_ways) {
        weights.push_back(1 + int(unusedControls(way.form)) + findWeight * way.finds);
        total += weights.back();
    }
    int roll = chooser.number(0, total - 1);
    for (size_t i = 0; i < m_ways.size(); ++i) {
        roll -= weights[i];
        if (roll < 0)
            return i;
    }
    return m_ways.size() - 1;
}

namespace {

    // Whether the offer is of a form (a page of its own), not of a dialog or a menu over one.
    bool isPage(const platform::ScreenOffer& offer)
    {
        return !offer.form.empty() && !offer.dialog && offer.form.rfind("PopUpMenu", 0) != 0;
    }

    // A state a step reached, being reached again by the way back (SameScreen.h): the first
    // picture, the way's clicks one by one, each checked to lead where it should, then the
    // second picture, with the pointer resting where it rested for the first.
    struct Comparison {
        enum class Stage { FirstShot, Way, SecondShot };
        int pair = 0;
        std::string form;
        WayBack way;
        std::pair<int, int> rest;
        Stage stage = Stage::FirstShot;
        size_t click = 0;
        // A click of the way landed on another page than it leads to.
        bool elsewhere = false;
    };

    std::string moveTo(std::pair<int, int> point)
    {
        return "move " + std::to_string(point.first) + " " + std::to_string(point.second);
    }

    // Why these waits: longer than a screen's way out and in, so that each picture shows a
    // settled screen, and each click of the way reaches the screen it was aimed at.
    constexpr const char* settleLine = "wait 1200";
    constexpr const char* afterClickLine = "wait 1500";

    // The next line of the comparison for the screen now offered, and the lines to queue after
    // it; nothing when the comparison is given up (the screen is not the one it should be).
    std::optional<std::string> comparisonLine(
        Comparison& c, const platform::ScreenOffer& offer, bool settled, std::vector<std::string>& queued)
    {
        switch (c.stage) {
        case Comparison::Stage::FirstShot:
            if (offer.form != c.form || offer.dialog)
                return std::nullopt;
            c.stage = Comparison::Stage::Way;
            return "shot " + sameScreenShot(c.pair, false);
        case Comparison::Stage::Way: {
            const std::string& expected = c.click == 0 ? c.form : c.way.clicks[c.click - 1].leadsTo;
            if (c.click > 0 && offer.form != expected && settled && isPage(offer)) {
                // A click of the way landed on another page: its picture is the pair's second,
                // which tells where the way went (SameScreen.h).
                c.stage = Comparison::Stage::SecondShot;
                c.elsewhere = true;
                queued.push_back(settleLine);
                return moveTo(c.rest);
            }
            if (offer.form != expected || offer.dialog)
                return std::nullopt;
            if (c.click == c.way.clicks.size()) {
                c.stage = Comparison::Stage::SecondShot;
                queued.push_back(settleLine);
                return moveTo(c.rest);
            }
            for (const platform::ScreenOffer::Area& area : offer.areas)
                if (area.name == c.way.clicks[c.click].control) {
                    ++c.click;
                    queued.push_back(afterClickLine);
                    return "click " + std::to_string(area.left + area.width / 2) + " " + std::to_string(area.top + area.height / 2);
                }
            return std::nullopt;
        }
        case Comparison::Stage::SecondShot:
            if ((offer.form != c.form && !c.elsewhere) || !isPage(offer))
                return std::nullopt;
            return "shot " + sameScreenShot(c.pair, true);
        }
        return std::nullopt;
    }

    // Whether the action's lines are one press and waits: a click, or (`twice`) a double click.
    // The second click of a double click that opened a page on its first reaches the page.
    bool onePress(const std::vector<std::string>& lines, bool twice)
    {
        int presses = 0;
        for (const std::string& line : lines) {
            if (line.rfind("click ", 0) == 0 || (twice && line.rfind("dblclick ", 0) == 0))
                ++presses;
            else if (line.rfind("wait ", 0) != 0)
                return false;
        }
        return presses == 1;
    }

    // Whether the controls the action aimed at all step the form.
    bool onlySteps(const std::vector<std::string>& aimed)
    {
        for (const std::string& key : aimed) {
            size_t tab = key.find('\t');
            if (tab == std::string::npos || !stepsTheForm(key.substr(0, tab), key.substr(tab + 1)))
                return false;
        }
        return !aimed.empty();
    }

} // namespace

Explorer::RunRecord Explorer::exploreOnce(uint64_t runSeed) const
{
    Chooser chooser(runSeed);
    RunRecord record;
    record.runSeed = runSeed;
    record.used = m_used;
    ScriptCase& script = record.script;
    std::optional<size_t> wayIndex = chooseWay(chooser);
    record.wayIndex = wayIndex;
    const Way* way = wayIndex ? &m_ways[*wayIndex] : nullptr;
    // The lines of the way the run takes: to its form, or (half the runs on it) to the screen
    // that form was opened from.
    size_t wayEnd = 0;
    if (way) {
        wayEnd = way->openedAt > 0 && chooser.chance(50) ? way->openedAt : way->script.lines.size();
        script.words = way->script.words;
        script.intro = way->script.intro;
        // What the way typed, the run may type again (a name saved on the way, saved again).
        for (const std::string& line : way->script.lines)
            if (line.rfind("text ", 0) == 0)
                chooser.remember(line);
    } else if (chooser.chance(15)) {
        script.words.push_back("Agenda");
    } else {
        // The intro is off on the disk: some runs start as a user who turned it on.
        script.intro = chooser.chance(8);
    }
    std::vector<std::string> queued;
    // A new run's first line sets its date; a run on a way takes the way's.
    if (!way)
        queued.push_back(dateLine(startDate(chooser)));
    // The signal: a few runs at their start, the others after a number of lines, which a run
    // that ends first never reaches.
    bool signalAtStart = false;
    std::optional<size_t> signalAfter;
    if (chooser.chance(m_options.signalPercent)) {
        if (chooser.chance(15))
            signalAtStart = true;
        else
            signalAfter = size_t(chooser.number(0, 2 * m_options.maxActions));
    }
    bool leadsSomewhereNew = false;
    for (const KnownText& known : m_options.knownTexts)
        leadsSomewhereNew |= !m_reached.count(known.form);
    for (const KnownText& known : m_options.knownTexts)
        if (!leadsSomewhereNew || !m_reached.count(known.form))
            chooser.remember(textLine(known.text), true);
    int budget = chooser.number(std::min(30, m_options.maxActions), m_options.maxActions);
    // A run not sent the signal may have its input end after a number of its actions, at the
    // first box, dialog or menu from then on (or, failing one, soon after on any screen).
    std::optional<int> inputEndAfter;
    if (!signalAtStart && !signalAfter && chooser.chance(m_options.inputEndPercent))
        inputEndAfter = chooser.number(0, budget);
    bool inTrouble = !signalAtStart && !signalAfter && !inputEndAfter && chooser.chance(m_options.troublePercent);
    // A share of the other runs is played with a second copy beside the first (SecondCopy.h), and
    // a share answers one dialog two ways (TwoAnswers.h).
    bool twoCopies = !signalAtStart && !signalAfter && !inputEndAfter && !inTrouble && chooser.chance(m_options.secondCopyPercent);
    bool answersTwoWays = !twoCopies && chooser.chance(m_options.answerPercent);
    // And a share types a figure criterion in a new search (FigureCriteria.h).
    bool figuresRun = !twoCopies && !answersTwoWays && chooser.chance(m_options.figurePercent);
    RunConditions conditions;
    conditions.screens = true;
    ProgramRun run(m_options.place, script.words, script.intro, conditions);
    // The second copy on the run's folder; both copies' lines, in the order they were sent.
    std::unique_ptr<ProgramRun> second;
    if (twoCopies) {
        RunConditions beside;
        beside.userFolder = run.userFolder();
        second = std::make_unique<ProgramRun>(m_options.place, script.words, script.intro, beside);
    }
    std::vector<std::string> bothLines;
    EndingAnswers secondAnswers;
    // A line to the run; with a second copy, once the first is done with it, the second copy's
    // line for it, after the answers to any box of the second copy's own.
    auto send = [&](const std::string& line) {
        run.send(line);
        if (!second)
            return;
        bothLines.push_back(line);
        run.awaitNext();
        std::optional<std::string> mirrored = secondCopyLine(line, chooser);
        bool answers = mirrored && mirrored->rfind("answer ", 0) == 0;
        while (mirrored) {
            const Request& next = second->awaitNext();
            if (next.kind == Request::Kind::Ended || next.kind == Request::Kind::Hung)
                return;
            bool ownBox = next.kind == Request::Kind::Answer && !answers;
            if (!ownBox && next.kind != Request::Kind::Answer && answers)
                return;
            std::string sent = ownBox ? "answer " + std::to_string(secondAnswers.answer(next)) : *mirrored;
            second->next();
            second->send(sent);
            bothLines.push_back(secondCopyMark + sent);
            second->awaitNext();
            if (!ownBox)
                return;
        }
    };
    std::optional<AnsweredTwoWays> answered;
    std::string answerKey;
    if (signalAtStart) {
        run.terminateAtStart();
        script.signal = SignalMoment { true, 0 };
        record.outcome = run.finish();
        return record;
    }
    // Where the latest action's lines begin in the run's script.
    size_t actionAt = 0;
    // A form seen for the first time keeps the way there, unless it grew too long to be worth
    // taking again.
    auto noteOffer = [&](const platform::ScreenOffer& offer) {
        if (offer.form.empty() || m_reached.count(offer.form))
            return;
        for (const Reached& reached : record.reached)
            if (reached.form == offer.form)
                return;
        std::optional<ScriptCase> wayThere;
        if (run.script().size() <= maxWayLines) {
            wayThere.emplace();
            wayThere->words = script.words;
            wayThere->intro = script.intro;
            wayThere->lines = run.script();
        }
        record.reached.push_back({ offer.form, std::move(wayThere), actionAt });
    };
    size_t wayLine = 0;
    int actions = 0;
    int ending = 0;
    EndingAnswers endingAnswers;
    bool startDone = false;
    // The state of the page on the screen as the explorer saw it: the page last seen, whether
    // it was opened while the explorer looked (its first page of a run, or of a run on a way,
    // may have opened before the clock's date was set: an agenda on another year), whether only
    // steps were taken on it since it opened (a scroll, a typed text or a key make a state its
    // way back does not keep), and whether the latest action was a step or its opening. An
    // action counts only when it was sent on a settled screen and is one press (and waits): a
    // press sent during a transition, or a key after the press, reaches the page that comes
    // next, which the explorer has not seen yet.
    std::string page;
    bool pageOpened = false;
    bool onlyStepsSince = false;
    bool stepped = false;
    // The control the latest step pressed; empty when the latest action opened the page.
    std::string step;
    // The latest action was one click on a settled screen: a page that comes after it was opened
    // by it alone.
    bool lastActionOnePress = false;
    // An action was sent on a screen not settled since the page was last seen: the page may have
    // changed under a dialog or a menu the explorer saw instead.
    bool blind = false;
    auto observe = [&](const platform::ScreenOffer& offer) {
        if (!isPage(offer))
            return;
        if (offer.form != page) {
            pageOpened = !page.empty();
            onlyStepsSince = lastActionOnePress && !blind;
            stepped = onlyStepsSince;
            step.clear();
            page = offer.form;
        }
        // Seen settled, the page is the one the presses reach.
        if (run.settled())
            blind = false;
    };
    // The figure criterion's steps: the database's home page, its search list, the new search's
    // dialog with its key field alone, the field added, its criterion's editor open.
    enum class FigureStage { Home, List, Dialog, Added, Editing, Done };
    FigureStage figureStage = FigureStage::Home;
    std::optional<FigureCheck> figureCheck;
    auto areaNamed = [](const platform::ScreenOffer& offer, const std::string& kind, const std::string& name) {
        const platform::ScreenOffer::Area* found = nullptr;
        for (const platform::ScreenOffer::Area& area : offer.areas)
            if (area.kind == kind && area.name == name)
                found = &area;
        return found;
    };
    auto centre = [](const platform::ScreenOffer::Area& area) {
        return std::to_string(area.left + area.width / 2) + " " + std::to_string(area.top + area.height / 2);
    };
    // The next line of the figure criterion on the offer, the lines after it queued; nothing when
    // the offer is not the step's (the run goes on exploring; a step that led elsewhere ends it).
    auto figureLine = [&](const platform::ScreenOffer& offer) -> std::optional<std::string> {
        FigureCheck& check = figureCheck ? *figureCheck : figureCheck.emplace();
        switch (figureStage) {
        case FigureStage::Home: {
            if (offer.form != "BDadosHForm" || offer.dialog)
                return std::nullopt;
            check.database = chooser.chance(70) ? "Pa\xEDses" : "Estados";
            const platform::ScreenOffer::Area* button = areaNamed(offer, "Button", check.database);
            if (!button)
                return std::nullopt;
            figureStage = FigureStage::List;
            queued = { settleLine };
            return "click " + centre(*button);
        }
        case FigureStage::List: {
            const platform::ScreenOffer::Area* button = areaNamed(offer, "Button", "Nova Pesquisa");
            figureStage = button && offer.form == "BDHFDialog" ? FigureStage::Dialog : FigureStage::Done;
            if (figureStage == FigureStage::Done)
                return std::nullopt;
            queued = { settleLine };
            return "click " + centre(*button);
        }
        case FigureStage::Dialog: {
            figureStage = FigureStage::Done;
            std::string key = check.database == "Estados" ? "Estado" : "Pa\xEDs";
            if (offer.form != "BDMCDialog" || !areaNamed(offer, "Row", "SelectedListBox " + key)
                || areaNamed(offer, "Button", "Abrir"))
                return std::nullopt;
            std::vector<std::string> fields = figureFields(m_options.place, check.database);
            std::vector<const platform::ScreenOffer::Area*> rows;
            for (const platform::ScreenOffer::Area& area : offer.areas) {
                std::string prefix = "FieldsListBox ";
                if (area.kind != "Row" || area.name.rfind(prefix, 0) != 0)
                    continue;
                std::string name = area.name.substr(prefix.size());
                name = name.substr(std::min(name.size(), name.find_first_not_of(' ')));
                if (std::find(fields.begin(), fields.end(), name) != fields.end())
                    rows.push_back(&area);
            }
            if (rows.empty())
                return std::nullopt;
            const platform::ScreenOffer::Area& row = *rows[size_t(chooser.number(0, int(rows.size()) - 1))];
            check.field = row.name.substr(row.name.find_first_not_of(' ', std::string("FieldsListBox ").size()));
            check.from = run.script().size();
            figureStage = FigureStage::Added;
            queued = { settleLine };
            return "dblclick " + centre(row);
        }
        case FigureStage::Added: {
            figureStage = FigureStage::Done;
            const platform::ScreenOffer::Area* row = areaNamed(offer, "Row", "SelectedListBox " + check.field);
            if (offer.form != "BDMCDialog" || !row)
                return std::nullopt;
            figureStage = FigureStage::Editing;
            queued = { settleLine };
            // The criterion's cell: the third of the row's four, five sevenths across it.
            return "click " + std::to_string(row->left + row->width * 5 / 7) + " " + std::to_string(row->top + row->height / 2);
        }
        case FigureStage::Editing: {
            figureStage = FigureStage::Done;
            std::vector<std::string> figures = shownFigures(m_options.place, check.database, check.field);
            if (offer.form != "BDMCDialog" || !areaNamed(offer, "TextField", "Valor") || figures.empty())
                return std::nullopt;
            static const char* const operators[] = { "<", "<=", "=", ">=", ">" };
            std::string figure = figures[size_t(chooser.number(0, int(figures.size()) - 1))];
            int step = chooser.number(-1, 1);
            if (step != 0)
                figure = neighbourFigure(figure, step);
            check.criterion = std::string(operators[chooser.number(0, 4)]) + " " + figure;
            // The Enter that commits it is watched: the search is run at once.
            check.line = run.script().size() + 1;
            run.watchFigureLine(check.line);
            queued = { "key Enter", "wait 300" };
            return textLine(platform::cp1252::toUtf8(check.criterion));
        }
        case FigureStage::Done:
            break;
        }
        return std::nullopt;
    };
    std::optional<Comparison> comparing;
    int pairs = 0;
    std::set<std::string> comparedForms;
    // An action held back until the screen settles, and the form it was chosen on.
    std::vector<std::string> delayed;
    std::vector<std::string> delayedAimed;
    std::string delayedOn;
    // Actions taken since the input's end was due, waiting for a box, a dialog or a menu.
    int waitedForEnd = 0;
    while (true) {
        Request request = run.next();
        if (request.kind == Request::Kind::Ended || request.kind == Request::Kind::Hung)
            break;
        if (signalAfter && run.script().size() >= *signalAfter) {
            script.signal = SignalMoment { false, run.script().size() };
            run.terminate();
            break;
        }
        if (way && wayLine < wayEnd) {
            // The way, line by line as it was taken: the same lines meet the same requests.
            send(way->script.lines[wayLine++]);
            startDone = true;
            continue;
        }
        if (inputEndAfter && actions >= *inputEndAfter && queued.empty() && !comparing) {
            std::string moment = momentOf(run, request);
            bool open = request.kind == Request::Kind::Answer || moment.rfind("the screen ", 0) != 0;
            // Why 20: a run that meets none of them soon ends on its screen.
            constexpr int longestWait = 20;
            if (open || waitedForEnd++ >= longestWait) {
                script.inputEnds = true;
                script.lines = run.script();
                record.outcome = run.finish();
                record.outcome.inputCut = true;
                record.outcome.cutMoment = moment;
                return record;
            }
        }
        if (request.kind == Request::Kind::Answer) {
            queued.clear();
            // A box the action brought: a state no way back keeps.
            comparing.reset();
            delayed.clear();
            onlyStepsSince = stepped = lastActionOnePress = false;
            // While the run ends, the quit is confirmed; before, each button in turn.
            int answer = ending > 0 ? endingAnswers.answer(request) : chooser.answer(request.boxType);
            send("answer " + std::to_string(answer));
            continue;
        }
        if (!queued.empty()) {
            send(queued.front());
            queued.erase(queued.begin());
            continue;
        }
        if (!startDone) {
            // The first screen's fade, then (most runs) one of the main menu's sections.
            startDone = true;
            queued.push_back("wait 1500");
            if (script.words.empty() && chooser.chance(75)) {
                platform::ScreenOffer offer = run.offer();
                noteOffer(offer);
                observe(offer);
                if (!offer.areas.empty()) {
                    const platform::ScreenOffer::Area& section = offer.areas[size_t(chooser.number(0, int(offer.areas.size()) - 1))];
                    record.used.insert(controlKey(offer.form, section));
                    // After the wait, which is sent first: a press on the settled menu.
                    actionAt = run.script().size() + 1;
                    queued.push_back(chooser.clickAt(section));
                    queued.push_back("wait 1500");
                    lastActionOnePress = true;
                }
            }
            send(queued.front());
            queued.erase(queued.begin());
            continue;
        }
        if (comparing) {
            platform::ScreenOffer offer = run.offer();
            // A page the way leads to is not opened by a press of the explorer's own.
            lastActionOnePress = false;
            if (std::optional<std::string> line = comparisonLine(*comparing, offer, run.settled(), queued)) {
                if (line->rfind("click ", 0) == 0)
                    record.used.insert(offer.form + "\t" + comparing->way.clicks[comparing->click - 1].control);
                if (line->rfind("shot ", 0) == 0 && comparing->stage == Comparison::Stage::SecondShot) {
                    // The page was opened again by the way back, on the state compared.
                    comparing.reset();
                    page = offer.form;
                    onlyStepsSince = true;
                }
                send(*line);
                continue;
            }
            comparing.reset();
        }
        if (actions >= budget) {
            // The end: the window closed as a user closes it, the quit confirmed.
            if (ending >= endingLines)
                break;
            send(endingLine(ending++));
            continue;
        }
        platform::ScreenOffer offer = run.offer();
        noteOffer(offer);
        observe(offer);
        // A page opened, or stepped, to a state its way back keeps: reached again and compared.
        std::optional<WayBack> back = stepped && offer.form == page ? wayBackTo(offer, step) : std::nullopt;
        // A way that opens the page afresh reaches only a state its opening and steps made.
        bool comparable = back && (!back->reopens || (pageOpened && onlyStepsSince));
        stepped = false;
        // One pair a form in a run: the runs' time goes to more forms and more exploring. An
        // opening is compared at a third of a step's share, so that the pair is not spent on the
        // page as it opens before the states its steps reach (a day stepped to, the next medium).
        int comparePercent = step.empty() ? m_options.comparePercent / 3 : m_options.comparePercent;
        if (comparable && pairs < m_options.pairsPerRun && !comparedForms.count(offer.form)
            && chooser.chance(comparePercent)) {
            comparedForms.insert(offer.form);
            comparing = Comparison { ++pairs, offer.form, *back, restingPoint(offer) };
            queued.push_back(settleLine);
            send(moveTo(comparing->rest));
            continue;
        }
        // A new search with one figure field, its criterion a figure a cell shows.
        if (figuresRun && figureStage < FigureStage::Done && run.settled() && queued.empty()) {
            if (std::optional<std::string> line = figureLine(offer)) {
                onlyStepsSince = stepped = lastActionOnePress = false;
                delayed.clear();
                ++actions;
                actionAt = run.script().size();
                send(*line);
                continue;
            }
        }
        // A dialog answered by its key (or the window closed), the other way kept for the check.
        if (answersTwoWays && !answered && run.settled() && queued.empty() && chooser.chance(50)) {
            std::vector<AnswerKey> keys = answerKeys(offer);
            if (!keys.empty()) {
                // The pointer first rests on the button both ways: the click moves it there, and
                // what it points at shows.
                const AnswerKey& key = keys[size_t(chooser.number(0, int(keys.size()) - 1))];
                answered = AnsweredTwoWays { run.script().size() + 1, key.other, key.listsOther };
                onlyStepsSince = stepped = lastActionOnePress = false;
                delayed.clear();
                ++actions;
                actionAt = run.script().size();
                queued = { key.line };
                answerKey = key.line;
                send("move" + key.other.substr(key.other.find(' ')));
                continue;
            }
        }
        std::vector<std::string> aimed;
        if (!delayed.empty() && offer.form == delayedOn && run.settled()) {
            queued = delayed;
            aimed = delayedAimed;
        } else {
            queued = chooser.next(offer, record.used, aimed);
        }
        delayed.clear();
        // An arrow pressed twice is two steps on the page; a link pressed twice, a press on the
        // page it opened.
        bool link = !aimed.empty() && aimed.front().find("\tjump:") != std::string::npos;
        bool stepAction = offer.form == page && onePress(queued, !link) && onlySteps(aimed);
        // A step, and a share of the other clicks, wait for the screen to settle first, so that
        // the press reaches the screen seen and the state it reaches is known (a press during a
        // transition reaches what comes next; other presses are still sent then, as a hurried
        // reader's are).
        if (!run.settled() && (stepAction || (onePress(queued, false) && chooser.chance(30)))) {
            delayed = queued;
            delayedAimed = aimed;
            delayedOn = offer.form;
            queued.clear();
            send(settleLine);
            continue;
        }
        for (const std::string& key : aimed)
            record.used.insert(key);
        // An action on a dialog or a menu over the page may change the page too.
        blind = blind || !run.settled();
        lastActionOnePress = run.settled() && onePress(queued, false);
        stepped = run.settled() && stepAction;
        onlyStepsSince = onlyStepsSince && stepped;
        if (stepped)
            step = aimed.front().substr(aimed.front().find('\t') + 1);
        ++actions;
        actionAt = run.script().size();
        send(queued.front());
        queued.erase(queued.begin());
    }
    script.lines = second ? bothLines : run.script();
    record.outcome = run.finish();
    if (second) {
        int secondEnding = 0;
        while (true) {
            Request next = second->next();
            if (next.kind == Request::Kind::Ended || next.kind == Request::Kind::Hung)
                break;
            if (next.kind == Request::Kind::Answer)
                second->send("answer " + std::to_string(secondAnswers.answer(next)));
            else if (secondEnding < endingLines)
                second->send(endingLine(secondEnding++));
            else
                break;
        }
        second->finish();
        // Judged as its replays are: together, and each copy alone.
        if (!faultOf(record.outcome).any())
            record.checkFault = judge(m_options.place, script);
        record.checked = script;
    }
    // The check, where the key was sent after the pointer's rest (no box came between).
    const std::vector<std::string>& sent = run.script();
    if (answered && answered->line < sent.size() && sent[answered->line] == answerKey && !script.signal
        && !faultOf(record.outcome).any()) {
        // The run up to the answer, then what it left: played by the key and by the click.
        ScriptCase check;
        check.words = script.words;
        check.intro = script.intro;
        check.lines.assign(run.script().begin(), run.script().begin() + long(answered->line + 1));
        for (const std::string& line : linesAfterAnswer())
            check.lines.push_back(line);
        check.answered = answered;
        record.checkFault = judge(m_options.place, check);
        record.checked = check;
    }
    // The figure criterion typed: judged on the run's own outcome, and its script keeps the
    // check for the replays.
    if (figureCheck && figureStage == FigureStage::Done && figureCheck->line > 0 && !second && !record.checked
        && !faultOf(record.outcome).any() && record.outcome.figureFoundNothing) {
        // Replayed to the end: a signal sent after the criterion has nothing to do with it.
        ScriptCase check = script;
        check.signal.reset();
        check.inputEnds = false;
        check.figures = figureCheck;
        record.checkFault = figureFault(m_options.place, record.outcome, *figureCheck);
        record.checked = check;
    }
    if (inTrouble && !script.signal && !faultOf(record.outcome).any())
        playInTrouble(record, run, chooser);
    return record;
}

void Explorer::playInTrouble(RunRecord& record, ProgramRun& run, Chooser& chooser) const
{
    record.outcome.userFileDumps = run.userFileDumps();
    // The files the run wrote after they existed (a hold needs a file to hold), with the lines
    // that wrote them; and the largest of every file's sizes.
    std::vector<std::pair<std::string, std::vector<size_t>>> rewritten;
    int64_t largest = 0;
    for (const auto& [file, writes] : run.userFileWrites()) {
        std::error_code error;
        auto size = std::filesystem::file_size(std::filesystem::path(run.userFolder()) / file, error);
        if (!error)
            largest = std::max(largest, int64_t(size));
        if (file != "PREFS.DAT" && writes.size() > 1)
            rewritten.push_back({ file, writes });
    }
    if (largest == 0)
        return;
    ScriptCase troubled = record.script;
    size_t lines = troubled.lines.size();
    if (!rewritten.empty() && chooser.chance(60)) {
        // Held from a line that saved it again (so that the save is refused), and freed at a
        // later line or kept to the end.
        const auto& [file, writes] = rewritten[size_t(chooser.number(0, int(rewritten.size()) - 1))];
        troubled.trouble.heldFile = file;
        troubled.trouble.holdFrom = writes[size_t(chooser.number(1, int(writes.size()) - 1))];
        if (chooser.chance(70))
            troubled.trouble.holdUntil = size_t(chooser.number(int(troubled.trouble.holdFrom) + 1, int(lines)));
    } else {
        // A limit below the largest file, so that its last save at least cannot be written
        // whole.
        troubled.trouble.sizeLimit = std::max<int64_t>(1, largest * chooser.number(20, 95) / 100);
    }
    record.troubledFault = keptFault(record.outcome, replayAndQuit(m_options.place, troubled, true), troubled.trouble);
    record.troubled = troubled;
}

void Explorer::merge(const RunRecord& record)
{
    for (const Reached& reached : record.reached) {
        if (!m_reached.insert(reached.form).second)
            continue;
        if (record.wayIndex)
            ++m_ways[*record.wayIndex].finds;
        if (reached.wayThere)
            m_ways.push_back({ reached.form, *reached.wayThere, reached.openedAt });
    }
    m_used.insert(record.used.begin(), record.used.end());
}

ScriptCase Explorer::shrink(const ScriptCase& failing, const Fault& fault)
{
    ScriptCase best = failing;
    int replays = 0;
    auto start = std::chrono::steady_clock::now();
    auto canReplay = [&] { return replays < m_options.shrinkReplays && secondsSince(start) < m_options.shrinkSeconds; };
    auto stillFails = [&](const ScriptCase& candidate) {
        ++replays;
        return judge(m_options.place, candidate).signature() == fault.signature();
    };
    // Chunks first, halved down to single lines: each chunk left out while the fault stays.
    for (size_t chunk = best.lines.size() / 2; chunk >= 1 && canReplay(); chunk /= 2) {
        for (size_t at = 0; at < best.lines.size() && canReplay();) {
            if (best.cutsAPair(at, chunk) || best.cutsTheAnswer(at, chunk) || best.cutsTheFigures(at, chunk)) {
                at += chunk;
                continue;
            }
            ScriptCase candidate = best.without(at, chunk);
            if (stillFails(candidate))
                best = candidate;
            else
                at += chunk;
        }
    }
    // The run's words and its intro matter only when the fault needs them.
    if (!best.words.empty() && canReplay()) {
        ScriptCase candidate = best;
        candidate.words.clear();
        if (stillFails(candidate))
            best = candidate;
    }
    if (best.intro && canReplay()) {
        ScriptCase candidate = best;
        candidate.intro = false;
        if (stillFails(candidate))
            best = candidate;
    }
    return best;
}

void Explorer::report(const ScriptCase& script, uint64_t runSeed, const Fault& fault, int runNumber)
{
    for (Found& found : m_found)
        if (found.fault.signature() == fault.signature()) {
            ++found.occurrences;
            return;
        }
    // A fault that its own script does not bring back is reported as it was met.
    Found found { fault, script, runSeed };
    if (judge(m_options.place, script).signature() == fault.signature())
        found.script = shrink(script, fault);
    else
        found.fault.detail += " (the script does not replay it)";
    m_found.push_back(found);
    std::printf("fault %zu: %s (seed %llu, run %d, %.1f min)\n", m_found.size(), found.fault.signature().c_str(),
        static_cast<unsigned long long>(m_options.seed), runNumber, secondsSince(m_start) / 60);
    if (!found.fault.seen.empty())
        std::printf("# seen: %s\n", found.fault.seen.c_str());
    std::printf("%s# end of fault %zu\n", found.script.text().c_str(), m_found.size());
    if (!m_options.outFolder.empty()) {
        std::filesystem::create_directories(m_options.outFolder);
        std::string name = m_options.outFolder + "/fault-" + std::to_string(m_found.size());
        std::ofstream(name + ".script") << "# " << found.fault.signature() << "\n"
                                        << (found.fault.seen.empty() ? std::string() : "# seen: " + found.fault.seen + "\n")
                                        << found.script.text();
        // The run as it met the fault, before the shrink: what led to it, where the shrink found
        // a shorter way to the same fault.
        std::ofstream(name + ".run") << "# " << fault.signature() << "\n" << script.text();
    }
    std::fflush(stdout);
}

int Explorer::run()
{
    m_start = std::chrono::steady_clock::now();
    auto start = m_start;
    std::printf("explore: seed %llu\n", static_cast<unsigned long long>(m_options.seed));
    std::fflush(stdout);
    int runs = 0;
    // The new oracles' share of the work: pairs of pictures compared, runs played again in
    // trouble, runs whose input ended early.
    std::map<std::string, int> pairs;
    int troubled = 0;
    int inputsEnded = 0;
    int answeredTwice = 0;
    int twoCopyRuns = 0;
    int figureCriteria = 0;
    while ((m_options.runs == 0 || runs < m_options.runs) && secondsSince(start) < m_options.seconds) {
        int batch = std::max(1, m_options.jobs);
        if (m_options.runs > 0)
            batch = std::min(batch, m_options.runs - runs);
        std::vector<RunRecord> records(static_cast<size_t>(batch));
        {
            std::vector<std::jthread> players;
            for (int i = 0; i < batch; ++i)
                players.emplace_back([this, &records, i, seed = mixed(m_options.seed + uint64_t(runs + i))] {
                    records[size_t(i)] = exploreOnce(seed);
                });
        }
        for (const RunRecord& record : records) {
            ++runs;
            merge(record);
            for (const std::string& form : record.outcome.formsCompared)
                ++pairs[form];
            troubled += record.troubled.has_value();
            inputsEnded += record.script.inputEnds;
            Fault fault = faultOf(record.outcome);
            if (m_options.verbose)
                std::fprintf(stderr, "run %d (%zu lines%s%s): %s%s\n", runs, record.script.lines.size(),
                    record.script.inputEnds ? ", input ends" : "", record.troubled ? ", played in trouble" : "",
                    fault.any() ? fault.signature().c_str() : "ok",
                    record.troubledFault.any() ? ("; in trouble: " + record.troubledFault.signature()).c_str() : "");
            if (fault.any())
                report(record.script, record.runSeed, fault, runs);
            if (record.troubled && record.troubledFault.any())
                report(*record.troubled, record.runSeed, record.troubledFault, runs);
            if (record.checked && record.checkFault.any())
                report(*record.checked, record.runSeed, record.checkFault, runs);
            answeredTwice += record.checked && record.checked->answered;
            twoCopyRuns += record.checked && record.checked->twoCopies();
            figureCriteria += record.checked && record.checked->figures;
        }
    }
    // Coverage against what the disk can open.
    size_t formsReached = 0;
    size_t controlsUsed = 0;
    std::vector<std::string> unreached;
    for (const auto& [form, controls] : m_universe.forms) {
        if (m_reached.count(form))
            ++formsReached;
        else
            unreached.push_back(form);
        for (const std::string& control : controls)
            if (m_used.count(form + "\t" + control))
                ++controlsUsed;
            else if (m_options.verbose && m_reached.count(form))
                std::printf("unused: %s / %s\n", form.c_str(), platform::cp1252::toUtf8(control).c_str());
    }
    if (!unreached.empty()) {
        std::string names;
        for (const std::string& form : unreached)
            names += " " + platform::cp1252::toUtf8(form);
        std::printf("not reached:%s\n", names.c_str());
    }
    std::string compared;
    int pairCount = 0;
    for (const auto& [form, count] : pairs) {
        compared += (compared.empty() ? " (" : ", ") + form + " " + std::to_string(count);
        pairCount += count;
    }
    std::printf("explore: %d pairs of pictures compared%s, %d runs played in trouble, %d runs' input ended early, "
                "%d dialogs answered two ways, %d runs with a second copy, %d figure criteria typed\n",
        pairCount, compared.empty() ? "" : (compared + ")").c_str(), troubled, inputsEnded, answeredTwice, twoCopyRuns,
        figureCriteria);
    std::printf("explore: %d runs, %zu of %zu forms reached, %zu of %zu controls used, %zu faults\n", runs, formsReached,
        m_universe.forms.size(), controlsUsed, m_universe.controlCount(), m_found.size());
    std::fflush(stdout);
    return int(m_found.size());
}

} // namespace explore
