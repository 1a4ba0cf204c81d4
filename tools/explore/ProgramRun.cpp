#include "tools/explore/ProgramRun.h"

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
        if (!offer.readFeedLine(line))
            return offer;
    }
}

void ProgramRun::send(const std::string& line)
{
    m_script.push_back(line);
    if (m_child)
        m_child->writeLine(line);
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
    return outcome;
}

} // namespace explore
