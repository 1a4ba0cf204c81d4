#include "tests/app/registration/FixtureClasses.h"

qelClassList& fixtureClasses()
{
    // Made at its first use, so that registrations running before this file's initialisers
    // find it.
    static qelClassList list;
    return list;
}
