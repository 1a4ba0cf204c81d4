// The texts a reader meets in the entries, the media library, the curiosities, the quiz and the
// agenda, as the build wrote them to the disk, are spelled as Brazil wrote in 1998: none of the
// forms that came in with the later spelling agreement (no accent on "idéia" and "vôo", no
// diaeresis on "pingüim", no hyphens in "pôr-do-sol"). The infographics' labels are drawn into
// their pictures, so their descriptions are read instead. A name has one spelling throughout the
// disk, the one of 1998.

#include "framework/runtime/Archive.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/List.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/Table.h"
#include "framework/runtime/TextEncoding.h"

#include "tests/content/EachString.h"
#include "tests/support/LaterSpellings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

namespace fs = std::filesystem;

using qel::test::laterSpellingsIn;
using qel::test::lowerCp1252;

TEST(AlmanacSpelling, TheReadersTextsKeepTheSpellingOf1998)
{
    const char* const archives[] = { "Verbetes.DAT", "Midias.DAT", "DBCurio.dat", "Jogo.DAT", "Agenda.dat" };
    for (const char* name : archives) {
        SCOPED_TRACE(name);
        qelValue archive = qelOpenArchive(qelStringValue((fs::path(QEL_DISK_ROOT) / "disk" / "Media" / name).c_str()), 0);
        ASSERT_GT(qelCount(archive), 0);
        int strings = 0;
        for (int32_t r = 0; r < qelCount(archive); ++r)
            eachString(qelGet(archive, r), [&](const std::string& text) {
                ++strings;
                for (const std::string& word : laterSpellingsIn(text))
                    ADD_FAILURE() << "\"" << word << "\" in: " << text.substr(0, 160);
            });
        EXPECT_GT(strings, 0);
    }
}

TEST(AlmanacSpelling, TheInfographicsLabelsKeepTheSpellingOf1998)
{
    // The pictures' descriptions are UTF-8, read in cp1252 as the disk's texts are. The quiz's
    // scenes carry their words drawn the same way.
    for (const char* pictures : { "pictures-infographics.tbl", "pictures-jogo.tbl" }) {
        std::ifstream in(fs::path(QEL_CONTENT_ROOT) / "almanac" / pictures);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        ASSERT_FALSE(text.empty()) << pictures;
        for (const std::string& word : laterSpellingsIn(qelFromUtf8(text)))
            ADD_FAILURE() << "\"" << word << "\" in " << pictures;
    }
}

TEST(AlmanacSpelling, EachNameHasOneSpellingAsIn1998)
{
    // Lower-case in cp1252: the spelling a reader of 1998 saw, and the other one, which must
    // not appear beside it anywhere on the disk.
    struct Name {
        const char* kept;
        const char* other;
    };
    const Name names[] = {
        { "antig\xFCidade", "antiguidade" },
        { "iuri gagarin", "yuri gagarin" },
        { "santos-dumont", "santos dumont" },
        { "parati", "paraty" },
    };
    // Every text of a reader's: the records of each section, and the descriptions of the
    // pictures whose labels are drawn into them (UTF-8, read in cp1252).
    std::vector<std::pair<std::string, std::string>> texts;
    for (const char* name : { "Verbetes.DAT", "Midias.DAT", "DBCurio.dat", "Jogo.DAT", "Agenda.dat", "Atlas.DAT",
             "TimeLine.dat", "Retro.DAT", "Retro98.DAT" }) {
        qelValue archive = qelOpenArchive(qelStringValue((fs::path(QEL_DISK_ROOT) / "disk" / "Media" / name).c_str()), 0);
        std::string all;
        for (int32_t r = 0; r < qelCount(archive); ++r)
            eachString(qelGet(archive, r), [&](const std::string& text) { all += text + "\n"; });
        texts.emplace_back(name, all);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(QEL_CONTENT_ROOT) / "almanac")) {
        if (entry.path().filename().string().rfind("pictures", 0) == 0) {
            std::ifstream in(entry.path());
            texts.emplace_back(entry.path().filename().string(),
                qelFromUtf8(std::string((std::istreambuf_iterator<char>(in)), {})));
        }
    }
    for (const Name& name : names) {
        int kept = 0;
        for (auto& [where, text] : texts) {
            std::string lowered = lowerCp1252(text);
            kept += lowered.find(name.kept) != std::string::npos;
            EXPECT_EQ(lowered.find(name.other), std::string::npos) << where << " spells \"" << name.other << "\"";
        }
        // The kept spelling is found, so a text the check cannot read does not pass unseen.
        EXPECT_GT(kept, 0) << name.kept;
    }
}
