#include "framework/runtime/Collation.h"
#include "framework/runtime/StringObject.h"
#include "framework/runtime/TextEncoding.h"
#include "tests/support/PortugueseOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

TEST(Collation, WeightCensus)
{
    int digits = 0, letters = 0, collatedControl = 0, ignored = 0;
    int uses[256] = {};
    for (int c = 0; c < 256; ++c) {
        int w = qelCollationWeights[c];
        ++uses[w];
        if (w <= 9)
            ++digits;
        else if (w <= 124)
            ++letters;
        else if (w == 125)
            ++collatedControl;
        else
            ++ignored;
    }
    EXPECT_EQ(digits, 10);
    EXPECT_EQ(letters, 114);
    EXPECT_EQ(collatedControl, 1);
    EXPECT_EQ(ignored, 131);
    // Every weight is used once, except 119 (never) and 179 (NUL and code 1).
    for (int w = 0; w < 256; ++w)
        EXPECT_EQ(uses[w], w == 119 ? 0 : (w == 179 ? 2 : 1)) << w;
}

TEST(Collation, WeightsOfChosenCodes)
{
    const struct {
        const char* character;
        int weight;
    } cases[] = {
        { "0", 0 },
        { "9", 9 },
        { "A", 10 },
        { "a", 11 },
        { "À"_cp, 12 },
        { "à"_cp, 13 },
        { "æ"_cp, 25 },
        { "B", 26 },
        { "Ç"_cp, 30 },
        { "ç"_cp, 31 },
        { "ë"_cp, 43 },
        { "ï"_cp, 59 },
        { "ñ"_cp, 71 },
        { "Œ"_cp, 86 },
        { "œ"_cp, 87 },
        { "Š"_cp, 96 },
        { "ß"_cp, 98 },
        { "ü"_cp, 110 },
        { "y", 118 },
        { "ÿ"_cp, 120 },
        { "Ý"_cp, 121 },
        { "ý"_cp, 122 },
        { "Z", 123 },
        { "z", 124 },
        { "\x10", 125 },
        { "\x03", 126 },
        { "\x0f", 138 },
        { "\x02", 139 },
        { "\x11", 140 },
        { "\x1f", 154 },
        { " ", 155 },
        { "!", 156 },
        { "/", 170 },
        { ":", 171 },
        { "@", 177 },
        { "÷"_cp, 178 },
        { "\x01", 179 },
        { "[", 180 },
        { "`", 185 },
        { "{", 186 },
        { "~", 189 },
        { "\x7f", 190 },
        { "€"_cp, 191 },
        { "‰"_cp, 200 },
        { "‹"_cp, 201 },
        { "\x8d", 202 },
        { "Ÿ"_cp, 218 },
        { "¿"_cp, 250 },
        { "Ð"_cp, 251 },
        { "×"_cp, 252 },
        { "Þ"_cp, 253 },
        { "ð"_cp, 254 },
        { "þ"_cp, 255 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(qelCollationWeights[static_cast<unsigned char>(c.character[0])], c.weight) << c.weight;
    EXPECT_EQ(qelCollationWeights[0], 179);
}

TEST(Collation, OrderRules)
{
    const struct {
        const char* a;
        const char* b;
        int result; // the sign, except where the exact difference matters
        bool exact;
    } cases[] = {
        { "A", "a", -1, false },
        { "a", "À"_cp, -1, false },
        { "À"_cp, "B", -1, false },
        { "a", "B", -1, false }, // not byte order
        { "abc", "a-b c", 0, true }, // blanks and punctuation take no part
        { "  abc!", "abc", 0, true },
        { "abc", "ab", 29 - 179, true }, // a prefix collates after: the NUL weighs 179
        { "", "a", 179 - 11, true },
        { "", "0", 179, true },
        { "", "   ", 0, true },
        { "", "", 0, true },
        { "cao", "cão"_cp, 11 - 19, true },
        { "x\x10", "x", 125 - 179, true }, // code 16 takes part
        { "Ôa"_cp, "Oz", 78 - 72, true },
    };
    for (const auto& c : cases) {
        int32_t result = qelCollateText(c.a, c.b);
        if (c.exact) {
            EXPECT_EQ(result, c.result) << c.a << " | " << c.b;
        } else {
            EXPECT_EQ((result > 0) - (result < 0), c.result) << c.a << " | " << c.b;
        }
        EXPECT_EQ(qelCollateText(c.b, c.a), -result);
    }
}

TEST(Collation, SortsWordsAsAReaderExpects)
{
    std::vector<std::string> words = { "Zebra", "b", "água"_cp, "Agua", "B", "ação"_cp, "acao", "10", "2", "" };
    std::stable_sort(words.begin(), words.end(),
        [](const std::string& x, const std::string& y) { return qelCollateText(x.c_str(), y.c_str()) < 0; });
    // The first letter that differs decides, capital before small: Agua before acao.
    const std::vector<std::string> expected
        = { "10", "2", "Agua", "acao", "ação"_cp, "água"_cp, "B", "b", "Zebra", "" };
    EXPECT_EQ(words, expected);
}

TEST(Collation, ReadersOrderPutsAccentedWordsWithTheirPlainForms)
{
    std::vector<std::string> words = { "Am\xE9rica do Norte", "Amazonas (estado)", "\xC1" "frica", "Amazonas", "Angola",
        "Afeganist\xE3o", "agua", "\xE1gua", "\xC1gua", "\xC9pocas", "epoca", "10", "2", "" };
    std::stable_sort(words.begin(), words.end(),
        [](const std::string& x, const std::string& y) { return qelCollateForReading(x.c_str(), y.c_str()) < 0; });
    // Letters without accent or case first; a word before the longer names it begins; then
    // accents, then case (a small letter before its capital).
    const std::vector<std::string> expected = { "", "10", "2", "Afeganist\xE3o", "\xC1" "frica", "agua", "\xE1gua",
        "\xC1gua", "Amazonas", "Amazonas (estado)", "Am\xE9rica do Norte", "Angola", "epoca", "\xC9pocas" };
    EXPECT_EQ(words, expected);
}

TEST(Collation, CompareIsUnsignedByteOrder)
{
    EXPECT_EQ(qelCompareText("a", "b"), -1);
    EXPECT_EQ(qelCompareText("b", "a"), 1);
    EXPECT_EQ(qelCompareText("ab", "ab"), 0);
    EXPECT_EQ(qelCompareText("ab", "a"), 1);
    EXPECT_EQ(qelCompareText("\xe9", "z"), 1);
    EXPECT_EQ(qelCompareText("B", "a"), -1);
}

namespace {

// The order two reading keys give: -1, 0 or 1.
int keyOrder(const std::string& a, const std::string& b)
{
    std::string x;
    std::string y;
    qelAppendReadingKey(x, a.c_str());
    qelAppendReadingKey(y, b.c_str());
    int order = x.compare(y);
    return (order > 0) - (order < 0);
}

int readingOrder(const std::string& a, const std::string& b)
{
    int32_t order = qelCollateForReading(a.c_str(), b.c_str());
    return (order > 0) - (order < 0);
}

} // namespace

// Reading keys compared as bytes give the reader's order on texts that differ in every way it
// weighs: accents and case alone, cp1252's letters above Latin-1's control range (Š, Œ, Ÿ, Ž),
// letters with marks of their own (ÿ, Ý, Ø) and ligatures read as two letters (Æ, Œ, ß), blanks
// and punctuation, a text that begins another, code 16, control characters and bytes that are
// no letters; then on
// texts drawn at random from those characters, every pair both ways.
TEST(Collation, ReadingKeysCompareAsTheTextsCollate)
{
    const std::vector<std::string> chosen = { "", " ", "a", "A", "\xE1", "\xC1", "\xE0", "\xE2", "\xE3", "\xE4", "\xE5",
        "\xE6", "\xC6", "ae", "agua", "\xC1gua", "\xE1gua", "Agua", "\xC1gua!", "\xC1-gua", "a gua", "Amazonas",
        "Amazonas (estado)", "Am\xE9rica", "Afeganist\xE3o", "\xC1" "frica", "\x8A" "ao", "\x9A" "ao", "Sao", "sao",
        "S\xE3o", "\x8C" "uvre", "\x9C" "uvre", "Oeuvre", "\x9F", "\xFF", "\xDD", "\xFD", "y", "Y", "z", "Z", "\x8E", "\x9E",
        "\xDF", "ss", "\xD8", "\xF8", "o", "\xD0", "\xF0", "\xDE", "\xFE", "\xD7", "\xF7", "\x10", "x\x10", "x", "x\x01",
        "\x7F", "\x80", "\x96", "1", "10", "2", "1 0", "Rio", "Rio Negro", "Rio-Negro", "rio negro", "RIO NEGRO",
        "Linha do Tempo: 12/7/1998", "Linha do Tempo: 1532", "Linha do Tempo: 500 a.C." };
    for (const std::string& a : chosen)
        for (const std::string& b : chosen)
            EXPECT_EQ(keyOrder(a, b), readingOrder(a, b)) << a << " | " << b;

    // Why 400 texts of up to 6 characters: 160,000 ordered pairs, among them many that agree
    // on one level and differ on the next.
    const std::string alphabet = "aA\xE1\xC1\xE0\xE3\xE6\xC6" "eE\xE9\xC9oO\xF3\xF6\xD8\x8C\x9C" "sS\x8A\x9A\xDF"
                                 "yY\xFF\xDD\x9F" "zZ\x8E\x9E" "c\xE7\xC7" "09 -.,(\x10\x01\x7F\x96\xD0\xDE\xD7";
    std::mt19937 random(1998);
    std::vector<std::string> drawn(400);
    for (std::string& text : drawn) {
        size_t length = random() % 7;
        for (size_t i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
    }
    int differences = 0;
    for (const std::string& a : drawn)
        for (const std::string& b : drawn)
            differences += keyOrder(a, b) != readingOrder(a, b);
    EXPECT_EQ(differences, 0);
}

// The reader's order is the order Portuguese is sorted by, as ICU's collation gives it: letters
// first, then accents, then case, blanks and punctuation before digits and letters. Names that
// compare by case or by their blanks in other orders, then texts drawn at random from every
// cp1252 code and from the letters, marks and signs that differ on one level only; where ICU
// finds two texts alike, the reader's order may tell them apart by their bytes.
TEST(Collation, ReadersOrderIsTheOrderPortugueseIsSortedBy)
{
    PortugueseOrder portuguese;
    ASSERT_TRUE(portuguese.ready());
    auto expectSameOrder = [&](const std::string& a, const std::string& b) {
        int expected = portuguese.compare(a, b);
        int order = qelCollateForReading(a.c_str(), b.c_str());
        order = (order > 0) - (order < 0);
        if (expected != 0)
            EXPECT_EQ(order, expected) << portuguese.utf8(a) << " | " << portuguese.utf8(b);
        else
            EXPECT_EQ(order == 0, a == b) << portuguese.utf8(a) << " | " << portuguese.utf8(b);
        return expected == 0 || order == expected;
    };
    const char* const names[][2] = {
        { "Costa do Marfim", "Costa Rica" },
        { "Port-of-Spain", "Port-Vila" },
        { "Guin\xE9 Equatorial", "Guin\xE9-Bissau" },
        { "\xC1" "frica do Sul", "Alb\xE2nia" },
        { "Afeganist\xE3o", "\xC1" "frica do Sul" },
        { "\xCDndia", "Indon\xE9sia" },
        { "Ir\xE3", "Iraque" },
        { "S\xE3o Tom\xE9 e Pr\xEDncipe", "Santa L\xFA" "cia" },
        { "Rio de Janeiro", "Rio Grande do Norte" },
        { "MA", "Ma" },
    };
    for (const auto& pair : names) {
        expectSameOrder(pair[0], pair[1]);
        expectSameOrder(pair[1], pair[0]);
    }

    std::string everyCode;
    for (int c = 1; c < 256; ++c)
        everyCode += char(c);
    const std::string alike = "aA\xE1\xC1\xE0\xE2\xE3\xE4\xE5\xE6\xC6" "eE\xE9\xC9oO\xF3\xF5\xF6\xD8\xF8\x8C\x9C"
                              "sS\x8A\x9A\xDF" "yY\xFF\xDD\x9F" "zZ\x8E\x9E" "c\xE7\xC7" "dD\xD0\xF0" "lL\xB7"
                              "0129\xB2\xB9\xBD\xBC" " \xA0-_.,'\x96\x97\x85(\t\x10\x01\x7F\xAD\x81\x99\xAA\xBA";
    std::mt19937 random(1998);
    // Why 200,000 pairs of up to 8 characters: every code meets every other many times, and
    // pairs that agree on one level and differ on the next are common among the alike letters.
    int differences = 0;
    for (int i = 0; i < 200000; ++i) {
        const std::string& alphabet = i % 2 ? everyCode : alike;
        std::string a;
        std::string b;
        for (size_t length = random() % 9; length > 0; --length)
            a += alphabet[random() % alphabet.size()];
        if (i % 3 == 0 && !a.empty()) {
            b = a;
            b[random() % b.size()] = alphabet[random() % alphabet.size()];
        } else {
            for (size_t length = random() % 9; length > 0; --length)
                b += alphabet[random() % alphabet.size()];
        }
        int expected = portuguese.compare(a, b);
        int order = qelCollateForReading(a.c_str(), b.c_str());
        order = (order > 0) - (order < 0);
        bool same = expected != 0 ? order == expected : (order == 0) == (a == b);
        if (!same && differences++ < 10)
            ADD_FAILURE() << portuguese.utf8(a) << " | " << portuguese.utf8(b) << ": " << order << " for " << expected;
    }
    EXPECT_EQ(differences, 0);
}
