#include "tools/explore/WordSearch.h"

#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"

#include "platform/sys/Cp1252.h"

#include <algorithm>
#include <mutex>

namespace explore {

namespace {

    constexpr const char* searchForm = "BuscaDialog";
    constexpr const char* queryField = "What2Find";
    constexpr const char* resultsList = "ResultsListBox";
    // The section the word search names its entries by, on its rows.
    constexpr const char* entriesRow = "Verbetes: ";
    constexpr const char* entryLink = "jump:VerbeteForm;";
    // The lists of entries: the entries' own chooser, and the tours' lists of their entries.
    constexpr const char* entryLists[] = { "VerbetesDlg", "VBCRDialog", "VBDialogHF" };

    // A cp1252 letter without its accent, in small letters; 0 for any other character.
    char plainLetter(unsigned char c)
    {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            return char(c);
        if (c >= 'A' && c <= 'Z')
            return char(c - 'A' + 'a');
        // The accented letters of Latin-1, from 0xC0: each one's plain letter ("" none).
        static const char plain[] = "aaaaaaaceeeeiiii"
                                    "dnooooo ouuuuyts"
                                    "aaaaaaaceeeeiiii"
                                    "dnooooo ouuuuyty";
        if (c >= 0xC0 && plain[c - 0xC0] != ' ')
            return plain[c - 0xC0];
        return 0;
    }

    bool isLetter(unsigned char c)
    {
        return plainLetter(c) != 0;
    }

    // The words of a text: its runs of letters, each with whether only blanks part it from the
    // next (the two are then a phrase the text holds as typed).
    struct Word {
        std::string text;
        bool joinedToNext = false;
    };

    std::vector<Word> wordsOf(const std::string& text)
    {
        std::vector<Word> words;
        size_t at = 0;
        while (at < text.size()) {
            while (at < text.size() && !isLetter(static_cast<unsigned char>(text[at])))
                ++at;
            size_t start = at;
            while (at < text.size() && isLetter(static_cast<unsigned char>(text[at])))
                ++at;
            if (at == start)
                break;
            Word word { text.substr(start, at - start) };
            size_t after = at;
            while (after < text.size() && text[after] == ' ')
                ++after;
            word.joinedToNext = after > at && after < text.size() && isLetter(static_cast<unsigned char>(text[after]));
            words.push_back(std::move(word));
        }
        return words;
    }

    const platform::ScreenOffer::Area* searchControl(const platform::ScreenOffer& offer, const std::string& name)
    {
        for (const platform::ScreenOffer::Area& area : offer.areas)
            if (area.name == name)
                return &area;
        return nullptr;
    }

    std::string middleOf(const platform::ScreenOffer::Area& area)
    {
        return std::to_string(area.left + area.width / 2) + " " + std::to_string(area.top + area.height / 2);
    }

} // namespace

bool isWordSearch(const platform::ScreenOffer& offer)
{
    return offer.form == searchForm && offer.dialog;
}

std::vector<std::string> entryTitlesShown(const platform::ScreenOffer& offer)
{
    std::vector<std::string> titles;
    bool entryList = std::find(std::begin(entryLists), std::end(entryLists), offer.form) != std::end(entryLists);
    for (const platform::ScreenOffer::Area& area : offer.areas) {
        std::string title;
        if (area.kind == "Link" && area.name.rfind(entryLink, 0) == 0) {
            title = area.name.substr(std::string(entryLink).size());
        } else if (area.kind == "Row") {
            size_t blank = area.name.find(' ');
            if (blank == std::string::npos)
                continue;
            std::string row = area.name.substr(blank + 1);
            if (isWordSearch(offer) && area.name.rfind(std::string(resultsList) + " ", 0) == 0)
                title = row.rfind(entriesRow, 0) == 0 ? row.substr(std::string(entriesRow).size()) : std::string();
            else if (entryList)
                title = row;
        }
        // A list's rows may be indented, and a tour's entries are marked with stars.
        size_t first = title.find_first_not_of(" *");
        title = first == std::string::npos ? std::string() : title.substr(first);
        while (!title.empty() && title.back() == ' ')
            title.pop_back();
        if (!foldedTitle(title).empty() && std::find(titles.begin(), titles.end(), title) == titles.end())
            titles.push_back(title);
    }
    return titles;
}

std::string foldedTitle(const std::string& cp1252)
{
    std::string folded;
    bool blank = false;
    for (char c : cp1252) {
        char letter = plainLetter(static_cast<unsigned char>(c));
        if (!letter) {
            blank = !folded.empty();
            continue;
        }
        if (blank)
            folded += ' ';
        blank = false;
        folded += letter;
    }
    return folded;
}

const std::map<std::string, std::string>& entryPageTexts(const std::string& disk)
{
    // Read once, whichever run asks first: the runtime's values are not shared between threads.
    // The file is let go at once: the runs' programs open it as they please.
    static std::once_flag once;
    static std::map<std::string, std::string> texts;
    std::call_once(once, [&] {
        qelValue archive = qelOpenArchive(qelValue((disk + "/Media/KeyWord.pag").c_str()), 0);
        qelArchiveObject* items = qelArchiveOf(archive);
        if (!items)
            return;
        for (int32_t i = 0; i < items->count(); ++i) {
            qelValue item = items->get(i);
            qelValue shown = qelListObjectOf(item) && qelCount(item) > 0 ? qelGet(item, 0) : qelNil;
            if (!shown.isString())
                continue;
            // The page's text view: a blank line, the title, a blank line, the text.
            std::string text = qelCString(shown);
            size_t start = text.find_first_not_of('\n');
            size_t end = start == std::string::npos ? std::string::npos : text.find('\n', start);
            if (end == std::string::npos)
                continue;
            std::string body = text.substr(end);
            std::string title = foldedTitle(text.substr(start, end - start));
            if (!title.empty() && !texts.count(title))
                texts[title] = body;
        }
    });
    return texts;
}

std::string searchQuery(const std::string& title, const std::string& text, Chooser& chooser)
{
    std::vector<Word> words = wordsOf(text);
    std::vector<size_t> phrases;
    for (size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i].joinedToNext)
            phrases.push_back(i);
    int way = chooser.number(0, 2);
    if (way == 1 && !phrases.empty()) {
        size_t at = phrases[size_t(chooser.number(0, int(phrases.size()) - 1))];
        return "(" + words[at].text + " " + words[at + 1].text + ")";
    }
    if (way == 2) {
        // A word of three letters or more, of the text or else of the title, cut after its
        // third letter or later.
        std::vector<Word> long_;
        for (const std::vector<Word>& from : { words, wordsOf(title) })
            if (long_.empty())
                std::copy_if(from.begin(), from.end(), std::back_inserter(long_),
                    [](const Word& w) { return w.text.size() >= 3; });
        if (!long_.empty()) {
            const std::string& word = long_[size_t(chooser.number(0, int(long_.size()) - 1))].text;
            return word.substr(0, size_t(chooser.number(3, int(word.size())))) + "*";
        }
    }
    return title;
}

std::vector<std::string> searchLines(const platform::ScreenOffer& offer, const std::string& query)
{
    const platform::ScreenOffer::Area* field = isWordSearch(offer) ? searchControl(offer, queryField) : nullptr;
    if (!field)
        return {};
    // The field keeps the last search's words: from its start to its end they go first.
    return { "click " + middleOf(*field), "key Home", "key ctrl+Delete", textLine(platform::cp1252::toUtf8(query)),
        "key Enter", "wait 1500" };
}

std::vector<std::string> resultLines(const platform::ScreenOffer& offer, Chooser& chooser, std::string& pressed)
{
    if (!isWordSearch(offer))
        return {};
    std::vector<const platform::ScreenOffer::Area*> rows;
    std::vector<const platform::ScreenOffer::Area*> buttons;
    for (const platform::ScreenOffer::Area& area : offer.areas) {
        if (area.kind == "Row" && area.name.rfind(std::string(resultsList) + " ", 0) == 0)
            rows.push_back(&area);
        else if (area.kind == "Button")
            buttons.push_back(&area);
    }
    if (rows.empty())
        return {};
    // Each button as often as a row chosen and then Ok, or a row opened.
    int choice = chooser.number(0, int(buttons.size()) + 1);
    if (choice < int(buttons.size())) {
        pressed = buttons[size_t(choice)]->name;
        return { "click " + middleOf(*buttons[size_t(choice)]), "wait 1500" };
    }
    const platform::ScreenOffer::Area& row = *rows[size_t(chooser.number(0, int(rows.size()) - 1))];
    pressed = row.name;
    const platform::ScreenOffer::Area* ok = searchControl(offer, "Ok");
    if (choice == int(buttons.size()) && ok)
        return { "click " + middleOf(row), "click " + middleOf(*ok), "wait 1500" };
    return { "dblclick " + middleOf(row), "wait 1500" };
}

} // namespace explore
