#include "tools/explore/KeptFiles.h"

#include "tools/explore/Oracle.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace explore {

std::string Trouble::said() const
{
    if (sizeLimit > 0)
        return "under a file-size limit";
    if (heldFile.empty())
        return "without trouble";
    return heldFile + (holdUntil ? " held a while by another program, then freed" : " held by another program to the end");
}

std::string Trouble::headerLines() const
{
    std::string out;
    if (!heldFile.empty())
        out += "# hold: " + heldFile + " from " + std::to_string(holdFrom)
            + (holdUntil ? " until " + std::to_string(*holdUntil) : std::string()) + "\n";
    if (sizeLimit > 0)
        out += "# file size limit: " + std::to_string(sizeLimit) + "\n";
    return out;
}

bool Trouble::readHeaderLine(const std::string& line)
{
    std::istringstream in(line);
    std::string hash, word;
    in >> hash >> word;
    if (hash != "#")
        return false;
    if (word == "hold:") {
        std::string file, from, until;
        size_t first = 0, last = 0;
        if (!(in >> file >> from >> first) || from != "from")
            return false;
        heldFile = file;
        holdFrom = first;
        holdUntil.reset();
        if (in >> until >> last && until == "until")
            holdUntil = last;
        return true;
    }
    std::string size, limit;
    int64_t bytes = 0;
    if (word == "file" && in >> size >> limit >> bytes && size == "size" && limit == "limit:" && bytes > 0) {
        sizeLimit = bytes;
        return true;
    }
    return false;
}

void Trouble::linesRemoved(size_t at, size_t count)
{
    auto moved = [&](size_t line) { return line >= at + count ? line - count : std::min(line, at); };
    holdFrom = moved(holdFrom);
    if (holdUntil)
        holdUntil = moved(*holdUntil);
}

std::map<std::string, int> dumpValues(const std::string& dump)
{
    std::map<std::string, int> values;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        // "item N" opens each item of the archive.
        if (line.rfind("item ", 0) == 0)
            continue;
        for (size_t i = 0; i < line.size();) {
            char c = line[i];
            if (c == '"') {
                size_t end = i + 1;
                while (end < line.size() && line[end] != '"')
                    end += line[end] == '\\' ? 2 : 1;
                ++values[line.substr(i, end + 1 - i)];
                i = end + 1;
            } else if (std::isdigit(static_cast<unsigned char>(c)) || ((c == '-' || c == '.') && i + 1 < line.size()
                           && std::isdigit(static_cast<unsigned char>(line[i + 1])))) {
                size_t end = i + 1;
                while (end < line.size() && line[end] != ' ' && line[end] != ')' && line[end] != '(')
                    ++end;
                ++values[line.substr(i, end - i)];
                i = end;
            } else if (std::isalpha(static_cast<unsigned char>(c))) {
                // A word of the notation (table, list, intlist, true...): kept too, as the
                // booleans and nil are values; "table" and "list" count the collections.
                size_t end = i + 1;
                while (end < line.size() && line[end] != ' ' && line[end] != ')' && line[end] != '(')
                    ++end;
                ++values[line.substr(i, end - i)];
                i = end;
            } else {
                ++i;
            }
        }
    }
    return values;
}

bool saysNotSaved(const std::string& boxText)
{
    std::string text;
    for (char c : boxText)
        text += char(std::tolower(static_cast<unsigned char>(c)));
    // "N\xE3o foi poss\xEDvel salvar...", "... n\xE3o ser\xE1 salvo", "n\xE3o foi gravado".
    bool negated = text.find("n\xe3o") != std::string::npos;
    bool saving = text.find("salv") != std::string::npos || text.find("grav") != std::string::npos;
    return negated && saving;
}

Fault keptFault(const RunOutcome& without, const RunOutcome& with, const Trouble& trouble)
{
    if (with.status >= 128 && !with.hung && !with.terminated)
        return { "typed text lost",
            "the run " + trouble.said() + " ends by signal " + std::to_string(with.status - 128) + " (status "
                + std::to_string(with.status) + ")" };
    if (Fault own = faultOf(with); own.any())
        return own;
    std::string lost;
    std::string lostFile;
    for (const auto& [file, dump] : without.userFileDumps) {
        // The preferences are the one file the copy that saves last replaces whole.
        std::string upper;
        for (char c : file)
            upper += char(std::toupper(static_cast<unsigned char>(c)));
        if (upper == "PREFS.DAT")
            continue;
        auto found = with.userFileDumps.find(file);
        std::map<std::string, int> kept = found == with.userFileDumps.end() ? std::map<std::string, int>() : dumpValues(found->second);
        for (const auto& [value, count] : dumpValues(dump))
            if (kept[value] < count) {
                if (lostFile.empty())
                    lostFile = file;
                if (file == lostFile && lost.size() < 200)
                    lost += (lost.empty() ? "" : " ") + value;
            }
        if (!lostFile.empty())
            break;
    }
    if (lostFile.empty())
        return {};
    // A file held to the end (or the run's end while it was held) may lose what a box said was
    // not saved. A file free again must take it at the next save, unless a box shown since then
    // said it would not (the reader chose to quit without it).
    Trouble met = trouble;
    if (with.endedWhileHeld)
        met.holdUntil.reset();
    const std::vector<std::string>& told = met.lastsToTheEnd() ? with.boxTexts : with.boxTextsOnceFree;
    if (std::any_of(told.begin(), told.end(), saysNotSaved))
        return {};
    return { "typed text lost",
        lostFile + " lacks what the run wrote into it without trouble, " + met.said()
            + (met.lastsToTheEnd() ? ", and no box said it was not saved" : ", and no box since said it would not be"),
        "missing: " + lost };
}

} // namespace explore
