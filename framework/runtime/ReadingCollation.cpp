#include "framework/runtime/Collation.h"

#include <cstdint>
#include <string>

namespace {

// One collation element of a character: its weight on each of the three levels of a reader's
// order, 0 where it has none on that level.
struct ReadingElement {
    uint8_t primary;
    uint8_t secondary;
    uint8_t tertiary;
};

// The collation elements of every cp1252 code in the order Portuguese is sorted by, the common
// order of the Unicode collation algorithm's root, which Portuguese keeps as it is: the weights
// are the ranks of the root's weights among those the 256 codes use, from 2 up (1 ends a level
// of a reading key). On the first level blanks come first, then punctuation and symbols, the
// digits, and the letters, each accented or capital form with its plain letter; the second level
// tells a plain letter before its accented forms (acute, grave, circumflex, caron, ring,
// diaeresis, tilde, stroke, cedilla in that order); the third, a small letter before its
// capital. Æ, Œ and ß read as "ae", "oe" and "ss" told apart on the second level, ½ as "1/2",
// … as "...". Control characters, the soft hyphen and the codes cp1252 leaves unassigned weigh
// nothing. Each row names its code and character.
constexpr ReadingElement readingElements[256][3] = {
    {}, // 00 control
    {}, // 01 control
    {}, // 02 control
    {}, // 03 control
    {}, // 04 control
    {}, // 05 control
    {}, // 06 control
    {}, // 07 control
    {}, // 08 control
    { { 2, 2, 2 } }, // 09 tab
    { { 3, 2, 2 } }, // 0A line feed
    { { 4, 2, 2 } }, // 0B vertical tab
    { { 5, 2, 2 } }, // 0C form feed
    { { 6, 2, 2 } }, // 0D carriage return
    {}, // 0E control
    {}, // 0F control
    {}, // 10 control
    {}, // 11 control
    {}, // 12 control
    {}, // 13 control
    {}, // 14 control
    {}, // 15 control
    {}, // 16 control
    {}, // 17 control
    {}, // 18 control
    {}, // 19 control
    {}, // 1A control
    {}, // 1B control
    {}, // 1C control
    {}, // 1D control
    {}, // 1E control
    {}, // 1F control
    { { 7, 2, 2 } }, // 20 space
    { { 15, 2, 2 } }, // 21 !
    { { 27, 2, 2 } }, // 22 "
    { { 46, 2, 2 } }, // 23 #
    { { 77, 2, 2 } }, // 24 $
    { { 47, 2, 2 } }, // 25 %
    { { 45, 2, 2 } }, // 26 &
    { { 21, 2, 2 } }, // 27 '
    { { 33, 2, 2 } }, // 28 (
    { { 34, 2, 2 } }, // 29 )
    { { 42, 2, 2 } }, // 2A *
    { { 63, 2, 2 } }, // 2B +
    { { 12, 2, 2 } }, // 2C ,
    { { 9, 2, 2 } }, // 2D -
    { { 19, 2, 2 } }, // 2E .
    { { 43, 2, 2 } }, // 2F /
    { { 81, 2, 2 } }, // 30 0
    { { 82, 2, 2 } }, // 31 1
    { { 83, 2, 2 } }, // 32 2
    { { 84, 2, 2 } }, // 33 3
    { { 85, 2, 2 } }, // 34 4
    { { 86, 2, 2 } }, // 35 5
    { { 87, 2, 2 } }, // 36 6
    { { 88, 2, 2 } }, // 37 7
    { { 89, 2, 2 } }, // 38 8
    { { 90, 2, 2 } }, // 39 9
    { { 14, 2, 2 } }, // 3A :
    { { 13, 2, 2 } }, // 3B ;
    { { 67, 2, 2 } }, // 3C <
    { { 68, 2, 2 } }, // 3D =
    { { 69, 2, 2 } }, // 3E >
    { { 17, 2, 2 } }, // 3F ?
    { { 41, 2, 2 } }, // 40 @
    { { 91, 2, 6 } }, // 41 A
    { { 92, 2, 6 } }, // 42 B
    { { 93, 2, 6 } }, // 43 C
    { { 94, 2, 6 } }, // 44 D
    { { 95, 2, 6 } }, // 45 E
    { { 96, 2, 6 } }, // 46 F
    { { 98, 2, 6 } }, // 47 G
    { { 99, 2, 6 } }, // 48 H
    { { 100, 2, 6 } }, // 49 I
    { { 101, 2, 6 } }, // 4A J
    { { 102, 2, 6 } }, // 4B K
    { { 103, 2, 6 } }, // 4C L
    { { 104, 2, 6 } }, // 4D M
    { { 105, 2, 6 } }, // 4E N
    { { 106, 2, 6 } }, // 4F O
    { { 107, 2, 6 } }, // 50 P
    { { 108, 2, 6 } }, // 51 Q
    { { 109, 2, 6 } }, // 52 R
    { { 110, 2, 6 } }, // 53 S
    { { 111, 2, 6 } }, // 54 T
    { { 112, 2, 6 } }, // 55 U
    { { 113, 2, 6 } }, // 56 V
    { { 114, 2, 7 } }, // 57 W
    { { 115, 2, 6 } }, // 58 X
    { { 116, 2, 6 } }, // 59 Y
    { { 117, 2, 6 } }, // 5A Z
    { { 35, 2, 2 } }, // 5B [
    { { 44, 2, 2 } }, // 5C backslash
    { { 36, 2, 2 } }, // 5D ]
    { { 55, 2, 2 } }, // 5E ^
    { { 8, 2, 2 } }, // 5F _
    { { 52, 2, 2 } }, // 60 `
    { { 91, 2, 2 } }, // 61 a
    { { 92, 2, 2 } }, // 62 b
    { { 93, 2, 2 } }, // 63 c
    { { 94, 2, 2 } }, // 64 d
    { { 95, 2, 2 } }, // 65 e
    { { 96, 2, 2 } }, // 66 f
    { { 98, 2, 2 } }, // 67 g
    { { 99, 2, 2 } }, // 68 h
    { { 100, 2, 2 } }, // 69 i
    { { 101, 2, 2 } }, // 6A j
    { { 102, 2, 2 } }, // 6B k
    { { 103, 2, 2 } }, // 6C l
    { { 104, 2, 2 } }, // 6D m
    { { 105, 2, 2 } }, // 6E n
    { { 106, 2, 2 } }, // 6F o
    { { 107, 2, 2 } }, // 70 p
    { { 108, 2, 2 } }, // 71 q
    { { 109, 2, 2 } }, // 72 r
    { { 110, 2, 2 } }, // 73 s
    { { 111, 2, 2 } }, // 74 t
    { { 112, 2, 2 } }, // 75 u
    { { 113, 2, 2 } }, // 76 v
    { { 114, 2, 2 } }, // 77 w
    { { 115, 2, 2 } }, // 78 x
    { { 116, 2, 2 } }, // 79 y
    { { 117, 2, 2 } }, // 7A z
    { { 37, 2, 2 } }, // 7B {
    { { 71, 2, 2 } }, // 7C |
    { { 38, 2, 2 } }, // 7D }
    { { 73, 2, 2 } }, // 7E ~
    {}, // 7F delete
    { { 80, 2, 2 } }, // 80 €
    {}, // 81 unassigned
    { { 24, 2, 2 } }, // 82 ‚
    { { 97, 2, 2 } }, // 83 ƒ
    { { 30, 2, 2 } }, // 84 „
    { { 19, 2, 5 }, { 19, 2, 5 }, { 19, 2, 5 } }, // 85 …
    { { 49, 2, 2 } }, // 86 †
    { { 50, 2, 2 } }, // 87 ‡
    { { 59, 2, 2 } }, // 88 ˆ
    { { 48, 2, 2 } }, // 89 ‰
    { { 110, 2, 6 }, { 0, 7, 2 } }, // 8A Š
    { { 25, 2, 2 } }, // 8B ‹
    { { 106, 3, 7 }, { 95, 2, 8 } }, // 8C Œ
    {}, // 8D unassigned
    { { 117, 2, 6 }, { 0, 7, 2 } }, // 8E Ž
    {}, // 8F unassigned
    {}, // 90 unassigned
    { { 22, 2, 2 } }, // 91 ‘
    { { 23, 2, 2 } }, // 92 ’
    { { 28, 2, 2 } }, // 93 “
    { { 29, 2, 2 } }, // 94 ”
    { { 51, 2, 2 } }, // 95 •
    { { 10, 2, 2 } }, // 96 –
    { { 11, 2, 2 } }, // 97 —
    { { 54, 2, 2 } }, // 98 ˜
    { { 111, 2, 11 }, { 104, 2, 11 } }, // 99 ™
    { { 110, 2, 2 }, { 0, 7, 2 } }, // 9A š
    { { 26, 2, 2 } }, // 9B ›
    { { 106, 3, 2 }, { 95, 2, 4 } }, // 9C œ
    {}, // 9D unassigned
    { { 117, 2, 2 }, { 0, 7, 2 } }, // 9E ž
    { { 116, 2, 6 }, { 0, 9, 2 } }, // 9F Ÿ
    { { 7, 2, 10 } }, // A0 no-break space
    { { 16, 2, 2 } }, // A1 ¡
    { { 76, 2, 2 } }, // A2 ¢
    { { 78, 2, 2 } }, // A3 £
    { { 75, 2, 2 } }, // A4 ¤
    { { 79, 2, 2 } }, // A5 ¥
    { { 72, 2, 2 } }, // A6 ¦
    { { 39, 2, 2 } }, // A7 §
    { { 57, 2, 2 } }, // A8 ¨
    { { 61, 2, 2 } }, // A9 ©
    { { 91, 2, 11 } }, // AA ª
    { { 31, 2, 2 } }, // AB «
    { { 70, 2, 2 } }, // AC ¬
    {}, // AD soft hyphen
    { { 62, 2, 2 } }, // AE ®
    { { 56, 2, 2 } }, // AF ¯
    { { 60, 2, 2 } }, // B0 °
    { { 64, 2, 2 } }, // B1 ±
    { { 83, 2, 9 } }, // B2 ²
    { { 84, 2, 9 } }, // B3 ³
    { { 53, 2, 2 } }, // B4 ´
    { { 119, 2, 3 } }, // B5 µ
    { { 40, 2, 2 } }, // B6 ¶
    { { 20, 2, 2 } }, // B7 ·
    { { 58, 2, 2 } }, // B8 ¸
    { { 82, 2, 9 } }, // B9 ¹
    { { 106, 2, 11 } }, // BA º
    { { 32, 2, 2 } }, // BB »
    { { 82, 2, 12 }, { 74, 2, 7 }, { 85, 2, 12 } }, // BC ¼
    { { 82, 2, 12 }, { 74, 2, 7 }, { 83, 2, 12 } }, // BD ½
    { { 84, 2, 12 }, { 74, 2, 7 }, { 85, 2, 12 } }, // BE ¾
    { { 18, 2, 2 } }, // BF ¿
    { { 91, 2, 6 }, { 0, 5, 2 } }, // C0 À
    { { 91, 2, 6 }, { 0, 4, 2 } }, // C1 Á
    { { 91, 2, 6 }, { 0, 6, 2 } }, // C2 Â
    { { 91, 2, 6 }, { 0, 10, 2 } }, // C3 Ã
    { { 91, 2, 6 }, { 0, 9, 2 } }, // C4 Ä
    { { 91, 2, 6 }, { 0, 8, 2 } }, // C5 Å
    { { 91, 3, 7 }, { 95, 2, 8 } }, // C6 Æ
    { { 93, 2, 6 }, { 0, 12, 2 } }, // C7 Ç
    { { 95, 2, 6 }, { 0, 5, 2 } }, // C8 È
    { { 95, 2, 6 }, { 0, 4, 2 } }, // C9 É
    { { 95, 2, 6 }, { 0, 6, 2 } }, // CA Ê
    { { 95, 2, 6 }, { 0, 9, 2 } }, // CB Ë
    { { 100, 2, 6 }, { 0, 5, 2 } }, // CC Ì
    { { 100, 2, 6 }, { 0, 4, 2 } }, // CD Í
    { { 100, 2, 6 }, { 0, 6, 2 } }, // CE Î
    { { 100, 2, 6 }, { 0, 9, 2 } }, // CF Ï
    { { 94, 3, 7 } }, // D0 Ð
    { { 105, 2, 6 }, { 0, 10, 2 } }, // D1 Ñ
    { { 106, 2, 6 }, { 0, 5, 2 } }, // D2 Ò
    { { 106, 2, 6 }, { 0, 4, 2 } }, // D3 Ó
    { { 106, 2, 6 }, { 0, 6, 2 } }, // D4 Ô
    { { 106, 2, 6 }, { 0, 10, 2 } }, // D5 Õ
    { { 106, 2, 6 }, { 0, 9, 2 } }, // D6 Ö
    { { 66, 2, 2 } }, // D7 ×
    { { 106, 2, 6 }, { 0, 11, 2 } }, // D8 Ø
    { { 112, 2, 6 }, { 0, 5, 2 } }, // D9 Ù
    { { 112, 2, 6 }, { 0, 4, 2 } }, // DA Ú
    { { 112, 2, 6 }, { 0, 6, 2 } }, // DB Û
    { { 112, 2, 6 }, { 0, 9, 2 } }, // DC Ü
    { { 116, 2, 6 }, { 0, 4, 2 } }, // DD Ý
    { { 118, 2, 7 } }, // DE Þ
    { { 110, 3, 2 }, { 110, 2, 4 } }, // DF ß
    { { 91, 2, 2 }, { 0, 5, 2 } }, // E0 à
    { { 91, 2, 2 }, { 0, 4, 2 } }, // E1 á
    { { 91, 2, 2 }, { 0, 6, 2 } }, // E2 â
    { { 91, 2, 2 }, { 0, 10, 2 } }, // E3 ã
    { { 91, 2, 2 }, { 0, 9, 2 } }, // E4 ä
    { { 91, 2, 2 }, { 0, 8, 2 } }, // E5 å
    { { 91, 3, 2 }, { 95, 2, 4 } }, // E6 æ
    { { 93, 2, 2 }, { 0, 12, 2 } }, // E7 ç
    { { 95, 2, 2 }, { 0, 5, 2 } }, // E8 è
    { { 95, 2, 2 }, { 0, 4, 2 } }, // E9 é
    { { 95, 2, 2 }, { 0, 6, 2 } }, // EA ê
    { { 95, 2, 2 }, { 0, 9, 2 } }, // EB ë
    { { 100, 2, 2 }, { 0, 5, 2 } }, // EC ì
    { { 100, 2, 2 }, { 0, 4, 2 } }, // ED í
    { { 100, 2, 2 }, { 0, 6, 2 } }, // EE î
    { { 100, 2, 2 }, { 0, 9, 2 } }, // EF ï
    { { 94, 3, 2 } }, // F0 ð
    { { 105, 2, 2 }, { 0, 10, 2 } }, // F1 ñ
    { { 106, 2, 2 }, { 0, 5, 2 } }, // F2 ò
    { { 106, 2, 2 }, { 0, 4, 2 } }, // F3 ó
    { { 106, 2, 2 }, { 0, 6, 2 } }, // F4 ô
    { { 106, 2, 2 }, { 0, 10, 2 } }, // F5 õ
    { { 106, 2, 2 }, { 0, 9, 2 } }, // F6 ö
    { { 65, 2, 2 } }, // F7 ÷
    { { 106, 2, 2 }, { 0, 11, 2 } }, // F8 ø
    { { 112, 2, 2 }, { 0, 5, 2 } }, // F9 ù
    { { 112, 2, 2 }, { 0, 4, 2 } }, // FA ú
    { { 112, 2, 2 }, { 0, 6, 2 } }, // FB û
    { { 112, 2, 2 }, { 0, 9, 2 } }, // FC ü
    { { 116, 2, 2 }, { 0, 4, 2 } }, // FD ý
    { { 118, 2, 2 } }, // FE þ
    { { 116, 2, 2 }, { 0, 9, 2 } }, // FF ÿ
};

// A middle dot after an L is no punctuation but a mark of the L's ("l·l"): no primary weight, and
// the last of the second level's.
constexpr ReadingElement dotAfterL[3] = { { 0, 13, 2 } };

// Appends one level of a text's weights, and the 1 that ends it.
void appendLevel(std::string& key, const char* text, uint8_t ReadingElement::*level)
{
    for (const char* p = text; *p; ++p) {
        bool marksL = *p == '\xB7' && p != text && (p[-1] == 'l' || p[-1] == 'L');
        for (const ReadingElement& element : marksL ? dotAfterL : readingElements[static_cast<unsigned char>(*p)])
            if (element.*level != 0)
                key += char(element.*level);
    }
    key += '\x01';
}

} // namespace

void qelAppendReadingKey(std::string& key, const char* text)
{
    appendLevel(key, text, &ReadingElement::primary);
    appendLevel(key, text, &ReadingElement::secondary);
    appendLevel(key, text, &ReadingElement::tertiary);
    key += text;
}

int32_t qelCollateForReading(const char* a, const char* b)
{
    std::string x;
    std::string y;
    qelAppendReadingKey(x, a);
    qelAppendReadingKey(y, b);
    int order = x.compare(y);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}
