#include "app/shell/FreeName.h"

#include "framework/runtime/Builtins.h"
#include "framework/runtime/ProgramEntry.h"
#include "framework/runtime/StringObject.h"

#include <string>

qelValue freeNameOfSeries(const qelValue& base, const std::function<bool(const qelValue&)>& taken)
{
    qelValue name = base;
    for (int32_t n = 1; taken(name); ++n)
        name = qelStringValue((std::string(qelCString(base)) + " " + std::to_string(n)).c_str());
    return name;
}

void tellSavedUnderFreeName(
    const char* noun, bool feminine, const qelValue& name, const qelValue& savedAs, FreeNameCause cause)
{
    std::string text = std::string("J\xE1 existe ") + (feminine ? "uma " : "um ") + noun
        + (feminine ? " chamada \"" : " chamado \"") + qelCString(qelValueToString(name)) + "\"";
    if (cause == FreeNameCause::AnotherCopy)
        text += std::string(", ") + (feminine ? "salva" : "salvo") + " por outra c\xF3pia do programa.\n";
    else
        text += std::string(". O programa terminou antes que a substitui\xE7\xE3o fosse confirmada, e ")
            + (feminine ? "ela foi mantida" : "ele foi mantido") + ".\n";
    text += std::string(feminine ? "A sua foi salva" : "O seu foi salvo") + " como \""
        + qelCString(qelValueToString(savedAs)) + "\".";
    qelNoticeBox(qelStringValueN(text.data(), int32_t(text.size())));
}
