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

    std::string lower(std::string text)
    {
        for (char& c : text)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

    // Whether a notice's words name what the user file keeps: a "pesquisa" the saved searches
    // (PesqXXXX.DTT), a "roteiro" the tours (RotPesq.DTT), a "partida" or its "senha" the saved
    // games (Jogo.DTT). The names it quotes are the user's, not its words.
    bool noticeIsOfFile(const std::string& box, const std::string& file)
    {
        std::string text;
        bool quoted = false;
        for (char c : lower(box)) {
            if (c == '"')
                quoted = !quoted;
            else if (!quoted)
                text += c;
        }
        std::string name = upper(file);
        if (name.rfind("PESQ", 0) == 0)
            return text.find("pesquisa") != std::string::npos;
        if (name == "ROTPESQ.DTT")
            return text.find("roteiro") != std::string::npos;
        if (name == "JOGO.DTT")
            return text.find("partida") != std::string::npos || text.find("senha") != std::string::npos;
        return false;
    }

    // The word after `lead` in the text, up to a space, a colon, a full stop or the line's end;
    // empty when the text has no `lead` from `from` on.
    std::string wordAfter(const std::string& text, const std::string& lead, size_t from = 0)
    {
        size_t at = text.find(lead, from);
        if (at == std::string::npos)
            return {};
        at += lead.size();
        return text.substr(at, text.find_first_of(" :.\n", at) - at);
    }

    // The names the copy's notices of this file say its saves took instead, as the dump writes
    // them, by the name given: a thing named by the user saved "como \"NOVO\"", a game's code
    // taken ("... com a senha JGAB por outra c\xF3pia ... salva com a senha QWER: ...").
    std::map<std::string, std::string> renamedIn(const std::vector<std::string>& boxes, const std::string& file)
    {
        std::map<std::string, std::string> renamed;
        for (const std::string& box : boxes) {
            if (!noticeIsOfFile(box, file))
                continue;
            size_t as = box.find(" como \"");
            size_t first = box.find('"');
            if (as != std::string::npos && first != std::string::npos && first < as) {
                size_t firstEnd = box.find('"', first + 1);
                size_t newEnd = box.find('"', as + 7);
                if (firstEnd != std::string::npos && newEnd != std::string::npos)
                    renamed[dumpedText(box.substr(first + 1, firstEnd - first - 1))]
                        = dumpedText(box.substr(as + 7, newEnd - as - 7));
                continue;
            }
            const std::string code = "com a senha ";
            std::string taken = wordAfter(box, code);
            std::string savedAs = wordAfter(box, code, box.find(code) + code.size());
            if (!taken.empty() && !savedAs.empty())
                renamed[dumpedText(taken)] = dumpedText(savedAs);
        }
        return renamed;
    }

    // How many times the file keeps a value the copy wrote alone, where a notice renamed what the
    // copy saved: the copy's field shows the new name from then on, so a text it typed over the
    // given name alone begins with the new one beside the other copy. Kept as it was written or so.
    int keptCount(
        const std::string& value, std::map<std::string, int>& kept, const std::map<std::string, std::string>& renamed)
    {
        int count = kept[value];
        std::string text = unquotedValue(value);
        for (const auto& [name, renamedTo] : renamed) {
            std::string given = unquotedValue(name);
            if (given.empty() || text.rfind(given, 0) != 0)
                continue;
            std::string moved = "\"" + unquotedValue(renamedTo) + text.substr(given.size()) + "\"";
            if (moved != value)
                count += kept[moved];
        }
        return count;
    }

    // The names the copy's boxes of this file told it its saves took after its first notice of a
    // save under another name ("A pesquisa \"X\" foi salva.", a later notice's "... como \"Y\""),
    // as the dump writes them, in their order. From that notice on the copy's name field shows
    // the new name, and the letters it types or pastes into it land, by the caret's or a word's
    // place under the pointer, elsewhere in the name than alone: its saves then go under names
    // its play alone never wrote, which only these boxes tell.
    std::vector<std::string> toldSavedAfterRename(const std::vector<std::string>& boxes, const std::string& file)
    {
        std::vector<std::string> told;
        bool renamedBefore = false;
        for (const std::string& box : boxes) {
            if (!noticeIsOfFile(box, file))
                continue;
            if (renamedBefore) {
                size_t saved = box.find("\" foi salv");
                size_t first = box.find('"');
                if (saved != std::string::npos && first < saved)
                    told.push_back(dumpedText(box.substr(first + 1, saved - first - 1)));
                size_t as = box.find(" como \"");
                size_t asEnd = as == std::string::npos ? as : box.find('"', as + 7);
                if (asEnd != std::string::npos)
                    told.push_back(dumpedText(box.substr(as + 7, asEnd - as - 7)));
            }
            renamedBefore = renamedBefore || !renamedIn({ box }, file).empty();
        }
        return told;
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
            // A save under another name than the one given: the new name must be kept, in the file
            // the notice tells of; every value of the copy's is checked all the same.
            std::map<std::string, std::string> renamed = renamedIn(beside[copy]->boxTexts, file);
            std::string missing;
            std::string cut;
            for (const auto& [name, renamedTo] : renamed)
                if (wrote.count(name) && kept[renamedTo] == 0)
                    missing += (missing.empty() ? "" : " ") + renamedTo;
            // The names the copy was told it saved under after a notice renamed one of its saves,
            // which it never wrote alone and the file keeps beyond the other copy's own: each
            // stands for one value of its play alone the file lacks, a name it typed otherwise
            // there. A name the notice gave for one it wrote alone is that one's already.
            std::map<std::string, int> otherWrote;
            if (auto other = alone[1 - copy]->userFileDumps.find(file); other != alone[1 - copy]->userFileDumps.end())
                otherWrote = dumpValues(other->second);
            std::vector<std::string> toldInstead;
            for (const std::string& told : toldSavedAfterRename(beside[copy]->boxTexts, file)) {
                bool givenFor = std::any_of(renamed.begin(), renamed.end(),
                    [&](const auto& name) { return name.second == told && wrote.count(name.first) > 0; });
                if (!wrote.count(told) && !givenFor && kept[told] > otherWrote[told]
                    && std::find(toldInstead.begin(), toldInstead.end(), told) == toldInstead.end())
                    toldInstead.push_back(told);
            }
            size_t typedOtherwise = 0;
            for (const auto& [value, count] : wrote) {
                if (!isQuotedText(value) && value.front() == '"')
                    continue;
                int keptHere = keptCount(value, kept, renamed);
                if (keptHere >= count)
                    continue;
                if (isQuotedText(value) && typedOtherwise + size_t(count - keptHere) <= toldInstead.size()) {
                    typedOtherwise += size_t(count - keptHere);
                    continue;
                }
                // A name the notice renamed begins what the copy typed after it alone: it is no
                // text cut short.
                bool shortened = false;
                for (const auto& [other, otherCount] : kept)
                    shortened = shortened
                        || (isQuotedText(other) && other != value && !renamed.count(other)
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
