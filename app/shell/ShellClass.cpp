#include "app/shell/ShellClass.h"

#include "framework/runtime/Environment.h"

qelClassList& velarimClasses()
{
    // Made at its first use, so that registrations running before this file's initialisers
    // find it.
    static qelClassList list;
    return list;
}

void velarimRegisterClassPrototypes()
{
    if (qelEnvironment* environment = qelCurrentEnv())
        velarimClasses().registerPrototypes(*environment);
}
