#include "tools/explore/ProgramRun.h"

#include "tools/explore/FigureCriteria.h"
#include "tools/explore/Oracle.h"
#include "tools/explore/SameScreen.h"

#include "platform/gfx/Png.h"
#include "platform/window/Messages.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace explore {

namespace {

    // Why 1000 ms: longer than a screen's way out and in (fades of a few hundred milliseconds).
    // The program takes lines while a transition runs, as it takes a person's presses, and a
    // press sent then reaches the screen that comes after the one offered (the way back's
    // agenda, on the day it keeps): only a press on a screen settled since the last action is
    // known to reach the menu it was aimed at, and only such a screen is the state an action
    // reached.
    constexpr uint32_t settleMs = 1000;

    std::vector<std::string> tabFields(const std::string& text)
    {
        std::vector<std::string> fields;
        size_t start = 0;
        while (true) {
            size_t tab = text.find('\t', start);
            fields.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos)
                return fields;
            start = tab + 1;
        }
    }

    bool endsWithNoCase(std::string name, const std::string& end)
    {
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
        return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
    }

    // The user files of the folder (its .DTT and .DAT files: the preferences, marks, tours,
    // agenda, saved games, saved searches and registration), each with its dump by `qelc dump`,
    // or nothing when qelc does not read it.
    std::map<std::string, std::optional<std::string>> dumpedUserFiles(const std::string& qelc, const std::filesystem::path& folder)
    {
        std::map<std::string, std::optional<std::string>> dumps;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            std::string name = entry.path().filename().string();
            if (!entry.is_regular_file(error) || !(endsWithNoCase(name, ".DTT") || endsWithNoCase(name, ".DAT")))
                continue;
            // Why: a dump of a user file takes a moment; this only guards against a compiler that
            // stops answering.
            constexpr int dumpGuardMs = 30000;
            std::string why;
            auto dump = platform::ChildProcess::start(
                { qelc, "dump", entry.path().string() }, {}, folder.string(), (folder.parent_path() / "dump-errors.txt").string(), why);
            std::string text;
            if (dump) {
                dump->closeInput();
                std::string line;
                while (dump->readLine(line, dumpGuardMs) == platform::ChildProcess::Read::Line)
                    text += line + "\n";
            }
            if (dump && dump->finish(dumpGuardMs) == 0)
                dumps[name] = text;
            else
                dumps[name] = std::nullopt;
        }
        return dumps;
    }

} // namespace

ProgramRun::ProgramRun(const ProgramPlace& place, const std::vector<std::string>& words, bool intro, const RunConditions& conditions)
    : m_place(place)
    , m_folder("velarim-explore")
    , m_conditions(conditions)
{
    m_user = conditions.userFolder.empty() ? (m_folder / "user").string() : conditions.userFolder;
    std::filesystem::path user = m_user;
    std::filesystem::create_directories(user);
    std::error_code ignored;
    if (!place.savedGames.empty())
        std::filesystem::copy_file(place.savedGames, user / "Jogo.DTT", ignored);
    if (intro && !place.introPreferences.empty())
        std::filesystem::copy_file(place.introPreferences, user / "PREFS.DAT", ignored);
    std::vector<std::string> argv { place.program, "--headless", "--disk", place.disk, "--script", "-" };
    if (conditions.screens) {
        std::filesystem::create_directories(m_folder / "screens");
        argv.insert(argv.end(), { "--screens", (m_folder / "screens").string() });
    }
    argv.insert(argv.end(), words.begin(), words.end());
    // Started in the run's own folder: whatever it writes where it was started stays the run's.
    m_child = platform::ChildProcess::start(argv, { { "VELARIM_USER_DIR", userFolder() } }, m_folder.string(),
        (m_folder / "stderr.txt").string(), m_startError, conditions.fileSizeLimit);
}

bool ProgramRun::settled() const
{
    return m_now - m_lastActionAt >= settleMs;
}

std::string ProgramRun::userFolder() const
{
    return m_user;
}

std::map<std::string, std::string> ProgramRun::userFileDumps() const
{
    std::map<std::string, std::string> dumps;
    if (m_place.qelc.empty())
        return dumps;
    for (const auto& [file, dump] : dumpedUserFiles(m_place.qelc, std::filesystem::path(m_user)))
        if (dump)
            dumps[file] = *dump;
    return dumps;
}

std::string ProgramRun::withoutRunFolder(std::string text) const
{
    // The folder's name is the run's own: a box that names it is the same box in every run.
    const std::string folder = m_folder.path().string();
    const std::string shown = "RUN";
    for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at + shown.size()))
        text.replace(at, folder.size(), shown);
    return text;
}

Request ProgramRun::next()
{
    if (m_awaited) {
        Request request = *m_awaited;
        m_awaited.reset();
        return request;
    }
    return readRequest();
}

const Request& ProgramRun::awaitNext()
{
    if (!m_awaited)
        m_awaited = readRequest();
    return *m_awaited;
}

Request ProgramRun::readRequest()
{
    Request request;
    if (!m_child || m_hung)
        return request;
    std::string line;
    while (true) {
        auto read = m_child->readLine(line, m_place.replyTimeoutMs);
        if (read == platform::ChildProcess::Read::TimedOut) {
            m_hung = true;
            request.kind = Request::Kind::Hung;
            return request;
        }
        if (read == platform::ChildProcess::Read::End)
            return request;
        if (line.rfind("@ready ", 0) == 0 || line.rfind("@box ", 0) == 0) {
            if (m_pairDue)
                comparePair();
            noteWrites();
        }
        if (line.rfind("@ready ", 0) == 0) {
            if (m_figureAwaited)
                m_figureFoundNothing = false;
            m_figureAwaited = false;
            request.kind = Request::Kind::Action;
            request.now = uint32_t(std::stoul(line.substr(7)));
            m_now = request.now;
            if (m_clockSet)
                watchAgenda(offer(), request.now);
            return request;
        }
        if (line.rfind("@box ", 0) == 0) {
            request.kind = Request::Kind::Answer;
            size_t space = line.find(' ', 5);
            request.boxType = uint32_t(std::stoul(line.substr(5, space - 5)));
            std::vector<std::string> fields = tabFields(line.substr(space + 1));
            request.boxCaption = platform::fromFeedField(fields[0]);
            request.boxText = fields.size() > 1 ? platform::fromFeedField(fields[1]) : std::string();
            m_boxTexts.push_back(request.boxText);
            if (m_figureAwaited && saysNothingFound(request.boxText))
                m_figureFoundNothing = true;
            m_figureAwaited = false;
            if (m_badBox.empty())
                m_badBox = boxTextTrouble(withoutRunFolder(request.boxText), request.boxType);
            return request;
        }
        // Anything else the program writes on its standard output is not ours.
    }
}

platform::ScreenOffer ProgramRun::offer()
{
    if (m_offer)
        return *m_offer;
    platform::ScreenOffer offer;
    if (!m_child || m_hung || !m_child->writeLine("controls"))
        return offer;
    std::string line;
    while (true) {
        auto read = m_child->readLine(line, m_place.replyTimeoutMs);
        if (read != platform::ChildProcess::Read::Line) {
            m_hung = read == platform::ChildProcess::Read::TimedOut;
            return offer;
        }
        if (!offer.readFeedLine(line)) {
            m_offer = offer;
            return offer;
        }
    }
}

void ProgramRun::watchAgenda(const platform::ScreenOffer& offer, uint32_t now)
{
    if (!m_agendaOpening)
        return;
    if (isAgendaView(offer.form)) {
        // Not drawn yet: the next look tells, when only waits come before it.
        if (!agendaShowsItsMonth(offer))
            return;
        m_agendaOpening = false;
        std::optional<CalendarClock> today = clockDayAfter(*m_clockSet, int64_t(now) - int64_t(m_clockSetAt));
        if (today && m_agendaDate.empty()) {
            m_agendaDate = agendaDateMismatch(offer, *today);
            m_agendaView = offer.form;
        }
    } else if (offer.form != "MainForm" && offer.form.rfind("PopUpMenu", 0) != 0) {
        // The press led elsewhere (a box, another screen): the agenda it opens later is not known
        // to open on the clock's day.
        m_agendaOpening = false;
    }
}

void ProgramRun::noteWrites()
{
    // The files there before the first line (the saved games a run starts with) are no writes.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(m_user), error)) {
        std::string name = entry.path().filename().string();
        if (!entry.is_regular_file(error) || !(endsWithNoCase(name, ".DTT") || endsWithNoCase(name, ".DAT")))
            continue;
        std::pair<uintmax_t, int64_t> stamp { entry.file_size(error), entry.last_write_time(error).time_since_epoch().count() };
        auto& seen = m_fileStamps[name];
        if (seen != stamp) {
            seen = stamp;
            if (!m_script.empty())
                m_writes[name].push_back(m_script.size() - 1);
        }
    }
}

void ProgramRun::comparePair()
{
    int pair = *m_pairDue;
    m_pairDue.reset();
    if (!m_screenDifference.empty() || !m_firstShots.count(pair) || !m_secondShots.count(pair))
        return;
    std::filesystem::path screens = m_folder / "screens";
    auto first = platform::gfx::readPng((screens / (sameScreenShot(pair, false) + ".png")).string());
    auto second = platform::gfx::readPng((screens / (sameScreenShot(pair, true) + ".png")).string());
    if (!first || !second)
        return;
    m_formsCompared.push_back(m_secondShots[pair].form);
    ScreenDifference difference = screenDifference(*first, m_firstShots[pair], *second, m_secondShots[pair]);
    m_screenDifference = difference.what;
    m_screenSeen = difference.seen;
}

void ProgramRun::send(const std::string& line)
{
    if (auto clock = clockOfDateLine(line)) {
        m_clockSet = clock;
        m_clockSetAt = m_now;
    }
    // A shot of a pair keeps the screen's offer: what the second is compared on. A pair is
    // compared only when both show a settled screen: a picture taken during a transition shows
    // part of the screen before.
    if (line.rfind("shot ", 0) == 0 && m_conditions.screens) {
        if (auto shot = shotOfPair(line.substr(5))) {
            std::map<int, platform::ScreenOffer>& shots = shot->second ? m_secondShots : m_firstShots;
            if (settled())
                shots[shot->pair] = offer();
            else
                shots.erase(shot->pair);
            if (shot->second)
                m_pairDue = shot->pair;
        }
    }
    if (line == std::string("shot ") + answerShotName && m_conditions.screens) {
        if (settled())
            m_answerOffer = offer();
        else
            m_answerOffer.reset();
    }
    // A shot shows the screen and changes nothing on it.
    if (line.rfind("wait ", 0) != 0 && line.rfind("shot ", 0) != 0) {
        m_agendaOpening = m_offer && settled() && opensAgendaToday(*m_offer, line);
        m_lastActionAt = m_now;
    }
    // Only the Enter that commits the criterion (a box before it may have taken its place).
    if (m_figureLine && *m_figureLine == m_script.size() && line == "key Enter") {
        m_figureOffer = offer();
        m_figureAwaited = true;
    }
    m_offer.reset();
    m_script.push_back(line);
    if (m_child)
        m_child->writeLine(line);
}

void ProgramRun::terminateAtStart()
{
    // A program that never sets its handlers within the reply guard is signalled all the same:
    // the oracle then sees how it ended.
    if (m_child)
        m_child->waitUntilCatchingTerminate(m_place.replyTimeoutMs);
    terminate();
}

void ProgramRun::terminate()
{
    if (!m_child || m_terminated)
        return;
    m_terminated = true;
    m_child->terminate();
    m_endedAfterSignal = m_child->waitForEnd(m_place.signalGraceMs);
}

RunOutcome ProgramRun::finish()
{
    RunOutcome outcome;
    if (!m_child) {
        outcome.status = -1;
        outcome.errors = m_startError;
        return outcome;
    }
    // After its input ends a run closes its window and quits; the guard covers one that does not.
    outcome.status = m_child->finish(m_place.replyTimeoutMs);
    outcome.hung = m_hung || m_child->killed();
    std::ifstream errors(m_folder / "stderr.txt");
    std::ostringstream text;
    text << errors.rdbuf();
    outcome.errors = text.str();
    outcome.errorsCut = m_conditions.fileSizeLimit > 0 && int64_t(outcome.errors.size()) >= m_conditions.fileSizeLimit;
    outcome.terminated = m_terminated;
    outcome.endedAfterSignal = m_endedAfterSignal;
    if (m_pairDue)
        comparePair();
    if (m_terminated && !m_place.qelc.empty())
        for (const auto& [file, dump] : dumpedUserFiles(m_place.qelc, std::filesystem::path(m_user)))
            if (!dump)
                outcome.unreadableUserFiles.push_back(file);
    // Every box the run showed was told to the explorer, a notice too, but for those shown once
    // it no longer read (after a signal, or the input's end): the screens' folder lists them all.
    outcome.boxTexts = m_boxTexts;
    if (m_conditions.screens) {
        outcome.boxTexts.clear();
        std::ifstream boxes(m_folder / "screens" / "boxes.txt");
        for (std::string line; std::getline(boxes, line);) {
            outcome.boxTexts.push_back(platform::fromFeedField(line));
            if (m_badBox.empty())
                m_badBox = boxTextTrouble(withoutRunFolder(outcome.boxTexts.back()), platform::MB_OK);
        }
    }
    if (m_answerOffer) {
        outcome.answerShot = platform::gfx::readPng((m_folder / "screens" / (std::string(answerShotName) + ".png")).string());
        outcome.answerOffer = *m_answerOffer;
    }
    outcome.figureOffer = m_figureOffer;
    outcome.figureFoundNothing = m_figureFoundNothing;
    outcome.badBox = m_badBox;
    outcome.screenDifference = m_screenDifference;
    outcome.screenSeen = m_screenSeen;
    outcome.formsCompared = m_formsCompared;
    outcome.agendaDate = m_agendaDate;
    outcome.agendaView = m_agendaDate.empty() ? std::string() : m_agendaView;
    return outcome;
}

} // namespace explore
