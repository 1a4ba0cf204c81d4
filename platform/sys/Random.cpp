#include "platform/sys/Random.h"

#include <time.h>
#include <unistd.h>

namespace platform {

Random& processRandom()
{
    static Random generator;
    return generator;
}

int randomNext()
{
    return processRandom().next();
}

void randomSeed(uint32_t seed)
{
    processRandom().seed(seed);
}

uint32_t processOwnSeed()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    uint64_t nanoseconds = uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
    // The clock's high half folded into its low one, and the process id spread over every bit (a
    // multiplication by an odd constant near 2^32 / golden ratio), so that neighbouring ids differ
    // in many bits.
    return uint32_t(nanoseconds ^ (nanoseconds >> 32)) ^ (uint32_t(::getpid()) * 2654435761u);
}

} // namespace platform
