// The one list of later spellings (tests/support/LaterSpellings.h) that the disk's spelling
// checks share: it finds every word that either check looked for on its own, in the cases and
// the surroundings the disk's texts give them, and none of the spellings of 1998.

#include "framework/runtime/TextEncoding.h"
#include "tests/support/LaterSpellings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using qel::test::laterSpellingsIn;

TEST(LaterSpellings, FindEveryWordEitherCheckLookedFor)
{
    // The words of the check over the readers' texts (the entries, the media library, the
    // curiosities, the quiz, the agenda), then those of the check over the atlas, the timeline
    // and the review, lower-case in cp1252.
    const std::vector<std::string> readersTexts = { "ideia", "ideias", "plateia", "plateias", "assembleia",
        "europeia", "europeias", "coreia", "estreia", "estreias", "geleia", "colmeia", "jiboia", "boia", "heroico",
        "heroica", "paranoia", "asteroide", "asteroides", "voo", "voos", "enjoo", "veem", "leem", "creem", "deem",
        "pinguim", "pinguins", "frequente", "frequentes", "frequ\xEAncia", "cinquenta", "sequ\xEAncia",
        "consequ\xEAncia", "tranquilo", "tranquila", "lingui\xE7" "a", "bil\xEDngue", "aguentar", "p\xF4r do sol",
        "pau a pique", "dia a dia", "fim de semana", "p\xE9 de moleque", "m\xE3o de obra" };
    const std::vector<std::string> atlasTimelineReview = { "voo", "voos", "enjoo", "leem", "creem", "deem", "veem",
        "assembleia", "estreia", "coreia", "europeia", "europeias", "ideia", "ideias", "pompeia", "pangeia", "plateia",
        "geleia", "epopeia", "odisseia", "heroico", "heroica", "joia", "joias", "boia", "jiboia", "paranoia",
        "asteroide", "asteroides", "antiguidade", "sequestro", "sequestros", "sequestradores", "frequente",
        "frequentes", "cinquenta", "tranquilo", "tranquila", "linguistica", "pinguim", "bilingue", "eloquente",
        "polo sul", "polo norte", "coautor", "coinventor", "autoestrada", "infraestrutura", "micro-ondas" };
    for (const std::vector<std::string>* words : { &readersTexts, &atlasTimelineReview }) {
        for (const std::string& word : *words) {
            // Within a sentence, between a comma and a full stop, as a text would hold it.
            std::set<std::string> found = laterSpellingsIn("Disse que, " + word + ", era assim.");
            EXPECT_EQ(found, std::set<std::string> { word }) << word;
        }
    }
}

TEST(LaterSpellings, FindAWordInAnyCaseBetweenAnyMarksButNotInsideAnother)
{
    struct Case {
        const char* text; // cp1252
        std::set<std::string> found;
    };
    const Case cases[] = {
        // The spellings of 1998 pass.
        { "Uma id\xE9ia, um v\xF4o, o ping\xFCim e a freq\xFC\xEAncia.", {} },
        { "O p\xF4r-do-sol no P\xF3lo Sul, com o co-autor, no microondas.", {} },
        // The later ones, whatever their case; an accented capital is lowered as well.
        { "IDEIA", { "ideia" } },
        { "A Frequ\xCAncia", { "frequ\xEAncia" } },
        { "Polo Sul e P\xF4r do Sol", { "polo sul", "p\xF4r do sol" } },
        // Between cp1252's quotation marks and dashes, which are no letters.
        { "\x93ideia\x94 \xABvoo\xBB \x96joia\x97", { "ideia", "voo", "joia" } },
        // A word is found on its own, not as a part of a longer one, plain or accented.
        { "ideias", { "ideias" } },
        { "boiada, voou, abideia, idei\xE1", {} },
        { "micro-ondas", { "micro-ondas" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(laterSpellingsIn(c.text), c.found) << c.text;
}

TEST(LaterSpellings, FindAnAccentedLaterSpellingInAUtf8TextReadInCp1252)
{
    // The pictures' descriptions are UTF-8: read in cp1252, a later spelling with an accent is
    // found as in the disk's records.
    EXPECT_EQ(laterSpellingsIn(qelFromUtf8("Bil\xC3\xADngue, a sequ\xC3\xAAncia")),
        (std::set<std::string> { "bil\xEDngue", "sequ\xEAncia" }));
    EXPECT_EQ(laterSpellingsIn(qelFromUtf8("Bil\xC3\xADng\xC3\xBC" "e, a seq\xC3\xBC\xC3\xAAncia")),
        std::set<std::string> {});
}

} // namespace
