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

bool namesFile(const std::string& boxText, const std::string& file)
{
    auto lower = [](std::string text) {
        for (char& c : text)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    std::string text = lower(boxText);
    if (text.find(lower(file)) != std::string::npos)
        return true;
    // The boxes that name a file by what it keeps: the preferences' ("... salvar prefer\xEAncias
    // no disco!") and the tours' ("... gravar os roteiros no disco.").
    static const std::pair<const char*, const char*> saidAs[] = { { "prefs.dat", "prefer\xeancias" }, { "rotpesq.dtt", "roteiros" } };
    for (const auto& [name, word] : saidAs)
        if (lower(file) == name && text.find(word) != std::string::npos)
            return true;
    return false;
}

namespace {

    // A string value of a dump ("\"...\"") without its quotes.
    std::string unquoted(const std::string& value)
    {
        return value.size() >= 2 && value.front() == '"' && value.back() == '"' ? value.substr(1, value.size() - 2) : std::string();
    }

    bool isText(const std::string& value)
    {
        std::string text = unquoted(value);
        return !text.empty() && text.find_first_not_of(' ') != std::string::npos;
    }

} // namespace

FileLoss fileLoss(const std::string& wrote, const std::string& holds)
{
    FileLoss loss;
    std::map<std::string, int> written = dumpValues(wrote);
    std::map<std::string, int> kept = dumpValues(holds);
    for (const auto& [value, count] : written) {
        auto found = kept.find(value);
        int keptCount = found == kept.end() ? 0 : found->second;
        if (keptCount >= count)
            continue;
        // A text kept only cut short: a row's or a name's end lost on the way to the file.
        bool cut = false;
        for (const auto& [other, otherCount] : kept)
            if (isText(other) && !written.count(other) && unquoted(value).rfind(unquoted(other), 0) == 0)
                cut = true;
        std::string& into = cut ? loss.shortened : loss.missing;
        if (into.size() < 200)
            into += (into.empty() ? "" : " ") + value;
    }
    // A text written once and kept twice (a row or a name saved again beside itself).
    for (const auto& [value, count] : kept) {
        auto found = written.find(value);
        if (isText(value) && found != written.end() && count > found->second && loss.doubled.size() < 200)
            loss.doubled += (loss.doubled.empty() ? "" : " ") + value;
    }
    return loss;
}

Fault keptFault(const RunOutcome& without, const RunOutcome& with, const Trouble& trouble)
{
    if (with.status >= 128 && !with.hung && !with.terminated)
        return { "typed text lost",
            "the run " + trouble.said() + " ends by signal " + std::to_string(with.status - 128) + " (status "
                + std::to_string(with.status) + ")" };
    if (Fault own = faultOf(with); own.any())
        return own;
    // A file held to the end (or the run's end while it was held) may lose what a box said was
    // not saved. A file free again must take it at the next save, unless a box shown since then
    // said it would not (the reader chose to quit without it). A box excuses only the files it
    // names; a value kept cut short or twice is kept wrong, which no box excuses. The preferences
    // are checked as every other file: one copy alone on its folder is the last to save them.
    Trouble met = trouble;
    if (with.endedWhileHeld)
        met.holdUntil.reset();
    const std::vector<std::string>& told = met.lastsToTheEnd() ? with.boxTexts : with.boxTextsOnceFree;
    for (const auto& [file, dump] : without.userFileDumps) {
        auto found = with.userFileDumps.find(file);
        FileLoss loss = fileLoss(dump, found == with.userFileDumps.end() ? std::string() : found->second);
        if (!loss.shortened.empty())
            return { "typed text lost", file + " holds a value cut short, " + met.said(), "cut: " + loss.shortened };
        if (!loss.doubled.empty())
            return { "typed text lost", file + " holds a value twice, " + met.said(), "twice: " + loss.doubled };
        if (loss.missing.empty())
            continue;
        const std::string& name = file; // a lambda takes no structured binding (clang 14)
        bool excused = std::any_of(told.begin(), told.end(),
            [&](const std::string& box) { return saysNotSaved(box) && namesFile(box, name); });
        if (excused)
            continue;
        return { "typed text lost",
            file + " lacks what the run wrote into it without trouble, " + met.said()
                + (met.lastsToTheEnd() ? ", and no box said it was not saved" : ", and no box since said it would not be"),
            "missing: " + loss.missing };
    }
    return {};
}

} // namespace explore
