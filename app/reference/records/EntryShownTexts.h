#pragma once

// What an entry's page shows, as the word search looks for a phrase in it, and the file that
// keeps it so for every entry.
//
// "KeyWord.pag", beside the keyword files, is an archive whose item n is what the page of the
// entry in record n of "Verbetes.DAT" shows (EntryRecords.h): a list of two strings, the text as
// the page's text view shows it (qelPlainTextOfRichText, framework/richtext/PlainText.h) and the
// "see also" line as its own view shows it (the same of entrySeeAlsoLine; empty when the page
// hides the view). The disk builder writes it from "Verbetes.DAT", so the search reads the shown
// texts instead of reading each candidate's rich text at every query. A disk without it (an
// original disk) is searched as before, each candidate's texts read then.

#include <cstdint>

namespace entryshown {
constexpr int32_t textElement = 0;
constexpr int32_t seeAlsoElement = 1;
constexpr int32_t elementCount = 2;
} // namespace entryshown
