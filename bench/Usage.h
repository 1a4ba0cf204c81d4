#pragma once

// A benchmark with a main of its own answers -h and --help with its usage, as every program the
// build makes does, before it measures anything; a usage standard output cannot take is a
// failure, told on standard error.

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace bench {

// The status to end with when the usage was asked for; nothing otherwise.
inline std::optional<int> printUsageIfAsked(int argc, char** argv, const char* usage)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            if (std::fputs(usage, stdout) < 0 || std::fflush(stdout) != 0) {
                // As the project's programs say it: "standard output: no space left on device".
                const char* why = std::strerror(errno);
                std::fprintf(stderr, "standard output: %c%s\n", char(std::tolower(static_cast<unsigned char>(why[0]))),
                    why + 1);
                return 1;
            }
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace bench
