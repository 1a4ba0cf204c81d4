#pragma once

// A stand-in for the desktop's opener (xdg-open), first on the search path while it lives: a
// shell script the test writes, which ends as the test asks (the real opener's statuses: 0 the
// target taken, 3 no program found for it, 4 the action failed), one that stays running until
// the test closes it, or no opener at all. The search path is put back when it goes, and
// its folder goes, which closes a running opener.

#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class StandInOpener {
public:
    StandInOpener()
        : m_folder("qel-opener")
    {
        const char* saved = std::getenv("PATH");
        m_hadPath = saved != nullptr;
        m_path = saved ? saved : "";
        ::setenv("PATH", (m_folder.string() + ":" + m_path).c_str(), 1);
    }
    ~StandInOpener()
    {
        if (m_hadPath)
            ::setenv("PATH", m_path.c_str(), 1);
        else
            ::unsetenv("PATH");
    }
    StandInOpener(const StandInOpener&) = delete;
    StandInOpener& operator=(const StandInOpener&) = delete;

    // The opener from now on runs the shell commands of `body`.
    void runs(const std::string& body)
    {
        std::filesystem::path opener = m_folder / "xdg-open";
        std::filesystem::remove(opener);
        std::ofstream(opener) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    }
    // The opener from now on stays running, as one that runs the browser it started in the
    // foreground does, until the test closes it (or, should the test end first, a minute later).
    void staysUntilClosed()
    {
        const std::filesystem::path held = m_folder / "held";
        std::ofstream(held) << "\n";
        runs("i=0; while [ -e '" + held.string() + "' ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done");
    }
    // Ends the opener that staysUntilClosed made.
    void close() { std::filesystem::remove(m_folder / "held"); }
    // No opener from now on: the search path holds only the stand-in's empty folder.
    void missing()
    {
        std::filesystem::remove(m_folder / "xdg-open");
        ::setenv("PATH", m_folder.string().c_str(), 1);
    }

private:
    TempFolder m_folder;
    bool m_hadPath = false;
    std::string m_path;
};
