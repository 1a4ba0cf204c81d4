#pragma once

// The quiz's start: a new game ("Novo") or a saved one ("Salvo", with its code in "Senha").
// "Ok" answers nil for a new game, or {"Senha": the code in capitals, "Partida": its game} when
// "Salvo" is chosen and the saved games hold that code; a code they lack is told ("Senha não
// encontrada"), and so is a file that another program holds (SavedGames.h), and the dialog stays
// for another try. "Cancelar" and "Fechar" answer "Cancelar"; Escape answers nil.

#include "app/shell/ShellClass.h"
#include "framework/ui/MediaDialogObject.h"

class JogoEntrarDlg : public qelMediaDialogObject {
    VELARIM_CLASS(JogoEntrarDlg, qelMediaDialogObject)
public:
    void open(const qelValue& data) override;
    void handleControl(const qelValue& control) override;
    qelValue result() override { return m_result; }

private:
    qelValue m_result;
};
