#pragma once

// The word search's folding of a text (cp1252): each character lower-cased, then folded (accents
// dropped: qelSearchFold, CaseMap.h, which the lists' typed words share). The
// search folds a query so, and the keyword files key the words of the texts folded the same way,
// so a query's word meets the index's key.

#include <string>

std::string searchFold(const std::string& text);
