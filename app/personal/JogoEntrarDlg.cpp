#include "app/personal/JogoEntrarDlg.h"

#include "app/personal/QuizGame.h"
#include "app/personal/SavedGames.h"
#include "app/shell/ShellClass.h"
#include "app/shell/UserFiles.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/Resource.h"
#include "framework/runtime/StringObject.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/Perform.h"

namespace {

qelValue fieldText(const qelValue& field)
{
    qelValue text = qelPerform(qelResolve(field), "getText", qelNil);
    return text.isString() ? text : qelEmptyString();
}

} // namespace

void JogoEntrarDlg::open(const qelValue& data)
{
    // The object registered under the name serves every run: each starts as a new game.
    m_result = qelNil;
    qelMediaDialogObject::open(data);
}

void JogoEntrarDlg::handleControl(const qelValue& control)
{
    qelControlObject* object = qelControlOf(control);
    qelValue name = object ? object->getProperty("Name") : qelNil;
    if (name == "Senha") {
        qelPerform(qelResolve(getProperty("Salvo")), "Select", qelTrue);
        qelPerform(qelResolve(getProperty("Novo")), "Select", qelFalse);
    } else if (name == "Salvo") {
        qelValue field = qelResolve(getProperty("Senha"));
        if (qelControlOf(field))
            setActiveControl(field, 1);
    } else if (name == "Ok") {
        m_result = qelNil;
        if (qelIsTrue(qelPerform(qelResolve(getProperty("Salvo")), "IsSelected", qelNil))) {
            qelValue code = qelUpperCase(fieldText(getProperty("Senha")));
            bool notRead = false;
            qelValue entry = qelGet(readSavedGames(&notRead), code);
            // A code the saved games lack would start a new game unasked: the player is told and
            // the dialog stays, the code selected in its field so that typing replaces it. When
            // the file could not be read (another program holds it), that is what the player is
            // told: the same code may resume its game once the file is free.
            if (!isResumableEntry(code, entry)) {
                if (notRead)
                    tellUserFileNotRead(savedGamesPath(), "as partidas salvas");
                else
                    qelMessageBox(qelValue("Senha n\xE3o encontrada. Confira as quatro letras ou escolha Jogo novo."));
                qelValue field = qelResolve(getProperty("Senha"));
                if (qelControlOf(field)) {
                    setActiveControl(field, 1);
                    qelPerform(field, "selectAll", qelNil);
                }
                return;
            }
            m_result = quizTable();
            qelPut(m_result, "Senha", code);
            // The game found, which the quiz resumes as it was read here.
            qelPut(m_result, "Partida", entry);
        }
        endDialog();
    } else if (name == "Cancelar" || name == "Fechar") {
        m_result = qelValue("Cancelar");
        endDialog();
    } else {
        qelDialogObject::handleControl(control);
    }
}

QEL_REGISTER_CLASS(JogoEntrarDlg, velarimClasses(), 35);
