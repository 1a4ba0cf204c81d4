#include "tools/explore/ProgramRun.h"

#include "tools/explore/Oracle.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace explore {

namespace {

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
    // agenda, saved games, saved searches and registration) that `qelc dump` does not read.
    std::vector<std::string> unreadableUserFiles(const std::string& qelc, const std::filesystem::path& folder)
    {
        std::vector<std::string> unreadable;
        std::error_code error;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.is_regular_file(error)
                && (endsWithNoCase(entry.path().filename().string(), ".DTT") || endsWithNoCase(entry.path().filename().string(), ".DAT")))
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        // Why: a dump of a user file takes a moment; this only guards against a compiler that
        // stops answering.
        constexpr int dumpGuardMs = 30000;
        for (const auto& file : files) {
            std::string why;
            auto dump = platform::ChildProcess::start(
                { qelc, "dump", file.string() }, {}, folder.string(), (folder.parent_path() / "dump-errors.txt").string(), why);
            if (!dump || dump->finish(dumpGuardMs) != 0)
                unreadable.push_back(file.filename().string());
        }
        return unreadable;
    }

} // namespace

ProgramRun::ProgramRun(const ProgramPlace& place, const std::vector<std::string>& words, bool intro)
    : m_place(place)
    , m_folder("velarim-explore")
{
    std::filesystem::path user = m_folder / "user";
    std::filesystem::create_directories(user);
    std::error_code ignored;
    if (!place.savedGames.empty())
        std::filesystem::copy_file(place.savedGames, user / "Jogo.DTT", ignored);
    if (intro && !place.introPreferences.empty())
        std::filesystem::copy_file(place.introPreferences, user / "PREFS.DAT", ignored);
    std::vector<std::string> argv { place.program, "--headless", "--disk", place.disk, "--script", "-" };
    argv.insert(argv.end(), words.begin(), words.end());
    // Started in the run's own folder: whatever it writes where it was started stays the run's.
    m_child = platform::ChildProcess::start(argv, { { "VELARIM_USER_DIR", (m_folder / "user").string() } },
        m_folder.string(), (m_folder / "stderr.txt").string(), m_startError);
}

Request ProgramRun::next()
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
        if (line.rfind("@ready ", 0) == 0) {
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

void ProgramRun::send(const std::string& line)
{
    if (auto clock = clockOfDateLine(line)) {
        m_clockSet = clock;
        m_clockSetAt = m_now;
    }
    // Why 1000 ms: longer than a screen's way out and in (fades of a few hundred milliseconds).
    // The program takes lines while a transition runs, as it takes a person's presses, and a
    // press sent then reaches the screen that comes after the one offered (the way back's
    // agenda, on the day it keeps): only a press on a screen settled since the last action is
    // known to reach the menu it was aimed at.
    constexpr uint32_t settleMs = 1000;
    if (line.rfind("wait ", 0) != 0) {
        bool settled = m_now - m_lastActionAt >= settleMs;
        m_agendaOpening = m_offer && settled && opensAgendaToday(*m_offer, line);
        m_lastActionAt = m_now;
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
    outcome.terminated = m_terminated;
    outcome.endedAfterSignal = m_endedAfterSignal;
    if (m_terminated && !m_place.qelc.empty())
        outcome.unreadableUserFiles = unreadableUserFiles(m_place.qelc, m_folder / "user");
    outcome.agendaDate = m_agendaDate;
    outcome.agendaView = m_agendaDate.empty() ? std::string() : m_agendaView;
    return outcome;
}

} // namespace explore
