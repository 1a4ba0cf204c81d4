#include "app/reference/SearchMarks.h"

#include "framework/runtime/StringObject.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

struct Term {
    std::string text;
    bool prefix = false;
    // Where the term is found next at or after the scan's position; npos when no more.
    size_t next = 0;
    bool searched = false;
};

// Accent-folded and lower-cased, one byte for one byte, so positions agree with the original.
std::string folded(std::string_view text)
{
    qelValue value = qelLowerCase(qelFoldText(qelStringValueN(text.data(), int32_t(text.size()))));
    return std::string(qelCString(value), text.size());
}

std::vector<std::string> splitAtBlanks(const std::string& text)
{
    std::vector<std::string> words;
    size_t start = 0;
    for (;;) {
        size_t blank = text.find(' ', start);
        words.push_back(text.substr(start, blank == std::string::npos ? std::string::npos : blank - start));
        if (blank == std::string::npos)
            return words;
        start = blank + 1;
    }
}

bool markEndsWith(const std::string& text, char c)
{
    return !text.empty() && text.back() == c;
}

// The search's terms in the order the searched text gives them.
std::vector<Term> termsOf(std::string_view searchedText)
{
    std::vector<std::string> words = splitAtBlanks(folded(searchedText));
    std::vector<Term> terms;
    bool prefix = false;
    for (size_t i = 0; i < words.size(); ++i) {
        std::string word = words[i];
        if (markEndsWith(word, '*')) {
            word.pop_back();
            prefix = true;
        } else if (word.size() >= 2 && word.front() == '(' && word.back() == ')') {
            word = word.substr(1, word.size() - 2);
        } else if (!word.empty() && word.front() == '(') {
            // A phrase: the words up to the one that ends with ")", or to the last word.
            word.erase(0, 1);
            while (i + 1 < words.size()) {
                const std::string& following = words[++i];
                if (markEndsWith(following, ')')) {
                    word += " " + following.substr(0, following.size() - 1);
                    break;
                }
                word += " " + following;
            }
        }
        if (!word.empty())
            terms.push_back({ word, prefix });
    }
    return terms;
}

// A character a word may follow: a blank (markup that ends a line or stands for a picture reads as
// one), an opening bracket, a quote or a hyphen.
bool startsWord(uint8_t before)
{
    switch (before) {
    case ' ':
    case '(':
    case '{':
    case '"':
    case '-':
    case 0x91: // the opening quotes the text's symbols give
    case 0x93:
        return true;
    default:
        return false;
    }
}

bool endsWord(uint8_t after)
{
    switch (after) {
    case ' ':
    case '.':
    case ',':
    case '"':
    case ';':
    case '}':
    case ')':
    case '!':
    case '?':
    case '-':
    case 0x92: // the closing quotes the text's symbols give
    case 0x94:
        return true;
    default:
        return false;
    }
}

// A character the reader sees, and what striking it means.
struct Shown {
    uint8_t c;
    // The bytes that give it.
    size_t start;
    size_t end;
    // Plain text: the run of plain text it belongs to (no markup between two characters of one
    // run), so the struck part of a run is one group. -1 when it is not plain text.
    int32_t run;
    // The shown words of a link: the link (an index of the links). -1 when it is not in a link.
    int32_t link;
};

// A link "{\uldb words}!\{type:target\}": from its "{" to the end of its target. Only a link of
// that plain shape is struck (whole, so it still works); the words of any other are left alone.
struct Link {
    size_t start;
    size_t end;
    bool plain;
};

// What the rich-text parser makes of a text, as far as marking needs it: the characters shown, in
// order, and the links. It reads the text as the parser does: "\r" and "\n" are invisible, a
// control word takes the characters the parser takes with it, "{img" and "{bmc" name pictures up
// to their "\}", and the hot text of a link ends at the next "}", which its hidden target follows.
class ShownText {
public:
    explicit ShownText(std::string_view text)
        : m_text(text)
    {
        read();
    }

    const std::vector<Shown>& shown() const { return m_shown; }
    const std::vector<Link>& links() const { return m_links; }

private:
    struct Group {
        size_t open;
        // Text in this group is left alone: it is already struck, or underlined (an underline may
        // make hot text, whose group a strike would break).
        bool untouchable;
    };

    // The cursor, as the parser reads: line breaks are skipped and reads past the end give NUL.
    char peek(size_t n) const
    {
        size_t at = m_at;
        for (;;) {
            if (at >= m_text.size())
                return 0;
            char c = m_text[at];
            if (c != '\r' && c != '\n') {
                if (n == 0)
                    return c;
                --n;
            }
            ++at;
        }
    }
    bool peekIs(const char* letters) const
    {
        for (size_t i = 0; letters[i]; ++i)
            if (peek(i) != letters[i])
                return false;
        return true;
    }
    // The next visible byte and its place (npos at the end).
    char next(size_t* where = nullptr)
    {
        while (m_at < m_text.size()) {
            size_t here = m_at++;
            char c = m_text[here];
            if (c != '\r' && c != '\n') {
                if (where)
                    *where = here;
                return c;
            }
        }
        if (where)
            *where = std::string::npos;
        return 0;
    }
    void skip(size_t n)
    {
        for (size_t i = 0; i < n; ++i)
            next();
    }
    void skipWord()
    {
        for (;;) {
            if (m_at < m_text.size() && (m_text[m_at] == '\r' || m_text[m_at] == '\n'))
                return;
            char c = peek(0);
            if (c == 0 || c == '\t' || c == '{' || c == '}' || c == '\\' || c == ' ')
                return;
            next();
        }
    }
    void skipOptionalSpace()
    {
        if (peek(0) == ' ')
            next();
    }
    void readDigits()
    {
        while (peek(0) >= '0' && peek(0) <= '9')
            next();
    }
    static bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
    static int hexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

    // Markup between two characters: the run they were in ends.
    void markup() { ++m_run; }
    // A break the reader sees as space (a paragraph, a tab, a page, a picture, a box).
    void blank()
    {
        markup();
        if (m_hot.open)
            m_hot.plain = false;
        else
            m_shown.push_back({ ' ', m_at, m_at, -1, -1 });
    }
    bool untouchable() const { return m_struck || (!m_groups.empty() && m_groups.back().untouchable); }

    void character(uint8_t c, size_t start, size_t end, bool markable)
    {
        if (m_hot.open) {
            m_hotShown.push_back({ c, start, end, -1, -1 });
            return;
        }
        bool plain = markable && !untouchable();
        m_shown.push_back({ c, start, end, plain ? m_run : -1, -1 });
    }

    void beginHot(size_t backslash)
    {
        m_hot = {};
        m_hot.open = true;
        // Plain shape: "\uldb" straight after its group's "{", and only text until that group's "}".
        m_hot.plain = !m_groups.empty() && m_lastToken == Token::GroupOpen && !untouchable();
        m_hot.start = m_groups.empty() ? backslash : m_groups.back().open;
        m_hot.depth = m_groups.size();
        m_hotShown.clear();
    }

    // The hot text ends (at a "}" or "\uldb0"): the characters up to the next "!" are passed
    // over, then the target "\{...\}" (or one blank) is read.
    void endHot(bool byGroupEnd)
    {
        m_hot.open = false;
        // Hot text with nothing in it (no words, no picture) ends there: nothing is passed over.
        if (m_hotShown.empty() && !m_hot.image)
            return;
        bool plain = m_hot.plain && byGroupEnd && m_groups.size() + 1 == m_hot.depth;
        bool bang = false;
        for (char c = next(); c != 0; c = next()) {
            if (c == '!') {
                bang = true;
                break;
            }
            plain = false;
        }
        if (peek(0) == '\\' && peek(1) == '{') {
            skip(2);
            while (peek(0) != '\\' && peek(0) != 0)
                next();
            skip(2);
        } else if (peek(0) == ' ') {
            next();
        }
        std::string words;
        for (const Shown& s : m_hotShown)
            words += char(s.c);
        // The hot text "marker" marks a place and is not shown.
        if (words == "marker")
            return;
        int32_t index = int32_t(m_links.size());
        m_links.push_back({ m_hot.start, m_at, plain && bang });
        for (Shown s : m_hotShown) {
            s.link = index;
            m_shown.push_back(s);
        }
        markup();
    }

    void controlWord(size_t backslash)
    {
        markup();
        bool optionalSpace = true;
        if (peekIs("'")) {
            char high = peek(1);
            char low = peek(2);
            skip(3);
            bool valid = isHex(high) && isHex(low);
            uint8_t c = valid ? uint8_t(16 * hexValue(high) + hexValue(low)) : 0;
            // A character given by its code joins the run it stands in.
            --m_run;
            character(c, backslash, m_at, valid);
            m_lastToken = Token::Text;
            return;
        }
        if (peekIs("box")) {
            skip(3);
            next();
            readDigits();
            blank();
        } else if (peekIs("bu") || peekIs("em") || peekIs("en") || peekIs("lq") || peekIs("ldb") || peekIs("rq")
            || peekIs("rdb")) {
            uint8_t c = peekIs("bu") ? 0x95 : peekIs("em") ? 0x97 : peekIs("en") ? 0x96 : peekIs("lq") ? 0x91
                : peekIs("ldb")                                                                    ? 0x93
                : peekIs("rq")                                                                     ? 0x92
                                                                                                   : 0x94;
            skipWord();
            skipOptionalSpace();
            optionalSpace = false;
            // A symbol is a character of its own, never struck.
            character(c, backslash, m_at, false);
        } else if (peekIs("b") || peekIs("i")) {
            skip(peek(1) == '0' ? 2 : 1);
        } else if (peekIs("fs")) {
            skip(2);
            if (char first = next(); first >= '0' && first <= '9')
                for (int i = 0; i < 2 && peek(0) >= '0' && peek(0) <= '9'; ++i)
                    next();
        } else if (peekIs("line")) {
            skipWord();
        } else if (peekIs("fi") || peekIs("li")) {
            bool left = peekIs("li");
            skip(2);
            if (peek(0) == '-')
                next();
            readDigits();
            if (left)
                skipWord();
        } else if (peekIs("height") || peekIs("width")) {
            while (peek(0) != '}' && peek(0) != 0)
                next();
        } else if (peekIs("h") || peekIs("w")) {
            skip(1);
        } else if (peekIs("page") || peekIs("pard")) {
            bool page = peekIs("page");
            skip(4);
            if (page)
                blank();
        } else if (peekIs("pa")) {
            skip(3);
            blank();
        } else if (peekIs("pl")) {
            skip(5);
        } else if (peekIs("qc") || peekIs("ql") || peekIs("qr")) {
            skip(2);
        } else if (peekIs("strike")) {
            skip(6);
            m_struck = true;
            if (m_hot.open)
                m_hot.plain = false;
        } else if (peekIs("tab")) {
            skip(3);
            blank();
        } else if (peekIs("tx")) {
            skip(2);
            next();
            readDigits();
        } else if (peekIs("tqr")) {
            skip(3);
        } else if (peekIs("uldb")) {
            skip(4);
            if (peek(0) == '0') {
                next();
                if (m_hot.open)
                    endHot(false);
                optionalSpace = false;
            } else if (!m_hot.open) {
                beginHot(backslash);
            } else {
                // Hot text begun again drops the words it had.
                m_hot.plain = false;
                m_hotShown.clear();
            }
        } else if (peekIs("ul")) {
            skip(2);
            if (peek(0) == '0')
                next();
            if (!m_groups.empty())
                m_groups.back().untouchable = true;
            else
                m_topUntouchable = true;
            if (m_hot.open)
                m_hot.plain = false;
        } else {
            // Any other word is passed over; "\{", "\}" and "\\" pass over nothing, and their
            // second character then acts on its own.
            skipWord();
        }
        if (optionalSpace)
            skipOptionalSpace();
        m_lastToken = Token::Markup;
    }

    void read()
    {
        for (;;) {
            size_t at = 0;
            char c = next(&at);
            if (at == std::string::npos)
                break;
            switch (c) {
            case 0:
            case '\t':
                markup();
                m_lastToken = Token::Markup;
                break;
            case '{':
                markup();
                if (peekIs("bmc") || peekIs("img")) {
                    if (m_hot.open)
                        m_hot.image = true;
                    skip(4);
                    while (peek(0) != '\\' && peek(0) != 0)
                        next();
                    skip(2);
                    blank();
                    m_lastToken = Token::Markup;
                } else {
                    if (m_hot.open)
                        m_hot.plain = false;
                    bool inherited = untouchableGroup();
                    m_groups.push_back({ at, inherited });
                    m_lastToken = Token::GroupOpen;
                }
                break;
            case '}':
                markup();
                m_lastToken = Token::Markup;
                // An unmatched "}" is passed over.
                if (m_groups.empty())
                    break;
                m_groups.pop_back();
                if (m_hot.open)
                    endHot(true);
                else if (m_struck)
                    m_struck = false;
                break;
            case '\\':
                controlWord(at);
                break;
            default:
                character(uint8_t(c), at, at + 1, true);
                m_lastToken = Token::Text;
                break;
            }
        }
        // Hot text the text leaves open is shown as it is, never struck.
        if (m_hot.open) {
            for (Shown s : m_hotShown) {
                s.run = -1;
                m_shown.push_back(s);
            }
        }
    }

    bool untouchableGroup() const { return m_groups.empty() ? m_topUntouchable : m_groups.back().untouchable; }

    enum class Token { Markup, GroupOpen, Text };

    struct Hot {
        bool open = false;
        bool plain = false;
        bool image = false;
        size_t start = 0;
        size_t depth = 0;
    };

    std::string_view m_text;
    size_t m_at = 0;
    std::vector<Shown> m_shown;
    std::vector<Shown> m_hotShown;
    std::vector<Link> m_links;
    std::vector<Group> m_groups;
    Hot m_hot;
    bool m_struck = false;
    bool m_topUntouchable = false;
    int32_t m_run = 0;
    Token m_lastToken = Token::Markup;
};

struct Strike {
    size_t start;
    size_t end;
};

} // namespace

std::string markSearchWords(std::string_view text, std::string_view searchedText)
{
    std::vector<Term> terms = termsOf(searchedText);
    if (terms.empty() || text.empty())
        return std::string(text);
    ShownText reading(text);
    const std::vector<Shown>& shown = reading.shown();
    const std::vector<Link>& links = reading.links();
    std::string seen;
    seen.reserve(shown.size());
    for (const Shown& s : shown)
        seen.push_back(char(s.c));
    const std::string low = folded(seen);
    std::vector<Strike> strikes;
    auto strike = [&](size_t start, size_t end) {
        if (!strikes.empty() && strikes.back().end > start)
            return;
        strikes.push_back({ start, end });
    };

    size_t position = 0;
    for (;;) {
        // The earliest match of any term from here; at one place the longest term.
        Term* best = nullptr;
        for (Term& term : terms) {
            if (!term.searched || (term.next != std::string::npos && term.next < position)) {
                term.next = low.find(term.text, position);
                term.searched = true;
            }
            if (term.next == std::string::npos)
                continue;
            if (!best || term.next < best->next || (term.next == best->next && term.text.size() > best->text.size()))
                best = &term;
        }
        if (!best)
            break;
        size_t p = best->next;
        size_t end = p + best->text.size();
        // Words are judged by what the reader sees: the start of the text counts as a word's start.
        bool before = p == 0 || startsWord(uint8_t(seen[p - 1]));
        bool after = best->prefix || end >= seen.size() || endsWord(uint8_t(seen[end]));
        position = end;
        if (!(before && after))
            continue;
        // Each run of plain text the match covers is struck on its own; a link's words strike
        // the whole link, its hidden target included, so the link still opens where it did.
        for (size_t i = p; i < end;) {
            const Shown& s = shown[i];
            if (s.link >= 0) {
                const Link& link = links[size_t(s.link)];
                if (link.plain)
                    strike(link.start, link.end);
                while (i < shown.size() && shown[i].link == s.link)
                    ++i;
                position = std::max(position, i);
                continue;
            }
            if (s.run < 0) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j + 1 < end && shown[j + 1].run == s.run)
                ++j;
            strike(s.start, shown[j].end);
            i = j + 1;
        }
    }

    if (strikes.empty())
        return std::string(text);
    static constexpr std::string_view open = "{\\strike ";
    std::string result;
    result.reserve(text.size() + strikes.size() * (open.size() + 1));
    size_t done = 0;
    for (const Strike& s : strikes) {
        result.append(text.substr(done, s.start - done));
        result.append(open);
        result.append(text.substr(s.start, s.end - s.start));
        result.push_back('}');
        done = s.end;
    }
    result.append(text.substr(done));
    return result;
}
