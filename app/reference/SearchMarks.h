#pragma once

// The words of a word search struck through in an entry's rich text, so the reader sees where
// the search found them.
//
// The searched text is read as the search reads it (accents folded, lower case, words between
// blanks): a word ending in "*" is matched as the start of longer words, and so is every word
// after it; "(a b c)" is one phrase; "(a)" is the word a. Only what the reader sees is searched,
// without regard to accents or case: the characters the rich-text parser shows, never its control
// words, picture names or the hidden targets of links (a paragraph, tab or picture reads as a
// blank). A match counts when it starts a word (at the start of the text or after a blank, "(",
// "{", a quote or "-") and ends one (at the end of the text or before a blank, ".", ",", a quote,
// ";", "}", ")", "!", "?" or "-"; any character for a prefix). Each run of plain text a counted
// match covers is wrapped in "{\strike " ... "}"; a match in the shown words of a link
// ("{\uldb words}!\{type:target\}") strikes the whole link, its target included, so the link
// still opens what it did. Words of a link of any other shape, of text already struck and of
// underlined text are left alone. The text is read once from left to right, taking at each point
// the earliest match of any word (the longest of those starting there); nothing else of the text
// changes, so the marked text shows the same characters and links as the text itself.

#include <string>
#include <string_view>

std::string markSearchWords(std::string_view text, std::string_view searchedText);
