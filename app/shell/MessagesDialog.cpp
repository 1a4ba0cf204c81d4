#include "app/shell/MessagesDialog.h"

#include "app/shell/ShellClass.h"
#include "framework/ui/ControlObject.h"
#include "framework/ui/DialogObject.h"
#include "framework/ui/ListScrolling.h"

namespace {

// The answers as the runtime's strings are written (cp1252).
constexpr const char* yes = "Sim";
constexpr const char* no = "N\xE3o";

} // namespace

void MessagesDialog::open(const qelValue& data)
{
    m_result = qelValue(no);
    qelMediaDialogObject::open(data);
}

void MessagesDialog::handleControl(const qelValue& control)
{
    qelControlObject* object = qelControlOf(control);
    if (!object)
        return;
    qelValue name = object->getProperty("Name");
    if (name == yes) {
        m_result = qelValue(yes);
        endDialog();
    } else if (name == no || name == "Fechar") {
        m_result = qelValue(no);
        endDialog();
    }
}

std::optional<bool> askYesNo(const char* name)
{
    // A dialog ended by the program's end answers nil (qelRunDialog).
    qelValue answer = qelDoDialog(name);
    if (answer == yes)
        return true;
    if (answer == no)
        return false;
    return std::nullopt;
}

QEL_REGISTER_CLASS(MessagesDialog, velarimClasses(), 45);
