#pragma once

// The almanac is spelled as Brazil wrote in 1998. The spellings that came in with the later
// orthographic agreement (the accent dropped from "idéia", "vôo" and "pólo", the diaeresis from
// "pingüim", the hyphens from "pôr-do-sol" and "microondas" given one) must appear nowhere a
// reader looks: one list of them, and one finder, for every check of the disk's texts.

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace qel::test {

// The later spellings, lower-case in cp1252: single words, and compounds of several words (with
// the spaces or the hyphen the later agreement writes).
inline const std::vector<std::string>& laterSpellings()
{
    static const std::vector<std::string> spellings = {
        // The accent dropped from the open "ei" and "oi" of a stressed syllable.
        "ideia", "ideias", "plateia", "plateias", "assembleia", "europeia", "europeias", "coreia", "estreia",
        "estreias", "geleia", "colmeia", "pompeia", "pangeia", "epopeia", "odisseia", "jiboia", "boia", "joia", "joias",
        "heroico", "heroica", "paranoia", "asteroide", "asteroides",
        // The circumflex dropped from a doubled vowel.
        "voo", "voos", "enjoo", "veem", "leem", "creem", "deem",
        // The diaeresis dropped.
        "pinguim", "pinguins", "frequente", "frequentes", "frequ\xEAncia", "cinquenta", "sequ\xEAncia",
        "consequ\xEAncia", "tranquilo", "tranquila", "lingui\xE7" "a", "bil\xEDngue", "bilingue", "aguentar",
        "antiguidade", "sequestro", "sequestros", "sequestradores", "linguistica", "eloquente",
        // The accent of a word told from another by it ("pólo", the pole).
        "polo sul", "polo norte",
        // Prefixes joined, or given a hyphen, the other way from 1998.
        "coautor", "coinventor", "autoestrada", "infraestrutura", "micro-ondas",
        // Compounds that 1998 wrote with hyphens.
        "p\xF4r do sol", "pau a pique", "dia a dia", "fim de semana", "p\xE9 de moleque", "m\xE3o de obra",
    };
    return spellings;
}

// A cp1252 letter: ASCII letters and the accented ones from 0xC0 on (but the signs at 0xD7 and
// 0xF7). The bytes between (quotes, dashes, ordinals) part words.
inline bool isCp1252Letter(unsigned char c)
{
    return std::isalpha(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

// The text in lower case, the accented capitals of cp1252 included.
inline std::string lowerCp1252(std::string text)
{
    for (char& c : text) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x80)
            c = char(std::tolower(u));
        else if (u >= 0xC0 && u <= 0xDE && u != 0xD7)
            c = char(u + 0x20);
    }
    return text;
}

// The later spellings that stand in the text (cp1252, any case) as words of their own: no letter,
// plain or accented, touches one on either side.
inline std::set<std::string> laterSpellingsIn(const std::string& text)
{
    const std::string lowered = lowerCp1252(text);
    auto letterAt = [&](size_t at) { return at < lowered.size() && isCp1252Letter(static_cast<unsigned char>(lowered[at])); };
    std::set<std::string> found;
    for (const std::string& spelling : laterSpellings()) {
        for (size_t at = lowered.find(spelling); at != std::string::npos; at = lowered.find(spelling, at + 1)) {
            if ((at == 0 || !letterAt(at - 1)) && !letterAt(at + spelling.size())) {
                found.insert(spelling);
                break;
            }
        }
    }
    return found;
}

} // namespace qel::test
