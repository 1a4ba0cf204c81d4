/*
 * Offers to keep the game being left. Opening reads the saved games, makes a resume code from them
 * and shows it. "Sim" writes the game's data under that code, and "Não" or "Fechar" end the dialog
 * without writing.
 */
#include "app/personal/JogoSairDlg.h"

#include "app/personal/QuizGame.h"
#include "app/personal/SavedGames.h"
#include "app/shell/ShellClass.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/StringObject.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/Perform.h"

void JogoSairDlg::open(const qelValue& data)
{
    qelMediaDialogObject::open(data);
    m_savedGames = readSavedGames();
    m_code = makeResumeCode(m_savedGames);
    // With no code, the "Senha" text is left as it is and "Sim" writes nothing.
    if (m_code.isNil())
        return;
    // The game's data goes into the table just read under the new code, so "Sim" saves the entry
    // made here.
    qelPut(m_savedGames, m_code, data);
    qelPerform(qelResolve(getProperty("Senha")), "SetText",
        "Esta ser\xE1 sua senha para retomar esta partida: " + m_code);
}

void JogoSairDlg::handleControl(const qelValue& control)
{
    qelControlObject* object = qelControlOf(control);
    qelValue name = object ? object->getProperty("Name") : qelNil;
    if (name == "Sim") {
        // Without a code there is nothing new to keep: the file stays as it is.
        if (!m_code.isNil())
            saveSavedGame(m_code, qelGet(m_savedGames, m_code));
        endDialog();
    } else if (name == quiz::no || name == "Fechar") {
        endDialog();
    }
}

QEL_REGISTER_CLASS(JogoSairDlg, velarimClasses(), 36);
