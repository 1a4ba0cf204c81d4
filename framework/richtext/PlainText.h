#pragma once

// Plain text from the parser's items, as copy and print take it: text, link text and struck text,
// characters given by code, "\n" for each paragraph end and "\t" for each tab; pictures, page
// breaks, markers and layout items give nothing.

#include "framework/runtime/Value.h"

#include <string>
#include <string_view>

qelValue qelPlainTextOfRuns(const qelValue& textRuns);

// The plain text a text view shows for a rich text (a string): the text read as the view reads it
// (qelRtfTextBuffer, TextView.h) and parsed, then the plain text of its runs. A link gives its
// words and no target; the codes and what the reader drops give nothing.
std::string qelPlainTextOfRichText(std::string_view richText);
