#pragma once

// The word search typed as a reader types it: words taken from the pages the runs have seen. An
// entry is seen once its title shows on a screen: a row of a list of entries, a row of the word
// search's results, a link to its page. What its page shows (the title and the text) is read from
// the disk's shown texts of the entries (Media/KeyWord.pag). A query is the entry's title, two
// words that follow each other in its text put in parentheses (a phrase), or the start of one of
// its words followed by "*". Typed into the search's field (the text there cleared first) and
// searched with Enter; once the results show, one of the controls that act on them is pressed:
// Ok, Salvar roteiro (the entries found as a new tour), Limpar, a row chosen or opened, or
// another of the dialog's buttons, each in turn, so that what follows a search of every kind is
// reached.

#include "tools/explore/Chooser.h"
#include "tools/explore/ProgramRun.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace explore {

// The titles of entries the offer shows (cp1252, as the screen shows them): the rows of a list of
// entries, the word search's rows of entries ("Verbetes: TITLE"), the links to an entry's page
// ("jump:VerbeteForm;NAME").
std::vector<std::string> entryTitlesShown(const platform::ScreenOffer& offer);

// A title folded as the search folds words: small letters without their accents, every run of
// other characters one blank, none at the ends ("Amazonas (estado)" and "Amazonas, estado" alike).
std::string foldedTitle(const std::string& cp1252);

// What each entry's page shows, by its folded title: the text below its title (cp1252). Read once
// from the disk; empty when the disk has no shown texts.
const std::map<std::string, std::string>& entryPageTexts(const std::string& disk);

// A query for the entry of the title (cp1252), whose page shows `text` (empty when not known):
// its title, two words in a row of its text in parentheses, or a word's start and "*".
std::string searchQuery(const std::string& title, const std::string& text, Chooser& chooser);

// The lines that type the query into the search's field, the text there cleared first, and run
// the search; none when the offer is not the word search's with its field.
std::vector<std::string> searchLines(const platform::ScreenOffer& offer, const std::string& query);

// The lines that press one of the controls acting on the results the word search shows: each of
// its buttons, a row chosen and then Ok, a row opened; in `pressed` the control's name. None when
// the offer shows no results.
std::vector<std::string> resultLines(const platform::ScreenOffer& offer, Chooser& chooser, std::string& pressed);

// Whether the offer is the word search's dialog.
bool isWordSearch(const platform::ScreenOffer& offer);

} // namespace explore
