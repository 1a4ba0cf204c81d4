#pragma once

// The quiz's level choice: "Fácil", "Difícil" and "Muito Difícil" choose 1, 2 or 3 and keep the
// dialog open; "OKButton", Enter and Escape end it with the level chosen (1 when none was);
// "CancelButton" and "Fechar" end it with 0. The level buttons are radio buttons of one group:
// the level chosen, the default too, shows pressed.

#include "app/shell/ShellClass.h"
#include "framework/ui/MediaDialogObject.h"

class JogoNivelDlg : public qelMediaDialogObject {
    VELARIM_CLASS(JogoNivelDlg, qelMediaDialogObject)
public:
    void handleControl(const qelValue& control) override;
    void open(const qelValue& data) override;
    qelValue result() override;

private:
    // Each level button shows whether its level is the one chosen.
    void showLevel();

    int32_t m_level = 1;
};
