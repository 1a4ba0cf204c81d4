// The velarim program: the start-up with the program's hooks, on the content folder it finds. It
// ends as the tools do: what it printed (the help, the version, a fed script's answers) must have
// reached standard output, or the run fails with status 1 and says so.

#include "app/AppHooks.h"
#include "app/Startup.h"
#include "tools/common/ToolExit.h"

int main(int argc, char** argv)
{
    qelToolExit(velarimStart(argc, argv, velarimHooks(), velarimContent::Found));
}
