#pragma once

// An X server of the test's own (Xvfb), started and stopped by the test. It picks a free display
// number itself and writes it out (-displayfd), so two runs at once never share a display; the
// test's DISPLAY names it while it lives. The clients the test drives it with (xclip, xdotool)
// must be there: scripts/install-deps installs them.

#include "platform/sys/ProcessId.h"
#include "tests/support/BackgroundProcess.h"
#include "tests/support/CommandOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>

namespace qel::test {

class PrivateDisplay {
public:
    // SCREEN: Xvfb's first screen (width x height x depth), and any more after it ("800x600x24
    // -screen 1 800x600x8": the display's second screen is DISPLAY.1); CLIENTS: the programs the
    // test needs.
    PrivateDisplay(const std::string& screen, std::initializer_list<const char*> clients)
        : m_log(std::filesystem::temp_directory_path()
            / ("velarim-xvfb-" + std::to_string(platform::processId()) + ".txt"))
    {
        if (const char* before = std::getenv("DISPLAY"))
            m_before = before;
        clientMissing("Xvfb");
        clientMissing("xdpyinfo");
        for (const char* client : clients)
            clientMissing(client);
        if (m_missing)
            return;
        start(screen);
        if (m_name.empty())
            ADD_FAILURE() << "Xvfb did not start, or takes no client: " << commandOutput("cat '" + m_log.string() + "'");
        else
            ::setenv("DISPLAY", m_name.c_str(), 1);
    }
    ~PrivateDisplay()
    {
        m_server.reset();
        if (m_before)
            ::setenv("DISPLAY", m_before->c_str(), 1);
        else
            ::unsetenv("DISPLAY");
        std::error_code ignored;
        std::filesystem::remove(m_log, ignored);
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool ready() const { return !m_name.empty(); }
    const std::string& name() const { return m_name; }

private:
    // Starts the server and names its display once a client gets through to it; leaves the name
    // empty, and no server, when none does.
    void start(const std::string& screen)
    {
        // The number is read from the log: one left by a process that had this id before must
        // not be read as this server's.
        std::error_code ignored;
        std::filesystem::remove(m_log, ignored);
        // -noreset: by default the server starts itself afresh whenever its last client leaves,
        // and refuses the clients that come meanwhile (9 of 480 connections of 12 clients at once
        // were refused). A test's own clients come and go while it waits for a window, so the
        // program's connection could fall in such a moment. Why 300 s: the server ends by itself
        // then even when the test dies; no test here runs longer (the longest bound their waits
        // at two minutes under the sanitizers).
        m_server.emplace("Xvfb -displayfd 1 -nolisten tcp -noreset -screen 0 " + screen, 300, m_log.string());
        std::string name;
        pollUntil(
            [&] {
                // The number is a line of its own among the server's messages.
                std::ifstream in(m_log);
                for (std::string line; std::getline(in, line);)
                    if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
                        name = ":" + line;
                        return true;
                    }
                return false;
            },
            10000);
        if (!name.empty()
            && commandOutput("DISPLAY=" + name + " timeout 20 xdpyinfo >/dev/null 2>&1 && echo answers") == "answers\n")
            m_name = name;
        else
            m_server.reset();
    }

    void clientMissing(const char* client)
    {
        if (commandOutput(std::string("command -v ") + client).empty()) {
            ADD_FAILURE() << client << " is missing: scripts/install-deps installs it";
            m_missing = true;
        }
    }

    std::filesystem::path m_log;
    std::optional<BackgroundProcess> m_server;
    std::string m_name;
    std::optional<std::string> m_before;
    bool m_missing = false;
};

} // namespace qel::test
