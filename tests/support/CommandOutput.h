#pragma once

// Shell commands run by the tests and the explorer: a word quoted for the shell, and what a
// command writes on its standard output.

#include <cstdio>
#include <string>

namespace qel::test {

// The word as one word of a shell command, whatever it holds (single quotes, the quote itself
// closed, escaped and reopened).
inline std::string shellQuoted(const std::string& word)
{
    std::string out = "'";
    for (char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// What the command writes on its standard output (pdfinfo, pdftoppm, qelc dump and the program
// itself); empty when it cannot be started.
inline std::string commandOutput(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        // Why 64 KiB a read: a window's picture (xwd) is a megabyte or more, read again and
        // again while a test waits for it to change.
        std::string chunk(65536, '\0');
        while (size_t n = std::fread(chunk.data(), 1, chunk.size(), pipe))
            output.append(chunk.data(), n);
        ::pclose(pipe);
    }
    return output;
}

} // namespace qel::test
