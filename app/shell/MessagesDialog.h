#pragma once

// The yes/no question whose text lies in its resource: "Sim" answers "Sim"; "Não", "Fechar",
// Enter and Escape answer "Não", the answer that changes nothing. The object registered under a
// name is reused at every opening, so each run starts at "Não": Escape never repeats the
// previous run's answer.

#include "app/shell/ShellClass.h"
#include "framework/ui/MediaDialogObject.h"

#include <optional>

class MessagesDialog : public qelMediaDialogObject {
    VELARIM_CLASS(MessagesDialog, qelMediaDialogObject)
public:
    // Enter and Escape both answer "Não", the answer that changes nothing.
    std::vector<const char*> defaultButtonNames() const override { return { "N\xE3o" }; }
    std::vector<const char*> cancelButtonNames() const override { return { "N\xE3o", "Fechar" }; }
    void open(const qelValue& data) override;
    // Controls of other names do nothing.
    void handleControl(const qelValue& control) override;
    qelValue result() override { return m_result; }

private:
    qelValue m_result;
};

// Runs the question of the resource `name` (a MessagesDialog) and answers true for "Sim", false
// for "Não", and nothing when the program ended while the question was open: a question left
// unanswered is no consent, and the caller does what keeps the user's things (never what "Sim"
// does).
std::optional<bool> askYesNo(const char* name);
