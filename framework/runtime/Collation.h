#pragma once

#include <array>
#include <cstdint>
#include <string>

// Text orders over cp1252 bytes.
//
// The collation weight table gives every code a weight: digits 0-9, letters 10-124 (a capital,
// its small letter, then the accented forms), code 16 125, and 126-255 for blanks, punctuation
// and control characters. Weights of 126 and up are ignored when collating, and the terminating
// NUL weighs 179, so a prefix collates after the longer text.
extern const std::array<uint8_t, 256> qelCollationWeights;

constexpr int qelFirstIgnoredWeight = 126;
constexpr int qelEndOfTextWeight = 179;

// Collation of two NUL-terminated texts: weight(a) - weight(b) at the first difference.
int32_t qelCollateText(const char* a, const char* b);
// The order Portuguese is sorted by, in which a reader looks names up (ReadingCollation.cpp):
// letters and digits without their accents or case first, blanks and punctuation before every
// digit and letter and a text before the longer texts it begins ("Costa do Marfim" before "Costa
// Rica", "África" between "Afeganistão" and "América", "Amazonas" before "Amazonas (estado)");
// texts alike so far by their accents (a plain letter before its accented forms), then by case
// (a small letter before its capital), then byte by byte. Negative, 0 or positive.
int32_t qelCollateForReading(const char* a, const char* b);
// Appends the reading key of a NUL-terminated text to KEY: two texts' keys compare as bytes
// (unsigned, the shorter first when one begins the other, as std::string and memcmp compare) as
// qelCollateForReading compares the texts, equal exactly when it answers 0. A key holds no NUL,
// so it compares so as a string value too. A long sort makes each text's key once instead of
// collating the texts again at every comparison.
void qelAppendReadingKey(std::string& key, const char* text);
// Unsigned byte-wise comparison up to the first NUL: -1, 0 or 1.
int32_t qelCompareText(const char* a, const char* b);
