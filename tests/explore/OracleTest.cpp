// How the explorer reads a run's end: each oracle from what the program leaves on its standard
// error and its status, one signature for two runs of one fault (a sanitizer names files by
// the build's folders, which differ between trees).

#include "tools/explore/Oracle.h"

#include <gtest/gtest.h>

using explore::faultOf;
using explore::RunOutcome;

TEST(ExploreOracle, EachWayARunFailsIsNamed)
{
    struct Case {
        RunOutcome outcome;
        const char* signature;
    } cases[] = {
        { { 0, false, "" }, ": " },
        { { 0, false, "a note on stderr\n" }, ": " },
        { { 137, true, "" }, "hang: no answer within the guard, or still running after its input ended" },
        { { 255, false, "Bad type for argument 1 of qelCount(collection).\n\n[Exiting abnormally...]\n" },
            "internal error: Bad type for argument 1 of qelCount(collection)." },
        { { 255, false,
              "O arquivo Media/Atlas.DAT est\xC3\xA1 danificado ou n\xC3\xA3o p\xC3\xB4" "de ser lido\n\n[Exiting abnormally...]\n" },
            "damaged content file: O arquivo Media/Atlas.DAT est\xC3\xA1 danificado ou n\xC3\xA3o p\xC3\xB4" "de ser lido" },
        { { 134, false, "terminate called after throwing an instance of 'std::out_of_range'\n" },
            "uncaught exception: terminate called after throwing an instance of 'std::out_of_range'" },
        { { 1, false,
              "==1==ERROR: AddressSanitizer: heap-use-after-free on address 0x6020\n"
              "SUMMARY: AddressSanitizer: heap-use-after-free /work/a/build/../app/shell/X.cpp:12 in f()\n" },
            "sanitizer: SUMMARY: AddressSanitizer: heap-use-after-free X.cpp:12 in f()" },
        { { 0, false, "/work/b/app/atlas/Y.cpp:40:7: runtime error: signed integer overflow\n" },
            "sanitizer: Y.cpp:40:7: runtime error: signed integer overflow" },
        { { 3, false, "headless run stopped: the program waits for input after the script ended\n" },
            "exit status 3: headless run stopped: the program waits for input after the script ended" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(faultOf(c.outcome).signature(), c.signature) << c.outcome.errors;
}
