#pragma once

// A benchmark with a main of its own answers -h and --help with its usage, as every program the
// build makes does, before it measures anything; a usage standard output cannot take is a
// failure, told on standard error. A word it does not take is refused before it measures
// anything too, with status 2.

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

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

// A command line the benchmark does not take: its name and what is wrong, then its usage, on
// standard error; the status of a usage error. The usage begins "Usage: NAME ".
inline int refuse(const std::string& what, const char* usage)
{
    std::string name(usage + std::strlen("Usage: "));
    name.erase(name.find(' '));
    std::fprintf(stderr, "%s: %s\n", name.c_str(), what.c_str());
    std::fputs(usage, stderr);
    return 2;
}

inline int refuseUnknown(const char* word, const char* usage)
{
    return refuse(std::string("unknown option ") + word, usage);
}

// A benchmark that Google Benchmark runs takes that library's options alone (its --help lists
// them): a word left once benchmark::Initialize has taken them is refused, under the program's
// own name. Nothing when no word is left.
inline std::optional<int> refuseWordsLeft(int argc, char** argv)
{
    if (argc < 2)
        return std::nullopt;
    const char* slash = std::strrchr(argv[0], '/');
    std::string usage = "Usage: " + std::string(slash ? slash + 1 : argv[0])
        + " [--benchmark_OPTION=VALUE...]\n"
          "Runs its benchmarks with Google Benchmark, which takes the options --help lists.\n";
    return refuseUnknown(argv[1], usage.c_str());
}

} // namespace bench
