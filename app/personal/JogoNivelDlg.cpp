#include "app/personal/JogoNivelDlg.h"

#include "app/personal/QuizGame.h"
#include "app/shell/ShellClass.h"
#include "framework/runtime/Builtins.h"
#include "framework/runtime/Resource.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/Perform.h"

void JogoNivelDlg::open(const qelValue& data)
{
    loadResourceTable();
    m_level = 1;
    showLevel();
    qelMediaDialogObject::open(data);
}

void JogoNivelDlg::showLevel()
{
    // The level buttons are radio buttons: the level chosen shows pressed, so the one that "OK"
    // plays is in sight, and a choice left from an earlier run of this object is dropped.
    const char* const names[] = { quiz::easy, quiz::hard, quiz::veryHard };
    for (int32_t level = 1; level <= 3; ++level)
        qelPerform(qelResolve(getProperty(names[level - 1])), "Select", qelMakeBoolean(level == m_level));
}

void JogoNivelDlg::handleControl(const qelValue& control)
{
    qelControlObject* object = qelControlOf(control);
    qelValue name = object ? object->getProperty("Name") : qelNil;
    if (name == "OKButton") {
        endDialog();
    } else if (name == "CancelButton" || name == "Fechar") {
        m_level = 0;
        endDialog();
    } else if (name == quiz::easy) {
        m_level = 1;
    } else if (name == quiz::hard) {
        m_level = 2;
    } else if (name == quiz::veryHard) {
        m_level = 3;
    } else {
        qelDialogObject::handleControl(control);
    }
}

qelValue JogoNivelDlg::result()
{
    return qelMakeInt(m_level);
}

QEL_REGISTER_CLASS(JogoNivelDlg, velarimClasses(), 33);
