#pragma once

// A window manager on the test's private display (tests/support/PrivateDisplay.h), started and
// stopped by the test, so that a window is closed the way a reader closes it: the test asks the
// manager (wmctrl -c, as its title bar's close button does) and the manager sends the window its
// WM_DELETE_WINDOW message, after the boxes and dialogs the program has mapped meanwhile have
// been managed too. Start it after the display and before the program. scripts/install-deps
// installs the manager (openbox) and the client that asks it (wmctrl).

#include "platform/sys/ProcessId.h"
#include "tests/support/BackgroundProcess.h"
#include "tests/support/CommandOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace qel::test {

class WindowManager {
public:
    // Starts the manager on the display DISPLAY names; ready() once it manages the screen.
    WindowManager()
        : m_log(std::filesystem::temp_directory_path()
            / ("velarim-wm-" + std::to_string(platform::processId()) + ".txt"))
    {
        for (const char* client : { "openbox", "wmctrl" })
            if (commandOutput(std::string("command -v ") + client).empty()) {
                ADD_FAILURE() << client << " is missing: scripts/install-deps installs it";
                return;
            }
        // --sm-disable: no session manager is asked for. Why 300 s: as the display's own bound
        // (PrivateDisplay.h), no test here runs longer, and the manager ends by itself then even
        // when the test dies.
        m_manager.emplace("openbox --sm-disable", 300, m_log.string());
        // wmctrl -m answers once a manager has taken the screen.
        m_ready = pollUntil([] { return commandOutput("timeout 10 wmctrl -m 2>/dev/null").find("Name:") == 0; },
            10000);
        if (!m_ready)
            ADD_FAILURE() << "the window manager did not take the display";
    }
    ~WindowManager()
    {
        m_manager.reset();
        std::error_code ignored;
        std::filesystem::remove(m_log, ignored);
    }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool ready() const { return m_ready; }

    // Asks the manager to close WINDOW (an X window id, as xdotool search writes it), as its
    // close button does. Whether the request went.
    bool close(const std::string& window) const
    {
        return commandOutput("timeout 10 wmctrl -i -c " + shellQuoted(window) + " && echo asked") == "asked\n";
    }

private:
    std::filesystem::path m_log;
    std::optional<BackgroundProcess> m_manager;
    bool m_ready = false;
};

} // namespace qel::test
