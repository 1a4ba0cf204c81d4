// The window's display lost under the SDL back end, on an X server of the test's own: once the
// server is gone a later start is not handed to the window (there is none to raise), and the
// back end goes without waiting on the dead connection; a window destroyed by another client is
// the display's loss too, also when SDL was started again in the same process (SDL puts back the
// X error handlers it found when it ends). The loss stays for the life of the process, which is
// ending: each case runs in a process of its own (tests/support/FreshProcess.h).

#include "platform/gfx/Surface.h"
#include "platform/sys/EndSignals.h"
#include "platform/window/SdlBackend.h"
#include "platform/window/X11DisplayLoss.h"
#include "tests/support/BackgroundProcess.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/PrivateDisplay.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

using namespace platform;

namespace {

// Why: the server's answers come within a second even under the sanitizers on a loaded machine;
// the bound only tells a back end that never learns of the loss from a slow one.
constexpr int lossLimitMs = 30000;

std::unique_ptr<SdlBackend> windowOn(const std::string& title, const gfx::Surface& front)
{
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    std::string error;
    auto backend = SdlBackend::create(&error);
    EXPECT_TRUE(backend) << error;
    if (!backend)
        return nullptr;
    EXPECT_TRUE(backend->openWindow({ title, front.width(), front.height() }));
    backend->showWindow();
    backend->present(front, gfx::Rect::fromSize(0, 0, front.width(), front.height()));
    return backend;
}

// Draws and reads input until the back end has met the display's loss.
bool pumpUntilLost(SdlBackend& backend, const gfx::Surface& front)
{
    return qel::test::pollUntil(
        [&] {
            backend.present(front, gfx::Rect::fromSize(0, 0, front.width(), front.height()));
            InputEvent event;
            while (backend.pollInput(event, false)) {
            }
            return x11DisplayLost();
        },
        lossLimitMs);
}

} // namespace

TEST(X11DisplayLoss, AStartIsNotHandedToAWindowWhoseServerIsGone)
{
    qel::test::inFreshProcess([] {
        std::optional<qel::test::PrivateDisplay> display;
        display.emplace("320x240x24", std::initializer_list<const char*> {});
        ASSERT_TRUE(display->ready());
        gfx::Surface front(160, 120);
        auto backend = windowOn("Velarim 98", front);
        ASSERT_TRUE(backend);
        EXPECT_TRUE(backend->requestRaise()) << "the window is there to raise";

        display.reset();
        ASSERT_TRUE(pumpUntilLost(*backend, front));
        EXPECT_EQ(endRequested(), SIGHUP) << "the loss is the session's hang-up";
        EXPECT_FALSE(backend->requestRaise()) << "no window is left to hand the start to";
        backend.reset();
    });
}

TEST(X11DisplayLoss, AWindowDestroyedByAnotherClientAfterSdlStartedAgainIsTheDisplaysLoss)
{
    qel::test::inFreshProcess([] {
        qel::test::PrivateDisplay display("320x240x24", { "xdotool" });
        ASSERT_TRUE(display.ready());
        gfx::Surface front(160, 120);
        // The first run of SDL in this process, ended.
        ASSERT_TRUE(windowOn("Velarim primeira", front));

        auto backend = windowOn("Velarim segunda", front);
        ASSERT_TRUE(backend);
        std::string window;
        ASSERT_TRUE(qel::test::pollUntil(
            [&] {
                window = qel::test::commandOutput("timeout 10 xdotool search --name 'Velarim segunda' | head -n 1");
                return !window.empty();
            },
            lossLimitMs));
        qel::test::commandOutput("timeout 10 xdotool windowclose " + window);
        // The next request about the window fails: without the program's handler, Xlib's would end
        // the process with status 1.
        ASSERT_TRUE(pumpUntilLost(*backend, front));
        EXPECT_EQ(endRequested(), SIGHUP);
        EXPECT_FALSE(backend->requestRaise());
        backend.reset();
    });
}
