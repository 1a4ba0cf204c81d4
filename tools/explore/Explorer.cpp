/*
 * Drives the exploration. Runs are played in parallel batches, each from a seed that depends only
 * on the explorer's seed and the run's number. Their records are then merged, in batch order, into
 * the knowledge that later runs start from: forms reached, controls used, titles seen, quiz
 * answers and ways to forms. A fault is reported once per signature. Its script is replayed and,
 * when it brings the fault back, shrunk while the same signature returns; it is then printed and
 * written to the output folder. At the end, coverage against the screen universe is printed and
 * the number of distinct faults is returned.
 */
#include "tools/explore/Explorer.h"

#include "platform/sys/Cp1252.h"
#include "platform/sys/FileHold.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace explore {

namespace {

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

} // namespace

Explorer::Explorer(const ExploreOptions& options, const ScreenUniverse& universe)
    : m_options(options)
    , m_universe(universe)
{
}

// A form missing from the universe counts 0. A control's key is "form\tname", the same shape
// controlKey builds.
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
    // In 35 of 100 runs, and whenever no way is known yet, the run gets no way.
    if (m_ways.empty() || chooser.chance(35))
        return std::nullopt;
    // A form found from a way weighs as much as a few forms' worth of unused controls: a way
    // that found one (a list of pages, the quiz's resume) is likely to find more.
    constexpr int findWeight = 40;
    std::vector<int> weights;
    int total = 0;
    for (const Way& way : m_ways) {
        // The 1 keeps every way possible. For example, a way to a form with 3 unused controls and
        // 1 find weighs 1 + 3 + 40 = 44.
        weights.push_back(1 + int(unusedControls(way.form)) + findWeight * way.finds);
        total += weights.back();
    }
    // The roll is spent against the weights in order. With weights 44 and 6, a roll of 0 to 43
    // picks the first way and 44 to 49 picks the second.
    int roll = chooser.number(0, total - 1);
    for (size_t i = 0; i < m_ways.size(); ++i) {
        roll -= weights[i];
        if (roll < 0)
            return i;
    }
    return m_ways.size() - 1;
}

RunRecord Explorer::exploreOnce(uint64_t runSeed) const
{
    Chooser chooser(runSeed);
    std::optional<size_t> wayIndex = chooseWay(chooser);
    // exploreOnce is called from several threads at once and only reads the members. merge changes
    // them only after the batch's threads have joined.
    RunPlay play(
        m_options, chooser, wayIndex ? &m_ways[*wayIndex] : nullptr, Learnt { m_reached, m_used, m_titles, m_quiz });
    RunRecord record = play.play();
    record.runSeed = runSeed;
    record.wayIndex = wayIndex;
    return record;
}

void Explorer::merge(const RunRecord& record)
{
    for (const Reached& reached : record.reached) {
        // Only a form new to the explorer counts. Its find is credited to the way the run started
        // from, and its route is kept as a new way when the run recorded one.
        if (!m_reached.insert(reached.form).second)
            continue;
        if (record.wayIndex)
            ++m_ways[*record.wayIndex].finds;
        if (reached.wayThere)
            m_ways.push_back({ reached.form, *reached.wayThere, reached.openedAt });
    }
    m_used.insert(record.used.begin(), record.used.end());
    m_titles.insert(record.titles.begin(), record.titles.end());
    for (const auto& [question, answer] : record.quizLearnt)
        m_quiz[question].learn(answer);
}

ScriptCase Explorer::shrink(const ScriptCase& failing, const Fault& fault)
{
    ScriptCase best = failing;
    int replays = 0;
    auto start = std::chrono::steady_clock::now();
    // The shrink stops at whichever limit comes first, the replay count or the seconds.
    auto canReplay = [&] { return replays < m_options.shrinkReplays && secondsSince(start) < m_options.shrinkSeconds; };
    auto stillFails = [&](const ScriptCase& candidate) {
        ++replays;
        // A candidate is kept only when replaying it gives exactly the fault's signature; a
        // different fault does not count.
        return judge(m_options.place, candidate).signature() == fault.signature();
    };
    // Chunks first, halved down to single lines: each chunk left out while the fault stays.
    for (size_t chunk = best.lines.size() / 2; chunk >= 1 && canReplay(); chunk /= 2) {
        for (size_t at = 0; at < best.lines.size() && canReplay();) {
            // A chunk that would split a pair, the answer or the figures is stepped over without a
            // replay.
            if (best.cutsAPair(at, chunk) || best.cutsTheAnswer(at, chunk) || best.cutsTheFigures(at, chunk)) {
                at += chunk;
                continue;
            }
            ScriptCase candidate = best.without(at, chunk);
            // When the cut is kept, `at` stays put, because the lines after the chunk have moved
            // into its place.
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
    // A signature already found only adds to its count; it is not replayed again.
    for (Found& found : m_found)
        if (found.fault.signature() == fault.signature()) {
            ++found.occurrences;
            return;
        }
    // A fault that its own script does not bring back is reported as it was met.
    Found found { fault, script, runSeed };
    // The shrink runs only after one replay of the whole script has given the same signature.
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
        // The .script file holds the shrunk script and the .run file holds the script as the run
        // met the fault.
        std::ofstream(name + ".script") << "# " << found.fault.signature() << "\n"
                                        << (found.fault.seen.empty() ? std::string() : "# seen: " + found.fault.seen + "\n")
                                        << found.script.text();
        // The run as it met the fault, before the shrink: what led to it, where the shrink found
        // a shorter way to the same fault.
        std::ofstream(name + ".run") << "# " << fault.signature() << "\n" << script.text();
    }
    // The flush makes each fault appear at once when the output goes to a pipe or a file.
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
    int searches = 0;
    // When runs is 0, only the time limit ends the loop.
    while ((m_options.runs == 0 || runs < m_options.runs) && secondsSince(start) < m_options.seconds) {
        // Each batch has jobs runs, at least 1, and never more than are left. With runs 10 and
        // jobs 4, the batches are 4, 4 and 2.
        int batch = std::max(1, m_options.jobs);
        if (m_options.runs > 0)
            batch = std::min(batch, m_options.runs - runs);
        std::vector<RunRecord> records(static_cast<size_t>(batch));
        {
            // The jthreads join when this block ends, so every record is complete before it is
            // merged.
            std::vector<std::jthread> players;
            for (int i = 0; i < batch; ++i)
                players.emplace_back([this, &records, i, seed = mixed(m_options.seed + uint64_t(runs + i))] {
                    records[size_t(i)] = exploreOnce(seed);
                });
        }
        // Records merge in batch order, so the knowledge gained from one batch shapes only the
        // batches after it.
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
            // One run can report up to three faults: its own, the one from the replay in trouble,
            // and the one from the checked script.
            if (fault.any())
                report(record.script, record.runSeed, fault, runs);
            if (record.troubled && record.troubledFault.any())
                report(*record.troubled, record.runSeed, record.troubledFault, runs);
            if (record.checked && record.checkFault.any())
                report(*record.checked, record.runSeed, record.checkFault, runs);
            answeredTwice += record.checked && record.checked->answered;
            twoCopyRuns += record.checked && record.checked->twoCopies();
            figureCriteria += record.checked && record.checked->figures;
            searches += record.searches;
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
    size_t answersKnown = 0;
    for (const auto& [question, answer] : m_quiz)
        answersKnown += answer.right != 0 || answer.wrong.size() == 2;
    std::printf("explore: %d word searches typed from %zu entries seen, the right answer known of %zu of the quiz's "
                "questions and levels\n",
        searches, m_titles.size(), answersKnown);
    std::printf("explore: %d runs, %zu of %zu forms reached, %zu of %zu controls used, %zu faults\n", runs, formsReached,
        m_universe.forms.size(), controlsUsed, m_universe.controlCount(), m_found.size());
    std::fflush(stdout);
    // The return value is the number of distinct faults, so 0 means none were found.
    return int(m_found.size());
}

} // namespace explore
