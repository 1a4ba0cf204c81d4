#include "tools/explore/Oracle.h"

#include <sstream>
#include <vector>

namespace explore {

namespace {

    std::vector<std::string> linesOf(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                lines.push_back(line);
        return lines;
    }

    // The first line holding the word, cut to a length that stays the same between runs of one
    // fault (addresses and sizes come later on sanitizer lines).
    std::string lineWith(const std::vector<std::string>& lines, const std::string& word, size_t keep = 120)
    {
        for (const std::string& line : lines)
            if (line.find(word) != std::string::npos)
                return line.substr(0, keep);
        return {};
    }

    std::string withoutFolders(const std::string& line)
    {
        std::istringstream in(line);
        std::string out;
        for (std::string word; in >> word;) {
            size_t slash = word.rfind('/');
            out += (out.empty() ? "" : " ") + (slash == std::string::npos ? word : word.substr(slash + 1));
        }
        return out;
    }

} // namespace

Fault faultOf(const RunOutcome& outcome)
{
    std::vector<std::string> lines = linesOf(outcome.errors);
    if (outcome.hung)
        return { "hang", "no answer within the guard, or still running after its input ended" };
    // Sanitizer lines name files by the build's folders: only their base names are kept.
    if (std::string summary = lineWith(lines, "SUMMARY: ", 400); !summary.empty())
        return { "sanitizer", withoutFolders(summary) };
    if (std::string report = lineWith(lines, "runtime error: ", 400); !report.empty())
        return { "sanitizer", withoutFolders(report) };
    if (std::string report = lineWith(lines, "terminate called"); !report.empty())
        return { "uncaught exception", report };
    if (std::string report = lineWith(lines, "est\xC3\xA1 danificado"); !report.empty())
        return { "damaged content file", report };
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("[Exiting abnormally...]") == std::string::npos)
            continue;
        // The error's message is the line before.
        return { "internal error", i > 0 ? lines[i - 1].substr(0, 160) : std::string("(no message)") };
    }
    if (outcome.status != 0)
        return { "exit status " + std::to_string(outcome.status), lines.empty() ? std::string() : lines.back().substr(0, 160) };
    return {};
}

} // namespace explore
