#include "tools/explore/RunPlay.h"

#include "tools/explore/Explorer.h"
#include "tools/explore/SecondCopy.h"
#include "tools/explore/TwoAnswers.h"
#include "tools/explore/WordSearch.h"

#include "platform/sys/Cp1252.h"
#include "platform/window/Messages.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace explore {

namespace {

    // The longest way to a form that later runs start on.
    constexpr size_t maxWayLines = 600;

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

    // Whether the offer is of a form (a page of its own), not of a dialog or a menu over one.
    bool isPage(const platform::ScreenOffer& offer)
    {
        return !offer.form.empty() && !offer.dialog && offer.form.rfind("PopUpMenu", 0) != 0;
    }

    std::string moveTo(std::pair<int, int> point)
    {
        return "move " + std::to_string(point.first) + " " + std::to_string(point.second);
    }

    // Why these waits: longer than a screen's way out and in, so that each picture shows a
    // settled screen, and each click of the way reaches the screen it was aimed at.
    constexpr const char* settleLine = "wait 1200";
    constexpr const char* afterClickLine = "wait 1500";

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

    // The offer's control of the kind and name (the last of them).
    const platform::ScreenOffer::Area* areaNamed(
        const platform::ScreenOffer& offer, const std::string& kind, const std::string& name)
    {
        const platform::ScreenOffer::Area* found = nullptr;
        for (const platform::ScreenOffer::Area& area : offer.areas)
            if (area.kind == kind && area.name == name)
                found = &area;
        return found;
    }

    std::string centre(const platform::ScreenOffer::Area& area)
    {
        return std::to_string(area.left + area.width / 2) + " " + std::to_string(area.top + area.height / 2);
    }

} // namespace

std::optional<std::string> RunPlay::comparisonLine(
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
                return "click " + std::to_string(area.left + area.width / 2) + " "
                    + std::to_string(area.top + area.height / 2);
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

RunPlay::RunPlay(const ExploreOptions& options, Chooser& chooser, const Way* way, const Learnt& learnt)
    : m_options(options)
    , m_chooser(chooser)
    , m_way(way)
    , m_reached(learnt.reached)
    , m_titles(learnt.titles)
{
    m_record.used = learnt.used;
    ScriptCase& script = m_record.script;
    if (m_way) {
        m_wayEnd = m_way->openedAt > 0 && m_chooser.chance(50) ? m_way->openedAt : m_way->script.lines.size();
        script.words = m_way->script.words;
        script.intro = m_way->script.intro;
        // What the way typed, the run may type again (a name saved on the way, saved again).
        for (const std::string& line : m_way->script.lines)
            if (line.rfind("text ", 0) == 0)
                m_chooser.remember(line);
    } else if (m_chooser.chance(15)) {
        script.words.push_back("Agenda");
    } else {
        // The intro is off on the disk: some runs start as a user who turned it on.
        script.intro = m_chooser.chance(8);
    }
    // A new run's first line sets its date; a run on a way takes the way's.
    if (!m_way)
        m_queued.push_back(dateLine(startDate(m_chooser)));
    if (m_chooser.chance(m_options.signalPercent)) {
        if (m_chooser.chance(15))
            m_signalAtStart = true;
        else
            m_signalAfter = size_t(m_chooser.number(0, 2 * m_options.maxActions));
    }
    bool leadsSomewhereNew = false;
    for (const KnownText& known : m_options.knownTexts)
        leadsSomewhereNew |= !m_reached.count(known.form);
    for (const KnownText& known : m_options.knownTexts)
        if (!leadsSomewhereNew || !m_reached.count(known.form)) {
            m_chooser.remember(textLine(known.text), true);
            m_codes.push_back(known.text);
        }
    m_budget = m_chooser.number(std::min(30, m_options.maxActions), m_options.maxActions);
    if (!m_signalAtStart && !m_signalAfter && m_chooser.chance(m_options.inputEndPercent))
        m_inputEndAfter = m_chooser.number(0, m_budget);
    m_inTrouble = !m_signalAtStart && !m_signalAfter && !m_inputEndAfter && m_chooser.chance(m_options.troublePercent);
    // A share of the other runs is played with a second copy beside the first (SecondCopy.h), and
    // a share answers one dialog two ways (TwoAnswers.h).
    bool twoCopies = !m_signalAtStart && !m_signalAfter && !m_inputEndAfter && !m_inTrouble
        && m_chooser.chance(m_options.secondCopyPercent);
    m_answersTwoWays = !twoCopies && m_chooser.chance(m_options.answerPercent);
    // And a share types a figure criterion in a new search (FigureCriteria.h). With a second copy
    // the search is then saved under its first name by both copies, each with its own criterion
    // half the time (the second copy's figure one digit longer, SecondCopy.h): both must be kept.
    m_figuresRun = !m_answersTwoWays && m_chooser.chance(m_options.figurePercent);
    if (m_chooser.chance(m_options.quizPercent))
        m_quiz.emplace(learnt.quiz, m_chooser);
    RunConditions conditions;
    conditions.screens = true;
    m_run = std::make_unique<ProgramRun>(m_options.place, script.words, script.intro, conditions);
    if (twoCopies) {
        RunConditions beside;
        beside.userFolder = m_run->userFolder();
        m_second = std::make_unique<ProgramRun>(m_options.place, script.words, script.intro, beside);
    }
}

RunPlay::~RunPlay() = default;

RunRecord RunPlay::play()
{
    if (m_signalAtStart) {
        m_run->terminateAtStart();
        m_record.script.signal = SignalMoment { true, 0 };
        m_record.outcome = m_run->finish();
        return finished();
    }
    while (true) {
        Request request = m_run->next();
        if (request.kind == Request::Kind::Ended || request.kind == Request::Kind::Hung)
            break;
        Step step = playStep(request);
        if (step == Step::InputEnded)
            return finished();
        if (step == Step::Ended)
            break;
    }
    checkAfter();
    return finished();
}

RunRecord RunPlay::finished()
{
    if (m_quiz)
        m_record.quizLearnt = m_quiz->learnt();
    return std::move(m_record);
}

void RunPlay::send(const std::string& line)
{
    m_run->send(line);
    if (!m_second)
        return;
    m_bothLines.push_back(line);
    m_run->awaitNext();
    std::optional<std::string> mirrored = secondCopyLine(line, m_chooser);
    bool answers = mirrored && mirrored->rfind("answer ", 0) == 0;
    while (mirrored) {
        const Request& next = m_second->awaitNext();
        if (next.kind == Request::Kind::Ended || next.kind == Request::Kind::Hung)
            return;
        bool ownBox = next.kind == Request::Kind::Answer && !answers;
        if (!ownBox && next.kind != Request::Kind::Answer && answers)
            return;
        std::string sent = ownBox ? "answer " + std::to_string(m_secondAnswers.answer(next)) : *mirrored;
        m_second->next();
        m_second->send(sent);
        m_bothLines.push_back(secondCopyMark + sent);
        m_second->awaitNext();
        if (!ownBox)
            return;
    }
}

void RunPlay::sendQueued()
{
    send(m_queued.front());
    m_queued.erase(m_queued.begin());
}

RunPlay::Step RunPlay::playStep(const Request& request)
{
    if (m_signalAfter && m_run->script().size() >= *m_signalAfter) {
        m_record.script.signal = SignalMoment { false, m_run->script().size() };
        m_run->terminate();
        return Step::Ended;
    }
    if (m_way && m_wayLine < m_wayEnd) {
        // The way, line by line as it was taken: the same lines meet the same requests.
        send(m_way->script.lines[m_wayLine++]);
        m_startDone = true;
        return Step::Next;
    }
    if (endInput(request))
        return Step::InputEnded;
    if (request.kind == Request::Kind::Answer) {
        answerBox(request);
        return Step::Next;
    }
    if (!m_queued.empty()) {
        sendQueued();
        return Step::Next;
    }
    if (!m_startDone) {
        start();
        return Step::Next;
    }
    if (m_comparing && compareNext())
        return Step::Next;
    if (m_actions >= m_budget) {
        // The end: the window closed as a user closes it, the quit confirmed.
        if (m_ending >= endingLines)
            return Step::Ended;
        send(endingLine(m_ending++));
        return Step::Next;
    }
    act();
    return Step::Next;
}

bool RunPlay::endInput(const Request& request)
{
    if (!m_inputEndAfter || m_actions < *m_inputEndAfter || !m_queued.empty() || m_comparing)
        return false;
    std::string moment = momentOf(*m_run, request);
    bool open = request.kind == Request::Kind::Answer || moment.rfind("the screen ", 0) != 0;
    // Why 20: a run that meets none of them soon ends on its screen.
    constexpr int longestWait = 20;
    if (!open && m_waitedForEnd++ < longestWait)
        return false;
    m_record.script.inputEnds = true;
    m_record.script.lines = m_run->script();
    m_record.outcome = m_run->finish();
    m_record.outcome.inputCut = true;
    m_record.outcome.cutMoment = moment;
    return true;
}

void RunPlay::answerBox(const Request& request)
{
    m_queued.clear();
    // A box the action brought: a state no way back keeps.
    m_comparing.reset();
    m_delayed.clear();
    m_onlyStepsSince = m_stepped = m_lastActionOnePress = false;
    // While the run ends, the quit is confirmed; before, each button in turn. A notice has its OK
    // alone.
    int answer = m_ending > 0                          ? m_endingAnswers.answer(request)
        : (request.boxType & platform::MB_NOTICE) != 0 ? platform::IDOK
                                                       : m_chooser.answer(request.boxType);
    send("answer " + std::to_string(answer));
}

void RunPlay::start()
{
    m_startDone = true;
    m_queued.push_back("wait 1500");
    if (m_record.script.words.empty() && m_chooser.chance(75)) {
        platform::ScreenOffer offer = m_run->offer();
        noteOffer(offer);
        observe(offer);
        if (!offer.areas.empty()) {
            const platform::ScreenOffer::Area& section
                = offer.areas[size_t(m_chooser.number(0, int(offer.areas.size()) - 1))];
            m_record.used.insert(controlKey(offer.form, section));
            // After the wait, which is sent first: a press on the settled menu.
            m_actionAt = m_run->script().size() + 1;
            m_queued.push_back(m_chooser.clickAt(section));
            m_queued.push_back("wait 1500");
            m_lastActionOnePress = true;
        }
    }
    sendQueued();
}

bool RunPlay::compareNext()
{
    platform::ScreenOffer offer = m_run->offer();
    // A page the way leads to is not opened by a press of the explorer's own.
    m_lastActionOnePress = false;
    if (std::optional<std::string> line = comparisonLine(*m_comparing, offer, m_run->settled(), m_queued)) {
        if (line->rfind("click ", 0) == 0)
            m_record.used.insert(offer.form + "\t" + m_comparing->way.clicks[m_comparing->click - 1].control);
        if (line->rfind("shot ", 0) == 0 && m_comparing->stage == Comparison::Stage::SecondShot) {
            // The page was opened again by the way back, on the state compared.
            m_comparing.reset();
            m_page = offer.form;
            m_onlyStepsSince = true;
        }
        send(*line);
        return true;
    }
    m_comparing.reset();
    return false;
}

void RunPlay::act()
{
    platform::ScreenOffer offer = m_run->offer();
    noteOffer(offer);
    observe(offer);
    for (const std::string& title : entryTitlesShown(offer))
        if (!m_titles.count(title))
            m_record.titles.insert(title);
    if (startComparison(offer) || typeFigure(offer) || answerByKey(offer) || openTypedRowAgain(offer)
        || searchWords(offer) || playQuiz(offer))
        return;
    takeAction(offer);
}

void RunPlay::sendOwnAction(
    const platform::ScreenOffer& offer, std::vector<std::string> lines, const std::vector<std::string>& pressed)
{
    for (const std::string& name : pressed)
        m_record.used.insert(offer.form + "\t" + name);
    m_onlyStepsSince = m_stepped = m_lastActionOnePress = false;
    m_delayed.clear();
    ++m_actions;
    m_actionAt = m_run->script().size();
    m_queued.assign(lines.begin() + 1, lines.end());
    send(lines.front());
}

bool RunPlay::searchWords(const platform::ScreenOffer& offer)
{
    if (!isWordSearch(offer)) {
        m_searched = false;
        return false;
    }
    if (!m_run->settled() || !m_queued.empty())
        return false;
    std::vector<std::string> lines;
    std::vector<std::string> pressed(1);
    if (m_searched) {
        m_searched = false;
        lines = resultLines(offer, m_chooser, pressed.front());
    } else if ((!m_titles.empty() || !m_record.titles.empty()) && m_chooser.chance(m_options.searchPercent)) {
        // An entry seen by the runs before or by this one, in the order of their titles.
        size_t count = m_titles.size() + m_record.titles.size();
        size_t which = size_t(m_chooser.number(0, int(count) - 1));
        const std::set<std::string>& from = which < m_titles.size() ? m_titles : m_record.titles;
        const std::string& title
            = *std::next(from.begin(), long(which < m_titles.size() ? which : which - m_titles.size()));
        const std::map<std::string, std::string>& texts = entryPageTexts(m_options.place.disk);
        auto text = texts.find(foldedTitle(title));
        lines = searchLines(offer, searchQuery(title, text == texts.end() ? std::string() : text->second, m_chooser));
        pressed.front() = "What2Find";
        m_searched = !lines.empty();
        m_record.searches += m_searched;
    }
    if (lines.empty())
        return false;
    sendOwnAction(offer, std::move(lines), pressed);
    return true;
}

bool RunPlay::playQuiz(const platform::ScreenOffer& offer)
{
    // Now and then the explorer's own choice instead, as a player tries what else the screen has.
    if (!m_quiz || !m_run->settled() || !m_queued.empty() || !m_chooser.chance(90))
        return false;
    std::vector<std::string> pressed;
    std::vector<std::string> lines = m_quiz->next(offer, m_codes, pressed);
    if (lines.empty())
        return false;
    sendOwnAction(offer, std::move(lines), pressed);
    return true;
}

bool RunPlay::startComparison(const platform::ScreenOffer& offer)
{
    // A page opened, or stepped, to a state its way back keeps: reached again and compared.
    std::optional<WayBack> back = m_stepped && offer.form == m_page ? wayBackTo(offer, m_step) : std::nullopt;
    // A way that opens the page afresh reaches only a state its opening and steps made.
    bool comparable = back && (!back->reopens || (m_pageOpened && m_onlyStepsSince));
    m_stepped = false;
    // One pair a form in a run: the runs' time goes to more forms and more exploring. An
    // opening is compared at a third of a step's share, so that the pair is not spent on the
    // page as it opens before the states its steps reach (a day stepped to, the next medium).
    int comparePercent = m_step.empty() ? m_options.comparePercent / 3 : m_options.comparePercent;
    if (!comparable || m_pairs >= m_options.pairsPerRun || m_comparedForms.count(offer.form)
        || !m_chooser.chance(comparePercent))
        return false;
    m_comparedForms.insert(offer.form);
    m_comparing = Comparison { ++m_pairs, offer.form, *back, restingPoint(offer) };
    m_queued.push_back(settleLine);
    send(moveTo(m_comparing->rest));
    return true;
}

bool RunPlay::typeFigure(const platform::ScreenOffer& offer)
{
    // A new search with one figure field, its criterion a figure a cell shows.
    if (!m_figuresRun || m_figureStage >= FigureStage::Done || !m_run->settled() || !m_queued.empty())
        return false;
    std::optional<std::string> line = figureLine(offer);
    if (!line)
        return false;
    m_onlyStepsSince = m_stepped = m_lastActionOnePress = false;
    m_delayed.clear();
    ++m_actions;
    m_actionAt = m_run->script().size();
    send(*line);
    return true;
}

bool RunPlay::answerByKey(const platform::ScreenOffer& offer)
{
    // A dialog answered by its key (or the window closed), the other way kept for the check.
    if (!m_answersTwoWays || m_answered || !m_run->settled() || !m_queued.empty() || !m_chooser.chance(50))
        return false;
    std::vector<AnswerKey> keys = answerKeys(offer);
    if (keys.empty())
        return false;
    // The pointer first rests on the button both ways: the click moves it there, and what it
    // points at shows.
    const AnswerKey& key = keys[size_t(m_chooser.number(0, int(keys.size()) - 1))];
    m_answered = AnsweredTwoWays { m_run->script().size() + 1, key.other, key.listsOther };
    m_onlyStepsSince = m_stepped = m_lastActionOnePress = false;
    m_delayed.clear();
    ++m_actions;
    m_actionAt = m_run->script().size();
    m_queued = { key.line };
    m_answerKey = key.line;
    send("move" + key.other.substr(key.other.find(' ')));
    return true;
}

bool RunPlay::openTypedRowAgain(const platform::ScreenOffer& offer)
{
    // The row a run with a second copy typed in, opened again once its page was left and come
    // back to (each copy then reads what both saved: a text of its own, the other's, or both
    // joined), and left by Tab: the row must keep what it shows.
    if (!m_typedRow)
        return false;
    if (offer.form != m_typedRow->form) {
        m_typedRow->left = true;
        return false;
    }
    if (!m_typedRow->left || !m_run->settled() || !m_queued.empty() || !m_chooser.chance(50))
        return false;
    std::string press = m_typedRow->press;
    m_typedRow.reset();
    m_onlyStepsSince = m_stepped = m_lastActionOnePress = false;
    m_delayed.clear();
    ++m_actions;
    m_actionAt = m_run->script().size();
    m_queued = { "key Tab", "wait 300" };
    send(press);
    return true;
}

void RunPlay::takeAction(const platform::ScreenOffer& offer)
{
    std::vector<std::string> aimed;
    if (!m_delayed.empty() && offer.form == m_delayedOn && m_run->settled()) {
        m_queued = m_delayed;
        aimed = m_delayedAimed;
    } else {
        m_queued = m_chooser.next(offer, m_record.used, aimed);
    }
    m_delayed.clear();
    // An arrow pressed twice is two steps on the page; a link pressed twice, a press on the
    // page it opened.
    bool link = !aimed.empty() && aimed.front().find("\tjump:") != std::string::npos;
    bool stepAction = offer.form == m_page && onePress(m_queued, !link) && onlySteps(aimed);
    // A step, and a share of the other clicks, wait for the screen to settle first, so that
    // the press reaches the screen seen and the state it reaches is known (a press during a
    // transition reaches what comes next; other presses are still sent then, as a hurried
    // reader's are).
    if (!m_run->settled() && (stepAction || (onePress(m_queued, false) && m_chooser.chance(30)))) {
        m_delayed = m_queued;
        m_delayedAimed = aimed;
        m_delayedOn = offer.form;
        m_queued.clear();
        send(settleLine);
        return;
    }
    for (const std::string& key : aimed)
        m_record.used.insert(key);
    // An action on a dialog or a menu over the page may change the page too.
    m_blind = m_blind || !m_run->settled();
    m_lastActionOnePress = m_run->settled() && onePress(m_queued, false);
    m_stepped = m_run->settled() && stepAction;
    m_onlyStepsSince = m_onlyStepsSince && m_stepped;
    if (m_stepped)
        m_step = aimed.front().substr(aimed.front().find('\t') + 1);
    ++m_actions;
    m_actionAt = m_run->script().size();
    if (m_second)
        for (size_t i = 1; i < m_queued.size(); ++i)
            if (m_queued[i].rfind("text ", 0) == 0
                && (m_queued[i - 1].rfind("click ", 0) == 0 || m_queued[i - 1].rfind("dblclick ", 0) == 0))
                m_typedRow = TypedRow { offer.form, m_queued[i - 1] };
    sendQueued();
}

void RunPlay::noteOffer(const platform::ScreenOffer& offer)
{
    if (offer.form.empty() || m_reached.count(offer.form))
        return;
    for (const Reached& reached : m_record.reached)
        if (reached.form == offer.form)
            return;
    std::optional<ScriptCase> wayThere;
    if (m_run->script().size() <= maxWayLines) {
        wayThere.emplace();
        wayThere->words = m_record.script.words;
        wayThere->intro = m_record.script.intro;
        wayThere->lines = m_run->script();
    }
    m_record.reached.push_back({ offer.form, std::move(wayThere), m_actionAt });
}

void RunPlay::observe(const platform::ScreenOffer& offer)
{
    if (!isPage(offer))
        return;
    if (offer.form != m_page) {
        m_pageOpened = !m_page.empty();
        m_onlyStepsSince = m_lastActionOnePress && !m_blind;
        m_stepped = m_onlyStepsSince;
        m_step.clear();
        m_page = offer.form;
    }
    // Seen settled, the page is the one the presses reach.
    if (m_run->settled())
        m_blind = false;
}

std::optional<std::string> RunPlay::figureLine(const platform::ScreenOffer& offer)
{
    FigureCheck& check = m_figureCheck ? *m_figureCheck : m_figureCheck.emplace();
    switch (m_figureStage) {
    case FigureStage::Home: {
        if (offer.form != "BDadosHForm" || offer.dialog)
            return std::nullopt;
        check.database = m_chooser.chance(70) ? "Pa\xEDses" : "Estados";
        const platform::ScreenOffer::Area* button = areaNamed(offer, "Button", check.database);
        if (!button)
            return std::nullopt;
        m_figureStage = FigureStage::List;
        m_queued = { settleLine };
        return "click " + centre(*button);
    }
    case FigureStage::List: {
        const platform::ScreenOffer::Area* button = areaNamed(offer, "Button", "Nova Pesquisa");
        m_figureStage = button && offer.form == "BDHFDialog" ? FigureStage::Dialog : FigureStage::Done;
        if (m_figureStage == FigureStage::Done)
            return std::nullopt;
        m_queued = { settleLine };
        return "click " + centre(*button);
    }
    case FigureStage::Dialog: {
        m_figureStage = FigureStage::Done;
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
        const platform::ScreenOffer::Area& row = *rows[size_t(m_chooser.number(0, int(rows.size()) - 1))];
        check.field = row.name.substr(row.name.find_first_not_of(' ', std::string("FieldsListBox ").size()));
        check.from = m_run->script().size();
        m_figureStage = FigureStage::Added;
        m_queued = { settleLine };
        return "dblclick " + centre(row);
    }
    case FigureStage::Added: {
        m_figureStage = FigureStage::Done;
        const platform::ScreenOffer::Area* row = areaNamed(offer, "Row", "SelectedListBox " + check.field);
        if (offer.form != "BDMCDialog" || !row)
            return std::nullopt;
        m_figureStage = FigureStage::Editing;
        m_queued = { settleLine };
        // The criterion's cell: the third of the row's four, five sevenths across it.
        return "click " + std::to_string(row->left + row->width * 5 / 7) + " "
            + std::to_string(row->top + row->height / 2);
    }
    case FigureStage::Editing: {
        m_figureStage = FigureStage::Done;
        std::vector<std::string> figures = shownFigures(m_options.place, check.database, check.field);
        if (offer.form != "BDMCDialog" || !areaNamed(offer, "TextField", "Valor") || figures.empty())
            return std::nullopt;
        static const char* const operators[] = { "<", "<=", "=", ">=", ">" };
        std::string figure = figures[size_t(m_chooser.number(0, int(figures.size()) - 1))];
        int step = m_chooser.number(-1, 1);
        if (step != 0)
            figure = neighbourFigure(figure, step);
        check.criterion = std::string(operators[m_chooser.number(0, 4)]) + " " + figure;
        // The Enter that commits it is watched: the search is run at once.
        check.line = m_run->script().size() + 1;
        m_run->watchFigureLine(check.line);
        m_queued = { "key Enter", "wait 300" };
        if (m_second)
            m_figureStage = FigureStage::Saving;
        return textLine(platform::cp1252::toUtf8(check.criterion));
    }
    case FigureStage::Saving: {
        m_figureStage = FigureStage::Done;
        const platform::ScreenOffer::Area* button = areaNamed(offer, "Button", "Salvar");
        if (offer.form != "BDMCDialog" || !button)
            return std::nullopt;
        return "click " + centre(*button);
    }
    case FigureStage::Done:
        break;
    }
    return std::nullopt;
}

void RunPlay::checkAfter()
{
    m_record.script.lines = m_second ? m_bothLines : m_run->script();
    m_record.outcome = m_run->finish();
    if (m_second)
        endSecondCopy();
    checkAnswer();
    checkFigures();
    if (m_inTrouble && !m_record.script.signal && !faultOf(m_record.outcome).any())
        playInTrouble();
}

void RunPlay::endSecondCopy()
{
    int secondEnding = 0;
    while (true) {
        Request next = m_second->next();
        if (next.kind == Request::Kind::Ended || next.kind == Request::Kind::Hung)
            break;
        if (next.kind == Request::Kind::Answer)
            m_second->send("answer " + std::to_string(m_secondAnswers.answer(next)));
        else if (secondEnding < endingLines)
            m_second->send(endingLine(secondEnding++));
        else
            break;
    }
    m_second->finish();
    // Judged as its replays are: together, and each copy alone.
    if (!faultOf(m_record.outcome).any())
        m_record.checkFault = judge(m_options.place, m_record.script);
    m_record.checked = m_record.script;
}

void RunPlay::checkAnswer()
{
    // The check, where the key was sent after the pointer's rest (no box came between).
    const ScriptCase& script = m_record.script;
    const std::vector<std::string>& sent = m_run->script();
    if (!m_answered || m_answered->line >= sent.size() || sent[m_answered->line] != m_answerKey || script.signal
        || faultOf(m_record.outcome).any())
        return;
    // The run up to the answer, then what it left: played by the key and by the click.
    ScriptCase check;
    check.words = script.words;
    check.intro = script.intro;
    check.lines.assign(sent.begin(), sent.begin() + long(m_answered->line + 1));
    for (const std::string& line : linesAfterAnswer())
        check.lines.push_back(line);
    check.answered = m_answered;
    m_record.checkFault = judge(m_options.place, check);
    m_record.checked = check;
}

void RunPlay::checkFigures()
{
    // The figure criterion typed: judged on the run's own outcome, and its script keeps the
    // check for the replays.
    if (!m_figureCheck || m_figureStage != FigureStage::Done || m_figureCheck->line == 0 || m_second || m_record.checked
        || faultOf(m_record.outcome).any() || !m_record.outcome.figureFoundNothing)
        return;
    // Replayed to the end: a signal sent after the criterion has nothing to do with it.
    ScriptCase check = m_record.script;
    check.signal.reset();
    check.inputEnds = false;
    check.figures = m_figureCheck;
    m_record.checkFault = figureFault(m_options.place, m_record.outcome, *m_figureCheck);
    m_record.checked = check;
}

void RunPlay::playInTrouble()
{
    m_record.outcome.userFileDumps = m_run->userFileDumps();
    // The files the run wrote after they existed (a hold needs a file to hold), with the lines
    // that wrote them; and the largest of every file's sizes.
    std::vector<std::pair<std::string, std::vector<size_t>>> rewritten;
    int64_t largest = 0;
    for (const auto& [file, writes] : m_run->userFileWrites()) {
        std::error_code error;
        auto size = std::filesystem::file_size(std::filesystem::path(m_run->userFolder()) / file, error);
        if (!error)
            largest = std::max(largest, int64_t(size));
        if (file != "PREFS.DAT" && writes.size() > 1)
            rewritten.push_back({ file, writes });
    }
    if (largest == 0)
        return;
    ScriptCase troubled = m_record.script;
    size_t lines = troubled.lines.size();
    if (!rewritten.empty() && m_chooser.chance(60)) {
        // Held from a line that saved it again (so that the save is refused), and freed at a
        // later line or kept to the end.
        const auto& [file, writes] = rewritten[size_t(m_chooser.number(0, int(rewritten.size()) - 1))];
        troubled.trouble.heldFile = file;
        troubled.trouble.holdFrom = writes[size_t(m_chooser.number(1, int(writes.size()) - 1))];
        if (m_chooser.chance(70))
            troubled.trouble.holdUntil = size_t(m_chooser.number(int(troubled.trouble.holdFrom) + 1, int(lines)));
    } else {
        // A limit below the largest file, so that its last save at least cannot be written
        // whole.
        troubled.trouble.sizeLimit = std::max<int64_t>(1, largest * m_chooser.number(20, 95) / 100);
    }
    m_record.troubledFault
        = keptFault(m_record.outcome, replayAndQuit(m_options.place, troubled, true), troubled.trouble);
    m_record.troubled = troubled;
}

} // namespace explore
