#include "tools/explore/SecondCopy.h"

#include "tools/explore/Chooser.h"
#include "tools/explore/KeptFiles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace explore {

namespace {

    std::string upper(std::string text)
    {
        for (char& c : text)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }

    std::string unquotedValue(const std::string& value)
    {
        return value.size() >= 2 && value.front() == '"' && value.back() == '"' ? value.substr(1, value.size() - 2) : std::string();
    }

    bool isQuotedText(const std::string& value)
    {
        std::string text = unquotedValue(value);
        return !text.empty() && text.find_first_not_of(' ') != std::string::npos;
    }

    // The values of a dump, a joined row counted as each of its parts too.
    std::map<std::string, int> valuesWithParts(const std::string& dump)
    {
        std::map<std::string, int> values = dumpValues(dump);
        std::map<std::string, int> parts;
        const std::string joint = " / ";
        for (const auto& [value, count] : values) {
            std::string text = unquotedValue(value);
            if (!isQuotedText(value) || text.find(joint) == std::string::npos)
                continue;
            for (size_t from = 0;;) {
                size_t at = text.find(joint, from);
                parts["\"" + text.substr(from, at == std::string::npos ? std::string::npos : at - from) + "\""] += count;
                if (at == std::string::npos)
                    break;
                from = at + joint.size();
            }
        }
        for (const auto& [part, count] : parts)
            values[part] += count;
        return values;
    }

    // The names a copy's notices say its saves took instead ("... salvo como \"NOVO\"."), as the
    // dump writes them, by the name given.
    std::map<std::string, std::string> renamedIn(const std::vector<std::string>& boxes)
    {
        std::map<std::string, std::string> renamed;
        for (const std::string& box : boxes) {
            size_t as = box.find(" como \"");
            size_t first = box.find('"');
            if (as == std::string::npos || first == std::string::npos || first > as)
                continue;
            size_t firstEnd = box.find('"', first + 1);
            size_t newEnd = box.find('"', as + 7);
            if (firstEnd == std::string::npos || newEnd == std::string::npos)
                continue;
            renamed[dumpedText(box.substr(first + 1, firstEnd - first - 1))] = dumpedText(box.substr(as + 7, newEnd - as - 7));
        }
        return renamed;
    }

} // namespace

std::optional<std::string> secondCopyLine(const std::string& line, Chooser& chooser)
{
    if (line.rfind("shot ", 0) == 0)
        return std::nullopt;
    if (line.rfind("text \"", 0) != 0 || line.size() < 8 || !chooser.chance(50))
        return line;
    // Another text where the first typed one: a figure one digit longer, a word with " B".
    std::string typed = line.substr(6, line.size() - 7);
    bool figure = !typed.empty() && std::isdigit(static_cast<unsigned char>(typed.back()));
    return "text \"" + typed + (figure ? "1" : " B") + "\"";
}

std::string dumpedText(const std::string& cp1252)
{
    std::string out = "\"";
    for (char c : cp1252) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else if (c == '\n')
            out += "\\n";
        else if (byte < 0x20 || byte >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else
            out += c;
    }
    return out + "\"";
}

Fault twoCopiesFault(const RunOutcome& firstAlone, const RunOutcome& secondAlone, const TogetherOutcome& together)
{
    for (const RunOutcome* outcome : { &firstAlone, &secondAlone, &together.first, &together.second })
        if (Fault own = faultOf(*outcome); own.any())
            return own;
    const RunOutcome* alone[] = { &firstAlone, &secondAlone };
    const RunOutcome* beside[] = { &together.first, &together.second };
    std::map<std::string, std::string> files;
    for (const RunOutcome* outcome : alone)
        files.insert(outcome->userFileDumps.begin(), outcome->userFileDumps.end());
    for (const auto& [file, ignored] : files) {
        auto found = together.userFileDumps.find(file);
        std::string left = found == together.userFileDumps.end() ? std::string() : found->second;
        if (upper(file) == "PREFS.DAT") {
            bool oneCopys = false;
            for (const RunOutcome* outcome : alone) {
                auto own = outcome->userFileDumps.find(file);
                oneCopys = oneCopys || (own != outcome->userFileDumps.end() && own->second == left);
            }
            if (!oneCopys)
                return { "two copies", file + " is neither copy's preferences" };
            continue;
        }
        std::map<std::string, int> kept = valuesWithParts(left);
        std::map<std::string, int> bothWrote;
        for (int copy = 0; copy < 2; ++copy) {
            auto own = alone[copy]->userFileDumps.find(file);
            if (own == alone[copy]->userFileDumps.end())
                continue;
            std::map<std::string, int> wrote = dumpValues(own->second);
            for (const auto& [value, count] : wrote)
                bothWrote[value] += count;
            std::map<std::string, std::string> renamed = renamedIn(beside[copy]->boxTexts);
            // A save of this file went under the new name a notice gave: the copy's field now
            // shows that name, and what the copy types over it after differs from what it typed
            // alone. Its saves under the new names must be kept; its other values here have no
            // reference in its play alone.
            bool renamedHere = std::any_of(renamed.begin(), renamed.end(),
                [&](const auto& name) { return wrote.count(name.first) > 0; });
            std::string missing;
            std::string cut;
            for (const auto& [name, renamedTo] : renamed)
                if (wrote.count(name) && kept[renamedTo] == 0)
                    missing += (missing.empty() ? "" : " ") + renamedTo;
            for (const auto& [value, count] : wrote) {
                if (!isQuotedText(value) && value.front() == '"')
                    continue;
                if (kept[value] >= count)
                    continue;
                if (renamedHere)
                    continue;
                bool shortened = false;
                for (const auto& [other, otherCount] : kept)
                    shortened = shortened
                        || (isQuotedText(other) && other != value
                            && unquotedValue(value).rfind(unquotedValue(other), 0) == 0);
                std::string& into = shortened ? cut : missing;
                if (into.size() < 200)
                    into += (into.empty() ? "" : " ") + value;
            }
            std::string which = copy == 0 ? "the first copy" : "the second copy";
            if (!cut.empty())
                return { "two copies", file + " holds a value " + which + " wrote cut short", "cut: " + cut };
            const std::vector<std::string>& boxes = beside[copy]->boxTexts;
            const std::string& name = file; // a lambda takes no structured binding (clang 14)
            bool told = std::any_of(boxes.begin(), boxes.end(),
                [&](const std::string& box) { return saysNotSaved(box) && namesFile(box, name); });
            if (!missing.empty() && !told)
                return { "two copies", file + " lacks what " + which + " wrote, and no box of it said it was not saved",
                    "missing: " + missing };
        }
        std::map<std::string, int> held = dumpValues(left);
        for (const auto& [value, count] : held)
            if (isQuotedText(value) && bothWrote.count(value) && count > bothWrote[value])
                return { "two copies", file + " holds a value more often than both copies wrote it", "twice: " + value };
    }
    return {};
}

} // namespace explore
