// The velarim program: the start-up with the program's hooks, on the content folder it finds. It
// ends through the one exit of every program (platform/sys/ProgramExit.h): what it printed (the
// help, the version, a fed script's answers) must have reached standard output, or the run fails
// with status 1 and says so.

#include "app/AppHooks.h"
#include "app/Startup.h"
#include "platform/sys/ProgramExit.h"

int main(int argc, char** argv)
{
    platform::exitProgram(velarimStart(argc, argv, velarimHooks(), velarimContent::Found));
}
