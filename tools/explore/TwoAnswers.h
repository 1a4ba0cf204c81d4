#pragma once

// One dialog answered two ways. The README: in dialogs Enter answers OK and Escape cancels; and
// the window's close asks what Sair asks. A share of runs, meeting a dialog with an OK or a Cancel
// button (or a page with Sair), answers it by the key (or closes the window) and keeps the other
// way, a click on the button, beside it in the script ("# answered two ways", ScriptCase.h). The
// script is played both ways: the screen after the answer (the shot answerShotName, the pointer
// resting at one place) and the user files at the end must be the same. The dialog's text fields
// are left out of the pictures: the click takes the focus from them, the key does not.

#include "tools/explore/Oracle.h"
#include "tools/explore/ProgramRun.h"

#include <optional>
#include <string>

namespace explore {

// The other way to the answer the line gives on the offer: for "key Enter" a click on the
// dialog's OK button (or the button its Enter answers), for "key Escape" on its Cancel, for
// "close" on the main menu's Sair; nothing where the offer has no such button.
std::optional<std::string> otherWayTo(const platform::ScreenOffer& offer, const std::string& line);
// The other way to Enter where the dialog's list, holding the focus with a row chosen, keeps Enter
// and answers it as another button does (the words' search: Procurar from its field, OK from its
// list); nothing elsewhere. The key's outcome must then be one of the two ways'.
std::optional<std::string> listsWayTo(const platform::ScreenOffer& offer, const std::string& line);

// A dialog the explorer answers two ways (with a button for the key's answer), and the key.
struct AnswerKey {
    std::string line;
    std::string other;
    // The other way when the dialog's list has the focus (listsWayTo); empty for none.
    std::string listsOther;
};
// The keys the offer may be answered by, each with its other way.
std::vector<AnswerKey> answerKeys(const platform::ScreenOffer& offer);

// The lines after an answer up to the shot that shows what it left: the pointer's rest and a
// settle, the same both ways.
std::vector<std::string> linesAfterAnswer();

// The judgement of the two plays of a script answered two ways: the first as written (by the
// key), the second by the other way.
Fault answersFault(const RunOutcome& byKey, const RunOutcome& otherWay, const std::string& key, const std::string& other);

} // namespace explore
